#!/usr/bin/env bash
# Renders the program's icon (program/desktop/jp.rubano.Rubano.svg) to the PNG
# sizes that are installed beside it. Run it after changing the drawing.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh" librsvg2-bin
for size in 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" "$root/program/desktop/jp.rubano.Rubano.svg" \
    -o "$root/program/desktop/jp.rubano.Rubano-$size.png"
done

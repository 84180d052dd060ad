#!/usr/bin/env bash
# Sets up, builds (scripts/build.sh does both) and starts ルバノ32 in the
# current directory, where its data file ルバノ.MDB lives.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/build.sh"
exec "$root/build/ルバノ32"

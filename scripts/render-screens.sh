#!/usr/bin/env bash
# Renders every screen of the program to PNG files for review, on the
# sample file and on a household's ledger of a few hundred entries:
# scripts/render-screens.sh [folder] (default: build/screens).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/build.sh"  # sets up what is missing first
folder="${1:-$root/build/screens}"
QT_QPA_PLATFORM=offscreen "$root/build/tests/ledger_render" "$folder"

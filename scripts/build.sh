#!/usr/bin/env bash
# Configures and builds everything into build/ beside this script's folder.
# Extra arguments go to the configuration (scripts/test.sh turns the
# product's warnings into errors with -DLEDGER_WERROR=ON).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$root/build"

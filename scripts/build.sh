#!/usr/bin/env bash
# Sets up what building needs (scripts/setup.sh: quick when it is all there),
# then configures and builds everything into build/ beside this script's
# folder, so that it works first thing on a fresh machine.
# Extra arguments go to the configuration (scripts/test.sh turns the
# product's warnings into errors with -DLEDGER_WERROR=ON).
#
# With --sanitize first, builds into build-sanitize/ instead, every target
# under the address and undefined-behaviour sanitizers and without the
# benchmarks, so the plain build/ stays as it is.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
dir="$root/build"
if [ "${1-}" = --sanitize ]; then
  shift
  dir="$root/build-sanitize"
  set -- -DLEDGER_SANITIZE=ON -DLEDGER_BENCH=OFF "$@"
fi
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$dir"

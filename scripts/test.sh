#!/usr/bin/env bash
# Sets up, builds and runs every test without a display: first the plain
# build (build/), then the same suite built with the address and
# undefined-behaviour sanitizers (build-sanitize/), where any report of any
# process a test starts fails that test (tests/sanitizers/run-checked.sh).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
export QT_QPA_PLATFORM=offscreen

"$root/scripts/build.sh" -DLEDGER_WERROR=ON
(cd "$root/build" && ctest --output-on-failure -j "$(nproc)")

"$root/scripts/build.sh" --sanitize -DLEDGER_WERROR=ON
(cd "$root/build-sanitize" && ctest --output-on-failure -j "$(nproc)")

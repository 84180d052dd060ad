#!/usr/bin/env bash
# Sets up, builds and runs every test without a display: first the plain
# build (build/), once in a plain session (C.UTF-8) and once in a Japanese
# one (ja_JP.UTF-8), where the font system and the toolkit answer in
# Japanese, and once more as if the ledger's folder were a network folder
# (LEDGER_TEST_FILE_SYSTEM, store/TestHooks.h: the rollback journal instead
# of the write-ahead log); then the same suite built with the address and
# undefined-behaviour sanitizers (build-sanitize/), in the plain session,
# where any report of any process a test starts fails that test
# (tests/sanitizers/run-checked.sh).
# scripts/build.sh sets up what is missing first.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export QT_QPA_PLATFORM=offscreen

"$root/scripts/build.sh" -DLEDGER_WERROR=ON
for session in C.UTF-8 ja_JP.UTF-8; do
  echo "test: the suite in a session of $session"
  (cd "$root/build" && LANG="$session" LC_ALL="$session" LANGUAGE= ctest --output-on-failure -j "$(nproc)")
done
echo "test: the suite as on a network folder"
(cd "$root/build" && LANG=C.UTF-8 LC_ALL=C.UTF-8 LANGUAGE= LEDGER_TEST_FILE_SYSTEM=0x6969 \
  ctest --output-on-failure -j "$(nproc)")

"$root/scripts/build.sh" --sanitize -DLEDGER_WERROR=ON
(cd "$root/build-sanitize" && LANG=C.UTF-8 LC_ALL=C.UTF-8 LANGUAGE= ctest --output-on-failure -j "$(nproc)")

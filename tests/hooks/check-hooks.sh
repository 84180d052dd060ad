#!/usr/bin/env bash
# Checks by the symbols of linked programs where the store's test hooks
# are (store/CMakeLists.txt):
#   check-hooks.sh absent  program...   none of the hooks in any of them
#   check-hooks.sh present program...   every hook in each of them
# Either way each program must hold the store's hook points, so that a
# program without a symbol table (stripped) cannot pass for one without
# the hooks.
set -euo pipefail
expect="$1"
shift
hooks=(failAtStatement failNextCommit setBusyTimeoutMs setFileSystemType diskCounts countEngineFolderSyncs holdReadAhead)
status=0
for program in "$@"; do
  symbols="$(nm -C "$program")"
  if ! grep -q 'store::hookpoints::beforeStatement' <<<"$symbols"; then
    echo "$program: no symbols of the store's hook points"
    status=1
    continue
  fi
  for hook in "${hooks[@]}"; do
    if grep -q "store::testing::$hook" <<<"$symbols"; then
      [ "$expect" = present ] || { echo "$program holds store::testing::$hook"; status=1; }
    else
      [ "$expect" = absent ] || { echo "$program lacks store::testing::$hook"; status=1; }
    fi
  done
done
exit "$status"

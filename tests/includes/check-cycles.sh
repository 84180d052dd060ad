#!/usr/bin/env bash
# Fails when a unit of the given folder (a header and its source, by their
# common name) includes, directly or through others of the folder, a header
# whose unit includes it back:
#   check-cycles.sh folder
set -euo pipefail
cd "$1"
declare -A uses
for file in *.h *.cpp; do
  [ -e "$file" ] || continue
  unit="${file%.*}"
  while read -r header; do
    [ -e "$header" ] || continue
    used="${header%.*}"
    [ "$used" = "$unit" ] || uses[$unit]+=" $used"
  done < <(sed -n 's/^#include "\([^"/]*\)".*/\1/p' "$file")
done
status=0
for unit in "${!uses[@]}"; do
  declare -A seen=()
  pending=(${uses[$unit]})
  while [ ${#pending[@]} -gt 0 ]; do
    next="${pending[0]}"
    pending=("${pending[@]:1}")
    [ -z "${seen[$next]-}" ] || continue
    seen[$next]=1
    if [ "$next" = "$unit" ]; then
      echo "$1: $unit is included back by a unit it includes (it includes${uses[$unit]})"
      status=1
      break
    fi
    pending+=(${uses[$next]-})
  done
  unset seen
done
exit "$status"

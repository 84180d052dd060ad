#!/usr/bin/env bash
# Runs one test program of the sanitized build (LEDGER_SANITIZE) and fails
# it when any process reported a fault: the test itself, or ledger_peer and
# any other program it started, which inherit these options. Each process
# writes its address and leak reports to a file of its own in the report
# folder (the file's name ends in the process id), so a report of a child
# that the test kills, or whose exit status it does not look at, still
# fails the test. Undefined-behaviour reports are found in the error
# channel, which a program a test starts must share with the test, as
# testing::Peer does.
#
# Usage: run-checked.sh <report folder> <program> [arguments...]
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
reports="$1"
shift

rm -rf "$reports"
mkdir -p "$reports"
# Tests take the uid of an unprivileged user for a while (Unprivileged.h);
# a report made meanwhile must still find a folder it may write.
chmod 1777 "$reports"

# halt_on_error with the build's -fno-sanitize-recover=all: the first report
# ends the process with a non-zero status. detect_leaks: memory the program
# or the tests lose is a fault too; leaks.supp names the few that are the
# libraries' own, held until exit by design.
export ASAN_OPTIONS="log_path=$reports/asan:halt_on_error=1:detect_leaks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$here/leaks.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

# The undefined-behaviour sanitizer built in beside the address sanitizer
# does not take log_path and writes its reports to the error channel, so
# the error channel of the test, which the programs it starts share
# (testing::Peer forwards theirs), is kept and searched as well.
{ "$@" 2>&1 1>&3 3>&- | tee "$reports/stderr.txt" >&2; } 3>&1
status=${PIPESTATUS[0]}

found=0
for report in "$reports"/asan.*; do
  [ -e "$report" ] || continue
  found=1
  echo "==== sanitizer report: $report" >&2
  cat "$report" >&2
done
if grep -qE ': runtime error: |ERROR: (Address|Leak|UndefinedBehavior)Sanitizer' "$reports/stderr.txt"; then
  found=1
  echo "==== sanitizer report in the error channel above" >&2
fi
if [ "$found" -ne 0 ]; then
  echo "==== a sanitizer reported a fault (test status $status)" >&2
  [ "$status" -ne 0 ] || status=1
fi
exit "$status"

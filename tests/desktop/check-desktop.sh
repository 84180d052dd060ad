#!/usr/bin/env bash
# Checks the desktop files as a trial installation laid them out:
#   check-desktop.sh PREFIX APP_ID WM_CLASS
# The desktop entry and the AppStream metadata pass their validators (the
# metadata in strict mode, without the network), the entry starts the
# installed launcher by its absolute path, whatever the session's PATH, and
# names the class the program gives its windows.
set -euo pipefail
prefix="$1" id="$2" class="$3"
entry="$prefix/share/applications/$id.desktop"
metainfo="$prefix/share/metainfo/$id.metainfo.xml"
status=0
fail() { echo "$*"; status=1; }

desktop-file-validate "$entry" || fail "$entry: desktop-file-validate failed"
appstreamcli validate --strict --no-net "$metainfo" || fail "$metainfo: appstreamcli validate --strict failed"

exec_line="$(grep '^Exec=' "$entry")" || fail "$entry: no Exec line"
expected="Exec=\"$prefix/bin/rubano\""
[ "$exec_line" = "$expected" ] || fail "$entry: $exec_line, not $expected"
[ -x "$prefix/bin/rubano" ] || fail "$prefix/bin/rubano: no installed launcher"
[ -x "$prefix/bin/ルバノ32" ] || fail "$prefix/bin/ルバノ32: no installed program beside the launcher"

class_line="$(grep '^StartupWMClass=' "$entry")" || fail "$entry: no StartupWMClass line"
[ "$class_line" = "StartupWMClass=$class" ] || fail "$entry: $class_line, not StartupWMClass=$class"
exit "$status"

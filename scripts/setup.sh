#!/usr/bin/env bash
# Installs what building, running and testing need, from Debian's packages,
# and the packages named as arguments (what another script needs besides).
# Quick when everything is already there: apt-get runs only for what is missing,
# and the Japanese locale is made only when the system lacks it.
set -euo pipefail

# g++ brings the address, leak and undefined-behaviour sanitizers' runtimes
# (libasan8, liblsan0, libubsan1) that the sanitized test build links.
packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev libqt6sql6-sqlite qt6-translations-l10n
  libsqlite3-dev libicu-dev
  fonts-ipafont-gothic fonts-ipafont-mincho fontconfig
  libbenchmark-dev
  desktop-file-utils appstream
  locales
  "$@"
)

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -q
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The suite runs in a Japanese session too (scripts/test.sh), so the
# ja_JP.UTF-8 locale must exist: enabled in /etc/locale.gen and generated.
if ! locale -a 2>/dev/null | grep -qix 'ja_JP\.utf-\?8'; then
  echo "setup: generating the ja_JP.UTF-8 locale"
  if grep -q '^[# ]*ja_JP\.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
    "${sudo_cmd[@]}" sed -i 's/^[# ]*ja_JP\.UTF-8 UTF-8.*/ja_JP.UTF-8 UTF-8/' /etc/locale.gen
  else
    echo 'ja_JP.UTF-8 UTF-8' | "${sudo_cmd[@]}" tee -a /etc/locale.gen >/dev/null
  fi
  "${sudo_cmd[@]}" locale-gen
fi

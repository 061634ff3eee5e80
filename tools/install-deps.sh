#!/usr/bin/env bash
# Installs the Debian packages of a list file (default tools/packages.txt) that are not installed yet.
set -euo pipefail
list=${1:-"$(dirname "$0")/packages.txt"}
# What an installed package provides counts as installed: a Node.js from another source than
# Debian's carries its own npm, which Debian's npm package would conflict with.
mapfile -t provided < <(dpkg-query -W -f='${db:Status-Abbrev}|${Provides}\n' 2>/dev/null |
  sed -n 's/^ii *|//p' | tr ',' '\n' | sed 's/([^)]*)//; s/^ *//; s/ *$//' | grep -v '^$' | sort -u)
missing=()
while read -r line; do
  pkg=${line%%#*}
  pkg=${pkg//[[:space:]]/}
  [ -n "$pkg" ] || continue
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] && continue
  printf '%s\n' "${provided[@]}" | grep -qxF -- "$pkg" && continue
  missing+=("$pkg")
done <"$list"
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing missing packages: ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"

#!/usr/bin/env bash
# Installs the Debian packages of a list file (default tools/packages.txt) that are not installed yet.
# Another installation running beside it (the system's own updates, a second build) holds the
# package manager's lock: this waits for it to be let go, up to ten minutes, instead of failing.
set -euo pipefail
list=${1:-"$(dirname "$0")/packages.txt"}

# What an installed package provides counts as installed: a Node.js from another source than
# Debian's carries its own npm, which Debian's npm package would conflict with.
missing_packages() {
  local provided
  provided=$(dpkg-query -W -f='${db:Status-Abbrev}|${Provides}\n' 2>/dev/null |
    sed -n 's/^ii *|//p' | tr ',' '\n' | sed 's/([^)]*)//; s/^ *//; s/ *$//' | grep -v '^$' | sort -u)
  while read -r line; do
    pkg=${line%%#*}
    pkg=${pkg//[[:space:]]/}
    [ -n "$pkg" ] || continue
    status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
    [ "$status" = "install ok installed" ] && continue
    grep -qxF -- "$pkg" <<<"$provided" && continue
    echo "$pkg"
  done <"$list"
}

mapfile -t missing < <(missing_packages)
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing missing packages: ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive

# Runs an apt-get command; while another one holds the lock, waits and tries again.
apt() {
  local deadline=$((SECONDS + 600)) log
  log=$(mktemp)
  trap 'rm -f "$log"' RETURN
  while :; do
    if "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=60 "$@" 2>"$log"; then
      cat "$log" >&2
      return 0
    fi
    if ! grep -q -i 'could not get lock\|unable to acquire\|unable to lock' "$log" ||
      [ $SECONDS -ge $deadline ]; then
      cat "$log" >&2
      return 1
    fi
    echo "install-deps: another installation holds the package manager's lock; waiting" >&2
    sleep 5
  done
}

apt update -qq
# What the other installation put in meanwhile need not be installed again.
mapfile -t missing < <(missing_packages)
[ ${#missing[@]} -eq 0 ] && exit 0
apt install -y -qq --no-install-recommends "${missing[@]}"

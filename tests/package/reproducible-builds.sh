#!/bin/bash
# One commit built twice gives the same bytes, wherever and whenever it is built. The last commit
# of REPO is cloned twice under WORK, into folders of other names and depths, and each clone is
# built from nothing with `make windows package web`, one after the other, under another umask and
# another time zone, SOURCE_DATE_EPOCH unset. The Windows executable, the player's zip, the
# program, the Debian package and every file of the site (`make web`, build-web/site) of the two
# builds must be the same, byte for byte, and the site hold the same files; where they
# are not, cmp shows the first byte that differs and diffoscope (where it is installed) all that
# differs. The clones stay in WORK until the next run, for a look at what they built.
# Usage: reproducible-builds.sh REPO WORK [JOBS]
set -u
[ $# -ge 2 ] || { echo "usage: $0 REPO WORK [JOBS]"; exit 2; }
repo=$(realpath "$1") || exit 2
jobs=${3:-$(nproc)}
commit=$(git -C "$repo" rev-parse --verify HEAD) || { echo "reproducible: $repo has no commit"; exit 2; }
if [ -n "$(git -C "$repo" status --porcelain --untracked-files=no)" ]; then
  echo "reproducible: the changes not committed in $repo are not in the clones"
fi
mkdir -p "$2" && work=$(realpath "$2") || exit 2
rm -rf "${work:?}/un" "${work:?}/deux"
first=$work/un/folvane
second=$work/deux/plus/loin/jeu-de-folvane

# build FOLDER UMASK TZ: the commit cloned into FOLDER and built there.
build() {
  local folder=$1 log=$1.log
  mkdir -p "$(dirname "$folder")"
  echo "reproducible: building $(git -C "$repo" log -1 --format='%h (%cd)' "$commit") in $folder"
  if ! git clone --quiet --no-checkout "$repo" "$folder" >"$log" 2>&1 ||
    ! git -C "$folder" checkout --quiet --detach "$commit" >>"$log" 2>&1 ||
    ! (cd "$folder" && umask "$2" && env -u SOURCE_DATE_EPOCH TZ="$3" \
      make --no-print-directory windows package web JOBS="$jobs") >>"$log" 2>&1; then
    tail -n 40 "$log"
    echo "FAIL: the build in $folder failed (whole log: $log)"
    exit 1
  fi
}
build "$first" 022 UTC0
# Wherever the second build is, whenever it starts, whoever's umask and clock it has.
build "$second" 027 NCT-11

failures=0
cd "$first" || exit 1
outputs=(build-win64/folvane.exe build-win64/FOLVANE-*-windows.zip build/folvane build/folvane_*.deb)
# The site's files, as either build made them: one made by only one of them is a failure below.
mapfile -t site < <(cd "$first" && find build-web/site -type f; cd "$second" && find build-web/site -type f)
mapfile -t site < <(printf '%s\n' "${site[@]}" | LC_ALL=C sort -u)
outputs+=("${site[@]}")
for output in "${outputs[@]}"; do
  if [ ! -f "$first/$output" ] || [ ! -f "$second/$output" ]; then
    echo "FAIL: $output was not made by both builds"
    failures=$((failures + 1))
  elif ! cmp "$first/$output" "$second/$output"; then
    echo "FAIL: $output differs between $first and $second"
    failures=$((failures + 1))
    if command -v diffoscope >/dev/null; then
      report=$work/$(basename "$output").diffoscope.txt
      timeout 900 diffoscope --text "$report" "$first/$output" "$second/$output" >/dev/null 2>&1
      head -n 80 "$report"
      echo "(diffoscope's whole report: $report)"
    else
      echo "(diffoscope, where it is installed, shows all that differs)"
    fi
  else
    echo "same: $output $(sha256sum <"$first/$output" | cut -d' ' -f1)"
  fi
done
if [ "$failures" -ne 0 ]; then
  echo "reproducible: $failures of ${#outputs[@]} files differ"
  exit 1
fi
echo "reproducible: the ${#outputs[@]} files are the same bytes from both builds"

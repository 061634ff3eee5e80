#!/bin/bash
# msaa_reader must catch a server that misbehaves: msaa_fixture is read through fixture.msaa once
# for each of its faults, and each run must fail, at the check that names the fault, with the
# words given here. A run stuck inside a call to a server that never answers is ended by the
# reader's own time limit (exit code 3).
# Usage: faults.sh WINE_SH READER FIXTURE LOG_DIR   (WINE_STATE set: the CTest fixture `wine`)
set -u
[ $# -eq 4 ] || { echo "usage: $0 WINE_SH READER FIXTURE LOG_DIR" >&2; exit 2; }
WINE_SH=$1
READER=$2
export MSAA_FIXTURE=$3
LOGS=$4
SCRIPT=$(dirname "$0")/fixture.msaa
mkdir -p "$LOGS"
failures=0

# fault, exit code, then the words its log must hold (one grep -F each)
check() {
  local fault=$1 code=$2 log=$LOGS/fault-$1.log got
  shift 2
  # Short waits: a check that fails here fails for the fault, not for the time.
  MSAA_FIXTURE_FAULT=$fault "$WINE_SH" run "$READER" --wait 3 --limit 20 "$SCRIPT" >"$log" 2>&1
  got=$?
  local bad=""
  [ "$got" -eq "$code" ] || bad="exit code $got, not $code"
  for words in "$@"; do
    grep -qF -- "$words" "$log" || bad="${bad:+$bad; }no \"$words\""
  done
  if [ -n "$bad" ]; then
    echo "FAIL: the fault \"$fault\" was not caught as it should be: $bad; the run said:"
    sed 's/^/    /' "$log"
    failures=$((failures + 1))
  else
    echo "ok: \"$fault\" caught: $(grep -m1 '^FAIL' "$log")"
  fi
}

check silent 1 'fixture.table:11: no namechange event of push button "Pion A : rouge"' \
  'heard since the last action: nothing'
check stale 1 'fixture.table:11: no namechange event of push button "Pion A : rouge"' \
  'event namechange role="push button" name="Pion A : jaune"'
check role 1 'the tree differs' 'fixture.tree:3 wants   push button "Pion A : jaune"'
check modeless 1 'fixture.table:16: no dialogstart event of dialog "à propos de" states modal' \
  'event dialogstart role="dialog" name="à propos de" states=focusable window='
check hang 3 'FAIL: the run took longer than 20 s'
exit $((failures > 0))

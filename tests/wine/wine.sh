#!/bin/bash
# Runs the Windows build of the game and its tests under Wine, on a private X server (Xvfb) and
# in a Wine prefix of their own, kept in one folder (WINE_STATE) for the whole test run:
#
#   wine.sh start          the X server, a fresh prefix, the Wine server and the prefix's
#                          services (CTest fixture setup); WINE_DPI sets the screen's pixels per
#                          inch (96, 144 for 150 %, 192 for 200 %), WINE_SCREEN its size
#   wine.sh run EXE ARGS   runs a Windows program there (the emulator of the cross build)
#   wine.sh stop           ends them all and removes the prefix (fixture cleanup)
#
# Wine's own daemons keep the standard streams they were given: they are sent to files, so that
# CTest, which reads the streams of what it runs, is not left waiting for them to close. The
# shell's "open" is answered by a recorder that writes what it was asked to open into
# $WINE_STATE/opened.log, one line each, for the tests to read. Wine and the programs see a home
# folder of the run's own, $WINE_STATE/home, where the tests can see what is written outside the
# prefix.
set -u
STATE=${WINE_STATE:?WINE_STATE names the folder of the test run}
export WINEPREFIX=$STATE/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=,winemenubuilder.exe=d"
export HOME=$STATE/home
unset XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DATA_HOME XDG_STATE_HOME
export LANG=C.UTF-8 LC_ALL=C.UTF-8

display() { head -n1 "$STATE/display" 2>/dev/null; }

case "${1:-}" in
start)
  "$0" stop >/dev/null 2>&1
  mkdir -p "$STATE" "$HOME"
  : >"$STATE/display"
  Xvfb -displayfd 3 -screen 0 "${WINE_SCREEN:-1024x768x24}" -nolisten tcp -noreset 3>"$STATE/display" \
    >"$STATE/xvfb.log" 2>&1 &
  echo $! >"$STATE/xvfb.pid"
  for _ in $(seq 100); do
    grep -q '^[0-9][0-9]*$' "$STATE/display" && break
    sleep 0.1
  done
  grep -q '^[0-9][0-9]*$' "$STATE/display" || { echo "wine.sh: Xvfb did not start" >&2; exit 1; }
  export DISPLAY=:$(display)
  # Now and then, on a busy machine, a new prefix fails to come up ("could not load
  # kernel32.dll"): it is made again from nothing, a few times, before the start fails.
  : >"$STATE/wineserver.log"
  : >"$STATE/wineboot.log"
  booted=0
  for _ in 1 2 3; do
    wineserver -p >>"$STATE/wineserver.log" 2>&1
    if wineboot -i >>"$STATE/wineboot.log" 2>&1; then
      booted=1
      break
    fi
    wineserver -k >/dev/null 2>&1
    rm -rf "$WINEPREFIX"
  done
  [ "$booted" = 1 ] || { echo "wine.sh: wineboot failed" >&2; exit 1; }
  # What the shell opens, written down instead of opened: documents and mail links alike.
  # (a value of the registry file writes each backslash twice)
  recorder='C:\\windows\\system32\\cmd.exe /c echo %1>>Z:'$(printf '%s' "$STATE/opened.log" | sed 's|/|\\\\|g')
  cat >"$STATE/associations.reg" <<REG
REGEDIT4

[HKEY_CLASSES_ROOT\\.pdf]
@="FolvaneTest.Document"

[HKEY_CLASSES_ROOT\\FolvaneTest.Document\\shell\\open\\command]
@="$recorder"

[HKEY_CLASSES_ROOT\\mailto]
@="URL:MailTo Protocol"
"URL Protocol"=""

[HKEY_CLASSES_ROOT\\mailto\\shell\\open\\command]
@="$recorder"
REG
  # The screen's scale, as the desktop's settings give it (read when the Wine server starts).
  dpi=${WINE_DPI:-96}
  printf '\n[HKEY_CURRENT_USER\\Control Panel\\Desktop]\n"LogPixels"=dword:%08x\n' "$dpi" \
    >>"$STATE/associations.reg"
  # Now and then a new prefix cannot start regedit yet ("Application could not be started"):
  # tried again until the associations are there, which the tests of the shell rest on.
  associated() { wine reg query 'HKCR\.pdf' 2>/dev/null | grep -q FolvaneTest.Document; }
  : >"$STATE/regedit.log"
  for _ in 1 2 3 4 5; do
    wine regedit /S "$STATE/associations.reg" >>"$STATE/regedit.log" 2>&1
    associated && break
    sleep 1
  done
  associated || { echo "wine.sh: the shell's associations were not written" >&2; exit 1; }
  if [ "$dpi" != 96 ]; then
    # A new Wine server reads it, and the prefix's services start again under it.
    wineserver -k
    wineserver -p >>"$STATE/wineserver.log" 2>&1
    wineboot >>"$STATE/wineboot.log" 2>&1 || { echo "wine.sh: wineboot failed" >&2; exit 1; }
  fi
  # The prefix's services and desktop process stay up for the whole run, writing to the files
  # they were given here: a program under test starts none of its own.
  : >"$STATE/opened.log"
  echo "wine.sh: display :$(display), prefix $WINEPREFIX"
  ;;
run)
  shift
  [ -s "$STATE/display" ] || { echo "wine.sh: not started (wine.sh start)" >&2; exit 1; }
  export DISPLAY=:$(display)
  exe=$1
  shift
  exec wine "$exe" "$@"
  ;;
stop)
  if [ -d "$WINEPREFIX" ]; then
    wineserver -k >/dev/null 2>&1
  fi
  [ -s "$STATE/xvfb.pid" ] && kill "$(cat "$STATE/xvfb.pid")" 2>/dev/null
  rm -rf "$WINEPREFIX" "$HOME" "$STATE/xvfb.pid"
  ;;
*)
  echo "usage: wine.sh start|run EXE ARGS|stop" >&2
  exit 2
  ;;
esac

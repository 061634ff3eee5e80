# Shared by the tests that listen to Orca, the screen reader: starting it without a voice
# (orca_silent.py) on the test's session bus, and reading what it said from its debug log.
# Sourced after lib.sh (bash).

# start_orca: Orca on the test's session bus, its settings in the test's home; what it says goes
# to ORCA_LOG.
start_orca() {
  command -v orca >/dev/null || die "orca is missing (Debian packages: tools/packages.txt)"
  ORCA_LOG=$E2E_DIR/orca.log
  : >"$ORCA_LOG"
  "$A11Y_PYTHON" "$(dirname "${BASH_SOURCE[0]}")/orca_silent.py" "$ORCA_LOG" -u "$HOME/orca" \
    >"$E2E_DIR/orca.out" 2>&1 &
  ORCA_PID=$!
  echo "$ORCA_PID" >"$E2E_DIR/orca.pid"
}

# What Orca has said since MARK (a line count of its log).
speech_since() {
  tail -n +"$(($1 + 1))" "$ORCA_LOG" | sed -n "s/.*SPEECH OUTPUT: '\(.*\)'\( *{.*}\)\{0,1\}\$/\1/p"
}
mark() { wc -l <"$ORCA_LOG"; }
said() { speech_since "$1" | grep -qE -- "$2"; }

# says MARK REGEX WHAT: Orca says a phrase matching REGEX after MARK.
says() {
  if ! wait_for "$E2E_TIMEOUT" said "$1" "$2"; then
    fail "Orca did not say $3; it said: $(speech_since "$1" | tr '\n' '|')"
    return 1
  fi
}

# press KEY REGEX WHAT: the key goes to the game, and Orca says what REGEX matches.
press() {
  local m
  m=$(mark)
  xdotool key --clearmodifiers "$1"
  says "$m" "$2" "$3"
}

# orca_started: Orca has said that it is on; it takes a few seconds, more on a busy machine.
orca_started() {
  E2E_TIMEOUT=60 says 0 '^Screen reader on\.$' "that it started" || die "Orca did not start: $(tail -n 5 "$E2E_DIR/orca.out")"
}

# The whole of what Orca said, kept beside the logs and printed for whoever checks what a player
# hears.
print_speech() {
  speech_since 0 >"$E2E_DIR/orca-speech.txt"
  log "what Orca said:"
  sed 's/^/    /' "$E2E_DIR/orca-speech.txt"
}

# stop_orca: Orca goes at once; its log, written line by line, already holds all it said. (Told
# to end, it takes seconds to.)
stop_orca() {
  [ -n "${ORCA_PID:-}" ] || return 0
  kill -KILL "$ORCA_PID" 2>/dev/null
  wait "$ORCA_PID" 2>/dev/null
  ORCA_PID=
  rm -f "$E2E_DIR/orca.pid"
}

#!/usr/bin/env bash
# FOLVANE's speed and memory figures, beside the toolkit's floor measured in the same run.
#
#   tools/bench.sh BUILD_DIR        (what `make bench` runs)
#
# One virtual display is started for the whole run and stopped at the end. Each measurement is
# one function `measure_<name>` listed in MEASUREMENTS: it adds rows to the table with add_row
# and may add free text below it with add_section. Settings from the environment:
#   RUNS   runs of each whole-process measurement: start-up programs, idle games, the fresh
#          processes of the memory of a row (default 15, at least 10)
#   ONLY   measurements to run, e.g. ONLY="startup idle"
#   KEEP   a folder where each measurement leaves its raw figures (one line a run)
#   WINDOWS_PLATFORM  where bench_windows shows the windows: offscreen (default, as the window
#          tests) or xcb (the virtual display)
#   IDLE_SECONDS      how long each idle game is watched (default 10)
# These are figures, not tests: nothing here fails on a figure above its target.
set -uo pipefail

readonly MEASUREMENTS=(startup idle windows rules)

usage() {
    echo "usage: $0 BUILD_DIR" >&2
    exit 2
}
[[ $# -eq 1 && -d $1 ]] || usage
BUILD=$(cd "$1" && pwd)
RUNS=${RUNS:-15}
((RUNS >= 10)) || RUNS=10
ONLY=${ONLY:-${MEASUREMENTS[*]}}
WINDOWS_PLATFORM=${WINDOWS_PLATFORM:-offscreen}
IDLE_SECONDS=${IDLE_SECONDS:-10}

# The programs run in one fixed, plain environment: same locale, the display plugin of X, no
# desktop theme or style forced from outside.
export LANG=C.UTF-8 LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS \
    QT_AUTO_SCREEN_SCALE_FACTOR QT_FONT_DPI QT_DEBUG_PLUGINS QT_LOGGING_RULES

WORK=$(mktemp -d /tmp/folvane-bench.XXXXXX)
export XDG_RUNTIME_DIR=$WORK/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
XVFB_PID=
GAME_PIDS=() # idle games still running

cleanup() {
    local pid
    for pid in "${GAME_PIDS[@]}"; do
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    if [[ -n $XVFB_PID ]]; then
        kill "$XVFB_PID" 2>/dev/null
        wait "$XVFB_PID" 2>/dev/null
    fi
    rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# ---- the table ----

ROWS=()     # "label|game|floor|target"
SECTIONS=() # free text printed after the table

# add_row LABEL GAME [FLOOR [TARGET]]. With a floor, the target bounds game / floor; without
# one, the game's figure itself. A target is a bound ("1.15": at most 1.15) or a range
# ("0.8..1.25").
add_row() { ROWS+=("$1|$2|${3:-}|${4:-}"); }
add_section() { SECTIONS+=("$1"); }

# The verdict of a value against a target: ok, over (above the bound or range) or under.
verdict() {
    awk -v v="$1" -v t="$2" 'BEGIN {
        if (v == "" || v == "-" || v == "nan") { print "-"; exit }
        n = split(t, r, /[.][.]/)
        if (n == 2) print (v + 0 < r[1] + 0) ? "under" : (v + 0 > r[2] + 0) ? "over" : "ok"
        else print (v + 0 <= t + 0) ? "ok" : "over" }'
}

print_table() {
    local row label game floor target ratio judged shown mark
    printf '\n%-50s %10s %10s %10s %12s  %s\n' "FOLVANE ($RUNS runs each, medians)" game floor game/floor target ""
    printf '%.0s-' {1..102}
    printf '\n'
    for row in "${ROWS[@]}"; do
        IFS='|' read -r label game floor target <<<"$row"
        ratio=$(awk -v g="$game" -v f="$floor" 'BEGIN {
            if (g == "" || f == "" || g == "-" || f == "-" || f + 0 == 0) print "-"; else printf "%.2f", g / f }')
        judged=$game
        [[ -n $floor ]] && judged=$ratio
        shown= mark=
        if [[ -n $target ]]; then
            mark=$(verdict "$judged" "$target")
            [[ $mark == - ]] && mark=
            if [[ $target == *..* ]]; then shown=$target; else shown="<= $target"; fi
        fi
        printf '%-50s %10s %10s %10s %12s  %s\n' "$label" "${game:--}" "${floor:--}" "$ratio" "$shown" "$mark"
    done
    local section
    for section in "${SECTIONS[@]}"; do
        printf '\n%s\n' "$section"
    done
}

# ---- helpers ----

# The median of the numbers on standard input, one a line ("-" when there are none).
median() {
    sort -g | awk '{ v[NR] = $1 } END {
        if (NR == 0) { print "-"; exit }
        m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        if (m == int(m)) printf "%d\n", m; else printf "%.1f\n", m }'
}

# The value of key=value in a line of figures.
field() { tr ' ' '\n' <<<"$2" | sed -n "s/^$1=//p"; }

# medians KEY [MINUS_KEY] FILE...: for each file of lines of figures, the median of KEY (less
# MINUS_KEY of the same line, when given), all on one line.
medians() {
    local key=$1 minus=$2 file
    shift 2
    for file in "$@"; do
        awk -v key="$key" -v minus="$minus" '{
            delete v
            for (i = 1; i <= NF; ++i) { split($i, kv, "="); v[kv[1]] = kv[2] }
            if (!(key in v) || v[key] == "nan" || v[key] == "-nan") next
            if (minus == "") print v[key]
            else if ((minus in v) && v[minus] != "nan" && v[minus] != "-nan") print v[key] - v[minus]
        }' "$file" | median
    done | paste -sd' '
}

# bm_value FILE NAME KEY: from a Google Benchmark file of results in JSON (--benchmark_out), the
# value of KEY (real_time, a counter's name...) of the first benchmark whose name starts with
# NAME; "-" when there is none or it ended in an error. The file holds one key a line.
bm_value() {
    awk -v name="$2" -v key="$3" '
        /^ *"name": "/ {
            inrun = 0
            if (found) next
            n = $0; sub(/^ *"name": "/, "", n); sub(/",?$/, "", n)
            if (index(n, name) == 1) { found = 1; inrun = 1 }
            next
        }
        inrun && /^ *"error_occurred": true/ { failed = 1 }
        inrun && index($0, "\"" key "\": ") { v = $0; sub(/^[^:]*: /, "", v); sub(/,$/, "", v); value = v }
        END { print (found && !failed && value != "") ? value : "-" }' "$1"
}

# Google Benchmark's lines without its list of processor caches.
bm_lines() { grep -v -e '^CPU Caches:$' -e '^  L[1-3] .*KiB' -e '^This plugin does not support raise()$'; }

# fmt FORMAT VALUE [FACTOR]: the value, times the factor, printed with an awk format; "-" kept.
fmt() { awk -v f="$1" -v v="$2" -v k="${3:-1}" 'BEGIN { if (v == "-" || v == "") print "-"; else printf f "\n", v * k }'; }

# Starts the virtual display on a free number; DISPLAY names it. The server reports its
# number on a descriptor once it is ready to take clients.
start_display() {
    [[ -n $XVFB_PID ]] && return 0
    command -v Xvfb >/dev/null || { echo "bench: Xvfb is not installed (apt-get install xvfb)" >&2; return 1; }
    local n ready
    for n in $(seq 90 140); do
        [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] && continue
        ready=$WORK/display-$n
        : >"$ready"
        Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp -displayfd 3 3>"$ready" >/dev/null 2>&1 &
        XVFB_PID=$!
        for _ in $(seq 100); do
            [[ -s $ready ]] && { export DISPLAY=:$n; return 0; }
            kill -0 "$XVFB_PID" 2>/dev/null || break
            sleep 0.05
        done
        kill "$XVFB_PID" 2>/dev/null
        wait "$XVFB_PID" 2>/dev/null
        XVFB_PID=
    done
    echo "bench: no virtual display could be started" >&2
    return 1
}

# Runs one start-up program from the build folder (where the game is meant to start) and prints
# its line of figures, followed by two measured from here, on the launcher's clock, from just
# before the program's start: exec_paint_ms, until the end of the first paint as the program's
# wall clock says, and exec_line_ms, until its line arrived here.
run_probe() {
    local program=$1 fd pid start line arrival
    exec {fd}< <(
        cd "$BUILD" || exit 1
        now=$EPOCHREALTIME
        printf '%s\n' "${now/,/.}"
        exec "$program" 2>/dev/null
    )
    pid=$!
    IFS= read -r -t 30 -u "$fd" start
    if IFS= read -r -t 30 -u "$fd" line; then
        arrival=$EPOCHREALTIME
        arrival=${arrival/,/.}
    else
        line=
    fi
    exec {fd}<&-
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    [[ $line == first_paint_ms=* ]] || { echo "bench: $(basename "$program") showed no window" >&2; return 1; }
    awk -v line="$line" -v start="$start" -v arrival="$arrival" -v paint="$(field paint_realtime_us "$line")" \
        'BEGIN { printf "%s exec_paint_ms=%.1f exec_line_ms=%.1f\n", line, paint / 1e3 - start * 1e3, (arrival - start) * 1e3 }'
}

# ---- measurements ----

# Start-up: the game against the floor, alternated (game first on odd runs, floor first on even
# ones) after one unmeasured run of each that warms the file and font caches.
measure_startup() {
    local game=$BUILD/bench/bench_startup_folvane floor=$BUILD/bench/bench_startup_floor
    if [[ ! -x $game || ! -x $floor ]]; then
        add_section "start-up: not built (bench_startup_folvane, bench_startup_floor): is Qt found?"
        return 0
    fi
    start_display || { add_section "start-up: no virtual display"; return 0; }
    local out_game=$WORK/startup-game out_floor=$WORK/startup-floor i
    : >"$out_game"
    : >"$out_floor"
    run_probe "$game" >/dev/null
    run_probe "$floor" >/dev/null
    for ((i = 1; i <= RUNS; ++i)); do
        if ((i % 2)); then
            run_probe "$game" >>"$out_game"
            run_probe "$floor" >>"$out_floor"
        else
            run_probe "$floor" >>"$out_floor"
            run_probe "$game" >>"$out_game"
        fi
    done
    local g f
    read -r g f <<<"$(medians first_paint_ms "" "$out_game" "$out_floor")"
    add_row "first paint (ms since process start)" "$g" "$f" 1.15
    read -r g f <<<"$(medians exec_paint_ms "" "$out_game" "$out_floor")"
    add_row "  launcher clock: exec -> painted" "$g" "$f" 1.15
    read -r g f <<<"$(medians exec_line_ms "" "$out_game" "$out_floor")"
    add_row "  launcher clock: exec -> line read" "$g" "$f"
    read -r g f <<<"$(medians peak_rss_kb "" "$out_game" "$out_floor")"
    add_row "peak RSS (KiB)" "$g" "$f" 1.2
    read -r g f <<<"$(medians app_ms "" "$out_game" "$out_floor")"
    add_row "  start -> application object made" "$g" "$f"
    read -r g f <<<"$(medians show_ms app_ms "$out_game" "$out_floor")"
    add_row "  application object -> window shown" "$g" "$f"
    read -r g f <<<"$(medians expose_ms show_ms "$out_game" "$out_floor")"
    add_row "  window shown -> exposed" "$g" "$f"
    read -r g f <<<"$(medians first_paint_ms expose_ms "$out_game" "$out_floor")"
    add_row "  exposed -> painted, on the display" "$g" "$f"
    local spread
    spread=$(for f in "$out_game" "$out_floor"; do
        while IFS= read -r l; do field first_paint_ms "$l"; done <"$f" | sort -g | awk 'NR == 1 { lo = $1 } { hi = $1 } END { printf "%s..%s\n", lo, hi }'
    done | paste -sd' ')
    if [[ -n ${KEEP:-} ]]; then
        mkdir -p "$KEEP" && cp "$out_game" "$KEEP/startup-game.txt" && cp "$out_floor" "$KEEP/startup-floor.txt"
    fi
    add_section "start-up: first paint ranges (ms), game ${spread/ /, floor }; the process start is known to the 10 ms clock tick, the launcher clock to the microsecond."
}

# Idling: the real game, left alone once its window is shown, should use no processor time at
# all, having no timers. RUNS games are started side by side under the virtual display (it takes
# IDLE_SECONDS once, not RUNS times); once every window "FOLVANE 1.3" is shown and one more
# second has passed, for what showing a window brings to the others, each game's figures are
# read, then read again IDLE_SECONDS later: the clock ticks of processor time (utime + stime of
# /proc/PID/stat, every thread), the same to the microsecond (schedstat of every thread) and the
# times a thread woke up (context switches of every thread).
measure_idle() {
    local game=$BUILD/folvane
    if [[ ! -x $game ]]; then
        add_section "idle: $game is not built"
        return 0
    fi
    command -v xdotool >/dev/null || { add_section "idle: xdotool is not installed (apt-get install xdotool)"; return 0; }
    start_display || { add_section "idle: no virtual display"; return 0; }
    local pid i out=$WORK/idle shown=1
    : >"$out"
    GAME_PIDS=()
    for ((i = 0; i < RUNS; ++i)); do
        (cd "$BUILD" && exec ./folvane) >/dev/null 2>&1 &
        GAME_PIDS+=("$!")
    done
    for pid in "${GAME_PIDS[@]}"; do
        timeout 30 xdotool search --sync --onlyvisible --pid "$pid" --name '^FOLVANE 1\.3$' >/dev/null 2>&1 || shown=0
    done
    if ((shown)); then
        sleep 1
        local -A before
        for pid in "${GAME_PIDS[@]}"; do
            before[$pid]=$(idle_figures "$pid")
        done
        sleep "$IDLE_SECONDS"
        for pid in "${GAME_PIDS[@]}"; do
            awk -v a="$(idle_figures "$pid")" -v b="${before[$pid]}" 'BEGIN {
                if (split(a, now, " ") < 3 || split(b, then, " ") < 3) print "gone=1"
                else printf "ticks=%d cpu_us=%d wakeups=%d\n", now[1] - then[1], (now[2] - then[2]) / 1e3, now[3] - then[3] }' >>"$out"
        done
    fi
    for pid in "${GAME_PIDS[@]}"; do
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    GAME_PIDS=()
    if ((!shown)); then
        add_section "idle: a game showed no window \"FOLVANE 1.3\" within 30 s"
        return 0
    fi
    if grep -q gone= "$out"; then
        add_section "idle: a game ended while it was watched"
        return 0
    fi
    [[ -n ${KEEP:-} ]] && mkdir -p "$KEEP" && cp "$out" "$KEEP/idle.txt"
    add_row "idle: CPU ticks in ${IDLE_SECONDS} s, window shown" "$(medians ticks "" "$out")" "" 0
    add_row "  processor time (us, every thread)" "$(medians cpu_us "" "$out")" "" 0
    add_row "  wake-ups (every thread)" "$(medians wakeups "" "$out")" "" 0
    local spread
    spread=$(for key in ticks cpu_us wakeups; do
        printf '%s %s; ' "$key" "$(while IFS= read -r l; do field "$key" "$l"; done <"$out" | sort -g |
            awk 'NR == 1 { lo = $1 } { hi = $1 } END { printf "%s..%s", lo, hi }')"
    done)
    add_section "idle: $RUNS games side by side under the virtual display, each watched ${IDLE_SECONDS} s from 1 s after every window was shown; ranges over the games: ${spread%; }."
}

# One line of a running game's figures: clock ticks of processor time, nanoseconds of processor
# time and context switches, each summed over its threads.
idle_figures() {
    local pid=$1 ticks ns=0 switches=0 task
    ticks=$(sed 's/.*) //' "/proc/$pid/stat" 2>/dev/null | awk '{ print $12 + $13 }') || return 0
    [[ -n $ticks ]] || return 0
    for task in /proc/"$pid"/task/*; do
        ns=$((ns + $(cut -d' ' -f1 "$task/schedstat" 2>/dev/null || echo 0)))
        switches=$((switches + $(awk '/^(non)?voluntary_ctxt_switches:/ { n += $2 } END { print n + 0 }' "$task/status" 2>/dev/null)))
    done
    echo "$ticks $ns $switches"
}

# The main window's answers to the player and the memory of a history row: bench_windows, on the
# real windows in its own process, shown on WINDOWS_PLATFORM. The times are medians over the
# iterations (the counter median_us), the memory figures medians over RUNS fresh processes.
measure_windows() {
    local windows=$BUILD/bench/bench_windows
    if [[ ! -x $windows ]]; then
        add_section "windows: bench_windows is not built (is Google Benchmark installed? libbenchmark-dev)"
        return 0
    fi
    local platform=$WINDOWS_PLATFORM
    if [[ $platform == xcb ]]; then
        start_display || { add_section "windows: no virtual display"; return 0; }
    fi
    local json=$WORK/windows.json out status
    out=$(cd "$BUILD" && QT_QPA_PLATFORM=$platform "$windows" --folvane_memory_runs="$RUNS" \
        --benchmark_out="$json" 2>&1)
    status=$?
    out=$(bm_lines <<<"$out")
    [[ -n ${KEEP:-} && -f $json ]] && mkdir -p "$KEEP" && cp "$json" "$KEEP/windows.json"
    if ((status != 0)) || [[ ! -s $json ]]; then
        add_section "windows: bench_windows failed ($status):"$'\n'"$out"
        return 0
    fi
    local repaint a13 a14 a10k click
    repaint=$(bm_value "$json" BM_RepaintFullList/ median_us)
    a13=$(bm_value "$json" BM_AppendRow/row:13/ median_us)
    a14=$(bm_value "$json" BM_AppendRow/row:14/ median_us)
    a10k=$(bm_value "$json" BM_AppendRow/row:10000/ median_us)
    click=$(bm_value "$json" BM_SelectorClickToPixel/ median_us)
    add_row "list repaint, 12 rows (ms, $platform)" "$(fmt %.3f "$repaint" 1e-3)" "" 0.2
    add_row "append row 13, game's path (us, $platform)" "$(fmt %.0f "$a13")"
    add_row "  append row 14, scroll bar there (us)" "$(fmt %.0f "$a14")"
    add_row "append row 10 000, game's path (us, $platform)" "$(fmt %.0f "$a10k")"
    add_row "  append 10 000 / append 13" "$(awk -v a="$a10k" -v b="$a13" 'BEGIN {
        if (a == "-" || b == "-" || b + 0 == 0) print "-"; else printf "%.2f\n", a / b }')" "" 1.25
    add_row "memory per row, game's path (B, $platform)" "$(fmt %.1f "$(bm_value "$json" BM_RowMemory/game/ bytes_per_row)")"
    add_row "  kept once free pages are given back (B)" "$(fmt %.1f "$(bm_value "$json" BM_RowMemory/game/ retained_bytes_per_row)")"
    add_row "memory per row, bare list (B, $platform)" "$(fmt %.1f "$(bm_value "$json" BM_RowMemory/raw/ bytes_per_row)")"
    add_row "  kept once free pages are given back (B)" "$(fmt %.1f "$(bm_value "$json" BM_RowMemory/raw/ retained_bytes_per_row)")"
    add_row "selector click -> colour shown (ms, $platform)" "$(fmt %.3f "$click" 1e-3)" "" 16
    add_section "windows (bench_windows on $platform; times are medians of the iterations, memory medians of $RUNS processes):"$'\n'"$out"
}

# The rules' own benchmark (Google Benchmark): RUNS repetitions, the median of scoring a guess in
# the table, every benchmark's aggregates below it.
measure_rules() {
    local rules=$BUILD/bench/bench_rules
    if [[ ! -x $rules ]]; then
        add_section "rules: bench_rules is not built (is Google Benchmark installed? libbenchmark-dev)"
        return 0
    fi
    local json=$WORK/rules.json out
    out=$("$rules" --benchmark_min_time=0.2 --benchmark_repetitions="$RUNS" --benchmark_report_aggregates_only=true \
        --benchmark_out="$json" 2>&1 | bm_lines)
    [[ -n ${KEEP:-} && -f $json ]] && mkdir -p "$KEEP" && cp "$json" "$KEEP/rules.json"
    add_row "scoring a guess (ns)" "$(fmt %.1f "$(bm_value "$json" BM_ScoreOneGuess_median real_time)")" "" 100
    add_section "rules (bench_rules --benchmark_min_time=0.2, $RUNS repetitions):"$'\n'"$out"
}

# Others may be using the machine meanwhile: its load goes below the table.
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
for name in "${MEASUREMENTS[@]}"; do
    [[ " $ONLY " == *" $name "* ]] || continue
    "measure_$name"
done
add_section "load averages (1, 5, 15 min) on $(nproc) processors: $load_before before, $(cut -d' ' -f1-3 /proc/loadavg) after."
print_table

#!/usr/bin/env bash
# FOLVANE's speed and memory figures, beside the toolkit's floor measured in the same run.
#
#   tools/bench.sh BUILD_DIR        (what `make bench` runs)
#
# One virtual display is started for the whole run and stopped at the end. Each measurement is
# one function `measure_<name>` listed in MEASUREMENTS: it adds rows to the table with add_row
# and may add free text below it with add_section. Settings from the environment:
#   RUNS   runs of each start-up program (default 15, at least 10)
#   ONLY   measurements to run, e.g. ONLY="startup"
#   KEEP   a folder where each measurement leaves its raw figures (one line a run)
# These are figures, not tests: nothing here fails on a figure above its target.
set -uo pipefail

readonly MEASUREMENTS=(startup rules)

usage() {
    echo "usage: $0 BUILD_DIR" >&2
    exit 2
}
[[ $# -eq 1 && -d $1 ]] || usage
BUILD=$(cd "$1" && pwd)
RUNS=${RUNS:-15}
((RUNS >= 10)) || RUNS=10
ONLY=${ONLY:-${MEASUREMENTS[*]}}

# The programs run in one fixed, plain environment: same locale, the display plugin of X, no
# desktop theme or style forced from outside.
export LANG=C.UTF-8 LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS \
    QT_AUTO_SCREEN_SCALE_FACTOR QT_FONT_DPI QT_DEBUG_PLUGINS QT_LOGGING_RULES

WORK=$(mktemp -d /tmp/folvane-bench.XXXXXX)
export XDG_RUNTIME_DIR=$WORK/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
XVFB_PID=

cleanup() {
    if [[ -n $XVFB_PID ]]; then
        kill "$XVFB_PID" 2>/dev/null
        wait "$XVFB_PID" 2>/dev/null
    fi
    rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# ---- the table ----

ROWS=()     # "label|game|floor|target"; the ratio is game / floor
SECTIONS=() # free text printed after the table

add_row() { ROWS+=("$1|$2|$3|${4:-}"); }
add_section() { SECTIONS+=("$1"); }

print_table() {
    local row label game floor target ratio verdict
    printf '\n%-40s %10s %10s %10s %8s  %s\n' "FOLVANE ($RUNS runs each, medians)" game floor game/floor target ""
    printf '%.0s-' {1..86}
    printf '\n'
    for row in "${ROWS[@]}"; do
        IFS='|' read -r label game floor target <<<"$row"
        ratio=$(awk -v g="$game" -v f="$floor" 'BEGIN {
            if (g == "" || f == "" || g == "-" || f == "-" || f + 0 == 0) print "-"; else printf "%.2f", g / f }')
        verdict=
        if [[ -n $target && $ratio != - ]]; then
            verdict=$(awk -v r="$ratio" -v t="$target" 'BEGIN { print (r <= t) ? "ok" : "ABOVE" }')
            target="<= $target"
        fi
        printf '%-40s %10s %10s %10s %8s  %s\n' "$label" "${game:--}" "${floor:--}" "$ratio" "${target:-}" "$verdict"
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

# The rules' own benchmark (Google Benchmark), its lines as they come.
measure_rules() {
    local rules=$BUILD/bench/bench_rules
    if [[ ! -x $rules ]]; then
        add_section "rules: bench_rules is not built (is Google Benchmark installed? libbenchmark-dev)"
        return 0
    fi
    local out
    out=$("$rules" --benchmark_min_time=0.2 2>&1)
    add_section "rules (bench_rules --benchmark_min_time=0.2):"$'\n'"$out"
}

for name in "${MEASUREMENTS[@]}"; do
    [[ " $ONLY " == *" $name "* ]] || continue
    "measure_$name"
done
print_table

#!/usr/bin/env python3
"""FOLVANE's speed and memory figures, beside the toolkit's floor measured in the same run.

    tools/bench.py BUILD_DIR        (what `make bench` runs)

One virtual display is started for the whole run, when a measurement first needs it, and
stopped at the end. Each measurement is one function listed in MEASUREMENTS: it is handed the
run (a Bench) and adds rows to the table with bench.row and free text below it with
bench.section. Settings from the environment:
  RUNS   runs of each whole-process measurement: start-up programs, idle games, the fresh
         processes of the memory of a row (default 15, at least 10)
  ONLY   measurements to run, e.g. ONLY="startup idle"
  KEEP   a folder where each measurement leaves its raw figures (one line a run)
  WINDOWS_PLATFORM  where bench_windows shows the windows: offscreen (default, as the window
         tests) or xcb (the virtual display)
  IDLE_SECONDS      how long each idle game is watched (default 10)
  WIN_BUILD         the Windows build whose game is measured under Wine (default:
         build-win64 beside BUILD_DIR; `make windows` makes it)
These are figures, not tests: nothing here fails on a figure above its target.

Python's standard library only, so that it runs wherever the game builds.
"""

import json
import math
import os
import re
import selectors
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

# ---- figures as the table shows them ----
#
# A figure is kept as the text the table shows ("-" when there is none): ratios and verdicts
# are worked from the shown figures, so that what the table says can be checked from the table.

NONE = "-"


def number(text):
    """The number a figure stands for, or None for "-", "nan", "inf" or anything else that is
    no figure."""
    try:
        value = float(text)
    except (TypeError, ValueError):
        return None
    return value if math.isfinite(value) else None


def median(values):
    """The median of numbers, whole ones shown without decimals, others to one decimal."""
    if not values:
        return NONE
    m = statistics.median(values)
    return "%d" % m if m == int(m) else "%.1f" % m


def fmt(form, value, factor=1.0):
    """A raw figure, times the factor, in a printf format; none stays "-"."""
    v = number(value)
    return NONE if v is None else form % (v * factor)


def ratio(a, b):
    """a / b to two decimals, "-" when either is none or b is 0."""
    x, y = number(a), number(b)
    return NONE if x is None or y is None or y == 0 else "%.2f" % (x / y)


def verdict(value, target):
    """ok, over (above the bound or range) or under (below the range); "-" for no value.

    A target is a bound ("1.15": at most 1.15) or a range ("0.8..1.25")."""
    v = number(value)
    if v is None:
        return NONE
    if ".." in target:
        low, high = (float(t) for t in target.split(".."))
        return "under" if v < low else "over" if v > high else "ok"
    return "ok" if v <= float(target) else "over"


def spread(values):
    """lo..hi of figures, each shown as it was read."""
    ordered = sorted(values, key=lambda v: (number(v) or 0.0, v))
    return "%s..%s" % (ordered[0], ordered[-1]) if ordered else ".."


# ---- lines of figures: "key=value key=value ..." ----


def fields(line):
    """The key=value pairs of a line of figures."""
    pairs = {}
    for word in line.split():
        key, _, value = word.partition("=")
        pairs[key] = value
    return pairs


def column(lines, key, minus=None):
    """The figures of key in every line (less minus of the same line, when given); "nan" and
    lines without them left out."""
    out = []
    for line in lines:
        v = number(line.get(key))
        if v is None:
            continue
        if minus is None:
            out.append(v)
        elif (m := number(line.get(minus))) is not None:
            # To six significant digits: the probe's figures have one decimal, and this drops the
            # binary noise of the subtraction (19.699999999999996), which would otherwise tip a
            # median that ends in 5 one way or the other. Whole differences stay whole.
            d = v - m
            out.append(d if d == int(d) else float("%.6g" % d))
    return out


# ---- Google Benchmark's output ----

BM_NOISE = re.compile(r"^CPU Caches:$|^  L[1-3] .*KiB|^This plugin does not support raise\(\)$")


def bm_lines(text):
    """Google Benchmark's lines without its list of processor caches."""
    return "\n".join(l for l in text.splitlines() if not BM_NOISE.search(l)).rstrip("\n")


def bm_value(path, name, key):
    """From a file of Google Benchmark results in JSON (--benchmark_out), the value of key
    (real_time, a counter's name...) of the first benchmark whose name starts with name; "-"
    when there is none or it ended in an error."""
    try:
        results = json.loads(Path(path).read_text())
    except (OSError, ValueError):
        return NONE
    for run in results.get("benchmarks", []):
        if run.get("name", "").startswith(name):
            if run.get("error_occurred") or key not in run:
                return NONE
            return repr(run[key])
    return NONE


# ---- the run ----


class Bench:
    """One run of the measurements: its settings, the table, the virtual display and the
    programs that must not outlive the run."""

    def __init__(self, build):
        self.build = build
        self.runs = max(setting_int("RUNS", 15), 10)
        self.windows_platform = os.environ.get("WINDOWS_PLATFORM") or "offscreen"
        self.idle_seconds = os.environ.get("IDLE_SECONDS") or "10"
        if number(self.idle_seconds) is None or float(self.idle_seconds) < 0:
            die("IDLE_SECONDS must be a number of seconds, not %r" % self.idle_seconds)
        self.keep = os.environ.get("KEEP") or None
        self.work = Path(tempfile.mkdtemp(prefix="folvane-bench."))
        self.rows = []  # (label, game, floor, target)
        self.sections = []  # free text printed after the table
        self.display = None  # the Xvfb process, once started
        self.processes = []  # games and others still running, ended at the end of the run

        # The programs run in one fixed, plain environment: same locale, the display plugin of
        # X, no desktop theme or style forced from outside.
        self.env = dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8", QT_QPA_PLATFORM="xcb")
        for name in ("WAYLAND_DISPLAY QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE QT_SCALE_FACTOR "
                     "QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR QT_FONT_DPI "
                     "QT_DEBUG_PLUGINS QT_LOGGING_RULES").split():
            self.env.pop(name, None)
        runtime = self.work / "runtime"
        runtime.mkdir(mode=0o700)
        self.env["XDG_RUNTIME_DIR"] = str(runtime)

    # -- the table --

    def row(self, label, game, floor=None, target=None):
        """A row of the table. With a floor, the target bounds game / floor; without one, the
        game's figure itself. A target is a bound ("1.15") or a range ("0.8..1.25")."""
        self.rows.append((label, game, floor, target))

    def section(self, text):
        self.sections.append(text)

    def table(self):
        lines = ["", "%-50s %10s %10s %10s %12s  %s" % (
            "FOLVANE (%d runs each, medians)" % self.runs, "game", "floor", "game/floor",
            "target", ""), "-" * 102]
        for label, game, floor, target in self.rows:
            r = ratio(game, floor) if floor else NONE
            shown = mark = ""
            if target:
                mark = verdict(r if floor else game, target)
                mark = "" if mark == NONE else mark
                shown = target if ".." in target else "<= " + target
            lines.append("%-50s %10s %10s %10s %12s  %s" % (
                label, game or NONE, floor or NONE, r, shown, mark))
        for text in self.sections:
            lines += ["", text]
        return "\n".join(lines) + "\n"

    # -- what measurements share --

    def keep_file(self, path, name):
        """Leaves a raw file in KEEP, when it is set."""
        if self.keep and Path(path).is_file():
            Path(self.keep).mkdir(parents=True, exist_ok=True)
            shutil.copyfile(path, Path(self.keep) / name)

    def keep_lines(self, lines, name):
        """Leaves lines of raw figures in KEEP, one a run, when it is set."""
        if self.keep:
            Path(self.keep).mkdir(parents=True, exist_ok=True)
            (Path(self.keep) / name).write_text("".join(line + "\n" for line in lines))

    def start(self, argv, **options):
        """Starts a program that the end of the run ends if it is still running."""
        options.setdefault("env", self.env)
        process = subprocess.Popen(argv, **options)
        self.processes.append(process)
        return process

    def end(self, process):
        """Ends a program started by start: terminated, and waited for."""
        if process.poll() is None:
            process.terminate()
        process.wait()
        if process in self.processes:
            self.processes.remove(process)

    def start_display(self):
        """Starts the virtual display on a free number, once for the run; DISPLAY names it.
        The server writes its number on a pipe once it is ready to take clients."""
        if self.display:
            return True
        if not shutil.which("Xvfb"):
            warn("Xvfb is not installed (apt-get install xvfb)")
            return False
        for n in range(90, 141):
            if Path("/tmp/.X%d-lock" % n).exists() or Path("/tmp/.X11-unix/X%d" % n).exists():
                continue
            ready, write = os.pipe()
            server = self.start(["Xvfb", ":%d" % n, "-screen", "0", "1024x768x24", "-nolisten",
                                 "tcp", "-displayfd", str(write)], pass_fds=(write,),
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            os.close(write)
            # Its number, or nothing when it gave up (that number taken meanwhile) within 5 s.
            answer = read_line(ready, 5.0)
            os.close(ready)
            if answer:
                self.display = server
                self.env["DISPLAY"] = ":%d" % n
                return True
            self.end(server)
        warn("no virtual display could be started")
        return False

    def close(self):
        """Ends whatever the run left running, the display last, and removes its folder."""
        for process in reversed(self.processes[:]):
            self.end(process)
        shutil.rmtree(self.work, ignore_errors=True)


def read_line(fd, seconds):
    """One line from a descriptor within seconds: its text, or None on time-out or end."""
    deadline = time.monotonic() + seconds
    data = b""
    with selectors.DefaultSelector() as selector:
        selector.register(fd, selectors.EVENT_READ)
        while b"\n" not in data:
            left = deadline - time.monotonic()
            if left <= 0 or not selector.select(left):
                return None
            chunk = os.read(fd, 4096)
            if not chunk:
                return None
            data += chunk
    return data.split(b"\n", 1)[0].decode(errors="replace")


def run_probe(bench, argv, seconds, prefix="first_paint_ms=", **options):
    """Runs one start-up program and reads the line of figures it prints once its first window
    is painted (or, for the programs that stop earlier, the line that starts with prefix):
    (line, start, arrival), the launcher's wall clock just before the program was started and
    when its line arrived here; None if it showed no window (printed no such line) within
    seconds."""
    start = time.time()
    process = bench.start(argv, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, **options)
    line = read_line(process.stdout.fileno(), seconds)
    arrival = time.time()
    bench.end(process)
    process.stdout.close()
    if not line or not line.startswith(prefix):
        return None
    return line, start, arrival


def alternated(bench, programs, probe):
    """Runs each program once unmeasured (to warm the file and font caches), then RUNS times,
    in turns: in the order given on odd turns, the other way round on even ones, so that no
    program always runs after the same one and a busy moment of the machine falls on all of
    them alike. probe(program) runs one and returns its line of figures, or None. Returns the
    lines of each program, in the order of programs."""
    runs = {program: [] for program in programs}
    for program in programs:
        probe(program)
    for i in range(1, bench.runs + 1):
        for program in programs if i % 2 else programs[::-1]:
            if (line := probe(program)) is not None:
                runs[program].append(line)
    return [runs[program] for program in programs]


def against_floor(bench, game, floor, probe, names):
    """The measuring loop of the figures taken against a floor: the game and the floor
    alternated (alternated), RUNS runs of each. The lines are kept in KEEP under names (the
    game's, the floor's); returned as fields, game's and floor's, with a function that adds a row
    of both medians: both(label, key, minus, target)."""
    lines = alternated(bench, [game, floor], probe)
    for runs, name in zip(lines, names):
        bench.keep_lines(runs, name)
    g, f = ([fields(line) for line in runs] for runs in lines)

    def both(label, key, minus=None, target=None):
        bench.row(label, median(column(g, key, minus)), median(column(f, key, minus)), target)

    return g, f, both


def lower_quartile(values):
    """The lower quartile of numbers (the median of the lower half), shown as median shows."""
    if not values:
        return NONE
    ordered = sorted(values)
    return median(ordered[:max(1, (len(ordered) + 1) // 2)])


def benchmark_program(bench, measurement, name):
    """A Google Benchmark program of the build, or None, said in the measurement's section."""
    program = bench.build / "bench" / name
    if not executable(program):
        bench.section("%s: %s is not built (is Google Benchmark installed? libbenchmark-dev)" %
                      (measurement, name))
        return None
    return program


def run_benchmark(bench, argv, **options):
    """Runs a Google Benchmark program: its exit status and its output without the caches."""
    options.setdefault("env", bench.env)
    result = subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, check=False,
                            **options)
    return result.returncode, bm_lines(result.stdout.decode(errors="replace"))


# ---- measurements ----


def measure_startup(bench):
    """Start-up: the game against the floor, in the loop of against_floor; at 100 %, then with
    the desktop at 200 % (Qt's scale factor of a desktop set to it), where the game draws its
    pictures for the scale."""
    game = bench.build / "bench" / "bench_startup_folvane"
    floor = bench.build / "bench" / "bench_startup_floor"
    if not (executable(game) and executable(floor)):
        bench.section("start-up: not built (bench_startup_folvane, bench_startup_floor): "
                      "is Qt found?")
        return
    if not bench.start_display():
        bench.section("start-up: no virtual display")
        return
    for scale, env, title in ((1, bench.env, ""),
                              (2, dict(bench.env, QT_SCALE_FACTOR="2"), " at 200 %")):
        def probe(program, env=env):
            # From the build folder, where the game is meant to start; the line followed by two
            # figures on the launcher's clock, from just before the program's start:
            # exec_paint_ms, until the end of the first paint as the program's wall clock says,
            # and exec_line_ms, until its line arrived here.
            run = run_probe(bench, [str(program)], 30.0, cwd=bench.build, env=env)
            if run is None:
                warn("%s showed no window" % program.name)
                return None
            line, start, arrival = run
            paint = number(fields(line).get("paint_realtime_us")) or 0.0
            return "%s exec_paint_ms=%.1f exec_line_ms=%.1f" % (
                line, paint / 1e3 - start * 1e3, (arrival - start) * 1e3)

        g, f, both = against_floor(bench, game, floor, probe,
                                   ("startup-game-%dx.txt" % scale,
                                    "startup-floor-%dx.txt" % scale))
        both("first paint%s (ms since process start)" % title, "first_paint_ms", target="1.15")
        both("  launcher clock: exec -> painted", "exec_paint_ms", target="1.15")
        both("  launcher clock: exec -> line read", "exec_line_ms")
        both("  start -> first static initialiser", "init_ms")
        both("  static initialisers -> main", "main_ms", "init_ms")
        both("  main -> application object made", "app_ms", "main_ms")
        both("  application object -> window shown", "show_ms", "app_ms")
        both("  window shown -> exposed", "expose_ms", "show_ms")
        both("  exposed -> painted, on the display", "first_paint_ms", "expose_ms")
        both("peak RSS%s (KiB)" % title, "peak_rss_kb", target="1.2")
        both("  RSS at main (KiB)", "main_kb")
        both("  RSS at application object made (KiB)", "app_kb")
        both("  RSS at painted (KiB)", "paint_kb")
        ranges = [spread([l["first_paint_ms"] for l in lines if "first_paint_ms" in l])
                  for lines in (g, f)]
        bench.section("start-up%s: first paint ranges (ms), game %s, floor %s; the process start "
                      "is known to the 10 ms clock tick, the launcher clock to the microsecond." %
                      ((title,) + tuple(ranges)))


def idle_figures(pid):
    """A running game's clock ticks of processor time, nanoseconds of processor time and
    context switches, each summed over its threads; None once it is gone."""
    proc = Path("/proc/%d" % pid)
    try:
        # The fields after the command's name, which may hold spaces and brackets: utime and
        # stime are the 12th and 13th of them.
        after = (proc / "stat").read_text().rsplit(") ", 1)[1].split()
        ticks = int(after[11]) + int(after[12])
    except (OSError, IndexError, ValueError):
        return None
    ns = switches = 0
    for task in proc.glob("task/*"):
        try:
            ns += int((task / "schedstat").read_text().split()[0])
        except (OSError, IndexError, ValueError):
            pass
        try:
            for line in (task / "status").read_text().splitlines():
                if re.match(r"(non)?voluntary_ctxt_switches:", line):
                    switches += int(line.split()[1])
        except (OSError, IndexError, ValueError):
            pass
    return ticks, ns, switches


def measure_idle(bench):
    """Idling: the real game, left alone once its window is shown, should use no processor time
    at all, having no timers. RUNS games are started side by side under the virtual display (it
    takes IDLE_SECONDS once, not RUNS times); once every window "FOLVANE 1.3" is shown and one
    more second has passed, for what showing a window brings to the others, each game's figures
    are read, then read again IDLE_SECONDS later: the clock ticks of processor time (utime +
    stime of /proc/PID/stat, every thread), the same to the microsecond (schedstat of every
    thread) and the times a thread woke up (context switches of every thread)."""
    program = bench.build / "folvane"
    if not executable(program):
        bench.section("idle: %s is not built" % program)
        return
    if not shutil.which("xdotool"):
        bench.section("idle: xdotool is not installed (apt-get install xdotool)")
        return
    if not bench.start_display():
        bench.section("idle: no virtual display")
        return
    games = [bench.start(["./folvane"], cwd=bench.build, stdout=subprocess.DEVNULL,
                         stderr=subprocess.DEVNULL) for _ in range(bench.runs)]
    shown = all(window_shown(bench, game.pid, r"^FOLVANE 1\.3$") for game in games)
    lines = []
    if shown:
        time.sleep(1)
        before = {game.pid: idle_figures(game.pid) for game in games}
        time.sleep(float(bench.idle_seconds))
        for game in games:
            now, then = idle_figures(game.pid), before[game.pid]
            if now is None or then is None or game.poll() is not None:
                lines.append("gone=1")
            else:
                lines.append("ticks=%d cpu_us=%d wakeups=%d" % (
                    now[0] - then[0], int((now[1] - then[1]) / 1e3), now[2] - then[2]))
    for game in games:
        bench.end(game)
    if not shown:
        bench.section('idle: a game showed no window "FOLVANE 1.3" within 30 s')
        return
    if "gone=1" in lines:
        bench.section("idle: a game ended while it was watched")
        return
    bench.keep_lines(lines, "idle.txt")
    figures = [fields(line) for line in lines]
    seconds = bench.idle_seconds
    bench.row("idle: CPU ticks in %s s, window shown" % seconds,
              median(column(figures, "ticks")), None, "0")
    bench.row("  processor time (us, every thread)", median(column(figures, "cpu_us")), None,
              "0")
    bench.row("  wake-ups (every thread)", median(column(figures, "wakeups")), None, "0")
    ranges = "; ".join("%s %s" % (key, spread([l[key] for l in figures]))
                       for key in ("ticks", "cpu_us", "wakeups"))
    bench.section("idle: %d games side by side under the virtual display, each watched %s s "
                  "from 1 s after every window was shown; ranges over the games: %s." %
                  (bench.runs, seconds, ranges))


def window_shown(bench, pid, title):
    """Whether the process shows a visible window of that title within 30 s."""
    try:
        result = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid",
                                 str(pid), "--name", title], env=bench.env, timeout=30,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                check=False)
    except subprocess.TimeoutExpired:
        return False
    return result.returncode == 0


def measure_windows(bench):
    """The main window's answers to the player and the memory of a history row: bench_windows,
    on the real windows in its own process, shown on WINDOWS_PLATFORM. The times are medians over
    the iterations (the counter median_us), the memory figures medians over RUNS fresh
    processes."""
    program = benchmark_program(bench, "windows", "bench_windows")
    if program is None:
        return
    platform = bench.windows_platform
    if platform == "xcb" and not bench.start_display():
        bench.section("windows: no virtual display")
        return
    results = bench.work / "windows.json"
    status, out = run_benchmark(
        bench, [str(program), "--folvane_memory_runs=%d" % bench.runs,
                "--benchmark_out=%s" % results], cwd=bench.build,
        env=dict(bench.env, QT_QPA_PLATFORM=platform))
    bench.keep_file(results, "windows.json")
    if status != 0 or not results.is_file() or results.stat().st_size == 0:
        bench.section("windows: bench_windows failed (%d):\n%s" % (status, out))
        return

    def value(name, key="median_us"):
        return bm_value(results, name, key)

    a13 = value("BM_AppendRow/row:13/")
    a10k = value("BM_AppendRow/row:10000/")
    bench.row("list repaint, 12 rows (ms, %s)" % platform,
              fmt("%.3f", value("BM_RepaintFullList/"), 1e-3), None, "0.2")
    bench.row("append row 13, game's path (us, %s)" % platform, fmt("%.0f", a13))
    bench.row("  append row 14, scroll bar there (us)",
              fmt("%.0f", value("BM_AppendRow/row:14/")))
    bench.row("append row 10 000, game's path (us, %s)" % platform, fmt("%.0f", a10k))
    bench.row("  append 10 000 / append 13", ratio(a10k, a13), None, "1.25")
    for kind, label in (("game", "game's path"), ("raw", "bare list")):
        bench.row("memory per row, %s (B, %s)" % (label, platform),
                  fmt("%.1f", value("BM_RowMemory/%s/" % kind, "bytes_per_row")))
        bench.row("  kept once free pages are given back (B)",
                  fmt("%.1f", value("BM_RowMemory/%s/" % kind, "retained_bytes_per_row")))
    bench.row("selector click -> colour shown (ms, %s)" % platform,
              fmt("%.3f", value("BM_SelectorClickToPixel/"), 1e-3), None, "16")
    bench.section("windows (bench_windows on %s; times are medians of the iterations, memory "
                  "medians of %d processes):\n%s" % (platform, bench.runs, out))


# The marks of the Windows start, in their order, as the probe names them: each phase of the
# table runs from one to the next.
WINE_PHASES = [
    ("init", "start -> first static initialiser"),
    ("main", "static initialisers -> main"),
    ("display", "main -> display reached"),
    ("app", "display reached -> application object"),
    ("window", "application object -> window being made"),
    ("show", "window being made -> shown"),
    ("paint", "shown -> painted"),
]

# The programs that stop at main, each with one thing more than the one before it.
WINE_PARTS = [
    ("bench_part_empty", "bare (C and C++ runtimes, linked as the game)"),
    ("bench_part_system", "+ the window libraries the game imports"),
    ("bench_part_code", "+ the game's code (its static initialisers run)"),
    ("bench_part_resources", "+ its resources (descriptions, pictures, icon)"),
    ("bench_part_manifest", "+ its manifest: the game's own file"),
]


def measure_wine(bench):
    """The Windows game under Wine: its start-up to the first painted window against the floor of
    the Windows API (a tool window of the same size, the game's menu bar, one line of text, the
    system's list box, the game's manifest), alternated in one Wine prefix of the run's own on
    the virtual display, at 100 % and with the desktop at 200 %; each phase of the start and the
    working set at each of its marks, for both; the steps of the game's start before its window
    is made, each in a process of its own; the parts of the start before main, each a program of
    its own; and the size of the file a player gets. The Windows build is WIN_BUILD (default:
    build-win64 beside BUILD_DIR)."""
    win = Path(os.environ.get("WIN_BUILD") or bench.build.parent / "build-win64").resolve()
    game = win / "bench" / "bench_startup_folvane.exe"
    floor = win / "bench" / "bench_startup_floor.exe"
    steps = win / "bench" / "bench_startup_steps.exe"
    parts = [win / "bench" / (name + ".exe") for name, _ in WINE_PARTS]
    exe = win / "folvane.exe"
    wine_sh = Path(__file__).resolve().parent.parent / "tests" / "wine" / "wine.sh"
    if exe.is_file():
        bench.row("folvane.exe size (MiB)", fmt("%.2f", exe.stat().st_size / 2**20), None, "3")
    if not (game.is_file() and floor.is_file()) or not shutil.which("wine"):
        bench.section("wine: the Windows build is not there (make windows) or Wine is missing: "
                      "no start-up figures under Wine.")
        return
    # At 100 %, then with the desktop at 200 % (192 pixels per inch), where the game lays its
    # main window out at the scale and draws its pictures for it.
    for dpi, title in ((96, ""), (192, " at 200 %")):
        state = bench.work / ("wine-%d" % dpi)
        env = dict(bench.env, WINE_STATE=str(state), WINE_DPI=str(dpi),
                   WINE_SCREEN="1600x1200x24")
        # The prefix, its server and its services first, started on the real clock, outside
        # what is measured; their output goes to files, not to pipes of this run.
        if subprocess.run([str(wine_sh), "start"], env=env, stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL, check=False).returncode != 0:
            bench.section("wine: the Wine prefix could not be made")
            return
        try:
            def probe(program, env=env, prefix="first_paint_ms="):
                # The line followed by the launcher's clock from wine started to the line read.
                argv = list(program) if isinstance(program, tuple) else [program]
                run = run_probe(bench, [str(wine_sh), "run"] + [str(a) for a in argv], 60.0,
                                prefix=prefix, cwd=win, env=env, stdin=subprocess.DEVNULL)
                if run is None:
                    warn("%s showed no window under Wine" % " ".join(
                        [Path(argv[0]).name] + [str(a) for a in argv[1:]]))
                    return None
                line, start, arrival = run
                return "%s exec_line_ms=%.1f" % (line, (arrival - start) * 1e3)

            g, f, both = against_floor(bench, game, floor, probe,
                                       ("wine-game-%d.txt" % dpi, "wine-floor-%d.txt" % dpi))
            both("wine: first paint%s (ms since process start)" % title, "first_paint_ms",
                 target="1.05")
            both("  wine: launcher clock: wine -> line read", "exec_line_ms")
            former = None
            for mark, label in WINE_PHASES:
                both("  wine: " + label, mark + "_ms", former and former + "_ms")
                former = mark
            both("wine: peak working set%s (KiB)" % title, "peak_rss_kb", target="1.1")
            for mark, label in WINE_PHASES[1:]:
                both("  wine: working set at %s (KiB)" % label.split(" -> ")[1], mark + "_kb")
            ranges = [spread([l["first_paint_ms"] for l in lines if "first_paint_ms" in l])
                      for lines in (g, f)]
            quartiles = [lower_quartile(column(lines, "first_paint_ms")) for lines in (g, f)]
            bench.section("wine%s: first paint ranges (ms), game %s, floor %s; lower quartiles "
                          "%s and %s (%s)." % ((title,) + tuple(ranges) + tuple(quartiles) +
                                              (ratio(*quartiles),)))
            if steps.is_file():
                measure_wine_steps(bench, steps, probe, title, dpi)
            if all(part.is_file() for part in parts):
                measure_wine_parts(bench, parts, probe, title, dpi)
        finally:
            subprocess.run([str(wine_sh), "stop"], env=env, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, check=False)


def measure_wine_steps(bench, steps, probe, title, dpi):
    """The steps of the game's start before its main window is made, each cold in a process of
    its own (bench_startup_steps.exe): the main window and the about window read from their
    descriptions, and the pictures the first paint shows, drawn for the screen's scale, alone."""
    forms, pictures = alternated(bench, [(steps, "forms"), (steps, "pictures")],
                                 lambda program: probe(program, prefix="steps="))
    bench.keep_lines(forms, "wine-steps-forms-%d.txt" % dpi)
    bench.keep_lines(pictures, "wine-steps-pictures-%d.txt" % dpi)
    forms = [fields(line) for line in forms]
    pictures = [fields(line) for line in pictures]
    for label, lines, key, minus in (
            ("main window read", forms, "form1", "app"),
            ("about window read", forms, "about", "form1"),
            ("first paint's pictures alone", pictures, "pictures", "app")):
        bench.row("  wine steps: %s (ms)" % label,
                  median(column(lines, key + "_ms", minus + "_ms")))
        bench.row("    working set it adds (KiB)",
                  median(column(lines, key + "_kb", minus + "_kb")))
    bench.row("    their pixels (KiB)", median(column(pictures, "shown_kb")))


def measure_wine_parts(bench, parts, probe, title, dpi):
    """The parts of the start before main, each on its own: programs that stop at main, each
    with one thing more than the one before it (WINE_PARTS), alternated; a table of their start
    to main and their working set there, medians and lower quartiles, and what each adds."""
    lines = alternated(bench, parts, lambda program: probe(program, prefix="main_ms="))
    rows = ["wine%s: the start before main, part by part (programs that stop at main; %d runs "
            "each, alternated)" % (title, bench.runs),
            "  %-50s %16s %8s %16s %8s" % ("", "start->main ms", "adds", "working set KiB",
                                          "adds"),
            "  %-50s %16s %8s %16s %8s" % ("", "median (LQ)", "", "median (LQ)", "")]
    before = None
    for (name, label), runs in zip(WINE_PARTS, lines):
        bench.keep_lines(runs, "wine-%s-%d.txt" % (name, dpi))
        figures = [fields(line) for line in runs]
        ms, kb = column(figures, "main_ms"), column(figures, "main_kb")
        now = (median(ms), median(kb))
        adds = [NONE, NONE] if before is None else [
            fmt("%+.1f", "%.6g" % (number(a) - number(b))) if number(a) is not None and
            number(b) is not None else NONE for a, b in zip(now, before)]
        rows.append("  %-50s %16s %8s %16s %8s" % (
            label, "%s (%s)" % (now[0], lower_quartile(ms)), adds[0],
            "%s (%s)" % (now[1], lower_quartile(kb)), adds[1]))
        before = now
    bench.section("\n".join(rows))


def measure_rules(bench):
    """The rules' own benchmark (Google Benchmark): RUNS repetitions, the median of scoring a
    guess, every benchmark's aggregates below it."""
    program = benchmark_program(bench, "rules", "bench_rules")
    if program is None:
        return
    results = bench.work / "rules.json"
    _, out = run_benchmark(bench, [str(program), "--benchmark_min_time=0.2",
                                   "--benchmark_repetitions=%d" % bench.runs,
                                   "--benchmark_report_aggregates_only=true",
                                   "--benchmark_out=%s" % results])
    bench.keep_file(results, "rules.json")
    bench.row("scoring a guess (ns)",
              fmt("%.1f", bm_value(results, "BM_ScoreOneGuess_median", "real_time")), None,
              "100")
    bench.section("rules (bench_rules --benchmark_min_time=0.2, %d repetitions):\n%s" %
                  (bench.runs, out))


def measure_web(bench):
    """The game's page against its floor page (bench/web/floor.html) in one chromium, driven by
    bench/web/first-paint.mjs with the browser tests' packages: from the navigation to the first
    paint, the renderer's memory, what the page loads (gzipped), and its work while idle; at 100 %
    and at 200 % (deviceScaleFactor 2)."""
    source = Path(__file__).resolve().parent.parent
    site = bench.build.parent / "build-web" / "site"
    driver = source / "bench" / "web" / "first-paint.mjs"
    missing = [what for what, there in (
        ("node", shutil.which("node")), ("chromium", shutil.which("chromium")),
        ("site (make web: emscripten)", (site / "folvane.wasm").is_file()),
        ("browser tests' packages (npm ci --prefix tests/web)",
         (source / "tests" / "web" / "node_modules" / "playwright-core").is_dir())) if not there]
    if missing:
        bench.section("web: skipped, no %s" % ", no ".join(missing))
        return
    idle = min(float(bench.idle_seconds), 5.0)
    result = subprocess.run(["node", str(driver), str(site), str(bench.runs), "%g" % idle],
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=False,
                            cwd=source, timeout=1800)
    lines = result.stdout.decode(errors="replace").splitlines()
    if result.returncode != 0:
        bench.section("web: the driver failed: %s" %
                      result.stderr.decode(errors="replace").strip()[-2000:])
        return
    bench.keep_lines(lines, "web.txt")
    runs = [fields(line) for line in lines]
    for scale, title in ((1, ""), (2, " at 200 %")):
        g, f = ([r for r in runs if r.get("page") == page and r.get("scale") == str(scale)
                 and "first_paint_ms" in r] for page in ("game", "floor"))

        def both(label, key, target=None, g=g, f=f):
            bench.row(label, median(column(g, key)), median(column(f, key)), target)

        both("web: first paint%s (ms since navigation)" % title, "first_paint_ms", "1.15")
        both("  program started: its own paint, waiting (ms)", "started_ms")
        both("web: renderer's peak RSS%s (KiB)" % title, "hwm_kb", "1.2")
        both("  renderer's RSS when started (KiB)", "rss_kb")
        both("  its anonymous part (KiB)", "anon_kb")
        both("  its part mapped from files (KiB)", "file_kb")
        both("  its shared memory (KiB)", "shmem_kb")
        both("  renderer's RSS after %g s idle (KiB)" % idle, "rss_idle_kb")
        # Idle, the game's own figures are bound (nothing to do, nothing done); the floor's,
        # beside them, are what watching a page costs it (the driver's own reads).
        bench.row("web: idle%s: timer and frame calls in %g s" % (title, idle),
                  median(column(g, "idle_calls")), None, "0")
        bench.row("  their callbacks run", median(column(g, "idle_callbacks")), None, "0")
        both("  task time (ms, CDP TaskDuration)", "idle_task_ms")
        both("  renderer's processor time (ms)", "idle_cpu_ms")
        ranges = [spread([r["first_paint_ms"] for r in rs]) for rs in (g, f)]
        bench.section("web%s: first paint ranges (ms), game %s, floor %s; the game's program "
                      "started %s." % ((title,) + tuple(ranges) +
                                       (spread([r["started_ms"] for r in g]),)))
    sizes = {r["page"]: r for r in runs if "gzip_bytes" in r}
    game, floor = sizes.get("game", {}), sizes.get("floor", {})
    kib = 1 / 1024
    bench.row("web: what the page loads, gzipped (KiB)", fmt("%.0f", game.get("gzip_bytes"), kib),
              None, "1024")
    bench.row("  the same, as served (KiB)", fmt("%.0f", game.get("bytes"), kib),
              fmt("%.0f", floor.get("bytes"), kib))
    bench.row("  the floor's, gzipped (KiB)", fmt("%.0f", floor.get("gzip_bytes"), kib))
    bench.section("web: the game's page loads %s." % game.get("files", "-").replace(",", ", "))


# The measurements by name, in the order of the table. A new one is a function that takes the
# Bench and adds its rows and sections, and one line here.
MEASUREMENTS = [
    ("startup", measure_startup),
    ("idle", measure_idle),
    ("windows", measure_windows),
    ("rules", measure_rules),
    ("wine", measure_wine),
    ("web", measure_web),
]

# ---- the whole run ----


def warn(text):
    print("bench: " + text, file=sys.stderr, flush=True)


def die(text):
    warn(text)
    sys.exit(2)


def setting_int(name, default):
    text = os.environ.get(name) or str(default)
    try:
        return int(text)
    except ValueError:
        return die("%s must be a whole number, not %r" % (name, text))


def executable(path):
    return path.is_file() and os.access(path, os.X_OK)


def load_averages():
    return " ".join(Path("/proc/loadavg").read_text().split()[:3])


def main(argv):
    if len(argv) != 2 or not Path(argv[1]).is_dir():
        print("usage: %s BUILD_DIR" % argv[0], file=sys.stderr)
        return 2
    names = [name for name, _ in MEASUREMENTS]
    only = (os.environ.get("ONLY") or " ".join(names)).split()
    for name in only:
        if name not in names:
            warn("no measurement %r (there are: %s)" % (name, " ".join(names)))
    # Interrupted or stopped, the run still ends its games and its display.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(130))
    bench = Bench(Path(argv[1]).resolve())
    try:
        # Others may be using the machine meanwhile: its load goes below the table.
        before = load_averages()
        for name, measure in MEASUREMENTS:
            if name in only:
                try:
                    measure(bench)
                except (OSError, subprocess.SubprocessError, ValueError) as error:
                    bench.section("%s: failed: %s" % (name, error))
        bench.section("load averages (1, 5, 15 min) on %d processors: %s before, %s after." %
                      (len(os.sched_getaffinity(0)), before, load_averages()))
        sys.stdout.write(bench.table())
    except KeyboardInterrupt:
        return 130
    finally:
        bench.close()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

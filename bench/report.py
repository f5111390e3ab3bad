#!/usr/bin/env python3
"""Measures every budgeted figure of the game and prints one table (bench/run calls this).

Each row: the figure's median over several runs with its spread (min-max), its target, whether
it is met, and its ratio to the floor program (bench/floor) measured in the same run. Figures
of the same kind as a floor figure (start-up, frame, idle frame, idle CPU, memory, first paint,
libraries) are divided by that floor figure; the others by the floor's frame time, i.e. the
share of a minimal frame they cost. A target is a fixed budget or a rule over a floor figure of
the same run (1.5x the floor's animated CPU, the floor's memory + 10 MB), printed as the number
it works out to and its rule. A figure whose program, benchmark or precondition is missing is
printed as "not measured: <reason>" and the run goes on. The runs in a window (windowed.py) share
one Xvfb server of the report's own.

Standard library only.
"""

import argparse
import json
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

import windowed

# Benchmarks with repetitions set in code carry them in their names.
REPEATS = r"(/repeats:[0-9]+)?"
UNITS_NS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


class NotMeasured(Exception):
    """A figure that could not be measured, with the reason."""


class Figure:
    """Median and spread of one measured quantity, in a base unit (ns, %, KiB)."""

    def __init__(self, values, kind, runs=None, spread=None):
        self.values = list(values)
        self.median = statistics.median(self.values)
        self.low, self.high = spread if spread else (min(self.values), max(self.values))
        self.kind = kind  # "time" (ns), "percent", "memory" (KiB), "count"
        self.runs = runs if runs is not None else len(self.values)
        self.note = ""  # printed after the median (the frame rate of a CPU figure, ...)


class Target:
    """A budget worked out from a floor figure of the same run: `work_out` of its median."""

    def __init__(self, floor_key, work_out, describe):
        self.floor_key = floor_key
        self.work_out = work_out
        self.describe = describe  # the rule, given the floor figure's name

    def resolve(self, floor_figures):
        """(the budget, or None when its floor figure is missing; the rule as text)."""
        name, figure = floor_figures[self.floor_key]
        rule = self.describe(name)
        if isinstance(figure, NotMeasured) or figure.median <= 0:
            return None, f"{rule}; {name} not measured"
        return self.work_out(figure.median), rule


def times(factor, floor_key):
    """At most `factor` times the floor figure."""
    return Target(floor_key, lambda floor: factor * floor, lambda name: f"{factor:g}x {name}")


def plus(amount, kind, floor_key):
    """At most the floor figure and `amount` (in the base unit of `kind`)."""
    return Target(floor_key, lambda floor: floor + amount,
                  lambda name: f"{name} + {format_value(amount, kind)}")


def with_note(figure, note):
    figure.note = note
    return figure


def format_value(value, kind):
    if kind == "percent":
        return f"{value:.3f} %" if abs(value) < 1 else f"{value:.2f} %"
    if kind == "count":
        return f"{value:,.0f}"
    if kind == "memory":
        return f"{value / 1024:.1f} MB"
    for unit, scale in (("s", 1e9), ("ms", 1e6), ("us", 1e3)):
        if abs(value) >= scale:
            return f"{value / scale:.3g} {unit}"
    return f"{value:.3g} ns"


class Runner:
    def __init__(self, root, build, quick):
        self.root = root
        self.build = build
        self.quick = quick
        self.reps = 3 if quick else 9
        self.min_time = 0.05 if quick else 0.2
        self.game = os.path.join(build, "apps", "magic_squares", "magic-squares")
        self.floor = os.path.join(build, "bench", "floor", "bench_floor")
        self.bench_dir = os.path.join(build, "bench")
        self._listing = None
        self._game_composed = None
        self.probe = os.path.join(build, "bench", "first_present", "first_present_probe.so")
        self.screens = os.path.join(root, "bench", "game", "screens")
        self.x_server = windowed.XServer()
        self._game_window = None
        self._floor_libraries = None
        self._game_libraries = None
        # A hold of a screen: shorter in --quick, where the 10 s idle-CPU runs are skipped.
        self.hold_seconds = 3 if quick else 10
        self.hold_runs = 1 if quick else 3

    def close(self):
        if self._game_window is not None:
            self._game_window.close()
        self.x_server.close()

    # ---- Google Benchmark programs ------------------------------------------------------

    def bench_executables(self):
        found = []
        for folder, _, files in os.walk(self.bench_dir):
            if "CMakeFiles" in folder:
                continue
            for name in files:
                path = os.path.join(folder, name)
                if name.startswith("bench_") and os.access(path, os.X_OK):
                    found.append(path)
        return sorted(found)

    def find_benchmark(self, pattern):
        """The executable that lists a benchmark matching `pattern` (a regular expression)."""
        if self._listing is None:
            self._listing = {}
            for exe in self.bench_executables():
                args = [exe, "--benchmark_list_tests=true"]
                if exe == self.floor:
                    args.insert(1, "--benchmark")
                try:
                    out = subprocess.run(args, capture_output=True, text=True, timeout=60,
                                         check=False).stdout
                except (OSError, subprocess.TimeoutExpired):
                    continue
                self._listing[exe] = out.split()
        for exe, names in self._listing.items():
            if any(re.fullmatch(pattern + REPEATS, name) for name in names):
                return exe
        raise NotMeasured(f"no benchmark {pattern!r} is built (not on main yet?)")

    def gbench(self, pattern, reps=None, counter=None, counter_kind="time"):
        """Median and spread over repetitions of benchmark(s) fully matching `pattern`.

        With `counter`, the figure is that user counter (ms counters are read as times)."""
        exe = self.find_benchmark(pattern)
        args = [exe]
        if exe == self.floor:
            args.append("--benchmark")
        args += [f"--benchmark_filter=^{pattern}{REPEATS}$", "--benchmark_format=json",
                 f"--benchmark_repetitions={reps or self.reps}",
                 "--benchmark_report_aggregates_only=false",
                 f"--benchmark_min_time={self.min_time}"]
        proc = subprocess.run(args, capture_output=True, text=True, timeout=900, check=False)
        if proc.returncode != 0:
            raise NotMeasured(f"{os.path.basename(exe)} failed: {last_line(proc.stderr)}")
        try:
            report = json.loads(proc.stdout)
        except json.JSONDecodeError as error:
            raise NotMeasured(f"{os.path.basename(exe)} wrote no JSON ({error})") from error
        runs = [b for b in report.get("benchmarks", []) if re.fullmatch(pattern + REPEATS, b["run_name"])]
        if not runs:
            raise NotMeasured(f"{pattern} did not run")
        for b in runs:
            if b.get("error_occurred"):
                raise NotMeasured(f"{b['run_name']}: {b.get('error_message', 'error')}")

        def value(b):
            if counter is None:
                return b["real_time"] * UNITS_NS[b.get("time_unit", "ns")]
            raw = b[counter]
            return raw * 1e6 if counter.endswith("_ms") else raw

        kind = "time" if counter is None or counter.endswith("_ms") else counter_kind
        iterations = [b for b in runs if b.get("run_type") == "iteration"]
        if iterations:
            return Figure([value(b) for b in iterations], kind)
        # A benchmark that reports its aggregates only: median, and min/max where it adds them.
        aggregates = {b.get("aggregate_name"): value(b) for b in runs}
        if "median" not in aggregates:
            raise NotMeasured(f"{pattern} reported no median")
        median = aggregates["median"]
        spread = (aggregates.get("min", median), aggregates.get("max", median))
        figure = Figure([median], kind, runs=int(runs[0].get("repetitions", 1)), spread=spread)
        return figure

    # ---- the programs themselves ----------------------------------------------------------

    def require(self, path):
        if not os.access(path, os.X_OK):
            raise NotMeasured(f"{os.path.relpath(path, self.root)} is not built")

    def game_composed(self):
        """Whether the executable runs the game (not only the component gallery)."""
        if self._game_composed is None:
            self.require(self.game)
            proc = subprocess.run([self.game, "--headless", "--frames", "1"],
                                  capture_output=True, text=True, timeout=60, check=False)
            self._game_composed = (proc.returncode == 0 and
                                   "not assembled yet" not in proc.stdout + proc.stderr)
        return self._game_composed

    def cold_start(self, program):
        """Wall time of start, first frame and exit, headless (bench/engine/render/cold_start.sh)."""
        self.require(program)
        runs = 5 if self.quick else 20
        script = os.path.join(self.root, "bench", "engine", "render", "cold_start.sh")
        proc = subprocess.run(["bash", script, program, str(runs)], capture_output=True,
                              text=True, timeout=600, check=False)
        match = re.search(r"min ([\d.]+) ms, median ([\d.]+) ms, max ([\d.]+) ms", proc.stdout)
        if not match:
            raise NotMeasured(f"cold_start.sh: {last_line(proc.stderr or proc.stdout)}")
        low, median, high = (float(g) * 1e6 for g in match.groups())
        figure = Figure([median], "time", runs=runs, spread=(low, high))
        return figure

    def idle_cpu(self, program, short_when_quick=False):
        """Share of a core over 10 s in a window under Xvfb (bench/engine/render/idle_cpu.sh).

        With `short_when_quick`, --quick measures one period of a hold's length instead."""
        if self.quick and not short_when_quick:
            raise NotMeasured("--quick skips the 10 s idle CPU")
        self.require(program)
        script = os.path.join(self.root, "bench", "engine", "render", "idle_cpu.sh")
        values = []
        for _ in range(self.hold_runs if self.quick else 3):
            proc = subprocess.run(["bash", script, program,
                                   str(self.hold_seconds if self.quick else 10)],
                                  capture_output=True, text=True, timeout=120, check=False)
            match = re.search(r": ([\d.]+) % of one core", proc.stdout)
            if not match:
                raise NotMeasured(f"idle_cpu.sh: {last_line(proc.stderr or proc.stdout)}")
            values.append(float(match.group(1)))
        return Figure(values, "percent")

    def peak_rss(self, args, runs=None):
        """Peak resident memory (KiB) of a whole run of `args`, several runs."""
        self.require(args[0])
        values = []
        for _ in range(runs or (3 if self.quick else 5)):
            with tempfile.TemporaryDirectory() as data, tempfile.TemporaryFile() as errors:
                # The run's own resource usage, not that of every child so far.
                proc = subprocess.Popen(args + ["--data-dir", data] if args[0] == self.game
                                        else args, stdout=subprocess.DEVNULL, stderr=errors)
                _, status, usage = os.wait4(proc.pid, 0)
                proc.returncode = os.waitstatus_to_exitcode(status)
                errors.seek(0)
                stderr = errors.read().decode(errors="replace")
            if proc.returncode != 0:
                raise NotMeasured(f"{os.path.basename(args[0])} exited with {proc.returncode}:"
                                  f" {last_line(stderr)}")
            values.append(float(usage.ru_maxrss))  # KiB on Linux
        return Figure(values, "memory")

    def game_screen_rss(self):
        """Peak RSS of the game screen of a 5x5 level (bench/core_game/screen/...rss.sh)."""
        self.require(self.game)
        script = os.path.join(self.root, "bench", "core_game", "screen",
                              "measure_game_screen_rss.sh")
        if not os.path.exists(script):
            raise NotMeasured("measure_game_screen_rss.sh is not on main")
        values = []
        for _ in range(3):
            proc = subprocess.run(["bash", script, self.game], capture_output=True, text=True,
                                  timeout=300, check=False)
            match = re.search(r"VmHWM: (\d+) kB", proc.stdout)
            if not match or match.group(1) == "0":
                raise NotMeasured(f"measure_game_screen_rss.sh: "
                                  f"{last_line(proc.stderr or proc.stdout)}")
            values.append(float(match.group(1)))
        return Figure(values, "memory")

    # ---- in a window (windowed.py) ---------------------------------------------------------

    def game_window(self):
        self.require(self.game)
        if not self.game_composed():
            raise NotMeasured("the game is not composed yet")
        if self._game_window is None:
            self._game_window = windowed.GameInWindow(self.x_server, self.game, self.screens)
        return self._game_window

    def screen_cpu(self, screen, later_start):
        """Share of a core while `screen` is held in play in a window, with its frame rate."""
        game = self.game_window()
        values, rates = [], []
        for _ in range(self.hold_runs):
            percent, fps, _ = windowed_call(game.hold, screen, self.hold_seconds, later_start)
            values.append(percent)
            rates.append(fps)
        return with_note(Figure(values, "percent"), f"at {statistics.median(rates):.0f} fps")

    def screen_peak_rss(self, screen, later_start):
        """Peak RSS of runs up to `screen` in a window, held there for a second."""
        game = self.game_window()
        values = [windowed_call(game.hold, screen, 1, later_start)[2].peak_rss_kib
                  for _ in range(3 if self.quick else 5)]
        return Figure(values, "memory")

    def floor_cpu(self, animate):
        """The floor's share of a core in a window (animated: its label redrawn at 60 fps)."""
        self.require(self.floor)
        floor = windowed.FloorInWindow(self.x_server, self.floor)
        values, rates = [], []
        for _ in range(self.hold_runs):
            percent, fps = windowed_call(floor.cpu, self.hold_seconds, animate)
            values.append(percent)
            rates.append(fps)
        figure = Figure(values, "percent")
        if all(rate is not None for rate in rates):
            figure.note = f"at {statistics.median(rates):.0f} fps"
        return figure

    def floor_window_rss(self):
        self.require(self.floor)
        floor = windowed.FloorInWindow(self.x_server, self.floor)
        return Figure([windowed_call(floor.peak_rss) for _ in range(3 if self.quick else 5)],
                      "memory")

    def first_paint(self, program):
        """Exec to the first frame presented in a window (first_present_probe.so)."""
        self.require(program)
        if not os.path.exists(self.probe):
            raise NotMeasured("first_present_probe.so is not built")
        values = []
        for _ in range(5 if self.quick else 20):
            with tempfile.TemporaryDirectory() as data:
                args = ([program, "--renderer", "software", "--data-dir", data]
                        if program == self.game else [program])
                values.append(float(windowed_call(windowed.first_paint, args,
                                                  self.x_server.environment(), self.probe)))
        return Figure(values, "time")

    def libraries(self, program, what):
        """`what` = "libraries" (the .so files mapped) or "relocations" (the loader's count at
        start-up; its final count at exit as a note), of the game's level screen on a later
        start or of the floor showing its label."""
        if program == self.game:
            if self._game_libraries is None:
                self._game_libraries = windowed_call(
                    self.game_window().libraries_and_relocations, "level_screen")
            found = self._game_libraries
        else:
            self.require(self.floor)
            if self._floor_libraries is None:
                with tempfile.TemporaryDirectory() as scratch:
                    floor = windowed.FloorInWindow(self.x_server, self.floor)
                    self._floor_libraries = windowed_call(floor.libraries_and_relocations,
                                                          scratch)
            found = self._floor_libraries
        libraries, (start, final) = found
        if what == "libraries":
            return Figure([float(len(libraries))], "count")
        return with_note(Figure([float(start)], "count"), f"(final {final:,})")

    def scripted_game(self, script_name, measure):
        """A run of the game under bench/game/<script_name>: its wall time or peak memory."""
        self.require(self.game)
        if not self.game_composed():
            raise NotMeasured("the game is not composed yet")
        script = os.path.join(self.root, "bench", "game", script_name)
        if not os.path.exists(script):
            raise NotMeasured(f"no script bench/game/{script_name}")
        args = [self.game, "--headless", "--script", script]
        if measure == "memory":
            return self.peak_rss(args)
        values = []
        for _ in range(3 if self.quick else 9):
            with tempfile.TemporaryDirectory() as data:
                start = time.perf_counter_ns()
                proc = subprocess.run(args + ["--data-dir", data], capture_output=True,
                                      text=True, timeout=120, check=False)
                elapsed = time.perf_counter_ns() - start
            if proc.returncode != 0:
                raise NotMeasured(f"{script_name} failed: "
                                  f"{last_line(proc.stdout + proc.stderr)}")
            values.append(float(elapsed))
        return Figure(values, "time")


def windowed_call(function, *args):
    """Calls a windowed.py measurement, its failures turned into NotMeasured."""
    try:
        return function(*args)
    except windowed.WindowedError as error:
        raise NotMeasured(str(error)) from error


def last_line(text):
    lines = [line for line in text.strip().splitlines() if line.strip()]
    return lines[-1][:160] if lines else "no output"


# Each row: (figure, target, target kind, floor key, how to measure it).
# Targets are in the base unit of their kind: ns, % of a core, KiB.
def rows(r):
    game, floor = r.game, r.floor
    return [
        ("Async: create + await a completed task", 100, "time", "frame",
         lambda: r.gbench("BM_CreateAndAwaitACompletedTask")),
        ("Async: frame with 10,000 pending delays", 1e6, "time", "frame",
         lambda: r.gbench("BM_FrameWithTenThousandPendingDelays")),
        ("State machine: Fire with two hooks", 2e3, "time", "frame",
         lambda: r.gbench("BM_FireWithTwoHooks/debugLines:0")),
        ("Render: full redraw 40 tiles + 40 labels, 540x960 sw", 2e6, "time", "frame",
         lambda: r.gbench("BM_FullRedraw40Tiles40Labels")),
        ("Render: idle frame (gallery)", 50e3, "time", "idle_frame",
         lambda: r.gbench("BM_IdleFrame")),
        ("Cold start: gallery headless to first frame", 150e6, "time", "cold_start",
         lambda: r.cold_start(game)),
        ("Idle CPU: gallery in a window (Xvfb), 10 s", 1.0, "percent", "idle_cpu",
         lambda: r.idle_cpu(game)),
        ("Memory: peak RSS, gallery headless, 60 frames", 100 * 1024, "memory", "rss",
         lambda: r.peak_rss([game, "--gallery", "--headless", "--frames", "60"])),
        ("Memory: peak RSS, game screen of a 5x5 level", 60 * 1024, "memory", "rss",
         lambda: r.game_screen_rss()),
        ("Level screen: read and build its layout", 7.5e6, "time", "frame",
         lambda: r.gbench("BM_ParseAndBuildLevelScreen")),
        ("Level screen: start of a 5x5 level (layout read, built, board made)", 8.5e6, "time",
         "frame", lambda: r.gbench("BM_LevelScreenStart/5")),
        ("Win screen: start after a 5x5 level", 12.5e6, "time", "frame",
         lambda: r.gbench("BM_WinScreenStart/5")),
        ("Solver: uniqueness 5x5, 10 givens (worst fixture)", 20e6, "time", "frame",
         lambda: worst(r, r"Uniqueness5x5/givens10_\w+")),
        ("Solver: uniqueness 5x5, 14 givens (worst fixture)", 2e6, "time", "frame",
         lambda: worst(r, r"Uniqueness5x5/givens14_\w+")),
        ("Hint: one hint on a 5x5 board (worst board)", 1e6, "time", "frame",
         lambda: worst(r, r"Hint5x5/\w+")),
        ("Solver: validate the shipped catalogue", 2e9, "time", "frame",
         lambda: r.gbench("ValidateShippedCatalogue")),
        ("Endless level: make and prove one 5x5 (slowest of levels 2, 20, 59)", 20e6, "time",
         "frame", lambda: worst(r, r"MakeEndless5x5/\d+")),
        ("Signing: build, sign and write a login request", 20e3, "time", "frame",
         lambda: r.gbench("BM_BuildSignAndWriteLoginRequest")),
        ("Login round trip, dev backend on 127.0.0.1", 5e6, "time", "frame",
         lambda: r.gbench("BM_LoginRoundTrip", reps=3 if r.quick else 5)),
        ("Remote config: overlay of a 20 KB answer", 200e3, "time", "frame",
         lambda: r.gbench("BM_OverlayAnswerOntoDefaults")),
        ("Remote config: gzip save of the answer (durable)", 2e6, "time", "frame",
         lambda: r.gbench("BM_SaveAnswerGzipDurably")),
        ("Start-up to first playable level, fast-forwarded", times(5, "cold_start"), "time",
         "cold_start", lambda: startup(r, "FastForward")),
        ("Start-up to first playable level, real time", 1e9, "time", "cold_start",
         lambda: startup(r, "RealTime")),
        ("Start-up, backend down (connection refused), real time", 1e9, "time", "cold_start",
         lambda: startup(r, "BackendDown")),
        ("Start-up, consent server never answers (4 s time-out), real time", 5e9, "time",
         "cold_start", lambda: startup(r, "ConsentUnanswered", reps=3)),
        ("A level played by script until the win screen, CPU beyond start-up", 25e6, "time",
         "frame", lambda: level_cpu(r, until_cover_gone=False)),
        ("The same until the win screen's cover is gone", None, "time", "frame",
         lambda: level_cpu(r, until_cover_gone=True)),
        ("Ads: a paid impression processed, 10,000 from a background thread", 5e3, "time",
         "frame", lambda: r.gbench("BM_PaidImpressionsFromBackgroundThread/real_time",
                                   counter="drain_ns_per_record")),
        ("Memory: peak RSS after 20 levels", 60 * 1024, "memory", "rss",
         lambda: r.scripted_game("twenty_levels.script", "memory")),
        ("CPU: win screen, rays turning, in a window", times(1.5, "animated_cpu"), "percent",
         "animated_cpu", lambda: r.screen_cpu("win_screen", later_start=False)),
        ("CPU: first start's consent form waiting, in a window", 1.0, "percent", "idle_cpu",
         lambda: r.screen_cpu("consent_form", later_start=False)),
        ("CPU: level screen at rest (later start), in a window", times(2, "idle_cpu"),
         "percent", "idle_cpu", lambda: r.screen_cpu("level_screen", later_start=True)),
        ("Memory: peak RSS, later start, level screen, in a window",
         plus(10 * 1024, "memory", "window_rss"), "memory", "window_rss",
         lambda: r.screen_peak_rss("level_screen", later_start=True)),
        ("Shared libraries loaded (level screen, later start)", None, "count", "libraries",
         lambda: r.libraries(game, "libraries")),
        ("Relocations at start-up (dynamic loader)", None, "count", "relocations",
         lambda: r.libraries(game, "relocations")),
        ("Exec to first painted window", times(1.5, "first_paint"), "time", "first_paint",
         lambda: r.first_paint(game)),
    ]


def worst(r, pattern):
    """The slowest fixture of a family (each fixture is its own benchmark)."""
    exe = r.find_benchmark(pattern)
    names = [re.sub(REPEATS + "$", "", n) for n in r._listing[exe]
             if re.fullmatch(pattern + REPEATS, n)]
    figures = [r.gbench(re.escape(name)) for name in names]
    return max(figures, key=lambda f: f.median)


def startup(r, variant, reps=None):
    """bench_startup: process start to the first level taking input, dev backend on 127.0.0.1."""
    iterations = 1 if variant == "ConsentUnanswered" else 3
    return r.gbench(f"BM_StartUpAgainstTheBackend/{variant}/iterations:{iterations}"
                    f"/manual_time", reps=reps or (3 if r.quick else 5))


def level_cpu(r, until_cover_gone):
    """bench_game: the CPU of the first shipped level played by script, inside one run."""
    return r.gbench(f"BM_FullLevelCpuBeyondStartUp/until_win_cover_gone:{int(until_cover_gone)}"
                    "/iterations:3/manual_time", reps=3 if r.quick else 5)


def floors(r):
    return {
        "cold_start": ("floor cold start", lambda: r.cold_start(r.floor)),
        "frame": ("floor frame", lambda: r.gbench("BM_FloorFrame")),
        "idle_frame": ("floor idle frame", lambda: r.gbench("BM_FloorIdleFrame")),
        "idle_cpu": ("floor idle CPU", lambda: r.idle_cpu(r.floor, short_when_quick=True)),
        "animated_cpu": ("floor animated CPU", lambda: r.floor_cpu(animate=True)),
        "rss": ("floor peak RSS", lambda: r.peak_rss([r.floor, "--headless", "--frames", "60"])),
        "window_rss": ("floor peak RSS in a window", lambda: r.floor_window_rss()),
        "first_paint": ("floor exec to first painted window", lambda: r.first_paint(r.floor)),
        "libraries": ("floor shared libraries", lambda: r.libraries(r.floor, "libraries")),
        "relocations": ("floor relocations", lambda: r.libraries(r.floor, "relocations")),
    }


def measure(how):
    try:
        return how()
    except NotMeasured as reason:
        return reason
    except (OSError, subprocess.SubprocessError, KeyError, ValueError) as error:
        return NotMeasured(f"{type(error).__name__}: {error}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", required=True, help="the release build folder")
    parser.add_argument("--quick", action="store_true",
                        help="fewer repetitions; no idle CPU")
    args = parser.parse_args()
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    r = Runner(root, os.path.abspath(args.build), args.quick)
    try:
        return report(r, args.quick)
    finally:
        r.close()


def target_of(target, kind, floor_figures):
    """(the budget or None, its text, whether the median must be under it or may equal it)."""
    if target is None:
        return None, "-", False
    if isinstance(target, Target):
        value, rule = target.resolve(floor_figures)
        if value is None:
            return None, f"({rule})", True
        return value, f"<= {format_value(value, kind)} ({rule})", True
    return target, "< " + format_value(target, kind), False


def report(r, quick):
    floor_figures = {}
    for key, (name, how) in floors(r).items():
        print(f"measuring {name} ...", file=sys.stderr, flush=True)
        floor_figures[key] = (name, measure(how))

    table = []
    over = 0
    for name, target, kind, floor_key, how in rows(r):
        print(f"measuring {name} ...", file=sys.stderr, flush=True)
        figure = measure(how)
        budget, target_text, inclusive = target_of(target, kind, floor_figures)
        if isinstance(figure, NotMeasured):
            table.append((name, f"not measured: {figure}", "", target_text, "", ""))
            continue
        if budget is None:
            verdict = "-"
        else:
            met = figure.median <= budget if inclusive else figure.median < budget
            verdict = "ok" if met else "OVER"
        over += verdict == "OVER"
        floor_name, floor_figure = floor_figures[floor_key]
        if isinstance(floor_figure, NotMeasured) or floor_figure.median <= 0:
            ratio = f"{floor_name}: not measured"
        else:
            ratio = f"{figure.median / floor_figure.median:.3g}x {floor_name}"
        spread = (f"{format_value(figure.low, kind)} - {format_value(figure.high, kind)}"
                  f" ({figure.runs} runs)")
        median = format_value(figure.median, kind) + (f" {figure.note}" if figure.note else "")
        table.append((name, median, spread, target_text, verdict, ratio))

    print()
    load = ", ".join(f"{value:.1f}" for value in os.getloadavg())
    print(f"Machine: {os.cpu_count()} cores, load average {load} (times are wall-clock; a busy "
          "machine stretches them)")
    print("Floor (bench/floor: SDL2 + SDL2_ttf, 540x960, one label, idle or redrawn at 60 fps):")
    for name, figure in floor_figures.values():
        if isinstance(figure, NotMeasured):
            print(f"  {name}: not measured: {figure}")
        else:
            note = f" {figure.note}" if figure.note else ""
            print(f"  {name}: median {format_value(figure.median, figure.kind)}{note}, "
                  f"{format_value(figure.low, figure.kind)} - "
                  f"{format_value(figure.high, figure.kind)} ({figure.runs} runs)")
    print()
    header = ("figure", "median", "spread (min - max)", "target", "", "ratio to floor")
    measured = [row for row in table if not row[1].startswith("not measured")]
    widths = [max(len(row[i]) for row in measured + [header]) for i in range(len(header))]
    for i, row in enumerate([header] + table):
        if row[1].startswith("not measured"):
            print(f"{row[0]:<{widths[0]}}  {row[1]}  (target {row[3]})")
        else:
            print("  ".join(cell.ljust(width) for cell, width in zip(row, widths)).rstrip())
        if i == 0:
            print("  ".join("-" * width for width in widths))
    print()
    mode = "quick" if quick else "full"
    print(f"{mode} run; {over} figure(s) over target")
    return 1 if over else 0


if __name__ == "__main__":
    sys.exit(main())

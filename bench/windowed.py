"""Whole runs of the game and of the floor in a window, for bench/report.py.

One Xvfb server is started for the whole report (its display number read back through
-displayfd) and stopped at the end; every program runs on it as a direct child, so its peak
memory is its own (wait4) and its /proc entries can be read while it runs.

- The game is driven to a screen by a script (bench/game/screens/*.script, fixed time step),
  then the script holds the screen in play on the wall clock (`hold SECONDS`) between two
  `log-cpu` readings: the CPU of the hold is the difference, its length and the frames it drew
  are what the hold logs.
- The floor runs until it is asked to quit; its CPU is read from /proc/PID/task/*/schedstat.
- Exec to first painted window: first_present_probe.so is preloaded and writes the monotonic time
  at which the first SDL present returned.
- Shared libraries: the distinct .so files mapped in /proc/PID/maps while the program shows its
  screen; relocations: the dynamic loader's own count (LD_DEBUG=statistics): "number of
  relocations", the symbol relocations of the program and the libraries it needs at start-up,
  and, as a note, its "final number of relocations" at exit (the libraries SDL opens later
  included).

Standard library only.
"""

import glob
import os
import re
import select
import shutil
import signal
import subprocess
import tempfile
import threading
import time

# The screens' scripts (bench/game/screens/) end where the measurement starts.
HOLD = "log-cpu hold\nhold {seconds}\nlog-cpu held\nquit\n"
CPU_READING = re.compile(r"\[script\] (hold|held) cpu_ms=([\d.]+)")
HELD = re.compile(r"\[script\] held ([\d.]+) s: (\d+) frames drawn")
FLOOR_DRAWN = re.compile(r"drew (\d+) frames in ([\d.]+) s")
START_RELOCATIONS = re.compile(r"^\s*\d+:\s+number of relocations:\s*(\d+)", re.M)
FINAL_RELOCATIONS = re.compile(r"final number of relocations:\s*(\d+)")


class WindowedError(Exception):
    """A run in the window that could not be measured, with the reason."""


class XServer:
    """An Xvfb server of our own, started on first use and stopped by close()."""

    def __init__(self):
        self._process = None
        self.display = None

    def environment(self, extra=None):
        if self._process is None:
            self._start()
        env = dict(os.environ, DISPLAY=self.display)
        env.pop("SDL_VIDEODRIVER", None)
        env.update(extra or {})
        return env

    def _start(self):
        if shutil.which("Xvfb") is None:
            raise WindowedError("Xvfb is missing (tools/packages.txt: xvfb)")
        read, write = os.pipe()
        self._process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-nolisten",
             "tcp", "-noreset"], pass_fds=(write,), stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        os.close(write)
        number = b""
        deadline = time.monotonic() + 30
        while not number.endswith(b"\n") and time.monotonic() < deadline:
            ready, _, _ = select.select([read], [], [], 1)
            if ready:
                chunk = os.read(read, 16)
                if not chunk:
                    break
                number += chunk
        os.close(read)
        if not number.strip():
            self.close()
            raise WindowedError("Xvfb did not start")
        self.display = ":" + number.decode().strip()

    def close(self):
        if self._process is not None:
            self._process.terminate()
            try:
                self._process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self._process.kill()
                self._process.wait()
            self._process = None


class RunResult:
    """What one run printed, its peak resident memory (KiB) and what it had mapped."""

    def __init__(self, output, peak_rss_kib, libraries):
        self.output = output
        self.peak_rss_kib = peak_rss_kib
        self.libraries = libraries


def mapped_libraries(pid):
    """The distinct shared objects (.so files) mapped into a running process."""
    found = set()
    with open(f"/proc/{pid}/maps", encoding="utf-8", errors="replace") as maps:
        for line in maps:
            parts = line.split(None, 5)
            if len(parts) == 6 and re.search(r"\.so(\.[\d.]+)?$", parts[5].strip()):
                found.add(parts[5].strip())
    return sorted(found)


def cpu_seconds(pid):
    """Time on a CPU (user + system) of every thread of a process, from the first field of
    /proc/PID/task/*/schedstat (nanoseconds, finer than the clock ticks of /proc/PID/stat)."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat", encoding="utf-8") as stat:
                total += int(stat.read().split()[0])
        except (OSError, IndexError, ValueError):
            continue  # a thread that has just ended
    return total / 1e9


def run(args, env, mark=None, timeout=300):
    """Runs `args` to its end and returns a RunResult; a run longer than `timeout` is killed.

    `mark`: a line (regular expression) of the output at which the mapped libraries are read."""
    with tempfile.TemporaryFile() as errors:
        process = subprocess.Popen(args, env=env, stdout=subprocess.PIPE, stderr=errors,
                                   text=True)
        watchdog = threading.Timer(timeout, process.kill)
        watchdog.start()
        lines = []
        libraries = None
        try:
            for line in process.stdout:
                lines.append(line)
                if mark and libraries is None and re.search(mark, line):
                    libraries = mapped_libraries(process.pid)
        finally:
            _, status, usage = os.wait4(process.pid, 0)
            watchdog.cancel()
            process.returncode = os.waitstatus_to_exitcode(status)
        output = "".join(lines)
        if process.returncode != 0:
            errors.seek(0)
            failed = [l for l in output.splitlines() if l.startswith("script failed")]
            detail = failed[-1] if failed else errors.read().decode(errors="replace")
            raise WindowedError(f"{os.path.basename(args[0])} exited with {process.returncode}: "
                                f"{last_line(detail)}")
    return RunResult(output, float(usage.ru_maxrss), libraries)


def last_line(text):
    lines = [line for line in text.strip().splitlines() if line.strip()]
    return lines[-1][:160] if lines else "no output"


class GameInWindow:
    """The game driven by script to one screen in a window, then held there and measured."""

    def __init__(self, x_server, game, screens_dir):
        self.x = x_server
        self.game = game
        self.screens_dir = screens_dir
        self._later_start_data = None
        self._scratch = tempfile.TemporaryDirectory(prefix="bench-window-")

    def close(self):
        self._scratch.cleanup()

    def _script(self, screen, hold_seconds):
        path = os.path.join(self.screens_dir, screen + ".script")
        if not os.path.exists(path):
            raise WindowedError(f"no script bench/game/screens/{screen}.script")
        with open(path, encoding="utf-8") as source:
            text = source.read()
        script = tempfile.NamedTemporaryFile("w", suffix=".script", dir=self._scratch.name,
                                             delete=False)
        with script:
            script.write(text.rstrip("\n") + "\n" + HOLD.format(seconds=hold_seconds))
        return script.name

    def _data_folder(self, later_start):
        """A fresh data folder, or a copy of one a first start has left (a later start)."""
        data = tempfile.mkdtemp(prefix="data-", dir=self._scratch.name)
        if later_start:
            shutil.rmtree(data)
            shutil.copytree(self._prepared(), data)
        return data

    def _prepared(self):
        """A data folder after a first start (consent given, the first tutorial closed)."""
        if self._later_start_data is None:
            data = tempfile.mkdtemp(prefix="first-start-", dir=self._scratch.name)
            script = os.path.join(self.screens_dir, "first_start.script")
            run([self.game, "--headless", "--data-dir", data, "--script", script],
                dict(os.environ))
            self._later_start_data = data
        return self._later_start_data

    def hold(self, screen, seconds, later_start, env_extra=None, mark=None):
        """One run: the screen held for `seconds`. Returns (cpu %, fps, RunResult)."""
        data = self._data_folder(later_start)
        args = [self.game, "--renderer", "software", "--data-dir", data, "--script",
                self._script(screen, seconds)]
        result = run(args, self.x.environment(env_extra), mark=mark)
        shutil.rmtree(data, ignore_errors=True)
        readings = dict((label, float(ms)) for label, ms in CPU_READING.findall(result.output))
        held = HELD.search(result.output)
        if "hold" not in readings or "held" not in readings or not held:
            raise WindowedError(f"{screen}: the run printed no hold readings")
        length = float(held.group(1))
        percent = (readings["held"] - readings["hold"]) / (length * 1e3) * 100
        return percent, int(held.group(2)) / length, result


    def libraries_and_relocations(self, screen):
        """The .so files mapped while `screen` is held on a later start, and the loader's
        relocations (start-up, exit)."""
        prefix = os.path.join(self._scratch.name, "game-ld")
        _, _, result = self.hold(screen, 1, True, mark=r"^\[script\] hold cpu_ms=",
                                 env_extra={"LD_DEBUG": "statistics", "LD_DEBUG_OUTPUT": prefix})
        written = sorted(glob.glob(prefix + ".*"))
        if result.libraries is None or not written:
            raise WindowedError(f"{screen}: no libraries or loader statistics were read")
        counts = loader_relocations(written[0])
        for path in written[1:]:
            os.remove(path)
        return result.libraries, counts


class FloorInWindow:
    """The floor program in a window."""

    def __init__(self, x_server, floor):
        self.x = x_server
        self.floor = floor

    def cpu(self, seconds, animate):
        """Share of a core over `seconds` after a settling second, and the frames a second."""
        args = [self.floor] + (["--animate"] if animate else [])
        process = subprocess.Popen(args, env=self.x.environment(), stdout=subprocess.PIPE,
                                   stderr=subprocess.DEVNULL, text=True)
        try:
            time.sleep(1)
            before = cpu_seconds(process.pid)
            start = time.monotonic()
            time.sleep(seconds)
            used = cpu_seconds(process.pid) - before
            elapsed = time.monotonic() - start
        finally:
            process.terminate()  # SDL turns SIGTERM into a quit: it prints what it drew
            output, _ = process.communicate(timeout=30)
        drawn = FLOOR_DRAWN.search(output)
        fps = int(drawn.group(1)) / float(drawn.group(2)) if drawn else None
        return used / elapsed * 100, fps

    def peak_rss(self):
        """Peak RSS (KiB) of 60 frames in a window."""
        return run([self.floor, "--frames", "60"], self.x.environment()).peak_rss_kib

    def libraries_and_relocations(self, scratch):
        """The .so files mapped while it shows its label, and the loader's relocations."""
        prefix = os.path.join(scratch, "floor-ld")
        env = self.x.environment({"LD_DEBUG": "statistics", "LD_DEBUG_OUTPUT": prefix})
        process = subprocess.Popen([self.floor], env=env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        try:
            time.sleep(1)
            libraries = mapped_libraries(process.pid)
        finally:
            process.terminate()
            process.wait(timeout=30)
        return libraries, loader_relocations(f"{prefix}.{process.pid}")


def loader_relocations(path):
    """The dynamic loader's relocations at start-up and at exit (LD_DEBUG=statistics output)."""
    try:
        with open(path, encoding="utf-8", errors="replace") as stats:
            text = stats.read()
    except OSError as error:
        raise WindowedError(f"no loader statistics ({error})") from error
    finally:
        if os.path.exists(path):
            os.remove(path)
    start, final = START_RELOCATIONS.findall(text), FINAL_RELOCATIONS.findall(text)
    if not start or not final:
        raise WindowedError("the loader printed no relocation counts")
    return int(start[0]), int(final[-1])


def first_paint(args, env, probe, timeout=30):
    """Nanoseconds from just before the exec of `args` to its first present returning."""
    with tempfile.TemporaryDirectory(prefix="first-paint-") as scratch:
        marker = os.path.join(scratch, "first-present")
        env = dict(env, LD_PRELOAD=probe, FIRST_PRESENT_FILE=marker)
        start = time.monotonic_ns()
        process = subprocess.Popen(args, env=env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        try:
            deadline = time.monotonic() + timeout
            while not _written(marker):
                if process.poll() is not None or time.monotonic() > deadline:
                    raise WindowedError(f"{os.path.basename(args[0])} presented no frame")
                time.sleep(0.001)
            with open(marker, encoding="utf-8") as written:
                painted = int(written.read().strip())
        finally:
            if process.poll() is None:
                process.send_signal(signal.SIGTERM)
            try:
                process.wait(timeout=30)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
    return painted - start


def _written(path):
    try:
        with open(path, encoding="utf-8") as marker:
            return marker.read().endswith("\n")
    except OSError:
        return False

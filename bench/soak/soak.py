#!/usr/bin/env python3
"""The soak: one process of the game plays LEVELS levels by script, headless and fast-forwarded
(a fixed time step, no real waiting), over a fresh data folder. The script logs a mark after
every level; the resident memory (VmRSS of /proc/PID/status) is read at the mark after the first
100 levels and at the last. Passes when the two differ by under 5 %, the script passed, and (in
a sanitizer build) the process exits without a leak report.

    bench/soak/soak.py [--game PATH] [--levels 10000] [--fixed-step 0.05]
"""
import argparse
import json
import math
import os
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCREEN = "MainCanvas/Container/CoreGameScreen"
WIN = "MainCanvas/Container/WinScreen"
COVER = "MainCanvas/Loading/LoadingCanvas/Content"
CONSENT = "ConsentForm/Card/Consent"
MARK = "soak level "


def level_lines(level, number, next_number, tutorial):
    lines = [f'wait-until-text {SCREEN}/Title "LEVEL {number + 1}"',
             f"wait-until-inactive {COVER}"]
    if tutorial:
        lines += [f"wait-until-active {SCREEN}/TutorialPopup/Card/GotIt",
                  f"tap {SCREEN}/TutorialPopup/Card/GotIt"]
    for token in level.split(","):
        if token.startswith("!"):
            lines += [f"tap {SCREEN}/Keyboard/Key{digit}" for digit in token[1:]]
            lines.append(f"tap {SCREEN}/Keyboard/KeyOK")
    lines += [f'wait-until-text {WIN}/NextLevel/Caption "NEXT LEVEL {next_number + 1}"',
              f"wait-until-inactive {COVER}", f"tap {WIN}/NextLevel"]
    return lines


def make_script(levels, count):
    """Plays `count` levels from a fresh start (whose consent form is answered first); the
    catalogue starts over after its last level. The first level of each board size shows its
    tutorial (once)."""
    # Script waits are game time, which holds still while the SDK stand-ins or the backend
    # are busy: the default limits fit any machine.
    lines = [f"wait-until-active {CONSENT}", f"tap {CONSENT}",
             f'wait-until-text {SCREEN}/Title "LEVEL 1"']
    seen_sizes = set()
    for played in range(count):
        index = played % len(levels)
        size = math.isqrt(len(levels[index].split(",")))
        tutorial = size not in seen_sizes
        seen_sizes.add(size)
        lines += level_lines(levels[index], index, (index + 1) % len(levels), tutorial)
        lines.append(f"log {MARK}{played + 1}")
    lines.append("quit")
    return "\n".join(lines) + "\n"


def status_kb(pid, field):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    return -1


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", default=os.path.join(ROOT, "build/release/apps/magic_squares/magic-squares"))
    parser.add_argument("--levels", type=int, default=10000)
    parser.add_argument("--early", type=int, default=100, help="the level after which RSS is first read")
    parser.add_argument("--fixed-step", default="0.05")
    args = parser.parse_args()

    with open(os.path.join(ROOT, "assets/Levels.json")) as catalogue:
        levels = json.load(catalogue)["levels"]
    with tempfile.TemporaryDirectory(prefix="quendle-soak-") as folder:
        script = os.path.join(folder, "soak.script")
        with open(script, "w") as out:
            out.write(make_script(levels, args.levels))
        errors = open(os.path.join(folder, "stderr.txt"), "w+")
        env = dict(os.environ)
        # A sanitizer build: report leaks at exit, into the captured stderr.
        env.setdefault("ASAN_OPTIONS", "detect_leaks=1")
        # Without the backend's secret the game plays offline: the soak talks to no backend.
        env.pop("QUENDLE_BACKEND_SECRET", None)
        started = time.monotonic()
        game = subprocess.Popen(
            [args.game, "--headless", "--window", "216x384", "--fixed-step", args.fixed_step,
             "--data-dir", os.path.join(folder, "data"), "--script", script],
            stdout=subprocess.PIPE, stderr=errors, text=True, env=env)
        early = last = None
        played = 0
        samples = []
        for line in game.stdout:
            if MARK not in line:
                continue
            played = int(line.split(MARK)[1])
            if played == args.early or played % 1000 == 0 or played == args.levels:
                rss = status_kb(game.pid, "VmRSS")
                samples.append((played, rss, round(time.monotonic() - started)))
                print(f"  after {played:6d} levels: VmRSS {rss / 1024:7.1f} MiB "
                      f"({samples[-1][2]} s)", flush=True)
                if played == args.early:
                    early = rss
                if played == args.levels:
                    last = rss
        code = game.wait()
        took = time.monotonic() - started
        errors.seek(0)
        stderr = errors.read()

    leak = "LeakSanitizer" in stderr
    print(f"levels played: {played} of {args.levels} in {took:.0f} s; exit code {code}")
    ok = code == 0 and played == args.levels and not leak
    if early and last:
        change = (last - early) / early * 100
        print(f"VmRSS after {args.early} levels {early / 1024:.1f} MiB, after {played} "
              f"{last / 1024:.1f} MiB: {change:+.2f} % (limit 5 %)")
        ok = ok and abs(change) < 5
    else:
        ok = False
    if leak:
        print("leak report:\n" + stderr[stderr.find("LeakSanitizer") - 200:][:4000])
    elif code != 0:
        print("stderr tail:\n" + stderr[-3000:])
    print("soak " + ("passed" if ok else "FAILED"))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Checks that the shipped layouts are what their generators write: runs every make_*.py of this
folder in a scratch copy of the tree and compares what they wrote with assets/layouts/. A layout
edited by hand (or a generator changed without running it) fails the check, naming the files.

    python3 tools/layouts/check_layouts.py
"""

import glob
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))


def main():
    generators = sorted(glob.glob(os.path.join(HERE, "make_*.py")))
    with tempfile.TemporaryDirectory() as scratch:
        tools = os.path.join(scratch, "tools", "layouts")
        out = os.path.join(scratch, "assets", "layouts")
        os.makedirs(tools)
        os.makedirs(out)
        for generator in generators:
            shutil.copy(generator, tools)
            subprocess.run([sys.executable, os.path.join(tools, os.path.basename(generator))],
                           check=True, stdout=subprocess.DEVNULL)
        stale = []
        for written in sorted(os.listdir(out)):
            shipped = os.path.join(ROOT, "assets", "layouts", written)
            with open(os.path.join(out, written), "rb") as fresh:
                expected = fresh.read()
            try:
                with open(shipped, "rb") as current:
                    found = current.read()
            except FileNotFoundError:
                found = None
            if found != expected:
                stale.append(written)
        if stale:
            print("not what the generators write (run them again): " + ", ".join(stale))
            return 1
        print("%d layouts match their generators" % len(os.listdir(out)))
        return 0


if __name__ == "__main__":
    sys.exit(main())

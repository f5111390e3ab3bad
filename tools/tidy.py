#!/usr/bin/env python3
"""Runs clang-tidy (the checks of .clang-tidy) over the C++ files of src/ and apps/, one
translation unit per folder: the folder's .cpp files are included into one file, so the headers
they share are parsed once instead of once per file (about half the time of a run file by file).
A folder whose files cannot be read together (two files defining the same helper in an anonymous
namespace, say) is checked file by file instead. Exits 1 when clang-tidy finds anything.

    tools/tidy.py BUILD_DIR [-j JOBS]

BUILD_DIR is a configured build whose compile_commands.json lists the files (g++'s commands;
clang-tidy is told to ignore the warning options it does not know).
"""

import argparse
import collections
import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FINDING = re.compile(r"^(/\S+?):(\d+):(\d+): (warning|error): (.*)$")
ANSI = re.compile(r"\x1b\[[0-9;]*m")


def tracked_units():
    out = subprocess.run(["git", "ls-files", "--", "src/*.cpp", "apps/*.cpp"], cwd=ROOT,
                         check=True, capture_output=True, text=True).stdout
    return {os.path.join(ROOT, line) for line in out.splitlines() if line}


def tidy(command, directory, source):
    """Runs clang-tidy on `source` with the compile command `command`; returns (ok, findings)."""
    arguments = shlex.split(command)[1:]
    # Drop the output and the input of the compile command; clang-tidy takes the file itself.
    kept = []
    skip = False
    for argument in arguments:
        if skip:
            skip = False
            continue
        if argument in ("-o", "-c"):
            skip = argument == "-o"
            continue
        if argument.endswith(".cpp") and os.path.isabs(argument):
            continue
        kept.append(argument)
    # The folder's file includes its .cpp files on purpose.
    run = subprocess.run(["clang-tidy", "--quiet", "--checks=-bugprone-suspicious-include", source,
                          "--", *kept,
                          "-Wno-unknown-warning-option"],
                         cwd=directory, capture_output=True, text=True)
    findings = []
    compile_error = False
    for line in ANSI.sub("", run.stdout + run.stderr).splitlines():
        match = FINDING.match(line)
        if match:
            findings.append(line)
            compile_error = compile_error or "[clang-diagnostic-error]" in line
    return compile_error, findings


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("-j", type=int, default=os.cpu_count() or 1)
    options = parser.parse_args()
    database = os.path.join(options.build, "compile_commands.json")
    with open(database, encoding="utf-8") as file:
        entries = json.load(file)
    wanted = tracked_units()
    folders = collections.defaultdict(list)
    for entry in entries:
        source = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
        if source in wanted:
            folders[os.path.dirname(source)].append((source, entry))
    missing = wanted - {source for group in folders.values() for source, _ in group}
    if missing:
        print("tidy: not in " + database + ": " + ", ".join(sorted(missing)), file=sys.stderr)
        return 2

    unity_dir = os.path.join(os.path.abspath(options.build), "tidy")
    os.makedirs(unity_dir, exist_ok=True)
    jobs = []
    for folder, group in sorted(folders.items()):
        group.sort()
        if len(group) == 1:
            jobs.append((group, group[0][0]))
            continue
        name = os.path.relpath(folder, ROOT).replace(os.sep, "_") + ".cpp"
        unity = os.path.join(unity_dir, name)
        text = "".join('#include "' + source + '"\n' for source, _ in group)
        if not os.path.exists(unity) or open(unity, encoding="utf-8").read() != text:
            with open(unity, "w", encoding="utf-8") as file:
                file.write(text)
        jobs.append((group, unity))

    findings = set()
    fallback = []

    def check(job):
        group, source = job
        entry = group[0][1]
        return job, tidy(entry["command"], entry["directory"], source)

    with concurrent.futures.ThreadPoolExecutor(options.j) as pool:
        for (group, source), (compile_error, found) in pool.map(check, jobs):
            if compile_error and len(group) > 1:
                print("tidy: " + os.path.relpath(os.path.dirname(group[0][0]), ROOT) +
                      " is checked file by file (its files cannot be read as one)",
                      file=sys.stderr)
                fallback.extend(([member], member[0]) for member in group)
            else:
                findings.update(found)
        for _, (_, found) in pool.map(check, fallback):
            findings.update(found)

    for line in sorted(findings):
        print(line.replace(ROOT + "/", ""))
    print(f"tidy: {len(wanted)} files in {len(jobs)} folders"
          f" ({len(fallback)} files checked one by one); {len(findings)} finding(s)",
          file=sys.stderr)
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())

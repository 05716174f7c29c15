#!/usr/bin/env python3
"""Where a build's time went, read from its .ninja_log.

    tools/ninja_log_report.py [build/.ninja_log] [--top 25] [--depth 2]

Prints the build's wall time, the seconds of compiling and of linking, the costliest steps, and
the cost per source folder (compiles by the folder of their source, links by the folder of their
target). A step's cost is its own duration, so the sum is CPU time of the build's jobs, not wall
time: on two cores the wall time is about half of it.

Only the last run of each output counts, and only the last build in the log: ninja appends to the
log, and a step that ran again replaces its earlier entry. Run it on a cold build for a fair view.
"""

import argparse
import collections
import os
import sys


def read_log(path):
    """The entries of the log's last build: {output: (start_ms, end_ms)}."""
    steps = {}
    last_end = -1
    with open(path, encoding="utf-8", errors="replace") as log:
        header = log.readline()
        if not header.startswith("# ninja log v"):
            sys.exit(f"{path}: not a ninja log")
        for line in log:
            fields = line.rstrip("\n").split("\t")
            if len(fields) < 5:
                continue
            start, end = int(fields[0]), int(fields[1])
            # Steps are logged as they finish, so end times grow within a build; a new build in
            # the same log starts its clock at 0 again.
            if end < last_end:
                steps.clear()
            last_end = end
            steps[fields[3]] = (start, end)
    return steps


def classify(output):
    """('compile' | 'link' | 'other', source folder) of a step, from its output path."""
    parts = output.split("/")
    if "CMakeFiles" in parts:
        at = parts.index("CMakeFiles")
        folder = "/".join(parts[:at]) or "."
        name = parts[-1]
        if name.endswith((".o", ".obj", ".gch")):
            return "compile", folder
        return "other", folder
    folder = "/".join(parts[:-1]) or "."
    name = parts[-1]
    if name.endswith((".so", ".a")) or ".so." in name or "." not in name:
        return "link", folder
    return "other", folder


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("log", nargs="?", default="build/.ninja_log")
    parser.add_argument("--top", type=int, default=25, help="how many of the costliest steps to list")
    parser.add_argument("--depth", type=int, default=2, help="folder levels of the per-folder costs")
    args = parser.parse_args()

    steps = read_log(args.log)
    if not steps:
        sys.exit(f"{args.log}: no steps")

    wall = (max(e for _, e in steps.values()) - min(s for s, _ in steps.values())) / 1000
    kinds = collections.Counter()
    counts = collections.Counter()
    folders = collections.defaultdict(lambda: [0.0, 0.0, 0, 0])
    for output, (start, end) in steps.items():
        seconds = (end - start) / 1000
        kind, folder = classify(output)
        kinds[kind] += seconds
        counts[kind] += 1
        key = "/".join(folder.split("/")[: args.depth])
        entry = folders[key]
        if kind == "link":
            entry[1] += seconds
            entry[3] += 1
        else:
            entry[0] += seconds
            entry[2] += 1

    total = sum(kinds.values())
    print(f"{args.log}: {len(steps)} steps, wall {wall:.0f} s, job time {total:.0f} s")
    for kind in ("compile", "link", "other"):
        print(f"  {kind:8} {counts[kind]:5} steps {kinds[kind]:8.0f} s")

    print(f"\nThe {args.top} costliest steps (s):")
    ranked = sorted(steps.items(), key=lambda item: item[1][0] - item[1][1])
    for output, (start, end) in ranked[: args.top]:
        print(f"  {(end - start) / 1000:7.1f}  {output}")

    print(f"\nCost per folder (s), {args.depth} levels deep:")
    print(f"  {'compile':>8} {'units':>5} {'link':>7} {'links':>5}  folder")
    for folder, (compile_s, link_s, units, links) in sorted(folders.items(), key=lambda item: -(item[1][0] + item[1][1])):
        print(f"  {compile_s:8.0f} {units:5} {link_s:7.0f} {links:5}  {folder}")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Runs the cases of a few sources of a test group's executable, and only those.

    run_sources.py <build folder> <executable> <source>... -- [GoogleTest options]

A folder's test targets are linked into one executable per kind of process
(cmake/NurvoTesting.cmake); the launcher that the build writes under a target's name calls this
with the target's sources, so `build/tests/<folder>/<target> --gtest_filter=...` runs that
target's cases as before. A --gtest_filter of the caller narrows them further. The cases'
source files are as the compiler was given them: relative ones to the build folder.
"""

import json
import os
import re
import subprocess
import sys
import tempfile


def glob_regex(patterns):
    """One regex for a ':'-separated list of GoogleTest patterns ('*' and '?' as wildcards)."""
    parts = []
    for pattern in patterns.split(":"):
        if pattern:
            parts.append("".join(".*" if c == "*" else "." if c == "?" else re.escape(c) for c in pattern))
    return re.compile("|".join(f"(?:{p})" for p in parts) or "(?!)")


def matches_filter(gtest_filter, name):
    """Whether GoogleTest's --gtest_filter (positive patterns, then '-' and negative ones) takes name."""
    positive, _, negative = gtest_filter.partition("-")
    return bool(glob_regex(positive or "*").fullmatch(name)) and not glob_regex(negative).fullmatch(name)


def listed_cases(executable):
    """[(suite, case, source file)] of every case the executable holds."""
    with tempfile.TemporaryDirectory() as folder:
        listing = os.path.join(folder, "cases.json")
        subprocess.run([executable, "--gtest_list_tests", f"--gtest_output=json:{listing}"],
                       stdout=subprocess.DEVNULL, check=True)
        with open(listing, encoding="utf-8") as f:
            suites = json.load(f)["testsuites"]
    return [(s["name"], t["name"], t["file"]) for s in suites for t in s["testsuite"]]


def main():
    arguments = sys.argv[1:]
    if "--" not in arguments or arguments.index("--") < 3:
        sys.exit(__doc__)
    split = arguments.index("--")
    build, executable = arguments[0], arguments[1]
    sources = {os.path.realpath(s) for s in arguments[2:split]}
    options = arguments[split + 1:]
    gtest_filter = "*"
    passed = []
    for option in options:
        if option.startswith("--gtest_filter="):
            gtest_filter = option.split("=", 1)[1]
        else:
            passed.append(option)

    cases = listed_cases(executable)
    chosen = {(suite, case) for suite, case, file in cases
              if os.path.realpath(os.path.join(build, file)) in sources and matches_filter(gtest_filter, f"{suite}.{case}")}
    # A suite whose cases are all chosen is named once ("Suite.*"): a long filter would not fit
    # on a command line.
    patterns = []
    for suite in dict.fromkeys(suite for suite, _, _ in cases):
        of_suite = [case for s, case, _ in cases if s == suite]
        taken = [case for case in of_suite if (suite, case) in chosen]
        if taken and len(taken) == len(of_suite):
            patterns.append(f"{suite}.*")
        else:
            patterns.extend(f"{suite}.{case}" for case in taken)
    os.execv(executable, [executable, *passed, "--gtest_filter=" + (":".join(patterns) or "-*")])


if __name__ == "__main__":
    main()

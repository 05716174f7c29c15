#!/usr/bin/env python3
"""Includes and links that run up the layering of the libraries.

    tools/check_layering.py [<source folder>]

Each top folder is one library, and the libraries sit on one another in the order of LAYERS
below (the README's Layout says the same, lowest first). A library may use what lies below it,
never what lies above: an include of "document/..." from cmm/ would make the colour engine need
the document model, and a library linked above its own folder's place makes a cycle that the
shared libraries only hide until a static build. Both are found here, in every source of a
library folder (tests, benchmarks and fuzz targets may use any library) and in the libraries
each folder's CMakeLists.txt links.

Prints one line per fault and exits 1 when it finds any.
"""

import os
import re
import sys

# Lowest first: the order in which the libraries link.
LAYERS = ["base", "cmm", "services", "datastorage", "style", "gpu", "gui", "dataview",
          "document", "fileformat", "print", "publish", "app"]

SOURCE_SUFFIXES = (".h", ".hpp", ".c", ".cpp", ".inl")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([A-Za-z_]+)/')
LIBRARY_CALL = re.compile(r"\b(?:nurvo_library|target_link_libraries)\s*\(([^)]*)\)", re.S)
LINKED = re.compile(r"\bnurvo_([a-z]+)\b")


def include_faults(root):
    rank = {name: i for i, name in enumerate(LAYERS)}
    faults = []
    for layer in LAYERS:
        top = os.path.join(root, layer)
        for folder, _, files in os.walk(top):
            for name in sorted(files):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.join(folder, name)
                with open(path, encoding="utf-8", errors="replace") as source:
                    for number, line in enumerate(source, 1):
                        match = INCLUDE.match(line)
                        if match and rank.get(match.group(1), -1) > rank[layer]:
                            faults.append(f"{os.path.relpath(path, root)}:{number}: {layer}/ includes "
                                          f"{match.group(1)}/, which lies above it")
    return faults


def link_faults(root):
    rank = {name: i for i, name in enumerate(LAYERS)}
    faults = []
    for layer in LAYERS:
        for folder, _, files in os.walk(os.path.join(root, layer)):
            if "CMakeLists.txt" not in files:
                continue
            path = os.path.join(folder, "CMakeLists.txt")
            with open(path, encoding="utf-8", errors="replace") as lists:
                text = re.sub(r"#[^\n]*", "", lists.read())
            for call in LIBRARY_CALL.finditer(text):
                for linked in LINKED.findall(call.group(1)):
                    if rank.get(linked, -1) > rank[layer]:
                        faults.append(f"{os.path.relpath(path, root)}: {layer}/ links nurvo_{linked}, "
                                      f"which lies above it")
    return faults


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    missing = [layer for layer in LAYERS if not os.path.isdir(os.path.join(root, layer))]
    if missing:
        print(f"no library folder {', '.join(missing)} under {root}")
        return 1
    faults = include_faults(root) + link_faults(root)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

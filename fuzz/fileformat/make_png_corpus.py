#!/usr/bin/python3
"""Seeds a corpus folder for FileFormatPNGFuzz with the reading fixtures of the PNG tests
(every colour type and depth, interlaced and not, with their ancillary chunks).
Generated at run time, never committed.
Usage: make_png_corpus.py <corpus folder>
"""
import os
import subprocess
import sys

here = os.path.dirname(os.path.abspath(__file__))
out = sys.argv[1]
os.makedirs(out, exist_ok=True)
subprocess.run(["/usr/bin/python3", os.path.join(here, "..", "..", "tests", "fileformat", "png", "png_reference.py"),
                "make", out], check=True, stdout=subprocess.DEVNULL)

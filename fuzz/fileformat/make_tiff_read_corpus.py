#!/usr/bin/python3
"""Seeds a corpus folder for TiffReadFuzz: small TIFF files of every sample depth, photometric
interpretation, compression and layout, written by PIL and rewritten by tiffcp.
Generated at run time, never committed.
Usage: make_tiff_read_corpus.py <corpus folder>
"""
import os
import subprocess
import sys

from PIL import Image

out = sys.argv[1]
os.makedirs(out, exist_ok=True)
base = Image.new("RGB", (21, 13))
base.putdata([((x * 13) % 256, (y * 19) % 256, ((x + y) * 7) % 256) for y in range(13) for x in range(21)])
sources = {
    "rgb": base,
    "rgba": base.convert("RGBA"),
    "gray": base.convert("L"),
    "bilevel": base.convert("1"),
    "cmyk": base.convert("CMYK"),
    "lab": base.convert("LAB"),
    "pal": base.convert("P", palette=Image.ADAPTIVE, colors=16),
}
variants = {
    "none": ["-c", "none"],
    "lzw2": ["-c", "lzw:2"],
    "zip": ["-c", "zip"],
    "packbits": ["-c", "packbits", "-r", "3"],
    "tiles": ["-t", "-w", "16", "-l", "16", "-c", "zip:2"],
    "planar": ["-p", "separate", "-B"],
    "jpeg": ["-c", "jpeg", "-r", "16"],
    "jpeg-tiles": ["-c", "jpeg", "-t", "-w", "16", "-l", "16"],
    "g4": ["-c", "g4"],
    "g3": ["-c", "g3:2d"],
}
for name, image in sources.items():
    src = os.path.join(out, name + ".tif")
    image.save(src)
    for vname, args in variants.items():
        if vname in ("g3", "g4") and name != "bilevel":
            continue
        if vname.startswith("jpeg") and name not in ("rgb", "gray", "cmyk"):
            continue
        subprocess.run(["tiffcp"] + args + [src, os.path.join(out, name + "-" + vname + ".tif")],
                       stderr=subprocess.DEVNULL)
# A file with a reduced image and a mask after the main one.
subprocess.run(["tiffcp", os.path.join(out, "rgb.tif"), os.path.join(out, "bilevel.tif"),
                os.path.join(out, "gray-zip.tif"), os.path.join(out, "pages.tif")], check=True)

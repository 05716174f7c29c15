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


def tiff(width, height, tags, strip):
    """A little-endian file of one directory and one strip; tags: (tag, type 3 or 4, values)."""
    tags = sorted(tags + [(273, 4, [8]), (279, 4, [len(strip)])])
    body = bytearray(b"II*\0" + (8 + len(strip) + len(strip) % 2).to_bytes(4, "little") + strip)
    body += bytes(len(strip) % 2)
    base = len(body) + 2 + 12 * len(tags) + 4
    entries, extra = bytearray(len(tags).to_bytes(2, "little")), bytearray()
    for tag, kind, values in tags:
        field = b"".join(v.to_bytes(2 if kind == 3 else 4, "little") for v in values)
        entries += tag.to_bytes(2, "little") + kind.to_bytes(2, "little") + len(values).to_bytes(4, "little")
        if len(field) <= 4:
            entries += field.ljust(4, b"\0")
        else:
            entries += (base + len(extra)).to_bytes(4, "little")
            extra += field
    return bytes(body + entries + bytes(4) + extra)


def write(name, data):
    with open(os.path.join(out, name), "wb") as f:
        f.write(data)


# A colour map of 8-bit values; YCbCr data units with differencing, plain (2 x 2) and in LZW
# (1 x 1, the subsampling tiffcp copies).
size = [(256, 4, [9]), (257, 4, [5])]
cmap = [(i * 37) % 256 for i in range(256)] + [255 - i for i in range(256)] + [(i * 11) % 256 for i in range(256)]
write("pal-8bit-map.tif", tiff(9, 5, size + [(258, 3, [8]), (262, 3, [3]), (320, 3, cmap)],
                               bytes((i * 29) % 256 for i in range(45))))
ycbcr = size + [(258, 3, [8, 8, 8]), (262, 3, [6]), (277, 3, [3]), (317, 3, [2])]
write("ycbcr22-pred.tif", tiff(9, 5, ycbcr + [(530, 3, [2, 2])], bytes((i * 53) % 256 for i in range(5 * 3 * 6))))
write("ycbcr11.tif", tiff(9, 5, ycbcr + [(530, 3, [1, 1])], bytes((i * 53) % 256 for i in range(9 * 5 * 3))))
subprocess.run(["tiffcp", "-c", "lzw:2", os.path.join(out, "ycbcr11.tif"), os.path.join(out, "ycbcr11-lzw2.tif")],
               check=True, stderr=subprocess.DEVNULL)

# Deep samples: 9- to 16-bit integers, floats of 16, 24, 32 and 64 bits and 24- to 64-bit
# integers in every layout, as the reading tests make them (their expected planes left out).
deep = os.path.join(out, "deep")
subprocess.run(["/usr/bin/python3", os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests",
                                                  "fileformat", "tiff", "make_deep_tiff_matrix.py"), deep], check=True)
for name in os.listdir(deep):
    if name.endswith(".tif"):
        os.replace(os.path.join(deep, name), os.path.join(out, "deep-" + name))
    else:
        os.remove(os.path.join(deep, name))
os.rmdir(deep)
# Deep palettes and CIELab the tools do not write: a 24-bit float palette with an alpha sample,
# 32-bit integer CIELab with differencing, a 12-bit palette of a short map.
short_map = [(i * 4099) % 65536 for i in range(6)]
write("deep-pal-f24-alpha.tif", tiff(9, 5, size + [(258, 3, [24, 24]), (262, 3, [3]), (277, 3, [2]), (338, 3, [2]),
                                             (339, 3, [3, 3]), (320, 3, short_map)],
                                     bytes((i * 61) % 256 for i in range(9 * 5 * 6))))
write("deep-lab-u32-pred.tif", tiff(9, 5, size + [(258, 3, [32, 32, 32]), (262, 3, [8]), (277, 3, [3]), (317, 3, [2])],
                                    bytes((i * 67) % 256 for i in range(9 * 5 * 12))))
write("deep-pal-12.tif", tiff(9, 5, size + [(258, 3, [12]), (262, 3, [3]), (320, 3, short_map)],
                              bytes((i * 71) % 256 for i in range(2 * 5 * 14))))

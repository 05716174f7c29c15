#!/usr/bin/python3
"""Seeds a corpus folder for FileFormatBMPFuzz: the fixture script's files of every header
version and compression, small uncompressed files of every bit count, and RLE8 files.
Generated at run time, never committed.
Usage: make_bmp_corpus.py <corpus folder>
"""
import os
import struct
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "..", "tests", "fileformat", "bmp"))
import bmp_reference as ref  # noqa: E402

out = sys.argv[1]
os.makedirs(out, exist_ok=True)
ref.make(out)


def plain(bits, w, h, colors=0):
    palette = b""
    if bits <= 8:
        n = colors or (1 << bits)
        palette = b"".join(bytes((i * 7 & 0xFF, i * 13 & 0xFF, i * 29 & 0xFF, 0)) for i in range(n))
    stride = ((bits * w + 7) // 8 + 3) // 4 * 4
    pixels = bytes((i * 37 + 11) & 0xFF for i in range(stride * h))
    return ref.bmp(ref.info40(w, h, bits, colors=colors), pixels, palette=palette)


for bits in (1, 4, 8, 16, 24, 32):
    with open(f"{out}/plain{bits}.bmp", "wb") as f:
        f.write(plain(bits, 9, 5))
with open(f"{out}/plain8_few.bmp", "wb") as f:
    f.write(plain(8, 7, 3, colors=3))

# RLE8 with runs, absolute runs, a delta and end of bitmap.
palette = b"".join(bytes((i, i, i, 0)) for i in range(256))
rle = bytes((3, 9, 0, 4, 1, 2, 3, 4, 0, 0, 0, 2, 2, 1, 5, 7, 0, 0, 8, 200, 0, 1))
with open(f"{out}/rle8.bmp", "wb") as f:
    f.write(ref.bmp(ref.info40(8, 4, 8, 1, colors=256), rle, palette=palette))
# A core header with a 3-byte palette.
core = struct.pack("<IHHHH", 12, 5, 3, 1, 8)
with open(f"{out}/core8.bmp", "wb") as f:
    pal = b"".join(bytes((i, 255 - i, i // 2)) for i in range(256))
    f.write(ref.bmp(core, bytes(8 * 3), palette=pal))
# Alpha masks after a 40-byte header: alpha bit fields, and a 56-byte header over plain pixels.
masks = struct.pack("<IIII", 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000)
pixels = bytes((i * 53 + 7) & 0xFF for i in range(4 * 5 * 3))
with open(f"{out}/alpha_bitfields.bmp", "wb") as f:
    f.write(ref.bmp(ref.info40(5, 3, 32, 6), pixels, extra=masks))
with open(f"{out}/v3_plain32.bmp", "wb") as f:
    f.write(ref.bmp(struct.pack("<I", 56) + ref.info40(5, 3, 32)[4:], pixels, extra=masks))

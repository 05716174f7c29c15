#!/usr/bin/python3
"""Seeds a corpus folder for NurvoRecordsFuzz: one seed per selector byte (tables, colours,
combiners, fonts, gradients, overlays, shapes, adjustments, effects, metadata, text blocks) and
small whole files with planes, tile runs and metadata, laid out from the format's tables.
Generated at run time, never committed.
Usage: make_nurvo_corpus.py <corpus folder>
"""
import os
import struct
import sys
import zlib

out = sys.argv[1]
os.makedirs(out, exist_ok=True)


def table(entries):
    body = b"".join(struct.pack("<II", tag, size) for tag, size in entries)
    return body + struct.pack("<II", zlib.crc32(body), len(body) + 4)


def container(header, children):
    return header + b"".join(c for _, c in children) + table([(t, len(c)) for t, c in children])


def colour(space, values, alpha=None):
    body = bytes([space]) + b"".join(struct.pack("<f", v) for v in values)
    if alpha is not None:
        body += struct.pack("<f", alpha)
    return bytes([len(body) + 1]) + body


def text(s):
    return s.encode("utf-16-le") + b"\0\0"


def combiner(mode=2, opacity=1.0):
    return struct.pack("<If", mode, opacity)


seeds = {}
seeds["table"] = (0, table([(25, 10), (0x800001, 40), (30, 7)]))
seeds["colour-rgb"] = (1, colour(2, [0.1, 0.2, 0.3], 0.5))
seeds["colour-single"] = (1, bytes([7, 0, 13]) + struct.pack("<f", 0.25))
seeds["combiner"] = (2, combiner(11, 0.5))
seeds["font"] = (3, text("Sans") + struct.pack("<fIBB", 10.5, 75, 0, 3))
stops = b"".join(struct.pack("<fBBI", p, 1, 1, 100) + colour(2, [p, p, p]) for p in (0.0, 0.5, 1.0))
seeds["gradient"] = (4, struct.pack("<II", 100, 3) + stops)
seeds["overlay"] = (5, struct.pack("<IIBBBdddd", 100, 2, 0, 1, 1, 0.1, 0.2, 45.0, 1.0))
path = struct.pack("<BBI", 1, 0, 3) + b"".join(struct.pack("<ddB", x, y, k) for x, y, k in ((0, 0, 0), (5, 5, 1), (9, 1, 1)))
seeds["shapes"] = (6, struct.pack("<fdddd", 30.0, 1.0, 1.0, 0.0, 0.0) + struct.pack("<I", 1) + path)
levels = struct.pack("<I", 2) + struct.pack("<I5f", 1, 0.1, 0.9, 1.2, 0.0, 1.0) + struct.pack("<I5f", 2, 0, 1, 1, 0, 1)
seeds["levels"] = (7, bytes([0]) + levels)
curves = struct.pack("<IIBII", 1, 2, 1, 2, 3) + struct.pack("<4f", 0, 0, 1, 1) + struct.pack("<3f", 0, 0.5, 1)
seeds["curves"] = (7, bytes([1]) + curves)
seeds["huesat"] = (7, bytes([3]) + struct.pack("<49f", *([0.1] * 49)))
seeds["blackwhite"] = (7, bytes([8]) + struct.pack("<9f", *([0.5] * 9)))
common = bytes([0]) + combiner() + colour(2, [0, 0, 0])
emboss = common + colour(2, [0, 0, 0]) + struct.pack("<9I", 100, 100, 20, 5, 45, 50, 50, 10, 15) + bytes([2])
stroke = common + struct.pack("<4I", 10, 100, 0, 10) + bytes([2])
shadow = common + struct.pack("<4I", 10, 45, 0, 0)
satin = common + struct.pack("<3I", 10, 45, 10) + bytes([1])
seeds["effects"] = (8, container(b"", [(16, shadow), (18, emboss), (15, stroke), (24, satin), (14, common), (23, b"x")]))
value = b"n\0" + struct.pack("<HHII", 0x8006, 2, 1, 2)
string = b"s\0" + struct.pack("<H", 14) + text("hi")
col = b"c\0" + struct.pack("<H", 15) + colour(2, [1, 0, 0])
section = container(b"NURVO\0", [(0x800005, container(b"Sub\0", [(4, value)])), (4, string), (4, col)])
seeds["metadata"] = (9, container(b"/\0", [(0x800005, section)]))
units = "text block".encode("utf-16-le")
seeds["textblock"] = (10, struct.pack("<I", len(units)) + zlib.compress(units))


def tile_run(codec, records):
    return bytes([codec]) + b"".join(records)


def channel(width, height, numbers):
    return struct.pack("<IIbB", width, height, -1, 0) + bytes(numbers)


tile = zlib.compress(b"\0" + bytes(range(256)) * 16)
plane = container(struct.pack("<I", (1 << 2) | (1 << 13)),
                  [(25, channel(100, 70, [0, 1, 1, 0])), (25, struct.pack("<IIbBB", 100, 70, -1, 77, 255))])
meta = container(b"/\0", [(0x800005, container(b"NURVO\0", [(4, b"ch\0" + struct.pack("<H", 16) + channel(64, 64, [1]))]))])
run = tile_run(2, [struct.pack("<H", len(tile)) + tile, struct.pack("<HB", 1, 128)])
children = [(0x800001, plane), (0x80000F, meta), (30, run)]
seeds["file"] = (11, b"Nurvo\r\n\0" + struct.pack("<H", 0) + b"".join(c for _, c in children)
                 + table([(t, len(c)) for t, c in children]))
old = [(0x800001, container(struct.pack("<I", 1 << 1), [(2, struct.pack("<IIbB", 5, 5, -1, 9))])),
       (13, struct.pack("<HB", 1, 7))]
seeds["file-old"] = (11, b"Nurvo\r\n\0" + struct.pack("<H", 0) + b"".join(c for _, c in old)
                     + table([(t, len(c)) for t, c in old]))

for name, (selector, data) in seeds.items():
    with open(os.path.join(out, name), "wb") as f:
        f.write(bytes([selector]) + data)

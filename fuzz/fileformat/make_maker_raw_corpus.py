#!/usr/bin/python3
"""Seeds the corpus folders of NikonCodecsFuzz, OlympusPentaxLeafFuzz and SonyCodecsFuzz with
well-formed headers over noise and a small lossless JPEG. Generated at run time, never committed.
Usage: make_maker_raw_corpus.py <nikon folder> <olympus-pentax-leaf folder> <sony folder>
"""
import os
import random
import struct
import sys

nikon, opl, sony = sys.argv[1:4]
for folder in (nikon, opl, sony):
    os.makedirs(folder, exist_ok=True)
rng = random.Random(129)


def noise(n):
    return bytes(rng.randrange(256) for _ in range(n))


def seed(folder, name, data):
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


for tree in range(8):
    for split in (0, 2):
        head = bytes([tree << 1, split]) + struct.pack("<H", 24) + bytes([0 if tree % 2 else 64])
        seed(nikon, f"tree{tree}_{split}", head + struct.pack("<4H", 500, 500, 500, 500) + noise(400))
seed(nikon, "12bit", bytes([1, 0]) + struct.pack("<H", 20) + bytes(9) + noise(200))

seed(opl, "olympus", bytes([0]) + struct.pack("<HH", 16, 16) + noise(400))
counts = [0, 2, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 0]
seed(opl, "pentax", bytes([1]) + struct.pack("<HH", 16, 0) + bytes(counts) + bytes([18]) + bytes(range(18)) + noise(400))


def segment(marker, payload):
    return struct.pack(">HH", marker, len(payload) + 2) + payload


def leaf(components, sampling, interval):
    frame = struct.pack(">BHHB", 12, 4, 6, components)
    for c in range(components):
        frame += bytes([c + 1, sampling if c == 0 else 0x11, 0])
    table = bytes([0]) + bytes([0, 2, 2, 2, 2, 2, 2, 2, 3, 0, 0, 0, 0, 0, 0, 0]) + bytes(range(17))
    scan = bytes([components]) + b"".join(bytes([c + 1, 0]) for c in range(components)) + bytes([1, 0, 0])
    data = b"\xff\xd8" + segment(0xFFC3, frame) + segment(0xFFC4, table)
    if interval is not None:
        data += segment(0xFFDD, struct.pack(">H", interval))
    data += segment(0xFFDA, scan)
    rows = b""
    for r in range(4):
        rows += noise(20).replace(b"\xff", b"\xff\x00") + (b"\xff" + bytes([0xD0 + r]) if r < 3 else b"")
    return data + rows + b"\xff\xd9"


for name, args in (("leaf1", (1, 0x11, None)), ("leaf2x1", (3, 0x21, 6)), ("leaf0", (1, 0x11, 0))):
    seed(opl, name, bytes([2]) + struct.pack("<HH", 24, 0) + leaf(*args))

seed(sony, "huffman", bytes([0]) + struct.pack("<H", 64) + bytes([0]) + noise(400))
seed(sony, "block", bytes([1]) + struct.pack("<H", 64) + bytes([0]) + noise(400))
seed(sony, "curve", bytes([1]) + struct.pack("<H", 96) + bytes([6]) + struct.pack("<6H", 0, 100, 300, 700, 1500, 4095) + noise(400))

#!/usr/bin/python3
"""Seeds corpus folders for PanasonicCodecsFuzz and SamsungCodecsFuzz: random blocks and rows
behind each parameter byte. Generated at run time, never committed.
Usage: make_panasonic_samsung_corpus.py <panasonic corpus folder> <samsung corpus folder>
"""
import os
import random
import sys

pana, sams = sys.argv[1], sys.argv[2]
os.makedirs(pana, exist_ok=True)
os.makedirs(sams, exist_ok=True)
rng = random.Random(131)


def noise(n):
    return bytes(rng.randrange(256) for _ in range(n))


def seed(folder, name, head, data):
    with open(os.path.join(folder, name), "wb") as f:
        f.write(bytes(head) + data)


for split in range(4):
    seed(pana, f"packed{split}", [split << 2, 12, 140 & 0xFF, 0], noise(0x4000 + 300))
seed(pana, "packedlong", [4, 12, 0x40, 0x1F], noise(0x8000))
seed(pana, "unpacked12", [1, 12, 64, 0], noise(128) + bytes(40))
seed(pana, "unpacked14mm", [3, 14, 17, 0], bytes([0, 100, 0, 0, 0, 0, 1, 44]) * 8)
for codec in range(3):
    for width in (16, 10, 96):
        seed(sams, f"c{codec}w{width}", [codec, 1, width, 0], noise(16) + noise(width * 2))
seed(sams, "c2opt", [2, 2, 64, 0], bytes(9) + bytes([5, 0, 0, 0xE8, 3, 0, 0]) + noise(400))

#!/usr/bin/python3
"""Seeds a corpus folder for CanonCodecsFuzz: CR2 rows of two components and of the 4:2:2
layout, CRW blocks with and without low bits, and 10-bit words. Generated at run time, never
committed.
Usage: make_canon_corpus.py <corpus folder>
"""
import os
import random
import struct
import sys

out = sys.argv[1]
os.makedirs(out, exist_ok=True)
rng = random.Random(128)
COUNTS = [0, 2, 2, 2, 2, 2, 2, 2, 3, 0, 0, 0, 0, 0, 0, 0]
SYMBOLS = list(range(17))


def seed(name, codec, mm, param, word1, word2, count, dht, data):
    head = bytes([codec | (4 if mm else 0), param]) + struct.pack("<HHHH", word1, word2, count, len(dht))
    with open(os.path.join(out, name), "wb") as f:
        f.write(head + dht + data)


def noise(n):
    return bytes(rng.randrange(256) for _ in range(n))


def table(number, symbols):
    return bytes([number] + COUNTS + symbols)


DHT = table(0, SYMBOLS) + table(1, SYMBOLS[::-1])

# CR2: columns, initial predictor, request size. The entropy data is noise: every bit string
# decodes to something, so noise reaches deep into the row loops.
seed("cr2_2", 0, False, 2, 16, 1 << 11, 32, DHT, noise(400))
seed("cr2_422", 0, False, 4 | (1 << 3), 8, 1 << 14, 20, DHT, noise(400))
seed("cr2_420", 0, False, 6 | (3 << 3), 4, 1 << 14, 30, DHT, noise(400))
seed("cr2_4", 0, False, 4, 5, 1 << 13, 7, DHT, noise(200))
seed("cr2_stuffed", 0, False, 2, 16, 1 << 11, 32, DHT, b"\xff\x00" * 50 + noise(100))
# CRW: width, height, request size; with low bits the area width * height / 4 comes first.
for t in range(3):
    seed(f"crw_{t}", 1, False, t, 20, 16, 20, b"", noise(600))
    seed(f"crw_low_{t}", 2, False, t, 20, 16, 20, b"", noise(80 + 600))
seed("crw_eob", 1, False, 0, 64, 4, 64, b"", bytes([0x00, 0x00]) * 100)
# 10-bit words.
seed("ten_ii", 3, False, 0, 0, 0, 16, b"", noise(100))
seed("ten_mm", 3, True, 0, 0, 0, 13, b"", noise(100))

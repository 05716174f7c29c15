#!/usr/bin/python3
"""Seeds a corpus folder for FujiCodecsFuzz: compressed headers of 12- and 14-bit data with
random blocks (a narrower last block among them) and two-run rows. Generated at run time, never
committed.
Usage: make_fuji_corpus.py <corpus folder>
"""
import os
import random
import struct
import sys

out = sys.argv[1]
os.makedirs(out, exist_ok=True)
rng = random.Random(130)


def noise(n):
    return bytes(rng.randrange(256) for _ in range(n))


def seed(name, head, data):
    with open(os.path.join(out, name), "wb") as f:
        f.write(bytes(head) + data)


def compressed(bits, raw_width, block_size, blocks, block_bytes):
    header = struct.pack(">HBBBHHHHBH", 0x4953, 1, 0, bits, 12, raw_width, raw_width, block_size, blocks, 12)
    sizes = b"".join(struct.pack(">I", block_bytes) for _ in range(blocks))
    return header + sizes + b"".join(noise(block_bytes) for _ in range(blocks))


seed("c12", [0, 0, 0], compressed(12, 300, 128, 3, 600))
seed("c14", [0, 0, 0], compressed(14, 256, 128, 2, 600))
seed("c12narrow", [0, 0, 0], compressed(12, 45, 18, 3, 200))
seed("c12wide", [0, 0x40, 0x01], compressed(12, 64, 64, 1, 900))
seed("runs", [1, 40, 0], noise(160))
seed("runsmm", [3, 17, 0], noise(60))

#!/usr/bin/python3
"""Seeds a corpus folder for DngCodecsFuzz: packed 8-, 10- and 14-bit rows, PackBits runs and
Deflate streams under each predictor. Generated at run time, never committed.
Usage: make_dng_corpus.py <corpus folder>
"""
import os
import random
import sys
import zlib

out = sys.argv[1]
os.makedirs(out, exist_ok=True)
rng = random.Random(127)
PREDICTORS = [1, 2, 3, 34892, 34893, 34894, 34895]


def seed(name, codec, sample_type, mm, predictor_index, count, row_bytes, data):
    head = bytes([codec | (sample_type << 3), (predictor_index << 1) | (1 if mm else 0),
                  count & 0xFF, count >> 8, row_bytes & 0xFF, row_bytes >> 8])
    with open(os.path.join(out, name), "wb") as f:
        f.write(head + data)


def noise(n):
    return bytes(rng.randrange(256) for _ in range(n))


seed("u8", 0, 0, False, 0, 40, 40, noise(200))
seed("u8w", 0, 1, False, 0, 40, 40, noise(200))
seed("p10", 1, 1, False, 0, 13, 0, noise(200))
seed("p14", 2, 1, True, 0, 13, 0, noise(200))
seed("pb", 3, 0, False, 0, 32, 0, bytes([0x80, 0xFD, 7, 0x03, 1, 2, 3, 4]) * 10)
seed("pbw", 3, 1, True, 0, 16, 0, bytes([0x1F]) + noise(32))
for i, p in enumerate(PREDICTORS):
    for t, size in ((0, 1), (1, 2), (3, 4), (4, 2), (6, 4)):
        width = 17
        seed(f"zip{p}_{t}", 4, t, i % 2 == 1, i, width, width * size, zlib.compress(noise(width * size * 6)))

#!/usr/bin/python3
"""Seeds a corpus folder for DngJpegFuzz: small lossless JPEG frames (one and two components,
predictors 1 and 6, a restart interval, the 2x1 YCbCr layout). Generated at run time, never
committed.
Usage: make_dng_jpeg_corpus.py <corpus folder>
"""
import os
import random
import struct
import sys

out = sys.argv[1]
os.makedirs(out, exist_ok=True)
rng = random.Random(126)
COUNTS = [0, 2, 2, 2, 2, 2, 2, 2, 3, 0, 0, 0, 0, 0, 0, 0]
SYMBOLS = list(range(17))


def codes():
    table, code, k = {}, 0, 0
    for length in range(1, 17):
        for _ in range(COUNTS[length - 1]):
            table[SYMBOLS[k]] = (code, length)
            code += 1
            k += 1
        code <<= 1
    return table


class Bits:
    def __init__(self):
        self.out, self.acc, self.n = bytearray(), 0, 0

    def put(self, value, n):
        for i in range(n - 1, -1, -1):
            self.acc = (self.acc << 1) | ((value >> i) & 1)
            self.n += 1
            if self.n == 8:
                self.out.append(self.acc)
                if self.acc == 0xFF:
                    self.out.append(0)
                self.acc, self.n = 0, 0

    def pad(self):
        while self.n:
            self.put(1, 1)


def frame(width, height, nf, predictor, precision, restart=0, sampling=0x11):
    table = codes()
    head = bytearray(b"\xff\xd8")
    head += b"\xff\xc4" + struct.pack(">H", 2 + 1 + 16 + 17) + bytes([0]) + bytes(COUNTS) + bytes(SYMBOLS)
    if restart:
        head += b"\xff\xdd" + struct.pack(">HH", 4, restart)
    head += b"\xff\xc3" + struct.pack(">HBHHB", 8 + 3 * nf, precision, height, width, nf)
    for c in range(nf):
        head += bytes([c + 1, sampling if c == 0 else 0x11, 0])
    head += b"\xff\xda" + struct.pack(">HB", 6 + 2 * nf, nf)
    for c in range(nf):
        head += bytes([c + 1, 0])
    head += bytes([predictor, 0, 0])
    bits = Bits()
    for _ in range(width * height * nf):
        d = rng.randrange(-200, 200)
        m = abs(d)
        ssss = m.bit_length()
        code, length = table[ssss]
        bits.put(code, length)
        if ssss:
            bits.put(d if d >= 0 else d + (1 << ssss) - 1, ssss)
    bits.pad()
    return bytes(head + bits.out + b"\xff\xd9")


def seed(name, flags, count, data):
    with open(os.path.join(out, name), "wb") as f:
        f.write(bytes([flags, count & 0xFF, count >> 8]) + data)


seed("tile1", 1, 16 * 4, frame(16, 4, 1, 1, 12))
seed("strip2", 0, 10, frame(12, 5, 2, 6, 14))
seed("strip8bit", 4, 7, frame(9, 3, 1, 1, 16))
seed("restart", 1, 8 * 6, frame(8, 6, 1, 1, 12, restart=16))
seed("ycbcr", 0, 24, frame(8, 4, 3, 1, 15, sampling=0x21))

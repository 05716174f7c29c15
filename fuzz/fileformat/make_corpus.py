#!/usr/bin/python3
"""Seeds a corpus folder for FileFormatCodecsFuzz: for every target of the fuzzer, a few inputs
whose data is what that target expects (zlib streams, PackBits runs, packed samples, DHT-like
tables, stream programs). Generated at run time, never committed.
Usage: make_corpus.py <corpus folder>
"""
import os
import random
import struct
import sys
import zlib

out = sys.argv[1]
os.makedirs(out, exist_ok=True)
rng = random.Random(47)


def photo(n):
    return bytes((i // 3 + rng.randrange(9)) & 0xFF for i in range(n))


def packbits(data):
    res, p = bytearray(), 0
    while p < len(data):
        n = 1
        while p + n < len(data) and n < 128 and data[p + n] == data[p]:
            n += 1
        if n > 1:
            res += bytes([257 - n, data[p]])
        else:
            res += bytes([0, data[p]])
        p += n
    return bytes(res)


def seed(name, target, param, count, data, mm=False):
    head = bytes([target, (param << 1) | (1 if mm else 0), count & 0xFF, count >> 8])
    with open(os.path.join(out, name), "wb") as f:
        f.write(head + data)


# Plain samples and the raw packings.
for target in range(7):
    for t in (0, 1, 2, 7):
        seed(f"plain_{target}_{t}", target, t << 3, 64, photo(600), mm=bool(t & 1))
# Deflate: PNG (zlib and raw), PSD channels with and without prediction.
z = zlib.compress(photo(20000))
c = zlib.compressobj(6, zlib.DEFLATED, -15)
raw = c.compress(photo(20000)) + c.flush()
seed("png_zlib", 7, 0, 1000, z)
seed("png_raw", 7, 2, 1000, raw)
for target in (8, 9):
    for t in (0, 1, 7):
        seed(f"zip_{target}_{t}", target, t << 3, 500, z + z, mm=True)
seed("packbits", 10, 0, 300, packbits(photo(3000)))
seed("packbits16", 10, 1 << 3, 150, packbits(photo(3000)), mm=True)
# Layered-document tiles: zlib streams of whole tiles, with and without the header byte.
tile = photo(4096)
seed("nurvozip", 11, 4, 0, zlib.compress(tile) + zlib.compress(tile))
seed("nurvozippred", 12, 4, 0, zlib.compress(b"\0" + tile))
seed("nurvolossy", 12, 6, 0, zlib.compress(bytes(rng.randrange(-3, 4) & 0xFF for _ in range(4096))))
seed("nurvowide", 11, 4 | (8 << 3), 0, zlib.compress(photo(4096 * 8)), mm=True)
# The stream's own operations.
seed("stream", 13, 0, 0, bytes(rng.randrange(256) for _ in range(300)))
# Huffman: the JPEG luminance DC and AC tables.
dc = bytes([0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0]) + bytes(range(12))
ac_counts = bytes([0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7D])
seed("huffman_dc", 14, 0, 0, dc + photo(200))
seed("huffman_ac", 14, 0, 0, ac_counts + bytes(rng.randrange(256) for _ in range(162)) + photo(200))
# Encoders.
for param in range(6):
    seed(f"encode_{param}", 15, param | (1 << 3), 700, photo(5000))
print(len(os.listdir(out)))

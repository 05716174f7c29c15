#!/usr/bin/env python3
"""Seeds for TagsFileStructFuzz: small TIFF-structured blocks in both byte orders with image
directories, sub-directories, a thumbnail, an XMP packet and rational and text values."""
import os
import struct
import sys


def block(order):
    e = '<' if order == b'II' else '>'
    out = bytearray(order + struct.pack(e + 'HI', 42, 8))

    def directory(at, entries, nxt):
        need = at + 2 + 12 * len(entries) + 4
        out.extend(b'\0' * max(0, need - len(out)))
        struct.pack_into(e + 'H', out, at, len(entries))
        p = at + 2
        for tag, typ, count, field in entries:
            struct.pack_into(e + 'HHI', out, p, tag, typ, count)
            if typ == 3 and count <= 2:
                struct.pack_into(e + 'HH', out, p + 8, field & 0xffff, field >> 16)
            else:
                struct.pack_into(e + 'I', out, p + 8, field)
            p += 12
        struct.pack_into(e + 'I', out, p, nxt)

    def put(at, data):
        out.extend(b'\0' * max(0, at + len(data) - len(out)))
        out[at:at + len(data)] = data

    directory(8, [(256, 3, 1, 16), (270, 2, 8, 300), (282, 5, 1, 320), (306, 2, 20, 330),
                  (330, 4, 2, 360), (700, 1, 5, 380), (34004, 13, 1, 200)], 100)
    directory(100, [(513, 4, 1, 400), (514, 4, 1, 16), (37510, 7, 13, 420)], 0)
    directory(160, [(257, 3, 1, 8)], 0)
    directory(200, [(258, 3, 3, 440), (33424, 4, 1, 230)], 0)
    directory(230, [(1, 3, 1, 1)], 0)
    put(300, b'caption\0')
    put(320, struct.pack(e + 'II', 72, 1))
    put(330, b'2012:05:17 10:20:30\0')
    put(360, struct.pack(e + 'II', 160, 230))
    put(380, b'<x/>!')
    put(400, b'\xff\xd8' + b'J' * 12 + b'\xff\xd9')
    put(420, b'ASCII\0\0\0hello')
    put(440, struct.pack(e + 'HHH', 8, 8, 8))
    return bytes(out)


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for order in (b'II', b'MM'):
        with open(os.path.join(folder, 'seed-%s.tif' % order.decode()), 'wb') as f:
            f.write(block(order))


if __name__ == '__main__':
    main()

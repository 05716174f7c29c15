#!/usr/bin/env python3
"""Seeds for TagsFileStructFuzz and IPTCFuzz: small TIFF-structured blocks in both byte orders
with image directories, sub-directories, a thumbnail, an XMP packet, rational and text values,
EXIF, Interoperability and GPS directories, an IPTC entry and a private layer directory; and
IPTC record blocks with text, dates, times with zones, the UTF-8 designation and a value in the
extended length form; entries whose values cannot lie where they say."""
import os
import struct
import sys


class Tiff:
    """A TIFF header with the first directory at 8, directories and data placed at offsets.
    An entry's field is a number, or the bytes of an inline BYTE, ASCII or UNDEFINED value."""

    def __init__(self, order):
        self.e = '<' if order == b'II' else '>'
        self.out = bytearray(order + struct.pack(self.e + 'HI', 42, 8))

    def directory(self, at, entries, nxt):
        e, out = self.e, self.out
        need = at + 2 + 12 * len(entries) + 4
        out.extend(b'\0' * max(0, need - len(out)))
        struct.pack_into(e + 'H', out, at, len(entries))
        p = at + 2
        for tag, typ, count, field in entries:
            struct.pack_into(e + 'HHI', out, p, tag, typ, count)
            if isinstance(field, bytes):
                out[p + 8:p + 12] = field
            elif typ == 3 and count <= 2:
                struct.pack_into(e + 'HH', out, p + 8, field & 0xffff, field >> 16)
            else:
                struct.pack_into(e + 'I', out, p + 8, field)
            p += 12
        struct.pack_into(e + 'I', out, p, nxt)

    def put(self, at, data):
        self.out.extend(b'\0' * max(0, at + len(data) - len(self.out)))
        self.out[at:at + len(data)] = data


def block(order):
    t = Tiff(order)
    e, directory, put = t.e, t.directory, t.put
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
    return bytes(t.out)


def dataset(record, number, data):
    if len(data) < 0x8000:
        return struct.pack('>BBBH', 0x1c, record, number, len(data)) + data
    return struct.pack('>BBBHI', 0x1c, record, number, 0x8004, len(data)) + data


def iptc_blocks():
    plain = (dataset(1, 0, b'\0\4') + dataset(2, 0, b'\0\4') + dataset(2, 25, b'one')
             + dataset(2, 25, b'two') + dataset(2, 120, b'caption\0rest') + dataset(2, 55, b'20211231')
             + dataset(2, 60, b'143000+0200') + dataset(3, 10, b'skip') + dataset(2, 221, b'x'))
    utf8 = (dataset(1, 90, b'\x1b%G') + dataset(2, 105, 'Grüße'.encode()) + dataset(2, 63, b'101500')
            + dataset(2, 30, b'20000229') + dataset(1, 20, b'\0\1'))
    extended = dataset(2, 25, b'k') + dataset(2, 120, b'c' * 0x8000) + dataset(2, 116, b'(c)')
    return {'plain': plain, 'utf8': utf8, 'extended': extended}


def tagged(order):
    """IFD0 pointing to EXIF (with Interoperability), GPS, an IPTC block and a private layer
    directory chain."""
    t = Tiff(order)
    e, directory, put = t.e, t.directory, t.put
    iptc = iptc_blocks()['plain']
    directory(8, [(256, 3, 1, 16), (271, 2, 6, 600), (33723, 7, len(iptc), 720),
                  (34665, 4, 1, 100), (34853, 4, 1, 300), (51071, 4, 1, 400)], 0)
    directory(100, [(33434, 5, 1, 610), (36867, 2, 20, 620), (37510, 7, 16, 650),
                    (40965, 4, 1, 200), (37500, 7, 4, b'MNOT')], 0)
    directory(200, [(1, 2, 4, b'R98\0'), (2, 7, 4, b'0100')], 0)
    directory(300, [(0, 1, 4, b'\2\3\0\0'), (1, 2, 2, b'N\0\0\0'), (2, 5, 3, 670), (29, 2, 11, 690)], 360)
    directory(360, [(6, 5, 1, 670)], 0)
    directory(400, [(0xF002, 2, 4, b'bg\0\0'), (0xF00A, 3, 1, 255)], 450)
    directory(450, [(0xF003, 4, 1, 2), (0xF020, 3, 1, 1)], 0)
    put(600, b'Canon\0')
    put(610, struct.pack(e + 'II', 1, 250))
    put(620, b'2019:11:03 08:09:10\0')
    put(650, b'ASCII\0\0\0comment!')
    put(670, struct.pack(e + 'IIIIII', 59, 1, 30, 1, 1234, 100))
    put(690, b'2020:01:02\0')
    put(720, iptc)
    return bytes(t.out)


def impossible(order):
    """Entries whose values cannot be where they say, between good ones: a count of 0xFFFFFFFF,
    counts whose byte size wraps in 32 bits and an offset that wraps with its count, in IFD0,
    EXIF and GPS, and a UNICODE user comment in the block's byte order."""
    t = Tiff(order)
    e, directory, put = t.e, t.directory, t.put
    enc = 'utf-16-le' if order == b'II' else 'utf-16-be'
    comment = b'UNICODE\0' + 'Grüße'.encode(enc)
    directory(8, [(270, 2, 0xffffffff, 16), (271, 2, 5, 600), (272, 5, 0x20000000, 16), (306, 2, 20, 620),
                  (34665, 4, 1, 200), (34853, 4, 1, 400)], 0)
    directory(200, [(33434, 5, 1, 660), (37510, 3, 0x80000001, 16), (37510, 7, len(comment), 700),
                    (37386, 7, 8, 0xfffffffc)], 0)
    directory(400, [(0, 1, 4, b'\2\3\0\0'), (27, 7, 0xffffffff, 0xfffffff0), (1, 2, 2, b'N\0\0\0')], 0)
    put(600, b'Acme\0')
    put(620, b'2020:01:02 03:04:05\0')
    put(660, struct.pack(e + 'II', 1, 125))
    put(700, comment)
    return bytes(t.out)


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for order in (b'II', b'MM'):
        with open(os.path.join(folder, 'seed-%s.tif' % order.decode()), 'wb') as f:
            f.write(block(order))
        with open(os.path.join(folder, 'seed-tagged-%s.tif' % order.decode()), 'wb') as f:
            f.write(tagged(order))
        with open(os.path.join(folder, 'seed-impossible-%s.tif' % order.decode()), 'wb') as f:
            f.write(impossible(order))
    for name, data in iptc_blocks().items():
        with open(os.path.join(folder, 'seed-iptc-%s.bin' % name), 'wb') as f:
            f.write(data)


if __name__ == '__main__':
    main()

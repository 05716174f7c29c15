#!/usr/bin/python3
"""Seeds a corpus folder for FileFormatHDRFuzz: flat, run-length and plain pictures in every
orientation, with header variables. Generated at run time, never committed.
Usage: make_hdr_corpus.py <corpus folder>
"""
import os
import sys

out = sys.argv[1]
os.makedirs(out, exist_ok=True)


def rle_line(pixels):
    width = len(pixels)
    data = bytes((2, 2, width >> 8, width & 0xFF))
    for c in range(4):
        comp = [p[c] for p in pixels]
        x = 0
        while x < width:
            if x + 1 < width and comp[x] == comp[x + 1]:
                n = 2
                while n < 127 and x + n < width and comp[x + n] == comp[x]:
                    n += 1
                data += bytes((128 + n, comp[x]))
            else:
                n = 1
                while n < 127 and x + n < width and not (x + n + 1 < width and comp[x + n] == comp[x + n + 1]):
                    n += 1
                data += bytes((n,)) + bytes(comp[x:x + n])
            x += n
    return data


def picture(name, axes, lines, length, rle, header=b""):
    pixels = [[((x * 37 + y * 11) & 0xFF, (x // 3) * 20 & 0xFF, y * 40 & 0xFF, 120 + (x + y) % 16)
               for x in range(length)] for y in range(lines)]
    body = b"".join(rle_line(row) if rle else b"".join(bytes(p) for p in row) for row in pixels)
    text = (b"#?RADIANCE\n# seed\n" + header + b"FORMAT=32-bit_rle_rgbe\n\n"
            + f"{axes[0]} {lines} {axes[1]} {length}\n".encode() + body)
    with open(os.path.join(out, name), "wb") as f:
        f.write(text)


pairs = [("-Y", "+X"), ("-Y", "-X"), ("+Y", "-X"), ("+Y", "+X"),
         ("+X", "-Y"), ("+X", "+Y"), ("-X", "+Y"), ("-X", "-Y")]
for i, axes in enumerate(pairs):
    picture(f"flat{i + 1}.hdr", axes, 3, 5, False)
    picture(f"rle{i + 1}.hdr", axes, 4, 20, True)
picture("primaries.hdr", pairs[0], 6, 9, True,
        b"EXPOSURE=1.5\nPRIMARIES= 0.7 0.3 0.2 0.7 0.1 0.05 0.3127 0.329\nGAMMA=2.2\n")
picture("plain.hdr", pairs[0], 2, 4, False)
with open(os.path.join(out, "plain.hdr"), "ab") as f:
    f.write(b"\x01\x01\x01\x03")

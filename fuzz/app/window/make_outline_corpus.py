#!/usr/bin/python3
"""Seeds a corpus folder for OutlineFileFuzz: small PNG files of the kinds the outline reader
meets or refuses (indexed with a grey ramp or arbitrary colours, grey of 1 to 16 bits, grey with
alpha, RGB, interlaced, one pixel wide), written by PIL. Generated at run time, never committed.
Usage: make_outline_corpus.py <corpus folder>
"""
import os
import sys

from PIL import Image

out = sys.argv[1]
os.makedirs(out, exist_ok=True)


def ramp(w, h):
    return bytes(((x * 7 + y * 3) ^ (x * y)) & 0xFF for y in range(h) for x in range(w))


def save(image, name, **options):
    image.save(os.path.join(out, name), "PNG", **options)


for (w, h) in ((64, 48), (1, 33), (33, 1), (7, 5)):
    grey = Image.frombytes("L", (w, h), ramp(w, h))
    save(grey, "grey_%dx%d.png" % (w, h))
    indexed = Image.frombytes("P", (w, h), ramp(w, h))
    indexed.putpalette([c for i in range(256) for c in (i, i, i)])
    save(indexed, "ramp_%dx%d.png" % (w, h))
    colours = Image.frombytes("P", (w, h), ramp(w, h))
    colours.putpalette([c for i in range(256) for c in ((i * 53) & 0xFF, 255 - i, (i * 11) & 0xFF)])
    save(colours, "palette_%dx%d.png" % (w, h))

grey = Image.frombytes("L", (64, 48), ramp(64, 48))
save(grey, "interlaced.png", interlace=1)
save(grey.convert("1"), "mono.png")
save(grey.convert("I;16"), "grey16.png")
save(grey.convert("LA"), "grey_alpha.png")
save(grey.convert("RGB"), "rgb.png")
small = Image.frombytes("P", (16, 16), bytes(range(256)))
small.putpalette([c for i in range(16) for c in (i * 16, i * 16, i * 16)])
save(small, "short_palette.png", bits=4)

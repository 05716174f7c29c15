#!/usr/bin/python3
"""Seeds a corpus folder for FileFormatJPEGFuzz: small files by cjpeg and ImageMagick of every
kind the reader meets (grey, 4:2:0, 4:4:4, progressive, restart intervals, CMYK), with EXIF,
GPS, IPTC, XMP, a thumbnail, an ICC profile and comments added by exiftool, and hand-made
metadata segments (the IPTC record behind other resources among them). Generated at run time, never committed.
Usage: make_jpeg_corpus.py <corpus folder>
"""
import os
import struct
import subprocess
import sys
import tempfile

out = sys.argv[1]
os.makedirs(out, exist_ok=True)
tmp = tempfile.mkdtemp()


def pnm(name, w, h, channels):
    path = os.path.join(tmp, name)
    head = b"P5" if channels == 1 else b"P6"
    pixels = bytes((x * 7 + y * 13 + c * 50) & 0xFF for y in range(h) for x in range(w) for c in range(channels))
    with open(path, "wb") as f:
        f.write(head + b"\n%d %d\n255\n" % (w, h) + pixels)
    return path


rgb = pnm("a.ppm", 40, 24, 3)
grey = pnm("a.pgm", 33, 17, 1)
thumb = pnm("t.ppm", 16, 12, 3)
made = {
    "grey.jpg": ["cjpeg", "-outfile", None, grey],
    "420.jpg": ["cjpeg", "-outfile", None, rgb],
    "444.jpg": ["cjpeg", "-sample", "1x1", "-outfile", None, rgb],
    "prog.jpg": ["cjpeg", "-progressive", "-outfile", None, rgb],
    "rst.jpg": ["cjpeg", "-restart", "1B", "-outfile", None, rgb],
    "thumb.jpg": ["cjpeg", "-outfile", None, thumb],
}
for name, cmd in made.items():
    cmd[cmd.index(None)] = os.path.join(out, name)
    subprocess.run(cmd, check=True)
subprocess.run(["convert", rgb, "-colorspace", "CMYK", os.path.join(out, "cmyk.jpg")], check=True)

meta = os.path.join(out, "meta.jpg")
with open(os.path.join(out, "420.jpg"), "rb") as src, open(meta, "wb") as dst:
    dst.write(src.read())
subprocess.run(["exiftool", "-q", "-overwrite_original", "-Make=Acme", "-Artist=Someone", "-Orientation#=6",
                "-XResolution=300", "-YResolution=300", "-ResolutionUnit=inches", "-GPSLatitude=48.5",
                "-IPTC:Keywords=one", "-XMP-dc:Title=T", "-Comment=hello",
                "-ThumbnailImage<=" + os.path.join(out, "thumb.jpg"),
                "-ICC_Profile<=/usr/share/color/icc/colord/AdobeRGB1998.icc", meta], check=True)


def segment(marker, payload):
    return bytes((0xFF, marker)) + struct.pack(">H", len(payload) + 2) + payload


with open(os.path.join(out, "444.jpg"), "rb") as f:
    base = f.read()
handmade = (segment(0xED, b"Photoshop 3.0\0" + b"8BIM\x04\x04\0\0" + struct.pack(">I", 9) + b"\x1c\x02\x19\x00\x04abcd\0")
            + segment(0xE2, b"ICC_PROFILE\0\x02\x02" + b"x" * 20) + segment(0xE2, b"ICC_PROFILE\0\x01\x02" + b"y" * 20)
            + segment(0xE1, b"http://ns.adobe.com/xap/1.0/\0<x/>") + segment(0xFE, b"A\xe9"))
with open(os.path.join(out, "segments.jpg"), "wb") as f:
    f.write(base[:2] + handmade + base[2:])

# The IPTC record behind other Photoshop resources: a resolution resource and one with an odd
# name and odd size; then a resource that claims more than its segment holds.
iptc = b"\x1c\x02\x5a\x00\x03Ulm"
resources = (b"8BIM\x03\xed\0\0" + struct.pack(">I", 16) + b"\1" * 16
             + b"8BIM\x04\x25\x02ab\0" + struct.pack(">I", 3) + b"xyz\0"
             + b"8BIM\x04\x04\0\0" + struct.pack(">I", len(iptc)) + iptc)
claims = b"8BIM\x03\xed\0\0" + struct.pack(">I", 0x7FFFFFFF) + b"\1" * 16 + b"8BIM\x04\x04\0\0" + iptc
with open(os.path.join(out, "iptc-behind.jpg"), "wb") as f:
    f.write(base[:2] + segment(0xED, b"Photoshop 3.0\0" + resources) + segment(0xED, b"Photoshop 3.0\0" + claims)
            + base[2:])

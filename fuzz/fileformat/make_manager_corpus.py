#!/usr/bin/python3
"""Seeds a corpus folder for FileFormatManagerFuzz: small JPEG (grey, colour, progressive, with
EXIF), BMP, PNG and TIFF files made by PIL, each behind a first byte that names it by its own
extension, by a wrong one, by an unknown one and by none. Generated at run time, never
committed.
Usage: make_manager_corpus.py <corpus folder>
"""
import io
import os
import sys

from PIL import Image

out = sys.argv[1]
os.makedirs(out, exist_ok=True)

# Indexes into the fuzz target's extension table.
JPG, BMP, PNG, TIF, NEF, XYZ, NONE = 0, 2, 3, 4, 6, 14, 15


def encoded(image, fmt, **options):
    buffer = io.BytesIO()
    image.save(buffer, fmt, **options)
    return buffer.getvalue()


rgb = Image.new("RGB", (13, 7))
rgb.putdata([((x * 19) & 255, (y * 37) & 255, (x * y * 5) & 255) for y in range(7) for x in range(13)])
grey = rgb.convert("L")
exif = Image.Exif()
exif[0x0112] = 6  # orientation
exif[0x0132] = "2024:01:02 03:04:05"

files = {
    "jpeg_rgb": (JPG, encoded(rgb, "JPEG", quality=80)),
    "jpeg_grey": (JPG, encoded(grey, "JPEG")),
    "jpeg_progressive": (JPG, encoded(rgb, "JPEG", progressive=True)),
    "jpeg_exif": (JPG, encoded(rgb, "JPEG", exif=exif.tobytes())),
    "bmp_rgb": (BMP, encoded(rgb, "BMP")),
    "bmp_grey": (BMP, encoded(grey, "BMP")),
    "png_rgb": (PNG, encoded(rgb, "PNG")),
    "tiff_rgb": (TIF, encoded(rgb, "TIFF")),
}
for name, (own, data) in files.items():
    for ext in sorted({own, JPG, NEF, XYZ, NONE}):
        with open(os.path.join(out, "%s_%d" % (name, ext)), "wb") as f:
            f.write(bytes([ext]) + data)
with open(os.path.join(out, "empty"), "wb") as f:
    f.write(bytes([JPG]))

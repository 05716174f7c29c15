#!/usr/bin/python3
"""BMP fixtures written byte by byte after the published layouts, and PIL's reference decode.

  bmp_reference.py make <folder> [profile.icc]   writes the fixtures listed in FIXTURES
  bmp_reference.py decode <file.bmp> <out.raw>   PIL's decode as "W H MODE\\n" + RGBA bytes
"""
import struct
import sys


def file_header(size, offset):
    return b"BM" + struct.pack("<IHHI", size, 0, 0, offset)


def info40(w, h, bits, compression=0, image_size=0, ppm=(2835, 2835), colors=0):
    return struct.pack("<IiiHHIIiiII", 40, w, h, 1, bits, compression, image_size, ppm[0], ppm[1], colors, 0)


def v4_tail(masks, cs_type=0x73524742):
    return struct.pack("<IIII", *masks) + struct.pack("<I", cs_type) + bytes(36) + bytes(12)


def header(size_field, w, h, bits, compression, masks=(0, 0, 0, 0), cs_type=0x73524742,
           intent=4, profile=(0, 0), colors=0):
    """An info header of 40, 108 or 124 bytes."""
    out = struct.pack("<IiiHHIIiiII", size_field, w, h, 1, bits, compression, 0, 2835, 2835, colors, 0)
    if size_field >= 108:
        out += v4_tail(masks, cs_type)
    if size_field >= 124:
        out += struct.pack("<IIII", intent, profile[0], profile[1], 0)
    return out


def pad4(row):
    return row + bytes((-len(row)) % 4)


def pattern(x, y, k):
    return (x * 37 + y * 91 + k * 53 + x * y * 7) & 0xFF


def bmp(info, pixel_data, palette=b"", extra=b"", offset=None):
    off = 14 + len(info) + len(palette) + len(extra) if offset is None else offset
    body = info + palette + extra
    gap = bytes(off - 14 - len(body))
    data = body + gap + pixel_data
    return file_header(14 + len(data), off) + data


def rgb24_rows(w, h, top_down=False):
    rows = []
    for y in range(h):
        row = b"".join(bytes((pattern(x, y, 2), pattern(x, y, 1), pattern(x, y, 0))) for x in range(w))
        rows.append(pad4(row))
    # rows[y] is image row y; bottom-up files store the last row first
    return b"".join(rows if top_down else reversed(rows))


def top_down_24():
    w, h = 13, 6
    return bmp(info40(w, -h, 24), rgb24_rows(w, h, True))


def bitfields16_565():
    w, h = 11, 5
    masks = struct.pack("<III", 0xF800, 0x07E0, 0x001F)
    rows = []
    for y in range(h):
        row = b"".join(struct.pack("<H", (pattern(x, y, 0) * 257 + x) & 0xFFFF) for x in range(w))
        rows.append(pad4(row))
    return bmp(info40(w, h, 16, 3), b"".join(reversed(rows)), extra=masks)


def bitfields16_555_v4():
    # The masks live in the 108-byte header; the pixel data follows it directly.
    w, h = 10, 4
    rows = []
    for y in range(h):
        row = b"".join(struct.pack("<H", (pattern(x, y, 1) * 129) & 0x7FFF) for x in range(w))
        rows.append(pad4(row))
    info = header(108, w, h, 16, 3, masks=(0x7C00, 0x03E0, 0x001F, 0))
    return bmp(info, b"".join(reversed(rows)))


def bitfields32(size_field):
    w, h = 9, 7
    rows = []
    for y in range(h):
        row = b"".join(bytes((pattern(x, y, 2), pattern(x, y, 1), pattern(x, y, 0), (x * 29 + y * 3) & 0xFF))
                       for x in range(w))
        rows.append(row)
    info = header(size_field, w, h, 32, 3, masks=(0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000))
    return bmp(info, b"".join(reversed(rows)))


def rgb32_reserved():
    # 32-bit pixels behind a 40-byte header, their fourth bytes not all 0: reserved, not alpha.
    w, h = 7, 4
    rows = [b"".join(bytes((pattern(x, y, 2), pattern(x, y, 1), pattern(x, y, 0), pattern(x, y, 3)))
                     for x in range(w)) for y in range(h)]
    return bmp(info40(w, h, 32), b"".join(reversed(rows)))


def rle4():
    # 13 x 5, 16 colours: odd runs, word-sized absolute runs at even and odd places, an end of
    # line mid-row and end of bitmap after the last row. (Odd absolute runs, deltas and an end
    # of bitmap inside the last row are outside what PIL decodes; the codec tests hold them.)
    w, h = 13, 5
    palette = b"".join(bytes((i * 16, 255 - i * 16, (i * 85) & 0xFF, 0)) for i in range(16))
    rows = [
        bytes((13, 0x12)) + bytes((0, 0)),                                      # 1 2 1 2 ...
        bytes((0, 8, 0x34, 0x56, 0x78, 0x9A)) + bytes((5, 0xAB)) + bytes((0, 0)),
        bytes((4, 0xFF)) + bytes((0, 0)),                                       # then zeros
        bytes((3, 0x9C)) + bytes((0, 4, 0xE1, 0xD2)) + bytes((6, 0x55)) + bytes((0, 0)),
        bytes((13, 0x77)) + bytes((0, 1)),
    ]
    return bmp(info40(w, h, 4, 2, colors=16), b"".join(rows), palette=palette)


def v5_embedded_profile(profile):
    # A 124-byte header whose profile lies at data offset 200 (file offset 214).
    w, h = 6, 3
    pixels = rgb24_rows(w, h)
    info = header(124, w, h, 24, 0, cs_type=0x4D424544, profile=(200, len(profile)))
    body = info + bytes(200 - len(info)) + profile
    offset = 14 + len(body)
    offset += (-offset) % 4
    return bmp(info, pixels, extra=bytes(200 - len(info)) + profile, offset=offset)


def v5_srgb(intent):
    w, h = 4, 2
    return bmp(header(124, w, h, 24, 0, cs_type=0x73524742, intent=intent), rgb24_rows(w, h))


FIXTURES = {
    "topdown24.bmp": top_down_24,
    "bf16_565.bmp": bitfields16_565,
    "bf16_555_v4.bmp": bitfields16_555_v4,
    "bf32_v4.bmp": lambda: bitfields32(108),
    "bf32_v5.bmp": lambda: bitfields32(124),
    "rgb32_reserved.bmp": rgb32_reserved,
    "rle4.bmp": rle4,
    "v5_srgb_graphics.bmp": lambda: v5_srgb(2),
}


def make(folder, profile_path=None):
    for name, build in FIXTURES.items():
        with open(f"{folder}/{name}", "wb") as f:
            f.write(build())
    if profile_path:
        with open(profile_path, "rb") as f:
            profile = f.read()
        with open(f"{folder}/v5_profile.bmp", "wb") as f:
            f.write(v5_embedded_profile(profile))


def decode(path, out):
    from PIL import Image
    im = Image.open(path)
    mode = im.mode
    rgba = im.convert("RGBA")
    with open(out, "wb") as f:
        f.write(f"{im.size[0]} {im.size[1]} {mode}\n".encode())
        f.write(rgba.tobytes())


if __name__ == "__main__":
    if sys.argv[1] == "make":
        make(sys.argv[2], sys.argv[3] if len(sys.argv) > 3 else None)
    elif sys.argv[1] == "decode":
        decode(sys.argv[2], sys.argv[3])
    else:
        sys.exit(2)

#!/usr/bin/python3
"""PNG fixtures (by PIL, and by an encoder here for what PIL does not write) and PIL's decode.

  png_reference.py make <folder>                 writes the fixtures, prints their names
  png_reference.py decode <file.png> <out.raw>   PIL's decode as "W H E\\n" + 16-bit RGBA samples
                                                 (big-endian), tRNS keys replaced by bKGD; E is
                                                 1 when PIL kept only 8 bits of each sample
  png_reference.py check <file.png> <in.raw>     exits 0 when PIL's decode of a written file
                                                 equals the "W H C D\\n" + samples given
"""
import io
import struct
import sys
import zlib

from PIL import Image

PASSES = [(0, 8, 0, 8), (0, 8, 4, 8), (4, 8, 0, 4), (0, 4, 2, 4), (2, 4, 0, 2), (0, 2, 1, 2), (1, 2, 0, 1)]
CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def pack(samples, depth):
    if depth == 16:
        return b"".join(struct.pack(">H", s) for s in samples)
    if depth == 8:
        return bytes(samples)
    out, acc, bits = bytearray(), 0, 0
    for s in samples:
        acc = (acc << depth) | s
        bits += depth
        if bits == 8:
            out.append(acc)
            acc, bits = 0, 0
    if bits:
        out.append(acc << (8 - bits))
    return bytes(out)


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def filtered(line, prior, bpp, kind):
    out = bytearray([kind])
    for i, v in enumerate(line):
        a = line[i - bpp] if i >= bpp else 0
        b = prior[i]
        c = prior[i - bpp] if i >= bpp else 0
        pred = [0, a, b, (a + b) // 2, paeth(a, b, c)][kind]
        out.append((v - pred) & 0xFF)
    return bytes(out)


def image_data(w, h, depth, ctype, pixels, interlace):
    """pixels[y][x] is a tuple of samples; lines use filter types 0 to 4 in turn."""
    spp = CHANNELS[ctype]
    bpp = max(1, depth * spp // 8)
    raw = bytearray()
    passes = PASSES if interlace else [(0, 1, 0, 1)]
    n = 0
    for rs, rstep, cs, cstep in passes:
        cols = list(range(cs, w, cstep))
        rows = list(range(rs, h, rstep))
        if not cols or not rows:
            continue
        prior = None
        for y in rows:
            line = pack([s for x in cols for s in pixels[y][x]], depth)
            if prior is None:
                prior = bytes(len(line))
            raw += filtered(line, prior, bpp, n % 5)
            n += 1
            prior = line
    return zlib.compress(bytes(raw), 9)


def png(w, h, depth, ctype, pixels, interlace=0, before=b"", split=None, between=b"", cgbi=False):
    ihdr = struct.pack(">IIBBBBB", w, h, depth, ctype, 0, 0, interlace)
    data = image_data(w, h, depth, ctype, pixels, interlace)
    if cgbi:
        data = data[2:-4]
    if split:
        parts = [data[i:i + split] for i in range(0, len(data), split)]
        idat = chunk(b"IDAT", parts[0]) + between + chunk(b"IDAT", b"")
        idat += b"".join(chunk(b"IDAT", p) for p in parts[1:])
    else:
        idat = chunk(b"IDAT", data)
    head = chunk(b"CgBI", b"\x50\x00\x20\x02") if cgbi else b""
    return b"\x89PNG\r\n\x1a\n" + head + chunk(b"IHDR", ihdr) + before + idat + chunk(b"IEND", b"")


def pattern(x, y, k, depth):
    return (x * 37 + y * 91 + k * 53 + x * y * 7) % (1 << depth)


def picture(w, h, depth, ctype):
    spp = CHANNELS[ctype]
    return [[tuple(pattern(x, y, k, depth) for k in range(spp)) for x in range(w)] for y in range(h)]


def grey_ramp(depth, count=None, off=False):
    n = count or (1 << depth)
    step = 255 // ((1 << depth) - 1)
    entries = [(i * step,) * 3 for i in range(n)]
    if off:
        entries[1] = (entries[1][0] + 1, entries[1][1], entries[1][2])
    return b"".join(bytes(e) for e in entries)


def fixtures():
    out = {}
    w, h = 13, 11
    legal = [(0, 1), (0, 2), (0, 4), (0, 8), (0, 16), (2, 8), (2, 16), (3, 1), (3, 2), (3, 4), (3, 8),
             (4, 8), (4, 16), (6, 8), (6, 16)]
    for ctype, depth in legal:
        for interlace in (0, 1):
            pixels = picture(w, h, depth if ctype != 3 else min(depth, 4), ctype)
            before = b""
            if ctype == 3:
                n = min(1 << depth, 16)
                before = chunk(b"PLTE", b"".join(bytes(((i * 40) % 256, (i * 90) % 256, (255 - i * 7) % 256))
                                                 for i in range(n)))
                pixels = [[(p[0] % n,) for p in row] for row in pixels]
            name = "t%d_d%d_i%d" % (ctype, depth, interlace)
            out[name] = png(w, h, depth, ctype, pixels, interlace, before)
            # tRNS for each type that takes one.
            if ctype == 0 and depth <= 8:
                key = pixels[2][3][0]
                out[name + "_trns"] = png(w, h, depth, ctype, pixels, interlace,
                                          before + chunk(b"tRNS", struct.pack(">H", key)))
                out[name + "_trns_bkgd"] = png(w, h, depth, ctype, pixels, interlace,
                                               before + chunk(b"tRNS", struct.pack(">H", key))
                                               + chunk(b"bKGD", struct.pack(">H", (1 << depth) - 1)))
            if ctype == 2 and depth == 8:
                key = pixels[2][3]
                out[name + "_trns"] = png(w, h, depth, ctype, pixels, interlace,
                                          chunk(b"tRNS", struct.pack(">HHH", *key)))
                out[name + "_trns_bkgd"] = png(w, h, depth, ctype, pixels, interlace,
                                               chunk(b"tRNS", struct.pack(">HHH", *key))
                                               + chunk(b"bKGD", struct.pack(">HHH", 200, 100, 50)))
            if ctype == 3:
                out[name + "_trns"] = png(w, h, depth, ctype, pixels, interlace,
                                          before + chunk(b"tRNS", bytes([0, 128, 30])))
    # Grey-ramp palettes: exact ramps load as grey, one entry off as RGB.
    for depth, count, off in ((4, None, False), (4, None, True), (8, 16, False), (8, 16, True)):
        pixels = [[((x + y) % 16,) for x in range(w)] for y in range(h)]
        name = "ramp_d%d_%s" % (depth, "off" if off else "exact")
        out[name] = png(w, h, depth, 3, pixels, 0, chunk(b"PLTE", grey_ramp(depth, count, off)))
    rgb = picture(w, h, 8, 2)
    out["srgb"] = png(w, h, 8, 2, rgb, 0, chunk(b"sRGB", b"\x00"))
    chrm = struct.pack(">8I", 31270, 32900, 65000, 33000, 30000, 60000, 15000, 6000)
    out["chrm"] = png(w, h, 8, 2, rgb, 0, chunk(b"cHRM", chrm))
    out["chrm_gama"] = png(w, h, 8, 2, rgb, 0, chunk(b"cHRM", chrm) + chunk(b"gAMA", struct.pack(">I", 45455)))
    out["split"] = png(w, h, 8, 2, rgb, 0, split=40,
                       between=chunk(b"tEXt", b"Comment\x00between the image data"))
    out["cgbi"] = png(w, h, 8, 6, picture(w, h, 8, 6), 0, cgbi=True)
    # PIL's own files.
    for mode in ("1", "L", "LA", "RGB", "RGBA", "I;16", "P"):
        img = Image.new("RGBA", (w, h))
        img.putdata([tuple(pattern(x, y, k, 8) for k in range(4)) for y in range(h) for x in range(w)])
        if mode == "I;16":
            conv = Image.new("I;16", (w, h))
            conv.putdata([pattern(x, y, 0, 16) for y in range(h) for x in range(w)])
        elif mode == "P":
            conv = img.convert("RGB").quantize(16)
        else:
            conv = img.convert(mode)
        buf = io.BytesIO()
        conv.save(buf, "PNG")
        out["pil_" + mode.replace(";", "")] = buf.getvalue()
    return out


def chunks(data):
    at, found = 8, {}
    while at + 8 <= len(data):
        n, kind = struct.unpack(">I4s", data[at:at + 8])
        found.setdefault(kind, data[at + 8:at + 8 + n])
        at += 12 + n
    return found


def decode16(path):
    """16-bit RGBA samples of PIL's decode, with our rule for tRNS keys and bKGD."""
    data = open(path, "rb").read()
    found = chunks(data)
    depth, ctype = found[b"IHDR"][8], found[b"IHDR"][9]
    img = Image.open(path)
    img.load()
    w, h = img.size
    wide = img.mode in ("I", "I;16", "I;16B")
    if wide:
        values = list(img.getdata())
        alpha = [65535] * len(values)
        if b"tRNS" in found and ctype == 0:
            key = struct.unpack(">H", found[b"tRNS"][:2])[0]
            alpha = [0 if v == key else 65535 for v in values]
        px = [(v, v, v, a) for v, a in zip(values, alpha)]
    elif ctype == 0 and depth < 8 and b"tRNS" in found:
        # PIL widens the samples but not the key: the key is compared at the file's depth.
        key = struct.unpack(">H", found[b"tRNS"][:2])[0] * (255 // ((1 << depth) - 1))
        px = [(v * 257,) * 3 + (0 if v == key else 65535,) for v in img.convert("L").getdata()]
    else:
        rgba = img.convert("RGBA")
        px = [tuple(c * 257 for c in p) for p in rgba.getdata()]
    if b"bKGD" in found and b"tRNS" in found and ctype in (0, 2):
        bg = found[b"bKGD"]
        scale = 255 // ((1 << depth) - 1) if depth < 8 else 1
        vals = struct.unpack(">HHH", bg) if len(bg) == 6 else struct.unpack(">H", bg) * 3
        vals = [(v * scale) * 257 if depth <= 8 else v for v in vals]
        px = [(vals[0], vals[1], vals[2], 65535) if p[3] == 0 else p for p in px]
    return w, h, px


def coarse(path):
    """PIL keeps 8 bits of 16-bit colour and grey-alpha images."""
    return found_depth(path) == 16 and Image.open(path).mode in ("RGB", "RGBA", "LA", "L")


def main():
    if sys.argv[1] == "make":
        for name, data in fixtures().items():
            with open("%s/%s.png" % (sys.argv[2], name), "wb") as f:
                f.write(data)
            print(name)
    elif sys.argv[1] == "decode":
        w, h, px = decode16(sys.argv[2])
        with open(sys.argv[3], "wb") as f:
            f.write(b"%d %d %d\n" % (w, h, coarse(sys.argv[2])))
            f.write(b"".join(struct.pack(">4H", *p) for p in px))
    elif sys.argv[1] == "check":
        w, h, px = decode16(sys.argv[2])
        raw = open(sys.argv[3], "rb").read()
        head, body = raw.split(b"\n", 1)
        ew, eh = map(int, head.split()[:2])
        expected = [struct.unpack(">4H", body[i:i + 8]) for i in range(0, len(body), 8)]
        # Compared at the precision PIL decodes to.
        eight = coarse(sys.argv[2])
        if (w, h) != (ew, eh):
            sys.exit("size %dx%d, expected %dx%d" % (w, h, ew, eh))
        for i, (p, e) in enumerate(zip(px, expected)):
            q = tuple(v >> 8 for v in e) if eight else e
            r = tuple(v >> 8 for v in p) if eight else p
            if q != r:
                sys.exit("pixel %d: PIL %s, expected %s" % (i, p, e))


def found_depth(path):
    return chunks(open(path, "rb").read())[b"IHDR"][8]


if __name__ == "__main__":
    main()

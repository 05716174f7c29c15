#!/usr/bin/python3
"""Seeds a corpus folder for FileFormatPSDFuzz: small PSD and PSB files laid out from the
published format in every colour mode, depth and compression the reader takes, with image
resources of every kind it handles, and ImageMagick's files when it is installed.
Generated at run time, never committed.
Usage: make_psd_corpus.py <corpus folder>
"""
import io
import math
import os
import shutil
import struct
import subprocess
import sys
import zlib

out = sys.argv[1]
os.makedirs(out, exist_ok=True)


def packbits(row):
    res, i = b"", 0
    while i < len(row):
        run = 1
        while i + run < len(row) and run < 128 and row[i + run] == row[i]:
            run += 1
        if run >= 2:
            res += struct.pack("b", 1 - run) + row[i:i + 1]
            i += run
            continue
        start = i
        while i < len(row) and i - start < 128 and not (i + 1 < len(row) and row[i + 1] == row[i]):
            i += 1
        if i == start:
            i += 1
        res += struct.pack("B", i - start - 1) + row[start:i]
    return res


def predicted(row, depth):
    if depth == 8:
        return bytes([row[0]] + [(row[i] - row[i - 1]) & 0xFF for i in range(1, len(row))])
    if depth == 16:
        v = struct.unpack(">%dH" % (len(row) // 2), row)
        return struct.pack(">%dH" % len(v), *([v[0]] + [(v[i] - v[i - 1]) & 0xFFFF for i in range(1, len(v))]))
    w = len(row) // 4
    planes = bytes(row[4 * x + b] for b in range(4) for x in range(w))
    return bytes([planes[0]] + [(planes[i] - planes[i - 1]) & 0xFF for i in range(1, len(planes))])


def image_data(rows, compression, version, depth):
    data = struct.pack(">H", compression)
    if compression == 1:
        fmt = ">I" if version == 2 else ">H"
        data += b"".join(struct.pack(fmt, len(packbits(r))) for r in rows)
        data += b"".join(packbits(r) for r in rows)
    elif compression in (2, 3):
        data += zlib.compress(b"".join(predicted(r, depth) if compression == 3 else r for r in rows))
    else:
        data += b"".join(rows)
    return data


def resource(rid, data, name=b""):
    block = b"8BIM" + struct.pack(">HB", rid, len(name)) + name + (b"\0" if len(name) % 2 == 0 else b"")
    return block + struct.pack(">I", len(data)) + data + (b"\0" if len(data) % 2 else b"")


def psd(mode, depth, channels, w, h, rows, compression=0, version=1, resources=(), cmd=b"", layers=b""):
    head = b"8BPS" + struct.pack(">H6xHIIHH", version, channels, h, w, depth, mode)
    res = b"".join(resource(*r) for r in resources) or resource(1046, b"\0\1")
    lw = ">Q" if version == 2 else ">I"
    return (head + struct.pack(">I", len(cmd)) + cmd + struct.pack(">I", len(res)) + res +
            struct.pack(lw, len(layers)) + layers + image_data(rows, compression, version, depth))


def rows_of(channels, h, row_bytes, seed):
    return [bytes(((c * 31 + y * 7 + x * seed) & 0xFF) for x in range(row_bytes))
            for c in range(channels) for y in range(h)]


def write(name, data):
    with open(os.path.join(out, name), "wb") as f:
        f.write(data)


W, H = 9, 5
for version in (1, 2):
    ext = "psb" if version == 2 else "psd"
    for compression in (0, 1, 2, 3):
        for mode, colours in ((1, 1), (3, 3), (4, 4), (9, 3)):
            for depth in (8, 16, 32):
                rb = W * depth // 8
                write(f"m{mode}_d{depth}_c{compression}.{ext}",
                      psd(mode, depth, colours, W, H, rows_of(colours, H, rb, 3), compression, version))
    # Bitmap and indexed with a transparency index.
    write(f"bitmap.{ext}", psd(0, 1, 1, W, H, rows_of(1, H, (W + 7) // 8, 5), 1, version))
    palette = bytes(range(256)) + bytes(255 - i for i in range(256)) + bytes(i // 2 for i in range(256))
    write(f"indexed.{ext}", psd(2, 8, 1, W, H, rows_of(1, H, W, 1), 1, version, [(1047, struct.pack(">h", 5))],
                                cmd=palette))

# Resources of every kind handled, over an RGB file with alpha identifier 0.
guides = struct.pack(">IIII", 1, 576, 576, 2) + struct.pack(">iB", 3200, 1) + struct.pack(">iB", 1616, 0)
resolution = struct.pack(">IHHIHH", 300 << 16, 1, 1, 300 << 16, 2, 1)
tiff = b"MM\0*" + struct.pack(">IH", 8, 1) + struct.pack(">HHII", 0x010F, 2, 4, 0x41424300) + b"\0\0\0\0"
iptc = b"\x1c\x02\x78" + struct.pack(">H", 3) + b"abc"
xmp = b"<x:xmpmeta xmlns:x='adobe:ns:meta/'></x:xmpmeta>"
thumb = b""
try:
    from PIL import Image
    buf = io.BytesIO()
    Image.new("RGB", (16, 12), (200, 10, 10)).save(buf, "JPEG")
    jpeg = buf.getvalue()
    thumb = struct.pack(">IIIIIIHH", 1, 16, 12, 48, 48 * 12, len(jpeg), 24, 1) + jpeg
except ImportError:
    pass
resources = [(1005, resolution), (1024, b"\0\1"), (1026, b"\0\1\0\2"), (1028, iptc), (1032, guides),
             (1039, b"\0" * 40), (1053, struct.pack(">II", 0, 7)), (1058, tiff), (1060, xmp),
             (1069, struct.pack(">HI", 1, 3)), (4000, b"xyz", b"name")]
if thumb:
    resources.append((1036, thumb))
write("resources.psd", psd(3, 8, 4, W, H, rows_of(4, H, W, 9), 1, 1, resources))
# A layer section whose count is negative, in the layer information and in an "Lr16" block.
write("negative_count.psd", psd(3, 8, 4, W, H, rows_of(4, H, W, 2), 0, 1,
                                layers=struct.pack(">Ih", 2, -1) + struct.pack(">I", 0)))
lr16 = struct.pack(">II", 0, 0) + b"8BIMLr16" + struct.pack(">Ih2x", 4, -1)
write("lr16.psb", psd(3, 16, 4, W, H, rows_of(4, H, 2 * W, 2), 1, 2, layers=b"\0" * 4 + lr16))


# Layered files: records with their items, a group, a mask, blend-if ranges and an Invert layer.
def record(rect, channels, name, items=b"", mask=b"", ranges=b"", flags=0, key=b"norm"):
    """channels: (id, data with its compression word)"""
    out = struct.pack(">iiiiH", *rect, len(channels))
    for cid, data in channels:
        out += struct.pack(">hI", cid, len(data))
    extra = struct.pack(">I", len(mask)) + mask + struct.pack(">I", len(ranges)) + ranges
    extra += bytes([len(name)]) + name + b"\0" * (len(name) // 4 * 4 + 3 - len(name)) + items
    return out + b"8BIM" + key + bytes([255, 0, flags, 0]) + struct.pack(">I", len(extra)) + extra


def item(key, data):
    return b"8BIM" + key + struct.pack(">I", len(data)) + data


def layered(records, data):
    info = struct.pack(">h", -len(records)) + b"".join(records) + data
    if len(info) % 2:
        info += b"\0"
    return struct.pack(">I", len(info)) + info + struct.pack(">I", 0)


pix = [(c, b"\0\0" + bytes([c * 40 + 60] * 4)) for c in (-1, 0, 1, 2)]
empty = [(c, b"\0\0") for c in (-1, 0, 1, 2)]
masked = pix + [(-2, b"\0\0" + bytes([128] * 9))]
luni = item(b"luni", struct.pack(">I", 2) + "Hi".encode("utf-16-be"))
recs = [record((0, 0, 2, 2), pix, b"Base", luni + item(b"lyid", struct.pack(">I", 3))),
        record((0, 0, 0, 0), empty, b"</Layer group>", item(b"lsct", struct.pack(">I", 3))),
        record((1, 1, 3, 3), masked, b"Masked", item(b"brst", struct.pack(">I", 0)),
               mask=struct.pack(">iiiiBB2x", -1, -1, 2, 2, 255, 0),
               ranges=bytes([10, 20, 255, 255, 0, 0, 255, 255]) * 5),
        record((0, 0, 2, 2), pix, b"Inv", item(b"nvrt", b"") + item(b"lspf", struct.pack(">I", 5))),
        record((0, 0, 0, 0), empty, b"Group", item(b"lsct", b"\0\0\0\1" + b"8BIMpass"))]
data = b"".join(d for r in (pix, empty, masked, pix, empty) for _, d in r)
write("layered.psd", psd(3, 8, 4, W, H, rows_of(4, H, W, 6), 0, 1, layers=layered(recs, data)))

# Shape-layer fills and strokes ("SoCo", "GdFl", "vscg", "vstk"), each as a file whose size asks
# for editable shape layers and as one that does not (the fuzz target reads bit 1 of the size).
def ident(name):
    return struct.pack(">I", 0 if len(name) == 4 else len(name)) + name


def ditem(key, kind, payload):
    return ident(key) + kind + payload


def descriptor(class_id, items):
    return struct.pack(">IH", 1, 0) + ident(class_id) + struct.pack(">I", len(items)) + b"".join(items)


def doub(key, v):
    return ditem(key, b"doub", struct.pack(">d", v))


def unit(key, u, v):
    return ditem(key, b"UntF", u + struct.pack(">d", v))


def enum(key, type_id, value):
    return ditem(key, b"enum", ident(type_id) + ident(value))


def vlls(key, typed):
    return ditem(key, b"VlLs", struct.pack(">I", len(typed)) + b"".join(typed))


def colour(r, g, b):
    return ditem(b"Clr ", b"Objc", descriptor(b"RGBC", [doub(b"Rd  ", r), doub(b"Grn ", g), doub(b"Bl  ", b)]))


def colour_stop(at, clr):
    return b"Objc" + descriptor(b"Clrt", [ditem(b"Lctn", b"long", struct.pack(">I", at)),
                                          ditem(b"Mdpn", b"long", struct.pack(">I", 50)), clr])


def opacity_stop(at, pct):
    return b"Objc" + descriptor(b"TrnS", [ditem(b"Lctn", b"long", struct.pack(">I", at)),
                                          unit(b"Opct", b"#Prc", pct)])


v16 = struct.pack(">I", 16)
solid = descriptor(b"null", [colour(255, 127.5, 0)])
gradient = descriptor(b"null", [
    ditem(b"Dthr", b"bool", b"\1"), unit(b"Angl", b"#Ang", 33.33), enum(b"Type", b"GrdT", b"Rdl "),
    unit(b"Scl ", b"#Prc", 101), ditem(b"Ofst", b"Objc", descriptor(b"Pnt ", [unit(b"Hrzn", b"#Prc", 10),
                                                                           unit(b"Vrtc", b"#Prc", -5)])),
    ditem(b"Grad", b"Objc", descriptor(b"Grdn", [
        doub(b"Intr", 4096),
        vlls(b"Clrs", [colour_stop(0, colour(0, 0, 0)), colour_stop(4096, colour(255, 255, 255))]),
        vlls(b"Trns", [opacity_stop(0, 100), opacity_stop(2048, 30)])]))])
stroke = descriptor(b"strokeStyle", [
    ditem(b"strokeEnabled", b"bool", b"\1"), doub(b"strokeStyleResolution", 300),
    unit(b"strokeStyleLineWidth", b"#Pnt", 3),
    enum(b"strokeStyleLineCapType", b"strokeStyleLineCapType", b"strokeStyleRoundCap"),
    enum(b"strokeStyleLineJoinType", b"strokeStyleLineJoinType", b"strokeStyleBevelJoin"),
    vlls(b"strokeStyleLineDashSet", [b"UntF#Nne" + struct.pack(">d", d) for d in (3, 0)]),
    unit(b"strokeStyleOpacity", b"#Prc", 50),
    ditem(b"strokeStyleContent", b"Objc", descriptor(b"solidColorLayer", [colour(0, 0, 255)]))])
fills = [item(b"lnsr", b"shap") + item(b"SoCo", v16 + solid) + item(b"vstk", v16 + stroke),
         item(b"lnsr", b"cont") + item(b"GdFl", v16 + gradient),
         item(b"lnsr", b"shap") + item(b"SoCo", v16 + solid) + item(b"vscg", b"GdFl" + v16 + gradient),
         item(b"vscg", b"SoCo" + v16 + solid)]
for i, items in enumerate(fills):
    data = psd(3, 8, 4, W, H, rows_of(4, H, W, 7), 0, 1,
               layers=layered([record((0, 0, 2, 2), pix, b"Shape", items)], b"".join(d for _, d in pix)))
    for pad in (b"", b"\0\0"):
        if (len(data) + len(pad)) & 2:
            write(f"fills{i}_editable.psd", data + pad)
        else:
            write(f"fills{i}_pixels.psd", data + pad)


# Vector masks ("vmsk", "vsms"): closed and open subpaths of every combine operation, linked and
# unlinked knots, fill-rule, clipboard and unknown records, a stray knot and a short remainder;
# on shape and fill layers, on a pixel layer, and twice in one record.
def path_length(selector, count, operation):
    return struct.pack(">HHH", selector, count, operation) + b"\0" * 20


def knot(selector, *points):
    """points: preceding, anchor, leaving as (x, y) fractions of the image"""
    return struct.pack(">H", selector) + b"".join(struct.pack(">ii", round(y * 16777216), round(x * 16777216))
                                                  for x, y in points)


def corner(selector, x, y):
    return knot(selector, (x, y), (x, y), (x, y))


def vector_mask(records, flags=0, tail=b""):
    return struct.pack(">II", 3, flags) + b"".join(records) + tail


other = lambda selector: struct.pack(">H", selector) + b"\0" * 24
square = [path_length(0, 4, 0), corner(2, 0.1, 0.1), corner(2, 0.9, 0.1), corner(2, 0.9, 0.9), corner(2, 0.1, 0.9)]
curve = [path_length(3, 2, 2), knot(5, (0.2, 0.3), (0.25, 0.3), (0.5, 0.1)), knot(4, (0.6, 0.9), (0.7, 0.7), (0.95, 0.95))]
masks = [vector_mask([other(6), other(8)] + square),
         vector_mask(square + curve + [path_length(0, 9, 3), corner(1, 0.5, 0.5), other(7), other(40)], 7, b"\0" * 7),
         vector_mask([corner(2, 0.3, 0.3)] + [path_length(0, 0, 1)] + [corner(2, 1.5, -0.5), corner(2, -2, 3)]),
         vector_mask([path_length(3, 1, 0), corner(5, 0.5, 0.5)])]
shapes = [item(b"lnsr", b"shap") + item(b"SoCo", v16 + solid) + item(b"vstk", v16 + stroke) + item(b"vmsk", masks[0]),
          item(b"lnsr", b"cont") + item(b"GdFl", v16 + gradient) + item(b"vsms", masks[1]),
          item(b"lnsr", b"shap") + item(b"vmsk", masks[2]) + item(b"vsms", masks[3]),
          item(b"lnsr", b"shap") + item(b"vmsk", vector_mask([other(6), other(8)])),
          item(b"vmsk", masks[0])]
for i, items in enumerate(shapes):
    masked_shape = pix + [(-2, b"\0\0" + bytes([200] * 4))]
    data = psd(3, 8, 4, W, H, rows_of(4, H, W, 8), 0, 1,
               layers=layered([record((0, 0, 2, 2), masked_shape, b"Path", items,
                                      mask=struct.pack(">iiiiBB2x", 0, 0, 2, 2, 0, 8 if i == 2 else 0))],
                              b"".join(d for _, d in masked_shape)))
    for pad in (b"", b"\0\0"):
        write(f"paths{i}_{'editable' if (len(data) + len(pad)) & 2 else 'pixels'}.psd", data + pad)

# Type-tool blocks ("TySh"): point and box text, turned and sheared, with the refused kinds
# (vertical, warped, scaled glyphs, several baseline shifts) and damaged lengths; each as a file
# that asks for editable text and as one that does not.
def wide(text):
    return b"(\xfe\xff" + text.encode("utf-16-be").replace(b"(", b"\\(").replace(b")", b"\\)") + b")"


def engine_data(text="Hello\rWorld\r", paragraphs=(6, 6), styles=(3, 9), shape=b"/PointBase [ 0.0 0.0 ]",
                style_extra=b"", fonts=("DejaVuSans", "ArialMT"), first_extra=b""):
    runs = b"".join(b"<< /ParagraphSheet << /Properties << /Justification %d /FirstLineIndent 2.0 >> >> >>\n" % j
                    for j in (2, 1, 0)[:len(paragraphs)])
    sheets = [b"/Font 0 /FontSize 24.0 /FauxBold true /Underline true" + first_extra,
              b"/Font 1 /FontSize 12.5 /FauxItalic true /FillColor << /Type 1 /Values [ 1.0 .5 0.0 .25 ] >>"
              b" /BaselineShift 1.0 /FontCaps 1 /FontBaseline 2" + style_extra]
    styles_text = b"".join(b"<< /StyleSheet << /StyleSheetData << " + sheets[i % 2] + b" >> >> >>\n"
                           for i in range(len(styles)))
    font_set = b"".join(b"<< /Name " + wide(f) + b" /Synthetic 0 >>\n" for f in fonts)
    return (b"\n\n<<\n\t/EngineDict\n\t<<\n\t\t/AntiAlias 3\n\t\t/Editor << /Text " + wide(text) + b" >>\n"
            b"\t\t/ParagraphRun << /RunLengthArray [ " + b" ".join(b"%d" % n for n in paragraphs) + b" ]\n"
            b"\t\t/RunArray [\n" + runs + b"] >>\n"
            b"\t\t/StyleRun << /RunLengthArray [ " + b" ".join(b"%d" % n for n in styles) + b" ]\n"
            b"\t\t/RunArray [\n" + styles_text + b"] >>\n"
            b"\t\t/Rendered << /Shapes << /Children [ << /Cookie << /Photoshop << " + shape + b" >> >> >> ] >> >>\n"
            b"\t>>\n\t/ResourceDict << /FontSet [\n" + font_set + b"] >>\n"
            b"\t/DocumentResources << /StyleSheetSet [ << /StyleSheetData << /Font 1 /FontSize 10.0"
            b" /Strikethrough true >> >> ] >>\n>>\n")


def type_tool(transform=(1, 0, 0, 1, 2, 9), engine=None, orientation=b"Hrzn", warp=b"warpNone", cut=0):
    engine = engine_data() if engine is None else engine
    text = descriptor(b"TxLr", [ditem(b"Txt ", b"TEXT", struct.pack(">I", 4) + "Hey".encode("utf-16-be") + b"\0\0"),
                                enum(b"Ornt", b"Ornt", orientation),
                                ditem(b"EngineData", b"tdta", struct.pack(">I", len(engine)) + engine)])
    warped = descriptor(b"warp", [enum(b"warpStyle", b"warpStyle", warp), doub(b"warpValue", 0.0)])
    body = struct.pack(">H6dHI", 1, *transform, 50, 16) + text + struct.pack(">HI", 1, 16) + warped
    body += struct.pack(">4f", 0, 0, 0, 0)
    return b"8BIMTySh" + struct.pack(">I", len(body) - cut) + body[:len(body) - cut] + b"\0" * (cut % 4)


c30, s30 = math.cos(math.pi / 6), math.sin(math.pi / 6)
type_tools = {"point": type_tool(),
              "box": type_tool(engine=engine_data(shape=b"/BoxBounds [ 0.0 0.0 11.0 6.0 ]")),
              "turned": type_tool((2 * c30, 2 * s30, -s30, c30, 5, 3)),
              "sheared": type_tool((1, 0, 0.5, 1, 0, 4)),
              "degenerate": type_tool((0, 0, 0, 0, 1e300, -1e300)),
              "vertical": type_tool(orientation=b"Vrtc"),
              "warped": type_tool(warp=b"warpArc"),
              "scaled": type_tool(engine=engine_data(style_extra=b" /HorizontalScale 1.02")),
              "shifts": type_tool(engine=engine_data(styles=(3, 4, 5), first_extra=b" /BaselineShift 1.001")),
              "short_runs": type_tool(engine=engine_data(paragraphs=(2,), styles=(1,))),
              "long_runs": type_tool(engine=engine_data(paragraphs=(600, -6, 2147483647), styles=(2147483647, 9))),
              "unknown_font": type_tool(engine=engine_data(fonts=("ZzqNoSuchFont-BoldItalic",))),
              "huge_size": type_tool(engine=engine_data(style_extra=b" /FontSize 1e30")),
              "truncated": type_tool(cut=9),
              "broken_engine": type_tool(engine=engine_data()[:140])}
for name, block in type_tools.items():
    data = psd(3, 8, 4, W, H, rows_of(4, H, W, 5), 0, 1,
               layers=layered([record((0, 0, 2, 2), pix, b"Text", luni + block)], b"".join(d for _, d in pix)))
    for pad in (b"", b"\0\0"):
        write(f"text_{name}_{'editable' if (len(data) + len(pad)) & 2 else 'pixels'}.psd", data + pad)

# ImageMagick's own files, when it is there.
if shutil.which("convert"):
    for i, (opts, comp, prefix) in enumerate([(["-type", "TrueColor"], "RLE", ""),
                                              (["-alpha", "set", "-type", "TrueColorAlpha"], "Zip", ""),
                                              (["-colorspace", "Gray"], "None", "PSB:"),
                                              (["-colorspace", "CMYK", "-depth", "16"], "RLE", "")]):
        path = os.path.join(out, f"magick{i}.{'psb' if prefix else 'psd'}")
        subprocess.run(["convert", "-seed", "4", "-size", "13x7", "plasma:"] + opts + ["-compress", comp, prefix + path],
                       check=False)
    # Layered, with offsets and names.
    for i, (comp, prefix) in enumerate([("RLE", ""), ("Zip", "PSB:"), ("None", "")]):
        path = os.path.join(out, f"magick_layers{i}.{'psb' if prefix else 'psd'}")
        subprocess.run(["convert", "-size", "12x9", "xc:red", "(", "-size", "5x4", "xc:blue", "-repage", "+3+2",
                        "-set", "label", "Blue", ")", "(", "-size", "6x3", "gradient:", "-alpha", "set",
                        "-repage", "+1+5", "-set", "label", "Grad", ")", "-compress", comp, prefix + path],
                       check=False)

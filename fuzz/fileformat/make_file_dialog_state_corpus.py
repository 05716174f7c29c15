#!/usr/bin/python3
"""Seeds a corpus folder for FileDialogStateFuzz: file dialog state records in each view mode,
with places, recent folders, a folder, and splitter, column and geometry parts in Qt's own
layouts (one with a collapsed splitter, one with a hidden and a moved column, two with column
parts that must be refused: missing columns filled at a size the view cannot keep). Generated at
run time, never committed.
Usage: make_file_dialog_state_corpus.py <corpus folder>
"""
import os
import struct
import sys

out = sys.argv[1]
os.makedirs(out, exist_ok=True)


def i32(v):
    return struct.pack(">i", v)


def u32(v):
    return struct.pack(">I", v)


def bytearray_(b):
    return u32(len(b)) + b


def qstring(s):
    data = s.encode("utf-16-be")
    return u32(len(data)) + data


def qurl(path):
    return bytearray_(("file://" + path).encode("latin-1"))


def splitter(sizes):
    body = i32(0xFF) + i32(1) + u32(len(sizes)) + b"".join(i32(s) for s in sizes)
    return body + b"\x01" + i32(4) + b"\x01" + i32(1) + b"\x00"


def header(widths, hidden=(), visual=None, default=100):
    n = len(widths)
    body = i32(0xFF) + i32(0) + i32(1) + i32(1) + i32(0) + b"\x00"
    if visual is None:
        body += u32(0) + u32(0)
    else:
        logical = [0] * n
        for v, l in enumerate(visual):
            logical[l] = v
        body += u32(n) + b"".join(i32(v) for v in visual) + u32(n) + b"".join(i32(v) for v in logical)
    if hidden:
        bits = 0
        for h in hidden:
            bits |= 1 << h
        body += u32(n) + bytes(((bits >> (8 * k)) & 0xFF) for k in range((n + 7) // 8))
        body += u32(len(hidden)) + b"".join(i32(h) + i32(100) for h in hidden)
    else:
        body += u32(0) + u32(0)
    sizes = [0 if i in hidden else w for i, w in enumerate(widths)]
    body += i32(sum(sizes)) + i32(n) + b"\x01\x00\x00\x00\x00"
    body += i32(0) + i32(0) + i32(default) + i32(20) + i32(0x81) + i32(0)
    body += u32(n) + b"".join(i32(s) + i32(1) + i32(0) for s in sizes)
    return body + i32(1000) + b"\x00" + i32(100)


def geometry(x, y, w, h):
    rect = i32(x) + i32(y) + i32(x + w - 1) + i32(y + h - 1)
    return struct.pack(">IHH", 0x1D9D0CB, 3, 0) + rect + rect + i32(0) + b"\x00\x00" + i32(800) + rect


def record(split, places, recent, folder, columns, mode, geom, thumb):
    body = i32(190) + i32(3) + bytearray_(split)
    body += u32(len(places)) + b"".join(qurl(p) for p in places)
    body += u32(len(recent)) + b"".join(qstring(r) for r in recent)
    body += qstring(folder) + bytearray_(columns) + i32(mode) + bytearray_(geom) + i32(thumb)
    return body


widths = [200, 104, 104, 104, 104]
seeds = {
    "thumbnails.state": record(splitter([150, 600]), ["/tmp", "/usr/share"], ["/tmp", "/usr"], "/tmp",
                               header(widths), 2, geometry(10, 10, 778, 466), 173),
    "list.state": record(splitter([120, 650]), [], ["/a", "/b", "/c", "/d", "/e", "/f", "/g"], "/tmp",
                         header(widths, hidden=(2,), visual=[4, 0, 1, 2, 3]), 1, geometry(5, 40, 778, 466), 96),
    "detail.state": record(splitter([0, 0]), ["/home"], [], "", header(widths[:3]), 0,
                           geometry(0, 0, 600, 400), 256),
    "default-size.state": record(splitter([0, 0]), ["/home"], [], "", header(widths[:3], default=0x2E000064), 0,
                                 geometry(0, 0, 600, 400), 256),
    "above-largest-section.state": record(splitter([0, 0]), ["/home"], [], "",
                                          header(widths[:3], default=0x100021), 0, geometry(0, 0, 600, 400), 256),
}
for name, data in seeds.items():
    with open(os.path.join(out, name), "wb") as f:
        f.write(data)

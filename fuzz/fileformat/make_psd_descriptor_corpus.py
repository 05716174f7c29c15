#!/usr/bin/python3
"""Seeds a corpus folder for PsdDescriptorFuzz: engine data (selector byte 0) and descriptors
(selector byte 1) laid out from the published format, with every item type the reader handles.
Generated at run time, never committed.
Usage: make_psd_descriptor_corpus.py <corpus folder>
"""
import os
import struct
import sys

out = sys.argv[1]
os.makedirs(out, exist_ok=True)


def text(s):
    return b"(\xfe\xff" + s.encode("utf-16-be").replace(b"\x00(", b"\x00\\(").replace(b"\x00)", b"\x00\\)") + b")"


def ident(name):
    return struct.pack(">I", 0 if len(name) == 4 else len(name)) + name


def item(key, kind, payload):
    return ident(key) + kind + payload


def descriptor(class_id, items):
    return struct.pack(">IH", 1, 0) + ident(class_id) + struct.pack(">I", len(items)) + b"".join(items)


def utext(s):
    return struct.pack(">I", len(s) + 1) + s.encode("utf-16-be") + b"\0\0"


engine = [
    b"\n\n<< /A 1 /B 2.5 /C true /D " + text("A") + b" >>",
    b"<< /EngineDict << /Editor << /Text " + text("Hello (world)\r") + b" >> >> /ResourceDict << /FontSet [ << /Name "
    + text("Arial") + b" /Type 1 >> << /Name " + text("Times") + b" /Type 0 >> ] >> /RunLengthArray [ 12 5 ] >>",
    b"<< /A [ 1 2] /B [ ] /C .25 /D -0.5 /E word /F 1e5 >>",
    b"<<" * 70 + b">>" * 70,
]
inner = descriptor(b"strokeStyle", [
    item(b"Nm  ", b"TEXT", utext("seven!!")),
    item(b"Sz  ", b"UntF", b"#Pnt" + struct.pack(">d", 3.0)),
    item(b"Ornt", b"enum", ident(b"Ornt") + ident(b"Hrzn")),
])
descriptors = [
    descriptor(b"TxLr", [
        item(b"Clr ", b"long", struct.pack(">I", 7)),
        ident(b"strokeStyle") + b"Objc" + inner,
        item(b"List", b"VlLs", struct.pack(">I", 2) + b"doub" + struct.pack(">d", 1) + b"Objc" + inner),
        item(b"on  ", b"bool", b"\1"),
        item(b"EngineData", b"tdta", struct.pack(">I", len(engine[1])) + engine[1]),
        item(b"Angl", b"doub", struct.pack(">d", 33.333)),
    ]),
    descriptor(b"null", [item(b"odd ", b"obj ", b"????"), item(b"b   ", b"long", b"\0\0\0\2")]),
]
for i, data in enumerate(engine):
    with open(os.path.join(out, "engine%d" % i), "wb") as f:
        f.write(b"\0" + data)
for i, data in enumerate(descriptors):
    with open(os.path.join(out, "descriptor%d" % i), "wb") as f:
        f.write(b"\1" + data)

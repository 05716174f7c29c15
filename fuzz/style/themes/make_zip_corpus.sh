#!/usr/bin/env bash
# Writes the seed archives of ZipStyleFuzz (committed in corpus/zip/) with Debian's python3
# zipfile: a small theme with deflated and stored entries, one without "Standard.palette",
# and one with nested folders and a dated entry.
# Usage: make_zip_corpus.sh [corpus folder]   (default: corpus/zip beside this script)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=${1:-$here/corpus/zip}
mkdir -p "$out"
/usr/bin/python3 - "$out" "$here/corpus/palette" <<'PY'
import sys, zipfile
out, palettes = sys.argv[1], sys.argv[2]
standard = open(palettes + "/standard.palette", "rb").read()
extended = open(palettes + "/extended.palette", "rb").read()
svg = b'<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"><rect width="4" height="4" fill="#f00"/></svg>'

def write(name, entries):
    with zipfile.ZipFile(out + "/" + name, "w") as z:
        for entry, data, method in entries:
            info = zipfile.ZipInfo(entry, date_time=(2014, 3, 15, 10, 20, 30))
            info.compress_type = method
            z.writestr(info, data)

D, S = zipfile.ZIP_DEFLATED, zipfile.ZIP_STORED
write("theme.zip", [("Standard.palette", standard, D), ("Extended.palette", extended, D),
                    ("skin/checkbox-normal.svg", svg, S), ("skin/data.bin", bytes(range(256)) * 4, D)])
write("nopalette.zip", [("Extended.palette", extended, D), ("skin/x.svg", svg, D)])
write("nested.zip", [("Standard.palette", standard, S), ("a/b/c/d.txt", b"deep", D), ("OME/x", b"home", S)])
PY
ls "$out"

#!/usr/bin/env bash
# Seeds a corpus folder for ProfileLoadFuzz with the ICC profiles that Debian's colord-data and
# icc-profiles-free install (third-party files: copied at run time, never committed).
# Usage: make_corpus.sh <corpus folder>
# Then: build-fuzz/fuzz/cmm/ProfileLoadFuzz -max_total_time=600 <corpus folder>
set -euo pipefail
out=${1:?usage: make_corpus.sh <corpus folder>}
mkdir -p "$out"
# Names may repeat across subfolders: the path becomes the file name.
find /usr/share/color/icc -type f \( -iname '*.icc' -o -iname '*.icm' \) | while read -r f; do
  cp "$f" "$out/$(echo "${f#/usr/share/color/icc/}" | tr '/' '_')"
done
ls "$out" | wc -l

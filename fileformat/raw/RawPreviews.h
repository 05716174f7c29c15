#pragma once

// The embedded JPEG previews of the TIFF-based RAW readers: the bytes a preview directory
// holds, its decoding at the largest DCT reduction that keeps the side asked for, and its size.
#include "fileformat/meta/ContainerNode.h"

#include <QByteArray>
#include <QSize>

namespace Nurvo::DataStorage {
class PixelPlane;
class ProgressData;
} // namespace Nurvo::DataStorage

namespace Nurvo::Document::FileFormat::RawPreviews {

// The "JPEGInterchangeFormatArray" bytes of the directory at `path`; empty when it has none.
QByteArray Bytes(const PContainerNode& root, const char* path);

// The largest DCT reduction (8, 4, 2, else 1) that keeps one side of a w x h JPEG at `side`.
unsigned Reduction(unsigned w, unsigned h, unsigned side);

// The largest power-of-two step over a grid of filter cells whose longer side holds `longer`
// cells that still keeps `side` of them along it (1 for a `side` of 0): a preview developed from
// the raw data reads every step-th cell across and down, never the whole half-size frame.
unsigned CellStep(unsigned longer, unsigned side);

// Decodes a preview at 1/8, 1/4 or 1/2 when that keeps a side of at least `side`, else whole,
// turned by the EXIF orientation; with `mustFit`, a preview smaller than `side` is not used.
// Any failure only fails this preview: false, never an exception.
bool Decode(QByteArray bytes, DataStorage::PixelPlane& out, unsigned side, bool mustFit, unsigned orientation,
            DataStorage::ProgressData* progress);

// The size the preview's header states, as stored; invalid when the header tells none.
QSize SizeOf(QByteArray bytes);

} // namespace Nurvo::Document::FileFormat::RawPreviews

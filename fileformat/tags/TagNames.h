#pragma once

// Names of TIFF, TIFF/EP, EXIF and DNG tags. They are keys, not captions: the same number gets
// the same name in every directory, and a number outside the table gets "Unknown (n)".

#include <QByteArray>

namespace Nurvo::Document::FileFormat {

// The table's name for `tag`, or an empty array when the table has none.
QByteArray KnownTagName(unsigned int tag);
// "Unknown (" + decimal tag + ")".
QByteArray UnknownTagName(unsigned int tag);
// The table's name, else the unknown name.
QByteArray TagName(unsigned int tag);

} // namespace Nurvo::Document::FileFormat

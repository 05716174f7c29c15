#pragma once

#include <QString>

class QIODevice;

namespace Nurvo {
namespace DataStorage {
class DataChannel;
}

// Selection-outline files (".palvo"): a PNG of the document's size whose pixels are the
// selection's 8-bit coverage, written as an indexed image with a grey-ramp colour table so that
// index and grey level are the same number.
namespace OutlineFile {

enum class ReadResult {
    Ok,
    ReadError, // not a readable PNG, empty, or larger than the pixel limit
    NotGray, // a PNG, but neither 8-bit indexed nor 8-bit grey
};

// Reads coverage from a PNG: palette indices as they stand (the colour table is not looked
// at), or grey levels, which is how Qt 5 reads the files that writeFile makes. The size the
// file states is checked against `pixelLimit` before anything is decoded. `coverage` becomes
// an unsigned 8-bit channel of the image's size; on failure it is left alone.
ReadResult read(QIODevice* device, DataStorage::DataChannel& coverage, quint64 pixelLimit);
ReadResult read(const QString& path, DataStorage::DataChannel& coverage);

// Writes an unsigned 8-bit channel; false when the file cannot be written.
bool write(const DataStorage::DataChannel& coverage, const QString& path);

} // namespace OutlineFile
} // namespace Nurvo

#pragma once

// The TIFF writer: a TiffFileStruct built for writing that turns one save-options record into a
// whole file. Layout: the 8-byte header, IFD0 at offset 8 with its values and the EXIF and GPS
// sub-directories, the image's strips or tiles, then IFD1 with a Deflate RGB thumbnail and its
// one strip. Offsets and byte counts of the strips are written as zeros with the directory and
// patched once the pixels are out; IFD0's next-directory field is patched to IFD1 last.
//
// The structure's directory members describe the image being written while it is written: the
// codec installed for it reads them at construction. Everything fails by throwing
// FileFormatError; the device is left as far as it got.

#include "base/Geometry.h"
#include "fileformat/tiff/TiffFileStruct.h"

namespace Nurvo::DataStorage {
class PixelPlane;
class ProgressData;
}

namespace Nurvo::Document::FileFormat {

class FileSaveOptionsTiff;

// TIFF PlanarConfiguration values.
enum TIFFPlanarConfiguration : unsigned short {
    TIFFPlanarChunky = 1,
    TIFFPlanarSeparate = 2,
};

class TiffWriter : public TiffFileStruct
{
public:
    // Writes in `byteOrder` (0x4D4D big-endian, anything else little-endian) to a device open for
    // writing, empty and at position 0.
    TiffWriter(QIODevice* device, unsigned short byteOrder);
    ~TiffWriter() override;

    // The whole file from the record's plane, metadata and choices.
    void WriteData(const FileSaveOptionsTiff& options, DataStorage::ProgressData* progress);

    // Appends `directory` with room for the strip (tile) table, then the plane's colour channels
    // (and alpha) through the stream's codec, and fills the table in. `nextIfdPosition` receives
    // the position of the directory's next-directory field.
    void WriteImage(const PContainerNode& directory, const DataStorage::PixelPlane& plane, bool alpha,
                    TIFFPlanarConfiguration planar, unsigned int rowsPerStrip, unsigned int& nextIfdPosition,
                    DataStorage::ProgressData* progress);
    void WriteImage(const PContainerNode& directory, const DataStorage::PixelPlane& plane, bool alpha,
                    TIFFPlanarConfiguration planar, Nurvo::Detail::SizeT<int> tileSize, unsigned int& nextIfdPosition,
                    DataStorage::ProgressData* progress);

    // The pixels alone, from the end of the stream: strips of `rowsPerStrip` rows, or tiles,
    // per channel when `planarConfiguration` is not 1. Each strip (tile) appends its offset to
    // chunkOffsets and its size to chunkByteCounts; rowsPerStrip holds the rows of the strip
    // being written. SaveArray converts the samples read from the plane (type T) to the file's
    // encoding. Instances: (unsigned char, SaveArray8), (unsigned char, SaveArray8Lab),
    // (unsigned short, SaveArray16), (unsigned short, SaveArray16Lab), (float, SaveArrayFloat).
    template <class T, class SaveArray>
    void SaveProcessing(const DataStorage::PixelPlane& plane, bool extraChannels, unsigned short planarConfiguration,
                        unsigned int rowsPerStrip, DataStorage::ProgressData* progress);
    template <class T, class SaveArray>
    void SaveProcessing(const DataStorage::PixelPlane& plane, bool extraChannels, unsigned short planarConfiguration,
                        Nurvo::Detail::SizeT<int> tileSize, DataStorage::ProgressData* progress);

private:
    // The directory's chunk table entries set to `count` zeros, the directory written, the
    // pixels written by `pixels`, then the table filled in.
    template <class Pixels>
    void writeDirectoryAndChunks(const PContainerNode& directory, const char* offsetsName, const char* countsName,
                                 quint64 count, unsigned int& nextIfdPosition, Pixels&& pixels);
    // The SaveProcessing instance for the plane's sample type and colour space.
    template <class Layout>
    void savePixels(const DataStorage::PixelPlane& plane, bool alpha, unsigned short planar, const Layout& layout,
                    DataStorage::ProgressData* progress);
};

} // namespace Nurvo::Document::FileFormat

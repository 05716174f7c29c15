#pragma once

// The TIFF file structure: the byte stream over one device, read through the tag-directory
// reader, and the values of the current image directory that the row codecs are built from.
// The members are public data because the codecs, the format's readers and writer, and the
// camera RAW structures derived from this one all fill or read them directly.

#include "datastorage/pixel/Channel.h"
#include "fileformat/tags/TagsFileStruct.h"

#include <QByteArray>

#include <vector>

namespace Nurvo::Document::FileFormat {

template <class T>
struct RGBstruct
{
    T r;
    T g;
    T b;
};

class TiffFileStruct : public TagsFileStruct
{
public:
    // Reading: the byte order is taken from the file's header later. Throws "Can not create
    // TiffFileStruct!" for a null device.
    explicit TiffFileStruct(QIODevice* device);
    // Writing in `byteOrder` (0x4D4D big-endian, anything else little-endian).
    TiffFileStruct(QIODevice* device, unsigned short byteOrder);
    ~TiffFileStruct() override;

    // Installs the row codec for `compression` (and `photometric`, JPEG tables); a compression
    // without a codec leaves the current one in place.
    void SetCodec();

    unsigned int Width() const { return width; }
    unsigned int Height() const { return height; }

    // The current directory.
    unsigned int width = 0;
    unsigned int height = 0;
    unsigned int compression = 1;
    unsigned int samplesPerPixel = 1;
    unsigned int photometric = 2;
    unsigned int sampleFormat = 1;
    unsigned int predictor = 1;
    unsigned int tileWidth = 0;
    unsigned int tileLength = 0;
    unsigned int chunkIndex = 0;
    unsigned int rowsPerStrip = 0;
    unsigned int stripRowsRead = 0;
    std::vector<unsigned int> chunkOffsets;
    std::vector<unsigned int> chunkByteCounts;
    unsigned int orientation = 1;
    unsigned int bitsPerSample = 1;
    unsigned int tileDepth = 1;
    std::vector<unsigned int> extraSamples;
    unsigned int planarConfiguration = 1;
    unsigned int inkSet = 1;
    unsigned short yCbCrSubsampling[2] = {1, 1};
    unsigned int t4Options = 0;
    unsigned int fillOrder = 1;
    bool tiled = false;
    DataStorage::ColorSpace writeColorSpace = DataStorage::ColorSpaceNone;
    std::vector<RGBstruct<unsigned short>> colorMap;
    QByteArray jpegTables;
    std::vector<unsigned int> jpegQTables;
    std::vector<unsigned int> jpegDCTables;
    std::vector<unsigned int> jpegACTables;
    double xResolution = 72.0;
    double yResolution = 72.0;
    unsigned short resolutionUnit = 2;
};

} // namespace Nurvo::Document::FileFormat

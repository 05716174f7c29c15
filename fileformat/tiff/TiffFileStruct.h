#pragma once

// The TIFF file structure: the byte stream over one device, read through the tag-directory
// reader, and the values of the current image directory that the row codecs are built from.
// The members are public data because the codecs, the format's readers and writer, and the
// camera RAW structures derived from this one all fill or read them directly.

#include "base/SmartPtr.h"
#include "datastorage/pixel/Channel.h"
#include "fileformat/stream/RGBstruct.h"
#include "fileformat/tags/TagsFileStruct.h"

#include <QByteArray>

#include <vector>

namespace Nurvo::CMM {
class cProfile;
}

namespace Nurvo::DataStorage {
class PixelPlane;
class ProgressData;
} // namespace Nurvo::DataStorage

namespace Nurvo::Document::FileFormat {

struct ImageInfoStruct;


class TiffFileStruct : public TagsFileStruct
{
public:
    // Reading: the byte order is taken from the file's header later. Throws "Can not create
    // TiffFileStruct!" for a null device.
    explicit TiffFileStruct(QIODevice* device);
    // Writing in `byteOrder` (0x4D4D big-endian, anything else little-endian).
    TiffFileStruct(QIODevice* device, unsigned short byteOrder);
    ~TiffFileStruct() override;

    // Reads every directory into `root` ("/TMP/IFD0", ...) and loads the main image directory:
    // the first one whose NewSubfileType marks neither a reduced image nor a mask (or such a
    // SubIFD of a directory that does), else IFD0. False when the directories cannot be read
    // or the main one is unusable; the directory's own faults throw (see SetDirectory).
    bool ReadMetaData(PContainerNode root) override;
    // Loads one directory container into the members below, each reset first. Throws
    // FileFormatError for a zero width or height, a refused compression and a bit depth
    // outside 1 to 64; false for an empty container, no strip or tile offsets, a bad
    // YCbCrSubSampling or a photometric interpretation that is refused or cannot be derived.
    bool SetDirectory(const PContainerNode& directory, unsigned int defaultOrientation);
    // Installs the row codec for `compression` (and `photometric`, JPEG tables); a compression
    // without a codec leaves the current one in place.
    void SetCodec();
    // The profile embedded in IFD0; false (the holder emptied when the bytes are not a profile)
    // when there is none.
    bool LoadICCProfile(const PContainerNode& root, SmartPtr<CMM::cProfile>& profile);
    // "STD" with resolution, size, make, model, author and copyright, and the file hint
    // "/TMP/FileHints/FileFormat" = "TIFF".
    void AddStdContainer(PContainerNode root);
    // Reads the directories and summarises the main image (size as shown after the
    // orientation); false when there is none.
    bool GetImageInfo(ImageInfoStruct& info);
    // The colour space the current directory decodes to: Gray, RGB, CMYK, Lab, or none.
    DataStorage::ColorSpace DirectoryColorSpace() const;

    // Reading the pixels of the current directory (TiffReadImage.cpp). Both throw
    // FileFormatError ("Unsupported color space!", "Unsupported bit depth!", "Damaged file!"
    // for a directory whose strip or tile table cannot cover the image, "Read error!",
    // "Canceled by user"); the planes are replaced and turned by `orientation`.
    // The full image and, in the same pass, a preview reduced by 1, 2, 4 or 8 for `previewLimit`.
    void ReadImage(DataStorage::PixelPlane& image, DataStorage::PixelPlane& preview, unsigned int previewLimit,
                   DataStorage::ProgressData* progress);
    // The image keeping pixel (x * factor, y * factor) at (x, y); 1 is the full image.
    void ReadScaledImage(DataStorage::PixelPlane& plane, unsigned int factor, DataStorage::ProgressData* progress);
    // Decodes into `plane` the smallest embedded image (kinds of `kindMask`: 1 reduced, 2 full
    // size) whose longer side reaches `size`, else the largest, turned by the file's
    // orientation. Leaves the structure on that image's directory. False when none decodes.
    bool LoadThumbnail(PContainerNode root, DataStorage::PixelPlane& plane, unsigned int kindMask, unsigned int size,
                       DataStorage::ProgressData* progress);

    // The decoding walks over the strips or tiles of the current directory (the codec set),
    // one instance per sample unpacker; the 8-bit ones (`Type` TypeU8) are built in
    // TiffDecode8.cpp, the 16-bit ones (TypeU16) in TiffDecode16.cpp and the float ones (TypeF32)
    // in TiffDecodeFloat.cpp. Full size with a preview plane:
    template <class Unpacker, DataStorage::ChannelType Type>
    void Processing(DataStorage::ColorSpace space, DataStorage::PixelPlane& image, DataStorage::PixelPlane& preview,
                    unsigned int previewLimit, DataStorage::ProgressData* progress);
    // Reduced by `factor`:
    template <class Unpacker, DataStorage::ChannelType Type>
    void Processing(DataStorage::ColorSpace space, DataStorage::PixelPlane& plane, unsigned int factor,
                    DataStorage::ProgressData* progress);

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
    // False after a decoding walk met a strip or tile whose data ended before its rows did (a
    // cut file): the rows missing stay empty, and the load says the file was read in part.
    bool chunksComplete = true;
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

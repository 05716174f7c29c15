#pragma once

#include "datastorage/pixel/Channel.h"
#include "base/SmartPtr.h"
#include "fileformat/stream/BaseReadWrite.h"
#include "fileformat/bmp/Bmp_p.h"

#include <QtGlobal>

#include <vector>

namespace Nurvo::CMM {
class cProfile;
}

namespace Nurvo::DataStorage {
class PixelPlane;
class ProgressData;
}

namespace Nurvo::Document::FileFormat {

// The Windows bitmap file structure: an "II" stream over the caller's device that reads the
// two headers, the palette and the colour profile, installs the row codec the header asks for
// and moves the rows into 8-bit Gray + Alpha or RGB + Alpha planes; and writes the headers for
// FileFormatBMP::Save. One structure serves one operation. Every size and offset read from the
// file is checked against the file's size and MaxPlanePixels before anything is allocated.
class BmpFileStruct : public BaseReadWrite
{
public:
    explicit BmpFileStruct(QIODevice* device);
    ~BmpFileStruct() override;

    // Seek to 0 and read the 14-byte file header (no field is tested).
    void ReadFileHeader();
    // The info header, then the palette and the colour-space rule.
    void GetInfoHeader();
    void GetPalette();
    // The header's sRGB marker or embedded profile; false when there is none or it is unusable.
    bool LoadICCProfile(SmartPtr<CMM::cProfile>& profile);
    void SetCodec(unsigned int compression, unsigned int bitCount);
    // The whole image into `full` and, in the same pass, a copy reduced for the side limit
    // maxSide into `reduced`.
    void ReadImage(DataStorage::PixelPlane& full, DataStorage::PixelPlane& reduced, unsigned int maxSide,
                   DataStorage::ProgressData* progress);
    // The image reduced by `factor` (1: full size).
    void ReadScaledImage(DataStorage::PixelPlane& plane, unsigned int factor, DataStorage::ProgressData* progress);
    // The row transfer for the sample layout T (LoadArray1pixel, LoadArray4pixel, LoadArray8).
    template <class T>
    void Processing(DataStorage::PixelPlane& full, DataStorage::PixelPlane& reduced, unsigned int factor,
                    bool withAlpha, DataStorage::ProgressData* progress);
    template <class T>
    void Processing(DataStorage::PixelPlane& plane, unsigned int factor, bool withAlpha,
                    DataStorage::ProgressData* progress);
    // The file header and the info header (as far as headerSize reaches) at the current position.
    void WriteHeader();

    // Rows of the image and its absolute height; the reduction factor for a side limit.
    qint64 Width() const { return width; }
    qint64 Height() const { return height < 0 ? -qint64(height) : qint64(height); }
    unsigned int ReductionFactor(unsigned int maxSide) const;
    // Bytes of one stored row: the row's bits rounded up to 4 bytes.
    quint64 RowStride() const;

    DataStorage::ColorSpace colorSpace = DataStorage::ColorSpaceNone;
    DataStorage::ChannelType channelType = 0;

    unsigned short signature = 0;
    quint32 fileSize = 0;
    unsigned short reserved1 = 0;
    unsigned short reserved2 = 0;
    quint32 dataOffset = 0;

    quint32 headerSize = 0;
    qint32 width = 0;
    qint32 height = 0;
    unsigned short planes = 0;
    unsigned short bitCount = 0;
    quint32 compression = 0;
    quint32 imageSize = 0;
    quint32 xPelsPerMeter = 0;
    quint32 yPelsPerMeter = 0;
    quint32 colorsUsed = 0;
    quint32 colorsImportant = 0;
    quint32 redMask = 0;
    quint32 greenMask = 0;
    quint32 blueMask = 0;
    quint32 alphaMask = 0;
    quint32 csType = 0;
    quint32 endpoints[9] = {};
    quint32 gammaRed = 0;
    quint32 gammaGreen = 0;
    quint32 gammaBlue = 0;
    quint32 intent = 0;
    quint32 profileData = 0;
    quint32 profileSize = 0;

    std::vector<Private::RGBQUAD> palette;

private:
    struct PixelMasks
    {
        quint32 red, green, blue, alpha;
    };
    // The masks that cut 16- and 32-bit pixels: those of bit fields as the header version
    // stores them, else the fixed layout of the bit count. An alpha mask other than 0 comes
    // only from bit fields or a header of 56 bytes or more: the fourth byte of a plain 32-bit
    // pixel is reserved, not alpha.
    PixelMasks pixelMasks(unsigned int compressionKind, unsigned int bits);
    template <class T>
    void transfer(DataStorage::PixelPlane& main, DataStorage::PixelPlane* reduced, unsigned int factor,
                  bool mainIsReduced, bool withAlpha, DataStorage::ProgressData* progress);
    // Checks the image against the pixel limit and the data the file can hold, then makes the
    // planes of the file's layout.
    void preparePass(DataStorage::PixelPlane& main, DataStorage::PixelPlane* reduced, unsigned int factor,
                     bool mainIsReduced);
    void dispatch(DataStorage::PixelPlane& main, DataStorage::PixelPlane* reduced, unsigned int factor,
                  bool mainIsReduced, DataStorage::ProgressData* progress);
};

} // namespace Nurvo::Document::FileFormat

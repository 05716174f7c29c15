#pragma once

#include "cmm/colour/sCIExyY.h"
#include "base/SmartPtr.h"
#include "fileformat/stream/BaseReadWrite.h"
#include "fileformat/meta/ContainerNode.h"

#include <QByteArray>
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

// The Radiance RGBE picture: a big-endian stream over the caller's device that parses the text
// header and the resolution line, picks the scan-line codec, converts RGBE pixels into 32-bit
// float RGB + Alpha planes with an automatic tone mapping into 0..1, and writes pictures. One
// structure serves one operation.
//
// Sizes are those of the stored scan lines: `height` lines of `width` pixels; the orientation
// code (TIFF numbering) turns them upright afterwards, exchanging the sides for codes 5 to 8.
class HdrFileStruct : public BaseReadWrite
{
public:
    explicit HdrFileStruct(QIODevice* device);
    ~HdrFileStruct() override;

    // The bytes up to the next line feed (not included); the end of the device throws.
    QByteArray ReadLine();
    // The header variables, into the sub-container "IFD0" of root.
    void ReadFileHeader(PContainerNode root);
    // False for a line this reader cannot size: an unknown axis pair, a number that is not a
    // positive decimal, or a picture beyond the plane limit.
    bool ReadResolutionString();
    // Replaces `profile` by an RGB profile of the header's primaries with the sRGB curve, unless
    // they are the defaults.
    void SetProfile(SmartPtr<CMM::cProfile>& profile);
    // Flat pixels, adaptive run-length lines or plain pixels, by the data at the position.
    void SetCodec();

    // The whole picture, and in the same pass a copy reduced for the side limit maxThumbnailSide.
    void ReadImage(DataStorage::PixelPlane& plane, DataStorage::PixelPlane& thumbnailPlane,
                   unsigned maxThumbnailSide, DataStorage::ProgressData* progress);
    // Every factor-th pixel of every factor-th line (1: the full picture).
    void ReadScaledImage(DataStorage::PixelPlane& plane, unsigned factor, DataStorage::ProgressData* progress);
    // Maps the colour channels by the tone curve through low, mid and high (mid becomes 0.5).
    static void Correction(DataStorage::PixelPlane& plane, float low, float mid, float high);
    // The header, the resolution line and the rows as adaptive run-length lines.
    void WriteImage(const DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress);

    // The upright picture's sides (those of the stored lines exchanged for codes 5 to 8).
    int ImageWidth() const { return orientation >= 5 ? height : width; }
    int ImageHeight() const { return orientation >= 5 ? width : height; }

    int width = 0;
    int height = 0;
    unsigned short orientation = 1;
    double xResolution = 72;
    double yResolution = 72;
    int resolutionUnit = 2;
    double exposure = 0;
    CMM::sCIExyYTriple primaries{{0.64f, 0.33f, 1.0f}, {0.29f, 0.60f, 1.0f}, {0.15f, 0.06f, 1.0f}};
    CMM::sCIExyY whitePoint{0.333f, 0.333f, 1.0f};

private:
    enum class Layout { Flat, Adaptive, Plain };
    class Statistics;
    // Refuses a picture that the data left in the file cannot hold under the chosen codec.
    void checkDataSize() const;
    void readLine(unsigned char* rgbe);
    void prepare();
    void finish(DataStorage::PixelPlane& plane, DataStorage::PixelPlane* thumbnail, const Statistics& statistics);

    Layout layout_ = Layout::Plain;
    std::vector<unsigned char> line_;
};

// Pixel conversions of the format, exposed for their tests.
namespace Hdr {
// R, G, B, E into three linear values.
void RgbeToFloat(const unsigned char* rgbe, float* rgb);
// Three linear values into R, G, B, E (values beyond the exponent's range are clamped).
void FloatToRgbe(const float* rgb, unsigned char* rgbe);
} // namespace Hdr

} // namespace Nurvo::Document::FileFormat

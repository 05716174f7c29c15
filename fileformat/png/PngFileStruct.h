#pragma once

#include "base/SmartPtr.h"
#include "datastorage/pixel/Channel.h"
#include "fileformat/stream/BaseReadWrite.h"
#include "fileformat/stream/RGBstruct.h"

#include <QDateTime>
#include <QtGlobal>

#include <map>
#include <memory>
#include <vector>

namespace Nurvo::CMM {
class cProfile;
}

namespace Nurvo::DataStorage {
class PixelPlane;
class ProgressData;
} // namespace Nurvo::DataStorage

namespace Nurvo::Document::FileFormat {

// CRC-32 of PNG chunks (ISO 3309 polynomial) over a running value: start with PngCrc(0, ...)
// and feed the previous result back; the value is always in its finished, complemented form.
quint32 PngCrc(quint32 crc, const unsigned char* data, std::size_t count);


// The PNG file structure: a big-endian stream over the caller's device that indexes the chunks,
// reads the header, palette, resolution, transparency, background, time and colour profile,
// filters and unfilters scan lines and moves pixels between scan lines and planes; and writes
// the signature, the header and the ancillary chunks for FileFormatPNG::Save. One structure
// serves one load or one save. Failures throw FileFormatError.
class PngFileStruct : public BaseReadWrite
{
public:
    explicit PngFileStruct(QIODevice* device);
    ~PngFileStruct() override;

    // Reading, in this order: ReadHeader first; the others seek to their own chunks.
    void ReadHeader();
    void ReadIHDR();
    void ReadPLTE();
    bool ReadpHYs();
    bool ReadbKGD();
    bool ReadtRNS();
    bool ReadtIME();
    // Sets `profile` from iCCP, sRGB or cHRM (with gAMA), or leaves it alone.
    void ReadProfile(SmartPtr<CMM::cProfile>& profile);

    // The reduction (1, 2, 4 or 8) that brings both sides below `limit` when halved once more.
    unsigned int ReductionFactor(unsigned int limit) const;
    // The whole image into `plane` and, in the same pass, a preview reduced for `limit`.
    void ReadImage(DataStorage::PixelPlane& plane, DataStorage::PixelPlane& preview, unsigned int limit,
                   DataStorage::ProgressData* progress);
    // The image reduced by `factor` (1, 2, 4 or 8).
    void ReadScaledImage(DataStorage::PixelPlane& plane, unsigned int factor, DataStorage::ProgressData* progress);

    // Full-size transfer with a preview reduced by d; T is the scan-line element, L its view.
    template <class T, class L>
    void Processing(DataStorage::PixelPlane& plane, DataStorage::PixelPlane& preview, unsigned int d,
                    bool transparency, DataStorage::ProgressData* progress);
    // Reduced transfer: pixel (a x, a y) of the file at (x, y).
    template <class T, class L>
    void Processing(DataStorage::PixelPlane& plane, unsigned int a, bool transparency,
                    DataStorage::ProgressData* progress);

    // Writing, in this order.
    void WriteHeader();
    void WritetIME();
    void WritetEXt();
    void WritepHYs(unsigned int x, unsigned int y);
    void WriteProfile(const SmartPtr<CMM::cProfile>& profile);
    // All IDAT chunks; S is SaveArray8 or SaveArray16.
    template <class T, class S>
    void WriteImage(const DataStorage::PixelPlane& plane, bool alpha, int level, DataStorage::ProgressData* progress);
    void WriteIEND();

    // Scan lines: the reconstructed line replaces `row` (which holds the previous one); false
    // when the image data ends before the line is complete.
    bool ReadScanLine(unsigned char* row, unsigned int n);
    bool ReadScanLine(unsigned short* row, unsigned int n);
    // The line filtered by the filter of smallest byte entropy; the codec's count.
    int WriteScanline(const unsigned char* row, unsigned int n);
    int WriteScanline(const unsigned short* row, unsigned int n);

    quint32 width = 0;
    quint32 height = 0;
    unsigned char bitDepth = 0;
    unsigned char colorType = 0;
    unsigned char compressionMethod = 0;
    unsigned char filterMethod = 0;
    unsigned char interlaceMethod = 0;
    unsigned char samplesPerPixel = 0;
    double xResolution = 72.0;
    double yResolution = 72.0;
    unsigned char resolutionUnit = 2;
    unsigned char backgroundIndex = 0;
    unsigned short backgroundGray = 0;
    unsigned short transparentGray = 0;
    unsigned short backgroundRed = 0, backgroundGreen = 0, backgroundBlue = 0;
    unsigned short transparentRed = 0, transparentGreen = 0, transparentBlue = 0;
    std::vector<unsigned char> paletteAlpha;
    DataStorage::ColorSpace colorSpace = DataStorage::ColorSpaceNone;
    DataStorage::ChannelType channelType = DataStorage::TypeU8;
    std::multimap<quint32, quint64> chunkIndex;
    std::vector<RGBstruct<unsigned char>> palette;
    std::vector<unsigned char> rowBuffer;
    std::vector<unsigned char> priorRow;
    std::vector<unsigned char> filterRows[5];
    QDateTime modificationTime;
    bool hasCgBI = false;

private:
    // Seeks to the first chunk of `type` and reads its length and type (the CRC starts over
    // the type); false when the file has none. The data must lie inside the file.
    bool openChunk(quint32 type, quint32& length);
    void readChunkData(unsigned char* data, std::size_t count);
    // Reads the stored CRC and compares it with the running one.
    bool crcMatches();
    void writeChunk(quint32 type, const QByteArray& data);
    void unfilter(unsigned char* row, const unsigned char* raw, unsigned int n, unsigned int bpp,
                  unsigned char filter);
    // The data of the IDAT chunks in file order, and the proxy and codec that read them.
    void setUpImageData();
    void releaseImageData();
    template <class Fn>
    void dispatchDepth(Fn&& fn);
    void makePlane(DataStorage::PixelPlane& plane, unsigned int d) const;
    // Bytes (or 16-bit words) of one scan line of `pixels` pixels.
    quint64 lineElements(quint64 pixels) const;

    quint32 crc_ = 0;
    quint64 imageDataBytes_ = 0;
    std::unique_ptr<BaseReadWrite> proxy_;
};

// The IDAT chunks of a file as one continuous byte stream, for the Deflate codec: reading
// walks the chunks at the given positions and tests each CRC as its last byte is read; writing
// gathers the bytes into chunks of at least 8192 bytes.
class PngProxy : public BaseReadWrite
{
public:
    explicit PngProxy(QIODevice* device, std::vector<quint64> positions = {});
    // Closes a chunk still open; a failure there is left as the deferred error.
    ~PngProxy() override;

    using BaseReadWrite::ReadBuffer;
    using BaseReadWrite::WriteBuffer;
    qint64 ReadBuffer(unsigned char* buffer, qint64 count) override;
    qint64 WriteBuffer(const unsigned char* buffer, qint64 count) override;
    // Writes the open chunk's CRC and length; throws on a write failure.
    void Close();

    quint32 nextChunk = 0;
    quint32 chunkBytes = 0;
    quint32 chunkCrc = 0;
    std::vector<quint64> chunkPositions;

private:
    bool open_ = false;
    quint64 start_ = 0;
};

} // namespace Nurvo::Document::FileFormat

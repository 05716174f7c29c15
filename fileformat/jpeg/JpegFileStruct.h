#pragma once

// libjpeg bound to the editor's devices and streams. One structure reads one JPEG image (from a
// device, or from a stream at an offset for JPEG data embedded in other files) or writes one to
// a device. libjpeg's fatal errors come back as FileFormatError with libjpeg's own text; the
// metadata segments the marker parsers collect while the header is read stay in the source
// manager until the structure is destroyed (JpegMetaData.cpp).

#include "document/model/BaseScriptablePtr.h"
#include "fileformat/stream/BaseReadWrite.h"
#include "fileformat/meta/ContainerNode.h"

#include <QByteArray>
#include <QList>
#include <QSize>
#include <QString>

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <vector>

#include <jpeglib.h>

class QIODevice;

namespace Nurvo::CMM {
class cProfile;
}

namespace Nurvo::DataStorage {
class DecodedRows;
class PixelPlane;
class ProgressData;
}

namespace Nurvo::Document {
class MetaData;
}

namespace Nurvo::Document::FileFormat {

struct ImageInfoStruct;

// The source of the JPEG data, seen from its first byte. libjpeg's `src` points at the base
// record, from which the callbacks find the manager again.
class MyJpegSourceMgr : public jpeg_source_mgr
{
public:
    static constexpr int BufferSize = 4096;

    MyJpegSourceMgr();
    MyJpegSourceMgr(const MyJpegSourceMgr&) = delete;
    MyJpegSourceMgr& operator=(const MyJpegSourceMgr&) = delete;
    virtual ~MyJpegSourceMgr();

    virtual bool seek(qint64 position) = 0;
    virtual qint64 pos() const = 0;
    // The bytes read; 0 or less at the end or on failure.
    virtual qint64 read(char* buffer, qint64 count) = 0;
    virtual bool getChar(unsigned char& c) = 0;

    unsigned char buffer[BufferSize];
    // The data ran out and libjpeg was given an end-of-image marker in its place.
    bool endSupplied = false;
    // Index = sequence number - 1.
    std::vector<std::vector<unsigned char>> iccChunks;
    QByteArray exifData;
    std::vector<QString> comments;
    QByteArray iptcData;
    QByteArray xmpData;
};

class FileJpegSourceMgr : public MyJpegSourceMgr
{
public:
    explicit FileJpegSourceMgr(QIODevice* device_) : device(device_) {}
    bool seek(qint64 position) override;
    qint64 pos() const override;
    qint64 read(char* buffer, qint64 count) override;
    bool getChar(unsigned char& c) override;

    QIODevice* device;
};

// JPEG data inside another file, from `startOffset` of its stream to the stream's end.
class ExternalJpegSourceMgr : public MyJpegSourceMgr
{
public:
    ExternalJpegSourceMgr(BaseReadWrite* stream_, quint32 offset) : stream(stream_), startOffset(offset) {}
    bool seek(qint64 position) override;
    qint64 pos() const override;
    qint64 read(char* buffer, qint64 count) override;
    bool getChar(unsigned char& c) override;

    BaseReadWrite* stream;
    quint32 startOffset;
};

// Lends the coefficients of a multi-scan image to a second reader while ReadScaledImage makes
// the image's rows from them, so that one decode of the scans serves both.
class CoefficientLoan
{
public:
    virtual ~CoefficientLoan() = default;
    // On the reading thread, once every scan is in whole (none cut, damaged or missing): the
    // decompressor and its coefficient arrays, both only read from here on.
    virtual void lend(const jpeg_decompress_struct& source, jvirt_barray_ptr* coefficients) = 0;
    // Returns once the second reader no longer reads them; they are freed after it. Called only
    // after lend, and not when the decode fails: the arrays then live until the structure reads
    // again or is destroyed, which its owner must not let happen before the second reader is done.
    virtual void waitForReturn() = 0;
};

struct FileJpegDestMgr : jpeg_destination_mgr
{
    explicit FileJpegDestMgr(QIODevice* device_);

    QIODevice* device;
    unsigned char buffer[4096];
};

class JpegFileStruct : public BaseReadWrite
{
public:
    // Reader over a device, rewound to 0. A null device throws "Can not create JpegFileStruct!".
    JpegFileStruct(QIODevice* device, bool);
    // Reader over JPEG data at `offset` of an existing stream.
    JpegFileStruct(BaseReadWrite* stream, unsigned int offset);
    // Writer to a device.
    explicit JpegFileStruct(QIODevice* device);
    ~JpegFileStruct() override;

    // The JPEG data as a stream starting at 0.
    qint64 Position() const override;
    bool Seek(quint64 position) override;
    unsigned char GetChar() override;
    using BaseReadWrite::GetChar;

    // Reading. ReadHeader gives JPEG_HEADER_OK (1) or JPEG_HEADER_TABLES_ONLY (2); with
    // `installParsers` the metadata segment parsers are installed for this and later reads.
    int ReadHeader(bool requireImage, bool installParsers);
    void SetMarkerProcessor(int marker, int (*parser)(j_decompress_ptr));
    bool StartDecompress();
    void ReadScanlines(unsigned char** rows, unsigned int count);
    bool FinishDecompress();
    unsigned int Width() const { return decompressor->image_width; }
    unsigned int Height() const { return decompressor->image_height; }
    // After ReadHeader: the image comes in several scans (progressive, or sequential with its
    // components apart), which libjpeg keeps as coefficients of the whole image while decoding.
    bool HasMultipleScans();
    // The whole image at 1 / denominator (1, 2, 4 or 8) into a new 8-bit plane of the standard
    // channels of its colour space (plus an opaque Alpha), turned by `orientation`. The colour
    // rows go to rowsOut (may be null) as well, when the orientation leaves them as decoded.
    // A multi-scan image lends its coefficients to `loan` (may be null) while its rows are made.
    void ReadScaledImage(DataStorage::PixelPlane& plane, unsigned int denominator, bool withAlpha,
                         unsigned int orientation, DataStorage::ProgressData* progress,
                         DataStorage::DecodedRows* rowsOut = nullptr, CoefficientLoan* loan = nullptr);
    // The profile rowsOut is told the rows are in: the one the reader will give the plane.
    SmartPtr<CMM::cProfile> rowsProfile;

    // Writing: the caller sets the compressor's size and input colour space before SetDefaults.
    void SetDefaults();
    // Baseline-compatible tables scaled by the quality, colour not subsampled.
    void SetQuality(int quality);
    void StartCompress(bool writeAllTables);
    void WriteMarker(int marker, const unsigned char* data, unsigned int length);
    void WriteMarker(int marker, const QByteArray& data);
    void WriteScanlines(unsigned char** rows, unsigned int count);
    void FinishCompress();
    // The whole file: a sequential copy of a read image's coefficients, with its tables and
    // sampling and without its metadata, which decodes to the source's pixels at every scale.
    void WriteCoefficients(const jpeg_decompress_struct& source, jvirt_barray_ptr* coefficients);

    // Metadata segments (JpegMetaData.cpp).
    static int ExifMarkerParserMethod(j_decompress_ptr cinfo);
    static int ICCMarkerParserMethod(j_decompress_ptr cinfo);
    static int ComMarkerParserMethod(j_decompress_ptr cinfo);
    static int App13MarkerParserMethod(j_decompress_ptr cinfo);

    // The EXIF, comment, IPTC and XMP containers; true when anything was found.
    bool ReadMetaData(PContainerNode root);
    // The resolution from the screen setting, replaced by the JFIF header's density.
    void GetResolution();
    // The setting "Units/ScreenResolution" (72 without an application object).
    static double ScreenResolution();
    void AddStdContainer(PContainerNode root);
    bool LoadExifICCProfile(PContainerNode root, SmartPtr<CMM::cProfile>& profile) const;
    bool LoadICCProfile(SmartPtr<CMM::cProfile>& profile);
    // Decodes the EXIF thumbnail when it has the main image's orientation class and its larger
    // side is at least `size`.
    bool LoadThumbnail(PContainerNode root, DataStorage::PixelPlane& plane, unsigned int size,
                       DataStorage::ProgressData* progress);
    QList<QSize> GetSizesOfImages(PContainerNode root);
    bool GetImageInfo(ImageInfoStruct& info);

    // The plane's JPEG thumbnail over white: longer side `side`, 8-bit RGB at 72 dpi, Adobe
    // marker; `size` (may be null) receives its pixel size.
    QByteArray MakeThumbnail(const DataStorage::PixelPlane& plane, int side = 256, int quality = 90,
                             QSize* size = nullptr);
    void WriteExif(const PContainerNode& ifd0, const PContainerNode& ifd1);
    void SaveTiffTags(const PContainerNode& ifd0, const PContainerNode& ifd1, BaseReadWrite& stream);
    void WriteXMP(const shared_ptr<MetaData>& metaData);
    void WriteIPTC(const shared_ptr<MetaData>& metaData);
    void WriteProfile(const unsigned char* data, unsigned int size);

    MyJpegSourceMgr* Source() const { return sourceManager.get(); }

    double xResolution = 72;
    double yResolution = 72;
    quint32 resolutionUnit = 2;
    quint16 orientation = 1;
    QString model;
    QString make;
    QString artist;
    QString copyright;

    // libjpeg reported corrupt or missing image data (a cut or damaged file), or a progressive
    // file ended before its scans completed every coefficient; the decode went on and
    // completed the image with libjpeg's fill.
    bool dataDamaged = false;

    std::unique_ptr<jpeg_decompress_struct> decompressor;
    std::unique_ptr<jpeg_compress_struct> compressor;
    jpeg_error_mgr errorManager;

private:
    void createDecompressor();
    void createCompressor();
    void CalcOutputDimensions();
    // Buffered-image mode: every scan into the coefficients, then the output pass over the last.
    jvirt_barray_ptr* ReadAllScans();
    void FinishOutput();
    [[noreturn]] void throwError() const;
    static void MyErrorExit(j_common_ptr cinfo);
    // Notes the warnings that mean lost image data, then hands every message to libjpeg's
    // standard handler.
    static void MyEmitMessage(j_common_ptr cinfo, int level);

    std::unique_ptr<MyJpegSourceMgr> sourceManager;
    std::unique_ptr<FileJpegDestMgr> destinationManager;
    std::jmp_buf errorJump;
    // Between StartDecompress and the end of the image: what libjpeg skips then is scan data.
    bool decoding = false;
    void (*standardEmitMessage)(j_common_ptr, int) = nullptr;
    char errorText[JMSG_LENGTH_MAX] = {};
};

// The packet identifier of an XMP segment, without its terminating zero.
extern const char XmpIdentifier[29];

} // namespace Nurvo::Document::FileFormat

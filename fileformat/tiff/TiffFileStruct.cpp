#include "fileformat/tiff/TiffFileStruct.h"

#include "fileformat/tiff/TiffCCITTCodec.h"
#include "fileformat/tiff/TiffJpegCodec.h"
#include "fileformat/tiff/TiffLZWCodec.h"
#include "fileformat/tiff/TiffPackBitsCodec.h"
#include "fileformat/tiff/TiffSGILogCodec.h"
#include "fileformat/tiff/TiffThunderScanCodec.h"
#include "fileformat/tiff/TiffYCbCrCodec.h"
#include "fileformat/tiff/TiffZipCodec.h"

#include <QCoreApplication>

namespace Nurvo::Document::FileFormat {

namespace {
QIODevice* checkedDevice(QIODevice* device)
{
    if (!device)
        throw FileFormatError(QCoreApplication::translate("FileFormat", "Can not create TiffFileStruct!"));
    return device;
}
} // namespace

TiffFileStruct::TiffFileStruct(QIODevice* device)
    : TiffFileStruct(device, OrderII)
{
}

TiffFileStruct::TiffFileStruct(QIODevice* device, unsigned short byteOrder)
    : TagsFileStruct(checkedDevice(device), byteOrder == OrderMM ? OrderMM : OrderII)
{
}

TiffFileStruct::~TiffFileStruct() = default;

void TiffFileStruct::SetCodec()
{
    using namespace Codecs;
    std::shared_ptr<BaseCodec> codec;
    switch (compression) {
    case 1:
        if (photometric == 6)
            codec = std::make_shared<TiffYCbCrCodec>(this);
        else
            codec = std::make_shared<TiffCodec>(this);
        break;
    case 2:
        codec = std::make_shared<TiffCCITTRLECodec>(this);
        break;
    case 3:
        codec = std::make_shared<TiffCCITT_T4Codec>(this);
        break;
    case 4:
        codec = std::make_shared<TiffCCITT_T6Codec>(this);
        break;
    case 5:
        if (photometric == 6)
            codec = std::make_shared<TiffLZWYCbCrCodec>(this);
        else
            codec = std::make_shared<TiffLZWCodec>(this);
        break;
    case 6:
    case 7:
        if (!jpegTables.isEmpty())
            codec = std::make_shared<TiffJpegCodec>(this, jpegTables);
        else if (!jpegQTables.empty() && !jpegDCTables.empty() && !jpegACTables.empty())
            codec = std::make_shared<TiffJpegCodec>(this, jpegQTables, jpegDCTables, jpegACTables);
        else
            codec = std::make_shared<TiffJpegCodec>(this);
        break;
    case 8:
    case 32946:
        codec = std::make_shared<TiffZipCodec>(this);
        break;
    case 32771:
        codec = std::make_shared<TiffCCITTRLEWCodec>(this);
        break;
    case 32773:
        codec = std::make_shared<TiffPackBitsCodec>(this);
        break;
    case 32809:
        codec = std::make_shared<TiffThunderScanCodec>(this);
        break;
    case 34676:
        if (photometric == 32844)
            codec = std::make_shared<TiffSGILogCodec>(this);
        else
            codec = std::make_shared<TiffSGILog32Codec>(this);
        break;
    default:
        break;
    }
    if (codec)
        BaseReadWrite::SetCodec(std::move(codec));
}

} // namespace Nurvo::Document::FileFormat

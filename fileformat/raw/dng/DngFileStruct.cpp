#include "fileformat/raw/dng/DngFileStruct.h"

#include "fileformat/FileFormatBase.h"
#include "fileformat/FileFormatError.h"
#include "fileformat/ContainerNode.h"
#include "fileformat/DataNode.h"
#include "fileformat/codecs/DngCodecs.h"
#include "fileformat/codecs/DngJpegCodec.h"
#include "fileformat/codecs/RawPackings.h"
#include "fileformat/raw/dng/DngLossyJpegCodec.h"

namespace Nurvo::Document::FileFormat {

namespace {

QIODevice* checkedDevice(QIODevice* device)
{
    if (!device)
        throw FileFormatError(FormatText("Can not create DngFileStruct!"));
    return device;
}

PContainerNode childContainer(const PContainerNode& parent, const QByteArray& name)
{
    PContainerNode child = parent.GetSubContainer(name);
    if (child.IsEmpty()) {
        child->name = name;
        parent.AddNode(child);
    }
    return child;
}

} // namespace

DngFileStruct::DngFileStruct(QIODevice* device) : TiffFileStruct(checkedDevice(device)), CameraSensor()
{
    unsigned short order = 0;
    try {
        order = ReadFormat();
    } catch (const FileFormatError&) {
        // Too short for a byte-order mark: refused like a wrong one.
    }
    if (order != OrderII && order != OrderMM)
        throw FileFormatError(FormatText("Can not create DngFileStruct!"));
    Seek(0);
}

DngFileStruct::~DngFileStruct() = default;

bool DngFileStruct::LegacyJpeg() const
{
    // 1.0.0.0 up to and including 1.1.0.0; a missing version (0) wraps round to the top.
    return dngVersion - 1u <= 0x0100FFFFu;
}

void DngFileStruct::SetCodec()
{
    const bool tiledImage = tileWidth != 0 && tileLength != 0;
    const uint32_t bits = CameraSensor::bitsPerSample;
    std::shared_ptr<Codecs::BaseCodec> codec;
    switch (compression) {
    case 7:
        if (tiledImage)
            codec = std::make_shared<Codecs::TileJpegCodec>(this, LegacyJpeg());
        else
            codec = std::make_shared<Codecs::StripJpegCodec>(this, LegacyJpeg());
        break;
    case 8: {
        // One decoded row of a tile or of a strip, in whole bytes.
        const quint32 columns = tiledImage ? tileWidth : rawWidth;
        const quint32 rowBits = columns * samplesPerPixel * bits;
        codec = std::make_shared<Codecs::DNGZipCodec>(this, predictor, (rowBits + 7) / 8);
        break;
    }
    case 32773:
        codec = std::make_shared<Codecs::DNGPackBitsCodec>(this);
        break;
    case 34892:
        if (tiledImage)
            codec = std::make_shared<Codecs::TileLossyJpegCodec>(this);
        else
            codec = std::make_shared<Codecs::StripLossyJpegCodec>(this);
        break;
    default:
        switch (bits) {
        case 8:
            codec = std::make_shared<Codecs::Dng8Bit>(this);
            break;
        case 10:
            codec = std::make_shared<Codecs::Dng10Bit>(this);
            break;
        case 12:
            codec = std::make_shared<Codecs::Raw12Bit>(this);
            break;
        case 14:
            codec = std::make_shared<Codecs::Dng14Bit>(this);
            break;
        default:
            return;
        }
    }
    BaseReadWrite::SetCodec(codec);
}

void DngFileStruct::AddStdContainer(PContainerNode root)
{
    const PContainerNode std = childContainer(root, "STD");
    std.AddNode(PDataNode("XResolution", xResolution));
    std.AddNode(PDataNode("YResolution", yResolution));
    std.AddNode(PDataNode("ResolutionUnit", int(resolutionUnit)));
    std.AddNode(PDataNode("Width", uint(Width())));
    std.AddNode(PDataNode("Height", uint(Height())));
    const std::pair<const char*, const QString*> texts[] = {
        {"Make", &make}, {"Model", &model}, {"Author", &artist}, {"Copyright", &copyright}};
    for (const auto& [key, text] : texts)
        if (!text->isEmpty())
            std.AddNode(PDataNode(key, *text));
}

} // namespace Nurvo::Document::FileFormat

/*
 * Reads the structure of a Fujifilm raw file: the fixed header, the list of maker records, the
 * directory names and the embedded JPEG pictures. ReadHeader collects the offsets on which the
 * rest depends, above all jpegOffset, which the preview methods use, so it has to run before them.
 * ReadMakerNote passes each record through GetTag for its values and SetMakerNoteDescription for
 * its name. DisplayedSize predicts the size of the developed picture from the scale, layout and
 * orientation fields, without decoding pixels.
 */
#include "fileformat/raw/raf/RafFileStruct.h"

#include "fileformat/raw/raf/RafNodes_p.h"

#include "datastorage/plane/PixelPlane.h"
#include "fileformat/core/FileFormatBase.h"
#include "fileformat/core/FormatTypes.h"
#include "fileformat/jpeg/JpegFileStruct.h"
#include "fileformat/tags/TagNames.h"

#include <QBuffer>
#include <QByteArray>
#include <QIODevice>

#include <cmath>

namespace Nurvo::Document::FileFormat {

namespace {

using Raf::childOf;

QByteArray recordName(unsigned int tag)
{
    switch (tag) {
    case 0x0100: return QByteArrayLiteral("RawImageFullSize");
    case 0x0121: return QByteArrayLiteral("RawImageSize");
    case 0x0130: return QByteArrayLiteral("FujiLayout");
    case 0x0131: return QByteArrayLiteral("CFAPattern");
    case 0x1005: return QByteArrayLiteral("ColorTemperature");
    case 0x1034: return QByteArrayLiteral("EXRMode");
    case 0x2FF0: return QByteArrayLiteral("WB_GRGBLevels");
    case 0x9200: return QByteArrayLiteral("RelativeExposure");
    case 0x9650: return QByteArrayLiteral("RawExposureBias");
    case 0xC000: return QByteArrayLiteral("RawImageSize2");
    default: return UnknownTagName(tag);
    }
}

// An empty result means the tag is not one of these, and SetDescription then falls back to the
// standard TIFF names.
QByteArray rawDirectoryName(unsigned int tag)
{
    switch (tag) {
    case 0xF000: return QByteArrayLiteral("FujiIFD");
    case 0xF001: return QByteArrayLiteral("ImageWidth");
    case 0xF002: return QByteArrayLiteral("ImageHeight");
    case 0xF003: return QByteArrayLiteral("BitsPerSample");
    case 0xF006: return QByteArrayLiteral("Packed");
    case 0xF007: return QByteArrayLiteral("ImageOffset");
    case 0xF008: return QByteArrayLiteral("ImageLength");
    case 0xF00A: return QByteArrayLiteral("BlackLevel");
    case 0xF00E: return QByteArrayLiteral("WhiteBalance");
    default: return {};
    }
}

} // namespace

RafFileStruct::RafFileStruct(QIODevice* device, unsigned short byteOrder) : TagsFileStruct(device, byteOrder)
{
    if (!device)
        throw FileFormatError(FormatText("Can not create RafFileStruct!"));
    // Seeking needs an open device; one that is still closed is accepted and left alone.
    if (device->isOpen())
        Seek(0);
}

RafFileStruct::~RafFileStruct() = default;

// The stream position is put back on success and on failure. After a failure, fields already read
// keep their new values.
bool RafFileStruct::ReadHeader()
{
    const qint64 position = Position();
    try {
        Seek(84);
        jpegOffset = ReadLong();
        jpegLength = ReadLong();
        directoryOffset = ReadLong();
        // Read only to step over four bytes: the longs from 84 on put cfaOffset at 100 and
        // cfaLength at 104.
        ReadLong();
        cfaOffset = ReadLong();
        cfaLength = ReadLong();
        // The second block starts at byte 120, so it can exist only if the JPEG begins later;
        // otherwise those bytes would already be picture data.
        if (jpegOffset > 120) {
            Seek(120);
            directoryOffset2 = ReadLong();
            ReadLong();
            cfaOffset2 = ReadLong();
            cfaLength2 = ReadLong();
        }
        if (Seek(jpegOffset)) {
            // The mark is searched for in the first 32 bytes of the JPEG, where its Exif header
            // normally stands. Without a match rawByteOrder keeps its earlier value.
            if (Read(32).contains("MM"))
                rawByteOrder = OrderMM;
        }
    } catch (const FileFormatError&) {
        Seek(quint64(position));
        return false;
    }
    Seek(quint64(position));
    return true;
}

void RafFileStruct::ReadMakerNote(PContainerNode root, unsigned int offset, unsigned int, std::set<unsigned int>*)
{
    const qint64 position = Position();
    try {
        if (!Seek(offset))
            throw FileFormatError::SeekError();
        const quint32 count = ReadLong();
        // Only counts from 1 to 255 are taken as a record list; anything else leaves the tree
        // untouched.
        if (count == 0 || count >= 256) {
            Seek(quint64(position));
            return;
        }
        const PContainerNode notes = childOf(childOf(root, "TMP"), "MakerNote");
        for (quint32 i = 0; i < count; ++i) {
            PDataNode node;
            // A record that throws here never reaches AddNode, so the tree holds complete records
            // only.
            GetTag(node, 0);
            SetMakerNoteDescription(node);
            notes.AddNode(node);
        }
    } catch (const FileFormatError&) {
        // What was read stays; the record in hand is dropped.
    }
    Seek(quint64(position));
}

// A record is a tag word, a size word and then size bytes of value. Tags not listed in the switch
// get their Id and Length but no value.
void RafFileStruct::GetTag(PDataNode node, int)
{
    // Kept to find the next record: a start of 200 and a size of 8 put it at 200 + 4 + 8 = 212.
    const qint64 start = Position();
    const unsigned int tag = ReadWord();
    const unsigned int size = ReadWord();
    node.SetAttribute("Id", int(tag));
    node.SetAttribute("Length", int(size));
    const auto words = [&](int n) {
        for (int i = 0; i < n; ++i)
            node.AddValue(int(ReadWord()));
    };
    switch (tag) {
    case 0x0100: case 0x0110: case 0x0111: case 0x0112: case 0x0113: case 0x0121: case 0x0141: case 0x9200:
    case 0x9650:
        words(2);
        break;
    case 0x1005:
        words(1);
        break;
    case 0x2FF0:
        words(4);
        break;
    case 0x0130:
    case 0x0131: {
        // The size comes from a 16-bit word, so a damaged record can ask for no more than 65535
        // bytes.
        QByteArray bytes(int(size), '\0');
        if (ReadBuffer(reinterpret_cast<unsigned char*>(bytes.data()), qint64(size)) != qint64(size))
            throw FileFormatError(FormatText("Bad tag!"));
        node.AddValue(bytes);
        break;
    }
    case 0xC000: {
        // These four values are little-endian whatever the order of the list. The earlier order is
        // restored on the exception path too, because the same reader goes on to serve other data.
        const unsigned short order = ByteOrder();
        SetByteOrder(OrderII);
        try {
            for (int i = 0; i < 4; ++i)
                node.AddValue(uint(ReadLong()));
        } catch (...) {
            SetByteOrder(order);
            throw;
        }
        SetByteOrder(order);
        break;
    }
    default:
        break;
    }
    // The next record starts where this one's size says, whatever its values took.
    if (!Seek(quint64(start) + 4 + size))
        throw FileFormatError::SeekError();
}

void RafFileStruct::SetMakerNoteDescription(PDataNode node)
{
    node->name = recordName(node.GetAttribute("Id").toUInt());
}

void RafFileStruct::SetDescription(PDataNode node)
{
    const QByteArray name = rawDirectoryName(node.GetAttribute("Id").toUInt());
    if (name.isEmpty())
        TagsFileStruct::SetDescription(node);
    else
        node->name = name;
}

void RafFileStruct::AddStdContainer(PContainerNode root)
{
    const PContainerNode std = childOf(root, "STD");
    std.AddNode(PDataNode("XResolution", xResolution));
    std.AddNode(PDataNode("YResolution", yResolution));
    std.AddNode(PDataNode("ResolutionUnit", uint(resolutionUnit)));
    std.AddNode(PDataNode("Width", uint(width)));
    std.AddNode(PDataNode("Height", uint(height)));
    // The rows refer to the member strings without copying them, which is fine for a table that
    // lives only inside this call.
    const struct
    {
        const char* name;
        const QString& value;
    } texts[] = {{"Make", make}, {"Model", model}, {"Author", artist}, {"Copyright", copyright}};
    for (const auto& t : texts)
        if (!t.value.isEmpty())
            std.AddNode(PDataNode(t.name, t.value));
}

QSize RafFileStruct::DisplayedSize() const
{
    // Adding one half before the cut rounds to the nearest pixel: 2001 at a scale of 0.5 gives
    // 1000.5, then 1001.
    uint32_t w = uint32_t(float(width) * defaultScaleH + 0.5f);
    uint32_t h = uint32_t(float(height) * defaultScaleV + 0.5f);
    if (swappedRawSize)
        std::swap(w, h);
    // Orientations 5 to 8 exchange the axes. Together with swappedRawSize the two swaps cancel
    // out.
    if (orientation >= 5)
        std::swap(w, h);
    return QSize(int(w), int(h));
}

bool RafFileStruct::GetImageInfo(ImageInfoStruct& info)
{
    // The empty container is passed because only the member fields are wanted here, not the node
    // tree.
    if (!ReadMetaData(PContainerNode()))
        return false;
    const QSize shown = DisplayedSize();
    info.width = shown.width();
    info.height = shown.height();
    info.bitsPerSample = int(bitsPerSample);
    info.channels = 1;
    info.colorSpace = 2;
    return width != 0 && height != 0;
}

QList<QSize> RafFileStruct::GetSizesOfImages(PContainerNode root)
{
    JpegFileStruct jpeg(this, jpegOffset);
    if (jpeg.ReadHeader(false, false) != 1)
        return {};
    return jpeg.GetSizesOfImages(root);
}

namespace {

// Picks the strongest reduction that still leaves one side at least as long as requested. For 1600
// x 1200 and a size of 400, dividing by 8 gives 200 and fails, while dividing by 4 gives 400 and
// is taken. A picture too small for any reduction is decoded at full size.
unsigned int denominatorFor(unsigned int w, unsigned int h, unsigned int size)
{
    for (unsigned int n : {8u, 4u, 2u})
        if (w / n >= size || h / n >= size)
            return n;
    return 1;
}

} // namespace

bool RafFileStruct::LoadThumbnail(PContainerNode root, DataStorage::PixelPlane& plane, unsigned int size,
                                  DataStorage::ProgressData* progress)
{
    const PContainerNode ifd1 = root.FindContainer("TMP/IFD1");
    QByteArray thumb = ifd1.IsEmpty() ? QByteArray() : ifd1.GetDataNode("JPEGInterchangeFormatArray").GetValue(0).toByteArray();
    if (!thumb.isEmpty()) {
        try {
            QBuffer buffer(&thumb);
            buffer.open(QIODevice::ReadOnly);
            JpegFileStruct jpeg(&buffer, true);
            // The small thumbnail is used only if its longer side reaches the requested size; one
            // of 160 x 120 does not serve a request for 256, and the preview is read instead.
            if (jpeg.ReadHeader(true, false) == 1 && std::max(jpeg.Width(), jpeg.Height()) >= size) {
                jpeg.ReadScaledImage(plane, denominatorFor(jpeg.Width(), jpeg.Height(), size), false, orientation,
                                     progress);
                return true;
            }
        } catch (...) {
            // A thumbnail that cannot be decoded leaves the preview to serve.
        }
    }
    // The preview is the last resort, so it is accepted even when smaller than requested, and an
    // exception from decoding it goes to the caller.
    JpegFileStruct jpeg(this, jpegOffset);
    if (jpeg.ReadHeader(true, false) != 1)
        return false;
    jpeg.ReadScaledImage(plane, denominatorFor(jpeg.Width(), jpeg.Height(), size), false, orientation, progress);
    return true;
}

} // namespace Nurvo::Document::FileFormat

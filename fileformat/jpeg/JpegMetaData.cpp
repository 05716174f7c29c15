// The metadata segments of JpegFileStruct: the parsers libjpeg calls while it reads the header,
// their mapping to the metadata node tree, the EXIF thumbnail, and the segment writers.
#include "fileformat/jpeg/JpegFileStruct.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/pixel/ChannelSet.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"
#include "datastorage/qimage/QImageConversion.h"
#include "datastorage/qimage/QImageThumbnail.h"
#include "document/model/MetaData.h"
#include "document/model/MetaDataSection.h"
#include "fileformat/core/FileFormatBase.h"
#include "fileformat/core/FormatTypes.h"
#include "fileformat/tags/TagsFileStruct.h"
#include "services/app/NurvoApplication.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QSettings>

#include <algorithm>
#include <cstring>

#include <jerror.h>

namespace Nurvo::Document::FileFormat {

using namespace DataStorage;

// The array holds 28 characters and the closing zero. WriteXMP writes that zero as part of the
// identifier, while the parser compares 28 bytes and skips the zero separately.
const char XmpIdentifier[29] = "http://ns.adobe.com/xap/1.0/";

namespace {

constexpr unsigned kXmpIdLength = 28;
// A segment's length field counts up to 65535 including its own two bytes, which leaves 65533. The
// ICC header takes 14 of these, so 65519 remain for profile data.
constexpr unsigned kIccChunkBytes = 65519;

// The parsers read the segment byte by byte through libjpeg's source record.
unsigned char nextByte(j_decompress_ptr cinfo)
{
    jpeg_source_mgr* src = cinfo->src;
    // The buffer is refilled only once it is empty. A source that answers false wants to suspend,
    // but a parser halfway through a segment has no state to resume from, so that becomes a fatal
    // error, from which ERREXIT does not return.
    if (src->bytes_in_buffer == 0 && !(*src->fill_input_buffer)(cinfo))
        ERREXIT(cinfo, JERR_CANT_SUSPEND);
    // Count and pointer move together, because libjpeg goes on reading from this same record after
    // the parser returns.
    --src->bytes_in_buffer;
    return *src->next_input_byte++;
}

// The payload size of the segment whose length comes next.
long payloadLength(j_decompress_ptr cinfo)
{
    // The high byte is read in its own statement, since C++ does not fix the order in which the
    // operands of | are evaluated. The length counts its own two bytes: 00 10 is 16 and gives a
    // payload of 14. The malformed lengths 0 and 1 give 0.
    const long high = nextByte(cinfo);
    const long length = (high << 8) | nextByte(cinfo);
    return length < 2 ? 0 : length - 2;
}

// Skipping goes through nextByte, so it may cross any number of buffer refills. A count of zero or
// less reads nothing.
void skipBytes(j_decompress_ptr cinfo, long count)
{
    for (; count > 0; --count)
        nextByte(cinfo);
}

void appendBytes(j_decompress_ptr cinfo, QByteArray& out, long count)
{
    // Appends after what `out` already holds; callers that want to replace the data clear it
    // first. The array is sized once up front, and a negative count leaves it unchanged.
    const int start = out.size();
    out.resize(start + int(std::max(count, 0L)));
    for (long i = 0; i < count; ++i)
        out[start + int(i)] = char(nextByte(cinfo));
}

MyJpegSourceMgr* manager(j_decompress_ptr cinfo)
{
    // The cast must stay a static_cast: the manager has virtual methods, so its libjpeg base need
    // not lie at the same address, and static_cast adjusts the pointer. It holds only while `src`
    // was set from a MyJpegSourceMgr.
    return static_cast<MyJpegSourceMgr*>(cinfo->src);
}

// The child container of that name, made and attached when missing.
PContainerNode childContainer(const PContainerNode& parent, const QByteArray& name)
{
    PContainerNode child = parent.GetSubContainer(name);
    if (child.IsEmpty()) {
        child->name = name;
        parent.AddNode(child);
    }
    return child;
}

// A text value of a directory entry: byte strings end at their first zero.
QString entryText(const PDataNode& node)
{
    // Only the first value of the entry is used. The cut at the zero comes before the trim, so
    // "ABC \0\0" becomes "ABC".
    const QVariant v = node.GetValue(0);
    if (v.type() == QVariant::ByteArray) {
        QByteArray bytes = v.toByteArray();
        const int zero = bytes.indexOf('\0');
        if (zero >= 0)
            bytes.truncate(zero);
        return QString::fromLocal8Bit(bytes).trimmed();
    }
    return v.toString().trimmed();
}

// Tells whether both sizes are landscape or both portrait; a square fits either. 4000x3000 with
// 160x120 matches (1.33 and 1.33), 3000x4000 with 160x120 does not (0.75 and 1.33). The double
// parameters keep the ratios from being cut to integers. A size of 0x0 gives NaN ratios, which
// fail the comparisons, so it matches nothing.
bool sameOrientationClass(double W, double H, double w, double h)
{
    return (W / H >= 1 && w / h >= 1) || (W / H <= 1 && w / h <= 1);
}

} // namespace

// EXIF and XMP share the APP1 marker, so the identifier at the start decides where the payload
// goes. Each path consumes the payload to its last byte, because libjpeg looks for the next marker
// right where the parser stops. A later segment of the same kind replaces the earlier one.
int JpegFileStruct::ExifMarkerParserMethod(j_decompress_ptr cinfo)
{
    const long count = payloadLength(cinfo);
    if (count < 6) {
        skipBytes(cinfo, count);
        return TRUE;
    }
    char id[kXmpIdLength];
    // Four bytes are enough to tell "Exif" from the start of the XMP identifier, and they exist in
    // any payload that passed the check above, which may be far shorter than 28 bytes.
    for (int i = 0; i < 4; ++i)
        id[i] = char(nextByte(cinfo));
    MyJpegSourceMgr* src = manager(cinfo);
    if (std::memcmp(id, "Exif", 4) == 0) {
        skipBytes(cinfo, 2);
        src->exifData.clear();
        // The six bytes taken off are "Exif" and its two zeros, so the data starts at the TIFF
        // header that offsets inside it count from.
        appendBytes(cinfo, src->exifData, count - 6);
    } else if (count > long(kXmpIdLength) && std::memcmp(id, XmpIdentifier, 4) == 0) {
        // The first four bytes are already in `id`; this completes it to 28. The condition above
        // asks for more than 28 bytes, so the zero that follows the identifier is there to skip.
        for (unsigned i = 4; i < kXmpIdLength; ++i)
            id[i] = char(nextByte(cinfo));
        if (std::memcmp(id, XmpIdentifier, kXmpIdLength) == 0) {
            skipBytes(cinfo, 1);
            src->xmpData.clear();
            appendBytes(cinfo, src->xmpData, count - long(kXmpIdLength) - 1);
        } else {
            // Another identifier that also starts with "http", such as that of extended XMP. 28
            // bytes are consumed by now, so only the remainder is skipped.
            skipBytes(cinfo, count - long(kXmpIdLength));
        }
    } else {
        skipBytes(cinfo, count - 4);
    }
    return TRUE;
}

// Collects a profile that is split over several APP2 segments. Each has a 14-byte header: the 11
// letters, a zero, the sequence number and the segment count. The data is filed by sequence
// number, so LoadICCProfile can join it in order even if the segments arrive out of order.
int JpegFileStruct::ICCMarkerParserMethod(j_decompress_ptr cinfo)
{
    const long count = payloadLength(cinfo);
    if (count < 14) {
        skipBytes(cinfo, count);
        return TRUE;
    }
    char id[11];
    for (char& c : id)
        c = char(nextByte(cinfo));
    if (std::memcmp(id, "ICC_PROFILE", 11) != 0) {
        skipBytes(cinfo, count - 11);
        return TRUE;
    }
    skipBytes(cinfo, 1);
    const unsigned sequence = nextByte(cinfo);
    const unsigned total = nextByte(cinfo);
    auto& chunks = manager(cinfo)->iccChunks;
    // The first segment that gives a count fixes the table; later counts are ignored.
    if (chunks.empty() && total != 0)
        chunks.resize(total);
    // Sequence numbers start at 1. A number of 0, or one beyond the table, has no slot and its
    // data is skipped; the same happens while the table is still empty because the count given was
    // 0.
    if (sequence >= 1 && sequence <= chunks.size()) {
        auto& chunk = chunks[sequence - 1];
        for (long i = 14; i < count; ++i)
            chunk.push_back(nextByte(cinfo));
    } else {
        skipBytes(cinfo, count - 14);
    }
    return TRUE;
}

int JpegFileStruct::ComMarkerParserMethod(j_decompress_ptr cinfo)
{
    const long count = payloadLength(cinfo);
    QString text;
    text.reserve(int(count));
    // Each byte becomes the character with the same code, which is a Latin-1 reading: 0xE9 becomes
    // U+00E9. Every comment segment adds its own entry, even an empty one.
    for (long i = 0; i < count; ++i)
        text.append(QChar(nextByte(cinfo)));
    manager(cinfo)->comments.push_back(text);
    return TRUE;
}

int JpegFileStruct::App13MarkerParserMethod(j_decompress_ptr cinfo)
{
    long left = payloadLength(cinfo);
    // The signature with its zero takes 14 bytes and the smallest resource header 12, so a payload
    // of 24 or less cannot hold an IPTC record.
    if (left <= 24) {
        skipBytes(cinfo, left);
        return TRUE;
    }
    // Every field is read only when the segment still holds it: a resource that claims more
    // than its segment has ends the parse at the segment's end.
    auto take = [&](long n, unsigned char* out) {
        if (n > left)
            return false;
        for (long i = 0; i < n; ++i)
            out[i] = nextByte(cinfo);
        left -= n;
        return true;
    };
    // Reads the signature up to and including its zero, which leaves the stream at the first
    // resource. More than 24 bytes are left at this point, so these at most 16 single-byte reads
    // cannot fail and their result is not checked.
    unsigned char header[16] = {};
    int headerLength = 0;
    while (headerLength < 16) {
        take(1, header + headerLength);
        if (header[headerLength++] == 0)
            break;
    }
    // Only the first nine letters are compared, so the version text after them does not matter.
    if (std::memcmp(header, "Photoshop", 9) != 0) {
        skipBytes(cinfo, left);
        return TRUE;
    }
    // The resources follow one another, each "8BIM", its id, a name padded to an even length
    // and a size; the IPTC record may stand behind any number of others. The first that is
    // IPTC is taken.
    unsigned char field[4];
    while (take(4, field) && std::memcmp(field, "8BIM", 4) == 0 && take(2, field)) {
        // The id is evaluated now because the next reads reuse `field`.
        const bool iptc = ((field[0] << 8) | field[1]) == 0x0404;
        if (!take(1, field))
            break;
        // The length byte and the name together fill an even number of bytes, and the length byte
        // is already read, so what remains is odd. Length 0 leaves 1 byte of padding, length 3
        // leaves 3, length 4 leaves 5.
        const long nameBytes = long(field[0] | 1);
        if (nameBytes > left)
            break;
        skipBytes(cinfo, nameBytes);
        left -= nameBytes;
        if (!take(4, field))
            break;
        const quint64 size = (quint64(field[0]) << 24) | (quint64(field[1]) << 16) | (quint64(field[2]) << 8)
                             | quint64(field[3]);
        // Data is padded to an even length: size 5 takes 6 bytes, size 6 takes 6. The 64-bit type
        // keeps the rounding of 0xFFFFFFFF from wrapping to 0, and the minimum holds the result to
        // the segment.
        const long n = long(std::min<quint64>((size + 1) & ~quint64(1), quint64(left)));
        // An empty IPTC record does not end the search; a later one with data can still be taken.
        if (iptc && size != 0) {
            QByteArray& data = manager(cinfo)->iptcData;
            data.clear();
            appendBytes(cinfo, data, n);
            left -= n;
            break;
        }
        skipBytes(cinfo, n);
        left -= n;
    }
    // A failed `take` consumes nothing, so `left` is still exact here and the segment ends on its
    // boundary however the loop was left.
    skipBytes(cinfo, left);
    return TRUE;
}

// Maps what the parsers collected during ReadHeader into the tree and also sets the orientation,
// text and resolution members from IFD0. GetResolution overwrites the resolution unconditionally,
// so it must run before this method if the EXIF values are to win.
bool JpegFileStruct::ReadMetaData(PContainerNode root)
{
    MyJpegSourceMgr* src = sourceManager.get();
    bool found = false;
    if (!src->comments.empty()) {
        const PContainerNode text = childContainer(childContainer(root, "TMP"), "TEXT");
        for (std::size_t i = 0; i < src->comments.size(); ++i)
            text.AddNode(PDataNode(QByteArray::number(qulonglong(i)), src->comments[i]));
        found = true;
    }
    if (!src->exifData.isEmpty()) {
        QBuffer buffer(&src->exifData);
        buffer.open(QIODevice::ReadOnly);
        TagsFileStruct tags(&buffer, OrderMM);
        // The call stands before `|| found`; the other way round, an earlier hit would
        // short-circuit it and the EXIF data would not be read. The IPTC line below depends on the
        // same order.
        found = tags.ReadMetaData(root) || found;
        const PContainerNode ifd0 = root.FindContainer("TMP/IFD0");
        if (!ifd0.IsEmpty()) {
            const PDataNode o = ifd0.GetDataNode("Orientation");
            // The value is stored without a range check; GetImageInfo does its own.
            if (!o.IsEmpty())
                orientation = static_cast<quint16>(o.GetValue(0).toUInt());
            struct
            {
                const char* name;
                QString* field;
            } const texts[] = {{"Make", &make}, {"Model", &model}, {"Artist", &artist}, {"Copyright", &copyright}};
            for (const auto& t : texts) {
                const PDataNode node = ifd0.GetDataNode(t.name);
                if (!node.IsEmpty())
                    *t.field = entryText(node);
            }
            const PDataNode x = ifd0.GetDataNode("XResolution");
            const PDataNode y = ifd0.GetDataNode("YResolution");
            const PDataNode unit = ifd0.GetDataNode("ResolutionUnit");
            // Resolution is taken over only as a complete set: both values positive and the unit 2
            // (inch) or 3 (centimetre). Otherwise the three members keep what they had, so a value
            // is not paired with a foreign unit.
            if (!x.IsEmpty() && !y.IsEmpty() && !unit.IsEmpty()) {
                const double xr = x.GetValue(0).toDouble(), yr = y.GetValue(0).toDouble();
                const auto u = static_cast<quint16>(unit.GetValue(0).toUInt());
                if ((u == 2 || u == 3) && xr > 0 && yr > 0) {
                    xResolution = xr;
                    yResolution = yr;
                    resolutionUnit = u;
                }
            }
        }
    }
    if (!src->iptcData.isEmpty())
        found = TagsFileStruct::ParseIPTC(root, src->iptcData) || found;
    if (!src->xmpData.isEmpty()) {
        childContainer(root, "XMP").AddNode(PDataNode("XMLPacket", src->xmpData));
        found = true;
    }
    return found;
}

double JpegFileStruct::ScreenResolution()
{
    auto* app = qobject_cast<NurvoApplication*>(QCoreApplication::instance());
    if (!app)
        return 72;
    // The settings object belongs to the application and is shared, so the group must be closed
    // again; left open, later lookups would be resolved below "Units".
    app->settings.beginGroup(QStringLiteral("Units"));
    const double r = app->settings.value(QStringLiteral("ScreenResolution"), 72).toDouble();
    app->settings.endGroup();
    return r;
}

void JpegFileStruct::GetResolution()
{
    xResolution = yResolution = ScreenResolution();
    resolutionUnit = 2;
    const unsigned unit = decompressor->density_unit;
    // JFIF units 1 (inch) and 2 (centimetre) become the TIFF codes 2 and 3: unit 2 with density
    // 118 gives 118 and code 3. With unit 0 the densities are only a pixel aspect ratio, so the
    // screen setting stays.
    if (unit == 1 || unit == 2) {
        resolutionUnit = unit == 1 ? 2 : 3;
        xResolution = decompressor->X_density;
        yResolution = decompressor->Y_density;
    }
}

void JpegFileStruct::AddStdContainer(PContainerNode root)
{
    // Publishes the members as they stand, so GetResolution and ReadMetaData must have run before.
    // Width and height are those of the stored image, not turned by the orientation. The artist is
    // filed as "Author", and empty texts are left out.
    const PContainerNode std = childContainer(root, "STD");
    std.AddNode(PDataNode("XResolution", xResolution));
    std.AddNode(PDataNode("YResolution", yResolution));
    std.AddNode(PDataNode("ResolutionUnit", uint(resolutionUnit)));
    std.AddNode(PDataNode("Width", uint(Width())));
    std.AddNode(PDataNode("Height", uint(Height())));
    const struct
    {
        const char* name;
        const QString& value;
    } texts[] = {{"Make", make}, {"Model", model}, {"Author", artist}, {"Copyright", copyright}};
    for (const auto& t : texts)
        if (!t.value.isEmpty())
            std.AddNode(PDataNode(t.name, t.value));
}

bool JpegFileStruct::LoadExifICCProfile(PContainerNode root, SmartPtr<CMM::cProfile>& profile) const
{
    const PContainerNode exif = root.FindContainer("EXIF");
    if (exif.IsEmpty())
        return false;
    const PDataNode node = exif.GetDataNode("InterColorProfile");
    const QByteArray bytes = node.GetValue(0).toByteArray();
    // Without profile bytes the caller's `profile` stays untouched; when bytes exist but do not
    // load, it is set to null.
    if (bytes.isEmpty())
        return false;
    profile = SmartPtr<CMM::cProfile>(new CMM::cProfile);
    if (!profile->Load(reinterpret_cast<const unsigned char*>(bytes.constData()), (unsigned long)bytes.size())) {
        profile = nullptr;
        return false;
    }
    return true;
}

bool JpegFileStruct::LoadICCProfile(SmartPtr<CMM::cProfile>& profile)
{
    const auto& chunks = sourceManager->iccChunks;
    if (chunks.empty())
        return false;
    // Index order is sequence order, so plain concatenation restores the profile. As in
    // LoadExifICCProfile, `profile` changes only once there are chunks to try, and is null after a
    // failure.
    std::vector<unsigned char> joined;
    for (const auto& chunk : chunks)
        joined.insert(joined.end(), chunk.begin(), chunk.end());
    profile = SmartPtr<CMM::cProfile>(new CMM::cProfile);
    if (joined.empty() || !profile->Load(joined.data(), (unsigned long)joined.size())) {
        profile = nullptr;
        return false;
    }
    return true;
}

// Needs a tree filled by ReadMetaData, which also sets the orientation used below. Failures while
// reading the thumbnail end in false rather than an exception, so the caller can fall back to the
// main image.
bool JpegFileStruct::LoadThumbnail(PContainerNode root, PixelPlane& plane, unsigned int size, ProgressData* progress)
{
    const PContainerNode ifd1 = root.FindContainer("TMP/IFD1");
    if (ifd1.IsEmpty())
        return false;
    const PDataNode node = ifd1.GetDataNode("JPEGInterchangeFormatArray");
    if (node.IsEmpty())
        return false;
    // The buffer reads from this array without owning it, so the array is declared first and
    // outlives both the buffer and the reader.
    QByteArray bytes = node.GetValue(0).toByteArray();
    try {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        JpegFileStruct thumb(&buffer, true);
        thumb.ReadHeader(true, false);
        const unsigned w = thumb.Width(), h = thumb.Height();
        // With `size` 256, a 160x120 thumbnail is refused, since its larger side is only 160.
        if (!sameOrientationClass(Width(), Height(), w, h) || std::max(w, h) < size)
            return false;
        // The thumbnail was read without metadata parsers, so its own orientation was not set from
        // a file; the main image's orientation is passed instead.
        thumb.ReadScaledImage(plane, 1, false, orientation, progress);
        return true;
    } catch (...) {
        return false;
    }
}

QList<QSize> JpegFileStruct::GetSizesOfImages(PContainerNode root)
{
    // The main image comes first, and a thumbnail follows only if its shape matches. An unreadable
    // thumbnail leaves the list with the one entry.
    QList<QSize> sizes{QSize(int(Width()), int(Height()))};
    const PDataNode node = root.FindContainer("TMP/IFD1").GetDataNode("JPEGInterchangeFormatArray");
    if (node.IsEmpty())
        return sizes;
    QByteArray bytes = node.GetValue(0).toByteArray();
    try {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        JpegFileStruct thumb(&buffer, true);
        thumb.ReadHeader(false, false);
        const unsigned w = thumb.Width(), h = thumb.Height();
        if (sameOrientationClass(Width(), Height(), w, h))
            sizes << QSize(int(w), int(h));
    } catch (...) {
    }
    return sizes;
}

bool JpegFileStruct::GetImageInfo(ImageInfoStruct& info)
{
    // Called for its effect on `orientation`; the tree it fills is dropped.
    ReadMetaData(PContainerNode());
    // Only the orientations that the loader turns by exchange the sides: a value beyond 8 loads
    // unturned and must be reported so.
    const bool turned = orientation > 4 && orientation <= 8;
    // A 4000x3000 image with orientation 6 is reported as 3000x4000.
    info.width = int(turned ? Height() : Width());
    info.height = int(turned ? Width() : Height());
    info.bitsPerSample = 8;
    info.channels = decompressor->num_components;
    // This is the colour space libjpeg will deliver, not the one in the file: by default it turns
    // YCbCr into RGB and YCCK into CMYK.
    switch (decompressor->out_color_space) {
    case JCS_CMYK:
        info.colorSpace = ColorSpaceCMYK;
        break;
    case JCS_GRAYSCALE:
        info.colorSpace = ColorSpaceGray;
        break;
    case JCS_RGB:
    case JCS_YCbCr:
        info.colorSpace = ColorSpaceRGB;
        break;
    default:
        info.colorSpace = ColorSpace(0);
        break;
    }
    return info.width != 0 && info.height != 0;
}

QByteArray JpegFileStruct::MakeThumbnail(const PixelPlane& plane, int side, int quality, QSize* size)
{
    QImage image;
    ThumbnailToQImage(image, plane, side);
    // The alpha comes along so that transparent parts turn white, not black.
    PixelPlane thumb(ChannelSet::standardChannels(ColorSpaceRGB, true), TypeU8, SizeT<int>(1, 1),
                     PixelPlane::ProfilePtr());
    // The order matters: the scaled image is brought into RGB with alpha, then blended with white
    // while the alpha is still there. Only afterwards are the colour channels alone written.
    QImage2DataStorage(thumb, image, true, false);
    FileFormatBase::UniteWithWhite(thumb);
    if (size)
        *size = QSize(thumb.width(), thumb.height());

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        JpegFileStruct writer(&buffer);
        jpeg_compress_struct* c = writer.compressor.get();
        c->image_width = JDIMENSION(thumb.width());
        c->image_height = JDIMENSION(thumb.height());
        c->in_color_space = JCS_RGB;
        c->input_components = 3;
        writer.SetDefaults();
        // These fields are set after SetDefaults because libjpeg's defaults would overwrite them.
        // Density unit 1 means dots per inch.
        c->write_Adobe_marker = TRUE;
        c->density_unit = 1;
        c->X_density = 72;
        c->Y_density = 72;
        c->optimize_coding = TRUE;
        writer.SetQuality(quality);
        writer.StartCompress(true);
        // The format covers the colour channels only, so each row is three bytes per pixel,
        // matching input_components.
        const PixelFormat format = thumb.pixelFormat(FilterColor);
        std::vector<unsigned char> row(std::size_t(thumb.width()) * 3);
        unsigned char* rows[] = {row.data()};
        for (int y = 0; y < thumb.height(); ++y) {
            getData(thumb, RectT<int>(0, y, thumb.width(), y + 1), row.data(), unsigned(row.size()), format);
            writer.WriteScanlines(rows, 1);
        }
        writer.FinishCompress();
    }
    return bytes;
}

void JpegFileStruct::WriteExif(const PContainerNode& ifd0, const PContainerNode& ifd1)
{
    QByteArray tiff;
    {
        QBuffer buffer(&tiff);
        buffer.open(QIODevice::WriteOnly);
        BaseReadWrite stream(&buffer, ByteOrder());
        SaveTiffTags(ifd0, ifd1, stream);
    }
    // The length 6 is given explicitly because the prefix contains zeros, at which a plain string
    // would end. A block that would overfill the segment is left out whole. libjpeg accepts
    // markers only after StartCompress and before the first scanline.
    const QByteArray segment = QByteArray("Exif\0\0", 6) + tiff;
    if (segment.size() <= 65530)
        WriteMarker(JPEG_APP0 + 1, segment);
}

void JpegFileStruct::SaveTiffTags(const PContainerNode& ifd0, const PContainerNode& ifd1, BaseReadWrite& stream)
{
    // The block is built in a buffer of its own so that its offsets count from the TIFF header,
    // wherever it is appended to `stream`.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    BaseReadWrite out(&buffer, ByteOrder());
    // The TIFF header: "MM" for big-endian, the fixed number 42, and the offset of IFD0, which
    // follows directly after these 8 bytes.
    out.WriteWord(0x4D4D);
    out.WriteWord(42);
    out.WriteLong(8);
    std::vector<unsigned> offsetFields;
    unsigned nextField = 0;
    TagsFileStruct::SaveTiffIfd(ifd0, out, offsetFields, nextField);
    // IFD1 and the values it points to sit on word boundaries, as TIFF wants every offset;
    // IFD0's last value may end on an odd byte.
    if (out.Size() % 2 != 0) {
        // The padding goes in before the end is taken as IFD1's offset: a size of 201 becomes 202.
        out.Seek(quint64(out.Size()));
        out.PutChar(0);
    }
    if (nextField) {
        // `nextField` is the position of IFD0's link to the next directory. The link can be filled
        // in only now that IFD0's length is known; then writing returns to the end, where IFD1
        // must start for the link to be true.
        const qint64 end = out.Size();
        out.Seek(nextField);
        out.WriteLong(quint32(end));
        out.Seek(quint64(end));
    }
    offsetFields.clear();
    TagsFileStruct::SaveTiffIfd(ifd1, out, offsetFields, nextField);
    stream.Seek(quint64(stream.Size()));
    stream.WriteBuffer(reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size());
}

void JpegFileStruct::WriteXMP(const shared_ptr<MetaData>& metaData)
{
    const shared_ptr<MetaDataSection>& xmp = metaData ? metaData->GetSection("XMP") : nullHolder<MetaDataSection>();
    if (!xmp || !xmp->IsExistValue("XMLPacket"))
        return;
    const QByteArray packet = xmp->GetValue("XMLPacket").toByteArray();
    // 65503 bytes and the 29 of the identifier with its zero make 65532, which fits in one
    // segment. A larger packet is left out, not split.
    if (packet.isEmpty() || packet.size() > 65503)
        return;
    WriteMarker(JPEG_APP0 + 1, QByteArray(XmpIdentifier, int(kXmpIdLength) + 1) + packet);
}

void JpegFileStruct::WriteIPTC(const shared_ptr<MetaData>& metaData)
{
    const QByteArray block = TagsFileStruct::WriteIPTC(metaData);
    if (block.isEmpty())
        return;
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        BaseReadWrite out(&buffer, OrderMM);
        out.WriteBuffer("Photoshop 3.0");
        out.WriteLong(0x3842494D); // "8BIM"
        out.WriteWord(0x0404);
        // An empty name: length 0 and one byte of padding, the form App13MarkerParserMethod steps
        // over.
        out.WriteWord(0);
        // The size is that of the data without padding: a block of 33 bytes is recorded as 33 but
        // occupies 34, and the parser rounds up the same way.
        out.WriteLong(quint32(block.size()));
        out.WriteBuffer(reinterpret_cast<const unsigned char*>(block.constData()), block.size());
        if (block.size() % 2)
            out.PutChar(0);
    }
    WriteMarker(JPEG_APP0 + 13, bytes);
}

void JpegFileStruct::WriteProfile(const unsigned char* data, unsigned int size)
{
    // A fatal libjpeg error in the calls below jumps back here and leaves as an exception. The
    // jump runs no destructors, so only plain variables may live in the code after this point.
    if (setjmp(errorJump))
        throwError();
    jpeg_compress_struct* c = compressor.get();
    // Rounded up: 100000 bytes need 2 segments, of 65519 and 34481. A size of 0 writes none.
    const unsigned total = (size + kIccChunkBytes - 1) / kIccChunkBytes;
    unsigned sequence = 1;
    for (unsigned offset = 0; offset < size; offset += kIccChunkBytes, ++sequence) {
        const unsigned n = std::min(size - offset, kIccChunkBytes);
        // The header announces the length, and exactly that many bytes must follow: 11 letters,
        // the zero, sequence and total make 14, then n of data.
        jpeg_write_m_header(c, JPEG_APP0 + 2, n + 14);
        for (const char* p = "ICC_PROFILE"; *p; ++p)
            jpeg_write_m_byte(c, *p);
        // The loop above stops at the string's zero without writing it, so it is written here.
        jpeg_write_m_byte(c, 0);
        jpeg_write_m_byte(c, int(sequence));
        jpeg_write_m_byte(c, int(total));
        for (unsigned i = 0; i < n; ++i)
            jpeg_write_m_byte(c, data[offset + i]);
    }
}

} // namespace Nurvo::Document::FileFormat

/*
 * Reads and writes the image resource section of a PSD file: a run of tagged blocks holding
 * resolution, guides, thumbnail, colour profile and metadata. Both readers step from block to
 * block with nextResource; the full one hands each known id to a handler that fills either the
 * struct's fields or the metadata tree, the light one picks up only a few ids. The writers mirror
 * the handlers: each emits one complete block from the same fields or from the metadata and
 * returns the bytes written, or 0 when it has nothing to store. Block sizes are stored without the
 * pad byte, while readers and handlers work with the padded length.
 */
#include "fileformat/psd/PsdFileStruct.h"

#include "document/model/MetaData.h"
#include "document/model/MetaDataSection.h"
#include "fileformat/core/FileFormatBase.h"
#include "fileformat/tags/TagsFileStruct.h"
#include "fileformat/tags/TagsWriter.h"

#include <QBuffer>
#include <QStringList>

#include <cmath>

namespace Nurvo::Document::FileFormat {

namespace {

// Must open each block; nextResource ends the scan at the first one that starts with anything
// else.
constexpr quint32 kSignature8BIM = 0x3842494D;

// Block ids as stored in the file. ResURL is only written here and ResEXIF3 only read; ids not
// listed are stepped over.
enum ResourceId : unsigned short {
    ResResolution = 1005,
    ResTargetLayer = 1024,
    ResLayerGroups = 1026,
    ResIPTC = 1028,
    ResGuides = 1032,
    ResURL = 1035,
    ResThumbnail = 1036,
    ResICCProfile = 1039,
    ResIndexedColorCount = 1046,
    ResTransparencyIndex = 1047,
    ResAlphaIdentifiers = 1053,
    ResEXIF = 1058,
    ResEXIF3 = 1059,
    ResXMP = 1060,
    ResLayerSelection = 1069,
};

// Six 4-byte fields and two 2-byte ones, 6 * 4 + 2 * 2 = 28, ahead of the thumbnail's own bytes.
// Reader and writer must keep the same fields in the same order.
constexpr unsigned kThumbnailHeader = 28;

// Reuses the container of that name, so nodes it already holds survive; adding a fresh one would
// replace it, since the tree keeps one node per name.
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

// Reads one block header and leaves the position at its data, with `start` and `padded` telling
// the caller where the next block begins. It returns false at the end of the section or on a wrong
// signature, and does not check that the data fits: both callers compare start + padded with the
// file size themselves.
bool PsdFileStruct::nextResource(quint64 end, unsigned short& id, quint64& start, quint64& padded)
{
    // Signature, id, the shortest name and the size: 12 bytes before any data.
    if (quint64(Position()) + 12 > end || ReadLong() != kSignature8BIM)
        return false;
    id = ReadWord();
    const unsigned nameLength = GetChar();
    // The length byte and the name together take an even number of bytes. With the length byte
    // already read, an odd number remains: an empty name skips 1, a name of 3 skips 3, a name of 4
    // skips 5.
    Skip(qint64(nameLength | 1u));
    const quint32 size = ReadLong();
    start = quint64(Position());
    // Data is padded to an even size: 5 becomes 6, 6 stays 6. The sum is 64-bit so that the
    // largest 32-bit size does not wrap to zero.
    padded = quint64(size) + (size & 1u);
    return true;
}

// The strict pass: a section that is empty or runs past the file, or a block that does, throws.
// `pos` is the position of the section's length field, hence the 4 added to find its end.
void PsdFileStruct::ReadImageResources(unsigned long long pos, PContainerNode tree)
{
    seekTo(pos);
    const quint32 length = ReadLong();
    imageResourcesEnd = pos + 4 + length;
    if (length == 0 || imageResourcesEnd > quint64(Size()))
        throw FileFormatError::ReadError();
    unsigned short id = 0;
    quint64 start = 0, padded = 0;
    while (nextResource(imageResourcesEnd, id, start, padded)) {
        if (start + padded > quint64(Size()))
            throw FileFormatError::ReadError();
        const auto len = unsigned(padded);
        // The padded length is even, so a block that is not empty has at least the 2 bytes that
        // the handlers of a single word read.
        if (len) {
            switch (id) {
            // Values are 16.16 fixed point: 4718592 / 65536 = 72. File unit 1 is per inch and
            // becomes 2 here, anything else becomes 3, per centimetre.
            case ResResolution:
                if (len >= 16) {
                    const quint32 h = ReadLong();
                    const unsigned short hUnit = ReadWord();
                    ReadWord();
                    const quint32 v = ReadLong();
                    const unsigned short vUnit = ReadWord();
                    resolutionX = h / 65536.0;
                    resolutionY = v / 65536.0;
                    resolutionUnit = hUnit == 1 ? 2 : 3;
                    // One unit is kept for both axes, the horizontal one, so a vertical value in
                    // the other unit is converted. With the horizontal per centimetre and a
                    // vertical 300 per inch, 300 / 2.54 gives about 118.11.
                    if ((hUnit == 1) != (vUnit == 1))
                        resolutionY = vUnit == 1 ? resolutionY / 2.54 : resolutionY * 2.54;
                }
                break;
            case ResTargetLayer:
                // The cast to short restores the sign of a value that ReadWord delivers unsigned;
                // the two index cases below do the same.
                targetLayerIndex = short(ReadWord());
                break;
            case ResLayerGroups:
                ReadLayerGroups(len);
                break;
            case ResIPTC:
                ReadIPTC(tree, len);
                break;
            case ResGuides:
                ReadGuideLines(tree, len);
                break;
            case ResThumbnail:
                ReadThumbnailInfo(len);
                break;
            case ResICCProfile:
                iccProfileData = Read(len);
                if (iccProfileData.size() != int(len))
                    throw FileFormatError::ReadError();
                break;
            case ResIndexedColorCount:
                indexedColorCount = short(ReadWord());
                break;
            case ResTransparencyIndex:
                transparencyIndex = short(ReadWord());
                break;
            case ResAlphaIdentifiers:
                ReadAlphaIdentifiers(len);
                break;
            case ResEXIF:
            case ResEXIF3:
                ReadEXIF(tree, len);
                break;
            case ResXMP:
                ReadXMP(tree, len);
                break;
            case ResLayerSelection:
                ReadActiveLayers(len);
                break;
            default:
                break;
            }
        }
        // Whatever a handler read, the next block starts at this one's declared end.
        seekTo(start + padded);
    }
    // Taken after the loop because blocks come in any order, and the fields they set are complete
    // only now.
    compositeHasAlpha = MergedHasAlpha();
}

// One 16-bit id per entry, kept in file order. The ids are appended, so a second block of this
// kind would extend the list.
void PsdFileStruct::ReadLayerGroups(unsigned len)
{
    for (unsigned i = 0; i < len / 2; ++i)
        layerGroupIds.push_back(ReadWord());
}

void PsdFileStruct::ReadIPTC(PContainerNode node, unsigned len)
{
    const QByteArray block = Read(len);
    if (block.size() != int(len))
        throw FileFormatError::ReadError();
    TagsFileStruct::ParseIPTC(node, block);
}

// Turns the guides into two texts of positions separated by ";", the form that guidePositions
// splits again for WriteGuideLines. Nothing is added to the tree for a direction without guides.
void PsdFileStruct::ReadGuideLines(PContainerNode node, unsigned len)
{
    // The fixed part is 16 bytes; without this check, len - 16 below would wrap to a huge unsigned
    // value.
    if (len <= 15)
        return;
    ReadLong(); // version
    Skip(8);    // grid cycles
    quint32 count = ReadLong();
    unsigned left = len - 16;
    QString horizontal, vertical;
    // A guide takes 5 bytes, a position and a direction. The loop ends at whichever runs out
    // first, the declared count or the bytes, so a false count cannot read into the next block.
    while (left >= 5 && count) {
        const auto location = qint32(ReadLong());
        const unsigned char direction = GetChar();
        // Positions are stored in 1/32 units: 336 becomes 10.5 and is added as "10.5;".
        const float position = float(location) * (1.0f / 32.0f);
        (direction ? horizontal : vertical) += QString::asprintf("%g;", double(position));
        left -= 5;
        --count;
    }
    if (horizontal.isEmpty() && vertical.isEmpty())
        return;
    const PContainerNode nurvo = childContainer(node, "NURVO");
    if (!horizontal.isEmpty())
        nurvo.AddNode(PDataNode("GuidelinesHorz", horizontal));
    if (!vertical.isEmpty())
        nurvo.AddNode(PDataNode("GuidelinesVert", vertical));
}

// Fills the thumbnail fields in the order WriteThumbnail writes them back; the rest of the block
// is kept as it is, not decoded.
void PsdFileStruct::ReadThumbnailInfo(unsigned len)
{
    // Shorter than its header, the resource holds no thumbnail.
    if (len < kThumbnailHeader)
        return;
    thumbnailFormat = ReadLong();
    thumbnailWidth = ReadLong();
    thumbnailHeight = ReadLong();
    thumbnailRowBytes = ReadLong();
    thumbnailTotalSize = ReadLong();
    thumbnailCompressedSize = ReadLong();
    thumbnailBitsPerPixel = ReadWord();
    thumbnailPlanes = ReadWord();
    thumbnailData = Read(len - kThumbnailHeader);
    if (thumbnailData.size() != int(len - kThumbnailHeader))
        throw FileFormatError::ReadError();
}

// Four bytes per identifier; a remainder too short for one is left unread, and the caller's seek
// passes over it.
void PsdFileStruct::ReadAlphaIdentifiers(unsigned len)
{
    for (unsigned i = 0; i < len / 4; ++i)
        alphaIdentifiers.insert(ReadLong());
}

// The block is a TIFF structure of its own, whose offsets count from its first byte. Reading it
// through a separate buffer makes position 0 that byte, and keeps the tag reader from moving this
// file's position.
void PsdFileStruct::ReadEXIF(PContainerNode node, unsigned len)
{
    QByteArray block = Read(len);
    if (block.size() != int(len))
        throw FileFormatError::ReadError();
    QBuffer buffer(&block);
    buffer.open(QIODevice::ReadOnly);
    TagsFileStruct tags(&buffer, OrderMM);
    tags.ReadMetaData(node);
}

// Keeps the packet as raw bytes under the same two names that WriteXMP looks up.
void PsdFileStruct::ReadXMP(PContainerNode node, unsigned len)
{
    const QByteArray packet = Read(len);
    if (packet.size() != int(len))
        throw FileFormatError::ReadError();
    PContainerNode xmp("XMP");
    xmp.AddNode(PDataNode("XMLPacket", packet));
    node.AddNode(xmp);
}

void PsdFileStruct::ReadActiveLayers(unsigned len)
{
    // Guards the count word and keeps len - 2 below from wrapping. With len 10, at most (10 - 2) /
    // 4 = 2 identifiers are read, even if the count says 5.
    if (len < 2)
        return;
    // A count beyond the resource reads only the identifiers it holds.
    const unsigned count = std::min<unsigned>(ReadWord(), (len - 2) / 4);
    for (unsigned i = 0; i < count; ++i)
        selectedLayerIds.insert(ReadLong());
}

namespace {

// Signature, id, empty name and data length: the 12 bytes before every resource's data.
unsigned writeBlockHeader(BaseReadWrite& out, unsigned short id, quint32 length)
{
    out.WriteLong(kSignature8BIM);
    out.WriteWord(id);
    out.WriteWord(0);
    out.WriteLong(length);
    return 12;
}

// The length field holds the true size while the result includes the pad: 5 bytes of data give
// length 5 and 12 + 5 + 1 = 18 bytes written. Empty data leaves out the whole block, header
// included.
unsigned writeBlock(BaseReadWrite& out, unsigned short id, const QByteArray& data)
{
    if (data.isEmpty())
        return 0;
    unsigned n = writeBlockHeader(out, id, quint32(data.size()));
    n += unsigned(out.WriteBuffer(reinterpret_cast<const unsigned char*>(data.constData()), data.size()));
    if (data.size() & 1)
        n += unsigned(out.PutChar(0));
    return n;
}

// The guide positions of one text: parts between ";" that read as numbers.
std::vector<double> guidePositions(const MetaDataSection& section, const char* name)
{
    std::vector<double> positions;
    if (!section.IsExistValue(name))
        return positions;
    // Skipping empty parts drops the one after the closing ";" that ReadGuideLines leaves.
    for (const QString& part : section.GetValue(name).toString().split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        bool ok = false;
        const double v = part.toDouble(&ok);
        if (ok)
            positions.push_back(v);
    }
    return positions;
}

} // namespace

// Each axis takes 4 + 2 + 2 bytes, which makes the 16 declared in the header. Both get the same
// unit, as the reader has already brought them to one.
unsigned PsdFileStruct::WriteResolutionInfo()
{
    const unsigned short unit = resolutionUnit == 2 ? 1 : 2;
    unsigned n = writeBlockHeader(*this, ResResolution, 16);
    for (double value : {resolutionX, resolutionY}) {
        // Back to 16.16 fixed point; adding 0.5 rounds to the nearest step, so 118.11 is stored as
        // 7740457 rather than 7740456.
        n += unsigned(WriteLong(quint32(value * 65536.0 + 0.5)));
        n += unsigned(WriteWord(unit));
        n += unsigned(WriteWord(3));
    }
    return n;
}

unsigned PsdFileStruct::WriteIPTC(const shared_ptr<MetaData>& metadata)
{
    return writeBlock(*this, ResIPTC, TagsFileStruct::WriteIPTC(metadata));
}

// Missing metadata, a missing section and texts without a readable number all mean no block.
unsigned PsdFileStruct::WriteGuideLines(const shared_ptr<MetaData>& metadata)
{
    if (!metadata)
        return 0;
    const shared_ptr<MetaDataSection>& section = metadata->GetSection("NURVO");
    if (!section)
        return 0;
    const std::vector<double> horizontal = guidePositions(*section, "GuidelinesHorz");
    const std::vector<double> vertical = guidePositions(*section, "GuidelinesVert");
    const auto count = quint32(horizontal.size() + vertical.size());
    if (count == 0)
        return 0;
    // 16 fixed bytes and 5 per guide, the layout ReadGuideLines expects. The count must be known
    // before this point, since the length goes out ahead of the data.
    unsigned n = writeBlockHeader(*this, ResGuides, 5 * count + 16);
    n += unsigned(WriteLong(1));
    n += unsigned(WriteLong(576));
    n += unsigned(WriteLong(576));
    n += unsigned(WriteLong(count));
    // Direction 1 marks horizontal guides and 0 vertical ones, matching the test in the reader.
    for (const auto& [list, direction] : {std::pair(&horizontal, 1), std::pair(&vertical, 0)})
        for (double position : *list) {
            // The cast to qint32 cuts off anything finer than 1/32, and going through the signed
            // type keeps negative positions intact for the reader's qint32.
            n += unsigned(WriteLong(quint32(qint32(position * 32.0))));
            n += unsigned(PutChar(static_cast<unsigned char>(direction)));
        }
    // 16 + 5 * count is odd exactly when count is: 3 guides make 31 bytes and need one more. That
    // byte is not part of the declared length.
    if (count & 1u)
        n += unsigned(PutChar(0));
    return n;
}

// The text is a constant, so this block does not depend on anything read or set before.
unsigned PsdFileStruct::WriteURL()
{
    const QByteArray url(NurvoSoftware);
    unsigned n = writeBlockHeader(*this, ResURL, quint32(url.size()));
    n += unsigned(WriteBuffer(reinterpret_cast<const unsigned char*>(url.constData()), url.size()));
    if (url.size() & 1)
        n += unsigned(PutChar(0));
    return n;
}

unsigned PsdFileStruct::WriteThumbnail()
{
    if (thumbnailData.isEmpty())
        return 0;
    unsigned n = writeBlockHeader(*this, ResThumbnail, quint32(thumbnailData.size()) + kThumbnailHeader);
    for (quint32 v : {thumbnailFormat, thumbnailWidth, thumbnailHeight, thumbnailRowBytes, thumbnailTotalSize,
                      thumbnailCompressedSize})
        n += unsigned(WriteLong(v));
    n += unsigned(WriteWord(thumbnailBitsPerPixel));
    n += unsigned(WriteWord(thumbnailPlanes));
    n += unsigned(WriteBuffer(reinterpret_cast<const unsigned char*>(thumbnailData.constData()), thumbnailData.size()));
    // The 28-byte header is even, so the parity of the data alone decides about the pad byte.
    if (thumbnailData.size() & 1)
        n += unsigned(PutChar(0));
    return n;
}

unsigned PsdFileStruct::WriteProfile()
{
    return writeBlock(*this, ResICCProfile, iccProfileData);
}

// Entries of 4 bytes keep the block even, so no pad byte is needed.
unsigned PsdFileStruct::WriteAlphaIdentifiers()
{
    if (alphaIdentifiers.empty())
        return 0;
    unsigned n = writeBlockHeader(*this, ResAlphaIdentifiers, quint32(4 * alphaIdentifiers.size()));
    for (quint32 id : alphaIdentifiers)
        n += unsigned(WriteLong(id));
    return n;
}

// Builds the TIFF structure in memory first, because the block header needs its size and its
// offsets must count from its own start, not from the start of the PSD file.
unsigned PsdFileStruct::WriteEXIF(const PContainerNode& node)
{
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadWrite);
        BaseReadWrite out(&buffer, OrderMM);
        // The 8-byte TIFF header: byte order mark, the number 42, and the offset of the first
        // directory, which is 8 because it follows directly.
        out.WriteWord(OrderMM);
        out.WriteWord(42);
        out.WriteLong(8);
        std::vector<unsigned> offsetFields;
        unsigned nextField = 0;
        // A result of 0 means no directory was written; returning here avoids a block that holds
        // only the TIFF header.
        if (TagsFileStruct::SaveTiffIfd(node, out, offsetFields, nextField) == 0)
            return 0;
    }
    return writeBlock(*this, ResEXIF, bytes);
}

unsigned PsdFileStruct::WriteXMP(const shared_ptr<MetaData>& metadata)
{
    if (!metadata)
        return 0;
    const shared_ptr<MetaDataSection>& xmp = metadata->GetSection("XMP");
    if (!xmp || !xmp->IsExistValue("XMLPacket"))
        return 0;
    return writeBlock(*this, ResXMP, xmp->GetValue("XMLPacket").toByteArray());
}

// A count word and 4 bytes per identifier, the layout ReadActiveLayers takes apart; the length is
// even, so no pad follows.
unsigned PsdFileStruct::WriteActiveLayers()
{
    if (selectedLayerIds.empty())
        return 0;
    unsigned n = writeBlockHeader(*this, ResLayerSelection, quint32(2 + 4 * selectedLayerIds.size()));
    n += unsigned(WriteWord(static_cast<unsigned short>(selectedLayerIds.size())));
    for (quint32 id : selectedLayerIds)
        n += unsigned(WriteLong(id));
    return n;
}

// Collects the thumbnail, the profile and the values about indexed colour and alpha without
// building a metadata tree. `start` is the position of the section's length field, as in
// ReadImageResources.
void PsdFileStruct::FindThumbnailResource(unsigned long long start)
{
    // A light pass: any damage ends it quietly with what was found.
    try {
        if (!Seek(start))
            return;
        const quint32 length = ReadLong();
        imageResourcesEnd = start + 4 + length;
        unsigned short id = 0;
        quint64 dataStart = 0, padded = 0;
        // The end is capped at the file size, so a section cut short still yields its complete
        // leading blocks, where ReadImageResources would throw at once. An empty section ends the
        // loop on its first test.
        while (nextResource(std::min<quint64>(imageResourcesEnd, quint64(Size())), id, dataStart, padded)) {
            if (dataStart + padded > quint64(Size()))
                return;
            const auto len = unsigned(padded);
            if (len) {
                switch (id) {
                case ResThumbnail:
                    ReadThumbnailInfo(len);
                    break;
                case ResICCProfile:
                    iccProfileData = Read(len);
                    break;
                case ResIndexedColorCount:
                    indexedColorCount = short(ReadWord());
                    break;
                case ResTransparencyIndex:
                    transparencyIndex = short(ReadWord());
                    break;
                case ResAlphaIdentifiers:
                    ReadAlphaIdentifiers(len);
                    break;
                default:
                    break;
                }
            }
            // Steps by the declared size, so ids without a case and data a handler left unread are
            // passed over alike.
            if (!Seek(dataStart + padded))
                return;
        }
    } catch (const FileFormatError&) {
    }
}

} // namespace Nurvo::Document::FileFormat

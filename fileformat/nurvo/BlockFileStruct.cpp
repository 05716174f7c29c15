/*
 * Reads a bounded window of a parent stream and decodes the tables, texts and numbers stored in
 * it. The window keeps no position of its own: it moves the parent and derives its position from
 * there, so after anything else has moved the parent it needs a Seek before reading. Fixed-width
 * reads check that their bytes fit before passing to the base class, and the table, text and
 * variable-length readers are built on them.
 */
#include "fileformat/nurvo/BlockFileStruct.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/cmm/cManagerCMM_Profile.h"
#include "datastorage/pixel/ChannelSet.h"
#include "fileformat/core/FileFormatBase.h"
#include "fileformat/codecs/BaseCodec.h"
#include "fileformat/nurvo/NurvoFileStruct.h"

#include <QString>
#include <QtEndian>

#include <algorithm>

namespace Nurvo::Document::FileFormat {

namespace {

// zlib never inflates one input byte to more than 1032 bytes of output: a declared decoded
// length beyond that is a lie of the file and is not allocated.
constexpr quint64 kMaxInflateRatio = 1032;
// Added to the ratio's product, so even with no bytes left a claim of up to 64 decoded bytes
// passes the check.
constexpr quint64 kZlibSlack = 64;

} // namespace

FileFormatError NurvoReadBeyond()
{
    return FileFormatError(FormatText("Read beyond of file!"));
}

// Returns the first match or null. The pointer aims into the table, so it lasts only until the
// vector is changed or destroyed.
const NurvoTag* NurvoFindTag(const std::vector<NurvoTag>& table, int tag)
{
    for (const NurvoTag& entry : table)
        if (entry.tag == tag)
            return &entry;
    return nullptr;
}

// Bit n stands for channel id n: ids 0 and 3 give 1 + 8 = 9. Ids outside 0 to 24 are dropped, a
// negative one because the cast makes it large, so they do not survive a round trip through
// NurvoChannelsOf.
quint32 NurvoChannelMask(const DataStorage::ChannelSet& set)
{
    quint32 mask = 0;
    for (DataStorage::Channel id : set)
        if (unsigned(id) < 25)
            mask |= quint32(1) << id;
    return mask;
}

DataStorage::ChannelSet NurvoChannelsOf(quint32 mask)
{
    DataStorage::ChannelSet set;
    for (int id = 0; id < 25; ++id)
        if (mask & (quint32(1) << id))
            set.addChannel(DataStorage::Channel(id));
    return set;
}

SmartPtr<CMM::cProfile> NurvoDefaultProfile(int colorSpace)
{
    DataStorage::cManagerCMM_Profile* registry = DataStorage::ManagerCMM_Profile();
    return registry ? registry->Get(registry->ProfileName(DataStorage::ColorSpace(colorSpace)))
                    : SmartPtr<CMM::cProfile>();
}

FileFormatError NurvoDamaged()
{
    return FileFormatError(FormatText("Damaged file!"));
}

// Clamps the window to the parent: in a parent of 100 bytes, start 90 and size 50 give 10 bytes
// from 90, and start 150 gives the single byte 99. An empty parent or a zero size throws. The
// parent is left at the window's start.
BlockFileStruct::BlockFileStruct(BaseReadWrite* parent, quint64 start, quint64 size)
    : BaseReadWrite(*parent)
    , parent_(parent)
{
    if (const auto* window = dynamic_cast<const BlockFileStruct*>(parent))
        depth_ = window->depth_ + 1;
    SetByteOrder(parent->ByteOrder());
    SetCodec(parent->GetCodec());
    const quint64 parentSize = quint64(std::max<qint64>(parent->Size(), 0));
    if (parentSize == 0)
        throw FileFormatError(FormatText("Invalid block size!"));
    start_ = std::min(start, parentSize - 1);
    size_ = std::min(parentSize - start_, size);
    if (size_ == 0)
        throw FileFormatError(FormatText("Invalid block size!"));
    Seek(0);
}

BlockFileStruct::~BlockFileStruct() = default;

// Negative while the parent stands before the window; the bounds checks treat that as outside.
qint64 BlockFileStruct::Position() const
{
    return parent_->Position() - qint64(start_);
}

// The end itself is refused, although reading the last byte arrives there. A refused seek does not
// move the parent.
bool BlockFileStruct::Seek(quint64 position)
{
    if (position >= size_)
        return false;
    return parent_->Seek(start_ + position);
}

quint64 BlockFileStruct::Remaining() const
{
    const qint64 p = Position();
    if (p < 0 || quint64(p) >= size_)
        return 0;
    return size_ - quint64(p);
}

void BlockFileStruct::RequireRemaining(quint64 count) const
{
    if (count > Remaining())
        throw NurvoReadBeyond();
}

// Throws before anything is read, so the position stays put. In a window of 10 bytes at position
// 8, a word fits and a long does not.
void BlockFileStruct::requireBytes(int width) const
{
    const qint64 p = Position();
    if (p < 0 || quint64(p) + quint64(width) > size_)
        throw NurvoReadBeyond();
}

unsigned char BlockFileStruct::GetChar()
{
    requireBytes(1);
    return BaseReadWrite::GetChar();
}

unsigned short BlockFileStruct::ReadWord()
{
    requireBytes(2);
    return BaseReadWrite::ReadWord();
}

quint32 BlockFileStruct::ReadLong()
{
    requireBytes(4);
    return BaseReadWrite::ReadLong();
}

quint64 BlockFileStruct::ReadLongLong()
{
    requireBytes(8);
    return BaseReadWrite::ReadLongLong();
}

float BlockFileStruct::ReadFloat()
{
    requireBytes(4);
    return BaseReadWrite::ReadFloat();
}

double BlockFileStruct::ReadDouble()
{
    requireBytes(8);
    return BaseReadWrite::ReadDouble();
}

// The table sits at the window's end: entries, a 4-byte CRC, then a 4-byte length that covers
// entries and CRC but not itself. One short entry makes the length 8 + 4 = 12, so reading starts
// 16 bytes before the end.
std::vector<NurvoTag> BlockFileStruct::ReadTable()
{
    Seek(quint64(Size()) - 4);
    const quint32 length = ReadLong();
    Seek(quint64(Size()) - 4 - length);
    std::vector<NurvoTag> entries;
    qint64 remaining = length;
    quint64 offset = 0;
    quint32 crc = 0;
    // The last 4 bytes counted by the length are the CRC, not an entry.
    while (remaining > 4) {
        unsigned char raw[12];
        const quint32 word = ReadLong();
        // The CRC runs over the numbers put back into little-endian form, so it does not depend on
        // the stream's byte order.
        qToLittleEndian<quint32>(word, raw);
        quint64 size;
        int rawLength;
        // The top bit marks an 8-byte size instead of a 4-byte one. The tag is the low 24 bits,
        // but the CRC covers the whole word.
        if (word & 0x80000000u) {
            size = ReadLongLong();
            qToLittleEndian<quint64>(size, raw + 4);
            rawLength = 12;
        } else {
            size = ReadLong();
            qToLittleEndian<quint32>(quint32(size), raw + 4);
            rawLength = 8;
        }
        crc = NurvoCrc32(crc, raw, rawLength);
        remaining -= rawLength;
        // Offsets are not stored but summed: sizes 100 and 40 give offsets 0 and 100, so entry
        // order matters.
        entries.push_back({int(word & 0xFFFFFFu), offset, size});
        offset += size;
    }
    if (ReadLong() != crc)
        throw FileFormatError(FormatText("CRC error!"));
    return entries;
}

// Reads 16-bit units up to a zero, which is consumed but not returned. Without a terminator, the
// window's end makes ReadWord throw.
QString BlockFileStruct::ReadText()
{
    QString text;
    for (;;) {
        const unsigned short unit = ReadWord();
        if (unit == 0)
            return text;
        text.append(QChar(unit));
    }
}

QByteArray BlockFileStruct::ReadByteArray()
{
    QByteArray bytes;
    for (;;) {
        const unsigned char byte = GetChar();
        if (byte == 0)
            return bytes;
        bytes.append(char(byte));
    }
}

// Reads a plain byte count, then that much text through the codec, which stays set on the window.
// An odd count is rounded down: 7 bytes give 3 units. A short delivery yields a null string, not a
// partial one.
QString BlockFileStruct::ReadTextBlock()
{
    SetCodec(MakeNurvoCodec(CodecZipPred, this));
    const quint32 byteCount = ReadLong();
    const quint32 units = byteCount / 2;
    // The count is of decoded bytes; what the rest of the window could inflate to bounds it.
    if (quint64(units) * 2 > Remaining() * kMaxInflateRatio + kZlibSlack)
        throw NurvoReadBeyond();
    // At least one element, so the decoder gets a real pointer for an empty text.
    std::vector<unsigned short> buffer(std::max<quint32>(units, 1));
    const int delivered = ReadDecoded(buffer.data(), units);
    if (delivered != int(units))
        return QString();
    return QString(reinterpret_cast<const QChar*>(buffer.data()), int(units));
}

// Seven bits per byte, lowest group first, with the high bit set on all but the last: 0xAC 0x02
// gives 44 + 2 * 128 = 300.
quint64 BlockFileStruct::ReadVarUInt()
{
    quint64 value = 0;
    for (int shift = 0;; shift += 7) {
        const unsigned char byte = GetChar();
        // Shifting by 64 or more is undefined, so further bytes are consumed without changing the
        // value.
        if (shift < 64)
            value |= quint64(byte & 0x7F) << shift;
        if (!(byte & 0x80))
            return value;
    }
}

} // namespace Nurvo::Document::FileFormat

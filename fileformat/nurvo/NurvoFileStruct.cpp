/*
 * Supplies the building blocks the document writer is made of: codec selection, checksums, tag
 * tables, texts and the signature. Block writers append their children, collect a tag and size for
 * each, and pass the list to WriteTagsTable, which closes the container. Byte counts are returned
 * all the way up, because a parent needs the size of each child for its own table. The installed
 * codec is shared state of the stream, so code that needs another one for a moment must put the
 * old one back.
 */
#include "fileformat/nurvo/NurvoFileStruct.h"

#include "datastorage/channel/TileDescriptor.h"
#include "fileformat/core/FileFormatBase.h"
#include "fileformat/codecs/BaseCodec.h"
#include "fileformat/codecs/NurvoLossyCodec.h"
#include "fileformat/codecs/NurvoZipCodec.h"
#include "fileformat/codecs/NurvoZipPredCodec.h"

#include <QString>
#include <QtEndian>

#include <zlib.h>

namespace Nurvo::Document::FileFormat {

// The zero is the eighth stored byte, not a string terminator, so the array is handled with an
// explicit length of 8.
const char NurvoFileStruct::Signature[8] = {'N', 'u', 'r', 'v', 'o', '\r', '\n', '\0'};

std::shared_ptr<Codecs::BaseCodec> MakeNurvoCodec(int kind, BaseReadWrite* stream)
{
    switch (kind) {
    case CodecPlain:
        return std::make_shared<Codecs::BaseCodec>(stream);
    case CodecZip:
        return std::make_shared<Codecs::NurvoZipCodec>(stream);
    case CodecZipPred:
        return std::make_shared<Codecs::NurvoZipPredCodec>(stream);
    case CodecLossy:
        return std::make_shared<Codecs::NurvoLossyCodec>(stream);
    default:
        return nullptr;
    }
}

eCodecType NurvoCodecKind(const Codecs::BaseCodec* codec)
{
    // The lossy and the prediction codecs are zip codecs too, so they are asked first.
    if (!codec)
        return CodecPlain;
    if (dynamic_cast<const Codecs::NurvoZipPredCodec*>(codec))
        return CodecZipPred;
    if (dynamic_cast<const Codecs::NurvoLossyCodec*>(codec))
        return CodecLossy;
    if (dynamic_cast<const Codecs::NurvoZipCodec*>(codec))
        return CodecZip;
    return CodecPlain;
}

quint32 NurvoCrc32(quint32 crc, const void* bytes, qint64 count)
{
    const auto* p = static_cast<const Bytef*>(bytes);
    while (count > 0) {
        // zlib takes the length as an unsigned int, so long buffers go in pieces of at most 1 GiB.
        // Chaining the pieces gives the same checksum as one pass, and a count of 0 returns crc
        // unchanged.
        const uInt chunk = count > (1 << 30) ? uInt(1 << 30) : uInt(count);
        crc = quint32(crc32(crc, p, chunk));
        p += chunk;
        count -= chunk;
    }
    return crc;
}

// Seven bits per byte, lowest group first, with the high bit set while more follow. 300 becomes
// 0xAC 0x02, and 0 still takes one byte.
int WriteVarUInt(BaseReadWrite& stream, quint64 value)
{
    int written = 0;
    while (value >= 0x80) {
        written += stream.PutChar(static_cast<unsigned char>(0x80 | (value & 0x7F)));
        value >>= 7;
    }
    return written + stream.PutChar(static_cast<unsigned char>(value));
}

NurvoFileStruct::NurvoFileStruct(QIODevice* device)
    : BaseReadWrite(device, OrderII)
{
    Seek(0);
    SetCodec(MakeNurvoCodec(CodecZipPred, this));
}

NurvoFileStruct::~NurvoFileStruct() = default;

void NurvoFileStruct::SetWriteCodec(int kind)
{
    if (auto codec = MakeNurvoCodec(kind, this))
        SetCodec(std::move(codec));
}

quint64 NurvoFileStruct::WriteTagsTable(const NurvoTagEntries& entries)
{
    quint32 crc = 0;
    quint64 count = 0;
    for (const auto& [tag, size] : entries) {
        unsigned char entry[12];
        int length;
        // A size of 4 GiB or more does not fit 32 bits: the top bit of the tag then marks a
        // 12-byte entry with a 64-bit size. Tags must leave that bit free.
        if (size >> 32) {
            qToLittleEndian<quint32>(tag | 0x80000000u, entry);
            qToLittleEndian<quint64>(size, entry + 4);
            length = 12;
        } else {
            qToLittleEndian<quint32>(tag, entry);
            qToLittleEndian<quint32>(quint32(size), entry + 4);
            length = 8;
        }
        count += quint64(WriteBuffer(entry, length));
        crc = NurvoCrc32(crc, entry, length);
    }
    WriteLong(crc);
    // The length covers the entries and the checksum but not itself. Two short entries give 16
    // bytes, a stored length of 20 and a result of 24.
    WriteLong(quint32(count + 4));
    return count + 8;
}

quint64 NurvoFileStruct::WriteTextBlock(const QString& text)
{
    // The caller's codec is set aside and restored below, so text between tiles does not change
    // how later tiles are encoded.
    const auto kept = GetCodec();
    SetCodec(MakeNurvoCodec(CodecZipPred, this));
    WriteLong(quint32(2 * text.size()));
    const int encoded = WriteEncoded(reinterpret_cast<const unsigned short*>(text.utf16()), unsigned(text.size()));
    SetCodec(kept);
    return 4 + quint64(encoded);
}

quint64 NurvoFileStruct::WriteText(const QString& text)
{
    // utf16() ends with a zero unit, so one unit more than the size can be read. An empty text is
    // stored as that zero alone.
    return quint64(WriteBuffer(reinterpret_cast<const unsigned short*>(text.utf16()), text.size() + 1));
}

quint64 NurvoFileStruct::WriteByteArray(const QByteArray& bytes)
{
    return quint64(WriteBuffer(reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size() + 1));
}

bool NurvoFileStruct::ReadSignature()
{
    if (!Seek(0))
        return false;
    return Read(8) == QByteArray(Signature, 8);
}

quint64 NurvoFileStruct::WriteSignature()
{
    return quint64(WriteBuffer(reinterpret_cast<const unsigned char*>(Signature), 8));
}

} // namespace Nurvo::Document::FileFormat

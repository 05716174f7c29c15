// Reading and writing the ICC file layout: header, tag table, tags.
#include "cProfile.h"

#include "cmm/tags/Tag2ClassAction.h"
#include "icHeader.h"

#include <QBuffer>
#include <QByteArray>
#include <QDataStream>
#include <QFile>

#include <md5.h>

#include <map>
#include <vector>

namespace Nurvo::CMM {

namespace {

// The tag count follows at byte 128 and the first 12-byte table entry at byte 132.
constexpr qint64 kHeaderSize = 128;
// Larger than any real profile; keeps a damaged size field from asking for gigabytes.
constexpr quint32 kMaxProfileSize = 256u * 1024u * 1024u;
constexpr qint64 kReadChunk = 1 << 20;

QByteArray LocalName(const QString& name)
{
    // The messages print the bytes with %s, so callers must use constData() within the same
    // expression, while the temporary array still lives.
    return QFile::encodeName(name);
}

// Most significant byte first, as in the file: 0x77747074 becomes "wtpt". Bytes outside printable
// ASCII become '?', so a damaged signature cannot garble the log.
QByteArray SignatureText(uint32_t sig)
{
    QByteArray text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = char((sig >> shift) & 0xFF);
        text += (c >= 0x20 && c < 0x7F) ? c : '?';
    }
    return text;
}

void MarkCorrupt(QDataStream& s)
{
    // QDataStream keeps its first error and ignores later ones, so without the reset an earlier
    // ReadPastEnd would hide the corrupt status.
    s.resetStatus();
    s.setStatus(QDataStream::ReadCorruptData);
}

} // namespace

bool cProfile::Load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCritical("%s", qPrintable(QStringLiteral("Failed to open file %1: %2\n").arg(path, file.errorString())));
        return false;
    }
    QDataStream stream(&file);
    stream.setByteOrder(QDataStream::BigEndian);
    const bool ok = Load(stream, path);
    file.close();
    return ok;
}

bool cProfile::Load(const unsigned char* data, unsigned long size)
{
    // A null pointer with size 0 passes on and fails below as an incomplete header.
    if (!data && size)
        return false;
    // Clamping to one byte above the limit keeps the value within int. The block is copied, so the
    // caller's memory is not needed after the call.
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(std::min<unsigned long>(size, kMaxProfileSize + 1u)));
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;
    QDataStream stream(&buffer);
    stream.setByteOrder(QDataStream::BigEndian);
    return Load(stream, QStringLiteral("MemoryBlock"));
}

bool cProfile::Load(QDataStream& stream, QString name)
{
    // The whole profile is read into memory first, in pieces, so that a size field larger
    // than the data costs no more than the data itself; every offset is then checked against
    // the bytes that really arrived.
    QByteArray data(int(kHeaderSize), '\0');
    const bool complete = stream.readRawData(data.data(), int(kHeaderSize)) == kHeaderSize;
    icHeader header;
    {
        // The header is decoded from its own stream over the 128 bytes. A short read is flagged
        // beforehand, so the zero padding is not taken for real fields, and a failure is carried
        // over to the caller's stream.
        QDataStream hs(data);
        hs.setByteOrder(QDataStream::BigEndian);
        if (!complete)
            hs.setStatus(QDataStream::ReadPastEnd);
        hs >> header; // logs "Corrupted profile header" itself
        if (hs.status() != QDataStream::Ok)
            MarkCorrupt(stream);
    }
    if (stream.status() != QDataStream::Ok || header.size < kHeaderSize) {
        MarkCorrupt(stream);
        qCritical("Invalid '%s' profile header\n", LocalName(name).constData());
        return false;
    }

    // From here on the members are overwritten although the tags are still unread, which is why a
    // profile whose loading failed cannot be used further.
    deviceClass = header.deviceClass;
    colorSpace = header.colorSpace;
    pcs = header.pcs;
    renderingIntent = header.renderingIntent;
    version = header.version;
    flags = header.flags;
    // Only the first of the two attribute words is kept; Save writes 0 for the second.
    attributes = header.attributes[0];
    cmmId = header.cmmId;
    platform = header.platform;
    manufacturer = header.manufacturer;
    model = header.model;
    creator = header.creator;
    Set(created, header.date);
    Set(illuminant, header.illuminant);
    std::copy(header.profileId, header.profileId + 16, profileId);

    // LoadTags works on streams of its own and leaves this one's status at Ok, so its failure is
    // reported and marked here. A stream already in error gets no second message.
    auto corrupted = [&]() {
        if (stream.status() == QDataStream::Ok) {
            MarkCorrupt(stream);
            qCritical("Corrupted '%s' profile structure\n", LocalName(name).constData());
        }
        return false;
    };

    // Has to come before the loop, whose sizes are held in int.
    if (header.size > kMaxProfileSize) {
        MarkCorrupt(stream);
        qCritical("Profile '%s' declares %u bytes, more than a profile may hold\n", LocalName(name).constData(),
                  unsigned(header.size));
        return false;
    }
    // The header stays at the front of the array, so tag offsets index it directly. A declared
    // size of 3000000 is read as two pieces of 1048576 bytes and one of 902720.
    while (data.size() < qint64(header.size)) {
        const int piece = int(std::min<qint64>(kReadChunk, qint64(header.size) - data.size()));
        const int at = data.size();
        data.resize(at + piece);
        const int got = stream.readRawData(data.data() + at, piece);
        if (got != piece) {
            // A failed read returns -1; the array shrinks to what arrived so that the message
            // gives the true number.
            data.resize(at + std::max(got, 0));
            MarkCorrupt(stream);
            qCritical("Truncated '%s' profile: %u bytes declared, %d present\n", LocalName(name).constData(),
                      unsigned(header.size), data.size());
            return false;
        }
    }
    return LoadTags(data, name) || corrupted();
}

bool cProfile::LoadTags(const QByteArray& data, const QString& name)
{
    QDataStream table(data);
    table.setByteOrder(QDataStream::BigEndian);
    table.skipRawData(int(kHeaderSize));
    qint32 count = -1;
    table >> count;
    if (table.status() != QDataStream::Ok)
        count = -1;
    const qint64 size = data.size();
    // Checked before the vector is allocated, so the count is bounded by the bytes present: 10
    // tags need at least 128 + 4 + 120 = 252 bytes.
    if (count <= 0 || kHeaderSize + 4 + 12 * qint64(count) > size)
        return false;

    std::vector<icTag> entries(static_cast<size_t>(count));
    for (qint32 i = 0; i < count; ++i) {
        icTag& t = entries[size_t(i)];
        table >> t;
        // The sum is taken in 64 bits; in 32 bits, offset 0xFFFFFFF0 with size 0x20 would wrap to
        // 0x10 and pass.
        if (t.offset < kHeaderSize || t.size == 0 || qint64(t.offset) + qint64(t.size) > size) {
            qCritical("Invalid icTags%d[%X], offset: %d, size: %d\n", i + 1, unsigned(t.signature), int(t.offset),
                      int(t.size));
            return false;
        }
    }

    // A signature listed twice keeps its last entry, so only that one is decoded. Tags may
    // share bytes (three TRCs often do), but the bytes kept must stay in proportion to the
    // profile: a table of many entries over one large block would otherwise copy it again
    // and again.
    std::map<icTagSignature, size_t> last;
    for (size_t i = 0; i < entries.size(); ++i)
        last[entries[i].signature] = i;
    qint64 kept = 0;
    for (const auto& item : last)
        kept += entries[item.second].size;
    // A profile of 1000000 bytes may keep up to 9048576 bytes of tag data.
    if (kept > 8 * size + (1 << 20))
        return false;

    for (size_t i = 0; i < entries.size(); ++i) {
        const icTag& t = entries[i];
        if (last[t.signature] != i)
            continue;
        // Each tag reader sees only its own bytes.
        QByteArray bytes = QByteArray::fromRawData(data.constData() + t.offset, int(t.size));
        // The array only points into `data`, without a copy, so it must not outlive this function;
        // buffer and stream end with each pass of the loop.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QDataStream tagStream(&buffer);
        tagStream.setByteOrder(QDataStream::BigEndian);
        sTagIO io;
        io.profile = this;
        io.stream = &tagStream;
        io.signature = t.signature;
        // This offset counts from the start of the profile, whereas position 0 of the stream is
        // the tag's first byte.
        io.offset = t.offset;
        io.size = t.size;
        void* object = Tag2ClassAction(t.signature, TagActionLoad, &io, t.size);
        if (!object) {
            // The tag's bytes lie inside the profile but do not decode (the reader has said
            // why when it could): nothing is built from them, and they are kept verbatim, so
            // the rest of the profile stays usable and a rewrite loses nothing.
            qCritical("Tag '%s' of '%s' cannot be decoded and is kept as it is\n",
                      SignatureText(t.signature).constData(), LocalName(name).constData());
            // The explicit length makes a deep copy. Copying `bytes` itself would share the
            // pointer into `data`, which is gone once Load returns.
            SetRawTag(t.signature, new QByteArray(bytes.constData(), bytes.size()));
            continue;
        }
        // Passing true holds back the refresh of the derived points. They are computed once below,
        // when all tags are in place, so the order of the table does not matter.
        SetTag(t.signature, object, true);
    }
    InitMemberTags(0xFFFFFFFF);
    return true;
}

bool cProfile::Save(QBuffer& buffer) const
{
    // An open buffer cannot be opened again. On success the buffer stays open, positioned at the
    // end of the profile.
    if (buffer.isOpen())
        buffer.close();
    if (!buffer.open(QIODevice::ReadWrite | QIODevice::Truncate))
        return false;
    QDataStream stream(&buffer);
    stream.setByteOrder(QDataStream::BigEndian);
    if (!Save(stream)) {
        buffer.close();
        return false;
    }
    return true;
}

bool cProfile::Save(QDataStream& s) const
{
    QIODevice* dev = s.device();
    // Total size and table entries are known only after the tags are written, so the device must
    // be able to seek back.
    if (!dev || dev->isSequential())
        return false;

    icHeader h;
    h.size = 0;
    h.cmmId = cmmId;
    h.version = version;
    h.deviceClass = deviceClass;
    h.colorSpace = colorSpace;
    h.pcs = pcs;
    Set(h.date, created);
    h.magic = Sig::FileSignature;
    h.platform = platform;
    h.flags = flags;
    h.manufacturer = manufacturer;
    h.model = model;
    h.attributes[0] = attributes;
    h.attributes[1] = 0;
    h.renderingIntent = renderingIntent;
    Set(h.illuminant, illuminant);
    h.creator = creator;
    s << h;

    const qint32 count = qint32(m_tags.size());
    s << count;
    const qint64 tablePos = dev->pos();
    {
        // Reserves the table with zeros so that the tag data starts behind it; each entry is
        // filled in after its tag.
        const QByteArray zeros(1024, '\0');
        qint64 left = 12 * qint64(count);
        while (left > 0) {
            const int piece = int(std::min<qint64>(left, 1024));
            if (s.writeRawData(zeros.constData(), piece) != piece)
                return false;
            left -= piece;
        }
    }

    int index = 0;
    // The map iterates by ascending signature, so the table comes out sorted whatever the order on
    // loading. Each tag gets its own bytes, even where the source profile let several share one
    // block.
    for (const auto& [signature, object] : m_tags) {
        // Device positions serve directly as file offsets, hence the need to start at position 0.
        const qint64 offset = dev->pos();
        sTagIO io;
        io.profile = this;
        io.stream = &s;
        io.signature = signature;
        io.offset = uint32_t(offset);
        io.object = object;
        if (!TagClassAction(eTagClass(ClassOfEntry(signature)), TagActionSave, &io, 0))
            return false;
        // Measured before padding: a 14-byte tag is listed with size 14, and the next one starts
        // 16 bytes after it.
        const qint64 size = dev->pos() - offset;
        if (!WriteAlignment(s))
            return false;
        const qint64 end = dev->pos();
        if (!dev->seek(tablePos + 12 * qint64(index)))
            return false;
        icTag entry;
        entry.signature = signature;
        entry.offset = uint32_t(offset);
        entry.size = uint32_t(size);
        s << entry;
        // Back to the end of the data; otherwise the next tag would overwrite the table.
        if (!dev->seek(end))
            return false;
        ++index;
    }
    // The << operators return no error of their own, so failed header and entry writes show up
    // only here.
    if (s.status() != QDataStream::Ok)
        return false;

    // The total includes the padding after the last tag.
    const qint64 total = dev->pos();
    if (!dev->seek(0))
        return false;
    s << quint32(total);

    // Must follow the size patch above, since the digest covers the size field. QDataStream holds
    // no write buffer of its own, so the device already returns the final bytes.
    if (version >= kVersion4) {
        // Profile ID: MD5 over the profile with flags, rendering intent and ID zeroed.
        if (!dev->seek(0))
            return false;
        MD5_CTX md5;
        MD5Init(&md5);
        qint64 left = total;
        bool first = true;
        char piece[1024];
        while (left > 0) {
            const int n = int(std::min<qint64>(left, 1024));
            if (dev->read(piece, n) != n)
                return false;
            if (first) {
                // Flags lie at byte 44, rendering intent at 64 and the ID at 84 to 99. Header and
                // count make at least 132 bytes, so the first piece holds them all. Only the copy
                // in memory is cleared; the stream keeps its flags and intent.
                std::fill(piece + 44, piece + 48, '\0');
                std::fill(piece + 64, piece + 68, '\0');
                std::fill(piece + 84, piece + 100, '\0');
                first = false;
            }
            MD5Update(&md5, reinterpret_cast<const uint8_t*>(piece), size_t(n));
            left -= n;
        }
        uint8_t digest[MD5_DIGEST_LENGTH];
        MD5Final(digest, &md5);
        // The object changes although Save is const; the member is mutable for this assignment.
        std::copy(digest, digest + 16, profileId);
        if (!dev->seek(84) || s.writeRawData(reinterpret_cast<const char*>(digest), 16) != 16)
            return false;
    }
    // Leaves the device behind the last byte, not inside the header where the ID was patched.
    return dev->seek(total) && s.status() == QDataStream::Ok;
}

} // namespace Nurvo::CMM

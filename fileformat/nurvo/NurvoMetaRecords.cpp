// The metadata records of the layered document: the metadata block, its section records and
// value records, and the merge of one section tree into another.

#include "datastorage/color/ColorExchange.h"
#include "document/model/MetaData.h"
#include "document/model/MetaDataSection.h"
#include "fileformat/meta/ContainerNode.h"
#include "fileformat/meta/DataNode.h"
#include "fileformat/core/FileFormatBase.h"
#include "fileformat/meta/NodeConversion.h"
#include "fileformat/nurvo/BlockFileStruct.h"
#include "fileformat/nurvo/NurvoChannelValue.h"
#include "fileformat/nurvo/NurvoFileStruct.h"
#include "fileformat/nurvo/TilesDump.h"

#include <QColor>
#include <QVariant>

namespace Nurvo::Document::FileFormat {

namespace {

// Tags of the table entries for nested sections and single values. The writers push them next to
// each record's byte count, and the readers choose between ReadMetaDataSection and
// ReadMetaDataValue by them.
constexpr unsigned kTagSection = 0x800005;
constexpr int kTagValue = 4;
// Top bit of a value's kind word, set for lists. The other 15 bits are the kind, so a list of ints
// is stored as 0x8000 | 6 = 0x8006 followed by a 16-bit element count, while a lone int is just 6
// with no count.
constexpr quint16 kListBit = 0x8000;
// Hostile files could nest sections until the reader's stack runs out.
constexpr int kMaxWindowDepth = 256;

// Kind numbers as they stand in the file, so a renumbered entry would make existing documents read
// wrongly. kindOf never returns KindU8, KindS16, KindU16, KindFloat or KindChannelOld, so
// WriteMetaDataValue does not produce them, but ReadMetaDataValue still accepts them.
enum ValueKind : int {
    KindNone = 0,
    KindBool = 1,
    KindChar = 2,
    KindU8 = 3,
    KindS16 = 4,
    KindU16 = 5,
    KindInt = 6,
    KindUInt = 7,
    KindLongLong = 8,
    KindULongLong = 9,
    KindFloat = 10,
    KindDouble = 11,
    KindChannelOld = 12,
    KindBytes = 13,
    KindString = 14,
    KindColor = 15,
    KindChannel = 16,
};

// Maps a variant to its stored kind. KindNone tells the writer to leave the value out without an
// error.
ValueKind kindOf(const QVariant& v)
{
    // The channel type gets its id at run time, so it cannot be a case label and is compared
    // before the switch.
    const int type = v.userType();
    if (type == NurvoChannelValueType())
        return KindChannel;
    switch (type) {
    case QMetaType::Bool:
        return KindBool;
    case QMetaType::QChar:
        return KindChar;
    case QMetaType::Int:
        return KindInt;
    case QMetaType::UInt:
        return KindUInt;
    case QMetaType::LongLong:
        return KindLongLong;
    case QMetaType::ULongLong:
        return KindULongLong;
    case QMetaType::Double:
        return KindDouble;
    case QMetaType::QByteArray:
        return KindBytes;
    case QMetaType::QString:
        return KindString;
    case QMetaType::QColor:
        return KindColor;
    default:
        return KindNone;
    }
}

bool isList(const QVariant& v)
{
    return v.userType() == QMetaType::QVariantList;
}

// The type is tested first because value<>() on another type would give a default-constructed
// channel. A null channel and one without tiles both count as having nothing to store.
bool hasTiles(const QVariant& v)
{
    if (v.userType() != NurvoChannelValueType())
        return false;
    const NurvoChannelValue channel = v.value<NurvoChannelValue>();
    return !channel.isNull() && channel->tileCount() > 0;
}

FileFormatError unstorableValue()
{
    return FileFormatError(FormatText("A metadata value cannot be stored in a NURVO document."));
}

// Applied by WriteMetaData to the direct children of the root only, so a deeper section named
// "TMP" or "EXIF" is written whatever withExif says.
bool isWrittenTopLevel(const QByteArray& name, bool withExif)
{
    if (name == "TMP" || name == "STD")
        return false;
    if (name == "EXIF" || name == "IPTC" || name == "GPS" || name == "XMP")
        return withExif;
    return true;
}

// Looks one level down only: a section whose sole content is an empty subsection is not empty
// here, and is written as a name with an empty table.
bool isEmptySection(const MetaDataSection& section)
{
    return section.Values().empty() && section.Subsections().empty();
}

// Refuses what the reader could not give back as it was written: names and texts holding a zero
// unit (the reader stops at it), lists too long for their count, and channel lists with an
// element that is no channel. Values without a kind are simply not written and pass.
void checkValue(const QByteArray& name, const QVariant& value)
{
    if (name.contains('\0'))
        throw unstorableValue();
    std::vector<QVariant> elements;
    ValueKind kind;
    if (isList(value)) {
        const QVariantList list = value.toList();
        if (list.isEmpty())
            return;
        // The first element decides the kind for the whole list, here as in WriteMetaDataValue.
        // The two must agree, or a value could pass this check under one kind and be written under
        // another.
        kind = kindOf(list.front());
        if (kind == KindNone)
            return;
        // The count is stored in 16 bits, so 65535 elements still fit, while 65536 would wrap to
        // 0.
        if (list.size() > 0xFFFF)
            throw unstorableValue();
        elements.assign(list.begin(), list.end());
    } else {
        kind = kindOf(value);
        elements.push_back(value);
    }
    for (const QVariant& element : elements) {
        switch (kind) {
        case KindBytes:
            if (element.toByteArray().contains('\0'))
                throw unstorableValue();
            break;
        case KindString:
            if (element.toString().contains(QChar(0)))
                throw unstorableValue();
            break;
        case KindChannel:
            // A channel without tiles makes the save fail instead of being dropped. The writer
            // relies on this when it dereferences each element of a channel list.
            if (!hasTiles(element))
                throw unstorableValue();
            break;
        default:
            break;
        }
    }
}

// Walks the whole tree below the section and throws at the first value or name that cannot be
// stored. Null subsections are passed over, as WriteMetaDataSection writes nothing for them.
void checkSection(const MetaDataSection& section)
{
    if (section.Name().contains('\0'))
        throw unstorableValue();
    for (const auto& sub : section.Subsections())
        if (sub)
            checkSection(*sub);
    for (const auto& entry : section.Values())
        checkValue(entry.name, entry.value);
}

} // namespace

int NurvoChannelValueType()
{
    // The static makes the registration run once, on the first call. The second call registers
    // another name for the same type, so looking it up by that name also finds this id.
    static const int id = [] {
        const int type = qRegisterMetaType<NurvoChannelValue>();
        qRegisterMetaType<NurvoChannelValue>("Nurvo::DataStorage::DataChannel::shared_ptr_t");
        return type;
    }();
    return id;
}

// ---- writing -------------------------------------------------------------------------------

quint64 NurvoFileStruct::WriteMetaData(const shared_ptr<MetaData>& meta, bool withExif)
{
    // Returns 0 without writing a byte when there is nothing to store, which lets WriteSnapshot
    // leave the metadata entry out of its own table.
    if (!meta || !meta->Root())
        return 0;
    std::vector<shared_ptr<MetaDataSection>> chosen;
    for (const auto& section : meta->Root()->Subsections()) {
        if (section && !isEmptySection(*section) && isWrittenTopLevel(section->Name(), withExif))
            chosen.push_back(section);
    }
    if (chosen.empty())
        return 0;
    // Every chosen section is checked before the first byte goes out, so an unstorable value deep
    // in the last section throws while nothing of this block has been written.
    for (const auto& section : chosen)
        checkSection(*section);
    // The root's name comes first because ReadMetaData reads a byte array there before it takes
    // the start of the child records.
    quint64 total = WriteByteArray("/");
    NurvoTagEntries entries;
    for (const auto& section : chosen) {
        const quint64 bytes = WriteMetaDataSection(section);
        // Entries hold just a tag and a size, so they must be pushed in the order the records are
        // written. A record of 0 bytes gets no entry.
        if (bytes)
            entries.push_back({kTagSection, bytes});
        total += bytes;
    }
    return total + WriteTagsTable(entries);
}

quint64 NurvoFileStruct::WriteMetaDataSection(const shared_ptr<MetaDataSection>& section)
{
    if (!section || isEmptySection(*section))
        return 0;
    // Repeats the check for callers that come here directly, before this section's name is
    // written.
    checkSection(*section);
    quint64 total = WriteByteArray(section->Name());
    NurvoTagEntries entries;
    // Subsections go before values, and one table covers both. It follows the records because
    // their sizes are known only once they are written.
    for (const auto& sub : section->Subsections()) {
        const quint64 bytes = WriteMetaDataSection(sub);
        if (bytes)
            entries.push_back({kTagSection, bytes});
        total += bytes;
    }
    for (const auto& entry : section->Values()) {
        const quint64 bytes = WriteMetaDataValue(entry.name, entry.value);
        if (bytes)
            entries.push_back({unsigned(kTagValue), bytes});
        total += bytes;
    }
    return total + WriteTagsTable(entries);
}

quint64 NurvoFileStruct::WriteMetaDataValue(const QByteArray& name, const QVariant& value)
{
    std::vector<QVariant> elements;
    QVariant first = value;
    quint16 word = 0;
    if (isList(value)) {
        const QVariantList list = value.toList();
        elements.assign(list.begin(), list.end());
        // An empty list gives an invalid variant, hence KindNone, and is not written at all.
        first = list.isEmpty() ? QVariant() : list.front();
        word = kListBit;
    } else {
        elements.push_back(value);
    }
    const ValueKind kind = kindOf(first);
    if (kind == KindNone)
        return 0;
    // Must come before the first write and before the narrowing of the element count: it
    // guarantees that the count fits 16 bits and that each channel element can be dereferenced.
    checkValue(name, value);
    word |= quint16(kind);
    quint64 total = WriteByteArray(name);
    total += quint64(WriteWord(word));
    if (word & kListBit)
        total += quint64(WriteWord(quint16(elements.size())));
    // Each element is converted to the kind of the first one. In a list of the int 1 and the
    // string "7", the second element is written as the number 7.
    for (const QVariant& element : elements) {
        switch (kind) {
        case KindBool:
            total += quint64(PutChar(element.toBool() ? 1 : 0));
            break;
        case KindChar:
            total += quint64(PutChar(static_cast<unsigned char>(element.toChar().unicode() & 0xFF)));
            break;
        case KindInt:
        case KindUInt:
            // Signed and unsigned share the same four bytes; the kind in the word tells the reader
            // which to restore. An int of -1 goes out as 0xFFFFFFFF and comes back as -1 through
            // qint32.
            total += quint64(WriteLong(element.toUInt()));
            break;
        case KindLongLong:
        case KindULongLong:
            total += quint64(WriteLongLong(element.toULongLong()));
            break;
        case KindDouble:
            total += quint64(WriteDouble(element.toDouble()));
            break;
        case KindBytes:
            total += WriteByteArray(element.toByteArray());
            break;
        case KindString:
            total += WriteText(element.toString());
            break;
        case KindColor:
            total += WriteColor(DataStorage::ColorExchange(element.value<QColor>()));
            break;
        case KindChannel:
            total += WriteDataChannel(*element.value<NurvoChannelValue>());
            break;
        default:
            break;
        }
    }
    return total;
}

// ---- reading -------------------------------------------------------------------------------

bool BlockFileStruct::ReadMetaData(TilesDump& tiles, shared_ptr<MetaData>& meta)
{
    // The table is fetched first and the position then set back to 0 for the name. Offsets in the
    // table count from the byte after the name, so dataStart can be taken only once the name has
    // been read.
    const std::vector<NurvoTag> table = ReadTable();
    Seek(0);
    PContainerNode root(ReadByteArray());
    const quint64 dataStart = quint64(Position());
    bool read = false;
    for (const NurvoTag& entry : table) {
        if (entry.size == 0 || (entry.tag != kTagValue && entry.tag != int(kTagSection)))
            continue;
        // Each record is read through a window of its own size, so one that is skipped or read
        // short does not shift the position of the next.
        BlockFileStruct window(this, dataStart + entry.offset, entry.size);
        if (entry.tag == kTagValue)
            read |= window.ReadMetaDataValue(tiles, root);
        else
            read |= window.ReadMetaDataSection(tiles, root);
    }
    // The caller's metadata is filled only if at least one record was read; otherwise it stays as
    // it was passed in.
    if (read)
        NodeContainerToMetaData(meta, root);
    return read;
}

bool BlockFileStruct::ReadMetaDataSection(TilesDump& tiles, PContainerNode parent)
{
    // Each nested section adds a window, so the depth grows with the recursion. A depth of 256 is
    // still read, and 257 is refused as damage.
    if (Depth() > kMaxWindowDepth)
        throw NurvoDamaged();
    const std::vector<NurvoTag> table = ReadTable();
    Seek(0);
    const QByteArray name = ReadByteArray();
    const quint64 dataStart = quint64(Position());
    // Looks for a section of this name already under the parent, so two records with the same name
    // end up in one container.
    PContainerNode container = parent.GetSubContainer(name);
    const bool isNew = container.IsEmpty();
    if (isNew)
        container->name = name;
    bool read = false;
    for (const NurvoTag& entry : table) {
        BlockFileStruct window(this, dataStart + entry.offset, entry.size);
        if (entry.tag == kTagValue)
            read |= window.ReadMetaDataValue(tiles, container);
        else if (entry.tag == int(kTagSection))
            read |= window.ReadMetaDataSection(tiles, container);
    }
    // A new container is attached only after its records are read and only if they left something
    // in it, so a section with no readable content adds no empty node to the tree.
    if (isNew && !container.IsEmpty())
        parent.AddNode(container);
    return read;
}

bool BlockFileStruct::ReadMetaDataValue(TilesDump& tiles, PContainerNode container)
{
    PDataNode node;
    node->name = ReadByteArray();
    const quint16 word = ReadWord();
    const int count = (word & kListBit) ? ReadWord() : 1;
    // A list with a count of zero becomes a named node without values and counts as read. This is
    // decided before the kind is looked at, so the kind does not matter here.
    if (count == 0) {
        container.AddNode(node);
        return true;
    }
    // Drops the list bit: 0x8006 becomes 6, KindInt. An unknown kind returns false with no node
    // added, and the caller goes on with the next window.
    const int kind = word & 0x7FFF;
    if (kind == KindNone || kind > KindChannel)
        return false;
    for (int i = 0; i < count; ++i) {
        QVariant v;
        switch (kind) {
        case KindBool:
            v = GetChar() != 0;
            break;
        case KindChar:
            v = int(static_cast<signed char>(GetChar()));
            break;
        case KindU8:
            v = int(GetChar());
            break;
        case KindS16:
            // The cast through qint16 restores the sign: the word 0xFFFE becomes -2 here, but
            // 65534 under KindU16.
            v = int(static_cast<qint16>(ReadWord()));
            break;
        case KindU16:
            v = int(ReadWord());
            break;
        case KindInt:
            v = int(qint32(ReadLong()));
            break;
        case KindUInt:
            v = uint(ReadLong());
            break;
        case KindLongLong:
            v = qlonglong(ReadLongLong());
            break;
        case KindULongLong:
            v = qulonglong(ReadLongLong());
            break;
        case KindFloat:
            v = QVariant::fromValue(ReadFloat());
            break;
        case KindDouble:
            v = ReadDouble();
            break;
        case KindBytes:
            v = ReadByteArray();
            break;
        case KindString:
            v = ReadText();
            break;
        case KindColor:
            v = ReadColor().GetQColor(SmartPtr<CMM::cProfile>());
            break;
        // The range check above leaves only the two channel kinds for this branch; the last
        // argument tells readChannel which of the two layouts to expect.
        default: {
            NurvoChannelValue channel(new DataStorage::DataChannel);
            readChannel(tiles, *channel, nullptr, kind == KindChannelOld);
            v = QVariant::fromValue(channel);
            break;
        }
        }
        node.AddValue(v);
    }
    container.AddNode(node);
    return true;
}

// ---- merging -------------------------------------------------------------------------------

void CopyMeta(MetaDataSection& destination, const shared_ptr<MetaDataSection>& source)
{
    // A null source is an empty merge. Nothing is removed from the destination either: sections
    // and values that the source lacks stay as they are.
    if (!source)
        return;
    for (const auto& sub : source->Subsections()) {
        if (!sub)
            continue;
        // The reference is to the destination's own pointer, so what ExclusiveData does to it
        // takes effect in the tree. Merging goes through the pointer it returns, and a null one
        // skips that subsection.
        shared_ptr<MetaDataSection>& target = destination.rwGetSection(sub->Name().constData());
        if (MetaDataSection* writable = target.ExclusiveData())
            CopyMeta(*writable, sub);
    }
    for (const auto& entry : source->Values())
        destination.SetValue(entry.name.constData(), entry.value);
}

} // namespace Nurvo::Document::FileFormat

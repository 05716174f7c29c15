/*
 * Writes and reads the snapshot records of a document, and gets sizes, image information and
 * thumbnails out of the file without building a document. A snapshot is a short header followed by
 * child records for metadata, profile, layers and selections, which a tag table locates. The
 * readers therefore load the table first, go back to the start, read the header in the written
 * order and open a window on each child. One ReadSnapshot builds a full document, while the other
 * fetches just the profile and metadata, which LoadThumbnail uses when it has to render from the
 * stored image.
 */
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/qimage/QImageConversion.h"
#include "datastorage/qimage/QImageThumbnail.h"
#include "document/model/ActiveLayers.h"
#include "document/model/DocumentData.h"
#include "document/model/MetaData.h"
#include "document/model/Selection.h"
#include "document/model/SnapshotInfo.h"
#include "fileformat/core/FileFormatBase.h"
#include "fileformat/core/FormatTypes.h"
#include "fileformat/jpeg/JpegFileStruct.h"
#include "fileformat/nurvo/BlockFileStruct.h"
#include "fileformat/nurvo/NurvoFileStruct.h"
#include "fileformat/nurvo/NurvoSnapshot.h"
#include "fileformat/nurvo/TilesDump.h"

#include <QBuffer>
#include <QImage>

namespace Nurvo::Document::FileFormat {

using namespace DataStorage;

namespace {

constexpr unsigned kTagSnapshot = 0x80000D;
constexpr unsigned kTagMetaData = 0x800004;
constexpr unsigned kTagProfile = 3;
constexpr unsigned kTagSelection = 0x80000E;
constexpr unsigned kTagImage = 0x800001;
constexpr unsigned kTagThumbnail = 0x800013;
constexpr unsigned kTagThumbnailJpeg = 0x800003;
// A serialised profile is never near this; a hostile count must not make the reader allocate.
constexpr quint32 kMaxProfileBytes = 64u << 20;

// The snapshot entry of that ordinal, or null.
const NurvoTag* snapshotAt(const std::vector<NurvoTag>& table, int index)
{
    int n = 0;
    // The index counts snapshot entries only, from zero, because n++ runs only after the tag has
    // matched. With the tags snapshot, profile, snapshot, index 1 gives the third entry. The
    // result points into the table, so the table must outlive it.
    for (const NurvoTag& entry : table)
        if (entry.tag == int(kTagSnapshot) && n++ == index)
            return &entry;
    return nullptr;
}

int snapshotCount(const std::vector<NurvoTag>& table)
{
    int n = 0;
    for (const NurvoTag& entry : table)
        n += entry.tag == int(kTagSnapshot) ? 1 : 0;
    return n;
}

} // namespace

// ---- writer --------------------------------------------------------------------------------

quint64 NurvoFileStruct::WriteSnapshot(const NurvoSnapshotRecord& snapshot, bool withExif, bool withProfile)
{
    quint64 total = WriteText(snapshot.name);
    total += quint64(WriteLong(quint32(snapshot.size.width)));
    total += quint64(WriteLong(quint32(snapshot.size.height)));
    total += quint64(WriteLong(NurvoChannelMask(snapshot.channels)));
    total += quint64(PutChar(static_cast<unsigned char>(snapshot.type & 0xFF)));
    // A reader numbers the selections 1, 2, ... in the order it adds them and activates the one
    // whose number is stored; the document's own ids need not be in list order, so the active
    // selection is stored under the number a reader gives it. An id that no selection of the
    // list carries is stored as it is.
    quint32 active = snapshot.activeSelection;
    quint32 ordinal = 0;
    // With the ids 7, 3, 9 and active selection 3, the second pass sets active to 2. Null entries
    // take no number, just as they are skipped when the selections are written below.
    for (const shared_ptr<Selection>& selection : snapshot.selections) {
        if (!selection)
            continue;
        ++ordinal;
        if (snapshot.activeSelection != 0 && selection->Id() == snapshot.activeSelection)
            active = ordinal;
    }
    total += quint64(WriteLong(active));
    NurvoTagEntries entries;
    // The record is already written when this runs, since its size is the argument. Calls must
    // therefore follow file order, and a writer that returned 0 leaves no entry.
    const auto child = [&](unsigned tag, quint64 bytes) {
        if (bytes) {
            entries.push_back({tag, bytes});
            total += bytes;
        }
    };
    if (snapshot.metadata)
        child(kTagMetaData, WriteMetaData(snapshot.metadata, withExif));
    if (withProfile && snapshot.profile)
        child(kTagProfile, WriteProfile(snapshot.profile));
    if (snapshot.layers)
        child(NurvoTagGroup, WriteLayer(*snapshot.layers));
    // Must keep the list order, because the active number computed above counts on it.
    for (const shared_ptr<Selection>& selection : snapshot.selections)
        if (selection)
            child(kTagSelection, WriteSelection(selection));
    return total + WriteTagsTable(entries);
}

quint64 NurvoFileStruct::WriteProfile(const SmartPtr<CMM::cProfile>& profile)
{
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // A profile that cannot be serialised returns 0 before anything reaches the file, so the
        // snapshot is stored without a profile entry and a reader takes the default.
        if (!profile->Save(buffer))
            return 0;
    }
    // The codec belongs to the whole writer, so the one in use is put back once the profile is
    // encoded. ReadProfile has to set the same codec to decode these bytes.
    const auto kept = GetCodec();
    SetCodec(MakeNurvoCodec(CodecZipPred, this));
    WriteLong(quint32(bytes.size()));
    const int encoded = WriteEncoded(reinterpret_cast<const unsigned char*>(bytes.constData()), unsigned(bytes.size()));
    SetCodec(kept);
    // The 4 is the length field in front of the encoded bytes.
    return 4 + quint64(encoded);
}

quint64 NurvoFileStruct::WriteThumbnail(const QImage& image)
{
    PixelPlane plane(ChannelSet::standardChannels(ColorSpaceRGB, false), TypeU8, SizeT<int>(0, 0), {});
    QImage2DataStorage(plane, image, false, true);
    return WritePixelPlane(plane);
}

// ---- readers -------------------------------------------------------------------------------

bool BlockFileStruct::ReadProfile(SmartPtr<CMM::cProfile>& profile)
{
    SetCodec(MakeNurvoCodec(CodecZipPred, this));
    Seek(0);
    const quint32 n = ReadLong();
    // Deflate cannot expand data by more than about 1032 to 1, so a larger claimed size cannot be
    // real. With 100 bytes left, at most 100 * 1032 + 64 = 103264 are accepted. Both limits come
    // before the buffer is allocated.
    if (n == 0 || n > kMaxProfileBytes || quint64(n) > Remaining() * 1032 + 64)
        return false;
    std::vector<unsigned char> bytes(n);
    if (ReadDecoded(bytes.data(), n) != int(n))
        return false;
    profile = SmartPtr<CMM::cProfile>(new CMM::cProfile);
    if (!profile->Load(bytes.data(), n)) {
        // A profile that fails to load is reset to null, so the caller is not left holding a
        // half-loaded one. The earlier failures return before the caller's pointer is touched.
        profile = SmartPtr<CMM::cProfile>();
        return false;
    }
    return true;
}

void BlockFileStruct::ReadSnapshot(TilesDump& tiles, snapshots_t& snapshots, ProgressData* progress)
{
    const std::vector<NurvoTag> table = ReadTable();
    Seek(0);
    const QString name = ReadText();
    const quint32 width = ReadLong();
    const quint32 height = ReadLong();
    const ChannelSet channels = NurvoChannelsOf(ReadLong());
    // Types are negative codes written as one byte, so the sign has to be restored: 0xFF becomes
    // -1.
    const ChannelType type = ChannelType(static_cast<signed char>(GetChar()));
    const unsigned activeSelection = ReadLong();
    // Layers make canvases of the document's size: a hostile size must be refused first.
    CheckPlaneSize(width, height);
    if (type < TypeF64 || type >= 0)
        throw NurvoDamaged();

    shared_ptr<DocumentData> document(new DocumentData);
    DocumentData& doc = *document.get();
    // Channels, type and size are set before the layers are read, because ReadLayerGroup is handed
    // this document.
    doc.SetChannelSet(channels);
    doc.SetChannelType(type);
    doc.SetSize(SizeT<int>(int(width), int(height)));
    const quint64 dataStart = quint64(Position());

    shared_ptr<MetaData> meta(new MetaData);
    if (const NurvoTag* entry = NurvoFindTag(table, int(kTagMetaData))) {
        BlockFileStruct window(this, dataStart + entry->offset, entry->size);
        window.ReadMetaData(tiles, meta);
    }
    // The document gets a metadata object even if the snapshot has no metadata record; it is then
    // empty.
    doc.SetMetaData(meta);

    SmartPtr<CMM::cProfile> profile;
    bool haveProfile = false;
    if (const NurvoTag* entry = NurvoFindTag(table, int(kTagProfile))) {
        BlockFileStruct window(this, dataStart + entry->offset, entry->size);
        haveProfile = window.ReadProfile(profile);
    }
    // A missing profile and an unreadable one are treated alike: the default for the colour space
    // steps in and loading goes on.
    doc.SetProfile(haveProfile ? profile : NurvoDefaultProfile(channels.colorSpace()));

    const NurvoTag* layers = NurvoFindTag(table, int(NurvoTagGroup));
    // Layers are the one child record a snapshot cannot do without.
    if (!layers)
        throw NurvoDamaged();
    ActiveLayers active;
    {
        BlockFileStruct window(this, dataStart + layers->offset, layers->size);
        window.ReadLayerGroup(tiles, doc, active, 0, progress);
    }

    unsigned previous = 0;
    unsigned activeId = 0;
    for (const NurvoTag& entry : table) {
        BlockFileStruct window(this, dataStart + entry.offset, entry.size);
        if (entry.tag != int(kTagSelection))
            continue;
        shared_ptr<Selection> selection(new Selection);
        window.ReadSelection(tiles, *selection.get());
        // Each selection is inserted after the one before it, which keeps the file's order. The
        // returned id is both the next reference and what the stored active number is compared
        // with; if none matches, activeId stays 0.
        previous = doc.AddSelection(selection, previous, InsertAfterReference);
        if (previous == activeSelection)
            activeId = previous;
    }
    doc.SetActiveSelection(activeId);

    SnapshotInfo info{document, name};
    if (!active.ids.empty())
        info.SetActiveLayers(active);
    snapshots.list.push_back(info);
}

void BlockFileStruct::ReadSnapshot(TilesDump& tiles, SmartPtr<CMM::cProfile>& profile, shared_ptr<MetaData>& meta)
{
    const std::vector<NurvoTag> table = ReadTable();
    Seek(0);
    ReadText();
    // Skips the header fields after the name: width, height and channel mask at 4 bytes each, 1
    // for the type and 4 for the active selection make 17. A field added in WriteSnapshot must be
    // added here too. The length is checked before the seek.
    RequireRemaining(17);
    Seek(quint64(Position()) + 17);
    const quint64 dataStart = quint64(Position());
    if (const NurvoTag* entry = NurvoFindTag(table, int(kTagProfile))) {
        BlockFileStruct window(this, dataStart + entry->offset, entry->size);
        // The result is not needed: on failure the profile stays null if it came in null, and
        // LoadThumbnail tests for that.
        window.ReadProfile(profile);
    }
    // A null meta means that the caller does not want the metadata.
    if (meta)
        if (const NurvoTag* entry = NurvoFindTag(table, int(kTagMetaData))) {
            BlockFileStruct window(this, dataStart + entry->offset, entry->size);
            window.ReadMetaData(tiles, meta);
        }
}

// Needs only the header, so neither the tag table nor any child record is touched.
bool BlockFileStruct::ReadSnapshotInfo(ImageInfoStruct& info)
{
    Seek(0);
    ReadText();
    info.width = int(ReadLong());
    info.height = int(ReadLong());
    const ChannelSet set = NurvoChannelsOf(ReadLong());
    info.channels = int(set.count());
    info.colorSpace = int(set.colorSpace());
    const int type = static_cast<signed char>(GetChar());
    if (type < -4)
        return false;
    // Negative codes are powers of two in bytes: -1 gives 1 << 0 = 1 byte or 8 bits, and -4 gives
    // 1 << 3 = 8 bytes or 64 bits. A code of zero or more is taken as the byte count itself.
    const int size = type < 0 ? 1 << (-type - 1) : type;
    info.bitsPerSample = 8 * size;
    ReadLong();
    return true;
}

void BlockFileStruct::ReadThumbnail(TilesDump& tiles, QImage* image, int size)
{
    PixelPlane plane;
    ReadPixelPlane(tiles, plane, nullptr);
    ThumbnailToQImage(*image, plane, size);
}

void BlockFileStruct::ReadThumbnailJpeg(QImage* image, int size)
{
    JpegFileStruct jpeg(this, 0);
    if (jpeg.ReadHeader(true, false) != 1)
        throw NurvoDamaged();
    PixelPlane plane;
    jpeg.ReadScaledImage(plane, 1, false, 1, nullptr);
    ThumbnailToQImage(*image, plane, size);
}

// Gets the size from the JPEG header alone, without decoding pixels.
SizeT<int> BlockFileStruct::GetThumbnailSize()
{
    JpegFileStruct jpeg(this, 0);
    if (jpeg.ReadHeader(true, false) != 1)
        throw NurvoDamaged();
    return SizeT<int>(int(jpeg.Width()), int(jpeg.Height()));
}

bool BlockFileStruct::GetImageInfo(ImageInfoStruct& info)
{
    const std::vector<NurvoTag> table = ReadTable();
    Seek(0);
    const int index = ReadWord();
    const quint64 dataStart = quint64(Position());
    const NurvoTag* entry = snapshotAt(table, index);
    // An index past the last snapshot is reported as a failure here, whereas LoadThumbnail falls
    // back to the first snapshot.
    if (!entry)
        return false;
    BlockFileStruct window(this, dataStart + entry->offset, entry->size);
    return window.ReadSnapshotInfo(info);
}

std::vector<SizeT<int>> BlockFileStruct::GetSizesOfImages()
{
    const std::vector<NurvoTag> table = ReadTable();
    std::vector<SizeT<int>> sizes;
    const auto planeSize = [&](const NurvoTag& entry) {
        BlockFileStruct window(this, entry.offset, entry.size);
        window.Seek(0);
        window.ReadLong();
        // The header of the plane's first data channel: its width and height.
        const NurvoTag* first = nullptr;
        const std::vector<NurvoTag> channels = window.ReadTable();
        if (!channels.empty())
            first = &channels[0];
        if (!first)
            throw NurvoDamaged();
        // The 4 steps over the long read at the start of the plane, since the table's offsets
        // count from the byte after it.
        BlockFileStruct channel(&window, 4 + first->offset, first->size);
        const int w = int(channel.ReadLong());
        const int h = int(channel.ReadLong());
        sizes.push_back(SizeT<int>(w, h));
    };
    if (const NurvoTag* entry = NurvoFindTag(table, int(kTagImage)))
        planeSize(*entry);
    // At most one thumbnail size is added, after that of the image if there is one, and the JPEG
    // is considered only when no plane thumbnail exists.
    if (const NurvoTag* entry = NurvoFindTag(table, int(kTagThumbnail))) {
        planeSize(*entry);
    } else if (const NurvoTag* entry = NurvoFindTag(table, int(kTagThumbnailJpeg))) {
        BlockFileStruct window(this, entry->offset, entry->size);
        sizes.push_back(window.GetThumbnailSize());
    }
    return sizes;
}

bool BlockFileStruct::LoadThumbnail(QImage* image, int size)
{
    const std::vector<NurvoTag> table = ReadTable();
    Seek(0);
    const int index = ReadWord();
    const quint64 dataStart = quint64(Position());
    TilesDump tiles(this);
    // The tile records have to be collected before any plane or snapshot is read, as those reads
    // are all given this object.
    tiles.BuildRecords(table, dataStart);
    // Stored thumbnails serve requests up to 256. A larger request, or a file without either kind,
    // goes on to the full image below.
    if (size <= 256) {
        if (const NurvoTag* entry = NurvoFindTag(table, int(kTagThumbnail))) {
            BlockFileStruct window(this, dataStart + entry->offset, entry->size);
            window.ReadThumbnail(tiles, image, size);
            return true;
        }
        if (const NurvoTag* entry = NurvoFindTag(table, int(kTagThumbnailJpeg))) {
            BlockFileStruct window(this, dataStart + entry->offset, entry->size);
            window.ReadThumbnailJpeg(image, size);
            return true;
        }
    }
    if (snapshotCount(table) == 0)
        return false;
    // If the stored index is 5 and there are two snapshots, the first one is used. The count check
    // above guarantees that it exists.
    const NurvoTag* current = snapshotAt(table, index);
    if (!current)
        current = snapshotAt(table, 0);
    SmartPtr<CMM::cProfile> profile;
    {
        // The snapshot is read for its profile; the metadata goes into a scratch object that is
        // dropped at the end of the block.
        shared_ptr<MetaData> scratch(new MetaData);
        BlockFileStruct window(this, dataStart + current->offset, current->size);
        window.ReadSnapshot(tiles, profile, scratch);
    }
    const NurvoTag* entry = NurvoFindTag(table, int(kTagImage));
    if (!entry)
        return false;
    PixelPlane plane;
    BlockFileStruct window(this, dataStart + entry->offset, entry->size);
    window.ReadPixelPlane(tiles, plane, nullptr);
    // The profile has to be on the plane before the conversion to a QImage. Without one, the plane
    // is converted as it was read.
    if (profile)
        plane.setProfile(profile);
    ThumbnailToQImage(*image, plane, size);
    return true;
}

} // namespace Nurvo::Document::FileFormat

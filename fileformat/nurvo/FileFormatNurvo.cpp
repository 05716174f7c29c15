/*
 * Reads and writes the layered document as one stream: an 8-byte signature, a 16-bit index of the
 * current snapshot, the data blocks, and at the end a table of tags that locates them. The loads
 * check the signature, read the table and then visit the blocks they need, each through a window
 * of its own. Results gather in local objects and reach the caller at the end, so an exception on
 * the way leaves the caller's results unchanged. Saving takes two steps: FinalizeSaveOptions turns
 * documents or a bare plane into records inside the options, and Save writes those records in a
 * fixed order.
 */
#include "fileformat/nurvo/FileFormatNurvo.h"

#include "datastorage/pixel/ProgressData.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/qimage/QImageThumbnail.h"
#include "document/model/DocumentData.h"
#include "document/model/LayerGroup.h"
#include "document/model/MetaData.h"
#include "document/model/MetaDataSection.h"
#include "document/model/SnapshotInfo.h"
#include "fileformat/nurvo/BlockFileStruct.h"
#include "fileformat/nurvo/NurvoFileStruct.h"
#include "fileformat/nurvo/NurvoSnapshot.h"
#include "fileformat/nurvo/TilesDump.h"
#include "fileformat/options/FileSaveOptionsNurvo.h"

#include <QIODevice>
#include <QImage>

#include <memory>

namespace Nurvo::Document::FileFormat {

using namespace DataStorage;

namespace {

// Save writes these tags and the loads search for them, so a changed value makes existing files
// unreadable. They fit in 24 bits, so the casts to the int of NurvoTag::tag lose nothing.
constexpr unsigned kTagSnapshot = 0x80000D;
constexpr unsigned kTagImage = 0x800001;
constexpr unsigned kTagThumbnail = 0x800013;
constexpr unsigned kTagThumbnailJpeg = 0x800003;
constexpr unsigned kTagDocumentMetaData = 0x80000F;

// Table order is kept, because the stored current index is an ordinal among the snapshot entries
// alone, not among all entries. The pointers lead into `table`, which must outlive the result and
// stay unmodified.
std::vector<const NurvoTag*> snapshotEntries(const std::vector<NurvoTag>& table)
{
    std::vector<const NurvoTag*> entries;
    for (const NurvoTag& entry : table)
        if (entry.tag == int(kTagSnapshot))
            entries.push_back(&entry);
    return entries;
}

// What every load writes into the metadata it fills.
void writeLoadMetaData(shared_ptr<MetaData>& meta, int width, int height)
{
    // A null holder yields no data and is left alone. The callers run this after reading the
    // file's metadata, so the values set here replace stored ones of the same name.
    MetaData* data = meta.ExclusiveData();
    if (!data)
        return;
    if (MetaDataSection* std = data->rwGetSection("/STD").ExclusiveData()) {
        std->SetValue("XResolution", 72.0);
        std->SetValue("YResolution", 72.0);
        std->SetValue("ResolutionUnit", 2);
        std->SetValue("Width", uint(width));
        std->SetValue("Height", uint(height));
    }
    if (MetaDataSection* hints = data->rwGetSection("/TMP/FileHints").ExclusiveData())
        hints->SetValue("FileFormat", QStringLiteral("Nurvo"));
}

// The reader's streams of one load: the stream on the device and the file-level window from
// offset 8 (whose position 0 is the current index).
struct Opened
{
    explicit Opened(QIODevice* device, quint64 from = 8)
        : stream(device)
    {
        // The signature is consumed from the stream before the window is laid behind it. A file
        // that ends right after the signature leaves a window of 0 bytes, which the window's
        // constructor refuses with an exception.
        stream.ReadSignature();
        file = std::make_unique<BlockFileStruct>(&stream, from, quint64(std::max<qint64>(device->size(), 0)) - from);
    }

    // The window keeps a pointer to the stream, so the stream must be declared first: members are
    // destroyed in reverse order and the window goes before its parent.
    NurvoFileStruct stream;
    std::unique_ptr<BlockFileStruct> file;
};

// The ordinal of the current snapshot by the rule of the plane, metadata and thumbnail loads.
int currentOrFirst(int index, int count)
{
    // With 3 snapshots a stored index of 2 stays 2, while 3 or 65535 falls back to 0. The result
    // is a valid subscript only when `count` is above 0, which the callers check first.
    return index < count ? index : 0;
}

FileSaveOptionsNurvo& nurvoOptions(const SmartPtr<FileSaveOptionsBase>& record)
{
    // A null record and a record of another format both give a null cast and end in the exception.
    // The reference returned belongs to `record` and is valid only while that lives.
    auto* options = dynamic_cast<FileSaveOptionsNurvo*>(record.get());
    if (!options)
        throw FileFormatError(FormatText("Damaged file!"));
    return *options;
}

} // namespace

bool FileFormatNurvo::CanLoadFile(QIODevice* device) const
{
    if (!device)
        return false;
    // A device that is closed or not readable is opened here and stays open, since the loads go on
    // reading from it.
    if ((!device->isOpen() || !device->isReadable()) && !device->open(QIODevice::ReadOnly)) {
        lastError = FormatText("Can not open file");
        return false;
    }
    device->seek(0);
    // Peeking leaves the position at 0, so the stream opened next can read the same 8 bytes again.
    // A file shorter than 8 bytes peeks fewer and fails the comparison as well.
    if (device->peek(8) != QByteArray(NurvoFileStruct::Signature, 8)) {
        lastError = FormatText("Bad File Format");
        return false;
    }
    return true;
}

// Takes the pixels from the document-level image block and only the profile and metadata from the
// current snapshot, so no layers are built. A file without a snapshot or without an image block
// counts as damaged.
bool FileFormatNurvo::LoadPlane(QIODevice* device, PixelPlane& plane, ProfilePtr& profile, shared_ptr<MetaData>& meta,
                                QImage* thumbnail, ProgressData*) const
{
    return Guarded("LoadPlane", true, [&] {
        if (!CanLoadFile(device))
            return false;
        Opened in(device);
        BlockFileStruct& file = *in.file;
        const std::vector<NurvoTag> table = file.ReadTable();
        const auto snapshots = snapshotEntries(table);
        if (snapshots.empty())
            throw NurvoDamaged();
        // Reading the table moved the position to the end of the window; the index sits at its
        // start.
        file.Seek(0);
        const int index = currentOrFirst(file.ReadWord(), int(snapshots.size()));
        // Table offsets count from behind the 2-byte index. An entry with offset 100 starts at
        // window position 102, which is byte 110 of the file.
        const quint64 dataStart = 2;
        TilesDump tiles(&file);
        // The tile records must be built before the first block that refers to tiles is read,
        // because the window readers below look up their tiles through this object.
        tiles.BuildRecords(table, dataStart);

        // Everything is read into our own holders and handed over only once all of it was read.
        QImage readThumbnail;
        // The JPEG thumbnail is a fallback, read only when the table has no entry of the first
        // kind.
        if (thumbnail) {
            if (const NurvoTag* entry = NurvoFindTag(table, int(kTagThumbnail))) {
                BlockFileStruct window(&file, dataStart + entry->offset, entry->size);
                window.ReadThumbnail(tiles, &readThumbnail, 256);
            } else if (const NurvoTag* entry = NurvoFindTag(table, int(kTagThumbnailJpeg))) {
                BlockFileStruct window(&file, dataStart + entry->offset, entry->size);
                window.ReadThumbnailJpeg(&readThumbnail, 160);
            }
        }
        const NurvoTag* image = NurvoFindTag(table, int(kTagImage));
        if (!image)
            throw NurvoDamaged();
        PixelPlane readPlane;
        {
            BlockFileStruct window(&file, dataStart + image->offset, image->size);
            window.ReadPixelPlane(tiles, readPlane, nullptr);
        }
        // Starts from the caller's profile, so the colour space default further down applies only
        // when the holder is still null after the snapshot was read.
        ProfilePtr readProfile = profile;
        shared_ptr<MetaData> readMeta;
        // The snapshot's metadata is read into a clone, which keeps the caller's object intact if
        // a later step throws. A null `meta` stays null, and no metadata is then delivered.
        if (meta)
            readMeta = shared_ptr<MetaData>(static_cast<MetaData*>(meta->Clone()));
        {
            const NurvoTag* current = snapshots[std::size_t(index)];
            BlockFileStruct window(&file, dataStart + current->offset, current->size);
            window.ReadSnapshot(tiles, readProfile, readMeta);
        }
        if (!readProfile)
            readProfile = NurvoDefaultProfile(readPlane.channelSet(FilterAll).colorSpace());
        if (readMeta)
            writeLoadMetaData(readMeta, readPlane.size().width, readPlane.size().height);
        // Must stay ahead of the swap: an exception from here still finds the caller's plane,
        // profile and metadata untouched.
        CheckMonotone(readPlane);

        // The hand-over starts here. The swap moves the pixels without copying them and leaves the
        // caller's former plane to be released with the local one.
        plane.swap(readPlane);
        profile = readProfile;
        if (readMeta)
            meta = readMeta;
        // Without a stored thumbnail the caller's image keeps what it held.
        if (thumbnail && !readThumbnail.isNull())
            *thumbnail = readThumbnail;
        return true;
    });
}

// Loads every snapshot as a document of its own and appends them to the caller's list, so a list
// that already has entries keeps them.
bool FileFormatNurvo::LoadData(QIODevice* device, snapshots_t& snapshots, ProgressData* progress) const
{
    return Guarded("LoadData", true, [&] {
        if (!CanLoadFile(device))
            return false;
        Opened in(device);
        BlockFileStruct& file = *in.file;
        const std::vector<NurvoTag> table = file.ReadTable();
        const std::size_t count = snapshotEntries(table).size();
        if (count == 0)
            throw NurvoDamaged();
        file.Seek(0);
        // Kept as stored and not clamped to the first snapshot, unlike in LoadPlane; an index out
        // of range becomes -1 below.
        const int index = file.ReadWord();
        const quint64 dataStart = 2;
        ProgressDataIsolation span(progress);
        TilesDump tiles(&file);
        tiles.BuildRecords(table, dataStart);

        QImage thumbnail;
        if (const NurvoTag* entry = NurvoFindTag(table, int(kTagThumbnail))) {
            BlockFileStruct window(&file, dataStart + entry->offset, entry->size);
            window.ReadThumbnail(tiles, &thumbnail, 256);
        } else if (const NurvoTag* entry = NurvoFindTag(table, int(kTagThumbnailJpeg))) {
            BlockFileStruct window(&file, dataStart + entry->offset, entry->size);
            window.ReadThumbnailJpeg(&thumbnail, 160);
        }

        // A failed load leaves the caller's list as it was: the snapshots go into our own list.
        snapshots_t read;
        shared_ptr<MetaData> documentMeta;
        for (const NurvoTag& entry : table) {
            // The window is made before the tag is looked at, so an entry of size 0 throws
            // whatever its tag, even one this loop would skip.
            BlockFileStruct window(&file, dataStart + entry.offset, entry.size);
            if (entry.tag == int(kTagDocumentMetaData)) {
                shared_ptr<MetaData> meta(new MetaData);
                window.ReadMetaData(tiles, meta);
                // If the table holds several document metadata blocks, the last one wins. The
                // holder is set even when the block delivered no values.
                documentMeta = meta;
            } else if (entry.tag == int(kTagSnapshot)) {
                // Each snapshot gets an equal share of the progress, for example 0.25 with 4
                // snapshots.
                if (progress)
                    progress->setComplexity(1.0 / double(count));
                window.ReadSnapshot(tiles, read, progress);
            }
        }
        // With 3 snapshots a stored index of 1 selects the second. An index of 7 gives -1, and the
        // thumbnail and load metadata then go to the last one, ordinal 2.
        read.current = index < int(read.list.size()) ? index : -1;
        const std::size_t current = read.current < 0 ? read.list.size() - 1 : std::size_t(read.current);
        DocumentData& doc = *read.list[current].document.get();
        if (!thumbnail.isNull())
            doc.UpdateThumbnail(ThumbnailLayer, 0, thumbnail, QString());
        shared_ptr<MetaData> meta = doc.GetMetaData();
        writeLoadMetaData(meta, doc.GetSize().width, doc.GetSize().height);
        // The edited holder is set back because making it exclusive may have left it pointing at a
        // copy that the document does not share.
        doc.SetMetaData(meta);

        // Ordinals shift by the number of entries already there: with 2 in the caller's list, a
        // read ordinal of 1 becomes 3. The offset must be taken before the loop appends.
        const int offset = int(snapshots.list.size());
        for (SnapshotInfo& info : read.list)
            snapshots.list.push_back(info);
        snapshots.current = read.current < 0 ? -1 : offset + read.current;
        snapshots.documentMetaData = documentMeta;
        return true;
    });
}

// Needs an existing metadata object to start from and refuses a null one. A file without snapshots
// is accepted here, unlike in the other two loads, and gets only the general values.
bool FileFormatNurvo::LoadMetaInfo(QIODevice* device, shared_ptr<MetaData>& meta) const
{
    return Guarded("LoadMetaInfo", false, [&] {
        if (!CanLoadFile(device) || !meta)
            return false;
        Opened in(device);
        BlockFileStruct& file = *in.file;
        const std::vector<NurvoTag> table = file.ReadTable();
        const auto snapshots = snapshotEntries(table);
        shared_ptr<MetaData> readMeta(static_cast<MetaData*>(meta->Clone()));
        ImageInfoStruct info;
        if (!snapshots.empty()) {
            file.Seek(0);
            const int index = currentOrFirst(file.ReadWord(), int(snapshots.size()));
            const quint64 dataStart = 2;
            TilesDump tiles(&file);
            tiles.BuildRecords(table, dataStart);
            const NurvoTag* current = snapshots[std::size_t(index)];
            {
                // The partial snapshot read requires a profile holder; the profile itself is
                // dropped at the end of this scope.
                SmartPtr<CMM::cProfile> profile;
                BlockFileStruct window(&file, dataStart + current->offset, current->size);
                window.ReadSnapshot(tiles, profile, readMeta);
            }
            {
                // A second window on the same entry, because the metadata read above has moved
                // through the first one and the info is read from the block's start.
                BlockFileStruct window(&file, dataStart + current->offset, current->size);
                window.ReadSnapshotInfo(info);
            }
            if (const NurvoTag* entry = NurvoFindTag(table, int(kTagDocumentMetaData))) {
                shared_ptr<MetaData> scratch(new MetaData);
                BlockFileStruct window(&file, dataStart + entry->offset, entry->size);
                window.ReadMetaData(tiles, scratch);
                // Only the "NURVO" section of the document metadata is taken over. It is merged
                // after the snapshot's own metadata, so on equal names the document's value wins.
                if (const shared_ptr<MetaDataSection>& section = scratch->GetSection("NURVO"))
                    if (MetaDataSection* target = readMeta.ExclusiveData()->rwGetSection("NURVO").ExclusiveData())
                        CopyMeta(*target, section);
            }
        }
        // Without a snapshot there is no image size to report: 0 by 0.
        writeLoadMetaData(readMeta, info.width, info.height);
        meta = readMeta;
        return true;
    });
}

bool FileFormatNurvo::GetImageInfo(QIODevice* device, ImageInfoStruct& info) const
{
    return Guarded("GetImageInfo", false, [&] {
        if (!CanLoadFile(device))
            return false;
        Opened in(device);
        ImageInfoStruct read;
        // On false the caller's `info` stays as it was, since only the local copy may have been
        // filled.
        if (!in.file->GetImageInfo(read))
            return false;
        info = read;
        return true;
    });
}

QList<QSize> FileFormatNurvo::GetThumbnailSizes(QIODevice* device) const
{
    QList<QSize> sizes;
    Guarded("GetThumbnailSizes", false, [&] {
        if (!CanLoadFile(device))
            return false;
        // Starts at byte 10, behind the 8-byte signature and the 2-byte index, because
        // GetSizesOfImages expects a window without the index.
        Opened in(device, 10);
        // The sizes arrive complete before the first is appended, so a failed read leaves the list
        // empty rather than partly filled.
        for (const Detail::SizeT<int>& size : in.file->GetSizesOfImages())
            sizes.append(QSize(size.width, size.height));
        return true;
    });
    return sizes;
}

bool FileFormatNurvo::LoadThumbnail(QIODevice* device, QImage& image, unsigned int size, ProgressData*) const
{
    return Guarded("LoadThumbnail", false, [&] {
        if (!CanLoadFile(device))
            return false;
        Opened in(device);
        QImage read;
        // The limit keeps the unsigned size within int: 4294967295 becomes 1073741824 instead of
        // turning negative in the cast.
        if (!in.file->LoadThumbnail(&read, int(std::min(size, 1u << 30))))
            return false;
        image = read;
        return true;
    });
}

// Differs from CreateSaveOptions only in the last constructor argument, false here and true there;
// neither uses the image size.
FileFormatBase::SaveOptionsPtr FileFormatNurvo::CreateNativeSaveOptions(ColorSpace space, ChannelType type,
                                                                        const Detail::SizeT<int>&, BaseCapsFlags caps,
                                                                        LostFeaturesFlags lost) const
{
    return SaveOptionsPtr(new FileSaveOptionsNurvo(this, space, type, caps, lost, false));
}

FileFormatBase::SaveOptionsPtr FileFormatNurvo::CreateSaveOptions(ColorSpace space, ChannelType type,
                                                                  const Detail::SizeT<int>&, BaseCapsFlags caps,
                                                                  LostFeaturesFlags lost) const
{
    return SaveOptionsPtr(new FileSaveOptionsNurvo(this, space, type, caps, lost, true));
}

void FileFormatNurvo::FinalizeSaveOptions(SaveOptionsPtr& record, const snapshots_t& snapshots,
                                          const PixelPlane& plane) const
{
    FileSaveOptionsNurvo& options = nurvoOptions(record);
    // The options may be finalized more than once; clearing first keeps records of an earlier call
    // from being saved again.
    options.snapshots.clear();
    for (const SnapshotInfo& info : snapshots.list) {
        const DocumentData* doc = info.document.get();
        if (!doc)
            continue;
        // One visitor serves one document: it walks the layer tree from the root group, and the
        // record tree it built becomes the snapshot's `layers`.
        NurvoLayerVisitor visitor(info.ActiveLayers());
        if (doc->RootGroup())
            doc->RootGroup()->Accept(&visitor);
        auto snapshot = std::make_shared<NurvoSnapshotRecord>();
        snapshot->name = info.name;
        snapshot->size = doc->GetSize();
        snapshot->channels = doc->GetChannelSet();
        snapshot->type = int(doc->GetChannelType());
        snapshot->profile = doc->GetProfile();
        snapshot->metadata = doc->GetMetaData();
        snapshot->selections = doc->Selections();
        snapshot->layers = visitor.Root();
        snapshot->activeSelection = doc->ActiveSelectionId();
        options.snapshots.push_back(snapshot);
    }
    const int count = int(snapshots.list.size());
    // An ordinal out of range falls back to the last snapshot: -1 or 5 with 3 snapshots gives 2.
    // An empty list gives -1, and the check on `count` below keeps that from being used as a
    // subscript.
    options.currentSnapshot = snapshots.current < 0 || snapshots.current >= count ? count - 1 : snapshots.current;
    options.plane = plane;
    options.snapshotData = std::make_shared<NurvoSnapshotData>();
    options.snapshotData->documentMetadata = snapshots.documentMetaData;
    if (count > 0) {
        const DocumentData* current = snapshots.list[std::size_t(options.currentSnapshot)].document.get();
        if (current) {
            options.metaData = current->GetMetaData();
            QImage thumbnail;
            // When the root group delivers no thumbnail the option is left alone, and Save renders
            // one from the plane if it is null.
            if (options.withThumbnail && current->RootGroup() && current->RootGroup()->GetThumbnail(thumbnail, false, -1))
                options.thumbnail = thumbnail;
        }
    }
}

// Wraps a bare plane as the smallest layered document, one snapshot whose root group (id 0) holds
// one raster layer (id 1), so that Save needs no separate path for it.
void FileFormatNurvo::FinalizeSaveOptions(SaveOptionsPtr& record, const PixelPlane& plane, const ProfilePtr& profile,
                                          const shared_ptr<MetaData>& meta) const
{
    FileSaveOptionsNurvo& options = nurvoOptions(record);
    options.plane = plane;
    options.metaData = meta;
    const ChannelSet set = plane.channelSet(ChannelFilter(7));
    PNurvoLayerStruct raster;
    raster->id = 1;
    raster->blockTag = NurvoTagRaster;
    raster->state = 0x16B;
    raster->blendChannels = set;
    // Points at the copy inside the options, not at the parameter, because the pointer is followed
    // later, during Save. The options must therefore stay alive and keep their plane until then.
    raster->rasterPlane = &options.plane;
    PNurvoLayerStruct group;
    group->id = 0;
    group->blockTag = NurvoTagGroup;
    group->state = 0x2B;
    group->blendMode = 1;
    group->children.push_back(raster);
    auto snapshot = std::make_shared<NurvoSnapshotRecord>();
    snapshot->size = plane.size();
    snapshot->channels = set;
    // The first channel's type stands for the whole snapshot. An empty set has no first channel to
    // dereference, so it takes TypeU8.
    snapshot->type = set.count() ? int(plane.channelType(*set.begin())) : int(TypeU8);
    snapshot->profile = profile;
    snapshot->metadata = meta;
    snapshot->layers = group;
    // Replaces whatever an earlier call left, so exactly one snapshot remains and index 0 fits it.
    options.snapshots.assign(1, snapshot);
    options.currentSnapshot = 0;
    options.snapshotData = std::make_shared<NurvoSnapshotData>();
}

// The order of writing is the file layout: signature, index, blocks, tiles, table. The loads rely
// on the fixed position of the first two and on the table coming last.
bool FileFormatNurvo::Save(const SaveOptionsPtr& record, ProgressData* progress) const
{
    return Guarded("Save", true, [&] {
        const FileSaveOptionsNurvo& options = nurvoOptions(record);
        if (!options.device)
            throw FileFormatError(FormatText("Write error!"));
        NurvoFileStruct w(options.device);
        w.WriteSignature();
        w.WriteWord(static_cast<unsigned short>(options.currentSnapshot));
        NurvoTagEntries entries;
        // An entry holds a tag and a size but no offset, so entries must be added in the order
        // their blocks are written. Blocks of 0 bytes get no entry, since a reader could not open
        // a window on them.
        const auto child = [&](unsigned tag, quint64 bytes) {
            if (bytes)
                entries.push_back({tag, bytes});
        };
        if (options.withThumbnail) {
            w.SetWriteCodec(CodecLossy);
            // The options are const here, so a missing thumbnail is rendered into a local image
            // and not stored back.
            QImage thumbnail = options.thumbnail;
            if (thumbnail.isNull())
                ThumbnailToQImage(thumbnail, options.plane, 256);
            child(kTagThumbnail, w.WriteThumbnail(thumbnail));
        }
        // The codec stays set until it is changed. Without this line the image and layers would be
        // written with the lossy codec chosen for the thumbnail.
        w.SetWriteCodec(options.tileCodec);
        child(kTagImage, w.WritePixelPlane(options.plane));
        if (options.snapshotData && options.snapshotData->documentMetadata)
            child(kTagDocumentMetaData, w.WriteMetaData(options.snapshotData->documentMetadata, false));
        const bool withExif = options.Keeps(CapExif);
        const bool withProfile = options.Keeps(CapProfile);
        for (const auto& snapshot : options.snapshots)
            if (snapshot)
                child(kTagSnapshot, w.WriteSnapshot(*snapshot, withExif, withProfile));
        // Asked only after all blocks are written, as these determine which tiles there are. The
        // entries are passed along so that the tile data is listed in the table too.
        if (w.TileCount() > 0)
            w.WriteTiles(entries, progress);
        // Must be the last write, because ReadTable looks for the table at the end of the file.
        w.WriteTagsTable(entries);
        return true;
    });
}

} // namespace Nurvo::Document::FileFormat

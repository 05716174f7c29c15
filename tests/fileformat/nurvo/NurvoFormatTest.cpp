// The layered document's format object: saving histories and single images, loading them back
// whole or in part, and the files it refuses, directly and through the format manager.

#include "tests/fileformat/nurvo/NurvoTestSupport.h"

#include "tests/fileformat/FormatTestSupport.h"
#include "tests/fileformat/RecordingProgress.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/channel/DataChannel.h"
#include "datastorage/channel/TileDescriptor.h"
#include "datastorage/plane/PixelPlane.h"
#include "document/model/DocumentData.h"
#include "document/model/LayerGroup.h"
#include "document/model/MetaData.h"
#include "document/model/MetaDataSection.h"
#include "document/model/RasterLayer.h"
#include "document/model/Selection.h"
#include "document/model/SnapshotInfo.h"
#include "datastorage/pixel/ProgressData.h"
#include "fileformat/core/FileFormatManager.h"
#include "fileformat/core/FileSaveOptionsBase.h"
#include "fileformat/nurvo/FileFormatNurvo.h"
#include "fileformat/options/FileSaveOptionsNurvo.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>

#include <sys/resource.h>

using namespace Nurvo::Document;
using namespace Nurvo::Document::FileFormat;
using Nurvo::SharedPtr;
using Nurvo::SmartPtr;
using Nurvo::DataStorage::ChannelSet;
using Nurvo::DataStorage::ColorSpaceRGB;
using Nurvo::DataStorage::FilterAll;
using Nurvo::DataStorage::PixelPlane;
using Nurvo::DataStorage::TypeU8;
using Nurvo::Test::FaultyDevice;
using Nurvo::Test::u16;
using Nurvo::Test::u32;

namespace {
namespace NurvoFormatTestFile {

// The document's, not the pixel store's channel of that name.
using Nurvo::Document::Selection;

// Builds layered histories and flat images of one small size, saves them to memory or a file, and
// checks what comes back from full and partial loads. Most cases follow one path: a history or
// plane is made, a save record is created and finalised with it, the record is written to a
// device, and the bytes are loaded again. Other cases lay out files block by block, or damage
// saved bytes, to reach states a normal save doesn't give. The format object keeps the text of its
// last error, so a test has to read that before the next call can replace it. Finalised records
// borrow the layers' planes, so a history must outlive its save.
const Nurvo::Detail::SizeT<int> kSize{150, 90};

// Makes an RGB plane with opaque alpha whose channels carry the value, then overwrites a band in
// the top 20 rows. The band gets half the value in each channel, alpha included: filled(100) holds
// 100 with alpha 255 outside it and 50 throughout inside it. The centre pixel at (75, 45) lies
// below the band.
PixelPlane filled(unsigned char value)
{
    PixelPlane p(ChannelSet::standardChannels(ColorSpaceRGB, true), TypeU8, kSize, {});
    for (auto id : p.channelSet(FilterAll)) {
        const unsigned char v = id == Nurvo::DataStorage::Alpha ? 255 : value;
        p.channelReadWrite(id)->fillRect({0, 0, kSize.width, kSize.height}, &v);
        const unsigned char other = value / 2;
        p.channelReadWrite(id)->fillRect({70, 0, 150, 20}, &other);
    }
    return p;
}

// A history of `count` snapshots; each adds a raster layer and keeps the earlier layers' planes,
// so their tiles are shared between snapshots as undo states share them.
snapshots_t history(int count, int current)
{
    // Values go up by 40 a step, 20, 60, 100 and so on, so layers of different steps differ. The
    // cast to a byte wraps from the seventh snapshot on (260 becomes 4).
    snapshots_t s;
    std::vector<SharedPtr<PixelPlane>> planes;
    for (int k = 0; k < count; ++k) {
        planes.push_back(SharedPtr<PixelPlane>(new PixelPlane(filled(static_cast<unsigned char>(20 + 40 * k)))));
        shared_ptr<DocumentData> doc(new DocumentData);
        doc->SetSize(kSize);
        doc->SetProfile(Nurvo::CMM::cProfile::CreateXYZ());
        // Snapshot k gets a layer for each plane made so far, so it holds k + 1 layers. Each is
        // inserted at the front, which leaves the oldest plane at the back of the children.
        for (std::size_t i = 0; i < planes.size(); ++i) {
            auto* r = new RasterLayer;
            r->SetName(QStringLiteral("layer %1").arg(i));
            r->SetPlane(planes[i]);
            shared_ptr<Layer> layer(r);
            doc->internalAddLayer(layer, 0, 0, InsertAtReference);
        }
        // As the work space keeps it: the composite's thumbnail on the root group.
        QImage thumbnail(60, 36, QImage::Format_RGB32);
        thumbnail.fill(QColor(10 * k, 200, 30));
        doc->UpdateThumbnail(ThumbnailLayer, 0, thumbnail, QString());
        // The name carries the step number so that a load can be checked for order as well as
        // count.
        s.list.push_back({doc, QStringLiteral("step %1").arg(k)});
    }
    // A current of -1 stands for the last snapshot; a save turns it into a real index.
    s.current = current;
    return s;
}

// Writes a finalised record into memory. A failed save is recorded as a test failure but doesn't
// stop the caller, which then gets whatever bytes were written.
QByteArray save(const FileFormatNurvo& format, SmartPtr<FileSaveOptionsBase> options)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    options->device = &buffer;
    EXPECT_TRUE(format.Save(options, nullptr)) << format.lastError.toStdString();
    return bytes;
}

// Offers the full set 0x7F of savable parts and chooses all of it. A test that wants something
// left out clears its bit in `used` before finalising, as the EXIF case does.
SmartPtr<FileSaveOptionsBase> optionsFor(const FileFormatNurvo& format)
{
    auto options = format.CreateNativeSaveOptions(ColorSpaceRGB, TypeU8, kSize, BaseCapsFlags(0x7F), LostFeaturesFlags());
    options->used = 0x7F;
    return options;
}

// The flattened image is filled(9) whatever the history holds, so two saves of equal histories can
// be compared byte for byte. It isn't a rendering of the layers.
QByteArray saveHistory(const FileFormatNurvo& format, const snapshots_t& s)
{
    auto options = optionsFor(format);
    format.FinalizeSaveOptions(options, s, filled(9));
    return save(format, options);
}

// Ordinal entries of the file-level table, read independently of the reader under test.
std::vector<std::pair<unsigned, quint64>> fileTable(const QByteArray& bytes)
{
    Nurvo::Test::NurvoInput in(bytes);
    // Starts after the 8 signature bytes and runs to the end of the file, so the two index bytes
    // count as part of the range. The table sits at the end, and its place doesn't depend on where
    // the range begins.
    BlockFileStruct file(in.stream.get(), 8, quint64(bytes.size()) - 8);
    std::vector<std::pair<unsigned, quint64>> t;
    for (const NurvoTag& e : file.ReadTable())
        t.push_back({unsigned(e.tag), e.size});
    return t;
}

// Takes the array by value, so the caller's bytes stay intact. The mask isn't zero, so the byte at
// that position is sure to change.
QByteArray flipped(QByteArray bytes, int at)
{
    bytes[at] = char(bytes[at] ^ 0x5A);
    return bytes;
}

TEST(NurvoFormat, HistoryRoundTripsByteForByteWithSharedTiles)
{
    const FileFormatNurvo format;
    const QByteArray first = saveHistory(format, history(5, -1));
    // The index of the current snapshot is a 16-bit word at offset 8, right after the signature.
    EXPECT_EQ(first.mid(8, 2), u16(4)) << "index -1 of five stores 4";

    QBuffer device;
    device.setData(first);
    snapshots_t loaded;
    ASSERT_TRUE(format.LoadData(&device, loaded, nullptr)) << format.lastError.toStdString();
    ASSERT_EQ(loaded.list.size(), 5u);
    EXPECT_EQ(loaded.current, 4);
    for (std::size_t k = 0; k < 5; ++k) {
        EXPECT_EQ(loaded.list[k].name, QStringLiteral("step %1").arg(k));
        EXPECT_EQ(loaded.list[k].document->RootGroup()->Children().size(), k + 1);
    }
    // The oldest layer's plane is one and the same tile set in every snapshot.
    const auto planeOf = [&](std::size_t snapshot) {
        // Layers were inserted at the front, so the last child is the first layer ever added, the
        // one common to all five snapshots.
        const auto& children = loaded.list[snapshot].document->RootGroup()->Children();
        return static_cast<const RasterLayer&>(*children.back()).Plane();
    };
    const auto tileOf = [](const SharedPtr<PixelPlane>& p) {
        // Compares the addresses of the first red tile, not its contents: equal pixels in separate
        // copies would fail here.
        return p->channelReadOnly(Nurvo::DataStorage::Red)->pointer_by_number(0).get();
    };
    for (std::size_t k = 1; k < 5; ++k)
        EXPECT_EQ(tileOf(planeOf(k)), tileOf(planeOf(0))) << k;
    const auto& meta = loaded.list[4].document->GetMetaData();
    ASSERT_TRUE(meta);
    ASSERT_TRUE(meta->GetSection("/TMP/FileHints"));
    EXPECT_EQ(meta->GetSection("/TMP/FileHints")->GetValue("FileFormat").toString(), "Nurvo");

    // The loaded documents hold /TMP/FileHints, which history() never set, so equal bytes also
    // show that this section makes no difference to what is saved.
    const QByteArray second = saveHistory(format, loaded);
    EXPECT_TRUE(second == first) << "save, load and save again give the same file";
    // Five snapshots, plus the image, thumbnail and tile runs; the frame walker agrees.
    EXPECT_GT(Nurvo::Test::walkFrame(first, true), 5);
}

TEST(NurvoFormat, SingleImageAndFileLevelQueries)
{
    const FileFormatNurvo format;
    auto options = optionsFor(format);
    const PixelPlane flat = filled(100);
    format.FinalizeSaveOptions(options, flat, {}, shared_ptr<MetaData>(new MetaData));
    // Without a thumbnail the flattened image is rendered at 256, which a 150 x 90 image fits.
    auto plainOptions = optionsFor(format);
    format.FinalizeSaveOptions(plainOptions, flat, {}, shared_ptr<MetaData>(new MetaData));
    const QByteArray plain = save(format, plainOptions);
    QBuffer plainDevice;
    plainDevice.setData(plain);
    EXPECT_EQ(format.GetThumbnailSizes(&plainDevice), (QList<QSize>{QSize(150, 90), QSize(150, 90)}));
    // Set after finalising, so this record differs from the plain one just in its thumbnail. The
    // cast reaches a field that the base options don't have.
    static_cast<FileSaveOptionsNurvo&>(*options).thumbnail = QImage(40, 24, QImage::Format_RGB32);
    static_cast<FileSaveOptionsNurvo&>(*options).thumbnail.fill(Qt::red);
    const QByteArray bytes = save(format, options);
    const auto table = fileTable(bytes);
    // At least three entries are expected: the thumbnail, the flattened image and what the tiles
    // add. Only the order of the first two is fixed here.
    ASSERT_GE(table.size(), 3u);
    EXPECT_EQ(table[0].first, 0x800013u) << "the thumbnail first";
    EXPECT_EQ(table[1].first, 0x800001u);
    // A single image is stored as a history of one snapshot, so its index is 0.
    EXPECT_EQ(bytes.mid(8, 2), u16(0));

    QBuffer device;
    device.setData(bytes);
    snapshots_t loaded;
    ASSERT_TRUE(format.LoadData(&device, loaded, nullptr)) << format.lastError.toStdString();
    ASSERT_EQ(loaded.list.size(), 1u);
    EXPECT_EQ(loaded.list[0].name, QString());
    const auto& children = loaded.list[0].document->RootGroup()->Children();
    ASSERT_EQ(children.size(), 1u);
    ASSERT_EQ(children[0]->LayerType(), LayerTypeRaster);
    EXPECT_EQ(static_cast<const RasterLayer&>(*children[0]).Plane()->size(), kSize);

    // The query's order is the reverse of the file's: the flattened image is reported first
    // although the thumbnail's block comes before it.
    const QList<QSize> sizes = format.GetThumbnailSizes(&device);
    ASSERT_EQ(sizes.size(), 2);
    EXPECT_EQ(sizes[0], QSize(150, 90)) << "the flattened image first";
    EXPECT_EQ(sizes[1], QSize(40, 24)) << "the stored thumbnail second";

    // Images are shrunk to the asked size but not enlarged. The 40 x 24 thumbnail is returned as
    // it is for 256 and becomes 20 x 12 for 20, keeping its 5:3 shape; for 300 the 150 x 90 image
    // is returned as it is.
    struct Case
    {
        unsigned size;
        QSize expected;
    };
    // Up to 256 the stored thumbnail, above it the flattened image.
    for (const Case& c : {Case{256, QSize(40, 24)}, Case{300, QSize(150, 90)}, Case{20, QSize(20, 12)}}) {
        QImage image;
        ASSERT_TRUE(format.LoadThumbnail(&device, image, c.size, nullptr)) << c.size;
        EXPECT_EQ(image.size(), c.expected) << c.size;
    }
    ImageInfoStruct info;
    ASSERT_TRUE(format.GetImageInfo(&device, info));
    EXPECT_EQ(info.width, 150);
    EXPECT_EQ(info.bitsPerSample, 8);
    // The count includes alpha, and the 8 bits above are for one channel, not the whole pixel.
    EXPECT_EQ(info.channels, 4);

    PixelPlane plane;
    SmartPtr<Nurvo::CMM::cProfile> profile;
    shared_ptr<MetaData> meta(new MetaData);
    QImage thumbnail;
    ASSERT_TRUE(format.LoadPlane(&device, plane, profile, meta, &thumbnail, nullptr));
    EXPECT_EQ(plane.size(), kSize);
    EXPECT_TRUE(profile) << "the colour space's default profile without a stored one";
    EXPECT_FALSE(thumbnail.isNull());
    EXPECT_EQ(meta->GetSection("/STD")->GetValue("Width").toUInt(), 150u);
}

TEST(NurvoFormat, RefusedFilesAndFailedLoadsLeaveTheCallerAlone)
{
    const FileFormatNurvo format;
    const QByteArray signature(NurvoFileStruct::Signature, 8);
    QByteArray noSnapshot;
    {
        // A well-formed frame with an empty table. It passes the structural checks, so the loads
        // must refuse it for having nothing to load, while reading just its metadata succeeds.
        Nurvo::Test::NurvoOutput out;
        out.writer->WriteSignature();
        out.writer->WriteWord(0);
        out.writer->WriteTagsTable({});
        noSnapshot = out.content;
    }
    const QByteArray good = saveHistory(format, history(3, 1));
    QByteArray indexFive = good;
    // Three snapshots were saved, so the valid indices are 0 to 2.
    indexFive.replace(8, 2, u16(5));

    struct Case
    {
        const char* what;
        QByteArray bytes;
        QString planeError; // also LoadData's
        bool metaInfo;
    };
    // A file ends with a 4-byte checksum and a 4-byte table length. Cutting 3 bytes makes the
    // reader take the length from the wrong place, and the byte at size - 6 is the third of the
    // checksum, so flipping it leaves the length readable and gives a checksum error.
    const std::vector<Case> cases{
        {"signature only", signature, "Invalid block size!", false},
        {"signature and index", signature + u16(0), "Read beyond of file!", false},
        {"no snapshot", noSnapshot, "Damaged file!", true},
        {"truncated", good.left(good.size() - 3), "Read beyond of file!", false},
        {"table checksum", flipped(good, good.size() - 6), "CRC error!", false},
    };
    for (const Case& c : cases) {
        QBuffer device;
        device.setData(c.bytes);
        // Each case starts with the full signature, and that is enough here: a positive answer
        // doesn't promise that the file will load.
        EXPECT_TRUE(format.CanLoadFile(&device)) << c.what;
        snapshots_t list = history(1, 0);
        // Remembers the document's address. Comparing it after the failed load shows that the list
        // still holds the same object, not just one of equal size.
        const auto before = list.list[0].document.get();
        EXPECT_FALSE(format.LoadData(&device, list, nullptr)) << c.what;
        EXPECT_EQ(format.lastError, c.planeError) << c.what;
        ASSERT_EQ(list.list.size(), 1u) << c.what;
        EXPECT_EQ(list.list[0].document.get(), before) << c.what;
        // The plane and the 7 x 7 thumbnail act as markers: a load that wrote into its outputs
        // before failing would change their sizes.
        PixelPlane plane = filled(3);
        QImage thumbnail(7, 7, QImage::Format_RGB32);
        SmartPtr<Nurvo::CMM::cProfile> profile;
        shared_ptr<MetaData> meta(new MetaData);
        EXPECT_FALSE(format.LoadPlane(&device, plane, profile, meta, &thumbnail, nullptr)) << c.what;
        EXPECT_EQ(format.lastError, c.planeError) << c.what;
        EXPECT_EQ(plane.size(), kSize) << c.what << ": the caller's plane stays";
        EXPECT_EQ(thumbnail.size(), QSize(7, 7)) << c.what;
        // A marker text: in the case without a snapshot the query must return false without
        // touching the last error, so a caller can't count on finding a reason there.
        format.lastError = "kept";
        ImageInfoStruct info;
        EXPECT_FALSE(format.GetImageInfo(&device, info)) << c.what;
        if (c.metaInfo) {
            EXPECT_EQ(format.lastError, "kept") << c.what;
            EXPECT_TRUE(format.LoadMetaInfo(&device, meta)) << c.what;
        }
    }

    // A stored index beyond the snapshots: no image information; the thumbnail of the first.
    QBuffer device;
    device.setData(indexFive);
    ImageInfoStruct info;
    EXPECT_FALSE(format.GetImageInfo(&device, info));
    QImage image;
    EXPECT_TRUE(format.LoadThumbnail(&device, image, 300, nullptr));
    snapshots_t loaded;
    // The index word lies outside what the checksums cover, so the changed file still passes them.
    // The load accepts it and falls back to -1, the value history() uses for the last snapshot.
    ASSERT_TRUE(format.LoadData(&device, loaded, nullptr));
    EXPECT_EQ(loaded.current, -1) << "the last one";
}

TEST(NurvoFormat, FailedSavesReportWriteError)
{
    const FileFormatNurvo format;
    const QByteArray whole = saveHistory(format, history(2, 0));
    // The limits stop the save at different stages. 9 falls inside the index word at bytes 8 and
    // 9, and size - 1 withholds just the last byte of the closing table length, so an error at the
    // very end has to be noticed too.
    for (qint64 limit : {qint64(0), qint64(9), qint64(whole.size() / 2), qint64(whole.size() - 1)}) {
        FaultyDevice device({}, -1, limit);
        // The records borrow the layers' planes: the history lives until the save has ended.
        const snapshots_t kept = history(2, 0);
        // A new record for each limit, built from a history equal to the one measured above, so
        // that the positions taken from its size still apply.
        auto options = optionsFor(format);
        format.FinalizeSaveOptions(options, kept, filled(9));
        options->device = &device;
        EXPECT_FALSE(format.Save(options, nullptr)) << limit;
        EXPECT_EQ(format.lastError, "Write error!") << limit;
    }
}

TEST(NurvoFormat, ThroughTheManagerAFailedSaveKeepsTheOldFile)
{
    FileFormatManager manager;
    manager.SetSilentMode(true);
    // Counts afresh on each call, so the same check serves before and after Init.
    const auto nurvoFormats = [&] {
        return std::count_if(manager.Formats().begin(), manager.Formats().end(),
                             [](const FileFormatBase* f) { return std::strcmp(f->DefaultExtension(), "nurvo") == 0; });
    };
    EXPECT_EQ(nurvoFormats(), 0) << "not registered in this build";
    const std::size_t before = manager.Formats().size();
    // Only the first flag is set, and it must add exactly one format.
    manager.Init(true, false, false, false, false);
    ASSERT_EQ(manager.Formats().size(), before + 1);
    EXPECT_EQ(nurvoFormats(), 1);

    QTemporaryDir dir;
    const QString target = dir.filePath("history.nurvo");
    const QByteArray old("the old file");
    Nurvo::Test::writeAll(target, old);
    const PixelPlane plane = filled(60);

    struct Case
    {
        const char* what;
        bool cancel;
        rlim_t limit; // 0: none
        QString error;
    };
    const std::vector<Case> cases{
        {"a device refusing writes", false, 200, "Write error!"},
        {"a cancel", true, 0, "Canceled by user"},
    };
    for (const Case& c : cases) {
        // The record names a file and no device, so opening and replacing the target is the
        // manager's work. Each case gets its own record, and the plane outlives them all.
        FileFormatBase::SaveOptionsPtr record = manager.GetNativeSaveOptions(nullptr, "nurvo", plane, {});
        ASSERT_TRUE(record) << c.what;
        record->fileName = target;
        Nurvo::DataStorage::ProgressData progress;
        if (c.cancel)
            progress.cancel();
        rlimit saved{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
        // Writing past the file size limit raises SIGXFSZ, whose default action ends the process.
        // Ignored, the write fails with an error instead, which is what the save has to report.
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        if (c.limit) {
            rlimit small = saved;
            // Only the soft limit is lowered. The hard limit stays as it was, so the process can
            // raise the soft one again without privileges.
            small.rlim_cur = c.limit;
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        }
        const bool ok = manager.Save(record, &progress);
        // The limit holds for the whole process, so it is lifted before the checks and before the
        // next case writes anything. The limit goes first and the signal handler second, so no
        // write meets the limit with the default action in place.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);
        EXPECT_FALSE(ok) << c.what;
        EXPECT_EQ(manager.LastError(), c.error) << c.what;
        EXPECT_EQ(Nurvo::Test::readAll(target), old) << c.what;
        // The target must be the only file in the directory: a failed or cancelled save may not
        // leave a temporary file beside it.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"history.nurvo"}) << c.what;
    }

    // The same kind of save, now without limit or cancel, has to succeed over the existing target,
    // which ties the failures above to the conditions set up for them.
    FileFormatBase::SaveOptionsPtr record = manager.GetNativeSaveOptions(nullptr, "nurvo", plane, {});
    record->fileName = target;
    ASSERT_TRUE(manager.Save(record, nullptr)) << manager.LastError().toStdString();
    PixelPlane loaded;
    shared_ptr<MetaData> meta(new MetaData);
    ASSERT_TRUE(manager.LoadPlane(target, loaded, meta, nullptr, nullptr)) << manager.LastError().toStdString();
    EXPECT_EQ(loaded.size(), kSize);
}

TEST(NurvoFormat, EveryDamagedTableAndTruncationFailsCleanly)
{
    const FileFormatNurvo format;
    const snapshots_t s = history(2, 0);
    const QByteArray good = saveHistory(format, s);

    // Every table's bytes (entries, CRC and length) and every block boundary, found by a walk
    // of the frame independent of the reader.
    std::vector<std::pair<int, int>> tables; // [start, end) of each table
    std::vector<int> boundaries;
    // Held in a std::function because the walk calls itself for nested blocks.
    std::function<void(int, int)> walk = [&](int start, int size) {
        const int end = start + size;
        // A block is read from its back: the last 4 bytes give the length of entries plus
        // checksum. With two 8-byte entries the length is 16 + 4 = 20, so the table starts 24
        // bytes before the end and its entries stop 8 bytes before it.
        const quint32 length = qFromLittleEndian<quint32>(good.constData() + end - 4);
        const int table = end - 4 - int(length);
        tables.push_back({table, end});
        std::vector<std::pair<unsigned, quint64>> entries;
        for (int pos = table; pos < end - 8;) {
            const quint32 word = qFromLittleEndian<quint32>(good.constData() + pos);
            // The top bit of the tag word marks a 64-bit size, which makes the entry 12 bytes long
            // instead of 8. The tag itself is the low 24 bits.
            const bool wide = word & 0x80000000u;
            const quint64 n = wide ? qFromLittleEndian<quint64>(good.constData() + pos + 4)
                                   : qFromLittleEndian<quint32>(good.constData() + pos + 4);
            entries.push_back({word & 0xFFFFFFu, n});
            pos += wide ? 12 : 8;
        }
        quint64 total = 0;
        for (const auto& e : entries)
            total += e.second;
        // Entries carry sizes but no offsets. The child blocks lie back to back in entry order
        // right before the table, so the first one starts at the table minus the sum of the sizes.
        int child = table - int(total);
        for (const auto& [tag, n] : entries) {
            boundaries.push_back(child);
            // In files made by saveHistory a tag with bit 0x800000 and a size above zero is a
            // block with a table of its own. That isn't so for the JPEG blocks under 0x800003 laid
            // out further down, so this walk doesn't suit such files.
            if ((tag & 0x800000u) && n)
                walk(child, int(n));
            child += int(n);
        }
    };
    // Starts at 10, past the 8 signature bytes and the 2 index bytes. Flips therefore never hit
    // the index, which a load accepts even when it is out of range.
    walk(10, good.size() - 10);
    ASSERT_GT(tables.size(), 10u);

    const QStringList allowed{"CRC error!", "Read beyond of file!", "Invalid block size!", "Damaged file!",
                              "Read error!"};
    // Each entry point succeeds (the damage lies in a block it does not read) or fails with
    // one of the frame's texts; the load reading everything fails, and the caller's list stays.
    const auto everyEntryPoint = [&](const QByteArray& bytes, const std::string& what) {
        QBuffer device;
        device.setData(bytes);
        // The error text is looked at only after a failure, because a call that succeeds may leave
        // an older text behind.
        const auto check = [&](bool ok, const char* entry) {
            if (!ok) {
                EXPECT_TRUE(allowed.contains(format.lastError))
                    << what << ", " << entry << ": " << format.lastError.toStdString();
            }
            return ok;
        };
        snapshots_t list = history(1, 0);
        const bool loaded = check(format.LoadData(&device, list, nullptr), "LoadData");
        EXPECT_EQ(list.list.size(), loaded ? 3u : 1u) << what;
        PixelPlane plane;
        SmartPtr<Nurvo::CMM::cProfile> profile;
        shared_ptr<MetaData> meta(new MetaData);
        QImage thumbnail;
        const bool flat = check(format.LoadPlane(&device, plane, profile, meta, &thumbnail, nullptr), "LoadPlane");
        // Either load may succeed alone, since each can skip the damaged block. If both succeed,
        // nobody has noticed the damage.
        EXPECT_FALSE(loaded && flat) << what << ": the damage went unnoticed";
        check(format.LoadMetaInfo(&device, meta), "LoadMetaInfo");
        ImageInfoStruct info;
        // These two are called just to show that they return on damaged input. GetImageInfo can
        // fail without setting an error, so its result doesn't go through check.
        format.GetImageInfo(&device, info);
        format.GetThumbnailSizes(&device);
        QImage image;
        // 300 and 100 lie on either side of the 256 limit, so both sources are tried: the
        // flattened image and the stored thumbnail.
        check(format.LoadThumbnail(&device, image, 300, nullptr), "LoadThumbnail");
        check(format.LoadThumbnail(&device, image, 100, nullptr), "LoadThumbnail");
    };
    // Runs the full set of loads for each byte of each table, so the time grows with the number of
    // blocks; a history of two snapshots keeps it bounded.
    for (const auto& [from, to] : tables)
        for (int at = from; at < to; ++at)
            everyEntryPoint(flipped(good, at), "byte " + std::to_string(at) + " flipped");
    // A cut at a boundary leaves the preceding block at the end of the file. If that block has a
    // table, the file ends in a genuine checksum and length, though not the ones of the file's own
    // table.
    for (int at : boundaries)
        everyEntryPoint(good.left(at), "truncated at " + std::to_string(at));
}

// A JPEG of `size` in one colour, written by Debian's python imaging library.
QByteArray jpegOf(QSize size, QColor colour)
{
    // The script takes width, height and colour as numbers on standard input and writes the JPEG
    // to the binary standard output, so no temporary file is needed.
    const char* script = R"PY(
import io, sys
from PIL import Image
w, h, r, g, b = (int(v) for v in sys.stdin.read().split())
out = io.BytesIO()
Image.new('RGB', (w, h), (r, g, b)).save(out, 'JPEG', quality=95)
sys.stdout.buffer.write(out.getvalue())
)PY";
    return Nurvo::Test::runPython(script, QStringLiteral("%1 %2 %3 %4 %5")
                                              .arg(size.width())
                                              .arg(size.height())
                                              .arg(colour.red())
                                              .arg(colour.green())
                                              .arg(colour.blue())
                                              .toLatin1());
}

// A file laid out by hand from blocks: the flattened image and snapshots of a finalised save
// of `s` (when given), document metadata blocks, and raw blocks under their tags.
QByteArray fileOf(const snapshots_t* s, const std::vector<shared_ptr<MetaData>>& documentMeta,
                  const std::vector<std::pair<unsigned, QByteArray>>& raw, bool withExif = false)
{
    const FileFormatNurvo format;
    // The record is used just to turn the history into writable parts; it is never saved itself.
    auto options = optionsFor(format);
    if (s)
        format.FinalizeSaveOptions(options, *s, filled(9));
    const auto& o = static_cast<const FileSaveOptionsNurvo&>(*options);
    Nurvo::Test::NurvoOutput out;
    NurvoFileStruct& w = *out.writer;
    w.WriteSignature();
    w.WriteWord(0);
    // Each block's entry is pushed in the order the blocks are written and with its exact size.
    // Readers find blocks by adding up sizes, so a swapped or missing entry would shift the blocks
    // around it.
    NurvoTagEntries entries;
    for (const auto& [tag, bytes] : raw) {
        w.WriteBuffer(reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size());
        entries.push_back({tag, quint64(bytes.size())});
    }
    if (s)
        entries.push_back({0x800001, w.WritePixelPlane(o.plane)});
    for (const auto& meta : documentMeta)
        entries.push_back({0x80000F, w.WriteMetaData(meta, false)});
    // The flag decides whether a snapshot's EXIF family goes into its block; the document metadata
    // above is written without it in any case.
    if (s)
        for (const auto& snapshot : o.snapshots)
            entries.push_back({0x80000D, w.WriteSnapshot(*snapshot, withExif, true)});
    w.WriteTiles(entries, nullptr);
    // The table comes last, after the tiles, because it is looked for from the end of the file.
    w.WriteTagsTable(entries);
    return out.content;
}

// Gives each path a section of its own with a single value named v, the name valueOf() reads back.
// The new metadata starts without these sections, so asking for one to write also has to create
// it.
shared_ptr<MetaData> metaWith(const std::vector<std::pair<const char*, QVariant>>& values)
{
    shared_ptr<MetaData> meta(new MetaData);
    for (const auto& [path, value] : values)
        meta.ExclusiveData()->rwGetSection(path).ExclusiveData()->SetValue("v", value);
    return meta;
}

// Missing metadata, a missing section and a missing value all give an invalid QVariant, so a test
// can compare with QVariant() without telling them apart.
QVariant valueOf(const shared_ptr<MetaData>& meta, const char* path)
{
    const auto& section = meta ? meta->GetSection(path) : shared_ptr<MetaDataSection>();
    return section ? section->GetValue("v") : QVariant();
}

// For the flattened image this samples (75, 45), clear of the band filled() draws at the top.
QColor centreOf(const QImage& image)
{
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

// Allows a difference of up to 11 in each colour channel, since JPEG doesn't keep exact values.
// Alpha isn't compared.
bool near(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) < 12 && std::abs(a.green() - b.green()) < 12 && std::abs(a.blue() - b.blue()) < 12;
}

TEST(NurvoFormat, AJpegThumbnailIsReportedAndRenderedUpTo256)
{
    const FileFormatNurvo format;
    const QColor red(220, 30, 40);
    const QByteArray jpeg = jpegOf(QSize(200, 120), red);
    // Stops here if the script gave no JPEG; otherwise the later cases would fail for reasons that
    // have nothing to do with the format.
    ASSERT_TRUE(jpeg.startsWith("\xFF\xD8"));
    const snapshots_t s = history(1, 0);

    struct Case
    {
        const char* what;
        bool withSnapshot;
        unsigned size;
        bool loads;
        QSize expected;
        bool fromJpeg;
    };
    // At 100 the 200 x 120 JPEG is halved to 100 x 60, and at 256 it isn't enlarged. Above 256
    // only the flattened image counts, so a file holding nothing but the JPEG has nothing to give.
    const Case cases[] = {
        {"only the JPEG, at 256", false, 256, true, QSize(200, 120), true},
        {"only the JPEG, at 100", false, 100, true, QSize(100, 60), true},
        {"only the JPEG, at 300: nothing else to render", false, 300, false, QSize(), false},
        {"beside a snapshot, at 256", true, 256, true, QSize(200, 120), true},
        {"beside a snapshot, at 300: the flattened image", true, 300, true, QSize(150, 90), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QBuffer device;
        device.setData(fileOf(c.withSnapshot ? &s : nullptr, {}, {{0x800003, jpeg}}));
        const QList<QSize> sizes = format.GetThumbnailSizes(&device);
        EXPECT_EQ(sizes, c.withSnapshot ? (QList<QSize>{QSize(150, 90), QSize(200, 120)}) : QList<QSize>{QSize(200, 120)});
        QImage image;
        EXPECT_EQ(format.LoadThumbnail(&device, image, c.size, nullptr), c.loads) << format.lastError.toStdString();
        if (!c.loads)
            continue;
        EXPECT_EQ(image.size(), c.expected);
        // Works in both directions: the JPEG's red must show when it is the source and must not
        // when the flattened image, filled with 9, is.
        EXPECT_EQ(near(centreOf(image), red), c.fromJpeg) << centreOf(image).name().toStdString();
    }

    // The plane and document loads hand the JPEG over as the thumbnail, at 160.
    QBuffer device;
    device.setData(fileOf(&s, {}, {{0x800003, jpeg}}));
    PixelPlane plane;
    SmartPtr<Nurvo::CMM::cProfile> profile;
    shared_ptr<MetaData> meta(new MetaData);
    QImage thumbnail;
    ASSERT_TRUE(format.LoadPlane(&device, plane, profile, meta, &thumbnail, nullptr)) << format.lastError.toStdString();
    // Fitting 200 x 120 into 160 scales it by 0.8, which gives 160 x 96.
    EXPECT_EQ(thumbnail.size(), QSize(160, 96));
    EXPECT_TRUE(near(centreOf(thumbnail), red));
    snapshots_t loaded;
    ASSERT_TRUE(format.LoadData(&device, loaded, nullptr)) << format.lastError.toStdString();
    QImage stored;
    ASSERT_TRUE(loaded.list.at(0).document->RootGroup()->GetThumbnail(stored, false, -1));
    EXPECT_EQ(stored.size(), QSize(160, 96));
}

TEST(NurvoFormat, DocumentMetadataKeepsTheLaterBlockAndNeverTheExifFamily)
{
    const FileFormatNurvo format;
    // Two blocks: the later one is the history's metadata.
    {
        const snapshots_t s = history(1, 0);
        QBuffer device;
        // The later block lacks Other on purpose of the check below: if the blocks were merged,
        // the earlier one's value 10 would come through.
        device.setData(fileOf(&s, {metaWith({{"NURVO", 1}, {"Other", 10}}), metaWith({{"NURVO", 2}})}, {}));
        snapshots_t loaded;
        ASSERT_TRUE(format.LoadData(&device, loaded, nullptr)) << format.lastError.toStdString();
        EXPECT_EQ(valueOf(loaded.documentMetaData, "NURVO"), QVariant(2));
        EXPECT_FALSE(valueOf(loaded.documentMetaData, "Other").isValid()) << "nothing of the earlier block";
    }

    // Saved with and without the EXIF family chosen: the history's metadata never keeps it, the
    // snapshots' only when chosen.
    const std::vector<std::pair<const char*, QVariant>> values{
        {"EXIF", 1}, {"IPTC", 2}, {"GPS", 3}, {"XMP", 4}, {"NURVO", 5}, {"Other", 6}};
    for (bool chosen : {true, false}) {
        SCOPED_TRACE(chosen ? "EXIF chosen" : "EXIF not chosen");
        snapshots_t s = history(2, 1);
        s.documentMetaData = metaWith(values);
        // Each document is made exclusive before its metadata is set, so the change belongs to
        // that snapshot alone.
        for (SnapshotInfo& info : s.list)
            info.document.ExclusiveData()->SetMetaData(metaWith(values));
        auto options = optionsFor(format);
        // The bit is cleared before finalising, because that is when the record takes over the
        // history.
        options->used = chosen ? 0x7F : 0x7F & ~int(CapExif);
        format.FinalizeSaveOptions(options, s, filled(9));
        QBuffer device;
        device.setData(save(format, options));
        snapshots_t loaded;
        ASSERT_TRUE(format.LoadData(&device, loaded, nullptr)) << format.lastError.toStdString();
        ASSERT_EQ(loaded.list.size(), 2u);
        for (const auto& [path, value] : values) {
            SCOPED_TRACE(path);
            // Four of the six paths, EXIF, IPTC, GPS and XMP, go together under the one EXIF
            // choice; NURVO and Other are kept regardless of it.
            const bool family = std::strcmp(path, "NURVO") != 0 && std::strcmp(path, "Other") != 0;
            // With EXIF chosen, GPS comes back as 3 from the snapshots but is invalid in the
            // history's metadata. Without it, GPS is invalid in both, while Other gives 6 each
            // time.
            EXPECT_EQ(valueOf(loaded.documentMetaData, path), family ? QVariant() : value);
            for (const SnapshotInfo& info : loaded.list)
                EXPECT_EQ(valueOf(info.document->GetMetaData(), path), family && !chosen ? QVariant() : value);
        }
        // The metadata-only load of the current snapshot follows the same rule.
        shared_ptr<MetaData> meta(new MetaData);
        // The file's current index is 1, so this reads the second snapshot's metadata, not the
        // history's own, which would never show EXIF.
        ASSERT_TRUE(format.LoadMetaInfo(&device, meta));
        EXPECT_EQ(valueOf(meta, "EXIF"), chosen ? QVariant(1) : QVariant());
    }
}

// Validated layers and selections whose ids are not in list order, as a work space leaves them:
// the loaded history activates the same selection and saves to the same bytes.
TEST(NurvoFormat, ValidatedStatesAndSelectionsOutOfIdOrderComeBackAsSaved)
{
    const FileFormatNurvo format;
    struct Case
    {
        const char* what;
        int active; // index in the list; -1 none
    };
    const Case cases[] = {{"the first of three, added last", 0}, {"the middle one", 1}, {"the last, added first", 2},
                          {"none", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        snapshots_t s = history(2, -1);
        for (SnapshotInfo& info : s.list) {
            DocumentData& doc = *info.document.ExclusiveData();
            // Each added at the front: ids 1, 2, 3 lie in the list as 3, 2, 1.
            for (const char* name : {"one", "two", "three"}) {
                shared_ptr<Selection> sel(new Selection);
                sel->SetName(QString::fromLatin1(name));
                doc.AddSelection(sel, 0, InsertAtReference);
            }
            // Id 0 stands for no active selection. Otherwise the id is looked up by position, and
            // the two run in opposite directions: list index 0 is the selection with id 3.
            doc.SetActiveSelection(c.active < 0 ? 0 : doc.Selections()[std::size_t(c.active)]->Id());
            // A layer whose bounds were computed: no cache bit is set.
            auto* r = new RasterLayer;
            r->SetPlane(SharedPtr<PixelPlane>(new PixelPlane(filled(77))));
            r->SetState(LayerState(LayerVisible));
            shared_ptr<Layer> validated(r);
            // Goes on top of the layers history() made, and each snapshot gets its own plane here,
            // so these tiles aren't shared the way the others are.
            doc.internalAddLayer(validated, 0, 0, InsertAtReference);
        }
        const QByteArray first = saveHistory(format, s);
        QBuffer device;
        device.setData(first);
        snapshots_t loaded;
        ASSERT_TRUE(format.LoadData(&device, loaded, nullptr)) << format.lastError.toStdString();
        for (const SnapshotInfo& info : loaded.list) {
            const DocumentData& doc = *info.document;
            ASSERT_EQ(doc.Selections().size(), 3u);
            // The active selection is resolved to its name through the loaded document's own ids,
            // so the check doesn't depend on the ids keeping their old numbers.
            QString active;
            for (const auto& sel : doc.Selections())
                if (sel->Id() == doc.ActiveSelectionId())
                    active = sel->Name();
            EXPECT_EQ(active, c.active < 0 ? QString() : doc.Selections()[std::size_t(c.active)]->Name());
            // The line above compares by position in the loaded list, which would still pass if
            // the list had been reordered. The fixed names pin the order as well: index 0 must be
            // three, the selection added last.
            EXPECT_EQ(active, c.active < 0 ? QString() : QString::fromLatin1(c.active == 0 ? "three" : c.active == 1 ? "two" : "one"));
        }
        EXPECT_TRUE(saveHistory(format, loaded) == first) << "save, load and save again";
    }
}

// A raster layer's step of a load goes wholly to its pixels, or 0.8 to them and 0.2 to its
// mask; the whole load fills the caller's current step.
TEST(NurvoFormat, ProgressSharesOfARasterLayer)
{
    const FileFormatNurvo format;
    struct Case
    {
        const char* what;
        bool mask;
        double callerShare;
        double pixels;
    };
    const Case cases[] = {
        {"pixels alone", false, 1.0, 1.0},
        {"pixels and a mask", true, 1.0, 0.8},
        {"pixels and a mask in half of the caller's range", true, 0.5, 0.8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One document with one layer, so the steps recorded during the load can be split between
        // that layer's pixels and its mask.
        shared_ptr<DocumentData> doc(new DocumentData);
        doc->SetSize(kSize);
        auto* r = new RasterLayer;
        r->SetPlane(SharedPtr<PixelPlane>(new PixelPlane(filled(90))));
        if (c.mask) {
            SharedPtr<Nurvo::DataStorage::DataChannel> mask(new Nurvo::DataStorage::DataChannel(kSize, TypeU8));
            const unsigned char half = 128;
            mask->fillRect({0, 0, 100, 50}, &half);
            r->SetMask(mask);
        }
        shared_ptr<Layer> layer(r);
        doc->internalAddLayer(layer, 0, 0, InsertAtReference);
        snapshots_t s;
        s.list.push_back({doc, QStringLiteral("only")});
        QBuffer device;
        device.setData(saveHistory(format, s));

        Nurvo::Test::RecordingProgress progress;
        // Sets how much of the range the load may fill. With 0.5 and a mask the pixels must end at
        // 0.5 * 0.8 = 0.4 and the whole load at 0.5.
        progress.setComplexity(c.callerShare);
        snapshots_t loaded;
        ASSERT_TRUE(format.LoadData(&device, loaded, &progress)) << format.lastError.toStdString();
        const auto& steps = progress.steps;
        ASSERT_FALSE(steps.empty());
        // The pixels' channels are read a task deeper than the mask, which comes last.
        int deepest = 0;
        for (const auto& step : steps)
            deepest = std::max(deepest, step.depth);
        // Finds the last step at the greatest depth, which is where the pixels end. This relies on
        // the mask reporting at a shallower level; if it went equally deep, its steps would be
        // taken for pixels.
        std::size_t lastPixel = 0;
        for (std::size_t i = 0; i < steps.size(); ++i)
            if (steps[i].depth == deepest)
                lastPixel = i;
        EXPECT_NEAR(steps[lastPixel].value, c.callerShare * c.pixels, 1e-9);
        // Further steps must exist exactly when there is a mask. Without one the last pixel step
        // is also the last step of the load.
        EXPECT_EQ(lastPixel + 1 < steps.size(), c.mask) << "steps after the pixels are the mask's";
        // Progress may never run backwards; the tiny allowance is for rounding when shares are
        // added up.
        for (std::size_t i = 1; i < steps.size(); ++i)
            EXPECT_GE(steps[i].value, steps[i - 1].value - 1e-12) << i;
        EXPECT_NEAR(steps.back().value, c.callerShare, 1e-9);
        // Nested progress ranges must be closed again by the end of the load, or the caller's
        // later steps would count inside a range that is already over.
        EXPECT_EQ(progress.isolationDepth(), 0);
    }
}

}  // namespace NurvoFormatTestFile
} // namespace

// The format manager: the registry and its lookups, loading by name and from devices with the
// fall-through on "Bad File Format", the warning signal, the time tags, saving through a
// temporary file, and the calls behind the file dialogs (answered by the dialogs' test hooks).
#include "fileformat/FormatTestSupport.h"
#include "fileformat/TestDevices.h"
#include "fileformat/bmp/BmpTestSupport.h"
#include "fileformat/png/PngTestSupport.h"

#include "services/AppInstance.h"

#include "cmm/lut/cGammaTable.h"
#include "cmm/colour/sCIEXYZ.h"
#include "common/MessageCapture.h"
#include "common/TestDisks.h"

#include "datastorage/cmm/cManagerCMM_Profile.h"
#include "datastorage/pixel/ProgressData.h"
#include "document/model/MetaData.h"
#include "document/model/MetaDataSection.h"
#include "document/model/SnapshotInfo.h"
#include "fileformat/core/FileFormatManager.h"
#include "fileformat/core/ProgressHelper.h"
#include "fileformat/core/RefusingFormat.h"
#include "fileformat/requests/LoadFileDialog.h"
#include "fileformat/requests/SaveFileDialog.h"
#include "services/app/Locations.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>

namespace Nurvo::Test {
namespace {

using namespace DataStorage;
using namespace Document;
using namespace Document::FileFormat;

// Tests look for this text with contains, not equality, so they also accept a longer message
// around it. FormatText is given the same words where a reader refuses a file.
const QString kBad = QStringLiteral("Bad File Format");

// One application object per test: most cases need only a core application, the connection
// case a NurvoApplication, and Qt allows one at a time.
struct CoreApp
{
    // QCoreApplication keeps references to argc and argv for its whole life. They are declared
    // before app, so they are built before it and destroyed after it; moving app up would break
    // that.
    int argc = 1;
    // Seven letters and the closing zero fill the eight bytes exactly, so a longer name needs a
    // bigger array.
    char name[8] = "manager";
    char* argv[2] = {name, nullptr};
    QCoreApplication app{argc, argv};
};

// A format whose loading and saving the test scripts. Its bodies throw FileFormatError to fail,
// as a real reader does below its entry points.
class ScriptedFormat : public FileFormatBase
{
public:
    // The two texts are kept as bare pointers, not copied, so they must outlive the format; the
    // tests pass string literals. The default CapSave lets GetNativeSaveOptions find the format
    // for a save without further setup.
    ScriptedFormat(const char* ext, const char* filter, BaseCapsFlags caps = CapSave)
        : ext_(ext)
        , filter_(filter)
        , caps_(caps)
    {
    }

    int Reserved() const override { return 0; }
    const char* DefaultExtension() const override { return ext_; }
    const char* FilterText() const override { return filter_; }
    // Says yes without touching the device, so a refusal can come only from the body of LoadPlane
    // and the read position stays where the manager put it.
    bool CanLoadFile(QIODevice*) const override { return true; }
    BaseCapsFlags BaseCaps() const override { return caps_; }
    // Every scripted format reports 90, a number none of the registered formats uses. Two of them
    // in one manager therefore cannot be told apart by id; the tests compare their load counters
    // instead.
    int FormatId() const override { return 90; }

    // Counts the call and notes the read position, then runs the scripted body inside Guarded,
    // which turns a thrown FileFormatError into the result false. The counters are mutable because
    // this entry point is const.
    bool LoadPlane(QIODevice* device, PixelPlane& plane, ProfilePtr&, shared_ptr<MetaData>& meta, QImage*,
                   ProgressData*) const override
    {
        // Counted outside the guarded body, so a load that ends in a refusal counts as well; the
        // fall-through tests depend on that.
        ++loads;
        // Taken before the script reads anything. It shows whether the manager rewound the device
        // after an earlier format had consumed it.
        posAtLoad = device->pos();
        return Guarded("LoadPlane", false, [&] {
            if (!load)
                throw FileFormatError(FormatText("Bad File Format"));
            load(device, plane);
            // Reached only when the script did not throw, so a refused load leaves no section
            // behind. The test of loading by name later reads OriginalFilename from this section.
            if (meta)
                meta.ExclusiveData()->rwGetSection("/TMP/FileHints");
            return true;
        });
    }
    bool LoadMetaInfo(QIODevice*, shared_ptr<MetaData>&) const override { return false; }
    SaveOptionsPtr CreateNativeSaveOptions(ColorSpace, ChannelType, const Detail::SizeT<int>&, BaseCapsFlags c,
                                           LostFeaturesFlags l) const override
    {
        // Colour space, channel type and size play no part; the record carries only this format
        // and the two sets of flags. The target file name or the device is filled in by whoever
        // saves.
        return SaveOptionsPtr(new FileSaveOptionsBase(this, c, l));
    }
    SaveOptionsPtr CreateSaveOptions(ColorSpace s, ChannelType t, const Detail::SizeT<int>& z, BaseCapsFlags c,
                                     LostFeaturesFlags l) const override
    {
        return CreateNativeSaveOptions(s, t, z, c, l);
    }
    bool Save(const SaveOptionsPtr& record, ProgressData* progress) const override
    {
        // There is no fallback here as there is for load: calling an empty std::function throws
        // std::bad_function_call, so a test has to set save before it saves through this format.
        return Guarded("Save", false, [&] {
            save(record->device, progress);
            return true;
        });
    }

    std::function<void(QIODevice*, PixelPlane&)> load; // none: refuses with "Bad File Format"
    std::function<void(QIODevice*, ProgressData*)> save;
    mutable int loads = 0;
    // Stays -1 until the first load, so a real position of 0 can be told from a format that was
    // never tried.
    mutable qint64 posAtLoad = -1;

private:
    const char* ext_;
    const char* filter_;
    BaseCapsFlags caps_;
};

// Reads the whole device and makes a 2 x 1 plane; the bytes must start with `magic`.
std::function<void(QIODevice*, PixelPlane&)> loadsMagic(const QByteArray& magic)
{
    // The magic is captured by value because the closure outlives the caller's argument. Reading
    // from a position past the start would miss the prefix and refuse, so with "LATER" as the
    // magic this loader succeeds only on a rewound device.
    return [magic](QIODevice* device, PixelPlane& plane) {
        if (!device->readAll().startsWith(magic))
            throw FileFormatError(FormatText("Bad File Format"));
        plane = planeOf(ChannelSet{Gray}, 2, 1, {1, 2});
    };
}

// Opens up what the tests need from the manager: RegisterFormat, and the receiver count, which
// QObject keeps protected.
class TestManager : public FileFormatManager
{
public:
    using FileFormatManager::RegisterFormat;

    int warningReceivers() const { return receivers(SIGNAL(ShowWarning(QString, QString))); }
    // Hands the same pointer back, so a test can register a format in one expression and script it
    // afterwards. The tests create it with new and never delete it themselves.
    ScriptedFormat* add(ScriptedFormat* format)
    {
        RegisterFormat(format);
        return format;
    }
    // A copy of the current order by format id. Lookups move formats about, so a test takes one
    // copy before and one after and compares them.
    std::vector<int> ids() const
    {
        std::vector<int> out;
        for (const FileFormatBase* f : Formats())
            out.push_back(f->FormatId());
        return out;
    }
};

// Produces a bitmap with the manager's own BMP writer. It uses a manager of its own, so the lookup
// behind the save cannot disturb the format order of the manager under test. The size, 3 x 2, is
// how later tests recognise that this picture was loaded.
QByteArray bmpBytes()
{
    TestManager manager;
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    // Three channels times 3 x 2 pixels give the 18 samples, all of value 77.
    const PixelPlane plane = planeOf(ChannelSet{Red, Green, Blue}, 3, 2, std::vector<unsigned char>(18, 77));
    const FileFormatBase::SaveOptionsPtr record = manager.GetNativeSaveOptions(&buffer, "bmp", plane, {});
    EXPECT_TRUE(record && manager.Save(record, nullptr)) << manager.LastError().toStdString();
    return out;
}

// Encodes through Qt and not through the manager, so the JPEG reader is tested on a file from
// another writer. At 5 x 3 it cannot be mistaken for the 3 x 2 picture of bmpBytes.
QByteArray jpegBytes()
{
    QImage image(5, 3, QImage::Format_RGB32);
    image.fill(qRgb(200, 40, 10));
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "JPG"));
    return out;
}

// A value of the metadata, invalid when the section or the value is missing.
QVariant valueOf(const shared_ptr<MetaData>& meta, const char* section, const char* name)
{
    // A null meta counts as a missing section, so callers may pass whatever a load left them and
    // simply get an invalid value.
    const shared_ptr<MetaDataSection>& found = meta ? meta->GetSection(section) : nullHolder<MetaDataSection>();
    return found ? found->GetValue(name) : QVariant();
}

QStringList entriesOf(const QString& folder)
{
    // Hidden and system entries are included so that a temporary file starting with a dot, or a
    // special file, cannot go unnoticed. Folders are left out. Sorting by name makes two listings
    // comparable with plain equality.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

mode_t modeOf(const QString& path)
{
    // Starts zeroed, so after a failed stat the function returns 0 in addition to reporting the
    // failure.
    struct stat st = {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    // Drops the file type bits: a regular file with st_mode 0100640 gives 0640.
    return st.st_mode & 07777;
}

// Pins the registration order as well as the properties, since the order decides which format is
// tried first and which one a lenient lookup falls back to. A format added or moved has to be
// entered here at the same position.
TEST(FileFormatManagerTest, RegistryHoldsThisBuildsFormatsAndRows)
{
    CoreApp app;
    const FileFormatManager manager;
    struct Row
    {
        const char* ext;
        const char* filter;
        int caps;
        unsigned int maxSide;
        int id;
    };
    const Row formats[] = {
        {"crw", "Canon raw format(*.crw)", 0, 0xFFFFFFFF, 9},
        {"cr2", "Canon raw format(*.cr2)", 0x08, 0xFFFFFFFF, 10},
        {"rw2", "Panasonic raw format(*.rw2 *.raw)", 0x08, 0xFFFFFFFF, 16},
        {"orf", "Olympus raw format(*.orf)", 0x08, 0xFFFFFFFF, 13},
        {"nef", "Nikon raw format(*.nef *.nrw)", 0x08, 0xFFFFFFFF, 12},
        {"arw", "Sony raw format(*.arw)", 0x08, 0xFFFFFFFF, 8},
        {"srw", "Samsung raw format(*.srw)", 0, 0xFFFFFFFF, 17},
        {"pef", "Pentax raw format(*.pef)", 0, 0xFFFFFFFF, 14},
        {"raf", "Fujifilm raw format(*.raf)", 0x08, 0xFFFFFFFF, 15},
        {"dng", "Adobe Digital Negative(*.dng)", 0x08, 0xFFFFFFFF, 7},
        {"kdc", "Kodak raw format(*.kdc)", 0, 0xFFFFFFFF, 11},
        {"mos", "Mamiya RAW format(*.mos)", 0x08, 0xFFFFFFFF, 18},
        {"png", "Portable Network Graphics (*.png)", 0x07, 0xFFFFFFFF, 2},
        {"bmp", "Windows Bitmap (*.bmp)", 0x03, 0x7FFFFFFF, 1},
        {"jpg", "Joint Photographic Experts Group (*.jpg *.jpeg)", 0x0D, 0xFFFF, 3},
        {"tif", "Tagged Image File Format (*.tif *.tiff)", 0x0F, 0xFFFFFFFF, 4},
    };
    // Must stop the test on a mismatch, because the loop below uses one index for both lists.
    ASSERT_EQ(manager.Formats().size(), std::size(formats));
    for (std::size_t i = 0; i < std::size(formats); ++i) {
        SCOPED_TRACE(formats[i].ext);
        const FileFormatBase& f = *manager.Formats()[i];
        EXPECT_STREQ(f.DefaultExtension(), formats[i].ext);
        EXPECT_STREQ(f.FilterText(), formats[i].filter);
        EXPECT_EQ(int(f.BaseCaps()), formats[i].caps);
        EXPECT_EQ(f.MaxSaveSide(), formats[i].maxSide);
        EXPECT_EQ(f.FormatId(), formats[i].id);
        EXPECT_EQ(f.reservedInt, 2);
        EXPECT_EQ(f.options, 0);
    }
    // One row for each extension in the filter texts, in registration order. The 16 formats give
    // 20 rows, because rw2, nef, jpg and tif each bring a second extension.
    const QStringList rows = {"crw", "cr2", "rw2", "raw", "orf", "nef", "nrw", "arw", "srw", "pef",
                              "raf", "dng", "kdc", "mos", "png", "bmp", "jpg", "jpeg", "tif", "tiff"};
    QStringList got;
    for (const FileFormatManager::CodecInfo& c : manager.Codecs()) {
        got << c.ext;
        // Turns a second extension back into the default one of its format, so the row for "nrw"
        // must point at the format whose default is "nef". Extensions without such a partner pass
        // through the replacements unchanged.
        EXPECT_STREQ(c.format->DefaultExtension(), QString(c.ext).replace("raw", "rw2").replace("nrw", "nef")
                                                       .replace("jpeg", "jpg").replace("tiff", "tif")
                                                       .toLatin1().constData());
    }
    EXPECT_EQ(got, rows);
}

// The rows of a format come from the text between the parentheses of its filter. Without a
// complete pair it gets no row and no lookup by extension can find it; a pattern outside the pair,
// such as *.zz in the last case, is ignored.
TEST(FileFormatManagerTest, FilterTextsWithoutBothParenthesesYieldNoRows)
{
    CoreApp app;
    struct Case
    {
        const char* filter;
        QStringList rows;
    };
    const Case cases[] = {
        {"Two (*.aa *.bb)", {"aa", "bb"}},
        {"Spaces ( *.aa  *.bb )", {"aa", "bb"}},
        {"Open only (*.aa", {}},
        {"Close only *.aa)", {}},
        {"None", {}},
        {"Outside *.zz (*.aa)", {"aa"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        TestManager manager;
        // Registering appends, so everything from this index on belongs to the scripted format and
        // the built-in rows stay out of the comparison.
        const std::size_t before = manager.Codecs().size();
        manager.add(new ScriptedFormat("aa", c.filter));
        QStringList rows;
        for (std::size_t i = before; i < manager.Codecs().size(); ++i)
            rows << manager.Codecs()[i].ext;
        EXPECT_EQ(rows, c.rows);
    }
}

// A lookup ignores case, checks that the format can do the action and, for saving, that the side
// length does not exceed MaxSaveSide. When it finds a row of that extension it also moves the
// format to the front, which is why each case checks both the answer and the first format.
TEST(FileFormatManagerTest, LookupsByExtension)
{
    CoreApp app;
    using M = FileFormatManager;
    struct Case
    {
        const char* ext;
        M::eAction action;
        // The limit itself still passes: 0xFFFF (65535) is accepted for "jpg", while 70000 is
        // refused. TIFF takes 70000 because its limit is 0xFFFFFFFF.
        unsigned int size;
        // With strict off, an extension without a row gets the first row that can do the action.
        // For "xyz" that is PNG (2) when saving, since none of the raw formats before it can save,
        // and the very first format, 9, when loading.
        bool strict;
        int expected; // format id, -1 for none
        int front;    // format id first in the list afterwards
    };
    const Case cases[] = {
        {"tiff", M::ActionSave, 70000, true, 4, 4},
        {"jpg", M::ActionSave, 70000, true, -1, 9},
        {"jpg", M::ActionSave, 0xFFFF, true, 3, 3},
        {"xyz", M::ActionSave, 100, false, 2, 9}, // the first savable row, nothing moves
        {"xyz", M::ActionSave, 100, true, -1, 9},
        {"xyz", M::ActionLoad, 0, false, 9, 9},
        {"CR2", M::ActionLoad, 0, true, 10, 10},
        {"cr2", M::ActionSave, 0, true, -1, 9},
        {"NRW", M::ActionLoad, 0, true, 12, 12},
        {"", M::ActionLoad, 0, true, -1, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ext) + " " + std::to_string(c.size));
        // A fresh manager for each case, because a successful lookup changes the order and would
        // shift the expected front of the next case.
        TestManager manager;
        const FileFormatBase* got = manager.GetCodec(c.ext, c.action, c.size, c.strict);
        EXPECT_EQ(got ? got->FormatId() : -1, c.expected);
        EXPECT_EQ(manager.Formats().front()->FormatId(), c.front);
    }

    struct Supported
    {
        const char* ext;
        M::eAction action;
        bool expected;
    };
    // The question is a strict one: an unknown or empty extension is not supported, although a
    // lenient lookup would still offer some format for it. Second extensions such as "raw" and
    // "tiff" count like the default ones.
    const Supported supported[] = {
        {"CR2", M::ActionLoad, true},  {"cr2", M::ActionSave, false}, {"", M::ActionLoad, false},
        {"", M::ActionSave, false},    {"JPEG", M::ActionSave, true}, {"raw", M::ActionLoad, true},
        {"tiff", M::ActionSave, true}, {"psd", M::ActionLoad, false}, {"hdr", M::ActionLoad, false},
    };
    TestManager manager;
    const std::vector<int> order = manager.ids();
    for (const Supported& s : supported) {
        SCOPED_TRACE(s.ext);
        EXPECT_EQ(manager.IsSupportedExtension(s.ext, s.action), s.expected);
    }
    EXPECT_EQ(manager.ids(), order) << "IsSupportedExtension reorders nothing";
}

// The move is a swap of two places, not a rotation: the chosen format and the former first change
// places and the rest stay where they were. The codec rows are swapped in the same way, one row
// for one row.
TEST(FileFormatManagerTest, AChoiceMovesToTheFrontAndTheFormerFirstTakesItsPlace)
{
    CoreApp app;
    TestManager manager;
    std::vector<int> expected = manager.ids();
    QStringList rows;
    for (const auto& c : manager.Codecs())
        rows << c.ext;

    ASSERT_TRUE(manager.GetCodec("NEF", FileFormatManager::ActionLoad, 0, true));
    // In the registration order "crw" is at 0 and "nef" at 4.
    std::swap(expected[0], expected[4]);
    // The row index is 5 and not 4 because "raw" has a row of its own before it. The second row of
    // the format, "nrw" at 6, does not move.
    rows.swapItemsAt(0, 5); // the first row of NEF ("nef") and "crw"
    EXPECT_EQ(manager.ids(), expected);
    QStringList got;
    for (const auto& c : manager.Codecs())
        got << c.ext;
    EXPECT_EQ(got, rows);

    // The lenient fallback for saving now finds the first savable row in the new order.
    ASSERT_TRUE(manager.GetCodec("jpeg", FileFormatManager::ActionSave, 10, true));
    // A fresh manager would answer 2, PNG, here. The JPEG lookup just before brought JPEG to the
    // front, so the fallback now meets that format first.
    EXPECT_EQ(manager.GetCodec("unknown", FileFormatManager::ActionSave, 10, false)->FormatId(), 3);
}

// The extension only chooses which format is tried first. A format that refuses with the
// bad-format text passes the file on to the next one, while a failure with another text ends the
// search at once.
TEST(FileFormatManagerTest, LoadByNameFallsThroughOnBadFileFormatOnly)
{
    CoreApp app;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray bmp = bmpBytes();
    ASSERT_FALSE(bmp.isEmpty());

    struct Case
    {
        const char* name;
        QByteArray content;
        bool loads;
        int front;           // format id first afterwards
        // The error text is compared exactly only when one is given here; otherwise a failed load
        // just has to contain kBad.
        const char* error;   // expected text of lastError (empty: any text containing kBad)
        int scriptedLoads;   // loads of the scripted ".tst" format
        int afterLoads;      // loads of the scripted ".zzz" format registered after it
    };
    const Case cases[] = {
        // Named as JPEG: JPEG is tried first, refuses, and BMP loads the rewound file.
        {"photo.JPG", bmp, true, 3, "", 0, 0},
        // No dot: the whole name is the extension, the current order is kept.
        {"bitmap", bmp, true, 9, "", 0, 0},
        // Nothing reads it: every format refuses and the last text stays.
        {"junk.bmp", QByteArray(64, 'j'), false, 1, "", 1, 1},
        // A failure of another kind ends the search with its text.
        {"broken.tst", QByteArray("BROKEN"), false, 90, "Read error!", 1, 0},
        // The scripted format consumes the bytes and refuses; the next one reads from the start.
        {"first.tst", QByteArray("LATER"), true, 90, "", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestManager manager;
        // Both scripted formats go behind the built-in ones, "tst" before "zzz". For "junk.bmp"
        // each of them is therefore asked once, after all the built-in readers have refused.
        // Naming a file ".tst" swaps the first of them to the front.
        ScriptedFormat* scripted = manager.add(new ScriptedFormat("tst", "Scripted (*.tst)"));
        ScriptedFormat* after = manager.add(new ScriptedFormat("zzz", "After (*.zzz)"));
        scripted->load = [](QIODevice* device, PixelPlane&) {
            // Reads to the end before refusing, so the device is left at its end. A manager that
            // did not rewind would hand the next format nothing to read.
            if (device->readAll() == "BROKEN")
                throw FileFormatError(QStringLiteral("Read error!"));
            throw FileFormatError(FormatText("Bad File Format"));
        };
        after->load = loadsMagic("LATER");
        const QString path = dir.filePath(c.name);
        writeAll(path, c.content);

        PixelPlane plane;
        shared_ptr<MetaData> meta(new MetaData);
        EXPECT_EQ(manager.LoadPlane(path, plane, meta, nullptr, nullptr), c.loads);
        EXPECT_EQ(manager.Formats().front()->FormatId(), c.front);
        EXPECT_EQ(scripted->loads, c.scriptedLoads);
        EXPECT_EQ(after->loads, c.afterLoads);
        // The position means something only if the format was asked; otherwise it is still -1.
        if (c.afterLoads) {
            EXPECT_EQ(after->posAtLoad, 0);
        }
        if (c.loads) {
            // Refusals on the way to a successful load must not linger: the manager's text is
            // empty, although the formats that refused keep theirs.
            EXPECT_TRUE(manager.LastError().isEmpty());
            EXPECT_EQ(manager.LoadedFileName(), path);
            EXPECT_GT(plane.width(), 0);
            EXPECT_EQ(valueOf(meta, "/TMP/FileHints", "OriginalFilename").toString(), path);
            // Neither the bitmap nor the scripted loader brings a date, so a valid one has to come
            // from the file's own times.
            EXPECT_TRUE(valueOf(meta, "/STD", "DateTime").toDateTime().isValid());
        } else if (*c.error) {
            EXPECT_EQ(manager.LastError(), QString::fromLatin1(c.error));
        } else {
            EXPECT_TRUE(manager.LastError().contains(kBad)) << manager.LastError().toStdString();
        }
        if (QString(c.name) == "photo.JPG") { // JPEG said why it passed the file on
            // The front format is the one the name pointed to, not the one that loaded the
            // picture, so this reads the JPEG reader's own message.
            EXPECT_TRUE(manager.Formats().front()->lastError.contains(kBad));
        }
    }
}

// The raw readers are given a file of another kind under their extension. The second load uses the
// same manager, to show that the order left by the first one does not get in its way.
TEST(FileFormatManagerTest, LoadByNameOfAJpegNamedAsNefAndTheOrderAfterwards)
{
    CoreApp app;
    QTemporaryDir dir;
    const QString shot = dir.filePath("shot.nef");
    writeAll(shot, jpegBytes());
    const QString photo = dir.filePath("photo.JPG");
    writeAll(photo, bmpBytes());

    TestManager manager;
    PixelPlane plane;
    shared_ptr<MetaData> meta(new MetaData);
    ASSERT_TRUE(manager.LoadPlane(shot, plane, meta, nullptr, nullptr)) << manager.LastError().toStdString();
    // The dimensions 5 x 3 prove that the JPEG content was decoded although the name says NEF.
    EXPECT_EQ(plane.width(), 5);
    EXPECT_EQ(plane.height(), 3);
    EXPECT_EQ(manager.Formats().front()->FormatId(), 12) << "NEF stays first for the next load";
    EXPECT_TRUE(manager.Formats().front()->lastError.contains(kBad));

    // The next load starts with NEF, then its own format comes to the front.
    EXPECT_TRUE(manager.LoadPlane(photo, plane, meta, nullptr, nullptr)) << manager.LastError().toStdString();
    EXPECT_EQ(manager.Formats().front()->FormatId(), 3);
    // The plane is reused, so its width changing from 5 to 3 shows that the second load replaced
    // the first picture.
    EXPECT_EQ(plane.width(), 3);
}

// When the file cannot be opened, the reason must be about opening it. The bad-format text would
// mean that formats had been asked about a file that was never read. The null meta shows that a
// caller need not provide one.
TEST(FileFormatManagerTest, LoadFailuresWithoutAReadableFile)
{
    CoreApp app;
    QTemporaryDir dir;
    TestManager manager;
    PixelPlane plane;
    shared_ptr<MetaData> meta;
    EXPECT_FALSE(manager.LoadPlane(dir.filePath("missing.bmp"), plane, meta, nullptr, nullptr));
    EXPECT_FALSE(manager.LastError().isEmpty());
    EXPECT_FALSE(manager.LastError().contains(kBad));

    // Every query of a missing file keeps the open failure.
    ImageInfoStruct info;
    QImage image;
    EXPECT_FALSE(manager.GetImageInfo(dir.filePath("missing.bmp"), info));
    EXPECT_TRUE(manager.GetThumbnailSizes(dir.filePath("missing.bmp")).isEmpty());
    EXPECT_FALSE(manager.LoadThumbnail(dir.filePath("missing.bmp"), image, 100, nullptr));
    EXPECT_FALSE(manager.LastError().isEmpty());
}

// A FIFO among the photos of a folder used to hang the file dialog: describing it opened the
// FIFO, which waits for a writer. The descriptions open nothing but regular files (a load of a
// FIFO the user names reads it, on the load's thread).
TEST(FileFormatManagerTest, AFifoOrADeviceIsDescribedWithoutBeingOpened)
{
    CoreApp app;
    QTemporaryDir dir;
    const QString fifo = dir.filePath("pipe.jpg");
    // Permits reading and writing for the owner, so an open of the FIFO would wait for a partner
    // and not fail on permissions.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    TestManager manager;
    const struct
    {
        const char* what;
        std::function<bool()> call;
    } calls[] = {
        {"info", [&] {
             ImageInfoStruct info;
             return manager.GetImageInfo(fifo, info);
         }},
        {"thumbnail sizes", [&] { return !manager.GetThumbnailSizes(fifo).isEmpty(); }},
        {"thumbnail", [&] {
             QImage image;
             return manager.LoadThumbnail(fifo, image, 100, nullptr);
         }},
        {"device", [&] {
             ImageInfoStruct info;
             return manager.GetImageInfo(QStringLiteral("/dev/zero"), info);
         }},
    };
    for (const auto& c : calls) {
        SCOPED_TRACE(c.what);
        // Runs the call on a thread of its own, so a call that blocks can be noticed after 30
        // seconds. The launch policy is needed: a deferred call would start only at wait or get,
        // and wait_for would report it as not ready.
        std::future<bool> done = std::async(std::launch::async, c.call);
        if (done.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
            // Opened after all: a writer that comes and goes lets the blocked open return and
            // the read meet the end, so the case ends.
            const int writer = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0)
                ::close(writer);
            // The worker uses this test's locals by reference, so it must have ended before the
            // test goes on or returns.
            done.wait();
            ADD_FAILURE() << "the call waited on the FIFO";
            continue;
        }
        EXPECT_FALSE(done.get());
        // Read after get has returned, so the worker is done with the manager. A special file is
        // reported like a file of unknown format, not as an open failure.
        EXPECT_TRUE(manager.LastError().contains(kBad)) << manager.LastError().toStdString();
    }
}

// Image info, thumbnail sizes and thumbnails follow the same route as a load: the format of the
// extension first, then the others on the rewound file. The size 3 x 2 shows that the BMP reader
// answered although the name says JPEG.
TEST(FileFormatManagerTest, QueriesFallThroughLikeTheLoad)
{
    CoreApp app;
    QTemporaryDir dir;
    const QString path = dir.filePath("photo.jpg"); // a BMP named as JPEG
    writeAll(path, bmpBytes());
    TestManager manager;

    ImageInfoStruct info;
    ASSERT_TRUE(manager.GetImageInfo(path, info));
    EXPECT_EQ(info.width, 3);
    EXPECT_EQ(info.height, 2);

    EXPECT_FALSE(manager.GetThumbnailSizes(path).isEmpty()) << manager.LastError().toStdString();

    QImage image;
    ASSERT_TRUE(manager.LoadThumbnail(path, image, 64, nullptr)) << manager.LastError().toStdString();
    EXPECT_FALSE(image.isNull());
    EXPECT_TRUE(manager.LastError().isEmpty());
    // Only loading a picture by name sets this name; describing a file leaves it empty.
    EXPECT_TRUE(manager.LoadedFileName().isEmpty());
}

// A device has no name, so the caller gives the extension. The lookup is strict, unlike loading by
// name: for an unknown extension nothing is tried, even when the content is a valid bitmap, as in
// the "xyz" case.
TEST(FileFormatManagerTest, LoadFromDevice)
{
    CoreApp app;
    const QByteArray bmp = bmpBytes();
    struct Case
    {
        const char* ext;
        QByteArray content;
        bool loads;
        int warnings;
    };
    const Case cases[] = {
        {"bmp", bmp, true, 0},
        {"jpg", bmp, true, 0}, // JPEG first, then BMP on the rewound buffer
        {"xyz", bmp, false, 1}, // strict: no row, nothing is tried
        {"png", QByteArray(10, 'x'), false, 1},
        {"bmp", QByteArray(), false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ext);
        TestManager manager;
        QSignalSpy warnings(&manager, SIGNAL(ShowWarning(QString, QString)));
        // QBuffer keeps a pointer to the array it is given, so it gets a local, writable copy that
        // outlives it and leaves the table untouched.
        QByteArray content = c.content;
        QBuffer buffer(&content);
        buffer.open(QIODevice::ReadOnly);
        PixelPlane plane;
        shared_ptr<MetaData> meta(new MetaData);
        // One second early, so that a time stored in whole seconds still compares as not before
        // it.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        EXPECT_EQ(manager.LoadPlane(&buffer, c.ext, plane, meta, nullptr, nullptr), c.loads);
        EXPECT_EQ(warnings.count(), c.warnings);
        EXPECT_TRUE(manager.LoadedFileName().isEmpty());
        if (c.loads) {
            EXPECT_FALSE(valueOf(meta, "/TMP/FileHints", "OriginalFilename").isValid());
            // There are no file times to take, so the creation date is the moment of the load.
            EXPECT_GE(valueOf(meta, "/STD", "CreationDate").toDateTime(), before);
        } else {
            EXPECT_TRUE(manager.LastError().contains(kBad)) << manager.LastError().toStdString();
            // Has to stop the case on a mismatch, since the next lines index the first signal. Its
            // arguments are the title and then the message.
            ASSERT_EQ(warnings.count(), 1);
            EXPECT_EQ(warnings.at(0).at(1).toString(), manager.LastError());
            EXPECT_EQ(warnings.at(0).at(0).toString(), QStringLiteral("Error"));
        }
    }
}

// A warning needs both a manager that is not silent and a call on the manager's own thread. In the
// other three combinations the failure is still reported through the result and LastError.
TEST(FileFormatManagerTest, WarningsOnlyFromANonSilentManagerOnItsOwnThread)
{
    CoreApp app;
    struct Case
    {
        bool silent;
        bool otherThread;
        int warnings;
    };
    const Case cases[] = {{false, false, 1}, {true, false, 0}, {false, true, 0}, {true, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.silent) + " " + std::to_string(c.otherThread));
        TestManager manager;
        manager.SetSilentMode(c.silent);
        QSignalSpy warnings(&manager, SIGNAL(ShowWarning(QString, QString)));
        auto failingLoad = [&] {
            QBuffer buffer;
            buffer.open(QIODevice::ReadOnly);
            PixelPlane plane;
            shared_ptr<MetaData> meta;
            // No format has the extension "nothing", so the load fails at the lookup and the
            // result does not depend on any reader.
            EXPECT_FALSE(manager.LoadPlane(&buffer, "nothing", plane, meta, nullptr, nullptr));
        };
        if (c.otherThread) {
            std::thread worker(failingLoad);
            // Joined before the spy and the error text are read, so the two threads never use them
            // at the same time.
            worker.join();
        } else {
            failingLoad();
        }
        EXPECT_EQ(warnings.count(), c.warnings);
        EXPECT_TRUE(manager.LastError().contains(kBad)) << "the caller still reads the reason";
    }
}

// The manager connects its signal while it is constructed, and only if the running application
// object is the right kind. The blocks end the first application before the second one starts,
// since Qt allows only one.
TEST(FileFormatManagerTest, WarningsReachTheApplicationOnlyWhenItIsNurvoApplication)
{
    {
        CoreApp app;
        TestManager manager;
        EXPECT_EQ(manager.warningReceivers(), 0);
        manager.ShowLoadError(); // nothing connected, nothing fails
    }
    {
        AppInstance app;
        TestManager manager;
        EXPECT_EQ(manager.warningReceivers(), 1);
    }
}

// The picture's own times win over the file's: DateTimeOriginal of /EXIF gives CreationDate, and
// DateTime of /TMP/IFD0 gives DateTime of /STD. A value that does not convert to a date counts as
// missing, so the "garbage" case ends with the file times.
TEST(FileFormatManagerTest, TimeTags)
{
    const QDateTime created(QDate(2020, 1, 2), QTime(3, 4, 5));
    const QDateTime modified(QDate(2021, 6, 7), QTime(8, 9, 10));
    const QDateTime shot(QDate(2019, 12, 24), QTime(18, 0, 0));
    const QDateTime edited(QDate(2019, 12, 25), QTime(9, 30, 0));
    struct Case
    {
        const char* name;
        QVariant ifd0DateTime;
        QVariant exifOriginal;
        QDateTime creation, modification;
        QVariant expectedCreation, expectedModification;
    };
    const Case cases[] = {
        {"file times only", {}, {}, created, modified, created, modified},
        {"picture times win", edited, shot, created, modified, shot, edited},
        {"no times at all", {}, {}, {}, {}, {}, {}},
        {"a tag that is no date", QString("garbage"), {}, created, modified, created, modified},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shared_ptr<MetaData> meta(new MetaData);
        // An invalid entry in the table means the tag is absent, so the section is not even
        // created for it.
        if (c.ifd0DateTime.isValid())
            meta->rwGetSection("/TMP/IFD0")->SetValue("DateTime", c.ifd0DateTime);
        if (c.exifOriginal.isValid())
            meta->rwGetSection("/EXIF")->SetValue("DateTimeOriginal", c.exifOriginal);
        // The second holder makes the data shared. SetTimeTags then has to write to a copy of its
        // own, or the new /STD section would show up here too.
        const shared_ptr<MetaData> older = meta; // another holder must keep its view
        SetTimeTags(meta, c.creation, c.modification);
        const shared_ptr<MetaDataSection>& standard = meta->GetSection("/STD");
        ASSERT_TRUE(standard);
        EXPECT_EQ(standard->GetValue("CreationDate"), c.expectedCreation);
        EXPECT_EQ(standard->GetValue("DateTime"), c.expectedModification);
        EXPECT_FALSE(older->IsExistSection("/STD"));
    }
    // A null meta is left null; no metadata is created just to hold the times.
    shared_ptr<MetaData> none;
    SetTimeTags(none, created, modified);
    EXPECT_FALSE(none);
}

// What each scripted save does with its device.
enum class Writes { Whole, HalfThenFails, HalfThenCancelled, Few };

// Scripts the format's save to write `whole` as `writes` says (a hundred bytes for Few); for a
// cancelled save `progress` is cancelled beforehand.
void scriptSave(ScriptedFormat& format, Writes writes, const QByteArray& whole, ProgressData& progress)
{
    // Captures by value, because the closure stays in the format after this function has returned.
    format.save = [writes, whole](QIODevice* device, ProgressData* reported) {
        // Half of the 25-byte content is 12 bytes. Both failing kinds write that half first, so
        // that something incomplete has already reached the device when the save breaks off.
        const QByteArray data = writes == Writes::Whole ? whole
                                : writes == Writes::Few ? whole.left(100)
                                                        : whole.left(whole.size() / 2);
        // A short count is treated like a refusal, since a device may take only part of the data
        // without returning -1.
        if (device->write(data) != data.size())
            throw FileFormatError::WriteError();
        if (writes == Writes::HalfThenFails)
            throw FileFormatError::WriteError();
        // The progress is already cancelled, so this step ends the save with "Canceled by user"
        // instead of returning.
        if (writes == Writes::HalfThenCancelled)
            ProgressHelper(reported).NextStep();
    };
    if (writes == Writes::HalfThenCancelled)
        progress.cancel();
}

// A save to a name first writes a separate file and puts it in the target's place only when it is
// complete. So each failing case expects the old content, the old permissions and the same folder
// listing, and each successful one the new bytes with the old permissions.
TEST(FileFormatManagerTest, SavingReplacesTheTargetOnlyWithACompleteFile)
{
    CoreApp app;
    const QByteArray oldBytes("the old file, which must survive a failed save");
    const QByteArray newBytes("the new content, complete");
    const QByteArray userTmp("the user's own .tmp file");
    struct Case
    {
        const char* name;
        Writes writes;
        bool targetExists;
        mode_t oldMode;
        bool saves;
        const char* error;
        mode_t expectedMode;
    };
    const Case cases[] = {
        {"replace", Writes::Whole, true, 0640, true, "", 0640},
        {"replace read-only for others", Writes::Whole, true, 0604, true, "", 0604},
        {"new file", Writes::Whole, false, 0, true, "", 0644}, // 0666 under the test's umask 022
        {"half then fails", Writes::HalfThenFails, true, 0640, false, "Write error!", 0640},
        {"half then fails, no target", Writes::HalfThenFails, false, 0, false, "Write error!", 0},
        {"cancelled", Writes::HalfThenCancelled, true, 0640, false, "Canceled by user", 0640},
    };
    // The mask belongs to the whole process. It is fixed so that the expected 0644 does not depend
    // on the environment, and put back after the loop.
    const mode_t oldUmask = ::umask(022);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString target = dir.filePath("picture.tst");
        if (c.targetExists) {
            writeAll(target, oldBytes);
            // Set explicitly, because the mode a new file gets depends on the mask. The unusual
            // modes 0640 and 0604 would be lost if the replacement simply kept its default one.
            ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), c.oldMode), 0);
        }
        // A file with the obvious temporary name already belongs to the user. The save must pick
        // another name, and must neither overwrite this file nor remove it.
        writeAll(target + ".tmp", userTmp);
        const QStringList before = entriesOf(dir.path());

        TestManager manager;
        ScriptedFormat* format = manager.add(new ScriptedFormat("tst", "Scripted (*.tst)"));
        ProgressData progress;
        scriptSave(*format, c.writes, newBytes, progress);
        QSignalSpy warnings(&manager, SIGNAL(ShowWarning(QString, QString)));
        const PixelPlane plane = planeOf(ChannelSet{Gray}, 2, 2, {1, 2, 3, 4});
        // The null device marks a save to a named file; the manager opens its own device for the
        // duration of the save.
        FileFormatBase::SaveOptionsPtr record = manager.GetNativeSaveOptions(nullptr, "tst", plane, {});
        ASSERT_TRUE(record);
        record->fileName = target;

        EXPECT_EQ(manager.Save(record, &progress), c.saves);
        // The manager's device is gone after the save, so the record must not keep pointing at it,
        // whether the save succeeded or not.
        EXPECT_EQ(record->device, nullptr);
        EXPECT_EQ(readAll(target + ".tmp"), userTmp) << "a user's .tmp file is never touched";
        if (c.saves) {
            EXPECT_EQ(readAll(target), newBytes);
            EXPECT_EQ(modeOf(target), c.expectedMode);
            EXPECT_EQ(manager.SavedFileName(), target);
            EXPECT_TRUE(manager.LastError().isEmpty());
            EXPECT_EQ(warnings.count(), 0);
            QStringList expected = before;
            // A new target adds one entry to the listing; a replaced one leaves it as it was.
            if (!c.targetExists)
                expected = QStringList{"picture.tst", "picture.tst.tmp"};
            EXPECT_EQ(entriesOf(dir.path()), expected);
        } else {
            EXPECT_EQ(entriesOf(dir.path()), before) << "no temporary file stays";
            if (c.targetExists) {
                EXPECT_EQ(readAll(target), oldBytes);
                EXPECT_EQ(modeOf(target), c.expectedMode);
            }
            EXPECT_EQ(manager.LastError(), FormatText(c.error));
            EXPECT_TRUE(manager.SavedFileName().isEmpty());
            EXPECT_EQ(warnings.count(), 1);
        }
    }
    ::umask(oldUmask);
}

// The save has to fail before the format is asked to write anything, with a reason given and
// nothing left behind.
TEST(FileFormatManagerTest, SavingWhereNoFileCanBeMade)
{
    CoreApp app;
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    struct Case
    {
        const char* name;
        QString target;
    };
    const Case cases[] = {
        {"missing folder", dir.filePath("missing/picture.tst")},
        {"target is a folder", dir.filePath("folder")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestManager manager;
        ScriptedFormat* format = manager.add(new ScriptedFormat("tst", "Scripted (*.tst)"));
        bool called = false;
        format->save = [&](QIODevice*, ProgressData*) { called = true; };
        const QStringList before = entriesOf(dir.path());
        FileFormatBase::SaveOptionsPtr record =
            manager.GetNativeSaveOptions(nullptr, "tst", planeOf(ChannelSet{Gray}, 1, 1, {9}), {});
        ASSERT_TRUE(record);
        record->fileName = c.target;
        EXPECT_FALSE(manager.Save(record, nullptr));
        EXPECT_FALSE(called);
        EXPECT_FALSE(manager.LastError().isEmpty());
        EXPECT_EQ(entriesOf(dir.path()), before);
        // The listing above contains files only, so it would not show that the folder had been
        // replaced or removed; this checks it directly.
        EXPECT_TRUE(QFileInfo(dir.filePath("folder")).isDir());
    }
    EXPECT_FALSE(FileFormatManager().Save({}, nullptr)) << "a null record";
}

// The inode tells the two ways of saving apart: writing in place keeps it, while renaming a new
// file over the old one brings another.
ino_t inodeOf(const QString& path)
{
    struct stat st = {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    return st.st_ino;
}

// Where the folder or the disk refuses the save, the old file stays byte for byte and the
// manager says why in the system's words (the writer's own words when the writer met the
// refusal, with the system's as LastSystemError). A folder that takes no new file still lets a
// file that may be written be saved over, in place, with the whole new file made first; every
// other replacement is a new file renamed over the old one.
TEST(FileFormatManagerTest, ASaveTheDiskOrTheFolderRefusesLeavesTheOldFileWholeAndSaysWhy)
{
    CoreApp app;
    const QByteArray shortOld("the old file, which must survive a refused save");
    const QByteArray newBytes(40000, 'n'); // more than the write buffer: the writer meets the disk
    // At 50047 bytes it is longer than the 40000 new ones. This gives the in-place save enough
    // room on a full disk, and it also shows whether the file is cut to its new length, since
    // leftover bytes would spoil the comparison.
    const QByteArray longOld = shortOld + QByteArray(50000, 'o');
    using Place = RefusingFolder;
    // Takes the expected text from the system's own message for the error code, so the test does
    // not depend on its wording or language.
    const auto sys = [](int code) { return qt_error_string(code); };
    struct Case
    {
        const char* name;
        Place::Kind place;
        mode_t fileMode; // 0: no old file
        Writes writes;
        bool saves;
        // Either the system's words, when the manager met the refusal itself, or the writer's
        // message, in which case the system's words are expected in systemError.
        QString error;
        QString systemError;
        bool inPlace; // a saved file keeps its inode
        bool longOld = false; // the old file is longer than the new one
    };
    const Case cases[] = {
        {"replace in a writable folder", Place::Writable, 0644, Writes::Whole, true, {}, {}, false},
        {"writable file in a locked folder", Place::Locked, 0666, Writes::Whole, true, {}, {}, true},
        {"locked folder, the writer fails half way", Place::Locked, 0666, Writes::HalfThenFails, false,
         FormatText("Write error!"), {}, false},
        {"locked folder, cancelled", Place::Locked, 0666, Writes::HalfThenCancelled, false,
         FormatText("Canceled by user"), {}, false},
        {"read-only file in a locked folder", Place::Locked, 0444, Writes::Whole, false, sys(EACCES), {}, false},
        {"new name in a locked folder", Place::Locked, 0, Writes::Whole, false, sys(EACCES), {}, false},
        {"read-only file", Place::Writable, 0444, Writes::Whole, false, sys(EACCES), {}, false},
        {"over a file on a read-only disk", Place::ReadOnlyDisk, 0644, Writes::Whole, false, sys(EROFS), {}, false},
        {"new name on a read-only disk", Place::ReadOnlyDisk, 0, Writes::Whole, false, sys(EROFS), {}, false},
        {"over a file on a full disk", Place::FullDisk, 0644, Writes::Whole, false, FormatText("Write error!"),
         sys(ENOSPC), false},
        {"new name on a full disk", Place::FullDisk, 0, Writes::Whole, false, FormatText("Write error!"), sys(ENOSPC),
         false},
        // Every byte in the file's buffer: the disk refuses them only when the file is closed.
        {"a few bytes over a file on a full disk", Place::FullDisk, 0644, Writes::Few, false, sys(ENOSPC), {}, false},
        {"writable file in a locked folder on a full disk", Place::LockedOnFullDisk, 0666, Writes::Whole, false,
         sys(ENOSPC), {}, false},
        // The old file's room holds the new one.
        {"longer file in a locked folder on a full disk", Place::LockedOnFullDisk, 0666, Writes::Whole, true, {},
         {}, true, true},
    };
    QStringList skipped;
    const mode_t oldUmask = ::umask(022);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        RefusingFolder place(c.place, dir.path());
        // Skips a case when the place cannot be made, or when its old file has no write bit (0444
        // & 0222 is 0) and permissions do not bind this process, as with a superuser. Such a write
        // would succeed and the case would test nothing.
        if (place.path().isEmpty() || (c.fileMode && (c.fileMode & 0222) == 0 && !TestDisks::permissionsHold())) {
            skipped << QString::fromLatin1(c.name) + QStringLiteral(" (") +
                           (place.whyNot().isEmpty() ? QStringLiteral("permissions do not bind") : place.whyNot()) +
                           QLatin1Char(')');
            continue;
        }
        const QString folder = place.path();
        const QString target = folder + QStringLiteral("/picture.tst");
        const QByteArray oldBytes = c.longOld ? longOld : shortOld;
        if (c.fileMode) {
            writeAll(target, oldBytes);
            ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), c.fileMode), 0);
        }
        // Comes after the old file has been written and given its mode, because from here on the
        // place may no longer take a file.
        ASSERT_TRUE(place.refuse());
        const QStringList before = entriesOf(folder);
        const ino_t oldInode = c.fileMode ? inodeOf(target) : 0;

        TestManager manager;
        ScriptedFormat* format = manager.add(new ScriptedFormat("tst", "Scripted (*.tst)"));
        ProgressData progress;
        scriptSave(*format, c.writes, newBytes, progress);
        FileFormatBase::SaveOptionsPtr record =
            manager.GetNativeSaveOptions(nullptr, "tst", planeOf(ChannelSet{Gray}, 2, 2, {1, 2, 3, 4}), {});
        ASSERT_TRUE(record);
        record->fileName = target;
        EXPECT_EQ(manager.Save(record, &progress), c.saves);

        EXPECT_EQ(entriesOf(folder), c.saves && !c.fileMode ? QStringList{"picture.tst"} : before)
            << "nothing but the target is left in the folder";
        if (c.saves) {
            EXPECT_EQ(readAll(target), newBytes);
            EXPECT_EQ(modeOf(target), c.fileMode);
            // Works in both directions: an in-place save must keep the inode, and every other
            // successful save must change it.
            EXPECT_EQ(inodeOf(target) == oldInode, c.inPlace);
            EXPECT_TRUE(manager.LastError().isEmpty()) << manager.LastError().toStdString();
        } else {
            if (c.fileMode) {
                EXPECT_EQ(readAll(target), oldBytes) << "the old file is whole";
                EXPECT_EQ(modeOf(target), c.fileMode);
            }
            // Compared as standard strings so that a mismatch prints both texts readably.
            EXPECT_EQ(manager.LastError().toStdString(), c.error.toStdString());
        }
        // Checked after successful saves too, where it must be empty.
        EXPECT_EQ(manager.LastSystemError().toStdString(), c.systemError.toStdString());
        // For the in-place save the whole new file is made outside the target folder first, and
        // that copy has to go whether the save worked or not.
        EXPECT_TRUE(QDir::temp().entryList({QStringLiteral("palvorine-save-*")}, QDir::Files).isEmpty())
            << "no staged copy is left";
    }
    ::umask(oldUmask);
    // Reported only after the loop, so the cases that can run on this machine do run, and the
    // message lists the ones that did not.
    if (!skipped.isEmpty())
        GTEST_SKIP() << "not run, this process cannot make the place: "
                     << skipped.join(QStringLiteral(", ")).toStdString();
}

// With a device in the record there is no temporary file and no replacing: the bytes go straight
// to the device, and a failure leaves there whatever it had accepted.
TEST(FileFormatManagerTest, ACallersDeviceIsWrittenStraight)
{
    CoreApp app;
    const PixelPlane plane = planeOf(ChannelSet{Red, Green, Blue}, 3, 2, std::vector<unsigned char>(18, 77));
    struct Case
    {
        const char* name;
        qint64 writable; // -1: everything
        bool saves;
    };
    // The limit is the number of bytes the device takes. 0 refuses the first write, and 20 runs
    // out inside the bitmap's headers, of which the file header alone is 14 bytes.
    const Case cases[] = {{"accepting device", -1, true}, {"refusing device", 0, false}, {"device full", 20, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        // Makes an empty folder the current one, so a file created under an empty or relative name
        // would turn up in the listing below.
        ASSERT_TRUE(QDir::setCurrent(dir.path()));
        TestManager manager;
        FaultyDevice device({}, -1, c.writable);
        FileFormatBase::SaveOptionsPtr record = manager.GetNativeSaveOptions(&device, "bmp", plane, {});
        ASSERT_TRUE(record);
        EXPECT_TRUE(record->fileName.isEmpty());
        EXPECT_EQ(manager.Save(record, nullptr), c.saves);
        EXPECT_EQ(record->device, &device) << "the caller keeps its device";
        EXPECT_TRUE(entriesOf(dir.path()).isEmpty()) << "no file is made beside it";
        if (c.saves) {
            QBuffer written;
            written.setData(device.content());
            written.open(QIODevice::ReadOnly);
            PixelPlane loaded;
            shared_ptr<MetaData> meta;
            ASSERT_TRUE(manager.LoadPlane(&written, "bmp", loaded, meta, nullptr, nullptr));
            EXPECT_EQ(bytesOf(loaded, ChannelSet{Red, Green, Blue}), bytesOf(plane, ChannelSet{Red, Green, Blue}));
        } else {
            EXPECT_FALSE(manager.LastError().isEmpty());
        }
    }
    // The last temporary folder has been removed with its QTemporaryDir, so the process moves to
    // one that exists before other tests run.
    ASSERT_TRUE(QDir::setCurrent(QDir::tempPath()));

    // No format writes JPEG at that size.
    TestManager manager;
    QBuffer buffer;
    // The width of 70000 exceeds JPEG's limit of 65535, so no record is made and the caller learns
    // of it before any writing.
    EXPECT_FALSE(manager.GetNativeSaveOptions(&buffer, "jpg", PixelPlane(ChannelSet{Gray}, TypeU8, {70000, 1}, {}), {}));
}

TEST(FileFormatManagerTest, ASavedBitmapLoadsBackByName)
{
    CoreApp app;
    QTemporaryDir dir;
    TestManager manager;
    // Twelve different samples, so a swapped channel or a flipped row order would change the
    // comparison; BMP stores its rows from the bottom up and its channels as blue, green, red.
    const PixelPlane plane = planeOf(ChannelSet{Red, Green, Blue}, 2, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    FileFormatBase::SaveOptionsPtr record = manager.GetNativeSaveOptions(nullptr, "bmp", plane, {});
    ASSERT_TRUE(record);
    record->fileName = dir.filePath("round.bmp");
    ASSERT_TRUE(manager.Save(record, nullptr)) << manager.LastError().toStdString();
    EXPECT_EQ(entriesOf(dir.path()), QStringList{"round.bmp"});
    PixelPlane loaded;
    shared_ptr<MetaData> meta(new MetaData);
    ASSERT_TRUE(manager.LoadPlane(record->fileName, loaded, meta, nullptr, nullptr));
    EXPECT_EQ(bytesOf(loaded, ChannelSet{Red, Green, Blue}), bytesOf(plane, ChannelSet{Red, Green, Blue}));
}

// An RGB profile that names nothing: the sRGB colorants and curves without a description, so
// that no rule about the built-ins' descriptions applies to it.
QByteArray rgbProfileWithoutDescription()
{
    const SmartPtr<CMM::cProfile> srgb = CMM::cProfile::Create_sRGB();
    SmartPtr<CMM::cProfile> p(new CMM::cProfile);
    p->deviceClass = srgb->deviceClass;
    // The white point and the three colorants, then the three curves below, are what a matrix RGB
    // profile needs. The description is the part deliberately not carried over.
    for (CMM::icTagSignature sig : {CMM::Sig::wtpt, CMM::Sig::rXYZ, CMM::Sig::gXYZ, CMM::Sig::bXYZ})
        p->SetTag(sig, *srgb->FindTag<CMM::sCIEXYZ>(sig));
    for (CMM::icTagSignature sig : {CMM::Sig::rTRC, CMM::Sig::gTRC, CMM::Sig::bTRC})
        p->SetTag(sig, *srgb->FindTag<CMM::cGammaTable>(sig));
    QBuffer buffer;
    EXPECT_TRUE(p->Save(buffer));
    return buffer.data();
}

// A 2 x 2 grey image as ImageMagick writes it in the format of `ext`, with the ICC profile
// `profile` attached as it stands.
QByteArray greyFileByImageMagick(const char* ext, const QByteArray& profile)
{
    QTemporaryDir dir;
    const QString pgm = dir.filePath("in.pgm");
    const QString icc = dir.filePath("rgb.icc");
    const QString out = dir.filePath(QStringLiteral("out.") + QLatin1String(ext));
    // A binary PGM: two columns, two rows, a maximum of 255, then one byte for each pixel.
    writeAll(pgm, QByteArray("P5\n2 2\n255\n") + bytes({10, 200, 60, 120}));
    writeAll(icc, profile);
    // An empty result stands for a failed conversion; the caller asserts that the file is not
    // empty before using it.
    if (!runTool(QStringLiteral("convert"), {pgm, QStringLiteral("-type"), QStringLiteral("Grayscale"),
                                             QStringLiteral("-profile"), icc, out}))
        return {};
    return readAll(out);
}

// The data colour space of the ICC profile embedded in a file, as exiftool reads it.
QString embeddedProfileSpace(const QString& path)
{
    QProcess tool;
    // The -s3 option prints the bare value without a tag name, so after trimming the line end the
    // output can be compared directly with "GRAY". A file without a profile gives an empty string.
    tool.start(QStringLiteral("exiftool"), {QStringLiteral("-s3"), QStringLiteral("-ICC-header:ColorSpaceData"), path});
    EXPECT_TRUE(tool.waitForFinished(60000));
    return QString::fromLatin1(tool.readAllStandardOutput()).trimmed();
}

bool isEngineComplaint(const QString& message)
{
    // Matches one phrase only, so other messages logged during a load or save do not fail the
    // tests.
    return message.contains(QLatin1String("wrong colorspace"));
}

// The colour engine's complaints about a profile applied to samples of another space.
void expectNoEngineComplaint(const MessageCapture& capture)
{
    EXPECT_TRUE(std::none_of(capture.Messages().begin(), capture.Messages().end(), isEngineComplaint))
        << capture.Messages().join(QLatin1Char(' ')).toStdString();
}

// Saves the grey plane as PNG, TIFF and JPEG through the manager; each file must carry a grey
// profile and be read without complaint by libpng (through ImageMagick), tiffinfo and djpeg.
void expectGreySavesReadCleanly(const PixelPlane& plane, const shared_ptr<MetaData>& meta)
{
    QTemporaryDir dir;
    TestManager manager;
    struct Judge
    {
        const char* ext;
        QString tool;
    };
    for (const Judge& j : {Judge{"png", "identify"}, Judge{"tif", "tiffinfo"}, Judge{"jpg", "djpeg"}}) {
        SCOPED_TRACE(j.ext);
        FileFormatBase::SaveOptionsPtr record = manager.GetNativeSaveOptions(nullptr, j.ext, plane, meta);
        ASSERT_TRUE(record);
        record->fileName = dir.filePath(QStringLiteral("grey.") + QLatin1String(j.ext));
        {
            // The capture is confined to this block, so it sees only what the save itself logs and
            // is over before the outside tools start.
            MessageCapture capture;
            ASSERT_TRUE(manager.Save(record, nullptr)) << manager.LastError().toStdString();
            expectNoEngineComplaint(capture);
        }
        const QString path = record->fileName;
        // djpeg writes the decoded picture to standard output unless told otherwise, so it is
        // given an output file.
        if (j.tool == QLatin1String("djpeg"))
            runTool(j.tool, {QStringLiteral("-outfile"), dir.filePath("out.pgm"), path}, true);
        else
            runTool(j.tool, {path}, true);
        EXPECT_EQ(embeddedProfileSpace(path), QStringLiteral("GRAY"));
    }
}

// Each file holds grey samples but claims an RGB profile. Loading must replace that profile with
// the standard grey one, so that the engine is never asked to apply RGB to a single channel, and
// saving the result must keep it that way.
TEST(FileFormatManagerTest, AGreyFileWithAnRgbProfileOpensWithTheGreyStandardProfile)
{
    CoreApp app;
    const QByteArray rgb = rgbProfileWithoutDescription();
    BmpBuilder bmp;
    bmp.headerSize = 124;
    bmp.bits = 8;
    bmp.width = 2;
    bmp.height = 2;
    bmp.palette = greyPalette(256);
    bmp.csType = 0x73524742; // the header's sRGB mark
    // Rows are stored from the bottom up and padded to four bytes, so 60 120 comes first. The
    // picture reads 10 200 over 60 120, the same as in the other three files.
    bmp.pixels = bytes({60, 120, 0, 0, 10, 200, 0, 0});
    PngBuilder png;
    png.width = 2;
    png.height = 2;
    // An iCCP chunk holds the profile name, a zero, the compression method and the zlib stream.
    // The length 5 is given because the literal contains zeros, at which a plain conversion would
    // stop.
    png.before = pngChunk("iCCP", QByteArray("rgb\0\0", 5) + zlibCompress(rgb));
    // The 0 before each pair of samples is the filter byte of that row, meaning no filter.
    png.lines = bytes({0, 10, 200, 0, 60, 120});
    struct Case
    {
        const char* what;
        const char* ext;
        QByteArray file;
    };
    const Case cases[] = {
        {"8-bit BMP of a grey palette, marked sRGB", "bmp", bmp.build()},
        {"grey PNG with an RGB iCCP", "png", png.build()},
        {"grey TIFF with an RGB profile", "tif", greyFileByImageMagick("tif", rgb)},
        {"grey JPEG with an RGB profile", "jpg", greyFileByImageMagick("jpg", rgb)},
    };
    const SmartPtr<CMM::cProfile> grey = ManagerCMM_Profile()->Get(ManagerCMM_Profile()->ProfileName(ColorSpaceGray));
    ASSERT_TRUE(grey);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.file.isEmpty());
        QByteArray data = c.file;
        QBuffer device(&data);
        ASSERT_TRUE(device.open(QIODevice::ReadOnly));
        TestManager manager;
        PixelPlane plane;
        shared_ptr<MetaData> meta(new MetaData);
        QImage thumbnail;
        // Started before the load, so complaints made while the thumbnail is built are caught as
        // well.
        MessageCapture capture;
        ASSERT_TRUE(manager.LoadPlane(&device, c.ext, plane, meta, &thumbnail, nullptr))
            << manager.LastError().toStdString();
        expectNoEngineComplaint(capture);
        ASSERT_EQ(plane.channelSet(FilterColor).colorSpace(), ColorSpaceGray);
        ASSERT_TRUE(plane.profile());
        // Compares the pointers: the plane must share the profile manager's own object, not hold
        // an equal copy.
        EXPECT_EQ(plane.profile().get(), grey.get());
        EXPECT_FALSE(thumbnail.isNull());
        expectGreySavesReadCleanly(plane, meta);
    }
}

// Covers a plane that got its wrong profile from the program and not from a file, so the check
// made while loading cannot help and the save itself has to correct it.
TEST(FileFormatManagerTest, AGreyPlaneCarryingAnRgbProfileIsSavedWithAGreyOne)
{
    CoreApp app;
    const QByteArray rgb = rgbProfileWithoutDescription();
    SmartPtr<CMM::cProfile> foreign(new CMM::cProfile);
    ASSERT_TRUE(foreign->Load(reinterpret_cast<const unsigned char*>(rgb.constData()), rgb.size()));
    // One profile without a description and the built-in sRGB, so the correction cannot depend on
    // recognising the profile by its name.
    for (const SmartPtr<CMM::cProfile>& profile : {foreign, CMM::cProfile::Create_sRGB()}) {
        PixelPlane plane = planeOf(ChannelSet{Gray}, 2, 2, {10, 200, 60, 120});
        plane.setProfile(profile);
        expectGreySavesReadCleanly(plane, shared_ptr<MetaData>(new MetaData));
    }
}

// Sets a dialog hook for the scope of a test.
template <class Dialog>
struct HookScope
{
    explicit HookScope(typename Dialog::TestHook hook) { Dialog::setTestHook(std::move(hook)); }
    // The hook belongs to the dialog class and not to one dialog. Clearing it here, even when an
    // assertion leaves the test early, keeps a closure over dead locals from being called by a
    // later test.
    ~HookScope() { Dialog::setTestHook({}); }
};

// A file that fails to load brings the dialog up again after one warning, until a load succeeds or
// the user cancels. Cancelling warns about nothing and replaces the earlier failure's text with
// "Canceled by user".
TEST(FileFormatManagerTest, LoadDialogAsksAgainAfterAFailedLoad)
{
    CoreApp app;
    QTemporaryDir dir;
    const QString junk = dir.filePath("junk.bmp");
    const QString good = dir.filePath("good.bmp");
    writeAll(junk, "not a picture");
    writeAll(good, bmpBytes());

    struct Case
    {
        const char* name;
        QList<QStringList> answers; // one per run of the dialog
        bool loads;
        int runs;
        int warnings;
    };
    const Case cases[] = {
        {"first choice loads", {{good}}, true, 1, 0},
        {"bad, then good", {{junk}, {good}}, true, 2, 1},
        {"cancelled", {{}}, false, 1, 0},
        {"bad, then cancelled", {{junk}, {}}, false, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int runs = 0;
        const HookScope<LoadFileDialog> hook([&](const LoadFileDialog& dialog) {
            EXPECT_EQ(dialog.folder(), dir.path());
            EXPECT_TRUE(dialog.single());
            // QList::value returns an empty list past the end, which counts as cancelling. A
            // manager that asked more often than expected would fail the count of runs instead of
            // looping for ever.
            return c.answers.value(runs++);
        });
        TestManager manager;
        QSignalSpy warnings(&manager, SIGNAL(ShowWarning(QString, QString)));
        PixelPlane plane;
        shared_ptr<MetaData> meta(new MetaData);
        EXPECT_EQ(manager.LoadPlaneWithDialog(nullptr, dir.path(), plane, meta, nullptr, nullptr), c.loads);
        EXPECT_EQ(runs, c.runs);
        EXPECT_EQ(warnings.count(), c.warnings);
        if (c.loads) {
            EXPECT_EQ(valueOf(meta, "/TMP/FileHints", "OriginalFilename").toString(), good);
        } else {
            EXPECT_EQ(manager.LastError(), FormatText("Canceled by user"));
        }
    }
}

// Only names are returned and nothing is opened, so the paths need not exist. In single mode the
// first name is kept even if the dialog hands back several.
TEST(FileFormatManagerTest, OpenFileNames)
{
    CoreApp app;
    struct Case
    {
        bool single;
        QStringList answer;
        QStringList expected;
    };
    const Case cases[] = {
        {false, {"/a.jpg", "/b.bmp"}, {"/a.jpg", "/b.bmp"}},
        {true, {"/a.jpg", "/b.bmp"}, {"/a.jpg"}},
        {false, {}, {}},
    };
    for (const Case& c : cases) {
        const HookScope<LoadFileDialog> hook([&](const LoadFileDialog& dialog) {
            EXPECT_EQ(dialog.single(), c.single);
            // The first filter covers all readable formats at once. These two neighbours come from
            // different formats, NEF and ARW, so finding them side by side shows that the filters
            // were joined in row order.
            EXPECT_TRUE(dialog.nameFilters().first().contains("*.nrw *.arw"));
            return c.answer;
        });
        const TestManager manager;
        EXPECT_EQ(manager.GetOpenFileNames(nullptr, "/", c.single), c.expected);
    }
}

// The proposed format comes from the suffix of the name, or without a name from the format the
// picture was loaded from. An unknown suffix falls back to the first format that can save, PNG
// (2). The folder is that of the name, or the user's documents folder.
TEST(FileFormatManagerTest, SaveDialogProposesAFormatAndReturnsAFinishedRecord)
{
    CoreApp app;
    QTemporaryDir dir;
    const PixelPlane plane = planeOf(ChannelSet{Gray}, 2, 1, {5, 6});
    struct Case
    {
        const char* name;
        QString fileName;
        const char* loadedFrom; // "/TMP/FileHints" "FileFormat", or none
        // An answer without a suffix gets the format's default one, so "z" becomes "z.jpg". An
        // empty answer means the dialog was cancelled.
        QString answer;
        int proposed; // format id or -1
        QString folder;
        QString expectedFile;
    };
    const Case cases[] = {
        {"named bitmap", dir.filePath("x.bmp"), nullptr, dir.filePath("y.bmp"), 1, dir.path(), dir.filePath("y.bmp")},
        {"no name, loaded as JPEG", "", "jpg", dir.filePath("z"), 3, Locations::userDocumentsFolder(),
         dir.filePath("z.jpg")},
        {"unknown suffix", dir.filePath("x.what"), nullptr, dir.filePath("w.png"), 2, dir.path(), dir.filePath("w.png")},
        {"cancelled", dir.filePath("x.bmp"), nullptr, "", 1, dir.path(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shared_ptr<MetaData> meta(new MetaData);
        if (c.loadedFrom)
            meta->rwGetSection("/TMP/FileHints")->SetValue("FileFormat", QString::fromLatin1(c.loadedFrom));
        const HookScope<SaveFileDialog> hook([&](const SaveFileDialog& dialog) {
            EXPECT_EQ(dialog.proposed() ? dialog.proposed()->FormatId() : -1, c.proposed);
            EXPECT_EQ(dialog.folder(), c.folder);
            for (const FileFormatBase* offered : dialog.offeredFormats())
                EXPECT_TRUE(offered->BaseCaps() & CapSave);
            // The answer names no format of its own, and the finished record still has to carry
            // the one that was proposed.
            return SaveFileDialog::Answer{c.answer, nullptr};
        });
        TestManager manager;
        const FileFormatBase::SaveOptionsPtr record = manager.GetSaveOptions(nullptr, c.fileName, plane, meta);
        // Cancelling gives a null record, so a caller has to test it before use.
        EXPECT_EQ(bool(record), !c.expectedFile.isEmpty());
        if (!record)
            continue;
        EXPECT_EQ(record->fileName, c.expectedFile);
        EXPECT_EQ(record->device, nullptr);
        EXPECT_EQ(record->format->FormatId(), c.proposed);
        EXPECT_EQ(record->plane.size(), plane.size());
    }
}

// These formats hold a place in the registry without reading anything. Each entry point has to
// refuse with the bad-format text, because that is the answer which lets the manager go on to the
// next format; any other text would end the search.
TEST(FileFormatManagerTest, RefusingFormatsPassEveryFileOn)
{
    CoreApp app;
    const FileFormatManager manager;
    // A valid bitmap, so the refusals cannot be put down to damaged content.
    const QByteArray content = bmpBytes();
    for (const FileFormatBase* format : manager.Formats()) {
        if (!dynamic_cast<const RefusingFormat*>(format))
            continue;
        SCOPED_TRACE(format->DefaultExtension());
        QByteArray copy = content;
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        PixelPlane plane;
        FileFormatBase::ProfilePtr profile;
        shared_ptr<MetaData> meta(new MetaData);
        ImageInfoStruct info;
        QImage image;
        snapshots_t snapshots;
        const std::vector<std::pair<const char*, std::function<bool()>>> calls = {
            {"CanLoadFile", [&] { return format->CanLoadFile(&buffer); }},
            {"LoadPlane", [&] { return format->LoadPlane(&buffer, plane, profile, meta, &image, nullptr); }},
            {"LoadData", [&] { return format->LoadData(&buffer, snapshots, nullptr); }},
            {"LoadMetaInfo", [&] { return format->LoadMetaInfo(&buffer, meta); }},
            {"GetImageInfo", [&] { return format->GetImageInfo(&buffer, info); }},
            {"GetThumbnailSizes", [&] { return !format->GetThumbnailSizes(&buffer).isEmpty(); }},
            {"LoadThumbnail", [&] { return format->LoadThumbnail(&buffer, image, 100, nullptr); }},
            {"LoadRawData", [&] { return format->LoadRawData(&buffer, plane, profile, meta, nullptr); }},
        };
        for (const auto& [name, call] : calls) {
            SCOPED_TRACE(name);
            // The text stays on the format between calls, so it is cleared to make sure that the
            // call itself sets it.
            format->lastError.clear();
            EXPECT_FALSE(call());
            // CanLoadFile only answers a question, so no reason is required from it.
            if (std::string(name) != "CanLoadFile") {
                EXPECT_TRUE(format->lastError.contains(kBad));
            }
        }
        // After all the refusals the output arguments must still be as empty as they were at the
        // start.
        EXPECT_EQ(plane.width(), 0);
        EXPECT_TRUE(snapshots.list.empty());
        // Creating a record is allowed even here; the refusal comes when Save is called with it.
        FileFormatBase::SaveOptionsPtr record =
            format->CreateNativeSaveOptions(ColorSpaceGray, TypeU8, {1, 1}, {}, {});
        ASSERT_TRUE(record);
        EXPECT_EQ(record->format, format);
        record->device = &buffer;
        EXPECT_FALSE(format->Save(record, nullptr));
    }
}

} // namespace
} // namespace Nurvo::Test

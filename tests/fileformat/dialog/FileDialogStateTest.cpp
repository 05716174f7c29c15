// The own file dialog's state between runs: what one dialog leaves in the shared store the next
// one gets back (view, thumbnail size, columns, geometry, places without volumes, the last five
// recent folders, the folder), and what a damaged or hostile record does: nothing at all, or
// only the parts before the one refused, never an allocation the record's bytes cannot justify.
// Records are built and taken apart here field by field, after the stored layout.
#include "DialogTestSupport.h"
#include "FileDialogTestSupport.h"
#include "common/TestEnvironment.h"
#include "fileformat/dialog/FileDialogComboBox.h"
#include "fileformat/dialog/FileSideBar.h"
#include "fileformat/dialog/FileUrlModel.h"
#include "fileformat/dialog/HeaderWidget.h"
#include "fileformat/dialog/MountedVolumes.h"
#include "fileformat/dialog/NurvoFileDialog.h"
#include "fileformat/dialog/NurvoFileSystemModel.h"
#include "services/app/Locations.h"

#include <QBitArray>
#include <QCoreApplication>
#include <QDataStream>
#include <QFile>
#include <QHash>
#include <QHeaderView>
#include <QSettings>
#include <QSlider>
#include <QSplitter>
#include <QStackedWidget>
#include <QTreeView>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <memory>
#include <random>

using Nurvo::Document::FileFormat::FileDialogComboBox;
using Nurvo::Document::FileFormat::FileSideBar;
using Nurvo::Document::FileFormat::HeaderWidget;
using Nurvo::Document::FileFormat::NurvoFileDialog;
using Nurvo::Test::FolderTree;
using Nurvo::Test::child;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define NURVO_TEST_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define NURVO_TEST_SANITIZED 1
#endif
#endif

namespace {
namespace FileDialogStateTestFile {

// The stored record, field by field.
struct Record
{
    qint32 magic = 190;
    qint32 version = 3;
    QByteArray splitter;
    QList<QUrl> places;
    QStringList recent;
    QString folder;
    QByteArray columns;
    qint32 viewMode = 2;
    QByteArray geometry;
    qint32 thumbnailSize = 96;

    static Record decode(const QByteArray& bytes)
    {
        Record r;
        QDataStream in(bytes);
        in >> r.magic >> r.version >> r.splitter >> r.places >> r.recent >> r.folder >> r.columns >> r.viewMode
            >> r.geometry >> r.thumbnailSize;
        EXPECT_EQ(in.status(), QDataStream::Ok);
        EXPECT_TRUE(in.atEnd());
        return r;
    }
    QByteArray encode() const
    {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << magic << version << splitter << places << recent << folder << columns << viewMode << geometry
            << thumbnailSize;
        return bytes;
    }
};

// QSplitter's state: marker, version, sizes, collapsible, handle width, opaque resize,
// orientation, opaque resize set. `claimedSizes` replaces the size count alone.
QByteArray splitterState(const QList<int>& sizes, qint64 claimedSizes = -1,
                         Qt::Orientation orientation = Qt::Horizontal)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_5_0);
    out << qint32(0xff) << qint32(1);
    out << quint32(claimedSizes < 0 ? sizes.size() : claimedSizes);
    for (int size : sizes)
        out << qint32(size);
    out << true << qint32(4) << true << qint32(orientation) << false;
    return bytes;
}

// QHeaderView's state for `sections` of the detail view's five sections in their own order, 100
// pixels each; a view with more columns fills the rest at `defaultSize`. `claimedIndices`
// replaces the count of the visual indices alone; `span` is the repeat count of the first section.
QByteArray headerState(qint64 claimedIndices = -1, qint32 span = 1, qint32 defaultSize = 100, int sections = 5,
                       Qt::Orientation orientation = Qt::Horizontal)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_5_0);
    out << qint32(0xff) << qint32(0);
    out << qint32(orientation) << qint32(Qt::AscendingOrder) << qint32(0) << false;
    out << quint32(claimedIndices < 0 ? sections : claimedIndices);
    QVector<int> order;
    for (int i = 0; i < sections; ++i)
        order << i;
    for (int i : order)
        out << qint32(i);
    out << order;
    out << QBitArray() << QHash<int, int>();
    out << qint32(100 * sections) << qint32(sections);
    out << true << false << false << false << false;
    out << qint32(0) << qint32(0) << defaultSize << qint32(20) << qint32(Qt::AlignLeft | Qt::AlignVCenter)
        << qint32(QHeaderView::Interactive);
    out << quint32(sections);
    for (int i = 0; i < sections; ++i)
        out << qint32(100) << (i == 0 ? span : qint32(1)) << qint32(QHeaderView::Interactive);
    out << qint32(1000) << false << qint32(100);
    return bytes;
}

QString storeFile()
{
    return Nurvo::Test::TestEnvironment::configHome() + QStringLiteral("/NurvoShared.conf");
}

// The store as a plain INI file, read and written apart from the dialog's own code.
QByteArray storedState()
{
    return QSettings(storeFile(), QSettings::IniFormat).value(QStringLiteral("FileDialog/Options")).toByteArray();
}

void storeState(const QByteArray& bytes)
{
    QSettings store(storeFile(), QSettings::IniFormat);
    if (bytes.isNull())
        store.remove(QStringLiteral("FileDialog/Options"));
    else
        store.setValue(QStringLiteral("FileDialog/Options"), bytes);
}

QList<QUrl> places(const NurvoFileDialog& dialog)
{
    return child<FileSideBar>(dialog, "sidebar")->urlModel()->urls();
}

QUrl url(const QString& path)
{
    return QUrl::fromLocalFile(path);
}

// Everything a record can change, as the user sees it.
struct Look
{
    int page;
    int thumbnailSize;
    int thumbnailMinimum;
    int thumbnailMaximum;
    QList<QUrl> places;
    QStringList recent;
    QString folder;
    QRect geometry;
    QList<int> splitter;
    QByteArray columns;
};

Look lookOf(const NurvoFileDialog& dialog)
{
    const auto* slider = child<HeaderWidget>(dialog, "m_Header")->findChild<QSlider*>();
    return {child<QStackedWidget>(dialog, "stackedWidget")->currentIndex(),
            dialog.ThumbnailSize(),
            slider->minimum(),
            slider->maximum(),
            places(dialog),
            child<FileDialogComboBox>(dialog, "lookInCombo")->history(),
            dialog.fileSystemModel()->rootPath(),
            dialog.geometry(),
            child<QSplitter>(dialog, "splitter")->sizes(),
            child<QTreeView>(dialog, "treeView")->header()->saveState()};
}

void expectSameLook(const Look& a, const Look& b)
{
    EXPECT_EQ(a.page, b.page);
    EXPECT_EQ(a.thumbnailSize, b.thumbnailSize);
    EXPECT_EQ(a.thumbnailMinimum, b.thumbnailMinimum);
    EXPECT_EQ(a.thumbnailMaximum, b.thumbnailMaximum);
    EXPECT_EQ(a.places, b.places);
    EXPECT_EQ(a.recent, b.recent);
    EXPECT_EQ(a.folder, b.folder);
    EXPECT_EQ(a.geometry, b.geometry);
    EXPECT_EQ(a.splitter, b.splitter);
    EXPECT_EQ(a.columns, b.columns);
}

// A complete record as a dialog writes it: geometry at `position`, the given view and folders.
Record donorRecord(const QPoint& position, NurvoFileDialog::ViewMode mode = NurvoFileDialog::List)
{
    NurvoFileDialog donor(nullptr);
    donor.move(position);
    donor.setViewMode(mode);
    const Record record = Record::decode(donor.saveState());
    return record;
}

// Caps the address space of the process for a scope, so that an allocation the record's bytes
// cannot justify fails (Qt then throws) instead of passing unseen on a machine with memory to
// spare. Sanitizer runtimes reserve terabytes of shadow memory and get no cap.
class AddressSpaceCap
{
public:
    explicit AddressSpaceCap(qint64 headroom)
    {
#ifndef NURVO_TEST_SANITIZED
        getrlimit(RLIMIT_AS, &saved);
        rlimit capped = saved;
        capped.rlim_cur = rlim_t(virtualSize() + headroom);
        active = setrlimit(RLIMIT_AS, &capped) == 0;
#else
        (void)headroom;
#endif
    }
    ~AddressSpaceCap()
    {
        if (active)
            setrlimit(RLIMIT_AS, &saved);
    }

private:
    static qint64 virtualSize()
    {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return 0;
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmSize:"))
                return line.mid(7).trimmed().split(' ').value(0).toLongLong() * 1024;
        }
        return 0;
    }
    rlimit saved{};
    bool active = false;
};

constexpr qint64 kHeadroom = qint64(1) << 30;

TEST(FileDialogStateTest, NextDialogGetsViewSliderColumnsAndPlaceBackFromTheStore)
{
    const struct
    {
        NurvoFileDialog::ViewMode mode;
        int page;
        int thumbnailSize;
        QPoint position;
    } cases[] = {
        {NurvoFileDialog::Thumbnails, 2, 173, {11, 23}},
        {NurvoFileDialog::List, 0, 256, {5, 40}},
        {NurvoFileDialog::Detail, 1, 97, {20, 27}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        storeState(QByteArray());
        QByteArray saved;
        {
            NurvoFileDialog first(nullptr);
            first.setViewMode(c.mode);
            first.header()->SetValue(c.thumbnailSize);
            QHeaderView* columns = child<QTreeView>(first, "treeView")->header();
            columns->resizeSection(1, 77 + c.page);
            columns->hideSection(3);
            columns->moveSection(4, 0);
            first.move(c.position);
            saved = first.saveState();
        }
        EXPECT_EQ(storedState(), saved);

        NurvoFileDialog next(nullptr);
        EXPECT_EQ(child<QStackedWidget>(next, "stackedWidget")->currentIndex(), c.page);
        EXPECT_EQ(next.ThumbnailSize(), c.thumbnailSize);
        EXPECT_EQ(child(next, "m_Header")->isHidden(), c.mode != NurvoFileDialog::Thumbnails);
        QHeaderView* columns = child<QTreeView>(next, "treeView")->header();
        EXPECT_EQ(columns->sectionSize(1), 77 + c.page);
        EXPECT_TRUE(columns->isSectionHidden(3));
        EXPECT_EQ(columns->visualIndex(4), 0);
        EXPECT_EQ(Record::decode(next.saveState()).columns, Record::decode(saved).columns);
        next.show();
        EXPECT_EQ(next.pos(), c.position);
        next.hide();
    }
}

TEST(FileDialogStateTest, PlacesAreStoredWithoutVolumesAndComeBackAfterTheMountedOnes)
{
    FolderTree tree;
    const QString media = tree.folder("media");
    Nurvo::Document::FileFormat::SetVolumeRoots({media});
    const QString card = tree.folder("media/CARD"), backup = tree.folder("media/BACKUP");
    const QString bookmark = tree.folder("Work/Photos");
    const QString documents = Nurvo::Locations::userDocumentsFolder(),
                  pictures = Nurvo::Locations::userPicturesFolder(), desktop = Nurvo::Locations::userDesktopFolder();
    for (const QString& folder : {documents, pictures, desktop})
        QDir().mkpath(folder);
    const QList<QUrl> stored{url(documents), url(pictures), url(desktop), url(bookmark)};
    {
        NurvoFileDialog first(nullptr);
        FileSideBar* sidebar = child<FileSideBar>(first, "sidebar");
        ASSERT_EQ(places(first),
                  (QList<QUrl>{url(backup), url(card), url(documents), url(pictures), url(desktop)}));
        sidebar->urlModel()->addUrls({url(bookmark)});
        EXPECT_EQ(Record::decode(first.saveState()).places, stored);
    }
    EXPECT_EQ(Record::decode(storedState()).places, stored);

    QDir(backup).removeRecursively();
    NurvoFileDialog next(nullptr);
    EXPECT_EQ(places(next), QList<QUrl>{url(card)} + stored);
    Nurvo::Document::FileFormat::SetVolumeRoots({});
}

TEST(FileDialogStateTest, RecentFoldersComeBackAsTheLastFiveAndTheFolderShownLastWins)
{
    FolderTree tree;
    QStringList folders;
    for (int i = 0; i < 7; ++i)
        folders << QDir::toNativeSeparators(tree.folder(QStringLiteral("R%1").arg(i)));
    const QString storedFolder = tree.folder("Stored"), shownLast = tree.folder("ShownLast");
    const Record donor = donorRecord({10, 10});

    const struct
    {
        const char* name;
        int recent;
        QString visited; // the folder shown last in this run, before the dialog is made
        QString folder;  // the folder the dialog shows
    } cases[] = {
        {"seven recent, nothing shown yet", 7, QString(), storedFolder},
        {"five recent", 5, QString(), storedFolder},
        {"three recent", 3, QString(), storedFolder},
        {"none recent, another folder shown in this run", 0, shownLast, shownLast},
        {"seven recent, another folder shown in this run", 7, shownLast, shownLast},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // The last folder of the run, shown by a dialog that is gone; an empty folder is
            // the computer, which leaves the run without a folder to prefer.
            NurvoFileDialog earlier(nullptr);
            earlier.setDirectory(c.visited);
        }
        Record record = donor;
        record.recent = folders.mid(0, c.recent);
        record.folder = storedFolder;
        storeState(record.encode());

        NurvoFileDialog next(nullptr);
        EXPECT_EQ(child<FileDialogComboBox>(next, "lookInCombo")->history(),
                  folders.mid(qMax(0, c.recent - 5), qMin(c.recent, 5)));
        EXPECT_EQ(next.fileSystemModel()->rootPath(), c.folder);
        EXPECT_EQ(NurvoFileDialog::lastVisitedDirectory(), c.folder);
        // The folder on view joins the recent folders of the next record.
        EXPECT_EQ(Record::decode(next.saveState()).recent.last(), QDir::toNativeSeparators(c.folder));
    }
}

TEST(FileDialogStateTest, CollapsedSplitterGetsThePreferredWidths)
{
    const Record donor = donorRecord({10, 30});
    NurvoFileDialog dialog(nullptr);
    auto* splitter = child<QSplitter>(dialog, "splitter");
    const int sidebarWidth = splitter->widget(0)->sizeHint().width();
    const int viewsWidth = splitter->widget(1)->sizeHint().width();
    ASSERT_GT(sidebarWidth, 0);
    ASSERT_GT(viewsWidth, 0);

    const struct
    {
        QList<int> stored;
        QList<int> least; // widths shown at least; a 0 must stay 0
    } cases[] = {
        {{0, 0}, {sidebarWidth, viewsWidth}},
        {{0, 0, 0}, {sidebarWidth, viewsWidth}},
        {{150, 450}, {150, 450}},
        {{0, 500}, {0, 500}}, // the side bar closed by the user stays closed
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.size() * 1000 + c.stored.first());
        Record record = donor;
        record.splitter = splitterState(c.stored);
        ASSERT_TRUE(dialog.restoreState(record.encode()));
        dialog.show();
        QCoreApplication::processEvents();
        const QList<int> shown = splitter->sizes();
        ASSERT_EQ(shown.size(), 2);
        for (int pane = 0; pane < 2; ++pane) {
            if (c.least[pane] == 0)
                EXPECT_EQ(shown[pane], 0) << pane;
            else
                EXPECT_GE(shown[pane], c.least[pane]) << pane;
        }
        EXPECT_EQ(splitter->handleWidth(), 2);
        dialog.hide();
    }
}

TEST(FileDialogStateTest, DamagedRecordsLeaveTheDialogAsConstructedAtTheParentsCorner)
{
    storeState(QByteArray());
    QWidget parent;
    parent.setGeometry(40, 30, 300, 200);
    Look constructed;
    {
        NurvoFileDialog fresh(&parent);
        constructed = lookOf(fresh);
    }
    ASSERT_EQ(constructed.page, 2);
    ASSERT_EQ(constructed.thumbnailSize, 96);
    ASSERT_TRUE(constructed.recent.isEmpty());

    const QByteArray good = donorRecord({10, 10}).encode();
    std::mt19937 random(20261218);
    auto randomBytes = [&](int size) {
        QByteArray bytes(size, '\0');
        for (char& b : bytes)
            b = char(random());
        return bytes;
    };
    Record foreignMagic = Record::decode(good), older = foreignMagic, newer = foreignMagic;
    foreignMagic.magic = 191;
    older.version = 2;
    newer.version = 4;
    // Lists claiming 2^31 - 1 entries with a few bytes behind.
    auto hugeList = [](int placesCount, quint32 recentCount) {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << qint32(190) << qint32(3) << splitterState({100, 300}) << quint32(placesCount);
        if (placesCount == 0)
            out << recentCount;
        out << quint32(0) << quint32(0);
        return bytes;
    };
    const QByteArray hugePlaces = hugeList(0x7fffffff, 0), hugeRecent = hugeList(0, 0x7fffffff);
    const struct
    {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray("")},
        {"foreign magic", foreignMagic.encode()},
        {"older version", older.encode()},
        {"newer version", newer.encode()},
        {"cut in the last field", good.left(good.size() - 1)},
        {"cut in the middle", good.left(good.size() / 2)},
        {"random", randomBytes(300)},
        {"random after magic and version", good.left(8) + randomBytes(300)},
        {"places count beyond the bytes", hugePlaces},
        {"recent count beyond the bytes", hugeRecent},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        storeState(c.bytes);
        NurvoFileDialog dialog(&parent);
        expectSameLook(lookOf(dialog), constructed);
        dialog.show();
        EXPECT_EQ(dialog.pos(), parent.geometry().topLeft());
        dialog.hide();
    }

    // Every cut and many more random records, straight into one dialog under a capped address
    // space: refused, with nothing applied and nothing allocated beyond what the bytes hold.
    storeState(QByteArray());
    NurvoFileDialog dialog(&parent);
    std::vector<QByteArray> damaged{hugePlaces, hugeRecent};
    for (int length = 0; length < good.size(); ++length)
        damaged.push_back(good.left(length));
    for (int i = 0; i < 200; ++i)
        damaged.push_back((i % 2 ? good.left(8) : QByteArray()) + randomBytes(int(random() % 600)));
    AddressSpaceCap cap(kHeadroom);
    for (const QByteArray& bytes : damaged) {
        SCOPED_TRACE(bytes.size());
        EXPECT_FALSE(dialog.restoreState(bytes));
        expectSameLook(lookOf(dialog), constructed);
        if (HasFailure())
            break;
    }
}

TEST(FileDialogStateTest, RefusedPartApplyOnlyWhatComesBefore)
{
    FolderTree tree;
    const QString folder = tree.folder("Folder"), place = tree.folder("Place");
    Record donor = donorRecord({15, 25}, NurvoFileDialog::List);
    donor.places = {url(place)};
    donor.recent = QStringList{folder};
    donor.folder = folder;
    donor.thumbnailSize = 200;

    enum Applied { Geometry, UpToFolder };
    const struct
    {
        const char* name;
        QByteArray splitter;
        QByteArray columns;
        Applied applied;
    } cases[] = {
        {"splitter of another widget", QByteArray("\x00\x00\x00\xfe", 4) + splitterState({1, 2}).mid(4), headerState(),
         Geometry},
        {"splitter cut short", splitterState({100, 300}).left(20), headerState(), Geometry},
        {"splitter size count beyond the bytes", splitterState({100, 300}, 0x7fffffff), headerState(), Geometry},
        // Qt would turn the splitter, or the column header into a row header counting files.
        {"splitter of the other orientation", splitterState({100, 300}, -1, Qt::Vertical), headerState(), Geometry},
        {"header of the other orientation", splitterState({100, 300}), headerState(-1, 1, 100, 5, Qt::Vertical),
         UpToFolder},
        {"header index count beyond the bytes", splitterState({100, 300}), headerState(0x7fffffff), UpToFolder},
        {"header section repeated beyond any view", splitterState({100, 300}), headerState(-1, 0x7fffffff),
         UpToFolder},
        {"header of another widget", splitterState({100, 300}), splitterState({100, 300}), UpToFolder},
        // Qt would fill the two missing columns at these sizes: beyond what its sums hold, and
        // just above the view's largest section, which it shrinks without mending its total.
        {"header default size beyond any widget", splitterState({100, 300}), headerState(-1, 1, 0x2e000064, 3),
         UpToFolder},
        {"header default size above the largest section", splitterState({100, 300}),
         headerState(-1, 1, 1048609, 3), UpToFolder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        storeState(QByteArray());
        Record record = donor;
        record.splitter = c.splitter;
        record.columns = c.columns;
        NurvoFileDialog dialog(nullptr);
        dialog.setDirectory(QString()); // nothing shown yet in this run: the stored folder counts
        const Look before = lookOf(dialog);
        {
            AddressSpaceCap cap(kHeadroom);
            EXPECT_FALSE(dialog.restoreState(record.encode()));
        }
        const Look after = lookOf(dialog);
        EXPECT_EQ(after.geometry.topLeft(), QPoint(15, 25));
        const bool all = c.applied == UpToFolder;
        EXPECT_EQ(after.places, all ? QList<QUrl>{url(place)} : before.places);
        EXPECT_EQ(after.recent, all ? QStringList{folder} : before.recent);
        EXPECT_EQ(after.folder, all ? folder : before.folder);
        // Never the view mode or the thumbnail size after a refused part.
        EXPECT_EQ(after.page, before.page);
        EXPECT_EQ(after.thumbnailSize, before.thumbnailSize);
        EXPECT_EQ(after.columns, before.columns);
        EXPECT_EQ(child<QSplitter>(dialog, "splitter")->orientation(), Qt::Horizontal);
        EXPECT_EQ(child<QTreeView>(dialog, "treeView")->header()->orientation(), Qt::Horizontal);
    }

    // The same record with sound parts is taken whole.
    Record sound = donor;
    sound.splitter = splitterState({100, 300});
    sound.columns = headerState();
    NurvoFileDialog dialog(nullptr);
    EXPECT_TRUE(dialog.restoreState(sound.encode()));
    EXPECT_EQ(lookOf(dialog).page, 0);
    EXPECT_EQ(dialog.ThumbnailSize(), 200);
    // And what the dialog then saves is taken whole again.
    EXPECT_TRUE(dialog.restoreState(dialog.saveState()));
}

}  // namespace FileDialogStateTestFile
} // namespace

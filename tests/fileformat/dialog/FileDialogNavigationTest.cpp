// The own file dialog's navigation: the back and forward list, the folder on view, the
// completion prefix, "$" names, the parent and the computer, and the volumes of the side bar
// following the mount table.
#include "DialogTestSupport.h"
#include "FileDialogTestSupport.h"
#include "fileformat/dialog/FileSideBar.h"
#include "fileformat/dialog/FileUrlModel.h"
#include "fileformat/dialog/MountWatcher.h"
#include "fileformat/dialog/MountedVolumes.h"
#include "fileformat/dialog/NurvoFileDialog.h"
#include "fileformat/dialog/NurvoFileSystemModel.h"
#include "services/app/Locations.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDir>
#include <QListView>
#include <QSignalSpy>
#include <QToolButton>

#include <gtest/gtest.h>

using Nurvo::Document::FileFormat::FileSideBar;
using Nurvo::Document::FileFormat::MountWatcher;
using Nurvo::Document::FileFormat::NurvoFileDialog;
using Nurvo::Document::FileFormat::NurvoFileSystemModel;
using Nurvo::Test::FolderTree;

namespace {
namespace FileDialogNavigationTestFile {

// Finds a button by its object name. The callers dereference the result at once, so the name
// passed in has to match one the dialog gives its buttons.
QToolButton* button(const NurvoFileDialog& dialog, const char* name)
{
    return dialog.findChild<QToolButton*>(QLatin1String(name));
}

// Reads the URLs from the side bar's model rather than from painted rows. The comparisons against
// it are therefore about content and order together.
QList<QUrl> places(const NurvoFileDialog& dialog)
{
    return dialog.findChild<FileSideBar*>(QStringLiteral("sidebar"))->urlModel()->urls();
}

QUrl url(const QString& path)
{
    return QUrl::fromLocalFile(path);
}

// One dialog runs through the whole table, so each row starts from the state the row before it
// left. Rows cannot be reordered or dropped without working out the later ones again.
TEST(FileDialogNavigationTest, HistoryDropsTheForwardPartWhenANewFolderIsShown)
{
    FolderTree tree;
    const QString a = tree.folder("A"), b = tree.folder("B"), c = tree.folder("C"), d = tree.folder("D");
    NurvoFileDialog dialog(nullptr);

    struct Step
    {
        const char* action; // "show <folder>", "back", "forward"
        QStringList history;
        // Index into the history of the entry on view. After "show C" the list is {a, b, c} at 2
        // and "back" moves to 1. "show D" then cuts c off behind index 1 and appends d, giving {a,
        // b, d} at 2.
        int location;
        // Expected state of the two buttons: back is enabled while the location is above 0,
        // forward while it is below the last index. At location 1 of three entries both are
        // enabled.
        bool back, forward;
    };
    const Step steps[] = {
        {"show A", {a}, 0, false, false},
        {"show A", {a}, 0, false, false}, // the same folder twice: one entry
        {"show B", {a, b}, 1, true, false},
        {"show C", {a, b, c}, 2, true, false},
        {"back", {a, b, c}, 1, true, true},
        {"show D", {a, b, d}, 2, true, false},
        {"back", {a, b, d}, 1, true, true},
        {"back", {a, b, d}, 0, false, true},
        {"back", {a, b, d}, 0, false, true}, // nothing before the first
        {"forward", {a, b, d}, 1, true, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.action);
        const QString action = QLatin1String(s.action);
        // The five characters of "show " are cut off, so "show A" leaves "A", which is looked up
        // in the scratch tree. The two other actions go through the dialog's slots by name and run
        // before invokeMethod returns, since dialog and test share a thread.
        if (action.startsWith("show "))
            dialog.setDirectory(tree.path(action.mid(5)));
        else if (action == "back")
            QMetaObject::invokeMethod(&dialog, "_q_navigateBackward");
        else
            QMetaObject::invokeMethod(&dialog, "_q_navigateForward");
        EXPECT_EQ(dialog.navigationHistory(), s.history);
        EXPECT_EQ(dialog.navigationLocation(), s.location);
        EXPECT_EQ(button(dialog, "backButton")->isEnabled(), s.back);
        EXPECT_EQ(button(dialog, "forwardButton")->isEnabled(), s.forward);
        // Ties the list to what is on view: moving the location without changing the folder, or
        // the reverse, fails here even when the list and the buttons are right.
        EXPECT_EQ(dialog.directory().path(), dialog.navigationHistory().at(s.location));
    }
}

// Two dialogs are needed because the last visited folder is static and shared by them. The second
// moves it to b, which makes it visible that the first sets it back to a although its own folder
// does not change.
TEST(FileDialogNavigationTest, ShowingTheFolderOnViewChangesNothingButTheLastVisitedFolder)
{
    FolderTree tree;
    const QString a = tree.folder("A"), b = tree.folder("B");
    NurvoFileDialog first(nullptr), second(nullptr);
    first.setDirectory(a);
    second.setDirectory(b);
    // Without this starting value the last expectation would hold even if the repeated
    // setDirectory did nothing at all.
    ASSERT_EQ(NurvoFileDialog::lastVisitedDirectory(), b);

    // The spies are attached after the first change to A, so they count only what the repeated
    // call emits.
    QSignalSpy rootChanges(first.fileSystemModel(), SIGNAL(rootPathChanged(QString)));
    QSignalSpy pathChanges(&first, SIGNAL(pathChanged(QString)));
    first.setDirectory(a);
    EXPECT_EQ(rootChanges.count(), 0);
    EXPECT_EQ(pathChanges.count(), 0);
    EXPECT_EQ(first.navigationHistory(), QStringList{a});
    EXPECT_EQ(NurvoFileDialog::lastVisitedDirectory(), a);
}

TEST(FileDialogNavigationTest, CompletionPrefixIsTheFolderWithOneTrailingSlash)
{
    FolderTree tree;
    const QString a = tree.folder("A");
    // Both spellings must end as "A/": the slash is added to the first and not doubled for the
    // second. Each gets a fresh dialog, because in a shared one the second would be the folder
    // already on view.
    for (const QString& given : {a, a + "/"}) {
        SCOPED_TRACE(given.toStdString());
        NurvoFileDialog dialog(nullptr);
        dialog.setDirectory(given);
        EXPECT_EQ(dialog.pathCompleter()->completionPrefix(), a + "/");
        const auto* list = dialog.findChild<QListView*>(QStringLiteral("listView"));
        // The view's root carries the path without the slash; only the completion prefix has it.
        EXPECT_EQ(list->rootIndex().data(NurvoFileSystemModel::FilePathRole).toString(), a);
    }
}

TEST(FileDialogNavigationTest, EnvironmentNamesAreLookedUpWholeWithoutAShell)
{
    // The environment accepts a name with a slash in it, while a shell would expand $HOME and
    // append "/Pictures". The odd value therefore tells a lookup of the whole name from an
    // expansion of its first part.
    qputenv("HOME/Pictures", "a variable of that whole name");
    qunsetenv("NURVO_TEST_UNSET_VARIABLE");
    const QString home = QString::fromLocal8Bit(qgetenv("HOME"));
    // With an empty HOME the "$HOME" row would look the same as the rows for variables that are
    // not set.
    ASSERT_FALSE(home.isEmpty());
    // Text without a leading "$", and "$" alone, come back unchanged. Anything else after the "$"
    // is taken as one name, so "$HOME;ls" asks for a variable called "HOME;ls" and gives an empty
    // string, as does "$(touch x)".
    const struct
    {
        const char* text;
        QString expected;
    } cases[] = {
        {"$HOME", home},
        {"$HOME/Pictures", "a variable of that whole name"},
        {"$", "$"},
        {"", ""},
        {"/usr/share", "/usr/share"},
        {"HOME", "HOME"},
        {"$NURVO_TEST_UNSET_VARIABLE", ""},
        {"$(touch x)", ""},
        {"$HOME;ls", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(NurvoFileDialog::getEnvironmentVariable(QString::fromUtf8(c.text)), c.expected);
    }
    // The environment belongs to the process, so the variable would otherwise still be there for
    // the tests that run later.
    qunsetenv("HOME/Pictures");
}

TEST(FileDialogNavigationTest, ParentStopsAtTheRootAndTheComputerShowsTheRootsEntries)
{
    FolderTree tree;
    const QString a = tree.folder("A/B");
    NurvoFileDialog dialog(nullptr);
    // The spy is attached before the first setDirectory on purpose: the count of 1 further down
    // shows that the step to the parent emits the signal and setDirectory does not.
    QSignalSpy entered(&dialog, SIGNAL(directoryEntered(QString)));

    dialog.setDirectory(a);
    QMetaObject::invokeMethod(&dialog, "_q_navigateToParent");
    EXPECT_EQ(dialog.directory().path(), tree.path("A"));
    ASSERT_EQ(entered.count(), 1);
    // Taking the entry out empties the spy, so the count of 0 at the root speaks only of what
    // happens from here on.
    EXPECT_EQ(entered.takeFirst().at(0).toString(), tree.path("A"));

    dialog.setDirectory(QStringLiteral("/"));
    // Kept to show that asking for the parent of "/" adds no history entry, not even a second "/".
    const QStringList before = dialog.navigationHistory();
    QMetaObject::invokeMethod(&dialog, "_q_navigateToParent");
    EXPECT_EQ(dialog.directory().path(), QStringLiteral("/"));
    EXPECT_EQ(dialog.navigationHistory(), before);
    EXPECT_EQ(entered.count(), 0);

    // The computer: a place with an empty path.
    QMetaObject::invokeMethod(&dialog, "_q_goToUrl", Q_ARG(QUrl, QUrl::fromLocalFile(QString())));
    EXPECT_TRUE(dialog.fileSystemModel()->rootPath().isEmpty());
    // The reference list comes straight from the disk. It holds folders only and leaves out hidden
    // ones, which is why the loop below also accepts a path that is a file.
    const QStringList rootFolders = QDir(QStringLiteral("/")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    const auto* list = dialog.findChild<QListView*>(QStringLiteral("listView"));
    QStringList shown;
    // The rows arrive some time after the change, so they are polled until two well-known folders
    // are there. The list is cleared on each poll, and the last poll's rows are used for the
    // failure message and the loop below.
    ASSERT_TRUE(Nurvo::Test::waitFor([&] {
        shown.clear();
        for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row)
            shown << list->model()->index(row, 0, list->rootIndex()).data(NurvoFileSystemModel::FilePathRole).toString();
        return shown.contains(QStringLiteral("/usr")) && shown.contains(QStringLiteral("/tmp"));
    })) << shown.join(' ').toStdString();
    // mid(1) takes off the leading slash, so "/usr" is compared as "usr", the form entryList
    // gives.
    for (const QString& path : shown)
        EXPECT_TRUE(rootFolders.contains(path.mid(1)) || QFileInfo(path).isFile()) << path.toStdString();
    // And the computer has no parent either.
    QMetaObject::invokeMethod(&dialog, "_q_navigateToParent");
    EXPECT_TRUE(dialog.fileSystemModel()->rootPath().isEmpty());
}

// A mount table of the removable-media folder `media` holding `names`.
QByteArray mountTable(const QString& media, const QStringList& names)
{
    // The lines follow the layout of Linux's mountinfo. The root file system has id 22 and each
    // volume names 22 as its parent. For {"A", "B"} the volumes get ids 40 and 41. Names are
    // written as they are, so they must hold no space, which separates the fields.
    QByteArray table = "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n";
    int id = 40;
    for (const QString& name : names)
        table += QByteArray::number(id++) + " 22 8:17 / " + (media + "/" + name).toUtf8()
            + " rw,nosuid shared:9 - vfat /dev/sdb1 rw\n";
    return table;
}

struct Volumes
{
    Volumes() : media(tree.folder("media"))
    {
        Nurvo::Document::FileFormat::SetVolumeRoots({media});
    }
    // The roots are held outside this object, so the scratch folder is taken out again before the
    // tree it lies in goes away.
    ~Volumes() { Nurvo::Document::FileFormat::SetVolumeRoots({}); }

    // A volume needs both its folder on disk and its row in the table, so the two are added
    // together here and removed together in unmount().
    void mount(const QString& name)
    {
        tree.folder("media/" + name);
        mounted << name;
    }
    void unmount(const QString& name)
    {
        QDir(tree.path("media/" + name)).removeRecursively();
        mounted.removeAll(name);
    }
    // The mount source the dialog follows, over this table, wired as the dialog wires its own.
    void watch(NurvoFileDialog& dialog)
    {
        // The reader runs over `mounted` anew each time it is called, so later mounts and unmounts
        // show up without a new watcher. It captures this object, which owns the watcher and so
        // outlives it.
        watcher = std::make_unique<MountWatcher>(nullptr, [this] { return mountTable(media, mounted); },
                                                 QStringList{media});
        // The mount signal carries the path of the new volume, the unmount signal carries nothing.
        // The dialog has to find out by itself which of its rows are gone.
        QObject::connect(watcher.get(), SIGNAL(volumeMounted(QString)), &dialog, SLOT(OnVolumeMounted(QString)));
        QObject::connect(watcher.get(), SIGNAL(volumeUnmounted()), &dialog, SLOT(OnVolumeUnmounted()));
    }
    QString volume(const QString& name) const { return media + "/" + name; }

    // Declared before `media`, which the constructor fills from it; members are initialised in the
    // order of declaration.
    FolderTree tree;
    QString media;
    QStringList mounted;
    std::unique_ptr<MountWatcher> watcher;
};

// CARD is mounted first but BACKUP is expected first, so the places do not follow the order of
// mounting. The dialog is built after both mounts and no watcher is attached: this is the list it
// starts with.
TEST(FileDialogNavigationTest, PlacesStartWithTheVolumesThenTheStandardFolders)
{
    Volumes volumes;
    volumes.mount("CARD");
    volumes.mount("BACKUP");
    NurvoFileDialog dialog(nullptr);
    const QList<QUrl> expected{url(volumes.volume("BACKUP")), url(volumes.volume("CARD")),
                               url(Nurvo::Locations::userDocumentsFolder()),
                               url(Nurvo::Locations::userPicturesFolder()),
                               url(Nurvo::Locations::userDesktopFolder())};
    EXPECT_EQ(places(dialog), expected);
}

TEST(FileDialogNavigationTest, MountedVolumesJoinTheLeadingVolumes)
{
    Volumes volumes;
    const QString docs = volumes.tree.folder("Documents"), pics = volumes.tree.folder("Pictures");
    volumes.mount("A");
    volumes.mount("B");
    const QString a = volumes.volume("A"), b = volumes.volume("B"), c = volumes.volume("C");
    // A new volume goes behind the unbroken run of volumes at the start of the list. With {docs,
    // a, pics} that run is empty, so C lands in front of docs although A stands further down.
    const struct
    {
        const char* name;
        QList<QUrl> before;
        QList<QUrl> after;
    } cases[] = {
        {"after the volumes", {url(a), url(b), url(docs), url(pics)}, {url(a), url(b), url(c), url(docs), url(pics)}},
        {"no leading volume", {url(docs), url(a), url(pics)}, {url(c), url(docs), url(a), url(pics)}},
        {"only volumes", {url(a)}, {url(a), url(c)}},
        {"empty list", {}, {url(c)}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        NurvoFileDialog dialog(nullptr);
        // The watcher is made while C is not mounted, so the check below meets C as a change
        // against A and B.
        volumes.watch(dialog);
        dialog.findChild<FileSideBar*>(QStringLiteral("sidebar"))->urlModel()->setUrls(k.before);
        volumes.mount("C");
        volumes.watcher->checkMounts();
        EXPECT_EQ(places(dialog), k.after);
        // Puts the fixture back to A and B; the next round again needs C to be new.
        volumes.unmount("C");
    }
}

TEST(FileDialogNavigationTest, UnmountRemovesOnlyVolumesThatAreGone)
{
    Volumes volumes;
    volumes.mount("A");
    volumes.mount("B");
    const QString docs = volumes.tree.folder("Documents");
    // Lies in B's folder and disappears from disk along with it, yet its place must stay: a
    // missing folder alone is no reason to drop a row.
    const QString insideB = volumes.tree.folder("media/B/Photos");
    NurvoFileDialog dialog(nullptr);
    volumes.watch(dialog);
    const QString a = volumes.volume("A"), b = volumes.volume("B");
    dialog.findChild<FileSideBar*>(QStringLiteral("sidebar"))
        ->urlModel()
        ->setUrls({url(a), url(b), url(insideB), url(docs), url(volumes.media)});

    volumes.unmount("B");
    volumes.watcher->checkMounts();
    // The bookmark inside B and the removable-media folder itself are no volume rows.
    EXPECT_EQ(places(dialog), (QList<QUrl>{url(a), url(insideB), url(docs), url(volumes.media)}));

    volumes.unmount("A");
    volumes.watcher->checkMounts();
    EXPECT_EQ(places(dialog), (QList<QUrl>{url(insideB), url(docs), url(volumes.media)}));
}

// The folder each view of the dialog shows, as the path of its root index.
QStringList viewRoots(const NurvoFileDialog& dialog)
{
    QStringList roots;
    // The order here is the order of the returned list, and a caller compares it with a list of
    // three paths.
    for (const char* name : {"listView", "treeView", "thumbView"}) {
        const auto* view = dialog.findChild<QAbstractItemView*>(QLatin1String(name));
        // An invalid root index stands for the computer, which has no path to read. The text in
        // parentheses cannot be mistaken for a folder's path.
        roots << (view->rootIndex().isValid() ? view->rootIndex().data(NurvoFileSystemModel::FilePathRole).toString()
                                              : QStringLiteral("(the computer)"));
    }
    return roots;
}

TEST(FileDialogNavigationTest, AQuickSecondFolderChangeLeavesEveryViewOnThatFolder)
{
    FolderTree tree;
    const QString parent = tree.folder("Parent"), child = tree.folder("Parent/Child");
    for (const char* name : {"Parent/One", "Parent/Two", "Parent/Child/Inner"})
        tree.folder(QLatin1String(name));
    const QString start = tree.folder("Start");

    const struct
    {
        const char* mode;
        QString first, second;
        bool onListing; // the second change the moment the first folder's listing lands
        // Parent holds Child, One and Two, hence 3 rows; Child holds only Inner, hence 1. The
        // counts differ so that rows left over from the first folder are noticed.
        int rows;       // entries of the second folder
    } cases[] = {
        {"listModeButton", parent, child, true, 1},
        {"detailModeButton", parent, child, true, 1},
        {"thumbModeButton", parent, child, true, 1},
        {"listModeButton", parent, child, false, 1},
        {"listModeButton", child, parent, true, 3},
        {"detailModeButton", child, parent, true, 3},
        {"thumbModeButton", child, parent, true, 3},
        {"listModeButton", child, parent, false, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + (c.onListing ? " on the listing: " : " at once: ")
                     + QFileInfo(c.first).fileName().toStdString() + " > " + QFileInfo(c.second).fileName().toStdString());
        NurvoFileDialog dialog(nullptr);
        ASSERT_TRUE(Nurvo::Test::showAndActivate(dialog));
        button(dialog, c.mode)->click();
        // Starting from an empty folder with 0 rows means that rows seen later belong to one of
        // the two folders under test.
        ASSERT_TRUE(Nurvo::Test::showFolder(dialog, start, 0));
        bool changed = false;
        if (c.onListing) {
            // The dialog is the context object, so the handler runs in the dialog's thread
            // whichever thread emits the signal.
            QObject::connect(&dialog.fileSystemModel()->gatherer(),
                             &Nurvo::Document::FileFormat::NurvoFileInfoGatherer::newListOfFiles, &dialog,
                             [&](const QString& path) {
                                 if (!changed && path == c.first) {
                                     // Set before the folder changes, so that another listing of
                                     // the first folder, even one arriving during setDirectory,
                                     // does not trigger a second change.
                                     changed = true;
                                     dialog.setDirectory(c.second);
                                 }
                             });
            dialog.setDirectory(c.first);
            ASSERT_TRUE(Nurvo::Test::waitFor([&] { return changed; }));
        } else {
            // No events are processed between the two calls, so the second change comes before
            // anything the first one has queued is delivered.
            dialog.setDirectory(c.first);
            dialog.setDirectory(c.second);
        }
        EXPECT_TRUE(Nurvo::Test::waitFor([&] { return Nurvo::Test::viewRows(dialog) == c.rows; }))
            << Nurvo::Test::viewRows(dialog);
        // Let the listings and sorts still pending land.
        Nurvo::Test::waitFor([] { return false; }, 200);
        // Checked after the extra wait because a late listing of the first folder could still pull
        // a view back to it; the row count is taken again for the same reason.
        EXPECT_EQ(dialog.directory().path(), c.second);
        EXPECT_EQ(viewRoots(dialog), QStringList({c.second, c.second, c.second}));
        EXPECT_EQ(Nurvo::Test::viewRows(dialog), c.rows);
    }
}

}  // namespace FileDialogNavigationTestFile
} // namespace

// The own file dialog's work on the file system and on its menus, on the test X server under the
// application object: deleting with its question and its report of what stayed, new folders,
// the views' context menu, the detail header's column menu, the sort menu, the lost-data notice
// and the extended log in the home folder.
#include "DialogTestSupport.h"
#include "FileDialogTestSupport.h"
#include "fileformat/dialog/NurvoFileDialog.h"
#include "fileformat/dialog/NurvoFileSystemModel.h"
#include "services/app/NurvoApplication.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QWindow>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <thread>

using Nurvo::Document::FileFormat::NurvoFileDialog;
using Nurvo::Document::FileFormat::NurvoFileSystemModel;
using Nurvo::Test::FolderTree;
using Nurvo::Test::child;
using Nurvo::Test::showAndActivate;

namespace {

// Turns a path into its row in the dialog's model. Tests that select, click or compare through it
// do not depend on where sorting has put the item.
QModelIndex indexOf(const NurvoFileDialog& dialog, const QString& path)
{
    return dialog.fileSystemModel()->index(path);
}

// Answers the message boxes that come up while it lives, in order, and keeps their texts.
class BoxAnswers
{
public:
    // Has to exist before the key press that raises a box. A modal box runs its own event loop and
    // holds the test's code up, so the answer can only come from a timer firing inside that loop.
    explicit BoxAnswers(std::deque<QMessageBox::StandardButton> answers) : answers_(std::move(answers))
    {
        poll_.setInterval(10);
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // A box that is not on screen yet is left for the next tick, ten milliseconds later.
            if (!box || !box->isVisible())
                return;
            texts << box->text();
            details << box->detailedText();
            // A box beyond the planned ones is rejected rather than left open, which would hang
            // the test. Its text has been kept by then, so the test still sees that it came up.
            if (answers_.empty()) {
                box->reject();
                return;
            }
            QAbstractButton* button = box->button(answers_.front());
            // Taken off before the click, because the click can bring up the next box, and that
            // one must meet the next answer.
            answers_.pop_front();
            if (button)
                button->click();
            else
                box->reject();
        });
        poll_.start();
    }

    // Entry i here and entry i of `details` belong to the same box, since both are appended
    // together.
    QStringList texts;
    QStringList details;

private:
    std::deque<QMessageBox::StandardButton> answers_;
    QTimer poll_;
};

// Opens a popup menu with `open` and runs `inside` on it before closing it; false when no
// menu came up.
bool onMenu(const std::function<void()>& open, const std::function<void(QMenu*)>& inside)
{
    // The menu may hold the code up inside open() until it closes, so the work on it is done by a
    // timer that is started first. When open() returns at once, the wait after it gives the timer
    // its chance.
    bool seen = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible())
            return;
        // Stopped before the callback, which may process events itself; another tick would then
        // run it a second time on the same menu.
        poll.stop();
        seen = true;
        inside(menu);
        // A callback that clicked an entry has usually closed the menu already; one that only
        // looked at it has not.
        if (menu->isVisible())
            menu->close();
    });
    poll.start();
    open();
    // Ends when the menu has been seen and no popup is left, or at the time limit. In the second
    // case `seen` tells the caller whether a menu came up at all.
    Nurvo::Test::waitFor([&] { return seen && !QApplication::activePopupWidget(); }, 5000);
    return seen;
}

// A right click through the window, as the platform delivers it (the context menu comes with
// the press).
void rightClick(QWidget* widget, const QPoint& position)
{
    // A widget has a window handle only once its window has been created, so the dialog must be
    // shown before this is called. The position is given in the widget's own coordinates and
    // mapped to the window's.
    QWindow* window = widget->window()->windowHandle();
    QTest::mouseClick(window, Qt::RightButton, Qt::NoModifier, widget->mapTo(widget->window(), position));
}

// Clicks the menu's entry of that text; false when there is none.
bool clickEntry(QMenu* menu, const QString& text)
{
    // The text is compared as stored, with the ampersand that marks the shortcut letter: "Show
    // &hidden files" matches, the text as displayed does not.
    for (QAction* action : menu->actions()) {
        if (action->text() == text) {
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
            return true;
        }
    }
    return false;
}

// The name editor open in the view, if any.
QLineEdit* openEditor(const QAbstractItemView* view)
{
    // A closed editor is hidden first and deleted later, so hidden ones can still be among the
    // children and must not be taken for an open one.
    for (QLineEdit* editor : view->viewport()->findChildren<QLineEdit*>())
        if (editor->isVisible())
            return editor;
    return nullptr;
}

// The names of the rows under the view's root, top to bottom.
QStringList rowNames(const QAbstractItemView* view)
{
    QStringList names;
    // Rows are counted below the view's root index, so the names are those of the folder on view,
    // in the model's current sort order.
    const QModelIndex root = view->rootIndex();
    for (int row = 0; row < view->model()->rowCount(root); ++row)
        names << view->model()->index(row, 0, root).data().toString();
    return names;
}

// A shown dialog over a scratch folder.
struct ShownFolder
{
    // Sets up the dialog but does not show it, which leaves a test time to fill or lock the folder
    // first. The fixed size keeps room in the views for the clicks the tests aim near their edges.
    explicit ShownFolder(NurvoFileDialog::ViewMode mode = NurvoFileDialog::List)
    {
        dialog.resize(900, 600);
        dialog.setViewMode(mode);
    }
    // A case may have locked the folder; the scratch tree must stay removable.
    ~ShownFolder() { QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); }
    // `rows` is the number of entries the folder is expected to list: hidden files are not counted
    // while they are filtered out, nor is anything inside subfolders. False when the window does
    // not come up or the folder does not show that many.
    bool show(int rows)
    {
        return showAndActivate(dialog) && Nurvo::Test::showFolder(dialog, folder, rows);
    }
    QString path(const QString& name) const { return folder + QLatin1Char('/') + name; }

    // The order of these members matters: the folder is made from the tree, and the dialog,
    // declared last, is destroyed first, while the folder it shows is still there.
    FolderTree tree;
    QString folder = tree.folder(QStringLiteral("Shown"));
    NurvoFileDialog dialog{nullptr};
};

// Null when the test program runs under another kind of application object. The log test asserts
// on it before it touches the settings.
NurvoApplication* app()
{
    return qobject_cast<NurvoApplication*>(QCoreApplication::instance());
}

} // namespace

TEST(FileDialogOpsTest, DeleteAsksNamingWhatGoesAndReportsWhatStayed)
{
    // The expectations compare English sentences, so the English texts must be loaded before a box
    // is built.
    ASSERT_TRUE(Nurvo::Test::installEnglishCatalogue());
    using B = QMessageBox::StandardButton;
    struct Case
    {
        const char* name;
        QStringList selected;
        // One answer per box in the order they come up: the question first, then the report. The
        // locked folder has a report only, so its single Ok belongs to that.
        std::deque<B> answers;
        NurvoFileDialog::Options options;
        bool lockedFolder; // the shown folder may not be changed
        // Paths relative to the shown folder, as the hook below cuts them.
        QStringList failing; // removals that fail
        QStringList question; // lines of the question; empty: no question
        QStringList report; // lines of the report; empty: no report
        QStringList gone;
    };
    const QString subLine = QStringLiteral("Sub (folder, with everything in it)");
    // In "each failure is named" the removal of Sub/inner.txt fails, so Sub cannot go either. The
    // report names Sub, the selected item, and not the file inside it; a.txt is still deleted. One
    // failure does not stop the others.
    const Case cases[] = {
        {"No deletes nothing", {"a.txt", "Sub"}, {B::No}, {}, false, {}, {"a.txt", subLine}, {}, {}},
        {"Yes deletes files and whole folders", {"a.txt", "Sub"}, {B::Yes}, {}, false, {}, {"a.txt", subLine}, {},
         {"a.txt", "Sub", "Sub/inner.txt"}},
        {"each failure is named", {"a.txt", "b.txt", "Sub"}, {B::Yes, B::Ok}, {}, false, {"b.txt", "Sub/inner.txt"},
         {"a.txt", "b.txt", subLine}, {"These items could not be deleted:", "b.txt", "Sub"}, {"a.txt"}},
        {"a folder that may not be changed stops the delete", {"a.txt", "b.txt"}, {B::Ok}, {}, true, {}, {},
         {"These items could not be deleted:", "a.txt", "b.txt"}, {}},
        {"read-only dialog deletes nothing", {"a.txt", "Sub"}, {}, NurvoFileDialog::ReadOnly, false, {}, {}, {}, {}},
        {"a link to a folder goes alone", {"Link"}, {B::Yes}, {}, false, {}, {"Link"}, {}, {"Link"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShownFolder shown;
        Nurvo::Test::writeFile(shown.path("a.txt"), 3);
        Nurvo::Test::writeFile(shown.path("b.txt"), 3);
        shown.tree.folder("Shown/Sub");
        Nurvo::Test::writeFile(shown.path("Sub/inner.txt"), 3);
        // The link points to a folder beside it, so the last case can show that deleting the link
        // leaves Sub and its inner.txt in place.
        ASSERT_TRUE(QFile::link(shown.path("Sub"), shown.path("Link")));
        if (c.lockedFolder) {
            // Entries can be removed only from a folder that may be written to. The lock comes
            // after the files are made, since afterwards none could be added.
            ASSERT_TRUE(QFile::setPermissions(shown.folder, QFile::ReadOwner | QFile::ExeOwner));
        }
        // This mode lets several items be selected at once, which most of the cases need.
        shown.dialog.setFileMode(QFileDialog::ExistingFiles);
        shown.dialog.setOptions(c.options);
        // Four rows: a.txt, b.txt, Sub and Link. The file inside Sub is not a row of this folder.
        ASSERT_TRUE(shown.show(4));
        auto* view = child<QAbstractItemView>(shown.dialog, "listView");
        // Select adds to what is selected already, so the names of a case build up one after the
        // other.
        for (const QString& name : c.selected)
            view->selectionModel()->select(indexOf(shown.dialog, shown.path(name)),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // Copies for the hook, which the model class keeps statically; capturing by value means it
        // does not depend on this round's variables.
        const QStringList failing = c.failing;
        const QString root = shown.folder;
        // A true result makes that removal fail. The folder and its slash are cut off, so the path
        // of the file inside Sub becomes "Sub/inner.txt", the form used in `failing`.
        NurvoFileSystemModel::setRemoveFailureHook(
            [failing, root](const QString& path) { return failing.contains(path.mid(root.size() + 1)); });
        // A shared_ptr calls its deleter even when it holds a null pointer, so the hook is taken
        // out however this round ends, including the early return of a failed ASSERT.
        const std::shared_ptr<void> unhook(nullptr, [](void*) { NurvoFileSystemModel::setRemoveFailureHook({}); });

        BoxAnswers answers(c.answers);
        view->setFocus();
        // The key goes to the view, and a window system may grant the focus only after some events
        // have been processed.
        ASSERT_TRUE(Nurvo::Test::waitFor([&] { return view->hasFocus(); }));
        QTest::keyClick(view, Qt::Key_Delete);

        // The boxes are read straight after the key press, so both question and report must have
        // been answered within it. This copy is used up below, and whatever remains at the end is
        // a box that should not have come.
        QStringList boxes = answers.texts;
        if (!c.question.isEmpty()) {
            ASSERT_FALSE(boxes.isEmpty());
            const QStringList lines = boxes.takeFirst().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            EXPECT_EQ(lines.first(), QStringLiteral("Do you want to delete these items?"));
            // One more than the names, for the sentence that asks. The count also catches a line
            // that the case does not list.
            EXPECT_EQ(lines.size(), c.question.size() + 1) << lines.join(" | ").toStdString();
            for (const QString& line : c.question)
                EXPECT_TRUE(lines.contains(line)) << line.toStdString();
        }
        if (!c.report.isEmpty()) {
            ASSERT_EQ(boxes.size(), 1);
            const QStringList lines = boxes.takeFirst().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            // The names start after the heading. With a locked folder a sentence about the folder
            // stands before that heading, so the heading is searched for rather than taken to be
            // the first line.
            const QStringList named = lines.mid(lines.indexOf(c.report.first()) + 1);
            EXPECT_EQ(named.size(), c.report.size() - 1) << lines.join(" | ").toStdString();
            for (const QString& line : c.report.mid(1))
                EXPECT_TRUE(named.contains(line)) << line.toStdString();
            // Works in both directions: the sentence about the folder must be there when the
            // folder is locked and absent when single removals fail.
            EXPECT_EQ(lines.first().startsWith(QStringLiteral("The folder ")), c.lockedFolder)
                << lines.first().toStdString();
        }
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(" | ").toStdString();

        for (const char* name : {"a.txt", "b.txt", "Sub", "Sub/inner.txt", "Link"}) {
            const bool expectGone = c.gone.contains(QLatin1String(name));
            const QFileInfo info(shown.path(name));
            // exists() follows a link, so it is false for one whose target is gone. That happens
            // when Sub is deleted and Link stays, and isSymLink() still finds the link then.
            EXPECT_EQ(info.exists() || info.isSymLink(), !expectGone) << name;
        }
    }
}

TEST(FileDialogOpsTest, LongDeleteListsStayShortAndKeepEveryNameInTheDetails)
{
    ShownFolder shown;
    Nurvo::Test::writeFiles(shown.folder, 12);
    shown.dialog.setFileMode(QFileDialog::ExistingFiles);
    ASSERT_TRUE(shown.show(12));
    auto* view = child<QAbstractItemView>(shown.dialog, "listView");
    view->selectAll();
    // With No as the answer the files stay, which the row count at the end confirms.
    BoxAnswers answers({QMessageBox::No});
    view->setFocus();
    ASSERT_TRUE(Nurvo::Test::waitFor([&] { return view->hasFocus(); }));
    QTest::keyClick(view, Qt::Key_Delete);

    ASSERT_EQ(answers.texts.size(), 1);
    const QStringList lines = answers.texts.first().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The question, ten names and one closing line. Of the 12 files 10 are named, which leaves the
    // "2 more".
    EXPECT_EQ(lines.size(), 1 + 10 + 1);
    EXPECT_EQ(lines.last(), QStringLiteral("and 2 more"));
    // Blank lines are not skipped here, so a newline after the last name would make 13 parts and
    // fail the count.
    const QStringList details = answers.details.first().split(QLatin1Char('\n'));
    EXPECT_EQ(details.size(), 12);
    // The number is padded to four digits: 0 gives f0000.txt and 11 gives f0011.txt.
    for (int i = 0; i < 12; ++i)
        EXPECT_TRUE(details.contains(QStringLiteral("f%1.txt").arg(i, 4, 10, QLatin1Char('0')))) << i;
    EXPECT_EQ(Nurvo::Test::viewRows(shown.dialog), 12);
}

TEST(FileDialogOpsTest, NewFolderTakesTheFirstFreeNumberAndIsEdited)
{
    struct Case
    {
        const char* name;
        NurvoFileDialog::ViewMode view;
        QStringList existing;
        bool folderGone; // the shown folder vanished behind the dialog's back
        QString created; // empty: none
    };
    // The plain name counts as the first number and the next one tried is 2. With "New Folder" and
    // "New Folder2" taken the result is "New Folder3"; with only "New Folder2" taken the plain
    // name is free and is used.
    const Case cases[] = {
        {"empty folder", NurvoFileDialog::List, {}, false, "New Folder"},
        {"one taken", NurvoFileDialog::Detail, {"New Folder"}, false, "New Folder2"},
        {"two taken", NurvoFileDialog::Thumbnails, {"New Folder", "New Folder2"}, false, "New Folder3"},
        {"the plain name is free", NurvoFileDialog::List, {"New Folder2"}, false, "New Folder"},
        {"mkdir fails", NurvoFileDialog::List, {"New Folder"}, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShownFolder shown(c.view);
        Nurvo::Test::writeFile(shown.path("a.txt"), 1);
        for (const QString& name : c.existing)
            shown.tree.folder("Shown/" + name);
        ASSERT_TRUE(shown.show(1 + c.existing.size()));
        // Taken from the list view whatever the mode of the case, so the new folder must become
        // the selection there even when the detail or thumbnail view is on screen.
        QItemSelectionModel* selection = child<QAbstractItemView>(shown.dialog, "listView")->selectionModel();
        // Something is selected beforehand, so that the checks below show the old selection being
        // replaced by the new folder, or cleared when no folder could be made.
        selection->select(indexOf(shown.dialog, shown.path("a.txt")),
                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
        if (c.folderGone) {
            // Done after the folder is shown, so the button is pressed while the dialog still
            // stands in a folder that no longer exists.
            ASSERT_TRUE(QDir(shown.folder).removeRecursively());
        }

        QTest::mouseClick(child<QToolButton>(shown.dialog, "newFolderButton"), Qt::LeftButton);
        QAbstractItemView* view = shown.dialog.currentView();
        if (c.created.isEmpty()) {
            EXPECT_TRUE(selection->selectedRows().isEmpty());
            EXPECT_FALSE(openEditor(view));
            // No folder was made, so there is no row to look up for the remaining checks.
            continue;
        }
        EXPECT_TRUE(QFileInfo(shown.path(c.created)).isDir());
        const QModelIndex created = indexOf(shown.dialog, shown.path(c.created));
        ASSERT_TRUE(created.isValid());
        // The whole selection is compared: the new folder must be the only selected row, with
        // a.txt no longer among them.
        EXPECT_EQ(selection->selectedRows(), QModelIndexList{created});
        EXPECT_EQ(child<QAbstractItemView>(shown.dialog, "treeView")->currentIndex(), created);
        QLineEdit* editor = openEditor(view);
        ASSERT_TRUE(editor);
        // Ties the editor to the row of the new folder; an editor open on another row would fail
        // here.
        EXPECT_EQ(view->indexWidget(created), editor);
        EXPECT_EQ(editor->text(), c.created);
    }
}

TEST(FileDialogOpsTest, ContextMenuFollowsTheFolderAndTheNewFolderButton)
{
    ASSERT_TRUE(Nurvo::Test::installEnglishCatalogue());
    struct Case
    {
        const char* name;
        bool onItem;
        bool lockedFolder;
        bool buttonHidden;
        bool buttonDisabled;
        QStringList entries; // object names, "-" a separator, a trailing "!" disabled
    };
    // A locked folder keeps the entries for the item but disables them, while a click on empty
    // space leaves them out together with the separator. The new folder entry follows its button:
    // it is missing when the button is hidden and disabled when the button is.
    const Case cases[] = {
        {"item in a writable folder", true, false, false, false,
         {"qt_rename_action", "qt_delete_action", "-", "qt_show_hidden_action", "qt_new_folder_action"}},
        {"item in a locked folder", true, true, false, false,
         {"qt_rename_action!", "qt_delete_action!", "-", "qt_show_hidden_action", "qt_new_folder_action"}},
        {"empty space", false, false, false, false, {"qt_show_hidden_action", "qt_new_folder_action"}},
        {"new folder button hidden", true, false, true, false,
         {"qt_rename_action", "qt_delete_action", "-", "qt_show_hidden_action"}},
        {"new folder button disabled", false, false, false, true, {"qt_show_hidden_action", "qt_new_folder_action!"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShownFolder shown;
        Nurvo::Test::writeFile(shown.path("a.txt"), 1);
        if (c.lockedFolder) {
            ASSERT_TRUE(QFile::setPermissions(shown.folder, QFile::ReadOwner | QFile::ExeOwner));
        }
        ASSERT_TRUE(shown.show(1));
        // Set once the dialog is on screen and before the menu opens, so the menu has to read the
        // button's state at the time of the click.
        child(shown.dialog, "newFolderButton")->setVisible(!c.buttonHidden);
        child(shown.dialog, "newFolderButton")->setEnabled(!c.buttonDisabled);
        auto* view = child<QAbstractItemView>(shown.dialog, "listView");
        // With a single file in the folder, the lower right corner of the view is free of items.
        // The five pixels keep the click inside the viewport.
        const QPoint at = c.onItem ? view->visualRect(indexOf(shown.dialog, shown.path("a.txt"))).center()
                                   : QPoint(view->viewport()->width() - 5, view->viewport()->height() - 5);
        QStringList entries;
        // The entries are collected while the menu is open, and only objects created or reused for
        // this one opening are looked at.
        EXPECT_TRUE(onMenu([&] { rightClick(view->viewport(), at); },
                           [&](QMenu* menu) {
                               for (QAction* action : menu->actions())
                                   entries << (action->isSeparator()
                                                   ? QStringLiteral("-")
                                                   : action->objectName() + (action->isEnabled() ? "" : "!"));
                           }));
        EXPECT_EQ(entries, c.entries);
    }
}

TEST(FileDialogOpsTest, ContextMenuShowsHiddenFilesAndRenamesTheCurrentItem)
{
    ASSERT_TRUE(Nurvo::Test::installEnglishCatalogue());
    ShownFolder shown;
    Nurvo::Test::writeFile(shown.path("a.txt"), 1);
    Nurvo::Test::writeFile(shown.path("b.txt"), 1);
    Nurvo::Test::writeFile(shown.path(".hidden"), 1);
    // Two rows from three files, as the hidden one is filtered out at the start.
    ASSERT_TRUE(shown.show(2));
    auto* view = child<QAbstractItemView>(shown.dialog, "listView");
    NurvoFileSystemModel* model = shown.dialog.fileSystemModel();

    // Each click flips the state the previous one left, so the rows go from 2 to 3, back to 2 and
    // to 3 again.
    const struct
    {
        bool hidden;
        int rows;
    } steps[] = {{true, 3}, {false, 2}, {true, 3}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.hidden);
        EXPECT_TRUE(onMenu([&] { rightClick(view->viewport(), QPoint(view->viewport()->width() - 5, 5)); },
                           [](QMenu* menu) { clickEntry(menu, "Show &hidden files"); }));
        EXPECT_EQ(model->filter().testFlag(QDir::Hidden), s.hidden);
        // The check mark and the model's filter must move together; one without the other would
        // make the next click do the wrong thing.
        EXPECT_EQ(shown.dialog.findChild<QAction*>("qt_show_hidden_action")->isChecked(), s.hidden);
        EXPECT_TRUE(Nurvo::Test::waitFor([&] { return Nurvo::Test::viewRows(shown.dialog) == s.rows; }))
            << Nurvo::Test::viewRows(shown.dialog);
    }

    // The menu enables renaming for an item of a writable folder. Under a bare X server the
    // popup's closing passes the keyboard focus through the root window, and the item delegate
    // closes an editor that loses the focus; so the entry is triggered once the dialog is
    // active again.
    const QModelIndex current = indexOf(shown.dialog, shown.path("b.txt"));
    // Renaming works on the current item, so b.txt is made current and not merely selected.
    view->selectionModel()->setCurrentIndex(current, QItemSelectionModel::ClearAndSelect);
    auto* rename = shown.dialog.findChild<QAction*>("qt_rename_action");
    // Switched off by hand, so that finding it enabled afterwards proves that opening the menu on
    // the item did it.
    rename->setEnabled(false);
    EXPECT_TRUE(onMenu([&] { rightClick(view->viewport(), view->visualRect(current).center()); }, [](QMenu*) {}));
    ASSERT_TRUE(rename->isEnabled());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&shown.dialog));
    rename->trigger();
    QLineEdit* editor = openEditor(view);
    ASSERT_TRUE(editor);
    // The editor must sit on b.txt, the current row, and not on the other file.
    EXPECT_EQ(view->indexWidget(current), editor);
    EXPECT_EQ(editor->text(), QStringLiteral("b.txt"));
}

TEST(FileDialogOpsTest, HeaderMenuHidesAndShowsColumnsOneToFour)
{
    ShownFolder shown(NurvoFileDialog::Detail);
    Nurvo::Test::writeFile(shown.path("a.txt"), 1);
    ASSERT_TRUE(shown.show(1));
    QHeaderView* header = child<QTreeView>(shown.dialog, "treeView")->header();
    for (int column = 1; column <= 4; ++column) {
        for (bool hide : {true, false}) {
            SCOPED_TRACE(testing::Message() << "column " << column << (hide ? " hidden" : " shown"));
            // Stays 0 when no menu comes up, so the count of 4 fails too instead of repeating the
            // result of the column before.
            int entries = 0;
            EXPECT_TRUE(onMenu([&] { rightClick(header->viewport(), QPoint(5, header->height() / 2)); },
                               [&](QMenu* menu) {
                                   entries = menu->actions().size();
                                   // The name column has no entry, so entry 0 belongs to column 1
                                   // and entry 3 to column 4. value() gives null beyond the end,
                                   // where at() would stop the program.
                                   QAction* entry = menu->actions().value(column - 1);
                                   if (entry)
                                       QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                                                         menu->actionGeometry(entry).center());
                               }));
            EXPECT_EQ(entries, 4);
            // Looks at column 0 as well: hiding one column must leave the other four shown, and
            // the second click must bring that column back.
            for (int other = 0; other <= 4; ++other)
                EXPECT_EQ(header->isSectionHidden(other), hide && other == column) << other;
        }
    }
}

TEST(FileDialogOpsTest, SortMenuChoosesTheColumnAscendingThenKeepsItForTheOrder)
{
    ASSERT_TRUE(Nurvo::Test::installEnglishCatalogue());
    ShownFolder shown(NurvoFileDialog::Detail);
    // Sizes ordered unlike the names.
    Nurvo::Test::writeFile(shown.path("a.txt"), 30);
    Nurvo::Test::writeFile(shown.path("b.txt"), 10);
    Nurvo::Test::writeFile(shown.path("c.txt"), 20);
    ASSERT_TRUE(shown.show(3));
    auto* tree = child<QTreeView>(shown.dialog, "treeView");
    auto* button = child<QToolButton>(shown.dialog, "toolButtonSort");
    const QList<QAction*> entries = button->menu()->actions();
    const int columns = shown.dialog.fileSystemModel()->columnCount();
    // One entry for each column, then a separator and the two orders, which makes three more.
    ASSERT_EQ(entries.size(), columns + 3);
    for (int column = 0; column < columns; ++column)
        EXPECT_EQ(entries.at(column)->data().toInt(), column);
    EXPECT_TRUE(entries.at(columns)->isSeparator());
    EXPECT_EQ(entries.at(columns + 1)->text(), QStringLiteral("Ascending"));
    EXPECT_EQ(entries.at(columns + 2)->text(), QStringLiteral("Descending"));

    // The entries are found by the model's own header texts, so the test does not have to spell
    // out the column names.
    const QString size = shown.dialog.fileSystemModel()->headerData(1, Qt::Horizontal).toString();
    const QString name = shown.dialog.fileSystemModel()->headerData(0, Qt::Horizontal).toString();
    // The steps build on each other. Choosing a column sets ascending order even after
    // "Descending": the second step turns to size and gives 10, 20, 30, which is b, c, a. Choosing
    // an order keeps the column, so the next step gives a, c, b.
    const struct
    {
        QString entry;
        int column;
        Qt::SortOrder order;
        QStringList rows;
    } steps[] = {
        {"Descending", 0, Qt::DescendingOrder, {"c.txt", "b.txt", "a.txt"}},
        {size, 1, Qt::AscendingOrder, {"b.txt", "c.txt", "a.txt"}},
        {"Descending", 1, Qt::DescendingOrder, {"a.txt", "c.txt", "b.txt"}},
        {"Ascending", 1, Qt::AscendingOrder, {"b.txt", "c.txt", "a.txt"}},
        {"Descending", 1, Qt::DescendingOrder, {"a.txt", "c.txt", "b.txt"}},
        {name, 0, Qt::AscendingOrder, {"a.txt", "b.txt", "c.txt"}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.entry.toStdString());
        EXPECT_TRUE(onMenu([&] { QTest::mouseClick(button, Qt::LeftButton); },
                           [&](QMenu* menu) { EXPECT_TRUE(clickEntry(menu, s.entry)); }));
        // The header's indicator is expected at once, whereas the rows may be sorted later and are
        // waited for.
        EXPECT_EQ(tree->header()->sortIndicatorSection(), s.column);
        EXPECT_EQ(tree->header()->sortIndicatorOrder(), s.order);
        EXPECT_TRUE(Nurvo::Test::waitFor([&] { return rowNames(tree) == s.rows; }))
            << rowNames(tree).join(' ').toStdString();
        EXPECT_TRUE(entries.at(s.column)->isChecked());
        EXPECT_TRUE(entries.at(s.order == Qt::AscendingOrder ? columns + 1 : columns + 2)->isChecked());
    }

    // A click on the header moves the menu's checks along.
    QTest::mouseClick(tree->header()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(tree->header()->sectionViewportPosition(3) + 5, tree->header()->height() / 2));
    EXPECT_EQ(tree->header()->sortIndicatorSection(), 3);
    EXPECT_TRUE(entries.at(3)->isChecked());
    // The order a click on the header leads to is not laid down here. It is read back, and the
    // menu only has to agree with it.
    const bool descending = tree->header()->sortIndicatorOrder() == Qt::DescendingOrder;
    EXPECT_TRUE(entries.at(descending ? columns + 2 : columns + 1)->isChecked());
}

TEST(FileDialogOpsTest, LostDataNoticeNamesTheFlagsInOrder)
{
    ASSERT_TRUE(Nurvo::Test::installEnglishCatalogue());
    NurvoFileDialog dialog(nullptr);
    // isVisible() is false for a label in a window that is not shown, so without this the checks
    // for a visible notice could not succeed.
    ASSERT_TRUE(showAndActivate(dialog));
    auto* icon = child<QLabel>(dialog, "labelIcon");
    auto* notice = child<QLabel>(dialog, "labelAttention");
    // Names follow a fixed order separated by commas. 0x1FF sets nine bits but gives seven names,
    // so some bits have none; 0x20 alone still shows the notice, with an empty list. In the sixth
    // row, 0x1, 0x200 and 0x4 together yield a single name.
    const struct
    {
        int flags;
        const char* text; // null: hidden
    } steps[] = {
        {0x2 | 0x80, "Attention! Lost data: Transparency, Color Space"},
        {0, nullptr},
        {0x20, "Attention! Lost data: "},
        {0x1FF, "Attention! Lost data: Transparency, Profile, Exif/IPTC, Layers, Color Space, Color depth, Nurvo Info"},
        {0x1 | 0x200 | 0x4, "Attention! Lost data: Profile"},
        {0, nullptr},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.flags);
        // Each call passes the complete set of flags. A later text must not carry names over from
        // an earlier call, and 0 hides the notice again.
        dialog.OnAttention(s.flags);
        EXPECT_EQ(icon->isVisible(), s.text != nullptr);
        EXPECT_EQ(notice->isVisible(), s.text != nullptr);
        if (s.text) {
            EXPECT_EQ(notice->text(), QLatin1String(s.text));
        }
    }
}

TEST(FileDialogOpsTest, ExtendedLogGetsOneLinePerCallOnlyWhenSwitchedOn)
{
    ASSERT_TRUE(app());
    // The log goes to the home folder of the running process, so the test clears this path before
    // each case and once more at the end.
    const QString logPath = QDir::homePath() + QStringLiteral("/FILEDIALOG.log");
    // Holds a letter outside ASCII, so the comparison of bytes below shows that the log is written
    // as UTF-8.
    const QString picture = QStringLiteral("/tmp/Fotos/Bild \u00fc.png");
    const struct
    {
        const char* name;
        // An invalid value removes the setting, which keeps "not set" apart from "off"; both must
        // leave the log untouched.
        QVariant setting; // invalid: not stored
        bool logFolder; // a folder stands where the log goes
        QByteArray after;
    } cases[] = {
        {"not set", QVariant(), false, "earlier\n"},
        {"off", false, false, "earlier\n"},
        {"on", true, false, "earlier\nfirst\n" + picture.toUtf8() + "\nfrom a worker\n"},
        {"on, cannot open", true, true, QByteArray()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(logPath);
        // The case before may have left a file or a folder under this name. Each of the two calls
        // clears one kind and leaves the other alone.
        QDir(logPath).removeRecursively();
        if (c.logFolder) {
            ASSERT_TRUE(QDir().mkpath(logPath));
        } else {
            QFile earlier(logPath);
            ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
            // Text that is there already shows that the log is appended to and not overwritten.
            // The file is closed at the end of this block, before the dialog writes to it.
            earlier.write("earlier\n");
        }
        if (c.setting.isValid())
            app()->settings.setValue(QStringLiteral("SaveExtendedLog"), c.setting);
        else
            app()->settings.remove(QStringLiteral("SaveExtendedLog"));
        {
            NurvoFileDialog dialog(nullptr);
            dialog.SaveExtendedLog(QStringLiteral("first"));
            dialog.SaveExtendedLog(picture);
            // The call comes from a thread other than the dialog's own. Joining before the block
            // ends keeps the dialog alive for it, and starting after the first two calls fixes its
            // line as the last.
            std::thread worker([&] { dialog.SaveExtendedLog(QStringLiteral("from a worker")); });
            worker.join();
        }
        if (c.logFolder) {
            // With a folder in the way the log cannot be opened. The calls must still return, and
            // the folder must be left as it is.
            EXPECT_TRUE(QFileInfo(logPath).isDir());
            continue;
        }
        QFile log(logPath);
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        // The whole content is compared, so an extra line, a missing newline or a lost "earlier"
        // fails as well.
        EXPECT_EQ(log.readAll(), c.after);
    }
    app()->settings.remove(QStringLiteral("SaveExtendedLog"));
    // The last case leaves a folder under the log's name, so it is removed as one.
    QDir(logPath).removeRecursively();
}

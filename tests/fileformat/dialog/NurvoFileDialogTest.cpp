// The own file dialog on a real X server: its form, the texts it shows, its modes and options,
// the three views over one selection, the keys of the views and the name field, the look-in
// combo and the detail view's painting, and a picture of the thumbnail page.
#include "DialogTestSupport.h"
#include "FileDialogTestSupport.h"
#include "fileformat/dialog/FileDialogComboBox.h"
#include "fileformat/dialog/FileDialogListView.h"
#include "fileformat/dialog/FileDialogThumbView.h"
#include "fileformat/dialog/DisplayPaths.h"
#include "fileformat/dialog/FileDialogTreeView.h"
#include "fileformat/dialog/FileIconProvider.h"
#include "fileformat/dialog/FileSideBar.h"
#include "fileformat/dialog/FileUrlModel.h"
#include "fileformat/dialog/HeaderWidget.h"
#include "fileformat/dialog/NurvoFileDialog.h"
#include "fileformat/dialog/NurvoFileSystemModel.h"
#include "services/app/Locations.h"
#include "style/themes/StyleManager.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

// Resource initialisers must be called outside any namespace.
static void initStyleResources()
{
    // Registers the compiled-in resources by hand, which is needed when they are linked from a
    // static library. Several tests here call it; repeating it in one process does no harm.
    Q_INIT_RESOURCE(NurvoStyle);
}

using Nurvo::Document::FileFormat::FileDialogComboBox;
using Nurvo::Document::FileFormat::FileDialogListView;
using Nurvo::Document::FileFormat::FileDialogThumbView;
using Nurvo::Document::FileFormat::FileDialogTreeView;
using Nurvo::Document::FileFormat::FileSideBar;
using Nurvo::Document::FileFormat::FileUrlModel;
using Nurvo::Document::FileFormat::FileDialogViewHeight;
using Nurvo::Document::FileFormat::NurvoFileDialog;
using Nurvo::Document::FileFormat::NurvoFileSystemModel;
using Nurvo::Test::FolderTree;
using Nurvo::Test::child;
using Nurvo::Test::showAndActivate;

namespace {
namespace NurvoFileDialogTestFile {

TEST(NurvoFileDialogTest, FreshDialogShowsItsFormOnTheThumbnailPage)
{
    initStyleResources();
    NurvoFileDialog dialog(nullptr);
    EXPECT_EQ(dialog.objectName(), QStringLiteral("NurvoFileDialogClass"));
    EXPECT_EQ(dialog.size(), QSize(778, 466));

    // inherits() also accepts base classes, so lookInCombo passes as a QComboBox although other
    // tests fetch it as a FileDialogComboBox. Classes in a namespace need their full name, as the
    // meta-object stores it.
    const struct
    {
        const char* name;
        const char* className;
    } widgets[] = {
        {"lookInLabel", "QLabel"},
        {"lookInCombo", "QComboBox"},
        {"backButton", "QToolButton"},
        {"forwardButton", "QToolButton"},
        {"toParentButton", "QToolButton"},
        {"newFolderButton", "QToolButton"},
        {"splitter", "QSplitter"},
        {"sidebar", "Nurvo::Document::FileFormat::FileSideBar"},
        {"frame", "QFrame"},
        {"frame2", "QFrame"},
        {"listModeButton", "QToolButton"},
        {"detailModeButton", "QToolButton"},
        {"thumbModeButton", "QToolButton"},
        {"toolButtonSort", "QToolButton"},
        {"m_Header", "Nurvo::Document::FileFormat::HeaderWidget"},
        {"stackedWidget", "QStackedWidget"},
        {"listView", "QListView"},
        {"treeView", "Nurvo::Document::FileFormat::FileDialogTreeView"},
        {"thumbView", "Nurvo::Document::FileFormat::FileDialogThumbView"},
        {"fileNameLabel", "QLabel"},
        {"fileNameEdit", "QLineEdit"},
        {"fileTypeLabel", "QLabel"},
        {"fileTypeCombo", "QComboBox"},
        {"btShowSaveOptions", "QToolButton"},
        {"labelIcon", "QLabel"},
        {"labelAttention", "QLabel"},
        {"buttonBox", "QDialogButtonBox"},
    };
    for (const auto& w : widgets) {
        SCOPED_TRACE(w.name);
        const QWidget* widget = child(dialog, w.name);
        // Stops the test here, since the next check goes through the pointer.
        ASSERT_TRUE(widget);
        EXPECT_TRUE(widget->inherits(w.className));
    }

    auto* stack = child<QStackedWidget>(dialog, "stackedWidget");
    // Three facts have to agree on the start page: the stack's index, the view the dialog calls
    // current and the pressed mode button.
    EXPECT_EQ(stack->currentIndex(), 2);
    EXPECT_EQ(dialog.currentView(), child(dialog, "thumbView"));
    EXPECT_TRUE(child<QToolButton>(dialog, "thumbModeButton")->isDown());
    for (const char* name : {"backButton", "forwardButton", "toParentButton"})
        EXPECT_FALSE(child(dialog, name)->isEnabled()) << name;
    EXPECT_TRUE(child(dialog, "newFolderButton")->isEnabled());
    // Compares the whole flag set, so an additional button fails as well as a missing one.
    EXPECT_EQ(child<QDialogButtonBox>(dialog, "buttonBox")->standardButtons(),
              QDialogButtonBox::Open | QDialogButtonBox::Cancel);
    EXPECT_FALSE(child<QLabel>(dialog, "labelIcon")->pixmap(Qt::ReturnByValue).isNull());
    EXPECT_EQ(dialog.ThumbnailSize(), 96);
    EXPECT_TRUE(dialog.findChild<QAction*>(QStringLiteral("qt_goto_parent_action")));

    // The tab order walks the named widgets in this order, whatever inner widgets lie between.
    const QStringList order{"lookInCombo", "backButton", "forwardButton", "toParentButton", "newFolderButton",
                            "sidebar", "listView", "fileNameEdit", "fileTypeCombo", "treeView"};
    QStringList walked;
    QWidget* w = child(dialog, "lookInCombo");
    // The focus chain is a ring, so a widget missing from it would keep the loop going for ever;
    // 500 steps bound it. A name is noted at its first meeting and others are passed over, which
    // leaves the relative order to compare.
    for (int guard = 0; guard < 500 && walked.size() < order.size(); ++guard, w = w->nextInFocusChain()) {
        if (order.contains(w->objectName()) && !walked.contains(w->objectName()))
            walked << w->objectName();
    }
    EXPECT_EQ(walked, order);
}

TEST(NurvoFileDialogTest, ShowGivesTheEnglishTextsOfTheMode)
{
    // Comes before any dialog is made, so that the texts read below are the translated ones.
    ASSERT_TRUE(Nurvo::Test::installEnglishCatalogue());
    // Saving and the two existing-file modes replace the caller's title. Opening with AnyFile or
    // DirectoryOnly leaves it alone, which the "Title kept" rows show. DirectoryOnly is also the
    // one mode here that changes the name label.
    const struct
    {
        QFileDialog::AcceptMode accept;
        QFileDialog::FileMode file;
        const char* title;
        const char* acceptText;
        const char* nameLabel;
    } cases[] = {
        {QFileDialog::AcceptSave, QFileDialog::AnyFile, "Save As", "Save", "File Name:"},
        {QFileDialog::AcceptOpen, QFileDialog::ExistingFiles, "Select Files to Open", "Open", "File Name:"},
        {QFileDialog::AcceptOpen, QFileDialog::ExistingFile, "Select File to Open", "Open", "File Name:"},
        {QFileDialog::AcceptOpen, QFileDialog::AnyFile, "Title kept", "Open", "File Name:"},
        {QFileDialog::AcceptOpen, NurvoFileDialog::DirectoryOnly, "Title kept", "Open", "Directory:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        NurvoFileDialog dialog(nullptr);
        // Set before the modes, so the expected title tells whether showing the dialog replaced
        // it.
        dialog.setWindowTitle(QStringLiteral("Title kept"));
        dialog.setAcceptMode(c.accept);
        dialog.setFileMode(c.file);
        ASSERT_TRUE(showAndActivate(dialog));
        EXPECT_EQ(dialog.windowTitle(), QLatin1String(c.title));
        auto* box = child<QDialogButtonBox>(dialog, "buttonBox");
        // Save and Open are different standard buttons, and button() returns null for one the box
        // lacks. The assertion therefore also proves that the accept mode chose the right one.
        const auto acceptButton = c.accept == QFileDialog::AcceptSave ? QDialogButtonBox::Save : QDialogButtonBox::Open;
        ASSERT_TRUE(box->button(acceptButton));
        EXPECT_EQ(box->button(acceptButton)->text(), QLatin1String(c.acceptText));
        EXPECT_EQ(box->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancel"));
        EXPECT_EQ(child<QLabel>(dialog, "lookInLabel")->text(), QStringLiteral("In Folder:"));
        EXPECT_EQ(child<QLabel>(dialog, "fileNameLabel")->text(), QLatin1String(c.nameLabel));
        EXPECT_EQ(child<QLabel>(dialog, "fileTypeLabel")->text(), QStringLiteral("Format:"));
        // The blank at the end belongs to the expected text.
        EXPECT_EQ(child<QToolButton>(dialog, "toolButtonSort")->text(), QStringLiteral("Sort "));
        EXPECT_EQ(child(dialog, "toParentButton")->toolTip(), QStringLiteral("Up One Level"));
        EXPECT_EQ(child(dialog, "thumbModeButton")->toolTip(), QStringLiteral("Thumbnails"));
        EXPECT_EQ(dialog.findChild<QAction*>(QStringLiteral("qt_rename_action"))->text(), QStringLiteral("&Rename"));
        // The direction actions close the menu, so they are addressed from its end; a size of at
        // least three means something else stands before them.
        const QList<QAction*> sort = child<QToolButton>(dialog, "toolButtonSort")->menu()->actions();
        ASSERT_GE(sort.size(), 3);
        EXPECT_EQ(sort.at(sort.size() - 2)->text(), QStringLiteral("Ascending"));
        EXPECT_EQ(sort.last()->text(), QStringLiteral("Descending"));
        dialog.hide();
    }
}

TEST(NurvoFileDialogTest, DirectoryOnlyHidesFilesAndTheTypeComboUntilAnotherMode)
{
    FolderTree tree;
    const QString folder = tree.folder("F");
    tree.folder("F/Sub");
    Nurvo::Test::writeFiles(folder, 3);
    NurvoFileDialog dialog(nullptr);
    ASSERT_TRUE(Nurvo::Test::showFolder(dialog, folder, 4));
    auto* types = child(dialog, "fileTypeCombo");

    // One dialog goes through all steps, with DirectoryOnly between the other modes, so each
    // return to 4 rows starts from the filtered state. The folder holds Sub and three files: 1 row
    // is Sub alone, 4 are everything. Plain Directory mode still lists the files.
    const struct
    {
        QFileDialog::FileMode mode;
        int rows;
    } steps[] = {
        {NurvoFileDialog::DirectoryOnly, 1}, {QFileDialog::ExistingFiles, 4}, {NurvoFileDialog::DirectoryOnly, 1},
        {QFileDialog::Directory, 4},     {NurvoFileDialog::DirectoryOnly, 1}, {QFileDialog::AnyFile, 4},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(int(s.mode));
        dialog.setFileMode(s.mode);
        // Polled, as the views need not have the new row count as soon as setFileMode returns.
        EXPECT_TRUE(Nurvo::Test::waitFor([&] { return Nurvo::Test::viewRows(dialog) == s.rows; }))
            << Nurvo::Test::viewRows(dialog);
        EXPECT_EQ(types->isEnabled(), s.mode != NurvoFileDialog::DirectoryOnly);
        // Just ExistingFiles allows several entries to be chosen. The mode has to reach all three
        // views, including those on hidden pages.
        const auto selection = s.mode == QFileDialog::ExistingFiles ? QAbstractItemView::ExtendedSelection
                                                                     : QAbstractItemView::SingleSelection;
        for (const char* view : {"listView", "treeView", "thumbView"})
            EXPECT_EQ(child<QAbstractItemView>(dialog, view)->selectionMode(), selection) << view;
    }
}

TEST(NurvoFileDialogTest, OptionsActOnlyOnChangedFlags)
{
    NurvoFileDialog dialog(nullptr);
    auto* rename = dialog.findChild<QAction*>(QStringLiteral("qt_rename_action"));
    auto* remove = dialog.findChild<QAction*>(QStringLiteral("qt_delete_action"));
    NurvoFileSystemModel* model = dialog.fileSystemModel();
    using O = NurvoFileDialog::Options;
    // The steps build on each other, because setOptions acts on the difference from the flags
    // already set. In "equal (read-only)" the actions are enabled by hand and stay enabled:
    // ReadOnly was set before, so nothing changed. "other flag only" likewise adds
    // DontConfirmOverwrite and leaves rename and delete as they were. Reordering the rows would
    // change the expected values.
    const struct
    {
        const char* step;
        O flags;
        bool touchFirst; // enable rename and delete by hand before the call
        bool actions;
        bool readOnlyModel;
    } steps[] = {
        {"equal (none)", O(), false, false, false},
        {"read-only", O(NurvoFileDialog::ReadOnly), true, false, true},
        {"equal (read-only)", O(NurvoFileDialog::ReadOnly), true, true, true},
        {"writable", O(NurvoFileDialog::HideNameFilterDetails), false, true, false},
        {"other flag only", O(NurvoFileDialog::HideNameFilterDetails | NurvoFileDialog::DontConfirmOverwrite), false,
         true, false},
        {"read-only again", O(NurvoFileDialog::ReadOnly), false, false, true},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        // Puts the actions in a state that setOptions did not produce, so the checks can tell
        // whether the call touched them.
        if (s.touchFirst) {
            rename->setEnabled(true);
            remove->setEnabled(true);
        }
        dialog.setOptions(s.flags);
        EXPECT_EQ(dialog.options(), s.flags);
        EXPECT_EQ(rename->isEnabled(), s.actions);
        EXPECT_EQ(remove->isEnabled(), s.actions);
        EXPECT_EQ(model->isReadOnly(), s.readOnlyModel);
    }
    // The setter and the flag have opposite senses: confirming on clears DontConfirmOverwrite,
    // confirming off sets it.
    dialog.setConfirmOverwrite(true);
    EXPECT_FALSE(dialog.options().testFlag(NurvoFileDialog::DontConfirmOverwrite));
    dialog.setConfirmOverwrite(false);
    EXPECT_TRUE(dialog.options().testFlag(NurvoFileDialog::DontConfirmOverwrite));
}

TEST(NurvoFileDialogTest, ViewsShareOneSelectionAndOnlyThumbnailsShowTheSizeSlider)
{
    FolderTree tree;
    const QString folder = tree.folder("F");
    Nurvo::Test::writeFiles(folder, 6);
    NurvoFileDialog dialog(nullptr);
    dialog.resize(900, 600);
    ASSERT_TRUE(showAndActivate(dialog));
    ASSERT_TRUE(Nurvo::Test::showFolder(dialog, folder, 6));

    // The clicked rows differ, so a selection left from the previous view cannot satisfy the next
    // check. With six files, row 5 is the last one.
    const struct
    {
        NurvoFileDialog::ViewMode mode;
        const char* view;
        const char* button;
        int row; // clicked in that view
    } cases[] = {
        {NurvoFileDialog::List, "listView", "listModeButton", 1},
        {NurvoFileDialog::Detail, "treeView", "detailModeButton", 3},
        {NurvoFileDialog::Thumbnails, "thumbView", "thumbModeButton", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.view);
        dialog.setViewMode(c.mode);
        auto* view = child<QAbstractItemView>(dialog, c.view);
        EXPECT_EQ(dialog.currentView(), view);
        EXPECT_TRUE(child<QToolButton>(dialog, c.button)->isChecked());
        // isVisible() is also false for a child of a hidden window, so this needs the dialog to be
        // on screen.
        EXPECT_EQ(child(dialog, "m_Header")->isVisible(), c.mode == NurvoFileDialog::Thumbnails);
        // The view has just come to the front; its viewport must be exposed and pending layout
        // done before visualRect gives a cell that can be clicked.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view->viewport()));
        QApplication::processEvents();

        // Rows count from the view's root index, the shown folder, and not from the top of the
        // file system model.
        const QModelIndex index = view->model()->index(c.row, 0, view->rootIndex());
        const QRect cell = view->visualRect(index);
        ASSERT_TRUE(cell.isValid());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        for (const char* other : {"listView", "treeView", "thumbView"}) {
            auto* v = child<QAbstractItemView>(dialog, other);
            // Compares pointers: the views hold the very same selection model, not copies kept in
            // step.
            EXPECT_EQ(v->selectionModel(), view->selectionModel()) << other;
            // selectedRows() returns the first-column index of rows selected across all columns,
            // so a click has to select the full row in whichever view it lands.
            EXPECT_EQ(v->selectionModel()->selectedRows(), QModelIndexList{index}) << other;
        }
    }
}

TEST(NurvoFileDialogTest, KeysOfTheViewsAndTheNameField)
{
    FolderTree tree;
    // B lies inside A and is visited after it, so going back and going up both lead from B to A.
    const QString a = tree.folder("A"), b = tree.folder("A/B");
    struct Case
    {
        const char* name;
        const char* target;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString folderAfter;
        bool visibleAfter;
        bool rejected;
    };
    // Both Escape rows end with the dialog hidden, and the signal tells them apart: from a view
    // the dialog goes away without rejected(), from the name field it is emitted once. Adding
    // Shift to Alt+Left leaves the folder at B.
    const Case cases[] = {
        {"Alt+Left goes back", "listView", Qt::Key_Left, Qt::AltModifier, a, true, false},
        {"Alt+Left in the thumbnails", "thumbView", Qt::Key_Left, Qt::AltModifier, a, true, false},
        {"Shift+Alt+Left is not the dialog's", "listView", Qt::Key_Left, Qt::AltModifier | Qt::ShiftModifier, b,
         true, false},
        {"Back goes back", "treeView", Qt::Key_Back, Qt::NoModifier, a, true, false},
        {"Backspace goes to the parent", "treeView", Qt::Key_Backspace, Qt::NoModifier, a, true, false},
        {"Escape in a view hides", "listView", Qt::Key_Escape, Qt::NoModifier, b, false, false},
        {"Escape in the name field closes", "fileNameEdit", Qt::Key_Escape, Qt::NoModifier, b, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NurvoFileDialog dialog(nullptr);
        // Brings the target's page to the front, since a widget on a hidden page cannot take the
        // focus. The name field is outside the stack and falls through to the thumbnails.
        dialog.setViewMode(QLatin1String(c.target) == "treeView"   ? NurvoFileDialog::Detail
                           : QLatin1String(c.target) == "listView" ? NurvoFileDialog::List
                                                                   : NurvoFileDialog::Thumbnails);
        ASSERT_TRUE(showAndActivate(dialog));
        ASSERT_TRUE(Nurvo::Test::showFolder(dialog, a, 1));
        // The order of these two visits makes the history that the back keys walk.
        ASSERT_TRUE(Nurvo::Test::showFolder(dialog, b, 0));
        QSignalSpy rejected(&dialog, SIGNAL(rejected()));
        QWidget* target = child(dialog, c.target);
        target->setFocus();
        // Focus depends on the window being active, which the window system grants in its own
        // time.
        ASSERT_TRUE(Nurvo::Test::waitFor([&] { return target->hasFocus(); }));
        QTest::keyClick(target, c.key, c.modifiers);
        EXPECT_EQ(dialog.directory().path(), c.folderAfter);
        EXPECT_EQ(dialog.isVisible(), c.visibleAfter);
        EXPECT_EQ(rejected.count(), c.rejected ? 1 : 0);
    }

    // Calls the handler directly on a dialog that was not shown. False means the key was not
    // consumed, as with Shift+Alt+Left and a plain letter.
    NurvoFileDialog dialog(nullptr);
    QKeyEvent shiftAltLeft(QEvent::KeyPress, Qt::Key_Left, Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_FALSE(dialog.itemViewKeyboardEvent(&shiftAltLeft));
    QKeyEvent plainKey(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    EXPECT_FALSE(dialog.itemViewKeyboardEvent(&plainKey));
}

TEST(NurvoFileDialogTest, LookInComboListsAncestorsThenRecentPlaces)
{
    FolderTree tree;
    const QString a = tree.folder("A"), b = tree.folder("B"), c = tree.folder("C"), shown = tree.folder("A/Shown");
    // The recent list is the history without repeats, turned round. From A, B, A, C the second A
    // is dropped, which leaves A, B, C and gives C, B, A. Had the later A counted, the result
    // would be C, A, B.
    const struct
    {
        const char* name;
        QStringList history;
        QStringList recent;
    } cases[] = {
        {"repeated folder keeps its first place", {a, b, a, c}, {c, b, a}},
        {"one folder", {b}, {b}},
        {"no history", {}, {}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        NurvoFileDialog dialog(nullptr);
        ASSERT_TRUE(showAndActivate(dialog));
        dialog.setDirectory(shown);
        auto* combo = child<FileDialogComboBox>(dialog, "lookInCombo");
        combo->setHistory(k.history);
        // While closed the combo holds one entry, the shown folder; opening the popup fills in the
        // rest. The rows are therefore read after showPopup().
        EXPECT_EQ(combo->count(), 1);
        combo->showPopup();
        auto* places = qobject_cast<FileUrlModel*>(combo->model());
        ASSERT_TRUE(places);

        // The shown folder up to the top-level folder, then the computer (an empty path).
        QStringList expected;
        // For a folder /t/A/Shown this gives /t/A/Shown, /t/A and /t, then the empty path. The
        // file system root is left out as an entry of its own.
        for (QString p = shown; p != "/"; p = QFileInfo(p).path())
            expected << p;
        expected << "";
        QStringList rows;
        int heading = -1;
        for (int row = 0; row < places->rowCount(); ++row) {
            const QModelIndex index = places->index(row, 0);
            // The heading is a row of the model but no place, so it is kept out of rows. It must
            // be disabled, or it could be picked like a folder.
            if (index.data(Qt::EditRole).toString() == QLatin1String("Recent Places")) {
                heading = row;
                EXPECT_FALSE(places->flags(index) & Qt::ItemIsEnabled);
                continue;
            }
            rows << index.data(FileUrlModel::UrlRole).toUrl().toLocalFile();
        }
        // Guards the slicing below: even without a history there are the shown folder and the
        // computer.
        ASSERT_GE(rows.size(), 2);
        // Cut from the end, because the number of ancestors depends on where the temporary tree
        // lies.
        EXPECT_EQ(rows.mid(0, rows.size() - k.recent.size()), expected);
        EXPECT_EQ(rows.mid(rows.size() - k.recent.size()), k.recent);
        EXPECT_EQ(heading >= 0, !k.recent.isEmpty());
        if (heading >= 0) {
            // rows lacks the heading, so the heading's model row equals the number of entries
            // before it. With five such entries and three recent ones, rows has eight entries and
            // the heading is at row 5.
            EXPECT_EQ(heading, rows.size() - k.recent.size());
        }
        combo->hidePopup();
    }
}

// A dialog without saved state asked for a folder that is not there (the documents folder of a
// fresh home) leaves its model at the folder it was made with, which the views then show; the
// look-in box names that folder as well, not nothing, and keeps naming the shown one after.
TEST(NurvoFileDialogTest, TheLookInBoxNamesTheFolderTheListShows)
{
    FolderTree tree;
    NurvoFileDialog dialog(nullptr);
    ASSERT_TRUE(showAndActivate(dialog));
    auto* combo = child<FileDialogComboBox>(dialog, "lookInCombo");
    auto* list = child<FileDialogListView>(dialog, "listView");
    // The same dialog takes the steps in turn: a missing folder before any other was set, one that
    // exists, and a missing one after it. What is expected comes from the list's root and not from
    // the path asked for, so the test demands agreement between the two widgets.
    const struct
    {
        const char* name; // also of the screenshot
        QString asked;
    } steps[] = {
        {"FirstAMissingFolder", tree.path("missing")},
        {"AnExistingFolder", tree.folder("A")},
        {"AMissingFolderAfterIt", tree.path("gone")},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        dialog.setDirectory(s.asked);
        const QString shown = list->rootIndex().data(NurvoFileSystemModel::FilePathRole).toString();
        // Without this, an empty box beside a list with no folder would count as agreement.
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_EQ(combo->currentText(), shown);
        combo->repaint();
        // Saving an image does not create its folder.
        QDir().mkpath(QStringLiteral(NURVO_ARTEFACT_DIR));
        EXPECT_TRUE(dialog.grab().save(QStringLiteral(NURVO_ARTEFACT_DIR "/FileDialogLookIn-%1.png").arg(s.name)));
    }
}

// Keeps the text the combo hands to the style for its label.
class LabelRecorder : public QProxyStyle
{
public:
    // Notes the text and then lets the base style draw, so the combo looks as usual. The cast
    // gives null for an option of another type, and the text then keeps its last value.
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        if (element == CE_ComboBoxLabel)
            if (auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option))
                text = combo->currentText;
        QProxyStyle::drawControl(element, option, painter, widget);
    }
    // Mutable because drawControl is const in the style interface.
    mutable QString text;
};

TEST(NurvoFileDialogTest, ClosedComboElidesALongPathInTheMiddle)
{
    FolderTree tree;
    // The 60 letters make the path too long for the combo in a dialog 500 pixels wide, while the
    // distinct first and last folder names show which ends survive.
    const QString deep = tree.folder("Beginning_folder_of_a_long_path/" + QString(60, 'm') + "/the_end_folder");
    NurvoFileDialog dialog(nullptr);
    dialog.resize(500, 400);
    auto* combo = child<FileDialogComboBox>(dialog, "lookInCombo");
    auto* recorder = new LabelRecorder;
    // setStyle() does not take ownership, so the combo is made the parent and deletes the
    // recorder.
    recorder->setParent(combo);
    combo->setStyle(recorder);
    ASSERT_TRUE(showAndActivate(dialog));
    dialog.setDirectory(deep);
    // repaint() draws before it returns, so the recorder then holds the label for the new folder.
    combo->repaint();
    // Elided in the middle: a head of the path, the ellipsis, a tail of the path.
    const QString shown = recorder->text;
    // Looks for the ellipsis character U+2026. An index of 0 would mean that nothing of the path's
    // head is left, and -1 that nothing was elided.
    const int dots = shown.indexOf(QChar(0x2026));
    ASSERT_GT(dots, 0) << shown.toStdString();
    const QString head = shown.left(dots), tail = shown.mid(dots + 1);
    EXPECT_FALSE(tail.isEmpty()) << shown.toStdString();
    EXPECT_TRUE(deep.startsWith(head)) << shown.toStdString();
    EXPECT_TRUE(deep.endsWith(tail)) << shown.toStdString();
    // Eliding concerns the painted label alone; the entry itself keeps the full path.
    EXPECT_EQ(combo->currentText(), deep);
}

TEST(NurvoFileDialogTest, ListAndDetailViewsAskFor30RowsOr300Pixels)
{
    // The height is 30 rows but at least 300 pixels: 10 gives exactly 300, 11 gives 330 and 24
    // gives 720. The values -1 and 0 stand for a view with no row to measure, as sizeHintForRow()
    // returns -1 there.
    const struct
    {
        int rowHeight;
        int height;
    } heights[] = {{-1, 300}, {0, 300}, {10, 300}, {11, 330}, {24, 720}};
    for (const auto& h : heights)
        EXPECT_EQ(FileDialogViewHeight(h.rowHeight), h.height) << h.rowHeight;

    FolderTree tree;
    const QString empty = tree.folder("Empty"), full = tree.folder("Full");
    Nurvo::Test::writeFiles(full, 3);
    NurvoFileDialog dialog(nullptr);
    for (const char* name : {"listView", "treeView"}) {
        SCOPED_TRACE(name);
        auto* view = child<QAbstractItemView>(dialog, name);
        // The empty folder comes first to test the fallback; the full one then has to change the
        // hint of the same view.
        ASSERT_TRUE(Nurvo::Test::showFolder(dialog, empty, 0));
        EXPECT_EQ(view->sizeHint().height(), 300);
        ASSERT_TRUE(Nurvo::Test::showFolder(dialog, full, 3));
        // The row height varies with font and style, so it is measured and passed to the function
        // instead of being written as a number.
        const int row = view->sizeHintForRow(0);
        ASSERT_GT(row, 0);
        EXPECT_EQ(view->sizeHint().height(), FileDialogViewHeight(row));
    }
}

TEST(NurvoFileDialogTest, DetailViewReportsEveryPaintedRow)
{
    FolderTree tree;
    const QString folder = tree.folder("F");
    Nurvo::Test::writeFiles(folder, 5);
    NurvoFileDialog dialog(nullptr);
    dialog.resize(900, 600);
    dialog.setViewMode(NurvoFileDialog::Detail);
    ASSERT_TRUE(showAndActivate(dialog));
    ASSERT_TRUE(Nurvo::Test::showFolder(dialog, folder, 5));
    auto* tree_ = child<FileDialogTreeView>(dialog, "treeView");
    // Made after the folder is shown, so reports from earlier paints are not counted.
    QSignalSpy reported(tree_, SIGNAL(SendIndex(QModelIndex)));
    // Paints the whole viewport at once, with no need to run the event loop.
    tree_->viewport()->repaint();
    QList<int> rows;
    for (const QList<QVariant>& args : reported) {
        const QModelIndex index = args.at(0).value<QModelIndex>();
        EXPECT_EQ(index.parent(), tree_->rootIndex());
        rows << index.row();
    }
    // Equality with the full list rules out a row that is skipped, reported twice or out of order.
    // The window is tall enough for all five rows.
    EXPECT_EQ(rows, (QList<int>{0, 1, 2, 3, 4}));
}

TEST(NurvoFileDialogTest, MissingPlacesShowUnderTheirOwnNamesAndTakeNoClicks)
{
    // The default places need not exist (this test's home has none of them): each was shown
    // as the computer, so the side bar listed "/" once for each, and a click on one left the
    // shown folder for the computer.
    initStyleResources();
    const QStringList defaults{Nurvo::Locations::userDocumentsFolder(), Nurvo::Locations::userPicturesFolder(),
                               Nurvo::Locations::userDesktopFolder()};
    // A precondition on the home folder. The last test in this file creates these very places, so
    // when both run with the same home this one has to come first, as it does in the default
    // order.
    for (const QString& place : defaults)
        ASSERT_FALSE(QFileInfo::exists(place)) << place.toStdString();
    FolderTree tree;
    const QString start = tree.folder("start");
    NurvoFileDialog dialog(nullptr);
    dialog.resize(900, 560);
    ASSERT_TRUE(showAndActivate(dialog));
    ASSERT_TRUE(Nurvo::Test::showFolder(dialog, start, 0));

    auto* sidebar = child<FileSideBar>(dialog, "sidebar");
    FileUrlModel* places = sidebar->urlModel();
    QStringList shown, expected;
    std::vector<int> missing;
    for (int row = 0; row < places->rowCount(); ++row) {
        const QModelIndex index = places->index(row, 0);
        const QString path = index.data(FileUrlModel::UrlRole).toUrl().toLocalFile();
        shown << index.data().toString();
        // The expected text comes from the row's own path, so a place labelled as another one
        // shows up as a difference.
        expected << Nurvo::Document::FileFormat::GetDisplayName(path);
        if (defaults.contains(path)) {
            missing.push_back(row);
            EXPECT_FALSE(places->flags(index) & Qt::ItemIsEnabled) << path.toStdString();
        }
    }
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(shown.count(QStringLiteral("/")), 0);
    // One row for each default place; fewer would leave the click loop below with less to test.
    ASSERT_EQ(missing.size(), 3u);

    QDir().mkpath(QStringLiteral(NURVO_ARTEFACT_DIR));
    EXPECT_TRUE(sidebar->grab().save(QStringLiteral(NURVO_ARTEFACT_DIR "/FileDialogMissingPlaces.png")));
    for (const int row : missing) {
        SCOPED_TRACE(row);
        const QRect rect = sidebar->visualRect(places->index(row, 0));
        // A click outside the viewport would hit no entry and leave the folder unchanged, so the
        // check after it would pass without testing anything.
        ASSERT_TRUE(sidebar->viewport()->rect().contains(rect.center()));
        // The row is disabled, so the click must not navigate. Checked after each click, the start
        // folder also shows which entry failed.
        QTest::mouseClick(sidebar->viewport(), Qt::LeftButton, {}, rect.center());
        EXPECT_EQ(dialog.directory().absolutePath(), start);
    }
}

TEST(NurvoFileDialogTest, ThumbnailPageOverGeneratedImages)
{
    initStyleResources();
    ASSERT_TRUE(Nurvo::Test::installEnglishCatalogue());
    // Set before the dialog exists, so its widgets are built under this style.
    Nurvo::Style::StyleManager::applyStyle(Nurvo::Style::StyleManager::createStyle(QStringLiteral("MidStyle")));
    // Creates the default places, so the side bar in the picture shows them as existing folders.
    for (const QString& place : {Nurvo::Locations::userDocumentsFolder(), Nurvo::Locations::userPicturesFolder(),
                                 Nurvo::Locations::userDesktopFolder()})
        QDir().mkpath(place);
    FolderTree tree;
    const QString folder = tree.folder("Images");
    // All different, so a thumbnail in the wrong cell is noticed. PNG keeps colours exactly, which
    // allows the plain comparison at the end.
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan, Qt::magenta, Qt::gray};
    int n = 0;
    for (const QColor& colour : colours) {
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(colour);
        // n numbers the files from 0 and ends as their count, 7; image i thus has colour i.
        ASSERT_TRUE(image.save(QStringLiteral("%1/image%2.png").arg(folder).arg(n++)));
    }
    NurvoFileDialog dialog(nullptr);
    // Watches the provider before the folder is shown, so that no early thumbnail is missed.
    QSignalSpy stored(&dialog.fileIconProvider(), SIGNAL(UpdateThumbnail(QString)));
    dialog.resize(900, 560);
    ASSERT_TRUE(showAndActivate(dialog));
    ASSERT_TRUE(Nurvo::Test::showFolder(dialog, folder, n));
    auto* thumbs = child<FileDialogThumbView>(dialog, "thumbView");
    EXPECT_EQ(dialog.currentView(), thumbs);
    EXPECT_TRUE(thumbs->isVisible());
    EXPECT_TRUE(child(dialog, "m_Header")->isVisible());
    // The thumbnails arrive from the provider's worker; the page is judged once all have.
    QStringList made;
    // Counts distinct paths, since an update may come more than once for the same file. The
    // predicate runs repeatedly: made keeps its content between runs, while the spy is emptied
    // after being read.
    ASSERT_TRUE(Nurvo::Test::waitFor([&] {
        for (const QVariantList& update : stored)
            if (!made.contains(update.value(0).toString()))
                made << update.value(0).toString();
        stored.clear();
        return made.size() >= n;
    })) << made.size();

    const QImage shot = dialog.grab().toImage();
    QDir().mkpath(QStringLiteral(NURVO_ARTEFACT_DIR));
    EXPECT_TRUE(shot.save(QStringLiteral(NURVO_ARTEFACT_DIR "/FileDialogThumbnails.png")));
    // The picture is in device pixels and the dialog's size in logical ones, so they differ by the
    // pixel ratio. At a ratio of 2 a 900 by 560 dialog gives 1800 by 1120.
    ASSERT_EQ(shot.size(), dialog.size() * shot.devicePixelRatio());
    // Each image's cell shows that image's colour at its centre.
    const NurvoFileSystemModel* model = dialog.fileSystemModel();
    // Cells are found by path through the model, so the check does not depend on how the view
    // sorts.
    for (int i = 0; i < n; ++i) {
        const QString path = QStringLiteral("%1/image%2.png").arg(folder).arg(i);
        SCOPED_TRACE(path.toStdString());
        const QRect cell = thumbs->visualRect(model->index(path));
        ASSERT_FALSE(cell.isEmpty());
        // Goes from viewport to dialog coordinates and then to device pixels: at a ratio of 2 the
        // point (100, 80) becomes (200, 160).
        const QPoint centre = thumbs->viewport()->mapTo(&dialog, cell.center()) * shot.devicePixelRatio();
        // Each image is one flat colour, so scaling to thumbnail size does not alter the value at
        // its centre.
        EXPECT_EQ(QColor(shot.pixel(centre)), colours[i]);
    }
}

}  // namespace NurvoFileDialogTestFile
} // namespace

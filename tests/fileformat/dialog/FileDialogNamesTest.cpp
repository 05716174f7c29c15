// The own file dialog's names, filters and accepting, driven by real keys and clicks on the X
// server: typed names and their default suffix, the type combo's suffix switch, the overwrite
// question, entering folders and missing files in the open modes, the accept button's rules,
// the type combo's entries, selectFile and a name renamed under the field; what the screen shows
// of the type combo after a folder was entered by name, and the notice for a name too long, which a
// folder typed as the name never gets.
#include "DialogTestSupport.h"
#include "FileDialogTestSupport.h"
#include "fileformat/dialog/NurvoFileDialog.h"
#include "fileformat/dialog/NurvoFileSystemModel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <unistd.h>

using Nurvo::Document::FileFormat::NurvoFileDialog;
using Nurvo::Document::FileFormat::NurvoFileSystemModel;
using Nurvo::Test::FolderTree;
using Nurvo::Test::child;

namespace {

QLineEdit* nameEdit(const NurvoFileDialog& dialog)
{
    return child<QLineEdit>(dialog, "fileNameEdit");
}

QPushButton* acceptButton(const NurvoFileDialog& dialog)
{
    return child<QDialogButtonBox>(dialog, "buttonBox")
        ->button(dialog.acceptMode() == QFileDialog::AcceptSave ? QDialogButtonBox::Save : QDialogButtonBox::Open);
}

// F holds a.png, b.png, photo.png, the folder Albums and the hidden folder .hidden; G holds
// x.png. Rows of F as the views show them: 4.
struct Fixture
{
    Fixture()
    {
        Nurvo::Test::installEnglishCatalogue();
        for (const char* name : {"F/a.png", "F/b.png", "F/photo.png", "G/x.png"}) {
            tree.folder(QFileInfo(QLatin1String(name)).path());
            Nurvo::Test::writeFile(tree.path(QLatin1String(name)), 10);
        }
        tree.folder("F/Albums");
        tree.folder("F/.hidden");
    }
    QString f(const QString& name = QString()) const
    {
        return name.isEmpty() ? tree.path("F") : tree.path("F/" + name);
    }

    FolderTree tree;
    static constexpr int rowsOfF = 4;
};

// Shows the dialog, makes it the active window and waits for the folder's rows.
::testing::AssertionResult showOn(NurvoFileDialog& dialog, const QString& folder, int rows)
{
    dialog.show();
    dialog.activateWindow();
    if (!QTest::qWaitForWindowActive(&dialog))
        return ::testing::AssertionFailure() << "the dialog never became active";
    if (!Nurvo::Test::showFolder(dialog, folder, rows))
        return ::testing::AssertionFailure() << dialog.directory().path().toStdString() << " shows "
                                             << Nurvo::Test::viewRows(dialog) << " rows, not " << rows;
    return ::testing::AssertionSuccess();
}

// Types `text` key by key into the name field, after what the field holds.
void typeKeys(NurvoFileDialog& dialog, const QString& text)
{
    QLineEdit* edit = nameEdit(dialog);
    for (const QChar ch : text) {
        // The test library maps only ASCII to keys; other letters come with their own key code.
        if (ch.unicode() < 0x80)
            QTest::keyClick(edit, char(ch.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key(ch.toUpper().unicode()), QString(ch), Qt::NoModifier);
    }
}

// Focuses the name field and types `text` key by key.
::testing::AssertionResult typeName(NurvoFileDialog& dialog, const QString& text)
{
    QLineEdit* edit = nameEdit(dialog);
    edit->setFocus();
    if (!Nurvo::Test::waitFor([&] { return edit->hasFocus(); }))
        return ::testing::AssertionFailure() << "the name field never got the focus";
    typeKeys(dialog, text);
    if (edit->text() != text)
        return ::testing::AssertionFailure() << "the field holds " << edit->text().toStdString();
    return ::testing::AssertionSuccess();
}

// Return in the name field; while the completer's list is open the key reaches it first, as
// it would from the keyboard.
void pressReturn(NurvoFileDialog& dialog)
{
    QAbstractItemView* popup = dialog.pathCompleter()->popup();
    QTest::keyClick(popup->isVisible() ? static_cast<QWidget*>(popup) : nameEdit(dialog), Qt::Key_Return);
}

// Answers every message box that opens while it lives and keeps their titles and texts.
class BoxAnswerer
{
public:
    using Answer = std::function<void(QMessageBox&)>;

    static void pressReturn(QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); }
    static void clickYes(QMessageBox& box) { QTest::mouseClick(box.button(QMessageBox::Yes), Qt::LeftButton); }

    explicit BoxAnswerer(Answer answer = pressReturn)
    {
        QObject::connect(&timer, &QTimer::timeout, [this, answer] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(window);
                if (!box || !box->isVisible() || box->property("answered").toBool())
                    continue;
                box->setProperty("answered", true);
                titles << box->windowTitle();
                texts << box->text();
                answer(*box);
            }
        });
        timer.start(20);
    }

    QStringList titles;
    QStringList texts;

private:
    QTimer timer;
};

QStringList selectedRows(const NurvoFileDialog& dialog)
{
    QStringList paths;
    const auto* list = child<QListView>(dialog, "listView");
    for (const QModelIndex& index : list->selectionModel()->selectedRows())
        paths << index.data(NurvoFileSystemModel::FilePathRole).toString();
    return paths;
}

QStringList spied(const QSignalSpy& spy)
{
    QStringList values;
    for (const QList<QVariant>& call : spy)
        values << call.at(0).toStringList();
    return values;
}

int nameLimit(const QString& folder)
{
    return int(::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX));
}

// The pixels of the screen where `widget` lies that differ clearly from the widget's own picture:
// what lies over it, or a part it has not drawn. Text drawn to the screen and to a pixmap may
// differ by a few levels at the edges of its letters.
int coveredPixels(QWidget* widget)
{
    const QPoint at = widget->mapToGlobal(QPoint(0, 0));
    const QImage screen = widget->screen()
                              ->grabWindow(0, at.x(), at.y(), widget->width(), widget->height())
                              .toImage()
                              .convertToFormat(QImage::Format_RGB32);
    const QImage own = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (screen.size() != own.size())
        return widget->width() * widget->height();
    int covered = 0;
    for (int y = 0; y < own.height(); ++y)
        for (int x = 0; x < own.width(); ++x) {
            const QRgb a = screen.pixel(x, y), b = own.pixel(x, y);
            if (std::abs(qRed(a) - qRed(b)) > 24 || std::abs(qGreen(a) - qGreen(b)) > 24
                || std::abs(qBlue(a) - qBlue(b)) > 24)
                ++covered;
        }
    return covered;
}

// The pixels of a widget's own picture that differ clearly from its most common colour: text.
int inkPixels(QWidget* widget)
{
    const QImage own = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, int> counts;
    for (int y = 0; y < own.height(); ++y)
        for (int x = 0; x < own.width(); ++x)
            ++counts[own.pixel(x, y)];
    QRgb background = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    int ink = 0;
    for (int y = 0; y < own.height(); ++y)
        for (int x = 0; x < own.width(); ++x) {
            const QRgb c = own.pixel(x, y);
            if (std::abs(qGray(c) - qGray(background)) > 60)
                ++ink;
        }
    return ink;
}

// The screen where the dialog lies, popups over it included. The dialog is drawn first: what it
// shows now may still wait for its paint, and the screen would hold an earlier state.
void keepShot(QWidget& dialog, const QString& name)
{
    dialog.repaint();
    QDir().mkpath(QStringLiteral(NURVO_ARTEFACT_DIR));
    const QRect at = dialog.geometry();
    EXPECT_TRUE(dialog.screen()
                    ->grabWindow(0, at.x(), at.y(), at.width(), at.height())
                    .save(QStringLiteral(NURVO_ARTEFACT_DIR "/%1.png").arg(name)));
}

} // namespace

TEST(FileDialogNamesTest, TypedNamesBecomeAbsoluteFilesInTheShownFolder)
{
    Fixture fx;
    struct Case
    {
        const char* name;
        QFileDialog::AcceptMode accept;
        QFileDialog::FileMode mode;
        const char* suffix;
        QString typed;
        QStringList selected;
        QStringList accepted; // filesSelected after Return; empty when the dialog stays
        QString folderAfter;
    };
    const QFileDialog::AcceptMode open = QFileDialog::AcceptOpen, save = QFileDialog::AcceptSave;
    const Case cases[] = {
        {"two quoted existing names", open, QFileDialog::ExistingFiles, "", "\"a.png\" \"b.png\"",
         {fx.f("a.png"), fx.f("b.png")}, {fx.f("a.png"), fx.f("b.png")}, fx.f()},
        {"two quoted new names", save, QFileDialog::AnyFile, "", "\"new1.png\"  \"new2.png\"",
         {fx.f("new1.png"), fx.f("new2.png")}, {fx.f("new1.png")}, fx.f()},
        {"no dot gets the suffix", save, QFileDialog::AnyFile, "jpg", "photo", {fx.f("photo.jpg")},
         {fx.f("photo.jpg")}, fx.f()},
        {"blanks around are dropped", save, QFileDialog::AnyFile, "jpg", "  beach  ", {fx.f("beach.jpg")},
         {fx.f("beach.jpg")}, fx.f()},
        {"a dot keeps the form", save, QFileDialog::AnyFile, "jpg", "my.photo", {fx.f("my.photo")},
         {fx.f("my.photo")}, fx.f()},
        {"a dot in a folder keeps the form", save, QFileDialog::AnyFile, "jpg", "trip.2024/day",
         {fx.f("trip.2024/day")}, {fx.f("trip.2024/day")}, fx.f()},
        {"a trailing dot keeps the form", save, QFileDialog::AnyFile, "jpg", "notes.", {fx.f("notes.")},
         {fx.f("notes.")}, fx.f()},
        // The folder lies in the shown folder, not in the working folder of the process.
        {"an existing folder gets no suffix and is entered", save, QFileDialog::AnyFile, "jpg", "Albums",
         {fx.f("Albums")}, {}, fx.f("Albums")},
        {"blanks alone name no file", save, QFileDialog::AnyFile, "jpg", "   ", {fx.f()}, {}, fx.f()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NurvoFileDialog dialog(nullptr);
        dialog.setAcceptMode(c.accept);
        dialog.setFileMode(c.mode);
        dialog.setDefaultSuffix(QLatin1String(c.suffix));
        ASSERT_TRUE(showOn(dialog, fx.f(), Fixture::rowsOfF));
        QSignalSpy files(&dialog, SIGNAL(filesSelected(QStringList)));
        QSignalSpy file(&dialog, SIGNAL(fileSelected(QString)));
        ASSERT_TRUE(typeName(dialog, c.typed));
        EXPECT_EQ(dialog.selectedFiles(), c.selected);

        BoxAnswerer boxes;
        pressReturn(dialog);
        EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('|').toStdString();
        EXPECT_EQ(spied(files), c.accepted);
        EXPECT_EQ(file.count(), c.accepted.size() == 1 ? 1 : 0);
        EXPECT_EQ(dialog.isVisible(), c.accepted.isEmpty());
        EXPECT_EQ(dialog.directory().path(), c.folderAfter);
    }
}

TEST(FileDialogNamesTest, TypeComboSwitchesTheSuffixOfTheTypedNameWhenSaving)
{
    Fixture fx;
    const QStringList filters{"PNG image (*.png)", "JPEG image (*.jpg *.jpeg)", "All Files (*)"};
    struct Case
    {
        const char* name;
        QFileDialog::AcceptMode accept;
        QString typed;
        QList<Qt::Key> keys; // on the type combo
        QString text;
        QStringList modelFilters;
    };
    const QStringList jpeg{"*.jpg", "*.jpeg"};
    const Case cases[] = {
        {"png to jpg", QFileDialog::AcceptSave, "photo.png", {Qt::Key_Down}, "photo.jpg", jpeg},
        {"only the last suffix", QFileDialog::AcceptSave, "old.tar.png", {Qt::Key_Down}, "old.tar.jpg", jpeg},
        {"there and back", QFileDialog::AcceptSave, "photo.png", {Qt::Key_Down, Qt::Key_Up}, "photo.png", {"*.png"}},
        {"no suffix is left alone", QFileDialog::AcceptSave, "photo", {Qt::Key_Down}, "photo", jpeg},
        {"all files has no suffix", QFileDialog::AcceptSave, "photo.png", {Qt::Key_End}, "photo.png", {"*"}},
        {"all files keeps the last suffix", QFileDialog::AcceptSave, "photo.png", {Qt::Key_Down, Qt::Key_End},
         "photo.jpg", {"*"}},
        {"open mode keeps names", QFileDialog::AcceptOpen, "photo.png", {Qt::Key_Down}, "photo.png", jpeg},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NurvoFileDialog dialog(nullptr);
        dialog.setAcceptMode(c.accept);
        dialog.setNameFilters(filters);
        ASSERT_TRUE(showOn(dialog, fx.f(), Fixture::rowsOfF));
        ASSERT_EQ(dialog.fileSystemModel()->nameFilters(), QStringList{"*.png"});
        ASSERT_TRUE(typeName(dialog, c.typed));

        auto* combo = child<QComboBox>(dialog, "fileTypeCombo");
        combo->setFocus();
        ASSERT_TRUE(Nurvo::Test::waitFor([&] { return combo->hasFocus(); }));
        for (Qt::Key key : c.keys)
            QTest::keyClick(combo, key);
        EXPECT_EQ(nameEdit(dialog)->text(), c.text);
        EXPECT_EQ(dialog.fileSystemModel()->nameFilters(), c.modelFilters);
    }
}

TEST(FileDialogNamesTest, SavingOverAnExistingFileAsksOnce)
{
    Fixture fx;
    struct Case
    {
        const char* name;
        QFileDialog::AcceptMode accept;
        bool dontConfirm;
        QString typed;
        bool viaButton; // the Save button instead of Return
        BoxAnswerer::Answer answer;
        int questions;
        QStringList accepted;
    };
    const Case cases[] = {
        {"Return in the question answers No", QFileDialog::AcceptSave, false, "a.png", false, BoxAnswerer::pressReturn,
         1, {}},
        {"the Save button asks too", QFileDialog::AcceptSave, false, "a.png", true, BoxAnswerer::pressReturn, 1, {}},
        {"Yes replaces", QFileDialog::AcceptSave, false, "a.png", false, BoxAnswerer::clickYes, 1, {fx.f("a.png")}},
        {"DontConfirmOverwrite asks nothing", QFileDialog::AcceptSave, true, "a.png", false, BoxAnswerer::pressReturn,
         0, {fx.f("a.png")}},
        {"a new name asks nothing", QFileDialog::AcceptSave, false, "new.png", false, BoxAnswerer::pressReturn, 0,
         {fx.f("new.png")}},
        {"opening asks nothing", QFileDialog::AcceptOpen, false, "a.png", false, BoxAnswerer::pressReturn, 0,
         {fx.f("a.png")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NurvoFileDialog dialog(nullptr);
        dialog.setAcceptMode(c.accept);
        dialog.setConfirmOverwrite(!c.dontConfirm);
        ASSERT_TRUE(showOn(dialog, fx.f(), Fixture::rowsOfF));
        QSignalSpy files(&dialog, SIGNAL(filesSelected(QStringList)));
        QSignalSpy accepted(&dialog, SIGNAL(accepted()));
        ASSERT_TRUE(typeName(dialog, c.typed));
        ASSERT_TRUE(acceptButton(dialog)->isEnabled());

        BoxAnswerer boxes(c.answer);
        if (c.viaButton)
            QTest::mouseClick(acceptButton(dialog), Qt::LeftButton);
        else
            pressReturn(dialog);
        ASSERT_EQ(boxes.texts.size(), c.questions) << boxes.texts.join('|').toStdString();
        if (c.questions) {
            EXPECT_EQ(boxes.texts.first(), c.typed + " already exists. Do you want to replace it?");
            EXPECT_EQ(boxes.titles.first(), QStringLiteral("Save As"));
        }
        EXPECT_EQ(spied(files), c.accepted);
        EXPECT_EQ(accepted.count(), c.accepted.isEmpty() ? 0 : 1);
        EXPECT_EQ(dialog.isVisible(), c.accepted.isEmpty());
        EXPECT_EQ(nameEdit(dialog)->text(), c.typed);
    }
}

TEST(FileDialogNamesTest, OpeningEntersFoldersAndKeepsMissingNames)
{
    Fixture fx;
    const QString notFound = QStringLiteral("missing.png\nFile not found.\nPlease verify the file name.");
    struct Case
    {
        const char* name;
        QFileDialog::FileMode mode;
        QString typed;
        QString folderAfter;
        QString textAfter;
        QStringList accepted;
        QStringList boxes;
    };
    const Case cases[] = {
        {"one folder is entered", QFileDialog::ExistingFiles, "Albums", fx.f("Albums"), "", {}, {}},
        {"a file and a folder go to the folder", QFileDialog::ExistingFiles, "\"a.png\" \"Albums\"", fx.f("Albums"),
         "", {}, {}},
        {"a folder and a file go to the folder", QFileDialog::ExistingFiles, "\"Albums\" \"b.png\"", fx.f("Albums"),
         "", {}, {}},
        // The model hides it, so it has no row; it is entered all the same.
        {"a hidden folder is entered", QFileDialog::ExistingFiles, ".hidden", fx.f(".hidden"), "", {}, {}},
        {"two files are accepted", QFileDialog::ExistingFiles, "\"a.png\" \"b.png\"", fx.f(),
         "\"a.png\" \"b.png\"", {fx.f("a.png"), fx.f("b.png")}, {}},
        {"one file is accepted", QFileDialog::ExistingFile, "a.png", fx.f(), "a.png", {fx.f("a.png")}, {}},
        {"two dots go up", QFileDialog::ExistingFile, "..", fx.tree.root, "..", {}, {}},
        {"a missing file is reported", QFileDialog::ExistingFile, "missing.png", fx.f(), "missing.png", {},
         {notFound}},
        {"the first missing file is reported", QFileDialog::ExistingFiles, "\"missing.png\" \"gone.png\"", fx.f(),
         "\"missing.png\" \"gone.png\"", {}, {notFound}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NurvoFileDialog dialog(nullptr);
        dialog.setFileMode(c.mode);
        ASSERT_TRUE(showOn(dialog, fx.f(), Fixture::rowsOfF));
        QSignalSpy files(&dialog, SIGNAL(filesSelected(QStringList)));
        QSignalSpy file(&dialog, SIGNAL(fileSelected(QString)));
        ASSERT_TRUE(typeName(dialog, c.typed));

        BoxAnswerer boxes;
        pressReturn(dialog);
        EXPECT_EQ(boxes.texts, c.boxes);
        for (const QString& title : boxes.titles)
            EXPECT_EQ(title, dialog.windowTitle());
        EXPECT_EQ(spied(files), c.accepted);
        EXPECT_EQ(file.count(), c.accepted.size() == 1 ? 1 : 0);
        EXPECT_EQ(dialog.isVisible(), c.accepted.isEmpty());
        EXPECT_EQ(dialog.directory().path(), c.folderAfter);
        EXPECT_EQ(nameEdit(dialog)->text(), c.textAfter);
        if (c.textAfter.isEmpty()) {
            EXPECT_TRUE(dialog.selectedFiles().isEmpty());
        }
        // A new dialog opens in the folder the last one showed: the next case starts in F.
        dialog.setDirectory(fx.f());
    }
}

TEST(FileDialogNamesTest, FileAndFolderPickedInTheViewGoToTheFolder)
{
    Fixture fx;
    NurvoFileDialog dialog(nullptr);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setViewMode(NurvoFileDialog::List);
    ASSERT_TRUE(showOn(dialog, fx.f(), Fixture::rowsOfF));
    auto* list = child<QListView>(dialog, "listView");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list->viewport()));
    NurvoFileSystemModel* model = dialog.fileSystemModel();
    QSignalSpy files(&dialog, SIGNAL(filesSelected(QStringList)));

    const QModelIndex file = model->index(fx.f("a.png")), folder = model->index(fx.f("Albums"));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualRect(file).center());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, list->visualRect(folder).center());
    // The field names the files only; the selection keeps the folder.
    EXPECT_EQ(nameEdit(dialog)->text(), QStringLiteral("a.png"));
    EXPECT_EQ(dialog.selectedFiles().size(), 2);
    ASSERT_TRUE(acceptButton(dialog)->isEnabled());

    QTest::mouseClick(acceptButton(dialog), Qt::LeftButton);
    EXPECT_EQ(dialog.directory().path(), fx.f("Albums"));
    EXPECT_TRUE(nameEdit(dialog)->text().isEmpty());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(files.count(), 0);
}

TEST(FileDialogNamesTest, AcceptButtonFollowsTheInput)
{
    Fixture fx;
    const int limit = nameLimit(fx.f());
    ASSERT_GT(limit, 2) << "the scratch folder's file system gives no name limit";
    const QString longest(limit, QLatin1Char('n')), tooLong(limit + 1, QLatin1Char('n'));
    // Two bytes each on disk: fewer characters than the limit, more bytes.
    const QString tooLongBytes(limit / 2 + 1, QChar(0xE9));
    const QString erase = QStringLiteral("\b");

    struct Case
    {
        const char* name;
        QFileDialog::AcceptMode accept;
        QFileDialog::FileMode mode;
        QString typed; // "\b" is Backspace
        bool enabled;
        QStringList selected; // checked unless it holds "?"
        bool returnIsSilent;  // Return then shows nothing and closes nothing
    };
    const QFileDialog::AcceptMode open = QFileDialog::AcceptOpen, save = QFileDialog::AcceptSave;
    const QStringList any{"?"};
    const Case cases[] = {
        {"ExistingFile, empty", open, QFileDialog::ExistingFile, "", false, {}, true},
        {"ExistingFile, typed and erased", open, QFileDialog::ExistingFile, "x" + erase, false, {}, true},
        {"AnyFile, empty: the shown folder", open, QFileDialog::AnyFile, "", false, {fx.f()}, true},
        {"AnyFile, new name", save, QFileDialog::AnyFile, "new.png", true, {fx.f("new.png")}, false},
        {"AnyFile, existing name", save, QFileDialog::AnyFile, "a.png", true, {fx.f("a.png")}, false},
        {"AnyFile, longest name", save, QFileDialog::AnyFile, longest, true, {fx.f(longest)}, false},
        {"AnyFile, name too long", save, QFileDialog::AnyFile, tooLong, false, {fx.f(tooLong)}, true},
        {"AnyFile, name too long in bytes", save, QFileDialog::AnyFile, tooLongBytes, false, any, true},
        {"ExistingFile, missing", open, QFileDialog::ExistingFile, "missing.png", false, {fx.f("missing.png")}, false},
        {"ExistingFile, existing", open, QFileDialog::ExistingFile, "a.png", true, {fx.f("a.png")}, false},
        {"ExistingFile, folder", open, QFileDialog::ExistingFile, "Albums", true, {fx.f("Albums")}, false},
        {"Directory, empty: the shown folder", open, QFileDialog::Directory, "", true, {fx.f()}, false},
        {"Directory, folder", open, QFileDialog::Directory, "Albums", true, {fx.f("Albums")}, false},
        {"Directory, file", open, QFileDialog::Directory, "a.png", false, {fx.f("a.png")}, false},
        {"network path", open, QFileDialog::ExistingFile, "//server", true, any, false},
        {"parent", open, QFileDialog::ExistingFile, "..", true, any, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NurvoFileDialog dialog(nullptr);
        dialog.setAcceptMode(c.accept);
        dialog.setFileMode(c.mode);
        ASSERT_TRUE(showOn(dialog, fx.f(), Fixture::rowsOfF));
        if (!c.typed.isEmpty()) {
            QString typed = c.typed;
            const bool erased = typed.endsWith(erase);
            typed.remove(erase);
            ASSERT_TRUE(typeName(dialog, typed));
            if (erased)
                QTest::keyClick(nameEdit(dialog), Qt::Key_Backspace);
        }
        EXPECT_EQ(acceptButton(dialog)->isEnabled(), c.enabled);
        if (c.selected != any) {
            EXPECT_EQ(dialog.selectedFiles(), c.selected);
        }

        if (c.returnIsSilent) {
            QSignalSpy files(&dialog, SIGNAL(filesSelected(QStringList)));
            const QString text = nameEdit(dialog)->text();
            BoxAnswerer boxes;
            pressReturn(dialog);
            EXPECT_TRUE(boxes.texts.isEmpty());
            EXPECT_EQ(files.count(), 0);
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_EQ(nameEdit(dialog)->text(), text);
            EXPECT_EQ(dialog.directory().path(), fx.f());
        }
    }
}

TEST(FileDialogNamesTest, TheComputerOffersNoNameToSaveTo)
{
    for (const auto mode : {QFileDialog::AcceptSave, QFileDialog::AcceptOpen}) {
        SCOPED_TRACE(int(mode));
        NurvoFileDialog dialog(nullptr);
        dialog.setAcceptMode(mode);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        dialog.setDirectory(QString());
        ASSERT_TRUE(Nurvo::Test::waitFor([&] { return Nurvo::Test::viewRows(dialog) > 0; }));
        QApplication::processEvents();
        EXPECT_FALSE(acceptButton(dialog)->isEnabled());

        QSignalSpy files(&dialog, SIGNAL(filesSelected(QStringList)));
        BoxAnswerer boxes;
        pressReturn(dialog);
        EXPECT_EQ(files.count(), 0);
        EXPECT_TRUE(boxes.texts.isEmpty());
        EXPECT_TRUE(dialog.isVisible());
    }
}

TEST(FileDialogNamesTest, TypeComboShowsTheFiltersAndAnEmptyListLeavesTheModel)
{
    const QStringList filters{"PNG   image (*.png *.apng)", "  *.tif  *.tiff ", "Nested (a(b))"};
    const struct
    {
        NurvoFileDialog::Options options;
        QStringList entries;
    } cases[] = {
        {{}, {"PNG image (*.png *.apng)", "*.tif *.tiff", "Nested (a(b))"}},
        {NurvoFileDialog::HideNameFilterDetails, {"PNG image", "", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entries.first().toStdString());
        NurvoFileDialog dialog(nullptr);
        dialog.setOptions(c.options);
        dialog.setNameFilters(filters);
        auto* combo = child<QComboBox>(dialog, "fileTypeCombo");
        QStringList entries;
        for (int i = 0; i < combo->count(); ++i)
            entries << combo->itemText(i);
        EXPECT_EQ(entries, c.entries);
        EXPECT_EQ(dialog.fileSystemModel()->nameFilters(), (QStringList{"*.png", "*.apng"}));

        dialog.setNameFilters({});
        EXPECT_EQ(combo->count(), 0);
        EXPECT_EQ(dialog.fileSystemModel()->nameFilters(), (QStringList{"*.png", "*.apng"}));
    }
}

TEST(FileDialogNamesTest, SelectFileShowsTheNameAndItsFolder)
{
    Fixture fx;
    NurvoFileDialog dialog(nullptr);
    ASSERT_TRUE(Nurvo::Test::showFolder(dialog, fx.f(), Fixture::rowsOfF));
    const struct
    {
        QString given;
        QString folder;
        QString text;
        QStringList selected;
    } steps[] = {
        {"a.png", fx.f(), "a.png", {fx.f("a.png")}},
        {fx.f("b.png"), fx.f(), "b.png", {fx.f("b.png")}},
        {fx.tree.path("G/x.png"), fx.tree.path("G"), "x.png", {fx.tree.path("G/x.png")}},
        {"later.png", fx.tree.path("G"), "later.png", {}},
        {fx.f("new.png"), fx.f(), "new.png", {}},
        {"", fx.f(), "new.png", {}}, // an empty name changes nothing
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.given.toStdString());
        dialog.selectFile(s.given);
        EXPECT_EQ(dialog.directory().path(), s.folder);
        EXPECT_EQ(nameEdit(dialog)->text(), s.text);
        EXPECT_EQ(selectedRows(dialog), s.selected);
    }

    // What the user is typing stays.
    ASSERT_TRUE(showOn(dialog, fx.f(), Fixture::rowsOfF));
    nameEdit(dialog)->clear();
    ASSERT_TRUE(typeName(dialog, "typing"));
    dialog.selectFile("a.png");
    EXPECT_EQ(nameEdit(dialog)->text(), QStringLiteral("typing"));
    EXPECT_TRUE(selectedRows(dialog).isEmpty());
}

TEST(FileDialogNamesTest, RenamedFolderFollowsInTheNameFieldOfTheFolderModes)
{
    Fixture fx;
    const struct
    {
        QFileDialog::FileMode mode;
        QString path;
        const char* oldName;
        QString textAfter;
    } cases[] = {
        {QFileDialog::Directory, fx.f(), "Albums", "Trips"},
        {NurvoFileDialog::DirectoryOnly, fx.f(), "Albums", "Trips"},
        {QFileDialog::AnyFile, fx.f(), "Albums", "Albums"},
        {QFileDialog::ExistingFile, fx.f(), "Albums", "Albums"},
        {QFileDialog::Directory, fx.tree.path("G"), "Albums", "Albums"},
        {QFileDialog::Directory, fx.f(), "Other", "Albums"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString("%1 %2 %3").arg(int(c.mode)).arg(c.path, c.oldName).toStdString());
        NurvoFileDialog dialog(nullptr);
        dialog.setFileMode(c.mode);
        dialog.setDirectory(fx.f());
        nameEdit(dialog)->setText(QStringLiteral("Albums"));
        emit dialog.fileSystemModel()->fileRenamed(c.path, QLatin1String(c.oldName), QStringLiteral("Trips"));
        EXPECT_EQ(nameEdit(dialog)->text(), c.textAfter);
    }
}

TEST(FileDialogNamesTest, AFolderEnteredByNameLeavesTheTypeComboInSight)
{
    Fixture fx;
    struct Case
    {
        const char* name; // also of the screenshot
        QFileDialog::AcceptMode accept;
        QFileDialog::FileMode mode;
    };
    const Case cases[] = {
        {"FolderByNameSave", QFileDialog::AcceptSave, QFileDialog::AnyFile},
        {"FolderByNameOpenOne", QFileDialog::AcceptOpen, QFileDialog::ExistingFile},
        {"FolderByNameOpenSeveral", QFileDialog::AcceptOpen, QFileDialog::ExistingFiles},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NurvoFileDialog dialog(nullptr);
        dialog.setAcceptMode(c.accept);
        dialog.setFileMode(c.mode);
        dialog.setNameFilters({QStringLiteral("Portable Network Graphics (*.png)")});
        ASSERT_TRUE(showOn(dialog, fx.f(), Fixture::rowsOfF));
        auto* types = child<QComboBox>(dialog, "fileTypeCombo");
        ASSERT_TRUE(Nurvo::Test::waitFor([&] { return coveredPixels(types) == 0; }));

        // The completer offers the folder while its name is typed, over the type combo; Return
        // enters it.
        ASSERT_TRUE(typeName(dialog, QStringLiteral("Albums")));
        ASSERT_TRUE(Nurvo::Test::waitFor([&] { return dialog.pathCompleter()->popup()->isVisible(); }));
        ASSERT_TRUE(Nurvo::Test::waitFor([&] { return coveredPixels(types) > 0; }));
        pressReturn(dialog);
        ASSERT_TRUE(Nurvo::Test::waitFor([&] { return dialog.directory().path() == fx.f("Albums"); }));
        EXPECT_TRUE(dialog.isVisible());
        // The screen shows the type combo as the combo draws itself: nothing of the list of the
        // folder left lies over it.
        EXPECT_TRUE(Nurvo::Test::waitFor([&] { return coveredPixels(types) == 0; }))
            << coveredPixels(types) << " of " << types->width() * types->height() << " pixels covered";
        EXPECT_FALSE(dialog.pathCompleter()->popup()->isVisible());
        EXPECT_EQ(types->currentText(), QStringLiteral("Portable Network Graphics (*.png)"));
        keepShot(dialog, QStringLiteral("FileDialog%1").arg(QLatin1String(c.name)));
        dialog.setDirectory(fx.f());
    }
}

TEST(FileDialogNamesTest, ANameTooLongForTheDiskSaysWhySaveIsOff)
{
    Fixture fx;
    const int limit = nameLimit(fx.f());
    ASSERT_GT(limit, 2) << "the scratch folder's file system gives no name limit";
    ASSERT_LT(limit, 299);
    const QString tooLongText = QStringLiteral("The file name is too long for this disk.");
    const QString lostText = QStringLiteral("Attention! Lost data: Transparency");
    NurvoFileDialog dialog(nullptr);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    ASSERT_TRUE(showOn(dialog, fx.f(), Fixture::rowsOfF));
    auto* notice = child<QLabel>(dialog, "labelAttention");
    auto* icon = child<QLabel>(dialog, "labelIcon");

    // Each step types on from the last, after emptying the field when `fresh`; "\b" is
    // Backspace. The notice row says why Save is off while the name is too long, and gives the
    // format's lost data back after.
    const QString erase = QStringLiteral("\b");
    struct Step
    {
        const char* name;
        int lost; // the format's lost data, given before the keys
        bool fresh;
        QString keys;
        bool enabled;
        QString notice; // empty: the row is hidden
    };
    const Step steps[] = {
        {"longest name", 0, true, QString(limit, QLatin1Char('n')), true, {}},
        {"one more", 0, false, QStringLiteral("n"), false, tooLongText},
        {"300 characters", 0, false, QString(300 - limit - 1, QLatin1Char('n')), false, tooLongText},
        {"the format loses data meanwhile", 0x2, false, {}, false, tooLongText},
        {"short again", 0x2, true, QStringLiteral("short"), true, lostText},
        {"too long in bytes", 0x2, true, QString(limit / 2 + 1, QChar(0xE9)), false, tooLongText},
        {"one character less", 0x2, false, erase, true, lostText},
        {"no loss", 0, false, {}, true, {}},
    };
    ASSERT_TRUE(typeName(dialog, QString()));
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        dialog.OnAttention(step.lost);
        if (step.fresh) {
            nameEdit(dialog)->selectAll();
            QTest::keyClick(nameEdit(dialog), Qt::Key_Backspace);
        }
        if (step.keys == erase)
            QTest::keyClick(nameEdit(dialog), Qt::Key_Backspace);
        else
            typeKeys(dialog, step.keys);
        EXPECT_EQ(acceptButton(dialog)->isEnabled(), step.enabled);
        EXPECT_EQ(notice->isVisible(), !step.notice.isEmpty());
        EXPECT_EQ(icon->isVisible(), !step.notice.isEmpty());
        if (step.notice.isEmpty())
            continue;
        EXPECT_EQ(notice->text(), step.notice);
        // On the screen, whole and with its words drawn.
        EXPECT_TRUE(Nurvo::Test::waitFor([&] { return coveredPixels(notice) == 0; }));
        EXPECT_GT(inkPixels(notice), 100);
        if (step.keys.size() > 40)
            keepShot(dialog, QStringLiteral("FileDialogNameTooLong-%1").arg(nameEdit(dialog)->text().size()));
    }

    // Return with a name too long still closes nothing and asks nothing.
    typeKeys(dialog, QString(limit + 1, QLatin1Char('n')));
    QSignalSpy files(&dialog, SIGNAL(filesSelected(QStringList)));
    BoxAnswerer boxes;
    pressReturn(dialog);
    EXPECT_TRUE(boxes.texts.isEmpty());
    EXPECT_EQ(files.count(), 0);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(notice->text(), tooLongText);
}

// A name that is a folder, or that names the folder shown, is never one too long for the disk:
// the notice stays hidden while it stands in the field and after Return, which enters the
// folder and empties the field for the name to save under there. Save is off only while the
// field names the shown folder itself, where there is nothing to save to or enter. A name of
// the file system's limit and one byte more still part as before.
TEST(FileDialogNamesTest, AFolderTypedAsTheNameIsNeverTooLong)
{
    Fixture fx;
    const int limit = nameLimit(fx.f());
    ASSERT_GT(limit, 2) << "the scratch folder's file system gives no name limit";
    const QString tooLongText = QStringLiteral("The file name is too long for this disk.");
    struct Case
    {
        const char* name; // also of the screenshots
        QString typed;
        bool enabled;  // Save while the name is typed
        bool tooLong;  // the notice says so, typed and after Return
        bool accepted; // Return closes the dialog with the name
        QString folderAfter;
        QString textAfter; // the field after Return
        bool enabledAfter;
    };
    const QString longest(limit, QLatin1Char('n')), tooLong(limit + 1, QLatin1Char('n'));
    const Case cases[] = {
        {"Dot", ".", false, false, false, fx.f(), "", false},
        {"DotDot", "..", true, false, false, fx.tree.root, "..", true},
        {"SubfolderName", "Albums", true, false, false, fx.f("Albums"), "", false},
        {"FolderPath", fx.tree.path("G"), true, false, false, fx.tree.path("G"), "", false},
        {"ShownFolderPath", fx.f(), false, false, false, fx.f(), "", false},
        {"LongestName", longest, true, false, true, fx.f(), longest, true},
        {"NameOneByteTooLong", tooLong, false, true, false, fx.f(), tooLong, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NurvoFileDialog dialog(nullptr);
        dialog.OnAttention(0); // a format that loses nothing, as the save request gives it
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        ASSERT_TRUE(showOn(dialog, fx.f(), Fixture::rowsOfF));
        auto* notice = child<QLabel>(dialog, "labelAttention");
        ASSERT_TRUE(typeName(dialog, c.typed));
        EXPECT_EQ(acceptButton(dialog)->isEnabled(), c.enabled);
        EXPECT_EQ(notice->isVisible(), c.tooLong);
        if (c.tooLong) {
            EXPECT_EQ(notice->text(), tooLongText);
        }
        keepShot(dialog, QStringLiteral("FileDialogFolderAsName-%1-typed").arg(QLatin1String(c.name)));

        QSignalSpy files(&dialog, SIGNAL(filesSelected(QStringList)));
        BoxAnswerer boxes;
        pressReturn(dialog);
        EXPECT_TRUE(boxes.texts.isEmpty());
        EXPECT_EQ(files.count(), c.accepted ? 1 : 0);
        EXPECT_EQ(dialog.isVisible(), !c.accepted);
        if (c.accepted)
            continue;
        ASSERT_TRUE(Nurvo::Test::waitFor([&] { return dialog.directory().path() == c.folderAfter; }))
            << dialog.directory().path().toStdString();
        EXPECT_EQ(nameEdit(dialog)->text(), c.textAfter);
        // The button follows the folder entered once the views show it.
        QApplication::processEvents();
        EXPECT_EQ(notice->isVisible(), c.tooLong);
        EXPECT_EQ(acceptButton(dialog)->isEnabled(), c.enabledAfter);
        keepShot(dialog, QStringLiteral("FileDialogFolderAsName-%1-return").arg(QLatin1String(c.name)));
    }
}

// The format manager's open and save requests on a real X server: the filters made of the
// registered formats, the start folder and proposed names, the format that the chosen filter
// and name give to the written file, the failures, the options panel inside the own save
// dialog, and whole requests through the own and the system's dialogs.
#include "DialogTestSupport.h"
#include "FileDialogTestSupport.h"
#include "cmm/profile/cProfile.h"
#include "datastorage/plane/PixelPlane.h"
#include "document/model/MetaData.h"
#include "fileformat/core/FileFormatManager.h"
#include "fileformat/core/FileSaveOptionsBase.h"
#include "fileformat/bmp/FileFormatBMP.h"
#include "fileformat/dialog/NurvoFileDialog.h"
#include "fileformat/requests/LoadFileDialog.h"
#include "fileformat/requests/SaveFileDialog.h"
#include "services/app/AppVars.h"
#include "services/app/Locations.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QImage>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>

// Resource initialisers must be called outside any namespace.
static void initDialogStyleResources()
{
    Q_INIT_RESOURCE(NurvoStyle);
}

// GoogleTest finds PrintTo() by argument-dependent lookup, so it has to live in QString's own
// namespace. The two macros open that namespace when Qt was built with one and expand to nothing
// otherwise.
QT_BEGIN_NAMESPACE
// Readable failures.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

using namespace Nurvo::DataStorage;
using namespace Nurvo::Document;
using namespace Nurvo::Document::FileFormat;
using Nurvo::Test::waitFor;

namespace {
namespace OpenSaveDialogsTestFile {

// Writes the switch into the organisation-wide user settings: with an empty application name
// QSettings uses no per-application file. sync() stores the value at once instead of leaving that
// to the event loop, so a request created on the next line can read it.
void setSystemDialog(bool on)
{
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, Nurvo::AppVars::companyName(), QString());
    store.setValue(QStringLiteral("SystemFileDialog"), on);
    store.sync();
}

// The requests read the setting when they start; every test chooses its variant.
struct DialogVariant
{
    explicit DialogVariant(bool system) { setSystemDialog(system); }
    // Puts the own dialog back even when an ASSERT leaves the test early. Tests without a
    // DialogVariant count on this: they use fileDialog() or look for the own dialog's child
    // widgets without setting the switch first.
    ~DialogVariant() { setSystemDialog(false); }
};

// A panel that asks for `hint` pixels of height but can be squeezed, like a form in a layout.
class TallPanel : public QWidget
{
public:
    // The object name is what child(dialog, "tallPanel") searches for, so it must stay equal to
    // the string in the tests.
    explicit TallPanel(int hint) : hint_(hint) { setObjectName(QStringLiteral("tallPanel")); }
    QSize sizeHint() const override { return {240, hint_}; }
    // The tiny minimum lets a layout press the panel below its size hint. The case with a hint of
    // 3000 depends on it: the dialog has to stay within the screen although the panel asks for
    // more.
    QSize minimumSizeHint() const override { return {20, 10}; }

private:
    int hint_;
};

// The bitmap writer under a suffix of its own; its records carry a TallPanel when
// `panelHeight` is positive, none otherwise.
class PanelFormat : public FileFormatBMP
{
public:
    // The two texts are kept as pointers, not copied, so they must live as long as the format. The
    // tests pass string literals.
    PanelFormat(const char* extension, const char* filter, int panelHeight)
        : extension_(extension), filter_(filter), panelHeight_(panelHeight)
    {
    }
    const char* DefaultExtension() const override { return extension_; }
    const char* FilterText() const override { return filter_; }
    SaveOptionsPtr CreateSaveOptions(ColorSpace space, ChannelType type, const Nurvo::Detail::SizeT<int>& size,
                                     BaseCapsFlags caps, LostFeaturesFlags lost) const override
    {
        // The bitmap writer makes the whole record and only the panel is added, so such a record
        // can be saved like that of a plain bitmap. The panel starts without a parent: the record
        // holds it, and a dialog becomes its parent just while it shows it.
        SaveOptionsPtr record = CreateNativeSaveOptions(space, type, size, caps, lost);
        if (panelHeight_ > 0)
            record->panel = new TallPanel(panelHeight_);
        return record;
    }

private:
    const char* extension_;
    const char* filter_;
    int panelHeight_;
};

// A real manager whose lists of formats can be narrowed for a test. Both lists are copied aside,
// cut down in place and put back before the base class is destroyed, since the derived destructor
// runs first.
class TestManager : public FileFormatManager
{
public:
    TestManager() { SetSilentMode(true); }
    // The manager owns and deletes every format: the full lists come back first.
    ~TestManager() override { restore(); }

    // Hands the format over to the manager and returns the same pointer, so that a test can name
    // it in a request. Call it before keepOnly(): restore() puts back the lists as they were
    // copied then, without a format registered in between.
    template <class Format>
    Format* add(Format* format)
    {
        RegisterFormat(format);
        return format;
    }
    // Leaves only the formats of these extensions, in this order, until restore().
    void keepOnly(const QStringList& extensions)
    {
        // The full lists are copied before anything is cut. A second call without restore() in
        // between would copy the already reduced lists and lose the rest, so each manager is
        // narrowed once.
        allFormats = Formats();
        allCodecs = Codecs();
        std::vector<FileFormatBase*> kept;
        std::vector<CodecInfo> rows;
        // The outer loop runs over the extensions, so the result has the caller's order and not
        // the registration order: {"arw", "nef"} puts arw first although nef is registered before
        // it. An extension that matches no format's default one adds nothing. The codec rows get
        // the same treatment, which keeps both lists about the same formats.
        for (const QString& extension : extensions) {
            for (FileFormatBase* format : allFormats)
                if (QLatin1String(format->DefaultExtension()) == extension)
                    kept.push_back(format);
            for (const CodecInfo& row : allCodecs)
                if (QLatin1String(row.format->DefaultExtension()) == extension)
                    rows.push_back(row);
        }
        formatList() = kept;
        codecList() = rows;
    }
    void restore()
    {
        // An empty copy means that nothing was narrowed, or that it was already undone. Without
        // this test the destructor of an untouched manager would replace its lists with empty
        // ones, and the formats would no longer be reachable for deletion.
        if (allFormats.empty())
            return;
        formatList() = allFormats;
        codecList() = allCodecs;
        allFormats.clear();
    }
    // Compares with the default extension alone, so "jpg" finds the JPEG format but "jpeg" does
    // not. After keepOnly() it sees just the formats that were kept; the result is null when none
    // matches.
    FileFormatBase* format(const char* extension) const
    {
        for (FileFormatBase* f : Formats())
            if (QLatin1String(f->DefaultExtension()) == QLatin1String(extension))
                return f;
        return nullptr;
    }

private:
    // The lists are the manager's own, not const objects; only their view is.
    std::vector<FileFormatBase*>& formatList() { return const_cast<std::vector<FileFormatBase*>&>(Formats()); }
    std::vector<CodecInfo>& codecList() { return const_cast<std::vector<CodecInfo>&>(Codecs()); }

    std::vector<FileFormatBase*> allFormats;
    std::vector<CodecInfo> allCodecs;
};

// Three channels of 8 bits. The tests that use it look at sizes, names, records and file
// signatures, not at pixel values.
PixelPlane rgbPlane(int width, int height)
{
    return PixelPlane(ChannelSet{Red, Green, Blue}, TypeU8, {width, height}, {});
}

QByteArray headOf(const QString& path, int bytes)
{
    QFile file(path);
    // A file that cannot be opened gives an empty array, which signatureOf() turns into "unknown",
    // so a file that was never written fails the comparison with the expected format.
    return file.open(QIODevice::ReadOnly) ? file.read(bytes) : QByteArray();
}

// The format a file's first bytes announce.
QString signatureOf(const QString& path)
{
    const QByteArray head = headOf(path, 8);
    if (head.startsWith("BM"))
        return QStringLiteral("bmp");
    if (head.startsWith("\x89PNG"))
        return QStringLiteral("png");
    if (head.startsWith("\xFF\xD8\xFF"))
        return QStringLiteral("jpg");
    // TIFF has two byte orders, "II" for little-endian and "MM" for big-endian, each followed by
    // the number 42. The length 4 is passed because both marks contain a zero byte: without it the
    // second would end after "MM" and match far more files.
    if (head.startsWith(QByteArray("II*\0", 4)) || head.startsWith(QByteArray("MM\0*", 4)))
        return QStringLiteral("tif");
    return QStringLiteral("unknown");
}

// Searches the whole tree below the parent and returns null for a null parent, an unknown name or
// a widget of another type. A panel without a parent is not found, which lets the tests tell
// whether it is inside a dialog.
template <class T = QWidget>
T* child(const QObject* parent, const char* name)
{
    return parent ? parent->findChild<T*>(QLatin1String(name)) : nullptr;
}

// Acts on the modal dialogs of a request in turn, from inside their event loops: each step
// runs once on the next modal dialog that is shown and active. A dialog still open long after
// is rejected, so that a fault fails the test instead of hanging it.
class ModalScript : public QObject
{
public:
    using Step = std::function<void(QWidget*)>;
    // Create the script before the call that blocks in a modal dialog. Its timer then fires from
    // the dialog's own event loop, which is the only place where the test can act while that call
    // has not returned.
    explicit ModalScript(std::deque<Step> steps) : steps_(std::move(steps))
    {
        connect(&timer_, &QTimer::timeout, this, [this] { poll(); });
        timer_.start(30);
        clock_.start();
    }
    // Steps leave the queue just before they are scheduled, so this says that a dialog came up for
    // each step. Whether the checks inside the steps passed is reported by those checks
    // themselves.
    bool done() const { return steps_.empty(); }

private:
    void poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        // The clock starts with the script and restarts with each step, so the 20 seconds count
        // from the last progress. The test stands before the early return below because it must
        // also catch a dialog that comes after the last step or stays open after its own. It does
        // not restart the clock, so further dialogs are rejected at the next poll.
        if (modal && clock_.elapsed() > 20000) {
            const auto* box = qobject_cast<QMessageBox*>(modal);
            ADD_FAILURE() << "a dialog is still open: " << modal->metaObject()->className() << " "
                          << (box ? box->text().toStdString() : std::string());
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            return;
        }
        // One step per dialog: the same window stays the active modal one for many polls after its
        // step and must not receive the next. last_ is a QPointer, so it becomes null when the
        // dialog is deleted, and a new dialog that happens to get the same address still counts as
        // new.
        if (steps_.empty() || !modal || modal == last_ || !modal->isVisible())
            return;
        // Keys go to the active window; without a window manager nobody else activates it.
        if (!modal->isActiveWindow()) {
            modal->activateWindow();
            // Activation is answered by the X server later, so the step stays in the queue and the
            // next poll looks again.
            return;
        }
        last_ = modal;
        // Copied, because pop_front() destroys the element and the step runs after this function
        // has returned. It is removed before it runs, so that a nested dialog opened by the step
        // gets the following one.
        const Step step = steps_.front();
        steps_.pop_front();
        clock_.restart();
        // Outside this timer's call: a timer does not fire again while its slot runs, and a
        // step may open a nested dialog that needs the deadline above.
        QTimer::singleShot(0, modal, [step, modal] { step(modal); });
    }

    std::deque<Step> steps_;
    QTimer timer_;
    QElapsedTimer clock_;
    QPointer<QWidget> last_;
};

// Clears the proposed name and types the new one as key events, because a line edit emits
// textEdited for keys but not for setText(). A failing ASSERT here leaves just this helper: the
// step that called it goes on.
void typeName(QWidget* dialog, const QString& name)
{
    auto* edit = child<QLineEdit>(dialog, "fileNameEdit");
    ASSERT_TRUE(edit);
    // Typing replaces the list's selection only while the name has the focus, as it has for a
    // user; after a popup closed, the dialog may take a moment to be active again.
    edit->activateWindow();
    edit->setFocus();
    ASSERT_TRUE(waitFor([&] { return edit->hasFocus(); }));
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, name);
}

void pressReturnInName(QWidget* dialog)
{
    QTest::keyClick(child<QLineEdit>(dialog, "fileNameEdit"), Qt::Key_Return);
}

// Works for the own dialog, the file dialog of Qt and the options dialog alike, since each has a
// QDialogButtonBox. The signature is that of ModalScript::Step, so the function can stand in a
// list of steps as it is.
void clickCancel(QWidget* dialog)
{
    auto* box = dialog->findChild<QDialogButtonBox*>();
    ASSERT_TRUE(box);
    QTest::mouseClick(box->button(QDialogButtonBox::Cancel), Qt::LeftButton);
}

// Chooses a filter the way a user does: opens the type combo's list, moves to the entry and
// presses Return, which activates that entry alone.
void chooseFilter(QWidget* dialog, const QString& filter)
{
    auto* combo = child<QComboBox>(dialog, "fileTypeCombo");
    ASSERT_TRUE(combo);
    // findText() compares the complete text with its case, so the caller must pass the filter
    // exactly as the dialog shows it.
    const int index = combo->findText(filter);
    ASSERT_GE(index, 0) << filter.toStdString();
    QTest::mouseClick(combo, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return combo->view()->isVisible(); }));
    // One arrow key moves one row, counted from the entry that is current when the list opens.
    // From TIFF in row 3 to BMP in row 1 that is two times Up. When the wanted entry is already
    // current no arrow key is sent and Return activates it again, which
    // ReChoosingTheFilterKeepsTheRecord needs.
    const int from = combo->view()->currentIndex().row();
    for (int i = from; i < index; ++i)
        QTest::keyClick(combo->view(), Qt::Key_Down);
    for (int i = from; i > index; --i)
        QTest::keyClick(combo->view(), Qt::Key_Up);
    QTest::keyClick(combo->view(), Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return !combo->view()->isVisible(); }));
    // The dialog hears of the choice through a queued call; a user's next key comes later.
    QTest::qWait(20);
}

// These texts serve both as the expected filter lists and as the keys for chooseFilter(), so a
// change to a format's filter text has to be repeated here to the letter.
const char* const kPng = "Portable Network Graphics (*.png)";
const char* const kBmp = "Windows Bitmap (*.bmp)";
const char* const kJpeg = "Joint Photographic Experts Group (*.jpg *.jpeg)";
const char* const kTiff = "Tagged Image File Format (*.tif *.tiff)";

TEST(OpenSaveDialogsTest, OpenFiltersFollowTheRegisteredFormats)
{
    const DialogVariant system(true);
    const QString raw = QStringLiteral(
        "*.crw *.cr2 *.rw2 *.raw *.orf *.nef *.nrw *.arw *.srw *.pef *.raf *.dng *.kdc *.mos");
    struct Case
    {
        const char* name;
        QStringList keep; // empty: every registered format
        QStringList expected;
    };
    // A joint entry comes first once there is more than one format: png and jpg give "*.png *.jpg
    // *.jpeg", while png alone gives just its own line. The entry for RAW files follows when such
    // formats are registered, even if it repeats the joint one, as for arw and nef. In the full
    // list the RAW patterns precede the others. "All files" closes each list.
    const Case cases[] = {
        {"every format",
         {},
         {"Image types (" + raw + " *.png *.bmp *.jpg *.jpeg *.tif *.tiff)", "RAW Images (" + raw + ")",
          "Canon raw format(*.crw)", "Canon raw format(*.cr2)", "Panasonic raw format(*.rw2 *.raw)",
          "Olympus raw format(*.orf)", "Nikon raw format(*.nef *.nrw)", "Sony raw format(*.arw)",
          "Samsung raw format(*.srw)", "Pentax raw format(*.pef)", "Fujifilm raw format(*.raf)",
          "Adobe Digital Negative(*.dng)", "Kodak raw format(*.kdc)", "Mamiya RAW format(*.mos)", kPng, kBmp,
          kJpeg, kTiff, "All files (*)"}},
        {"one format", {"png"}, {kPng, "All files (*)"}},
        {"no RAW format", {"png", "jpg"}, {"Image types (*.png *.jpg *.jpeg)", kPng, kJpeg, "All files (*)"}},
        {"RAW formats only", {"arw", "nef"}, {"Image types (*.arw *.nef *.nrw)", "RAW Images (*.arw *.nef *.nrw)",
                                              "Sony raw format(*.arw)", "Nikon raw format(*.nef *.nrw)",
                                              "All files (*)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestManager manager;
        if (!c.keep.isEmpty())
            manager.keepOnly(c.keep);
        // The constructor alone builds the filters, so no dialog has to run. The last argument
        // asks for a single file; false would allow several.
        const LoadFileDialog dialog(nullptr, &manager, QString(), true);
        EXPECT_FALSE(dialog.fileDialog());
        EXPECT_EQ(dialog.systemFilterString(), c.expected.join(QStringLiteral(";;")));
        EXPECT_EQ(dialog.nameFilters(), c.expected);
    }
}

TEST(OpenSaveDialogsTest, OpenStartFolderAndPreselectedName)
{
    Nurvo::Test::FolderTree tree;
    const QString folder = tree.folder(QStringLiteral("shots"));
    Nurvo::Test::writeFile(tree.path(QStringLiteral("shots/a.jpg")), 10);
    const QString documents = Nurvo::Locations::userDocumentsFolder();
    // canonicalPath() returns an empty string for a folder that does not exist. The fallback
    // folder therefore has to be there, or the comparison at the end would set one empty string
    // against another.
    QDir().mkpath(documents);
    struct Case
    {
        const char* name;
        bool system;
        QString start;
        QString folder;
        QString preselected;
    };
    // The own dialog gets the start path in two parts: ".../shots/a.jpg" becomes the folder shots
    // and the name a.jpg. A start path that is itself a folder is split the same way, into its
    // parent and "shots". The system's dialog keeps the path of an existing file whole and has no
    // separate name. If the folder does not exist, or no path is given, both fall back to the
    // documents folder without a name.
    const Case cases[] = {
        {"file, own dialog", false, tree.path("shots/a.jpg"), folder, "a.jpg"},
        {"file, system dialog", true, tree.path("shots/a.jpg"), tree.path("shots/a.jpg"), ""},
        {"folder, own dialog", false, folder, tree.root, "shots"},
        {"missing folder, own dialog", false, tree.path("gone/a.jpg"), documents, ""},
        {"missing folder, system dialog", true, tree.path("gone/a.jpg"), documents, ""},
        {"no path", false, "", documents, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DialogVariant variant(c.system);
        TestManager manager;
        LoadFileDialog request(nullptr, &manager, c.start, true);
        EXPECT_EQ(bool(request.fileDialog()), !c.system);
        EXPECT_EQ(request.startFolder(), c.folder);
        EXPECT_EQ(request.preselectedName(), c.preselected);

        // What the dialog shows: its folder and the preselected name or path.
        QString shownFolder;
        QStringList shownSelection;
        // The widgets are read from inside the step because the dialog is open just then.
        // Cancelling afterwards ends exec(), which must report false.
        ModalScript script({[&](QWidget* modal) {
            if (auto* own = qobject_cast<NurvoFileDialog*>(modal)) {
                shownFolder = own->directory().absolutePath();
                shownSelection = QStringList(child<QLineEdit>(own, "fileNameEdit")->text());
            } else if (auto* qt = qobject_cast<QFileDialog*>(modal)) {
                shownFolder = qt->directory().absolutePath();
                shownSelection = qt->selectedFiles();
            }
            clickCancel(modal);
        }});
        EXPECT_FALSE(request.exec());
        EXPECT_TRUE(script.done());
        // For a file in the system's dialog startFolder() is the file's own path, so it is cut
        // back to the folder first. Canonical paths are compared because a temporary folder may be
        // reached through a symbolic link.
        const QString expectedFolder = QFileInfo(c.folder).isFile() ? QFileInfo(c.folder).absolutePath() : c.folder;
        EXPECT_EQ(QDir(shownFolder).canonicalPath(), QDir(expectedFolder).canonicalPath());
        if (c.system && QFileInfo(c.start).isFile()) {
            EXPECT_EQ(shownSelection, QStringList(c.start));
        }
        if (!c.system) {
            EXPECT_EQ(shownSelection, QStringList(c.preselected));
        }
    }
}

TEST(OpenSaveDialogsTest, SaveFiltersAndProposedNames)
{
    const DialogVariant system(true);
    TestManager manager;
    const QString folder = QDir::tempPath();
    struct Case
    {
        const char* name;
        int width;
        const char* proposed;
        QString fileName;
        QStringList filters;
        QString path;
    };
    // A JPEG header stores each side in 16 bits, so 65535 is the last width for which JPEG is
    // offered and at 70000 it drops out. Just the last suffix of a name is replaced:
    // "archive.tar.gz" becomes "archive.tar.png". An empty name gives an empty path, even though
    // the folder is known. The proposed format decides the suffix but not the order: with TIFF
    // proposed, PNG still comes first.
    const Case cases[] = {
        {"65535 wide", 65535, "png", "photo.cr2", {kPng, kBmp, kJpeg, kTiff}, folder + "/photo.png"},
        {"70000 wide", 70000, "png", "archive.tar.gz", {kPng, kBmp, kTiff}, folder + "/archive.tar.png"},
        {"no name", 64, "tif", "", {kPng, kBmp, kJpeg, kTiff}, ""},
        {"TIFF proposed", 64, "tif", "scan.JPG", {kPng, kBmp, kJpeg, kTiff}, folder + "/scan.tif"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One row is enough, as the width alone decides; the widest plane then takes 70000 x 3
        // samples.
        const PixelPlane plane = rgbPlane(c.width, 1);
        const SaveFileDialog request(nullptr, &manager, manager.format(c.proposed), folder, c.fileName, plane, {});
        EXPECT_FALSE(request.fileDialog());
        EXPECT_EQ(request.systemFilterString(), c.filters.join(QStringLiteral(";;")));
        EXPECT_EQ(request.systemProposedPath(), c.path);
        EXPECT_FALSE(request.record()) << "the system variant makes its record after the name";
    }
}

// A save request of the manager, its dialogs run by `steps`.
struct SaveRun
{
    FileFormatBase::SaveOptionsPtr record;
    QString error;
    bool allStepsRan = false;
};

SaveRun runSave(const FileFormatManager& manager, const QString& name, const PixelPlane& plane,
                std::deque<ModalScript::Step> steps)
{
    // The script has to exist before GetSaveOptions() blocks. An empty list of steps is allowed:
    // the script then merely watches the time limit, while an outer script handles the dialog.
    ModalScript script(std::move(steps));
    SaveRun run;
    run.record = manager.GetSaveOptions(nullptr, name, plane, shared_ptr<MetaData>(new MetaData));
    // Read straight after the request, before another call on the manager can change it. A null
    // record with an empty error is a result of its own: the options dialog was cancelled.
    run.error = manager.LastError();
    run.allStepsRan = script.done();
    return run;
}

// A null record counts as not saved and never reaches the manager.
bool saved(const FileFormatManager& manager, const FileFormatBase::SaveOptionsPtr& record)
{
    return record && manager.Save(record, nullptr);
}

TEST(OpenSaveDialogsTest, OwnDialogWritesTheFormatOfTheWrittenName)
{
    Nurvo::Test::FolderTree tree;
    const PixelPlane plane = rgbPlane(64, 64);
    struct Case
    {
        const char* name;
        const char* proposed; // null: through the manager's own lookup of the start name
        QString start; // the name the request starts from
        const char* startFilter; // the filter selected when the dialog shows
        const char* filter; // chosen by the user; null: none chosen
        QString typed; // typed over the proposed name; empty: none typed
        QString written;
        const char* format;
    };
    // A known suffix in the typed name wins over the filter: with PNG chosen, "typed.jpg" is
    // written as JPEG. A name without suffix takes that of the filter, so "bare" becomes
    // "bare.png". An unknown suffix stays in the name while the filter decides the content:
    // "odd.xyz" holds a bitmap.
    const Case cases[] = {
        {"proposed name and format", nullptr, "photo.tif", kTiff, nullptr, "", "photo.tif", "tif"},
        {"filter changes the suffix", nullptr, "photo.tif", kTiff, kBmp, "", "photo.bmp", "bmp"},
        {"suffix typed after the filter", nullptr, "photo.tif", kTiff, kPng, "typed.jpg", "typed.jpg", "jpg"},
        {"typed name without suffix", nullptr, "photo.tif", kTiff, kPng, "bare", "bare.png", "png"},
        {"unknown suffix keeps the filter's format", nullptr, "photo.tif", kTiff, kBmp, "odd.xyz", "odd.xyz", "bmp"},
        {"proposed format not first", "tif", "scan.tif", kTiff, nullptr, "", "scan.tif", "tif"},
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case writes to a folder of its own. Several cases save as photo.tif, and a file
        // left by an earlier one would bring up an overwrite question for which the script has no
        // step.
        const QString folder = tree.folder(QStringLiteral("out%1").arg(run++));
        TestManager manager;
        QString shownFilter;
        std::deque<ModalScript::Step> steps{[&](QWidget* dialog) {
            shownFilter = child<QComboBox>(dialog, "fileTypeCombo")->currentText();
            // The filter has to be chosen before the name is typed, since choosing one rewrites
            // the suffix of the name in the field: photo.tif turns into photo.bmp when the bitmap
            // filter is taken.
            if (c.filter)
                chooseFilter(dialog, QLatin1String(c.filter));
            if (!c.typed.isEmpty())
                typeName(dialog, c.typed);
            pressReturnInName(dialog);
        }};
        FileFormatBase::SaveOptionsPtr record;
        // The manager's request finds the format from the start name, so it cannot be told which
        // one to propose. This case therefore builds the dialog itself and passes the format.
        if (c.proposed) {
            // The manager's fallback: a format other than the first of the save filters.
            ModalScript script(steps);
            SaveFileDialog request(nullptr, &manager, manager.format(c.proposed), folder, c.start, plane, {});
            ASSERT_NE(manager.Formats().front(), manager.format(c.proposed));
            ASSERT_TRUE(request.exec()) << manager.LastError().toStdString();
            EXPECT_TRUE(script.done());
            record = request.record();
        } else {
            const SaveRun run = runSave(manager, folder + "/" + c.start, plane, steps);
            EXPECT_TRUE(run.allStepsRan);
            record = run.record;
        }
        EXPECT_EQ(shownFilter, QLatin1String(c.startFilter));
        ASSERT_TRUE(record);
        EXPECT_EQ(record->fileName, folder + "/" + c.written);
        // Checks what the record claims; the signature below checks what was really written. Both
        // are needed because with "odd.xyz" the file name tells nothing about the content.
        EXPECT_EQ(QLatin1String(record->format->DefaultExtension()), QLatin1String(c.format));
        ASSERT_TRUE(saved(manager, record)) << manager.LastError().toStdString();
        EXPECT_EQ(signatureOf(record->fileName), QLatin1String(c.format));
    }
}

TEST(OpenSaveDialogsTest, SaveRequestsThatEndWithoutRecord)
{
    const PixelPlane wide = rgbPlane(70000, 1);
    const PixelPlane small = rgbPlane(64, 64);
    struct Case
    {
        const char* name;
        bool system;
        QStringList keep; // empty: every format
        // A reference, so that the table does not copy the wide plane. Both planes are declared
        // before the table and outlive it.
        const PixelPlane& plane;
        std::deque<ModalScript::Step> steps;
        QString error;
    };
    // For 70000 pixels JPEG is too narrow, and arw is a format that is read but not offered for
    // saving, so no filter remains. The request then fails before a dialog comes up, which is why
    // these two cases have no steps. The others end by the user's choice and share one error text.
    const Case cases[] = {
        {"no format saves the size, own", false, {"jpg"}, wide, {}, "No file format can save an image of 70000 x 1 pixels."},
        {"no format saves the size, system", true, {"jpg", "arw"}, wide, {},
         "No file format can save an image of 70000 x 1 pixels."},
        {"own dialog cancelled", false, {}, small, {clickCancel}, "Canceled by user"},
        {"own dialog closed by Escape", false, {}, small, {[](QWidget* d) { QTest::keyClick(d, Qt::Key_Escape); }},
         "Canceled by user"},
        {"system dialog cancelled", true, {}, small, {clickCancel}, "Canceled by user"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DialogVariant variant(c.system);
        TestManager manager;
        if (!c.keep.isEmpty())
            manager.keepOnly(c.keep);
        // A dialog that should not show is closed, so the check fails instead of hanging.
        std::deque<ModalScript::Step> steps = c.steps;
        if (steps.empty())
            steps.push_back([](QWidget* d) { ADD_FAILURE() << "a dialog showed"; clickCancel(d); });
        const SaveRun run = runSave(manager, QDir::tempPath() + "/x.jpg", c.plane, steps);
        EXPECT_FALSE(run.record);
        EXPECT_EQ(run.error, c.error);
    }
}

TEST(OpenSaveDialogsTest, CancelledOptionsDialogOfTheSystemVariant)
{
    const DialogVariant system(true);
    Nurvo::Test::FolderTree tree;
    TestManager manager;
    manager.add(new PanelFormat("pnl", "Panel bitmap (*.pnl)", 80));
    const PixelPlane plane = rgbPlane(64, 64);
    QPointer<QWidget> panel;
    // The system's dialog has no room for a format's panel, so the options follow in a second
    // modal dialog once the name is accepted. Hence two steps: the first gives the name, the
    // second cancels the options. In contrast to cancelling the file dialog, this leaves the
    // manager's error empty.
    const SaveRun run = runSave(manager, tree.path("x.pnl"), plane,
                                {[&](QWidget* d) {
                                     typeName(d, tree.path("x.pnl"));
                                     pressReturnInName(d);
                                 },
                                 [&](QWidget* d) {
                                     panel = child(d, "tallPanel");
                                     clickCancel(d);
                                 }});
    EXPECT_TRUE(run.allStepsRan);
    EXPECT_FALSE(run.record);
    EXPECT_EQ(run.error, QString()) << "cancelling the options is no error";
    EXPECT_FALSE(panel) << "the panel goes with its modal dialog";
}

TEST(OpenSaveDialogsTest, ReChoosingTheFilterKeepsTheRecord)
{
    Nurvo::Test::FolderTree tree;
    TestManager manager;
    // 16-bit samples: PNG keeps them, JPEG loses the bit depth.
    const PixelPlane plane(ChannelSet{Red, Green, Blue}, TypeU16, {64, 64}, {});
    // The request is never executed here. Its dialog is shown without a modal loop, so the test
    // can drive it line by line and look at the record between two actions.
    SaveFileDialog request(nullptr, &manager, manager.format("png"), tree.root, "a.png", plane, {});
    NurvoFileDialog* dialog = request.fileDialog().get();
    ASSERT_TRUE(dialog);
    // This shared pointer keeps the first record alive after it has been replaced. A new record
    // thus cannot get the same address, and the old one's panel can still be examined at the end.
    const FileFormatBase::SaveOptionsPtr first = request.record();
    ASSERT_TRUE(first);
    // Flipping the bit makes the record differ from a freshly made one whatever the default is. If
    // choosing the same filter again built a new record, the comparison of used below would show
    // it.
    first->used ^= CapProfile; // an option the user changed
    const int used = first->used;
    auto* notice = child<QLabel>(dialog, "labelAttention");

    dialog->show();
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    request.ShowOptionsPanel();
    EXPECT_EQ(first->lost, 0);
    EXPECT_FALSE(notice->isVisibleTo(dialog));

    chooseFilter(dialog, kPng);
    EXPECT_EQ(request.record().get(), first.get());
    EXPECT_EQ(request.record()->used, used);
    EXPECT_TRUE(request.optionsPanelShown());

    chooseFilter(dialog, kJpeg);
    // The dialog passes the choice on through a queued call, so the new record may arrive a little
    // after the list has closed.
    ASSERT_TRUE(waitFor([&] { return request.record().get() != first.get(); }));
    EXPECT_EQ(QLatin1String(request.record()->format->DefaultExtension()), QLatin1String("jpg"));
    EXPECT_FALSE(request.optionsPanelShown());
    EXPECT_EQ(dialog->buttonOptions()->text(), QStringLiteral("Show Options"));
    EXPECT_TRUE(request.record()->lost & LostBitDepth);
    // isVisibleTo() asks whether the label would show with the dialog, so the answer depends on
    // the label's own state and not on whether the window is on the screen at that moment.
    EXPECT_TRUE(notice->isVisibleTo(dialog));
    ASSERT_TRUE(first->panel);
    EXPECT_FALSE(first->panel->parent()) << "the replaced record's panel left the dialog";
    dialog->reject();
}

// Runs the event loop until the height matches, for three seconds at most. On failure the callers
// print the height reached beside the one expected.
bool settlesAt(const QWidget& window, int height)
{
    return waitFor([&] { return window.height() == height; }, 3000);
}

TEST(OpenSaveDialogsTest, OptionsPanelInsideTheOwnDialog)
{
    Nurvo::Test::FolderTree tree;
    const PixelPlane plane = rgbPlane(64, 64);
    struct Case
    {
        const char* name;
        int panelHint; // 0: the format's records have no panel
    };
    // The three cases cover a dialog that grows by the whole panel, one that is held back by the
    // screen, and one whose size must not change.
    const Case cases[] = {{"panel", 120}, {"panel taller than the screen", 3000}, {"no panel", 0}};
    // Outlives a single round, so the next request can be checked for a panel left over from the
    // last. The QPointer becomes null if that panel is deleted in the meantime, hence the test
    // before it is used.
    QPointer<QWidget> previousPanel;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestManager manager;
        FileFormatBase* format = manager.add(new PanelFormat("pnl", "Panel bitmap (*.pnl)", c.panelHint));
        // Declared outside the inner block to hold the record after the request and its dialog are
        // destroyed. It comes after the manager, so it is released before the format that the
        // record points to.
        FileFormatBase::SaveOptionsPtr kept;
        {
            SaveFileDialog request(nullptr, &manager, format, tree.root, "a.pnl", plane, {});
            NurvoFileDialog* dialog = request.fileDialog().get();
            ASSERT_TRUE(dialog);
            if (previousPanel) {
                EXPECT_FALSE(previousPanel->parent()) << "last request's panel is not in the new dialog";
            }
            EXPECT_FALSE(child(dialog, "tallPanel"));
            dialog->show();
            dialog->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
            QToolButton* button = dialog->buttonOptions();
            EXPECT_TRUE(button->isVisible());
            const QSize before = dialog->size();
            // The tallest client area allowed: the free height of the screen, less the window
            // frame and a reserve of 4 pixels. With 1080 free pixels and a frame of 20 that gives
            // 1056. Without a window manager the frame part is zero.
            const int cap = dialog->screen()->availableGeometry().height() - (dialog->frameSize().height() - before.height()) - 4;
            auto* grid = qobject_cast<QGridLayout*>(dialog->layout());

            QTest::mouseClick(button, Qt::LeftButton);
            ASSERT_TRUE(waitFor([&] { return request.optionsPanelShown(); }));
            EXPECT_EQ(button->text(), QStringLiteral("Hide Options"));
            EXPECT_EQ(button->arrowType(), Qt::UpArrow);
            QWidget* panel = request.record()->panel;
            if (c.panelHint) {
                ASSERT_TRUE(panel);
                EXPECT_TRUE(panel->isVisible());
                EXPECT_EQ(panel->parentWidget(), dialog);
            } else {
                EXPECT_FALSE(panel);
            }
            // The window system applies a top-level's new size after the call.
            const int grown = c.panelHint ? std::min(before.height() + c.panelHint + grid->verticalSpacing(), cap)
                                          : before.height();
            EXPECT_TRUE(settlesAt(*dialog, grown)) << dialog->height() << " for " << grown;
            EXPECT_LE(dialog->height(), cap);

            // Both heights are taken while the panel is still in the layout, as the click below
            // removes it.
            const int shown = dialog->height();
            const int panelHeight = panel ? panel->height() : 0;
            QTest::mouseClick(button, Qt::LeftButton);
            ASSERT_TRUE(waitFor([&] { return !request.optionsPanelShown(); }));
            EXPECT_EQ(button->text(), QStringLiteral("Show Options"));
            EXPECT_EQ(button->arrowType(), Qt::DownArrow);
            // Subtracts the height the panel really had and not its hint: a panel squeezed by the
            // cap gives back just the room it occupied. Shown at 1056 with a panel of 650 and a
            // gap of 6, the dialog returns to 400.
            const int shrunk = panel ? shown - panelHeight - grid->verticalSpacing() : shown;
            EXPECT_TRUE(settlesAt(*dialog, shrunk)) << dialog->height() << " for " << shrunk;
            if (panel) {
                EXPECT_FALSE(panel->parent());
                EXPECT_FALSE(panel->isVisible());
            }

            // Closed with the panel shown: it leaves the dialog before exec returns.
            QTest::mouseClick(button, Qt::LeftButton);
            ASSERT_TRUE(waitFor([&] { return request.optionsPanelShown(); }));
            // No waiting follows: reject() itself must have taken the panel out by the time it
            // returns.
            dialog->reject();
            EXPECT_FALSE(request.optionsPanelShown());
            if (panel) {
                EXPECT_FALSE(panel->parent());
            }
            kept = request.record();
        }
        // Qt deletes child widgets together with their parent, and the dialog is gone by now. A
        // panel that is still there proves that it had left the dialog in time.
        previousPanel = kept ? kept->panel : nullptr;
        if (c.panelHint) {
            EXPECT_TRUE(previousPanel) << "the record keeps its parentless panel";
        }
    }
}

// Asks the tiffinfo tool of libtiff, so the answer does not come from the code under test. If the
// tool cannot be started or takes longer than 30 seconds the result is empty, and the comparison
// fails. From "Compression Scheme: LZW" the part after the colon is taken and trimmed to "LZW".
QString tiffCompression(const QString& path)
{
    QProcess info;
    info.start(QStringLiteral("tiffinfo"), {path});
    if (!info.waitForFinished(30000))
        return QString();
    for (const QString& line : QString::fromUtf8(info.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (line.trimmed().startsWith(QLatin1String("Compression Scheme:")))
            return line.section(QLatin1Char(':'), 1).trimmed();
    return QString();
}

TEST(OpenSaveDialogsTest, LoadAJpegAndSaveItAsLzwTiff)
{
    // The dialogs as users see them in the picture below.
    initDialogStyleResources();
    ASSERT_TRUE(Nurvo::Test::installEnglishCatalogue());
    struct Case
    {
        const char* name;
        bool system;
    };
    const Case cases[] = {{"own dialog", false}, {"system dialog", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DialogVariant variant(c.system);
        Nurvo::Test::FolderTree tree;
        const QString folder = tree.folder(QStringLiteral("photos"));
        QImage image(64, 48, QImage::Format_RGB32);
        // A gradient that stays within a byte: the largest values are 63 x 4 = 252 for red and 47
        // x 5 = 235 for green.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, qRgb(x * 4, y * 5, 128));
        ASSERT_TRUE(image.save(folder + "/photo.jpg", "JPG"));
        TestManager manager;

        PixelPlane plane;
        shared_ptr<MetaData> meta(new MetaData);
        {
            // The script lives in a block of its own, so its timer is gone before runSave() starts
            // another one. Two scripts at once would both act on the save dialog.
            ModalScript script({[&](QWidget* d) {
                typeName(d, QStringLiteral("photo.jpg"));
                pressReturnInName(d);
            }});
            ASSERT_TRUE(manager.LoadPlaneWithDialog(nullptr, folder + "/photo.jpg", plane, meta, nullptr, nullptr))
                << manager.LastError().toStdString();
            EXPECT_TRUE(script.done());
        }
        // JPEG is lossy, so the size is compared and not the colours.
        EXPECT_EQ(plane.width(), 64);
        EXPECT_EQ(plane.height(), 48);

        std::deque<ModalScript::Step> steps;
        // The same wish takes two dialogs in the system variant, name first and options after, but
        // a single one in the own variant, where the options open inside the file dialog. The
        // number of steps must match, or allStepsRan is false.
        if (c.system) {
            steps.push_back([&](QWidget* d) {
                typeName(d, folder + "/photo.tif");
                pressReturnInName(d);
            });
            steps.push_back([&](QWidget* d) {
                auto* lzw = child<QRadioButton>(d, "radioButtonLZW");
                ASSERT_TRUE(lzw);
                QTest::mouseClick(lzw, Qt::LeftButton);
                QTest::mouseClick(d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
            });
        } else {
            steps.push_back([&](QWidget* d) {
                auto* dialog = qobject_cast<NurvoFileDialog*>(d);
                ASSERT_TRUE(dialog);
                chooseFilter(d, kTiff);
                typeName(d, QStringLiteral("photo.tif"));
                QTest::mouseClick(dialog->buttonOptions(), Qt::LeftButton);
                QRadioButton* lzw = nullptr;
                // The panel joins the dialog some time after the click, and findChild() cannot see
                // it before that. The search is therefore repeated on each attempt until the
                // button is found and visible.
                ASSERT_TRUE(waitFor([&] {
                    lzw = child<QRadioButton>(d, "radioButtonLZW");
                    return lzw && lzw->isVisible();
                }));
                QTest::mouseClick(lzw, Qt::LeftButton);
                // Lets the events of the click be handled first, so that the picture shows the new
                // choice.
                QTest::qWait(50);
                // Saving an image does not create folders. The macro has to be a string literal,
                // since it is joined with the file name below at compile time.
                QDir().mkpath(QStringLiteral(NURVO_ARTEFACT_DIR));
                EXPECT_TRUE(
                    d->grab().toImage().save(QStringLiteral(NURVO_ARTEFACT_DIR "/SaveDialogTiffOptions.png")));
                pressReturnInName(d);
            });
        }
        // The start name is still the JPEG, so the TIFF suffix and format in the result can come
        // only from what the steps did.
        const SaveRun run = runSave(manager, folder + "/photo.jpg", plane, steps);
        ASSERT_TRUE(run.record) << run.error.toStdString();
        EXPECT_TRUE(run.allStepsRan);
        EXPECT_EQ(run.record->fileName, folder + "/photo.tif");
        ASSERT_TRUE(saved(manager, run.record)) << manager.LastError().toStdString();
        EXPECT_EQ(signatureOf(run.record->fileName), QStringLiteral("tif"));
        // Shows that the choice made in the panel travelled through the record into the file; the
        // signature alone would accept any compression.
        EXPECT_EQ(tiffCompression(run.record->fileName), QStringLiteral("LZW"));
    }
}

// Keys typed as soon as the own dialog is up, without a click: the keyboard sends them to the
// dialog's focus widget, the name field, and Return takes the typed path over the proposed name.
TEST(OpenSaveDialogsTest, APathTypedAsTheOwnDialogOpensIsTheAnswer)
{
    initDialogStyleResources();
    ASSERT_TRUE(Nurvo::Test::installEnglishCatalogue());
    Nurvo::Test::FolderTree tree;
    const QString start = tree.folder(QStringLiteral("start"));
    Nurvo::Test::writeFile(tree.path(QStringLiteral("start/proposed.png")), 10);
    tree.folder(QStringLiteral("elsewhere"));
    // A file to open; a new name to save to, so no question comes.
    const QString existing = tree.path(QStringLiteral("elsewhere/typed.png"));
    Nurvo::Test::writeFile(existing, 10);
    const QString fresh = tree.path(QStringLiteral("elsewhere/new.png"));
    const PixelPlane plane = rgbPlane(64, 64);
    struct Case
    {
        const char* name; // also of the screenshot
        enum { OpenOne, OpenSeveral, Save } request;
    };
    const Case cases[] = {{"OpenOne", Case::OpenOne}, {"OpenSeveral", Case::OpenSeveral}, {"SaveAs", Case::Save}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestManager manager;
        const QString typed = c.request == Case::Save ? fresh : existing;
        QString focused;
        ModalScript script({[&](QWidget* dialog) {
            // The keys go to whatever widget has the focus at this moment and not to the name
            // field directly. typeName() would set the focus itself and hide a dialog that opens
            // with it elsewhere.
            QWidget* focus = QApplication::focusWidget();
            focused = focus ? focus->objectName() : QString();
            auto* name = child<QLineEdit>(dialog, "fileNameEdit");
            // The proposed name goes as the first key comes.
            QTest::keyClicks(focus, typed);
            QDir().mkpath(QStringLiteral(NURVO_ARTEFACT_DIR));
            EXPECT_TRUE(dialog->grab().save(QStringLiteral(NURVO_ARTEFACT_DIR "/FileDialogTypedAtOnce%1.png")
                                                .arg(QLatin1String(c.name))));
            // On a wrong text the dialog is cancelled instead of accepted, so the request ends at
            // once and the failure names the text that was found.
            if (name->text() != typed) {
                ADD_FAILURE() << "the name field holds " << name->text().toStdString();
                clickCancel(dialog);
                return;
            }
            QTest::keyClick(focus, Qt::Key_Return);
        }});
        QStringList answer;
        if (c.request == Case::Save) {
            // No steps are passed, because the script above already waits for this dialog.
            const SaveRun run = runSave(manager, start + "/proposed.png", plane, {});
            ASSERT_TRUE(run.record) << run.error.toStdString();
            answer << run.record->fileName;
        } else {
            // With false the dialog accepts several files. A single typed path must still come
            // back as a list with exactly that one entry.
            LoadFileDialog request(nullptr, &manager, start + "/proposed.png", c.request == Case::OpenOne);
            ASSERT_EQ(request.preselectedName(), QStringLiteral("proposed.png"));
            EXPECT_TRUE(request.exec());
            answer = request.selectedFiles();
        }
        EXPECT_TRUE(script.done());
        EXPECT_EQ(focused, QStringLiteral("fileNameEdit"));
        EXPECT_EQ(answer, QStringList(typed));
    }
}

}  // namespace OpenSaveDialogsTestFile
} // namespace

// The main window's texture choice on the test X server: the texture restored at start from the
// library or from a file, a texture taken from the library browser with real clicks or from a
// file through the open dialog, and what a new texture does to the panel and the settings.
#include "MainWindowFixture.h"
#include "app/ZipFixtures.h"

#include "app/panels/LightDir.h"
#include "app/panels/TexturePrew.h"
#include "app/panels/ViewColor.h"
#include "app/panels/ZipViewUi.h"
#include "datastorage/pixel/PixelFormat.h"
#include "fileformat/requests/LoadFileDialog.h"
#include "gui/colour/colorButton.h"
#include "gui/params/NurvoParam.h"

#include <QCheckBox>
#include <QListView>
#include <QMessageBox>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {
namespace TextureChoiceTestFile {

using namespace Nurvo::Test;
using Nurvo::Document::FileFormat::LoadFileDialog;

// Looks a child up by object name at any depth, as findChild does by default. A missing child
// records a failure but does not end the test: the caller still gets null back, and many use it at
// once, so a renamed widget shows up as a crash right after the message.
template <class T>
T* part(QWidget* parent, const char* name)
{
    T* found = parent->findChild<T*>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Compares the sizes first and then the contents as images, so two planes at different addresses
// count as equal when they show the same picture.
bool samePixels(const Nurvo::DataStorage::PixelPlane& a, const Nurvo::DataStorage::PixelPlane& b)
{
    return a.size() == b.size() && imageOf(a) == imageOf(b);
}

// The row of the texture `name` in the browser's list of the folder shown; invalid when absent.
QModelIndex listItem(const QListView* list, const QString& name)
{
    // Walks the top-level rows of the view's model, which hold the folder now listed. A texture of
    // another folder is found only after that folder was clicked in the tree.
    for (int row = 0; row < list->model()->rowCount(); ++row) {
        const QModelIndex item = list->model()->index(row, 0);
        if (item.data(Qt::UserRole).toString() == name)
            return item;
    }
    // A default index is invalid, so callers assert isValid() before they scroll to it or ask for
    // its rectangle.
    return QModelIndex();
}

// The entry the library decodes for `name`, as the covering would get it.
QImage libraryImage(PluginUI& w, const QString& name)
{
    // The failed load is recorded but the function goes on and returns the image of whatever the
    // plane holds. A caller that compares with this image should keep in mind that it may be null.
    Nurvo::DataStorage::PixelPlane plane;
    EXPECT_TRUE(w.zipviewComponent->zlib_.loadImage(name, plane)) << name.toStdString();
    return imageOf(plane);
}

// What the user set on the panel before choosing another texture.
struct PanelState
{
    // The braces in of() fill these fields by position, not by name, so the order here and the
    // order there must change together. Two swapped integers would still compile.
    int angle, scale, warping, brightness, deepness;
    bool recolour;
    QPointF light;
    QColor monoColour, recolourColour;

    static PanelState of(PluginUI& w)
    {
        // Reads the widgets themselves, not the covering's options, because the two are set
        // separately and the tests check both.
        return {w.textureAngleParam->intValue(), w.textureScaleParam->intValue(), w.textureCurve->intValue(),
                w.miscBright->intValue(), w.miscBalance->intValue(), w.textureMColorBox->isChecked(),
                w.lightShade->value(), w.viewColor->curColor(), w.textureMColorButton->GetButtonColor()};
    }
};

// Gives each test an empty settings store, a staged texture library and its own temporary folder.
// The tests build the window themselves, since it reads the store and the library while it starts
// and some cases change these first.
class TextureChoiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AppInstance::resetStore({});
        ASSERT_TRUE(stageTextureLibrary(true));
        ASSERT_TRUE(dir.isValid());
    }
    // The hook is static and its lambda captures locals of the test by reference. Clearing it here
    // covers a test that an ASSERT ends early, which would otherwise leave a hook pointing at
    // variables that are gone.
    void TearDown() override { LoadFileDialog::setTestHook(nullptr); }

    // The suffix of the name picks the file format, as no format is passed to save(). The full
    // path comes back even when saving failed, with the failure recorded.
    QString write(const QString& name, const QImage& image)
    {
        const QString file = dir.filePath(name);
        EXPECT_TRUE(image.save(file));
        return file;
    }

    // Sends the event to the window and not to the target, so the point is first mapped to window
    // coordinates and Qt itself finds the widget there. A hidden or covered target therefore does
    // not get the click. The wait lets the resulting events run.
    static void doubleClickAt(PluginUI& w, QWidget* target, const QPoint& at)
    {
        QTest::mouseDClick(w.windowHandle(), Qt::LeftButton, {}, target->mapTo(&w, at));
        QTest::qWait(50);
    }
    static void clickAt(PluginUI& w, QWidget* target, const QPoint& at)
    {
        QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, target->mapTo(&w, at));
        QTest::qWait(50);
    }
    static void doubleClickPreview(PluginUI& w) { doubleClickAt(w, w.textureImage, w.textureImage->rect().center()); }

    // A panel away from every default, with a result that counts as current.
    static void moveEverything(PluginUI& w)
    {
        // The values differ from what a new texture sets (angle 0, scale 100), so a reset that
        // does not happen is seen. The rest of the values must survive the change, which a panel
        // left at its defaults could not show.
        w.textureAngleParam->setIntValue(40);
        w.textureScaleParam->setIntValue(150);
        w.textureCurve->setIntValue(70);
        w.miscBright->setIntValue(130);
        w.miscBalance->setIntValue(60);
        w.lightShade->setValue(QPointF(0.5, -0.25));
        w.viewColor->setCurColor(QColor(10, 200, 30));
        w.textureMColorButton->SetButtonColor(QColor(200, 40, 90));
        // The box is clicked rather than set, so the window's own handling of a click runs and
        // turns on monoColor in the covering options, as the two asserts confirm. An ASSERT here
        // ends just this helper, not the test that called it.
        QTest::mouseClick(w.textureMColorBox, Qt::LeftButton);
        ASSERT_TRUE(w.textureMColorBox->isChecked());
        ASSERT_TRUE(w.coveringJob.options.monoColor);
        // The options are written directly to match the panel: 150 percent is the factor 1.5.
        // Without this, the later checks for angle 0 and scale 1.0 could pass on values that had
        // not moved.
        w.coveringJob.options.angle = 40;
        w.coveringJob.options.scale = 1.5f;
        w.resultReady = true;
    }

    // A new texture: upright, at 100 %, without recolouring; the shading and the colours stay.
    static void expectNewTexture(PluginUI& w, const PanelState& before)
    {
        // Index 0 is the page the window starts on, so taking a texture also leaves the library
        // page.
        EXPECT_EQ(w.stackedWidget->currentIndex(), 0);
        EXPECT_EQ(w.textureAngleParam->intValue(), 0);
        EXPECT_EQ(w.textureScaleParam->intValue(), 100);
        EXPECT_FALSE(w.textureMColorBox->isChecked());
        EXPECT_FALSE(w.textureMColorButton->isEnabled());
        // Read after the change and compared field by field, because angle, scale and the recolour
        // box are meant to differ from before while the other six are meant to match.
        const PanelState after = PanelState::of(w);
        EXPECT_EQ(after.warping, before.warping);
        EXPECT_EQ(after.brightness, before.brightness);
        EXPECT_EQ(after.deepness, before.deepness);
        EXPECT_EQ(after.light, before.light);
        EXPECT_EQ(after.monoColour, before.monoColour);
        EXPECT_EQ(after.recolourColour, before.recolourColour);
        EXPECT_EQ(w.coveringJob.options.angle, 0);
        EXPECT_EQ(w.coveringJob.options.scale, 1.0f);
        EXPECT_FALSE(w.coveringJob.options.monoColor);
        // moveEverything set this to true. A result made with the old texture no longer fits, so
        // it must be computed again before it is used.
        EXPECT_FALSE(w.resultReady);
        // The covering gets the texture as shown, unrecoloured.
        EXPECT_EQ(imageOf(w.dataProvider.texturePlane), w.textureImage->getImage().convertToFormat(QImage::Format_ARGB32));
        // With recolouring off, the recoloured plane has to be refilled with the plain texture. A
        // copy left from the texture before would show up here.
        EXPECT_TRUE(samePixels(w.dataProvider.recoloredTexture, w.dataProvider.texturePlane));
    }

    // googletest builds a fresh fixture for every test, so this folder and the files in it last
    // for one test and are removed with it.
    QTemporaryDir dir;
};

// Starts with an empty store, so the window has to choose by itself. It then follows that one
// choice through the preview's reference, the planes for the covering and the selection in the
// browser, which must all name the same texture.
TEST_F(TextureChoiceTest, FirstStartShowsLoadsAndSelectsTheDefaultTexture)
{
    EditorWindow editor;
    PluginUI& w = *editor;
    EXPECT_TRUE(editor.startModals.isEmpty());
    EXPECT_EQ(w.textureImage->getReference(), QStringLiteral("zipframe://Animals/1.jpg"));
    EXPECT_EQ(w.textureImage->getImage().text(QStringLiteral("Url")), QStringLiteral("zipframe://Animals/1.jpg"));
    EXPECT_FALSE(w.textureImage->getImage().isNull());

    // Asserted not to be null before the comparison, because two null images are equal and the
    // check would then pass with nothing loaded.
    const QImage expected = libraryImage(w, QStringLiteral("Animals/1.jpg"));
    ASSERT_FALSE(expected.isNull());
    EXPECT_EQ(imageOf(w.dataProvider.texturePlane), expected);
    EXPECT_TRUE(samePixels(w.dataProvider.recoloredTexture, w.dataProvider.texturePlane));

    auto* tree = part<QTreeView>(w.zipviewComponent, "libTree");
    auto* list = part<QListView>(w.zipviewComponent, "libList");
    // The tree keeps its folder path under UserRole + 1, while the list keeps the whole texture
    // path, folder included, under UserRole.
    EXPECT_EQ(tree->currentIndex().data(Qt::UserRole + 1).toString(), QStringLiteral("Animals"));
    EXPECT_EQ(list->currentIndex().data(Qt::UserRole).toString(), QStringLiteral("Animals/1.jpg"));
    EXPECT_EQ(w.stackedWidget->currentIndex(), 0);
    // Nothing was chosen yet, so nothing is written.
    for (const char* key : {"lastSelected", "TextureDir", "lastFromZip"})
        EXPECT_FALSE(editor.app->settings.contains(QLatin1String(key))) << key;
}

// Takes copies of the preview and the texture, goes into the library and out again, and compares.
// The two settings must stay absent, since opening the browser is not yet a choice.
TEST_F(TextureChoiceTest, PreviewOpensTheLibraryAndItsExitButtonChangesNothing)
{
    EditorWindow editor;
    PluginUI& w = *editor;
    const QImage shown = w.textureImage->getImage();
    const QImage texture = imageOf(w.dataProvider.texturePlane);

    doubleClickPreview(w);
    ASSERT_EQ(w.stackedWidget->currentWidget(), w.pageLibrary);
    clickAt(w, part<QToolButton>(w.zipviewComponent, "btnLibExit"), QPoint(5, 5));
    EXPECT_EQ(w.stackedWidget->currentWidget(), w.pageOption);
    EXPECT_EQ(w.textureImage->getImage(), shown);
    EXPECT_EQ(w.textureImage->getReference(), QStringLiteral("zipframe://Animals/1.jpg"));
    EXPECT_EQ(imageOf(w.dataProvider.texturePlane), texture);
    EXPECT_FALSE(editor.app->settings.contains(QStringLiteral("lastSelected")));
    EXPECT_FALSE(editor.app->settings.contains(QStringLiteral("lastFromZip")));
}

TEST_F(TextureChoiceTest, ActivatedLibraryTextureBecomesTheTextureAndKeepsTheShading)
{
    EditorWindow editor;
    PluginUI& w = *editor;
    moveEverything(w);
    // Taken after moveEverything, so it holds the moved values. Taken earlier, it would hold the
    // defaults and the comparison would fail.
    const PanelState before = PanelState::of(w);

    doubleClickPreview(w);
    ASSERT_EQ(w.stackedWidget->currentWidget(), w.pageLibrary);
    auto* tree = part<QTreeView>(w.zipviewComponent, "libTree");
    auto* list = part<QListView>(w.zipviewComponent, "libList");
    const QModelIndex fabric = w.zipviewComponent->zlib_.getTreeIndexByPath(QStringLiteral("Fabric"));
    ASSERT_TRUE(fabric.isValid());
    // visualRect gives a place outside the viewport for a row that is scrolled away, and the click
    // would then land on something else.
    tree->scrollTo(fabric);
    // visualRect is in viewport coordinates, so the viewport and not the tree is the widget to map
    // from.
    clickAt(w, tree->viewport(), tree->visualRect(fabric).center());
    // Found only if the click above made the list show Fabric. Were it still showing Animals, the
    // index would be invalid and the assert would stop the test.
    const QModelIndex second = listItem(list, QStringLiteral("Fabric/2.jpg"));
    ASSERT_TRUE(second.isValid());
    list->scrollTo(second);
    doubleClickAt(w, list->viewport(), list->visualRect(second).center());

    EXPECT_EQ(w.textureImage->getReference(), QStringLiteral("zipframe://Fabric/2.jpg"));
    expectNewTexture(w, before);
    EXPECT_EQ(imageOf(w.dataProvider.texturePlane), libraryImage(w, QStringLiteral("Fabric/2.jpg")));
    EXPECT_EQ(editor.app->settings.value(QStringLiteral("lastSelected")).toString(), QStringLiteral("Fabric/2.jpg"));
    EXPECT_TRUE(editor.app->settings.value(QStringLiteral("lastFromZip")).toBool());

    // The next double click on the preview shows the library at the texture just taken.
    doubleClickPreview(w);
    EXPECT_EQ(w.stackedWidget->currentWidget(), w.pageLibrary);
    EXPECT_EQ(list->currentIndex().data(Qt::UserRole).toString(), QStringLiteral("Fabric/2.jpg"));
}

// Runs both ways to the open dialog, each with a file taken and with the dialog cancelled. A taken
// file must act like any new texture and return at the next start; a cancelled dialog must leave
// page, panel, result and settings alone.
TEST_F(TextureChoiceTest, TextureFileFromTheLoadButtonOrThePreviewWithoutLibrary)
{
    QImage picture(64, 64, QImage::Format_RGB32);
    picture.fill(qRgb(30, 120, 220));
    const QString file = write(QStringLiteral("blue texture.png"), picture);

    struct Case
    {
        const char* what;
        bool library;
        bool chosen;
    };
    const Case cases[] = {
        {"load button, file taken", true, true},
        {"load button, dialog cancelled", true, false},
        {"preview without library, file taken", false, true},
        {"preview without library, dialog cancelled", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp ran once for all four rounds, so the store is emptied again here; otherwise the
        // TextureDir saved by one round would choose the start texture of the next. Store and
        // library must both be ready before the window is built.
        AppInstance::resetStore({});
        ASSERT_TRUE(stageTextureLibrary(c.library));
        EditorWindow editor;
        PluginUI& w = *editor;
        // A missing library is reported with exactly one box at start, and a library that opens
        // with none.
        ASSERT_EQ(editor.startModals,
                  c.library ? QStringList() : QStringList{QStringLiteral("Error opening texture library")});
        if (!c.library) {
            // Without a library nothing could be loaded at start.
            EXPECT_TRUE(w.textureImage->getImage().isNull());
            EXPECT_EQ(w.dataProvider.texturePlane.width(), 0);
        }
        moveEverything(w);
        const PanelState before = PanelState::of(w);
        if (c.library) {
            doubleClickPreview(w);
            ASSERT_EQ(w.stackedWidget->currentWidget(), w.pageLibrary);
        }
        const QString reference = w.textureImage->getReference();
        const QImage texture = imageOf(w.dataProvider.texturePlane);

        int asked = 0;
        // Stands in for the user's answer in the dialog: a list with the file means it was taken,
        // an empty list means cancelled. The counter shows that the dialog was asked for exactly
        // once, also when its answer changes nothing.
        LoadFileDialog::setTestHook([&](const LoadFileDialog&) {
            ++asked;
            return c.chosen ? QStringList{file} : QStringList();
        });
        if (c.library)
            clickAt(w, part<QToolButton>(w.zipviewComponent, "btnLibLoad"), QPoint(5, 5));
        else
            doubleClickPreview(w);
        EXPECT_EQ(asked, 1);

        if (c.chosen) {
            EXPECT_EQ(w.textureImage->getReference(), QStringLiteral("osfile://") + file);
            expectNewTexture(w, before);
            // PNG keeps colours exactly, so the pixel can be compared without a tolerance.
            EXPECT_EQ(imageOf(w.dataProvider.texturePlane).pixel(10, 10), qRgb(30, 120, 220));
            EXPECT_EQ(editor.app->settings.value(QStringLiteral("TextureDir")).toString(), file);
            EXPECT_FALSE(editor.app->settings.value(QStringLiteral("lastFromZip")).toBool());
            // A texture from a file leaves the library's own last choice alone, and here there was
            // none.
            EXPECT_FALSE(editor.app->settings.contains(QStringLiteral("lastSelected")));
            // The file is the texture again at the next start.
            editor.finish();
            // The store is not reset between the two windows, so this one starts from what the
            // first one saved.
            EditorWindow next;
            EXPECT_EQ(next->textureImage->getReference(), QStringLiteral("osfile://") + file);
            EXPECT_EQ(imageOf(next->dataProvider.texturePlane).pixel(10, 10), qRgb(30, 120, 220));
        } else {
            // Cancelling returns the user to where the dialog was opened: the library page after
            // its load button, the options page after the preview.
            EXPECT_EQ(w.stackedWidget->currentWidget(), c.library ? w.pageLibrary : w.pageOption);
            EXPECT_EQ(w.textureImage->getReference(), reference);
            EXPECT_EQ(imageOf(w.dataProvider.texturePlane), texture);
            EXPECT_EQ(PanelState::of(w).angle, before.angle);
            EXPECT_TRUE(w.textureMColorBox->isChecked());
            // Still true as moveEverything left it, since the texture did not change and the
            // result still fits.
            EXPECT_TRUE(w.resultReady);
            EXPECT_FALSE(editor.app->settings.contains(QStringLiteral("TextureDir")));
            EXPECT_FALSE(editor.app->settings.contains(QStringLiteral("lastFromZip")));
        }
        // The lambda refers to this round's counter and case, so it must be gone before the next
        // round.
        LoadFileDialog::setTestHook(nullptr);
    }
}

TEST_F(TextureChoiceTest, OwnTextureFileReturnsAtTheNextStart)
{
    QImage blue(64, 64, QImage::Format_RGB32);
    blue.fill(qRgb(30, 120, 220));
    QImage grey(60, 60, QImage::Format_Grayscale8);
    grey.fill(90);
    QImage holes(64, 64, QImage::Format_ARGB32);
    holes.fill(qRgba(200, 0, 0, 255));
    // Makes rows 0 to 31 fully transparent and leaves rows 32 to 63 opaque red, so one file serves
    // two cases: the point (10, 10) lies in the clear half and (10, 50) in the red one.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x)
            holes.setPixel(x, y, qRgba(0, 0, 0, 0));
    const QString cmyk = dir.filePath(QStringLiteral("cmyk.jpg"));
    // Pillow writes the CMYK file. Full magenta and yellow without cyan or black is red, which is
    // what the Red case looks for.
    ASSERT_FALSE(runPython(QStringLiteral("import sys\nfrom PIL import Image\n"
                                          "Image.new('CMYK', (64, 64), (0, 255, 255, 0)).save(sys.argv[1], quality=95)\n"),
                           {cmyk})
                     .isNull());

    // Chooses how strictly a case is checked: the exact colour, equal channels near a grey value,
    // red clearly ahead of the others, or the fallback to the library.
    enum Expect { Exact, Grey, Red, Library };
    struct Case
    {
        const char* what;
        QString file;
        QPoint at;
        Expect expect;
        // Read only by the Exact cases; the others pass 0.
        QRgb colour;
    };
    const Case cases[] = {
        {"RGB file", write(QStringLiteral("blue.png"), blue), {20, 20}, Exact, qRgb(30, 120, 220)},
        {"grey file becomes RGB", write(QStringLiteral("grey.png"), grey), {20, 20}, Grey, 0},
        {"CMYK file becomes RGB", cmyk, {20, 20}, Red, 0},
        {"transparent pixels show white", write(QStringLiteral("holes.png"), holes), {10, 10}, Exact,
         qRgb(255, 255, 255)},
        {"opaque part of that file", dir.filePath(QStringLiteral("holes.png")), {10, 50}, Exact, qRgb(200, 0, 0)},
        {"deleted file: the library's last texture", dir.filePath(QStringLiteral("gone.png")), {}, Library, 0},
    };
    // Each round stores a file as the last texture and Wood/1.jpg as the last library texture,
    // then starts a window. The file wins while it can be read; gone.png was not written, so that
    // round must fall back to Wood/1.jpg.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::map<QString, QVariant> stored = {{QStringLiteral("lastFromZip"), false},
                                                    {QStringLiteral("TextureDir"), c.file},
                                                    {QStringLiteral("lastSelected"), QStringLiteral("Wood/1.jpg")}};
        AppInstance::resetStore(stored);
        {
            // The inner block ends the window before the store is read below, so anything written
            // while closing is checked too.
            EditorWindow editor;
            PluginUI& w = *editor;
            EXPECT_TRUE(editor.startModals.isEmpty());
            // The remembered path is kept even when the file is gone and the library's texture is
            // used instead.
            EXPECT_EQ(w.textureImage->getLastTextureFile(), c.file);
            // The browser shows the last library texture whichever texture is used.
            auto* list = part<QListView>(w.zipviewComponent, "libList");
            EXPECT_EQ(list->currentIndex().data(Qt::UserRole).toString(), QStringLiteral("Wood/1.jpg"));
            const Nurvo::DataStorage::PixelPlane& texture = w.dataProvider.texturePlane;
            EXPECT_TRUE(samePixels(w.dataProvider.recoloredTexture, texture));
            if (c.expect == Library) {
                EXPECT_EQ(w.textureImage->getReference(), QStringLiteral("zipframe://Wood/1.jpg"));
                EXPECT_EQ(imageOf(texture), libraryImage(w, QStringLiteral("Wood/1.jpg")));
            } else {
                EXPECT_EQ(w.textureImage->getReference(), QStringLiteral("osfile://") + c.file);
                EXPECT_EQ(texture.channelSet(Nurvo::DataStorage::FilterAll).colorSpace(),
                          Nurvo::DataStorage::ColorSpaceRGB);
                const QRgb got = imageOf(texture).pixel(c.at);
                // The preview and the covering's plane must agree on the pixel, so the user sees
                // what will be used.
                EXPECT_EQ(w.textureImage->getImage().pixel(c.at), got);
                EXPECT_EQ(qAlpha(got), 255);
                if (c.expect == Exact) {
                    EXPECT_EQ(got, c.colour | 0xff000000u) << std::hex << got;
                } else if (c.expect == Grey) {
                    EXPECT_EQ(qRed(got), qGreen(got));
                    EXPECT_EQ(qRed(got), qBlue(got));
                    // Converting grey to RGB may shift the value a little: 78 to 102 pass, while
                    // the channels must still equal each other exactly.
                    EXPECT_NEAR(qRed(got), 90, 12);
                } else {
                    // The conversion from CMYK and the JPEG compression both move the colour, so
                    // only a clear lead of red is asked for. With green at 40, for example, red
                    // must be above 120.
                    EXPECT_GT(qRed(got), qGreen(got) + 80);
                    EXPECT_GT(qRed(got), qBlue(got) + 80);
                }
            }
        }
        // The settings stay as they were until a texture is taken.
        auto store = AppInstance::store();
        // Compared as text, so a store that hands back the bool as the string "false" still
        // matches.
        for (const auto& [key, value] : stored)
            EXPECT_EQ(store->value(key).toString(), value.toString()) << key.toStdString();
    }
}

TEST_F(TextureChoiceTest, LibraryItemWithoutImageOrNameIsIgnored)
{
    // A library whose second texture cannot be decoded.
    const QString broken = dir.filePath(QStringLiteral("TextureLibrary.zip"));
    ASSERT_TRUE(writeZip(broken, {{QStringLiteral("Animals/"), QByteArray(), 0},
                                  {QStringLiteral("Animals/1.jpg"), pngBytes(64, 64, qRgb(0, 200, 0), "JPG")},
                                  {QStringLiteral("Animals/2.jpg"), QByteArray("not a picture at all", 21)}}));
    // Replaces the library that SetUp staged, and has to come before the window, which opens the
    // library at start.
    ASSERT_TRUE(stageTextureLibrary(true, broken));
    EditorWindow editor;
    PluginUI& w = *editor;
    ASSERT_EQ(w.textureImage->getReference(), QStringLiteral("zipframe://Animals/1.jpg"));
    moveEverything(w);
    const PanelState before = PanelState::of(w);
    const QImage texture = imageOf(w.dataProvider.texturePlane);

    auto* list = part<QListView>(w.zipviewComponent, "libList");
    // The broken entry is listed like any other, since its name is enough for that; decoding fails
    // only when it is taken.
    const QModelIndex undecodable = listItem(list, QStringLiteral("Animals/2.jpg"));
    ASSERT_TRUE(undecodable.isValid());

    struct Case
    {
        const char* what;
        // A plain model index holds only while the list's model stays as it is. The loop does not
        // change the folder, so the index stays usable for all rounds.
        QModelIndex index;
        int type;
    };
    const Case cases[] = {
        {"texture that yields no image", undecodable, 3},
        {"no item, so no name", QModelIndex(), 3},
        {"unknown type", undecodable, 4},
        {"type 0", QModelIndex(), 0},
    };
    // The library's reader reports an entry it cannot decode in a box of its own.
    ModalAnswerer boxes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Put on page 1 beforehand because an accepted texture switches to page 0. Staying on 1
        // shows that the call returned without taking anything.
        w.stackedWidget->setCurrentIndex(1);
        // Called directly, as a real click on the list cannot deliver an invalid index or an
        // unknown type.
        w.frameSelected(c.index, c.type);
        EXPECT_EQ(w.stackedWidget->currentIndex(), 1);
        EXPECT_EQ(w.textureImage->getReference(), QStringLiteral("zipframe://Animals/1.jpg"));
        EXPECT_EQ(imageOf(w.dataProvider.texturePlane), texture);
        EXPECT_EQ(PanelState::of(w).angle, before.angle);
        EXPECT_TRUE(w.textureMColorBox->isChecked());
        EXPECT_TRUE(w.resultReady);
        EXPECT_FALSE(editor.app->settings.contains(QStringLiteral("lastSelected")));
    }
}

}  // namespace TextureChoiceTestFile
} // namespace

// The texture library browser and its view helpers on the test X server, with real clicks,
// under the application object (language switch, styles, settings).
#include "app/panels/ZipViewUi.h"
#include "app/zipviewer/cListDelegate.h"
#include "app/zipviewer/cTreeStyle.h"

#include "services/app/NurvoApplication.h"
#include "style/themes/StyleManager.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

using Nurvo::GUI::ZipViewUi;
using Nurvo::Style::StyleManager;

namespace {

// The tests read the archive from the source tree, so the folder names, the seven textures of
// Fabric and the 1024 pixel picture size expected below depend on its contents.
const QString kLibrary = QStringLiteral(NURVO_SOURCE_DIR "/resources/TextureLibrary.zip");

// The cast gives null when the running application object is of another type; the language test
// asserts on it before the first use.
NurvoApplication* app() { return qobject_cast<NurvoApplication*>(QCoreApplication::instance()); }

// Finds a child widget at any depth by its object name. A wrong name or a wrong type gives null,
// and callers use the result unchecked, so renaming a widget in the form breaks these tests.
template <class T>
T* part(ZipViewUi& browser, const char* name)
{
    return browser.findChild<T*>(QLatin1String(name));
}

// Reads the stored folder name, not the displayed one, which the language switch translates.
// Comparisons made through it hold in every language.
QString text(const QModelIndex& index) { return index.data(Qt::UserRole + 1).toString(); }

class ZipBrowserTest : public ::testing::Test
{
protected:
    // Clicks need real geometry, so the window must be exposed before a test runs. A failed
    // assertion here makes GoogleTest skip the test body, which is why the tests use tree and list
    // without a null check.
    void SetUp() override
    {
        browser.resize(235, 452);
        browser.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&browser));
        ASSERT_TRUE(browser.openArchive(kLibrary));
        tree = part<QTreeView>(browser, "libTree");
        list = part<QListView>(browser, "libList");
    }

    // Looks a folder up by its stored name, so "Stone" is found while the tree shows "Stein".
    QModelIndex folder(const char* path) { return browser.zlib_.getTreeIndexByPath(QLatin1String(path)); }
    // For the list, Qt::UserRole holds the path inside the archive, such as "Animals/1.jpg".
    // Without a current row the text is empty.
    QString currentTexture() { return list->currentIndex().data(Qt::UserRole).toString(); }
    // Scrolls first, because a row outside the visible part has no point that can be clicked.
    // visualRect is in viewport coordinates, so the event goes to the viewport and not to the
    // view.
    void click(QAbstractItemView* view, const QModelIndex& index)
    {
        view->scrollTo(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    }

    // The browser owns the two views below; the pointers are borrowed and end with it.
    ZipViewUi browser;
    QTreeView* tree = nullptr;
    QListView* list = nullptr;
};

// One browser runs through all rows in order, so each case starts from the folder and root that
// the previous one left. A new row in the middle changes the starting state of the next.
TEST_F(ZipBrowserTest, SetCurrentFrameCases)
{
    struct Case
    {
        const char* what;
        const char* path;
        const char* name;
        // True in every row, even for names that are not in the archive: the call falls back to a
        // first entry, so its result does not tell whether the name was found.
        bool result;
        const char* folder; // current folder's stored name
        const char* texture; // current texture
        // What getFrame returns for the same path and name. A missing texture in a known folder
        // still succeeds with that folder's first one, while a missing folder fails.
        bool getFrame;
    };
    const Case cases[] = {
        {"known texture", "", "Animals/1.jpg", true, "Animals", "Animals/1.jpg", true},
        // getFrame does not fall back to the first folder for an empty path.
        {"empty name: first folder", "", "", true, "Animals", "Animals/1.jpg", false},
        {"missing folder", "", "Nope/1.jpg", true, "Animals", "Animals/1.jpg", false},
        {"missing texture", "", "Wood/99.jpg", true, "Wood", "Wood/1.jpg", true},
        {"path with subfolders", "Stone", "Stone/Pebbles/2.jpg", true, "Pebbles", "Stone/Pebbles/2.jpg", true},
        {"path without subfolders", "Wood", "Wood/3.jpg", true, "Wood", "Wood/3.jpg", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(browser.setCurrentFrame(QLatin1String(c.path), QLatin1String(c.name)), c.result);
        EXPECT_EQ(text(tree->currentIndex()), QLatin1String(c.folder));
        EXPECT_EQ(currentTexture(), QLatin1String(c.texture));
        // focusWidget gives the child that last took the focus inside the window, so this holds
        // even if the window is not the active one.
        EXPECT_EQ(browser.focusWidget(), list);
        QImage image;
        QString name;
        EXPECT_EQ(browser.getFrame(QLatin1String(c.path), QLatin1String(c.name), image, name), c.getFrame);
        if (c.getFrame) {
            // The returned name is that of the texture really delivered: asking for "Wood/99.jpg"
            // must report "Wood/1.jpg".
            EXPECT_EQ(name, QLatin1String(c.texture));
            EXPECT_EQ(image.size(), QSize(1024, 1024));
        }
        // Visible top-level rows under the root the call chose.
        QStringList shown;
        // The root depends on the path. Empty keeps the whole tree; "Stone" has subfolders and
        // becomes the root itself; "Wood" has none, so the root stays invalid and the other
        // top-level rows are hidden.
        const QModelIndex root = tree->rootIndex();
        for (int row = 0; row < tree->model()->rowCount(root); ++row)
            if (!tree->isRowHidden(row, root))
                shown << text(tree->model()->index(row, 0, root));
        if (QLatin1String(c.path) == QLatin1String("Wood")) {
            EXPECT_FALSE(root.isValid());
            EXPECT_EQ(shown, QStringList{"Wood"});
        } else if (QLatin1String(c.path) == QLatin1String("Stone")) {
            EXPECT_EQ(text(root), "Stone");
            EXPECT_EQ(shown, QStringList{"Pebbles"});
        } else {
            EXPECT_FALSE(root.isValid());
            EXPECT_EQ(shown, (QStringList{"Animals", "Fabric", "Metal", "Paper", "Stone", "Wood"}));
            EXPECT_TRUE(tree->isExpanded(folder("Stone")));
        }
    }
}

TEST_F(ZipBrowserTest, ClicksAndSignals)
{
    // Watches from before setCurrentFrame, so the count of zero further down covers both the call
    // from code and the click on a folder.
    QSignalSpy selected(&browser, &ZipViewUi::frameSelected);
    ASSERT_TRUE(browser.setCurrentFrame(QString(), QStringLiteral("Animals/5.jpg")));
    // Starts from a scrolled list; otherwise the later check for position 0 would pass without any
    // reset.
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    ASSERT_GT(list->verticalScrollBar()->value(), 0) << "the folder needs a scrolled list";

    // Another folder: list reset, at the top, first texture current, nothing sent.
    click(tree, folder("Fabric"));
    EXPECT_EQ(text(tree->currentIndex()), "Fabric");
    EXPECT_EQ(list->model()->rowCount(), 7);
    EXPECT_EQ(list->currentIndex().row(), 0);
    EXPECT_EQ(list->verticalScrollBar()->value(), 0);
    EXPECT_EQ(selected.size(), 0);

    // The folder shown: nothing changes.
    list->setCurrentIndex(list->model()->index(3, 0));
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    const int scrolled = list->verticalScrollBar()->value();
    click(tree, folder("Fabric"));
    EXPECT_EQ(list->currentIndex().row(), 3);
    EXPECT_EQ(list->verticalScrollBar()->value(), scrolled);

    // type is the second argument of the signal and row that of its index. A row of -1 is what an
    // invalid index reports, as the two buttons send.
    struct Case { const char* what; std::function<void()> act; int type; int row; };
    const Case cases[] = {
        {"exit button", [&] { QTest::mouseClick(part<QToolButton>(browser, "btnLibExit"), Qt::LeftButton); }, 1, -1},
        {"load button", [&] { QTest::mouseClick(part<QToolButton>(browser, "btnLibLoad"), Qt::LeftButton); }, 2, -1},
        {"double click on a texture",
         [&] {
             // This double click makes row 1 current. The next two cases and the getFrame check
             // after the loop rely on that, so the order of the table matters.
             const QModelIndex second = list->model()->index(1, 0);
             list->scrollTo(second);
             // Through the window, as the platform delivers clicks, so Qt makes the double click.
             const QPoint at = list->viewport()->mapTo(&browser, list->visualRect(second).center());
             QTest::mouseDClick(browser.windowHandle(), Qt::LeftButton, {}, at);
         },
         3, 1},
        {"double click on the current texture",
         [&] {
             const QPoint at = list->viewport()->mapTo(&browser, list->visualRect(list->currentIndex()).center());
             QTest::mouseDClick(browser.windowHandle(), Qt::LeftButton, {}, at);
         },
         3, 1},
        {"Return on the current texture", [&] { QTest::keyClick(list, Qt::Key_Return); }, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        selected.clear();
        c.act();
        // Exactly one signal for each action: a double click must not report twice, and stopping
        // on zero keeps at(0) below within range.
        ASSERT_EQ(selected.size(), 1);
        EXPECT_EQ(selected.at(0).at(1).toInt(), c.type);
        const QModelIndex index = selected.at(0).at(0).value<QModelIndex>();
        EXPECT_EQ(index.row(), c.row);
    }
    QImage image;
    QString name;
    ASSERT_TRUE(browser.getFrame(list->currentIndex(), image, name));
    EXPECT_EQ(name, "Fabric/2.jpg");
    // image and name still hold the previous result here, so only the return value tells that an
    // invalid index was refused.
    EXPECT_FALSE(browser.getFrame(QModelIndex(), image, name));

    // The picture of the browser with a folder open, kept with the test results.
    QDir().mkpath(QStringLiteral(NURVO_ARTEFACT_DIR));
    EXPECT_TRUE(browser.grab().save(QStringLiteral(NURVO_ARTEFACT_DIR "/ZipBrowser.png")));
}

TEST_F(ZipBrowserTest, LanguageSwitchKeepsTheFolderOrder)
{
    ASSERT_NE(app(), nullptr);
    // Collects ten texts in a fixed order: the six top-level folders, then the window title, the
    // label and the two tooltips. The expected lists below follow the same order.
    auto texts = [&] {
        QStringList shown;
        for (int row = 0; row < tree->model()->rowCount(); ++row)
            shown << tree->model()->index(row, 0).data(Qt::DisplayRole).toString();
        shown << browser.windowTitle() << part<QLabel>(browser, "labelFrameLibrary")->text()
              << part<QToolButton>(browser, "btnLibExit")->toolTip() << part<QToolButton>(browser, "btnLibLoad")->toolTip();
        return shown;
    };
    struct Case { const char* language; QStringList expected; };
    // The German folders keep the order of the English ones; sorted by shown name, "Holz" would
    // come first. English stands last, so the shared application object is left in English.
    const Case cases[] = {
        {"de", {"Tiere", "Stoff", "Metall", "Papier", "Stein", "Holz", "Texturbibliothek", "Bibliothek",
                "Zurück zu den Parametern", "Eigene Textur laden"}},
        {"en", {"Animals", "Fabric", "Metal", "Paper", "Stone", "Wood", "Texture Library", "Library",
                "Return to parameter panel", "Load user texture"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        app()->switchLanguage(QLatin1String(c.language));
        EXPECT_EQ(texts(), c.expected);
        // The child is reached through the stored name of its parent, which must still work after
        // the switch; only the shown text differs.
        EXPECT_EQ(tree->model()->index(0, 0, folder("Stone")).data().toString(),
                  QLatin1String(c.language) == QLatin1String("de") ? "Kiesel" : "Pebbles");
    }
}

TEST_F(ZipBrowserTest, ThemeColoursAndTheirDefaults)
{
    // Fusion has no theme: the three defaults.
    StyleManager::applyStyle(QStyleFactory::create(QStringLiteral("Fusion")), 1);
    browser.setPalette(browser.palette());
    EXPECT_EQ(list->palette().color(QPalette::Base), QColor(225, 225, 225));
    EXPECT_EQ(list->palette().color(QPalette::Highlight), QColor(176, 176, 176));
    EXPECT_EQ(tree->palette().color(QPalette::WindowText), QColor(112, 112, 112));
    // A theme that defines them.
    StyleManager::applyStyle(StyleManager::createStyle(QStringLiteral("DarkStyle")), 1);
    browser.setPalette(browser.palette());
    // One colour is read from the list and one from the tree, so both views must have taken up the
    // theme. The style stays applied after the test; the helper tests below therefore apply their
    // own.
    EXPECT_EQ(list->palette().color(QPalette::Base), QColor(64, 64, 64));
    EXPECT_EQ(tree->palette().color(QPalette::Highlight), QColor(119, 119, 119));
}

// The delegate's painting of one row, on white.
QImage paintRow(const Nurvo::ZipViewer::cListDelegate& delegate, const QImage& thumbnail, bool selected)
{
    QStandardItemModel model;
    auto* item = new QStandardItem;
    // A null image is not stored at all, so the delegate finds no decoration, which is the case
    // without a picture.
    if (!thumbnail.isNull())
        item->setData(thumbnail, Qt::DecorationRole);
    // The model takes ownership of the item and must outlive the paint call, which reads through
    // its index.
    model.appendRow(item);
    QStyleOptionViewItem option;
    // The row fills the output image exactly, so the frame's extent can be compared with the full
    // 112 x 112 square.
    option.rect = QRect(0, 0, 112, 112);
    option.decorationSize = QSize(112, 112);
    option.decorationPosition = QStyleOptionViewItem::Top;
    option.palette.setColor(QPalette::Base, QColor(225, 225, 225));
    // Red instead of the usual grey, so the selected frame cannot be mistaken for the normal one,
    // the blue picture or the white ground.
    option.palette.setColor(QPalette::Highlight, QColor(176, 0, 0));
    option.state = QStyle::State_Enabled | (selected ? QStyle::State_Selected : QStyle::State_None);
    QImage out(112, 112, QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    delegate.paint(&p, option, model.index(0, 0));
    return out;
}

// The extent of the pixels of `colour` in `image`.
QRect extentOf(const QImage& image, QRgb colour)
{
    // Starts null and grows by each matching pixel. No match leaves it null, equal to the QRect()
    // expected without an image. It is only a bounding box and does not show holes inside.
    QRect r;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == colour)
                r |= QRect(x, y, 1, 1);
    return r;
}

TEST(ZipViewHelpersTest, DelegateMetricsAndPlacement)
{
    struct Scale { double scale; int margin, frame; };
    // Both metrics grow with the style scale: at 1.5 the margin is 6 * 1.5 = 9 and the frame 4 *
    // 1.5 = 6, so the size hint becomes 112 + 9 = 121.
    for (const Scale& s : {Scale{1.0, 6, 4}, Scale{1.5, 9, 6}}) {
        StyleManager::applyStyle(StyleManager::createStyle(QStringLiteral("MidStyle")), s.scale);
        ASSERT_DOUBLE_EQ(StyleManager::StyleScale(), s.scale);
        const Nurvo::ZipViewer::cListDelegate d(nullptr);
        EXPECT_EQ(d.margin, s.margin);
        EXPECT_EQ(d.frame_width, s.frame);
        QStyleOptionViewItem option;
        option.decorationSize = QSize(112, 112);
        EXPECT_EQ(d.sizeHint(option, QModelIndex()), QSize(112 + s.margin, 112 + s.margin));
    }
    // Back to scale 1, because the positions below are worked out for a margin of 6 and a frame of
    // 4.
    StyleManager::applyStyle(StyleManager::createStyle(QStringLiteral("MidStyle")), 1.0);
    const Nurvo::ZipViewer::cListDelegate delegate(nullptr);

    // The area inside the margins is 112 - 2 * 6 = 100 wide. This image fits unscaled and leaves
    // (100 - 50) / 2 = 25 above it, so it starts at y = 31; the 400 x 200 one shrinks by four to
    // the same place.
    QImage wide(100, 50, QImage::Format_RGB32);
    wide.fill(qRgb(0, 0, 255));
    QImage large(400, 200, QImage::Format_RGB32);
    large.fill(qRgb(0, 0, 255));
    // A frame of 0 means that none is expected. No real colour here can be 0, since qRgb sets the
    // alpha byte to 255.
    struct Case { const char* what; QImage image; bool selected; QRect picture; QRgb frame; };
    const Case cases[] = {
        {"100 x 50 at the area's left edge, 25 below its top", wide, false, QRect(6, 6 + 25, 100, 50), qRgb(225, 225, 225)},
        {"400 x 200 drawn 100 x 50", large, false, QRect(6, 31, 100, 50), qRgb(225, 225, 225)},
        {"selected frame", wide, true, QRect(6, 31, 100, 50), qRgb(176, 0, 0)},
        {"no image: no frame", QImage(), false, QRect(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QImage row = paintRow(delegate, c.image, c.selected);
        EXPECT_EQ(extentOf(row, qRgb(0, 0, 255)), c.picture);
        if (c.frame) {
            // A 4-pixel pen centred 2 pixels inside the box covers its outer 4 pixels.
            EXPECT_EQ(extentOf(row, c.frame), QRect(0, 0, 112, 112));
            EXPECT_EQ(row.pixel(3, 56), c.frame);
            // Column 4 is the first one past the frame and still left of the picture at 6, so it
            // must stay white.
            EXPECT_EQ(row.pixel(4, 56), qRgb(255, 255, 255));
        } else {
            // This pixel would lie inside the frame if one were drawn.
            EXPECT_EQ(row.pixel(1, 1), qRgb(255, 255, 255));
        }
    }
}

TEST(ZipViewHelpersTest, TreeStyleDrawsFolderPictures)
{
    StyleManager::applyStyle(StyleManager::createStyle(QStringLiteral("MidStyle")), 1.0);
    const Nurvo::ZipViewer::cTreeStyle style;
    const QImage open = QImage(StyleManager::realName(QStringLiteral("skin/zip_folder_open_bw.png")));
    const QImage closed = QImage(StyleManager::realName(QStringLiteral("skin/zip_folder_normal_bw.png")));
    ASSERT_FALSE(open.isNull());
    ASSERT_FALSE(closed.isNull());
    // Were the two pictures equal, the cases below could not tell open from closed.
    ASSERT_NE(open, closed);

    // Draws one element on a transparent ground. The expected image has the same size and format,
    // as the comparison of the two needs.
    auto draw = [](const QStyle& s, QStyle::PrimitiveElement element, QStyle::State state) {
        QStyleOption option;
        option.rect = QRect(0, 0, 40, 30);
        option.state = state;
        QImage out(40, 30, QImage::Format_ARGB32_Premultiplied);
        out.fill(Qt::transparent);
        QPainter p(&out);
        s.drawPrimitive(element, &option, &p, nullptr);
        return out;
    };
    const QStyle::State item = QStyle::State_Item;
    struct Case { const char* what; QStyle::State state; bool open; };
    // A leaf shows the open folder when selected. An item with children follows State_Open alone,
    // so selecting a collapsed one leaves it closed.
    const Case cases[] = {
        {"leaf", item, false},
        {"selected leaf", item | QStyle::State_Selected, true},
        {"collapsed folder", item | QStyle::State_Children, false},
        {"expanded folder", item | QStyle::State_Children | QStyle::State_Open, true},
        {"selected collapsed folder", item | QStyle::State_Children | QStyle::State_Selected, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QImage got = draw(style, QStyle::PE_IndicatorBranch, c.state);
        const QImage& picture = c.open ? open : closed;
        QImage expected(40, 30, QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::transparent);
        // The temporary painter ends with this statement, so the picture is finished before the
        // comparison.
        QPainter(&expected).drawImage((40 - picture.width()) / 2, (30 - picture.height()) / 2, picture);
        EXPECT_EQ(got, expected);
    }
    // Everything else, and a branch without an item, as the application's style draws it.
    for (auto element : {QStyle::PE_FrameFocusRect, QStyle::PE_PanelItemViewItem, QStyle::PE_IndicatorBranch}) {
        // State_Item is left out on purpose: without it the branch must go to the application's
        // style even though it is selected and has children.
        const QStyle::State state = QStyle::State_Enabled | QStyle::State_Selected | QStyle::State_Children;
        EXPECT_EQ(draw(style, element, state), draw(*QApplication::style(), element, state)) << element;
    }
}

} // namespace

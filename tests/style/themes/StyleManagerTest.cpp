// The style manager: building styles by name, the theme list and combo box, resource names,
// installing a style, and the small widget services (fake-disabled look, one-pixel lines,
// the editable-combo switch, forced re-layout).
#include "style/StyleTestSupport.h"
#include "style/ZipFixtures.h"

#include "style/skinned/NurvoStyle.h"
#include "style/themes/DarkStyle.h"
#include "style/themes/LoadableStyle.h"
#include "style/themes/MidStyle.h"
#include "style/themes/NurvoOldStyle.h"
#include "style/themes/ZipStyle.h"

#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <memory>
#include <typeinfo>

using namespace Nurvo::Style;
using namespace Nurvo::Test;

namespace {

using StyleManagerTest = StyleTest;

// Each test changes the process-wide look through install, applyStyle or applyScale, or calls one
// widget service, and then reads the outcome back from real widgets, palettes, properties and
// signals. Most tests are tables whose rows run in order under a trace that names the row. The
// installed style, the application palette, the scale and the pixmap cache are shared by the whole
// process, so what one step installs stays in force for the steps after it. Styles made only for
// inspection are owned by the test, while a style passed to applyStyle belongs to the application.
template <class T>
bool is(const QStyle* style)
{
    // typeid compares the exact dynamic class, so a subclass of T does not count as T. The null
    // test comes first because typeid on a dereferenced null pointer throws.
    return style && typeid(*style) == typeid(T);
}

TEST_F(StyleManagerTest, CreateStyleMatchesBuiltInNamesExactlyAndTriesFolderThenArchive)
{
    StylesFolder folder;
    const QByteArray palette = readFile(QStringLiteral(":/Styles/MidStyle/Standard.palette"));
    ASSERT_FALSE(palette.isEmpty());
    struct Case
    {
        const char* name;
        bool folderTheme;  // a folder of that name in the Styles folder
        bool archiveTheme; // an archive of that name
        // An instantiation of is, so that each row can carry the class it expects as a plain
        // function pointer.
        bool (*expectedClass)(const QStyle*);
        const char* expectedName;
    };
    const Case cases[] = {
        {"NurvoStyle", false, false, is<NurvoStyle>, "NurvoStyle"},
        {"MidStyle", false, false, is<MidStyle>, "MidStyle"},
        {"DarkStyle", false, false, is<DarkStyle>, "DarkStyle"},
        {"NurvoOldStyle", false, false, is<NurvoOldStyle>, "NurvoOldStyle"},
        // A built-in name in the wrong case is no built-in theme: a folder first, then an
        // archive, then the base theme.
        {"midstyle", true, true, is<LoadableStyle>, "midstyle"},
        {"midstyle", false, true, is<ZipStyle>, "midstyle"},
        {"midstyle", false, false, is<NurvoStyle>, "NurvoStyle"},
        {"", false, false, is<NurvoStyle>, "NurvoStyle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " folder " << c.folderTheme << " archive " << c.archiveTheme);
        // Rows share one folder. Without this wipe the folder theme of the first "midstyle" row
        // would still be there for the second and hide the archive.
        QDir(folder.styles()).removeRecursively();
        if (c.folderTheme) {
            ASSERT_TRUE(writeFile(folder.path(QLatin1String(c.name) + "/Standard.palette"), palette));
        }
        if (c.archiveTheme) {
            ASSERT_TRUE(writeZip(folder.path(QLatin1String(c.name) + ".zip"), {{"Standard.palette", palette}}));
        }
        // The caller owns a created style. This one is never installed, so the test has to delete
        // it.
        std::unique_ptr<QStyle> style(StyleManager::createStyle(QLatin1String(c.name)));
        ASSERT_TRUE(style);
        EXPECT_TRUE(c.expectedClass(style.get()));
        // The object name tells which theme was really built: the last "midstyle" row finds
        // neither folder nor archive and gets "NurvoStyle", not the name it asked for.
        EXPECT_EQ(style->objectName(), QLatin1String(c.expectedName));
    }
}

TEST_F(StyleManagerTest, WithoutStylesFolderTheListAndComboHoldTheThreeBuiltInThemes)
{
    // The test's resource folder has no "Styles" folder.
    ASSERT_FALSE(QDir(LoadableStyle::stylesFolder()).exists());
    // The order counts as well: the combo box below lists the themes in the same order, so
    // MidStyle is index 1 and DarkStyle index 2.
    const QStringList builtIn{"NurvoStyle", "MidStyle", "DarkStyle"};
    EXPECT_EQ(StyleManager::styleNames(), builtIn);

    // The English catalogue is the application object's: "en" is the language of a new user.
    ASSERT_EQ(application()->currentLanguage, QStringLiteral("en"));
    // Gives the row without a setting something to select: with MidStyle installed it expects
    // index 1, not the default 0.
    install(QStringLiteral("MidStyle"), 1);
    struct Case
    {
        QVariant saved; // invalid: no "Style" setting
        int selected;
    };
    const Case cases[] = {
        {QVariant(), 1}, // the installed style's name
        {QStringLiteral("DarkStyle"), 2},
        {QStringLiteral("darkstyle"), 0},
        {QStringLiteral("Wood"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved.toString().toStdString());
        ScopedSetting saved(QStringLiteral("Style"), c.saved);
        QComboBox box;
        // An entry from an earlier fill. If FillThemeCombo only appended, the count below would be
        // 4.
        box.addItem(QStringLiteral("stale"));
        FillThemeCombo(&box);
        ASSERT_EQ(box.count(), 3);
        const QStringList texts{box.itemText(0), box.itemText(1), box.itemText(2)};
        // The visible texts differ from the style names, which travel in the item data. Code that
        // reads the user's choice must take the data, not the text.
        EXPECT_EQ(texts, (QStringList{"Light", "Gray", "Dark"}));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(box.itemData(i).toString(), builtIn.at(i));
        // The saved name is matched with its case, so "darkstyle" selects 0 and not 2. An unknown
        // saved name also gives the first entry, even though the installed theme is entry 1.
        EXPECT_EQ(box.currentIndex(), c.selected);
        EXPECT_EQ(box.iconSize(), QSize(0, 0));
    }
    FillThemeCombo(nullptr);
}

TEST_F(StyleManagerTest, RealNameJoinsRelativeNamesToTheInstalledThemeFolder)
{
    install(QStringLiteral("MidStyle"), 1);
    struct Case
    {
        const char* name;
        bool absolute;
        const char* real;
    };
    // A leading "$/", ":", slash or backslash makes a name absolute, and so does a colon in second
    // place: "C:x" is absolute, while "xy:z" has its colon third and is relative. An empty name
    // counts as absolute, so it stays empty instead of turning into the bare theme folder.
    const Case cases[] = {
        {"skin/button.svg", false, ":/Styles/MidStyle/skin/button.svg"},
        {"$/skin/button.svg", true, "$/skin/button.svg"},
        {":/x", true, ":/x"},
        {"C:x", true, "C:x"},
        {"", true, ""},
        {"/usr/share/x.svg", true, "/usr/share/x.svg"},
        {"\\x", true, "\\x"},
        {"x", false, ":/Styles/MidStyle/x"},
        {"xy:z", false, ":/Styles/MidStyle/xy:z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isAbsoluteResourcePath(QLatin1String(c.name)), c.absolute);
        EXPECT_EQ(StyleManager::realName(QLatin1String(c.name)), QLatin1String(c.real));
    }
    // The old style has a folder of its own; a style without the property adds nothing.
    install(QStringLiteral("NurvoOldStyle"), 1);
    EXPECT_EQ(StyleManager::realName(QStringLiteral("skin/a.svg")), QStringLiteral(":/OldStyle/skin/a.svg"));
    // Made by Qt's own factory, because createStyle gives the base theme for a name that has no
    // built-in theme, folder or archive.
    StyleManager::applyStyle(QStyleFactory::create(QStringLiteral("Fusion")), 1);
    EXPECT_EQ(StyleManager::realName(QStringLiteral("skin/a.svg")), QStringLiteral("skin/a.svg"));
}

TEST_F(StyleManagerTest, InstallingAStyleResetsTheLookAndAnnouncesItOnce)
{
    // A panel marked fake-disabled, widgets of fixed design size and a cached picture.
    QWidget panel;
    auto* child = new QPushButton(QStringLiteral("child"), &panel);
    // Design sizes at scale 1. At 1.5 this button must grow to 60 x 15 and the panel from 100 x 20
    // to 150 x 30.
    child->setMinimumSize(40, 10);
    panel.setMinimumSize(100, 20);
    panel.setEnabled(false);
    StyleManager::SetFakeDisabled(&panel, 1);
    // Both marks must be present before the switch, or the checks that they are gone would prove
    // nothing.
    ASSERT_TRUE(panel.property("FakeDisabled").isValid());
    ASSERT_TRUE(panel.testAttribute(Qt::WA_SetPalette));
    QPixmapCache::insert(QStringLiteral("planted"), QPixmap(2, 2));

    // The spies must exist before applyStyle runs, since they count only signals sent after their
    // creation.
    QSignalSpy changed(application(), &NurvoApplication::styleChanged);
    QSignalSpy scaleChanged(application(), &NurvoApplication::styleScaleChanged);
    QStyle* dark = StyleManager::createStyle(QStringLiteral("DarkStyle"));
    // Read from the style object itself, as an independent reference for the application's and the
    // panel's palettes.
    const QColor darkWindow = dark->standardPalette().color(QPalette::Active, QPalette::Window);
    // QApplication takes ownership of the style it installs, so the test must not delete it.
    StyleManager::applyStyle(dark, 1.5);

    EXPECT_EQ(QApplication::style(), dark);
    EXPECT_FALSE(panel.property("FakeDisabled").isValid());
    EXPECT_FALSE(panel.property("FakePalette").isValid());
    // A widget that keeps this attribute holds on to the colours set on it, and the new theme's
    // palette would not fully reach the panel.
    EXPECT_FALSE(panel.testAttribute(Qt::WA_SetPalette));
    EXPECT_EQ(QApplication::palette().color(QPalette::Active, QPalette::Window), darkWindow);
    EXPECT_EQ(panel.palette().color(QPalette::Active, QPalette::Window), darkWindow);
    QPixmap found;
    // Cached pictures are found by key alone, so one drawn for the old theme could turn up under
    // the new one.
    EXPECT_FALSE(QPixmapCache::find(QStringLiteral("planted"), &found));
    EXPECT_EQ(panel.minimumSize(), QSize(150, 30));
    EXPECT_EQ(child->minimumSize(), QSize(60, 15));
    EXPECT_EQ(StyleManager::StyleScale(), 1.5);
    // The scale is held in two places, the style manager and the application object, and both must
    // agree after each change.
    EXPECT_EQ(application()->styleScale, 1.5);
    EXPECT_EQ(changed.count(), 1);
    ASSERT_EQ(scaleChanged.count(), 1);
    EXPECT_EQ(scaleChanged.at(0).at(0).toDouble(), 1.5);

    // A new scale in place: rescaled and mirrored, but no style-changed notice.
    StyleManager::applyScale(1.25);
    EXPECT_EQ(QApplication::style(), dark);
    EXPECT_EQ(StyleManager::StyleScale(), 1.25);
    EXPECT_EQ(application()->styleScale, 1.25);
    // The scale replaces the old one and does not multiply it: 100 x 20 at 1.25 gives 125 x 25,
    // where scaling the current 150 x 30 again would give about 187 x 37.
    EXPECT_EQ(panel.minimumSize(), QSize(125, 25));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(scaleChanged.count(), 2);
}

// The disabled button text a widget's palette gives: like the active one where the widget is
// drawn enabled, the theme's own disabled text elsewhere.
QColor disabledText(const QWidget* w) { return w->palette().color(QPalette::Disabled, QPalette::ButtonText); }
QColor activeText(const QWidget* w) { return w->palette().color(QPalette::Active, QPalette::ButtonText); }

TEST_F(StyleManagerTest, FakeDisabledMarksDrawADisabledTreeEnabled)
{
    install(QStringLiteral("MidStyle"), 1);
    const QPalette theme = QApplication::style()->standardPalette();
    const QColor themeDisabled = theme.color(QPalette::Disabled, QPalette::ButtonText);
    // If the theme used one colour for both groups, the comparisons below could not tell an
    // enabled look from a disabled one.
    ASSERT_NE(themeDisabled, theme.color(QPalette::Active, QPalette::ButtonText));
    // A marker colour: wherever it shows up, the owner's palette has survived.
    const QColor ownDisabled(1, 2, 3);

    // panel > explicitly (disabled on its own), implicitly, owner (own palette) > inner
    struct Tree
    {
        // Declared first because the initialisers below take its address. The children belong to
        // it through Qt's parent link and are deleted with it.
        QWidget panel;
        QPushButton* explicitly = new QPushButton(&panel);
        QPushButton* implicitly = new QPushButton(&panel);
        QWidget* owner = new QWidget(&panel);
        QPushButton* inner = new QPushButton(owner);
    };
    using Step = std::function<void(Tree&)>;
    struct Case
    {
        const char* name;
        Step act;
        Step expect;
    };
    const Step noMarks = [](Tree& t) {
        QList<QWidget*> all = t.panel.findChildren<QWidget*>();
        // findChildren returns descendants only, so the panel itself is added by hand.
        all.append(&t.panel);
        for (QWidget* w : qAsConst(all)) {
            EXPECT_FALSE(w->property("FakeDisabled").isValid()) << w->metaObject()->className();
            EXPECT_FALSE(w->property("FakePalette").isValid()) << w->metaObject()->className();
        }
    };
    const Case cases[] = {
        {"marked panel", [](Tree& t) { StyleManager::SetFakeDisabled(&t.panel, 1); },
         [&](Tree& t) {
             // Disabled only through the panel: drawn enabled.
             EXPECT_TRUE(StyleManager::GetFakeDisabledState(t.implicitly));
             // The widget is still disabled and paints with the Disabled group. It looks enabled
             // because that group now holds the active colour.
             EXPECT_EQ(disabledText(t.implicitly), activeText(t.implicitly));
             // Disabled on its own: the theme's disabled look, and not drawn enabled.
             EXPECT_FALSE(StyleManager::GetFakeDisabledState(t.explicitly));
             // The button would otherwise inherit the panel's enabled-looking palette, so it is
             // given a palette with the theme's disabled colour, noted by the FakePalette
             // property.
             EXPECT_EQ(disabledText(t.explicitly), themeDisabled);
             EXPECT_TRUE(t.explicitly->property("FakePalette").isValid());
             // A palette of its own keeps its subtree out of it.
             EXPECT_EQ(disabledText(t.owner), ownDisabled);
             EXPECT_EQ(disabledText(t.inner), ownDisabled);
             EXPECT_FALSE(t.owner->property("FakePalette").isValid());
             EXPECT_TRUE(StyleManager::GetFakeDisabledState(&t.panel));
         }},
        {"marked widget with its own palette", [](Tree& t) { StyleManager::SetFakeDisabled(t.owner, 1); },
         [&](Tree& t) {
             // The mark is recorded even here, but the widget's own palette is left as it was, and
             // the child goes on inheriting from it.
             EXPECT_TRUE(t.owner->property("FakeDisabled").isValid());
             EXPECT_EQ(disabledText(t.owner), ownDisabled);
             EXPECT_EQ(disabledText(t.inner), ownDisabled);
             EXPECT_FALSE(t.inner->testAttribute(Qt::WA_SetPalette));
             EXPECT_FALSE(t.owner->property("FakePalette").isValid());
         }},
        {"marked twice, cleared once",
         [](Tree& t) {
             StyleManager::SetFakeDisabled(&t.panel, 1);
             StyleManager::SetFakeDisabled(&t.panel, 1);
             // The mark is a flag and not a counter: one -1 undoes two calls with 1.
             StyleManager::SetFakeDisabled(&t.panel, -1);
         },
         [&](Tree& t) {
             noMarks(t);
             // With the attribute off, both widgets inherit their palette again instead of keeping
             // a copy of the theme's colours.
             EXPECT_FALSE(t.panel.testAttribute(Qt::WA_SetPalette));
             EXPECT_FALSE(t.explicitly->testAttribute(Qt::WA_SetPalette));
             EXPECT_EQ(disabledText(t.implicitly), themeDisabled);
             EXPECT_EQ(disabledText(t.inner), ownDisabled);
             EXPECT_FALSE(StyleManager::GetFakeDisabledState(t.implicitly));
         }},
        {"unmarked tree cleared", [](Tree& t) { StyleManager::SetFakeDisabled(&t.panel, -1); },
         [&](Tree& t) {
             noMarks(t);
             // Clearing must take away only palettes that the fake look set. The owner's was set
             // by the program and stays.
             EXPECT_TRUE(t.owner->testAttribute(Qt::WA_SetPalette));
             EXPECT_EQ(disabledText(t.inner), ownDisabled);
             EXPECT_EQ(disabledText(t.implicitly), themeDisabled);
         }},
        {"other states",
         [](Tree& t) {
             // Only 1 and -1 act. Any other state, here 0 and 2, leaves the tree without marks.
             StyleManager::SetFakeDisabled(&t.panel, 0);
             StyleManager::SetFakeDisabled(&t.panel, 2);
         },
         noMarks},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tree t;
        QPalette own;
        own.setColor(QPalette::Disabled, QPalette::ButtonText, ownDisabled);
        // Set before the step runs, so that the owner already has a palette of its own when its
        // tree is marked.
        t.owner->setPalette(own);
        // Qt remembers a widget disabled by its own call apart from one disabled through its
        // parent. That difference separates this button from its sibling once the panel is
        // disabled too.
        t.explicitly->setEnabled(false);
        t.panel.setEnabled(false);
        c.act(t);
        c.expect(t);
    }
    EXPECT_FALSE(StyleManager::GetFakeDisabledState(nullptr));
}

TEST_F(StyleManagerTest, OnePixelStyleChangesOnlyTheShadowAndLineThickness)
{
    struct Case
    {
        QFrame::Shape shape;
        QSize minimum, maximum;
    };
    // Box keeps Qt's default limits, so no size was set on it. A line is fixed to one pixel across
    // its thickness and stays free along its length.
    const Case cases[] = {
        {QFrame::Box, QSize(0, 0), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)},
        {QFrame::HLine, QSize(0, 1), QSize(QWIDGETSIZE_MAX, 1)},
        {QFrame::VLine, QSize(1, 0), QSize(1, QWIDGETSIZE_MAX)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        QFrame frame;
        frame.setFrameStyle(c.shape | QFrame::Sunken);
        // Neither 3 nor Sunken is a frame's default, so the checks show that the width was left
        // alone and the shadow really replaced.
        frame.setLineWidth(3);
        setOnePixelStyle(&frame);
        EXPECT_EQ(frame.frameShape(), c.shape);
        EXPECT_EQ(frame.frameShadow(), QFrame::Plain);
        EXPECT_EQ(frame.lineWidth(), 3);
        EXPECT_EQ(frame.minimumSize(), c.minimum);
        EXPECT_EQ(frame.maximumSize(), c.maximum);
        EXPECT_EQ(frame.property("IgnoreScale"), QVariant(true));
    }
}

int itemsAfterReturn(QComboBox& box, const QString& text)
{
    box.lineEdit()->setText(text);
    // The key goes straight to the line edit, so the box need not be shown or have the focus.
    QTest::keyClick(box.lineEdit(), Qt::Key_Return);
    return box.count();
}

TEST_F(StyleManagerTest, EditableSwitchKeepsReturnFromAddingItems)
{
    // Qt's own switch inserts the text on Return: what the style manager's switch prevents.
    QComboBox plain;
    plain.addItems({"a", "b"});
    plain.setEditable(true);
    // The control case: "a", "b" and the inserted "new" make 3, which proves that the helper does
    // reach Qt's insertion and that a count of 2 below means it was prevented.
    EXPECT_EQ(itemsAfterReturn(plain, QStringLiteral("new")), 3);

    QComboBox box;
    box.addItems({"a", "b"});
    box.view(); // the popup exists, so the switch also updates it
    setEditable(&box, true);
    ASSERT_TRUE(box.isEditable());
    // A guarded pointer, because the edit is deleted later on and the test has to see that happen.
    const QPointer<QLineEdit> edit = box.lineEdit();
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->parent(), &box);
    EXPECT_EQ(itemsAfterReturn(box, QStringLiteral("new")), 2);
    // Finishing an edit with the text of an item does not select it either.
    EXPECT_EQ(itemsAfterReturn(box, QStringLiteral("b")), 2);
    // "b" is item 1, so an index still at 0 shows that the typed text was not turned into a
    // selection.
    EXPECT_EQ(box.currentIndex(), 0);

    // Already editable: nothing changes.
    setEditable(&box, true);
    // The same object must remain, since a second edit would drop the typed text and any
    // connections to the first.
    EXPECT_EQ(box.lineEdit(), edit.data());
    EXPECT_EQ(itemsAfterReturn(box, QStringLiteral("again")), 2);

    setEditable(&box, false);
    EXPECT_FALSE(box.isEditable());
    EXPECT_EQ(box.lineEdit(), nullptr);
    EXPECT_FALSE(box.testAttribute(Qt::WA_InputMethodEnabled));
    // No event loop runs here, so an edit handed to deleteLater would stay alive until its
    // deferred deletion is delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(edit.isNull());
    setEditable(nullptr, true);
}

TEST_F(StyleManagerTest, ForcedUpdateLaysTheTreeOutAtOnce)
{
    // window > outer layout > inner layout > child > its layout > leaf
    QWidget window;
    auto* outer = new QVBoxLayout(&window);
    auto* inner = new QVBoxLayout;
    outer->addLayout(inner);
    auto* child = new QWidget;
    inner->addWidget(child);
    auto* childLayout = new QVBoxLayout(child);
    auto* leaf = new QPushButton(QStringLiteral("leaf"));
    childLayout->addWidget(leaf);
    // Settles the first layout, so that the minimum height checked next is a real starting value
    // and not one that was never computed.
    outer->activate();
    ASSERT_LT(window.minimumSize().height(), 150);

    // A leaf grows: Qt would lay the tree out on a later event; the forced update does it now.
    leaf->setMinimumHeight(150);
    // The growth has only posted a layout request so far, and the window still reports the old
    // minimum.
    EXPECT_LT(window.minimumSize().height(), 150);
    ForceUpdateWidget(&window);
    EXPECT_GE(window.minimumSize().height(), 150);
    // Not only the size limits but also the geometry is up to date: the nested child has already
    // been resized around its 150-pixel leaf.
    EXPECT_GE(child->height(), 150);
    // Both functions must accept null and simply return.
    ForceUpdateWidget(nullptr);
    ForceInvalidateLayout(nullptr);
}

} // namespace

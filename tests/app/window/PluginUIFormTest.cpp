// The main window's form on a plain main window: the objects that the window's code reaches by
// name, the texts with and without the product's catalogue, the initial state, and a picture.
// Each case builds its own application object.
#include "ui_PluginUI.h"

#include "services/AppInstance.h"

#include <QApplication>
#include <QDir>
#include <QLayout>
#include <QSet>
#include <QTest>
#include <QTranslator>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The main window's one slot that the form connects by name.
class FormWindow : public QMainWindow
{
    Q_OBJECT
public:
    // Starts at zero for each window, so a test can tell one call of the slot from two.
    int resets = 0;
    // Holds plain pointers to the form's objects. They can be used only after setupUi has run on
    // this window, which each case does itself.
    Ui::PluginUIClass ui;

public slots:
    // The slot is found by its name, built as on_, the object's name and the signal's name.
    // Renaming either the slot or the button breaks the link at run time, not at compile time. The
    // lookup goes through the meta-object, hence Q_OBJECT above and the moc file included at the
    // end.
    void on_btnAllReset_clicked() { ++resets; }
};

// A plain application object: no translator of any kind is installed.
class PlainApp
{
public:
    // QApplication takes argc by reference and keeps using both arguments for its whole life, so
    // they are members and not locals of this constructor.
    PlainApp() : app(argc, argv) {}

private:
    // Declared before app together with name and argv: members are built in order of declaration
    // and destroyed in reverse, so the arguments exist before the application object and outlast
    // it.
    int argc = 1;
    // A writable array, because argv takes char* and a string literal is const.
    char name[16] = "formtest";
    // One argument and a closing null pointer, the shape that main() receives for an argc of 1.
    char* argv[2] = {name, nullptr};
    QApplication app;
};

// The place where a widget keeps the text of a row. ToolTip and StatusTip fit every widget, Text
// needs a button, and Label needs a NurvoParam; shown() reports a row whose object does not fit.
enum class Prop { ToolTip, StatusTip, Text, Label };

// One text of one object. An object with several texts has several rows, and the order of the rows
// matters: the first test compares it with the order in which the form asks for its translations.
struct TextCase
{
    // The object name as set in the form, looked up at run time by shown().
    const char* object;
    Prop prop;
    // The key that the form hands to the translator. It is also what the widget shows when no
    // translator answers, whether it reads like a sentence or like BTN_STROKELOAD_HINT.
    const char* source;
    const char* heading; // the whole English text when there is no body
    const char* body;
};

// The form's translatable texts with their English: a hint's heading sits in the FONT element
// whose tag the main window rewrites before it shows the hint.
const TextCase kTexts[] = {
    {"btnStrokeLoad", Prop::ToolTip, "Load selection", "Load Selection", nullptr},
    {"btnStrokeLoad", Prop::StatusTip, "BTN_STROKELOAD_HINT", "Load Selection",
     "The button loads selected areas that have been saved to a file (<b>.palvo</b>). "},
    {"btnStrokeSave", Prop::ToolTip, "Save selection", "Save Selection", nullptr},
    {"btnStrokeSave", Prop::StatusTip, "BTN_STROKESAVE_HINT", "Save Selection",
     "The button  saves selected areas to a file in the <b>.palvo</b> format."},
    {"btnSelQuickTool", Prop::ToolTip, "Quick Selection", "Quick Selection", nullptr},
    {"btnSelQuickTool", Prop::StatusTip, "BTN_COMPLEX_QUICKBRUSH_HINT", "Quick Selection",
     "The tool  selects an object by analyzing colors of neighboring pixels. Draw with this brush over the image, "
     "and the selection expands, finding edges and filling areas.   "},
    {"btnSelEraseTool", Prop::ToolTip, "TIP_SelectEraser", "Eraser", nullptr},
    {"btnSelEraseTool", Prop::StatusTip, "HELP_SelectEraser", "Eraser",
     "The tool lets you edit/remove a selection. The hotkey is <b>E</b>."},
    {"btnRestoreBrush", Prop::ToolTip, "Restore Brush", "History Brush", nullptr},
    {"btnRestoreBrush", Prop::StatusTip, "BTN_COMPLEX_RESTOREBRUSH_HINT", "History Brush",
     "This tool restores the area to its original state."},
    {"btnTextureSelect", Prop::StatusTip, "WorkTextureTEXT", "Texture",
     "Use  the <b>Texture</b> tab if you want to apply a new texture to the object. To select a texture, "
     "double-click with the left mouse button on the box with a pattern. The <b>Texture Library</b> will open."},
    {"btnTextureSelect", Prop::Text, "Texture", "Texture", nullptr},
    {"btnColorSelect", Prop::StatusTip, "WorkColorTEXT", "Color",
     "Use the <b>Color</b> tab, if all you want is to change the color of the object. Select a color and press "
     "the button Run."},
    {"btnColorSelect", Prop::Text, "Color", "Color", nullptr},
    {"textureAngleParam", Prop::Label, "Angle", "Angle", nullptr},
    {"textureScaleParam", Prop::Label, "Scale", "Scale", nullptr},
    {"viewGrid", Prop::StatusTip, "viewGridTEXT", "Colors Palette",
     "To select a color from the Colors Palette just left-click on any color of the palette. Besides, you can "
     "choose a color from the original image: just left-click on any point of the original image keeping the "
     "Ctrl key pressed (or Command on Mac).<br>The selected color will be shown in the color rectangular on the "
     "right. "},
    {"frendlyColor", Prop::StatusTip, "frendlyColorTEXT", "Custom Colors",
     "Here you can save your favourite colors. To save a color, just drag this color from the color rectangular "
     "on any cell of the palette (even if the cell is not free).<br>To select a color from the mini-palette, just "
     "left-click it with the mouse. To remove a color, right-click it.   "},
    {"viewColor", Prop::StatusTip, "MonoColorBoxTEXT", "Selected Color",
     "The color box shows the selected color. Press the button Run (at the top menu) to apply the new color to "
     "the selected area."},
    {"miscBright", Prop::Label, "Brightness", "Brightness", nullptr},
    {"miscBalance", Prop::Label, "Deepness", "Deepness", nullptr},
    {"textureCurve", Prop::Label, "Warping", "Warping", nullptr},
    {"btnAllReset", Prop::StatusTip, "ButtonAllResetTEXT", "Reset to Default Settings",
     "The button restores the default values of the parameters."},
    {"btnAllReset", Prop::Text, "Reset to Default Settings", "Reset to Default Settings", nullptr},
};

// Builds the expected English from a row. Without a body the heading is the complete text, as for
// the tool tips; with a body it becomes the coloured bold line above it.
QString english(const TextCase& c)
{
    if (!c.body)
        return QString::fromUtf8(c.heading);
    // Both strings go into one call of arg(), which replaces the two markers in a single pass. In
    // chained calls, a percent sign with a digit in the heading would be taken for a marker.
    return QStringLiteral("<FONT COLOR=\"#18115A\"><b>%1</b></FONT><br><br>%2")
        .arg(QString::fromUtf8(c.heading), QString::fromUtf8(c.body));
}

// Reads the text that the live widget holds for a row. A missing or unsuitable object yields a
// marker text in angle brackets instead of a crash, so the comparison in the caller fails with a
// message that says why.
QString shown(const QMainWindow& window, const TextCase& c)
{
    // The search covers the whole tree below the window, so the row needs no path to its object.
    QWidget* w = window.findChild<QWidget*>(QLatin1String(c.object));
    if (!w)
        return QStringLiteral("<no object %1>").arg(QLatin1String(c.object));
    switch (c.prop) {
    case Prop::ToolTip:
        return w->toolTip();
    case Prop::StatusTip:
        return w->statusTip();
    case Prop::Text:
        // A failed cast leaves the switch and ends at the "wrong kind" marker, just as for Label
        // below.
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            return b->text();
        break;
    case Prop::Label:
        if (auto* p = qobject_cast<NurvoParam*>(w))
            return p->getText();
        break;
    }
    return QStringLiteral("<wrong kind>");
}

// Takes a snapshot of the texts in table order. Comparing one from before retranslateUi with one
// from after it shows that a second translation changes nothing.
QStringList allShown(const QMainWindow& window)
{
    QStringList texts;
    for (const TextCase& c : kTexts)
        texts << shown(window, c);
    return texts;
}

// Finds nothing, but notes every text the form asks for in its own context.
class RecordingTranslator : public QTranslator
{
public:
    // Mutable because translate() is const in the base class and still has to add to the list.
    // Repeated requests are kept, so a text translated twice shows up as an extra entry.
    mutable QStringList asked;

    // A null string tells Qt that this translator has no answer, and Qt then falls back to the
    // source text. The recorder can therefore listen without changing what the window shows.
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        // Widgets inside the form may ask for texts of their own classes, so requests under
        // another context are left out.
        if (qstrcmp(context, "PluginUIClass") == 0)
            asked << QString::fromUtf8(source);
        return QString();
    }
    // Nothing is ever loaded into this translator, so the base class would call it empty.
    // Reporting the opposite makes Qt treat it as a working one.
    bool isEmpty() const override { return false; }
};

// The lists are compared entry by entry, so the test fails on a missing text, an additional one, a
// repeated one and a changed order. A new translatable text in the form needs its row in kTexts at
// the position where setupUi asks for it.
TEST(PluginUIFormTest, WithoutCatalogueTheTextsAreTheSourcesAndOnlyTheyAreTranslated)
{
    PlainApp app;
    RecordingTranslator recorder;
    // Has to happen after the application object exists and before setupUi, whose requests would
    // otherwise go unrecorded.
    QCoreApplication::installTranslator(&recorder);
    FormWindow window;
    window.ui.setupUi(&window);

    // Filled from the same table that supplies the per-widget checks, so one table drives both the
    // shown texts and the recorded requests.
    QStringList expected;
    for (const TextCase& c : kTexts) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(shown(window, c), QString::fromUtf8(c.source));
        expected << QString::fromUtf8(c.source);
    }
    // setupUi translates once, and nothing of the form but these texts.
    EXPECT_EQ(recorder.asked, expected);

    // Without this the list would hold the requests of setupUi as well, and the check after
    // retranslateUi would see each text twice.
    recorder.asked.clear();
    const QStringList before = allShown(window);
    window.ui.retranslateUi(&window);
    EXPECT_EQ(recorder.asked, expected);
    EXPECT_EQ(allShown(window), before);
    // The title is not a translated text; the window's own code sets the full one.
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Palvorine"));
    // Taken out while the recorder is still alive; as a local it is destroyed before the
    // application object.
    QCoreApplication::removeTranslator(&recorder);
}

// Runs over the same rows as the test above, but with the real application object, so each source
// key must now come out as the product's English. A key without an entry in the catalogue would be
// shown as it stands and fail here.
TEST(PluginUIFormTest, TheApplicationsEnglishCatalogueGivesTheProductTexts)
{
    AppInstance app; // its saved language defaults to English
    FormWindow window;
    // The application object comes first because the texts are looked up during this call.
    window.ui.setupUi(&window);
    for (const TextCase& c : kTexts) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(shown(window, c), english(c));
    }
    // The catalogue is still installed, so translating again has to give the same texts and not
    // fall back to the keys.
    const QStringList before = allShown(window);
    window.ui.retranslateUi(&window);
    EXPECT_EQ(allShown(window), before);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Palvorine"));
}

// Qt's own texts (dialog buttons) come from the catalogue packed beside the product's, under
// the name the application object loads for each of its language codes.
TEST(PluginUIFormTest, QtsOwnCatalogueFollowsTheApplicationsLanguage)
{
    // A language code as the application object expects it, and the word that Qt's catalogue for
    // it gives for "Cancel".
    struct Case
    {
        const char* language;
        const char* cancel;
    };
    // Neighbouring rows differ in their word, so a catalogue left over from the previous pass is
    // noticed. Spanish and Portuguese share "Cancelar", but the Italian "Annulla" stands between
    // them.
    const Case cases[] = {
        {"en", "Cancel"},       {"de", "Abbrechen"}, {"fr", "Annuler"},           {"es", "Cancelar"},
        {"it", "Annulla"},      {"pt", "Cancelar"},  {"ru", "Отмена"}, {"jp", "キャンセル"},
    };
    // One application object serves all rows: the languages are switched while it runs, not chosen
    // at its start.
    AppInstance app;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        app->switchLanguage(QString::fromLatin1(c.language));
        // QPlatformTheme is the context under which Qt looks up the texts of its standard dialog
        // buttons, so no dialog has to be opened. The expected word is read as UTF-8 because of
        // the Cyrillic and Japanese rows.
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString::fromUtf8(c.cancel));
    }
}

// Covers a rule of setupUi that its callers rely on: a name given to the window beforehand, such
// as editorWindow, is kept.
TEST(PluginUIFormTest, AWindowKeepsItsObjectNameAndOneWithoutIsNamed)
{
    PlainApp app;
    const struct
    {
        const char* before;
        const char* after;
    } cases[] = {{"", "PluginUIClass"}, {"editorWindow", "editorWindow"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        FormWindow window;
        // Must come before setupUi, which looks at the name at that moment.
        window.setObjectName(QLatin1String(c.before));
        window.ui.setupUi(&window);
        EXPECT_EQ(window.objectName(), QLatin1String(c.after));
        // The window is never shown in this test, so no window manager or screen size can alter
        // what setupUi has set.
        EXPECT_EQ(window.size(), QSize(730, 602));
        EXPECT_EQ(window.minimumSize(), QSize(600, 500));
        EXPECT_EQ(window.centralWidget(), window.ui.centralwidget);
    }
}

// Whether the form built `object` itself: the editor's widgets carry forms of their own, whose
// layouts reuse names like "vboxLayout"; only the roll-up box holds a widget of the form.
bool isFormObject(const QObject* object, const QObject* window)
{
    // The walk starts at the parent, not at the object itself. A custom widget placed by the form,
    // such as mainView, therefore counts as the form's own, while the objects inside it do not. It
    // ends at the window, since findChildren returns only descendants.
    for (const QObject* p = object->parent(); p && p != window; p = p->parent()) {
        // A parent whose class name starts with Q is taken as a plain Qt widget or layout; any
        // other class hides its contents from the form. The roll-up box is the exception, so
        // mainNavigator inside boxNavigator still counts.
        if (p->metaObject()->className()[0] != 'Q' && !p->inherits("Nurvo::GUI::RollupBox"))
            return false;
    }
    return true;
}

// Every object that the window's code reaches by name, with its class.
TEST(PluginUIFormTest, EveryObjectIsThereWithItsClass)
{
    // Adding, renaming or retyping an object in the form means changing its row here too.
    const struct
    {
        const char* name;
        // The name as the meta-object reports it, with its namespaces. It is the class of the
        // object itself, so a widget that falls back to its base class fails the comparison.
        const char* className;
    } objects[] = {
        {"centralwidget", "QWidget"},
        {"vboxLayout", "QVBoxLayout"},
        {"topRollup", "Nurvo::GUI::RollupBar"},
        {"serviceTopPanel", "QFrame"},
        {"hboxLayout", "QHBoxLayout"},
        {"btnLink", "QToolButton"},
        {"horizontalLayout_7", "QHBoxLayout"},
        {"btnFileLoad", "QToolButton"},
        {"btnFileSave", "QToolButton"},
        {"btnPrint", "QToolButton"},
        {"btnShare", "QToolButton"},
        {"horizontalLayout_5", "QHBoxLayout"},
        {"btnStrokeLoad", "QToolButton"},
        {"btnStrokeSave", "QToolButton"},
        {"horizontalLayout_3", "QHBoxLayout"},
        {"btnUndo", "QToolButton"},
        {"btnRedo", "QToolButton"},
        {"verticalLayout_14", "QVBoxLayout"},
        {"btnTopbarMaxi", "QToolButton"},
        {"spacerWidget", "QWidget"},
        {"btnTopbarMini", "QToolButton"},
        {"leftTopBtnLayout", "QHBoxLayout"},
        {"btnRun", "QToolButton"},
        {"btnOK", "QToolButton"},
        {"btnInfo", "QToolButton"},
        {"btnHelp", "QToolButton"},
        {"btnOption", "QToolButton"},
        {"topLine", "QFrame"},
        {"mainWindowFrame", "QFrame"},
        {"hboxLayout1", "QHBoxLayout"},
        {"toolsPanel", "QFrame"},
        {"verticalLayout_5", "QVBoxLayout"},
        {"line_4", "QFrame"},
        {"beforeTools", "QFrame"},
        {"verticalLayout_4", "QVBoxLayout"},
        {"btnSelQuickTool", "QToolButton"},
        {"btnSelectMenu", "QToolButton"},
        {"btnSelEraseTool", "QToolButton"},
        {"line_2", "QFrame"},
        {"afterTools", "QFrame"},
        {"verticalLayout_12", "QVBoxLayout"},
        {"btnRestoreBrush", "QToolButton"},
        {"btnCropTool", "QToolButton"},
        {"line_8", "QFrame"},
        {"verticalLayout_10", "QVBoxLayout"},
        {"btnHandTool", "QToolButton"},
        {"btnZoomTool", "QToolButton"},
        {"lineSplit", "QFrame"},
        {"line_7", "QFrame"},
        {"mainViewLayout", "QVBoxLayout"},
        {"mainView", "Nurvo::DataView::ImageWindow"},
        {"line_12", "QFrame"},
        {"PLtextInfo_2", "QTextEdit"},
        {"line_5", "QFrame"},
        {"frameRight", "QFrame"},
        {"gridLayout", "QGridLayout"},
        {"stackedWidget", "QStackedWidget"},
        {"pageOption", "QWidget"},
        {"vboxLayout1", "QVBoxLayout"},
        {"boxNavigator", "Nurvo::GUI::RollupBox"},
        {"mainNavigator", "Nurvo::DataView::Navigator"},
        {"line", "QFrame"},
        {"scrollArea", "QScrollArea"},
        {"scrollAreaWidgetContents_2", "QWidget"},
        {"verticalLayout_9", "QVBoxLayout"},
        {"stackedParams", "QStackedWidget"},
        {"pageParams", "QWidget"},
        {"verticalLayout_8", "QVBoxLayout"},
        {"widgetParams", "QWidget"},
        {"verticalLayout_13", "QVBoxLayout"},
        {"_11", "QHBoxLayout"},
        {"btnTextureSelect", "Nurvo::GUI::NurvoStyledPushBTab"},
        {"btnColorSelect", "Nurvo::GUI::NurvoStyledPushBTab"},
        {"stackedTextureColor", "QStackedWidget"},
        {"pageTexture", "QWidget"},
        {"verticalLayout_2", "QVBoxLayout"},
        {"horizontalLayout_2", "QHBoxLayout"},
        {"_15", "QVBoxLayout"},
        {"textureAngleParam", "NurvoParam"},
        {"textureScaleParam", "NurvoParam"},
        {"_16", "QHBoxLayout"},
        {"textureMColorBox", "QCheckBox"},
        {"textureMColorButton", "colorButton"},
        {"textureFrame", "QFrame"},
        {"verticalLayout_3", "QVBoxLayout"},
        {"textureImage", "TexturePrew"},
        {"pageColor", "QWidget"},
        {"horizontalLayout_4", "QHBoxLayout"},
        {"viewGrid", "ViewGrid"},
        {"widget", "QWidget"},
        {"_19", "QVBoxLayout"},
        {"frendlyColor", "ViewProp"},
        {"viewColor", "ViewColor"},
        {"line_6", "QFrame"},
        {"lightFrame", "QFrame"},
        {"horizontalLayout", "QHBoxLayout"},
        {"_14", "QVBoxLayout"},
        {"miscBright", "NurvoParam"},
        {"miscBalance", "NurvoParam"},
        {"textureCurve", "NurvoParam"},
        {"lightWidget", "QWidget"},
        {"verticalLayout_11", "QVBoxLayout"},
        {"lightShade", "LightDir"},
        {"verticalLayout_7", "QVBoxLayout"},
        {"btnAllReset", "QPushButton"},
        {"line_9", "QFrame"},
        {"boxToolParams", "Nurvo::GUI::RollupBox"},
        {"pageCrop", "QWidget"},
        {"verticalLayout_6", "QVBoxLayout"},
        {"line_3", "QFrame"},
        {"frameHints", "QFrame"},
        {"verticalLayout", "QVBoxLayout"},
        {"PLtextInfo", "QTextEdit"},
        {"pageLibrary", "QWidget"},
        {"vboxLayout2", "QVBoxLayout"},
        {"zipviewComponent", "Nurvo::GUI::ZipViewUi"},
    };
    PlainApp app;
    FormWindow window;
    window.ui.setupUi(&window);
    for (const auto& o : objects) {
        SCOPED_TRACE(o.name);
        // Asks for all matches and not the first one, because inner forms reuse some names and the
        // search order could hide a duplicate.
        QList<QObject*> found = window.findChildren<QObject*>(QLatin1String(o.name));
        // remove_if only moves the objects to keep to the front; erase then cuts off the rest, so
        // the size below counts the form's own objects.
        found.erase(std::remove_if(found.begin(), found.end(),
                                   [&window](const QObject* f) { return !isFormObject(f, &window); }),
                    found.end());
        // Stops the test here, because the next line reads the first element and an empty list has
        // none.
        ASSERT_EQ(found.size(), 1);
        EXPECT_STREQ(found.front()->metaObject()->className(), o.className);
    }
    // The roll-up box finds its content by this exact name.
    EXPECT_EQ(window.ui.boxNavigator->findChild<QWidget*>(QStringLiteral("mainNavigator")), window.ui.mainNavigator);
    // Pages hang in their stacks in this order; the window's code switches them by index.
    EXPECT_EQ(window.ui.stackedWidget->widget(0), window.ui.pageOption);
    EXPECT_EQ(window.ui.stackedWidget->widget(1), window.ui.pageLibrary);
    EXPECT_EQ(window.ui.stackedParams->widget(0), window.ui.pageParams);
    EXPECT_EQ(window.ui.stackedParams->widget(1), window.ui.pageCrop);
    EXPECT_EQ(window.ui.stackedTextureColor->widget(0), window.ui.pageTexture);
    EXPECT_EQ(window.ui.stackedTextureColor->widget(1), window.ui.pageColor);
    // A scroll area scrolls only the widget set as its content; a mere child would not do.
    EXPECT_EQ(window.ui.scrollArea->widget(), window.ui.scrollAreaWidgetContents_2);
}

// The tools are switched by checking their buttons; none may take the keyboard focus from the
// image window, whose hotkeys need it.
TEST(PluginUIFormTest, ToolButtonsAreCheckableAndTakeNoFocus)
{
    PlainApp app;
    FormWindow window;
    window.ui.setupUi(&window);
    const Ui::PluginUIClass& ui = window.ui;
    // These buttons stand for a tool that stays chosen after the click, so they have to hold a
    // checked state.
    for (QToolButton* b : {ui.btnSelQuickTool, ui.btnSelectMenu, ui.btnSelEraseTool, ui.btnRestoreBrush,
                           ui.btnCropTool, ui.btnHandTool, ui.btnZoomTool}) {
        SCOPED_TRACE(qPrintable(b->objectName()));
        EXPECT_TRUE(b->isCheckable());
        EXPECT_EQ(b->focusPolicy(), Qt::NoFocus);
        EXPECT_EQ(b->iconSize(), QSize(24, 24));
    }
    // These act on a click and must not stay pressed, but the rule about the focus applies to them
    // as well.
    for (QToolButton* b : {ui.btnLink, ui.btnFileLoad, ui.btnFileSave, ui.btnPrint, ui.btnShare, ui.btnStrokeLoad,
                           ui.btnStrokeSave, ui.btnUndo, ui.btnRedo, ui.btnRun, ui.btnOK, ui.btnInfo, ui.btnHelp,
                           ui.btnOption}) {
        SCOPED_TRACE(qPrintable(b->objectName()));
        EXPECT_FALSE(b->isCheckable());
        EXPECT_EQ(b->focusPolicy(), Qt::NoFocus);
    }
    // The counterpart of the NoFocus checks: the image window accepts the focus both by Tab and by
    // a click.
    EXPECT_EQ(ui.mainView->focusPolicy(), Qt::StrongFocus);
    // With this policy a right click is announced by the signal customContextMenuRequested, to
    // which the window's code can attach its own menu.
    EXPECT_EQ(ui.btnSelectMenu->contextMenuPolicy(), Qt::CustomContextMenu);
    EXPECT_TRUE(ui.PLtextInfo->isReadOnly());
    EXPECT_TRUE(ui.PLtextInfo_2->isReadOnly());
    EXPECT_FALSE(ui.PLtextInfo_2->isUndoRedoEnabled());
    EXPECT_FALSE(QIcon(QStringLiteral(":/png/Resources/click_me-normal.png")).isNull());
    // An icon made from a file loads it only on demand, so a pixmap is requested; it would be null
    // if the picture could not be read.
    EXPECT_FALSE(ui.btnLink->icon().pixmap(44, 44).isNull());
}

// Shown, the form opens on the navigator and the texture page with the "Texture" tab checked,
// gives the right column its fixed width, and the roll-up box hides the navigator when collapsed.
TEST(PluginUIFormTest, ShownItStartsOnTheTexturePageOfTheParameters)
{
    PlainApp app;
    FormWindow window;
    window.ui.setupUi(&window);
    const Ui::PluginUIClass& ui = window.ui;
    window.show();
    // Sizes and visibility are settled only once the window is on screen, and the checks below
    // read both.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    EXPECT_EQ(ui.stackedWidget->currentWidget(), ui.pageOption);
    EXPECT_EQ(ui.stackedParams->currentWidget(), ui.pageParams);
    EXPECT_EQ(ui.stackedTextureColor->currentWidget(), ui.pageTexture);
    EXPECT_TRUE(ui.btnTextureSelect->isChecked());
    EXPECT_TRUE(ui.btnTextureSelect->font().bold());
    EXPECT_FALSE(ui.btnColorSelect->isChecked());
    EXPECT_FALSE(ui.btnColorSelect->font().bold());
    // The elements of a braced list must share one type, so both tabs are cast to their common
    // base.
    for (QPushButton* tab : {static_cast<QPushButton*>(ui.btnTextureSelect), static_cast<QPushButton*>(ui.btnColorSelect)})
        EXPECT_EQ(tab->font().family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(ui.frameRight->width(), 290);
    // QRect::right() is the last column inside the rectangle, that is left + width - 1. In a frame
    // 730 wide, a column of 290 starts at 440 and ends at 729, flush with the edge.
    EXPECT_EQ(ui.frameRight->geometry().right(), ui.mainWindowFrame->width() - 1);
    // The fixed column must leave the image window some room.
    EXPECT_GT(ui.mainView->width(), 0);

    // The tabs exclude each other.
    QTest::mouseClick(ui.btnColorSelect, Qt::LeftButton);
    EXPECT_TRUE(ui.btnColorSelect->isChecked());
    EXPECT_FALSE(ui.btnTextureSelect->isChecked());

    ui.boxNavigator->setExpanded(false, false);
    // isVisibleTo() asks whether the navigator would be visible if the window were, so the answer
    // depends on the box alone and not on the state of the window on screen.
    EXPECT_FALSE(ui.mainNavigator->isVisibleTo(&window));
    ui.boxNavigator->setExpanded(true, false);
    EXPECT_TRUE(ui.mainNavigator->isVisibleTo(&window));
}

// A real click has to arrive exactly once. If a second connection were added beside the one made
// by name, a single click would count 2.
TEST(PluginUIFormTest, TheResetButtonReachesItsSlotByNameOnce)
{
    PlainApp app;
    FormWindow window;
    window.ui.setupUi(&window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(window.ui.btnAllReset, Qt::LeftButton);
    EXPECT_EQ(window.resets, 1);
}

// A picture of the form in English on each page of the parameters, beside the test results.
TEST(PluginUIFormTest, Picture)
{
    // The real application object is used so that the picture shows English texts and not the bare
    // keys.
    AppInstance app;
    FormWindow window;
    window.ui.setupUi(&window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Creates missing parent folders and also succeeds if the folder exists. Saving a pixmap does
    // not create folders.
    QDir().mkpath(QStringLiteral(NURVO_ARTEFACT_DIR));
    const struct
    {
        // The index in stackedTextureColor: 0 is the texture page and 1 the color page, the order
        // that the test of the objects checks.
        int page;
        // Starts with a slash because it is appended directly to the folder.
        const char* file;
    } pages[] = {{0, "/PluginUIFormTexture.png"}, {1, "/PluginUIFormColor.png"}};
    for (const auto& p : pages) {
        SCOPED_TRACE(p.file);
        window.ui.stackedTextureColor->setCurrentIndex(p.page);
        // Lets the page change and its pending layout take effect before the picture is taken.
        QApplication::processEvents();
        const QPixmap shot = window.grab();
        // The pixmap's size is in device pixels and the window's in logical ones, so they agree at
        // a device pixel ratio of 1.
        EXPECT_EQ(shot.size(), window.size());
        EXPECT_TRUE(shot.save(QStringLiteral(NURVO_ARTEFACT_DIR) + QLatin1String(p.file)));
    }
}

} // namespace

#include "PluginUIFormTest.moc"

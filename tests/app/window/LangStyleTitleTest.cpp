// The main window in the user's language, the current theme and the open document: the texts a
// language switch sets, the theme colours of the widgets the style does not reach, and the
// window title. The real window on the test X server, one NurvoApplication per case.
#include "EditorFixture.h"

#include "app/window/HintText.h"
#include "dataview/aids/Assistant.h"
#include "dataview/window/ImageWindow.h"
#include "dataview/aids/Ruler.h"
#include "datastorage/pixel/DataPalette.h"
#include "datastorage/pixel/PixelFormat.h"
#include "datastorage/plane/PixelPlane.h"
#include "document/model/SnapshotInfo.h"
#include "document/workspace/WorkSpaceCommands.h"
#include "gui/docking/RollupBox.h"
#include "services/app/MacMenuStrings.h"
#include "style/themes/ExtendedPalette.h"
#include "style/themes/MidStyle.h"

#include <QAction>
#include <QDir>
#include <QFontMetrics>
#include <QStyle>
#include <QMenu>
#include <QPainter>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QTranslator>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <utility>

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {

using namespace Nurvo::DataStorage;
using Nurvo::Detail::SizeT;

QString tr(const char* context, const char* text) { return QCoreApplication::translate(context, text); }

// The text of a key as the tool tips show it, e.g. "Ctrl+O".
QString keyText(const QKeySequence& key) { return key.toString(QKeySequence::NativeText); }

// Stands in for another language's catalogues: while it is on, every text of the window's
// contexts reads as the installed translation (or the source) behind a marker, so a text
// taken from the wrong place or left over from the language before shows. Single texts can be
// replaced outright.
class MarkingTranslator : public QTranslator
{
public:
    explicit MarkingTranslator(NurvoApplication* app) : app(app) { QCoreApplication::installTranslator(this); }

    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* disambiguation = nullptr,
                      int n = -1) const override
    {
        static const QStringList contexts{"CommonText", "MacMenu", "MacMenuBar", "PluginUI", "PluginUIClass",
                                          "UndoRedo", "DocumentTools", "HotkeysUI", "OptionsUIClass",
                                          "Nurvo::DataView::Navigator"};
        if (!on || !source || !contexts.contains(QLatin1String(context)))
            return QString();
        const auto it = replaced.find({QLatin1String(context), QLatin1String(source)});
        if (it != replaced.end())
            return it->second;
        QString text = app->productTranslator.translate(context, source, disambiguation, n);
        if (text.isNull())
            text = app->libraryTranslator.translate(context, source, disambiguation, n);
        if (text.isNull())
            text = QString::fromUtf8(source);
        return marker + text;
    }

    NurvoApplication* app;
    bool on = false;
    QString marker = QStringLiteral("«de» ");
    std::map<std::pair<QString, QString>, QString> replaced;
};

// The editor on the screen, its first show handled.
struct ShownEditor : Editor
{
    ShownEditor() : exposed(QTest::qWaitForWindowExposed(window.get())) {}
    bool exposed;
};

// The editor with the marking translator installed (off until a case turns it on). The
// translator goes before the window and the application object.
struct MarkedEditor : ShownEditor
{
    MarkedEditor() : marking(app.get()) {}
    // A switch to German with the marker on.
    void switchToMarkedGerman()
    {
        marking.on = true;
        app->switchLanguage(QStringLiteral("de"));
    }
    MarkingTranslator marking;
};

// The colour of the text `what` in the pane, or nothing when the pane lacks it or leaves it in
// the default text colour.
std::optional<QColor> textColour(const QTextEdit* pane, const QString& what)
{
    const QTextCursor found = pane->document()->find(what);
    if (found.isNull())
        return QColor();
    const QTextCharFormat format = found.charFormat();
    if (!format.hasProperty(QTextFormat::ForegroundBrush))
        return std::nullopt;
    return format.foreground().color();
}

TEST(LangStyleTitleTest, ASwitchRetranslatesTheMenusFirstAndTheTopBarButtonsKeepTheirOwnTexts)
{
    AppInstance::resetStore({});
    MarkedEditor editor;
    PluginUI& w = *editor.window;
    editor.switchToMarkedGerman();

    // The menus took the new language...
    EXPECT_TRUE(w.actionSet->fileLoadAction()->text().startsWith(editor.marking.marker));
    EXPECT_EQ(w.actionSet->fileLoadAction()->text(), Nurvo::MacMenuStrings::Open());

    // ...and the buttons that show the same actions still carry the window's texts, which were
    // set after the menus' (an icon only, the common tool tip with its key, the common hint).
    struct Row
    {
        QToolButton* button;
        const char* context;
        const char* tip;
        const char* hint;
        QKeySequence key;
    };
    const Row rows[] = {
        {w.btnFileLoad, "CommonText", "Load image from file", "HINT_LoadImage", QKeySequence::Open},
        {w.btnFileSave, "CommonText", "Save result image into file", "HINT_SaveImage", QKeySequence::Save},
        {w.btnPrint, "CommonText", "Print result image on printer", "HINT_Print", QKeySequence::Print},
        {w.btnShare, "CommonText", "Share", "BTN_SHARE_HINT", QKeySequence()},
        {w.btnUndo, "CommonText", "Undo", "BTN_UNDO_HINT", QKeySequence(Qt::CTRL | Qt::Key_Z)},
        {w.btnRedo, "CommonText", "Redo", "BTN_REDO_HINT", QKeySequence(Qt::CTRL | Qt::Key_Y)},
        {w.btnRun, "CommonText", "Run", "HINT_Run", QKeySequence(Qt::CTRL | Qt::Key_R)},
        {w.btnOK, "CommonText", "Apply the result to the image", "HINT_Apply", QKeySequence()},
        {w.btnInfo, "CommonText", "About the program", "HINT_Info", QKeySequence()},
        {w.btnHelp, "CommonText", "Help", "HINT_Help", QKeySequence::HelpContents},
        {w.btnOption, "CommonText", "Preferences", "BTN_OPTION_HINT", QKeySequence()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.button->objectName().toStdString());
        QString tip = tr(row.context, row.tip);
        ASSERT_TRUE(tip.startsWith(editor.marking.marker));
        if (!row.key.isEmpty())
            tip += QStringLiteral(" (%1)").arg(keyText(row.key));
        EXPECT_EQ(row.button->toolTip(), tip);
        EXPECT_EQ(row.button->statusTip(), tr(row.context, row.hint));
        // A button of its own shows no text; one that shows an action keeps its texts when the
        // action changes later (the busy state enables and disables it).
        if (QAction* action = row.button->defaultAction()) {
            action->setEnabled(!action->isEnabled());
            EXPECT_EQ(row.button->toolTip(), tip);
            EXPECT_EQ(row.button->statusTip(), tr(row.context, row.hint));
        } else {
            EXPECT_TRUE(row.button->text().isEmpty());
        }
    }
    // The link names the product alone.
    EXPECT_EQ(w.btnLink->toolTip(), tr("MacMenu", "%1 home page...").arg(QStringLiteral("Palvorine")));
    EXPECT_TRUE(w.btnLink->statusTip().isEmpty());
    EXPECT_TRUE(w.btnLink->text().isEmpty());

    // The form, the navigator box and the panel's hints are in the new language too.
    EXPECT_EQ(w.btnStrokeLoad->statusTip(), tr("PluginUIClass", "BTN_STROKELOAD_HINT"));
    EXPECT_EQ(w.boxNavigator->text(), tr("Nurvo::DataView::Navigator", "Navigator"));
    EXPECT_EQ(w.boxNavigator->statusTip(), tr("Nurvo::DataView::Navigator", "NAVIGATOR_HINT"));
    EXPECT_TRUE(w.boxNavigator->text().startsWith(editor.marking.marker));
    for (const char* name : {"textureAngleParam", "textureScaleParam", "textureMColorBox", "textureMColorButton",
                             "textureImage", "lightShade", "miscBright", "miscBalance", "textureCurve", "mainView"}) {
        const QWidget* widget = w.findChild<QWidget*>(QLatin1String(name));
        ASSERT_NE(widget, nullptr) << name;
        EXPECT_TRUE(widget->statusTip().startsWith(editor.marking.marker)) << name;
    }
}

TEST(LangStyleTitleTest, TheEnglishHintsHaveTheirHeadingsAndTheWindowItsTitle)
{
    AppInstance::resetStore({});
    ShownEditor editor;
    PluginUI& w = *editor.window;

    EXPECT_EQ(w.windowTitle(), QStringLiteral("NURVO Palvorine v.6.0"));
    const std::pair<QWidget*, const char*> hints[] = {
        {w.textureAngleParam, "Angle"},
        {w.textureScaleParam, "Scale"},
        {w.textureMColorBox, "Change Color"},
        {w.textureMColorButton, "Change Color"},
        {w.textureImage, "Select Texture"},
        {w.lightShade, "Light Source"},
        {w.miscBright, "Brightness"},
        {w.miscBalance, "Deepness"},
        {w.textureCurve, "Warping"},
        {w.mainView, "NURVO Palvorine"},
        {w.boxNavigator, "Navigator"},
    };
    for (const auto& [widget, heading] : hints) {
        const QString start = QStringLiteral("<FONT COLOR=\"#18115A\"><b>%1</b></FONT><br><br>").arg(heading);
        EXPECT_TRUE(widget->statusTip().startsWith(start)) << widget->statusTip().toStdString();
        EXPECT_GT(widget->statusTip().size(), start.size() + 20) << heading;
    }
    // Hand and zoom have their own hints; the shape tools' menu entries are named.
    EXPECT_TRUE(w.btnHandTool->statusTip().startsWith(QStringLiteral("<FONT COLOR=\"#18115A\"><b>Hand Tool</b>")));
    EXPECT_TRUE(w.btnZoomTool->statusTip().startsWith(QStringLiteral("<FONT COLOR=\"#18115A\"><b>Zoom Tool</b>")));
    QStringList shapes;
    for (const QAction* action : w.btnSelectMenu->menu()->actions()) {
        shapes << action->text();
        EXPECT_TRUE(action->statusTip().startsWith(QStringLiteral("<FONT COLOR=\"#18115A\"><b>")));
    }
    EXPECT_EQ(shapes, (QStringList{"Rectangle Selection", "Ellipse Selection", "Freelines Selection",
                                   "Polylines Selection"}));
}

TEST(LangStyleTitleTest, TheHintPanesShowTheStartTextWithAWhiteHeadingOnlyForTheExactTag)
{
    struct Case
    {
        const char* what;
        QString tag;
        QColor heading; // invalid: white
    };
    const Case cases[] = {
        {"the exact tag", QStringLiteral("<FONT COLOR=\"#18115A\">"), QColor(Qt::white)},
        {"lower-case element", QStringLiteral("<font color=\"#18115A\">"), QColor(0x18, 0x11, 0x5a)},
        {"lower-case colour", QStringLiteral("<FONT COLOR=\"#18115a\">"), QColor(0x18, 0x11, 0x5a)},
        {"a blank more", QStringLiteral("<FONT  COLOR=\"#18115A\">"), QColor(0x18, 0x11, 0x5a)},
        {"blanks round the sign", QStringLiteral("<FONT COLOR = \"#18115A\">"), QColor(0x18, 0x11, 0x5a)},
        {"another colour", QStringLiteral("<FONT COLOR=\"#FF0000\">"), QColor(Qt::red)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AppInstance::resetStore({});
        MarkedEditor editor;
        PluginUI& w = *editor.window;
        editor.marking.replaced[{QStringLiteral("PluginUI"), QStringLiteral("startTEXT")}] =
            c.tag + QStringLiteral("<b>Palvorine auf Deutsch</b></FONT><br><br>Der Anfangstext.");
        editor.switchToMarkedGerman();

        for (const QTextEdit* pane : {w.PLtextInfo, w.PLtextInfo_2}) {
            SCOPED_TRACE(pane->objectName().toStdString());
            EXPECT_EQ(pane->toPlainText(), QStringLiteral("Palvorine auf Deutsch\n\nDer Anfangstext."));
            EXPECT_EQ(textColour(pane, QStringLiteral("Palvorine auf Deutsch")), c.heading);
            EXPECT_EQ(textColour(pane, QStringLiteral("Anfangstext")), std::nullopt);
        }
    }
}

TEST(LangStyleTitleTest, AnEmptyLanguageChangesNothingWhileARealSwitchSetsEveryText)
{
    AppInstance::resetStore({});
    MarkedEditor editor;
    PluginUI& w = *editor.window;
    editor.marking.on = true;

    const QString mine = QStringLiteral("set by the case");
    auto setAll = [&] {
        w.setWindowTitle(mine);
        w.btnFileLoad->setToolTip(mine);
        w.btnHandTool->setToolTip(mine);
        w.textureCurve->setStatusTip(mine);
        w.boxNavigator->setText(mine);
        w.PLtextInfo->setPlainText(mine);
    };
    auto texts = [&] {
        return QStringList{w.windowTitle(), w.btnFileLoad->toolTip(), w.btnHandTool->toolTip(),
                           w.textureCurve->statusTip(), w.boxNavigator->text(), w.PLtextInfo->toPlainText()};
    };
    setAll();
    w.setLang(QString());
    EXPECT_EQ(texts(), (QStringList{mine, mine, mine, mine, mine, mine}));

    // The code itself is not used: the texts come from the installed translators.
    w.setLang(QStringLiteral("xx"));
    const QStringList after = texts();
    EXPECT_EQ(after[0], QStringLiteral("NURVO Palvorine v.6.0"));
    for (int i = 1; i < after.size(); ++i)
        EXPECT_TRUE(after[i].startsWith(editor.marking.marker)) << after[i].toStdString();
}

TEST(LangStyleTitleTest, AfterEachSwitchTheToolTipsEndWithTheirShortcutOnce)
{
    AppInstance::resetStore({});
    MarkedEditor editor;
    PluginUI& w = *editor.window;
    const std::pair<QToolButton*, QKeySequence> rows[] = {
        {w.btnSelQuickTool, QKeySequence(Qt::Key_Q)},
        {w.btnSelEraseTool, QKeySequence(Qt::Key_E)},
        {w.btnRestoreBrush, QKeySequence(Qt::Key_R)},
        {w.btnSelectMenu, QKeySequence(Qt::Key_V)},
        {w.btnHandTool, QKeySequence(Qt::Key_H)},
        {w.btnZoomTool, QKeySequence(Qt::Key_Z)},
        {w.btnUndo, QKeySequence(Qt::CTRL | Qt::Key_Z)},
        {w.btnFileLoad, QKeySequence::Open},
        {w.btnHelp, QKeySequence::HelpContents},
    };
    editor.switchToMarkedGerman();
    editor.marking.on = false;
    editor.app->switchLanguage(QStringLiteral("en"));
    editor.switchToMarkedGerman();
    for (const auto& [button, key] : rows) {
        const QString tip = button->toolTip();
        const QString suffix = QStringLiteral(" (%1)").arg(keyText(key));
        EXPECT_TRUE(tip.startsWith(editor.marking.marker)) << tip.toStdString();
        EXPECT_TRUE(tip.endsWith(suffix)) << tip.toStdString();
        EXPECT_EQ(tip.count(QStringLiteral(" (")), 1) << tip.toStdString();
    }
}

TEST(LangStyleTitleTest, TheShapeButtonAndTheToolBoxFollowTheChosenToolInTheNewLanguage)
{
    struct Case
    {
        const char* what;
        int shapeDefault; // registry index of the menu's default shape
        int active;       // registry index of the current tool, -1 none
        const char* titleContext;
        const char* titleSource;
    };
    const Case cases[] = {
        {"no current tool", 1, -1, nullptr, nullptr},
        {"ellipse chosen and current", 2, 2, "UndoRedo", "Ellipse Selection"},
        {"polylines chosen, hand current", 4, 7, "UndoRedo", "Hand Tool"},
        {"quick selection current", 1, 0, "PluginUIClass", "Quick Selection"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AppInstance::resetStore({});
        MarkedEditor editor;
        PluginUI& w = *editor.window;
        w.boxToolParams->setText(QStringLiteral("untouched"));
        const sToolPanelEntry& shape = w.toolPanel[c.shapeDefault];
        ASSERT_NE(shape.menuAction, nullptr);
        shape.menuAction->setChecked(true);
        w.btnSelectMenu->menu()->setDefaultAction(shape.menuAction);
        if (c.active >= 0)
            w.toolPanel[c.active].active = true;
        editor.switchToMarkedGerman();

        const QString shapeName = tr(shape.toolObject->NameContext(), shape.toolObject->NameText());
        EXPECT_TRUE(shapeName.startsWith(editor.marking.marker));
        EXPECT_EQ(w.btnSelectMenu->toolTip(), shapeName + QStringLiteral(" (V)"));
        EXPECT_EQ(w.btnSelectMenu->statusTip(), tr("DocumentTools", shape.toolObject->DescText()));
        for (const sToolPanelEntry& entry : w.toolPanel) {
            if (entry.menuAction) {
                EXPECT_EQ(entry.menuAction->text(), tr("UndoRedo", entry.name));
                EXPECT_EQ(entry.menuAction->statusTip(), tr("DocumentTools", entry.hintKey));
            }
        }
        EXPECT_EQ(w.btnHandTool->statusTip(), tr("DocumentTools", "HINT_HandTool"));
        EXPECT_EQ(w.boxToolParams->text(), c.titleSource ? tr(c.titleContext, c.titleSource)
                                                          : QStringLiteral("untouched"));
    }
}

// A document of the given channels and sample type in the window's work space and data
// provider, as a finished load leaves it.
void openDocument(PluginUI& w, const Channel* channels, ChannelType type, int width, int height)
{
    const PixelPlane plane(PixelFormat(channels, type), SizeT<int>(width, height), PixelPlane::ProfilePtr());
    Nurvo::Document::snapshots_t list;
    Nurvo::SharedPtr<PixelPlane> holder(new PixelPlane(plane));
    Nurvo::Document::UserCommands::CreateDocument(list, Nurvo::Document::LayerTypeRaster, holder, QImage(), 72);
    w.workSpace.SetDocuments(list, QStringLiteral("document"), false);
    w.dataProvider.sourcePyramid = plane;
}

// A box with a short message still leaves its title bar room for the program's title as window
// managers draw it: in a bold font beside the window's icon and its frame buttons (Qt alone
// reserves the plain title's width and 50 pixels, which cut it to "NURVO P... rine v.6.0"). The
// box sizes itself again whenever its layout changes, after it is shown too (a box with details
// always does): the width holds through that.
TEST(LangStyleTitleTest, AShortMessageBoxIsWideEnoughForItsTitle)
{
    // A short path: the box shows it, and a long one would widen the box by itself.
    QTemporaryDir folder(QStringLiteral("/tmp/pXXXXXX"));
    ASSERT_TRUE(folder.isValid());
    const QString empty = folder.filePath(QStringLiteral("x.jpg"));
    ASSERT_TRUE(QFile(empty).open(QIODevice::WriteOnly));
    struct Case
    {
        const char* name;
        std::function<void(PluginUI&)> show;
    };
    const Case cases[] = {
        // The Run button with nothing selected: the window's shortest box.
        {"ShortBoxTitle", [](PluginUI& w) { QTest::mouseClick(w.btnRun, Qt::LeftButton); }},
        // An empty file: a short sentence, the path and the details.
        {"ShortBoxWithDetailsTitle", [&empty](PluginUI& w) { w.loadImage(empty); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppInstance::resetStore({});
        ShownEditor editor;
        ASSERT_TRUE(editor.exposed);
        PluginUI& w = *editor.window;
        Nurvo::Test::ModalAnswerer modals;
        int width = 0;
        QImage shot;
        modals.onModal = [&](QWidget* modal) {
            QCoreApplication::sendPostedEvents(modal, QEvent::LayoutRequest);
            width = modal->width();
            shot = modal->grab().toImage();
        };
        Nurvo::Test::openSceneInWindow(w, false);
        w.actionSet->runAction()->setEnabled(true);
        c.show(w);
        ASSERT_TRUE(Nurvo::Test::waitFor([&] { return !modals.seen.empty() && !QApplication::activeModalWidget(); }));
        ASSERT_EQ(modals.seen.size(), 1u);
        EXPECT_EQ(modals.seen[0].title, QStringLiteral("NURVO Palvorine v.6.0"));

        QFont bold = QApplication::font();
        bold.setBold(true);
        const int title = QFontMetrics(bold).horizontalAdvance(modals.seen[0].title);
        const int bar = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
        EXPECT_GE(width, title + 4 * bar) << "title " << title << ", title bar " << bar;
        QDir().mkpath(QStringLiteral(NURVO_ARTEFACT_DIR));
        EXPECT_TRUE(shot.save(QStringLiteral(NURVO_ARTEFACT_DIR "/%1.png").arg(QLatin1String(c.name))));
        modals.stop();
    }
}

TEST(LangStyleTitleTest, TheTitleNamesTheDocumentItsColourSpaceDepthAndSize)
{
    static const Channel rgb[] = {Red, Green, Blue, ChannelListEnd};
    static const Channel rgba[] = {Red, Green, Blue, Alpha, ChannelListEnd};
    static const Channel lab[] = {L, A, B, ChannelListEnd};
    static const Channel gray[] = {Gray, ChannelListEnd};
    static const Channel cmyk[] = {Cyan, Magenta, Yellow, Black, ChannelListEnd};
    struct Case
    {
        const Channel* channels; // null: no document
        ChannelType type;
        int width, height;
        const char* file;
        const char* title;
    };
    const Case cases[] = {
        {nullptr, TypeU8, 0, 0, "", "NURVO Palvorine v.6.0"},
        {rgb, TypeU16, 1200, 800, "scan.tif", "NURVO Palvorine v.6.0 - scan.tif (RGB/16, 1200x800)"},
        {lab, TypeF32, 64, 48, "lab.tif", "NURVO Palvorine v.6.0 - lab.tif (Lab/32, 64x48)"},
        {gray, TypeU8, 33, 7, "gray.png", "NURVO Palvorine v.6.0 - gray.png (Gray/8, 33x7)"},
        {cmyk, TypeU8, 10, 20, "print.jpg", "NURVO Palvorine v.6.0 - print.jpg (CMYK/8, 10x20)"},
        {rgba, TypeU8, 16, 16, "alpha.png", "NURVO Palvorine v.6.0 - alpha.png (RGB/8, 16x16)"},
        {rgb, TypeF64, 8, 8, "wide.tif", "NURVO Palvorine v.6.0 - wide.tif (RGB/Unknown, 8x8)"},
        // The name is taken as it stands, whatever placeholders it seems to hold.
        {rgb, TypeU8, 30, 20, "50%1 off %2.png", "NURVO Palvorine v.6.0 - 50%1 off %2.png (RGB/8, 30x20)"},
    };
    AppInstance::resetStore({});
    ShownEditor editor;
    PluginUI& w = *editor.window;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        if (c.channels)
            openDocument(w, c.channels, c.type, c.width, c.height);
        w.fileName = QString::fromUtf8(c.file);
        w.makeWindowTitle();
        EXPECT_EQ(w.windowTitle(), QString::fromUtf8(c.title));
    }

    // An indexed source has no colour word of its own; a source without levels has neither.
    Nurvo::SharedPtr<DataPalette> palette(new DataPalette());
    w.dataProvider.sourcePyramid = DataPyramid(DataPyramid::PalettePtr(palette), SizeT<int>(8, 8),
                                               DataPyramid::ProfilePtr());
    w.makeWindowTitle();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("NURVO Palvorine v.6.0 - 50%1 off %2.png (Unknown/8, 30x20)"));
    w.dataProvider.sourcePyramid = DataPyramid();
    w.makeWindowTitle();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("NURVO Palvorine v.6.0 - 50%1 off %2.png (Unknown/Unknown, 30x20)"));

    // A language switch rebuilds the title.
    w.setWindowTitle(QString());
    editor.app->switchLanguage(QStringLiteral("de"));
    EXPECT_TRUE(w.windowTitle().startsWith(QStringLiteral("NURVO Palvorine v.6.0 - 50%1 off %2.png (")));
}

// The grey theme with a palette of its own that leaves out the top bar's colour.
class NoTopBarStyle : public Nurvo::Style::MidStyle
{
public:
    NoTopBarStyle()
    {
        using namespace Nurvo::Style::Skin;
        colours.setColor(RulersBackground, qRgb(10, 20, 30));
        colours.setColor(RulersMarks, qRgb(40, 50, 60));
        colours.setColor(RulersMouseMark, qRgb(70, 80, 90));
        colours.setColor(HintBackground, qRgb(1, 2, 3));
        colours.setColor(HintText, qRgb(4, 5, 6));
        colours.setColor(SepartingLines, qRgb(7, 8, 9));
    }
    Nurvo::Style::ExtendedPalette* extendedPalette() const override { return &colours; }

private:
    mutable Nurvo::Style::ExtendedPalette colours;
};

TEST(LangStyleTitleTest, TheThemeColoursReachTheWidgetsTheStyleDoesNot)
{
    struct Case
    {
        const char* what;
        std::function<QStyle*()> make;
        QColor topBar; // invalid: the standard palette's window colour
        QColor rulers[3];
        QColor hintBase, hintText, lines;
    };
    const Case cases[] = {
        {"the grey theme", [] { return new Nurvo::Style::MidStyle; }, QColor(64, 64, 64),
         {QColor(165, 165, 165), QColor(48, 48, 48), QColor(136, 136, 136)}, QColor(), QColor(), QColor()},
        {"a theme without the top bar's colour", [] { return new NoTopBarStyle; }, QColor(),
         {QColor(10, 20, 30), QColor(40, 50, 60), QColor(70, 80, 90)}, QColor(1, 2, 3), QColor(4, 5, 6),
         QColor(7, 8, 9)},
        {"a style with no theme colours", [] { return QStyleFactory::create(QStringLiteral("Fusion")); }, QColor(),
         {QColor(255, 255, 255), QColor(0, 0, 0), QColor(136, 136, 136)}, QColor(116, 116, 116),
         QColor(255, 255, 255), QColor(112, 112, 112)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AppInstance::resetStore({});
        ShownEditor editor;
        PluginUI& w = *editor.window;
        Nurvo::DataView::Assistant* assistant = w.mainView->GetAssistantRW();
        ASSERT_NE(assistant, nullptr);
        Nurvo::DataView::RulersScheme before;
        assistant->GetSchemeRulers(before);
        before.units = 2;
        assistant->SetSchemeRulers(before);

        QApplication::setStyle(c.make());
        w.OnStyleChanged();

        const QPalette standard = QApplication::style()->standardPalette();
        const QColor window = standard.color(standard.currentColorGroup(), QPalette::Window);
        const QToolButton* rollup = w.topRollup->findChild<QToolButton*>(QStringLiteral("rollupBtn"));
        ASSERT_NE(rollup, nullptr);
        EXPECT_EQ(rollup->palette().color(QPalette::Window), c.topBar.isValid() ? c.topBar : window);
        if (!c.topBar.isValid()) {
            EXPECT_NE(window, QColor(64, 64, 64));
        }

        Nurvo::DataView::RulersScheme after;
        assistant->GetSchemeRulers(after);
        EXPECT_EQ(after.background, c.rulers[0]);
        EXPECT_EQ(after.marks, c.rulers[1]);
        EXPECT_EQ(after.mouseMark, c.rulers[2]);
        EXPECT_EQ(after.units, 2);

        for (const QTextEdit* pane : {w.PLtextInfo, w.PLtextInfo_2}) {
            for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
                if (c.hintBase.isValid()) {
                    EXPECT_EQ(pane->palette().color(group, QPalette::Base), c.hintBase);
                    EXPECT_EQ(pane->palette().color(group, QPalette::Text), c.hintText);
                }
            }
        }
        for (const QFrame* line : {w.line_2, w.line_3, w.line_4, w.line_5, w.line_7, w.line_12}) {
            if (c.lines.isValid()) {
                EXPECT_EQ(line->palette().color(QPalette::Disabled, QPalette::WindowText), c.lines);
            }
        }
        EXPECT_EQ(w.topLine->palette().color(QPalette::Inactive, QPalette::Dark),
                  standard.color(QPalette::Active, QPalette::Midlight));
        EXPECT_EQ(w.topLine->palette().color(QPalette::Disabled, QPalette::Light), window);
    }
}

TEST(LangStyleTitleTest, GermanWindowWithTheToolMenuOpenIsKept)
{
    AppInstance::resetStore({});
    ShownEditor editor;
    PluginUI& w = *editor.window;
    editor.app->switchLanguage(QStringLiteral("de"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QMenu* menu = w.btnSelectMenu->menu();
    menu->popup(w.btnSelectMenu->mapToGlobal(QPoint(0, w.btnSelectMenu->height())));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    QTest::qWait(100);

    // The window with the menu drawn where it shows.
    const QRect area = w.geometry().united(menu->geometry());
    QPixmap shot(area.size());
    shot.fill(Qt::black);
    {
        QPainter painter(&shot);
        painter.drawPixmap(w.geometry().topLeft() - area.topLeft(), w.grab());
        painter.drawPixmap(menu->geometry().topLeft() - area.topLeft(), menu->grab());
    }
    menu->hide();
    ASSERT_FALSE(shot.isNull());
    QDir().mkpath(QStringLiteral(NURVO_ARTEFACT_DIR));
    EXPECT_TRUE(shot.save(QStringLiteral(NURVO_ARTEFACT_DIR "/LangStyleTitle_de_tool_menu.png")));
}

} // namespace

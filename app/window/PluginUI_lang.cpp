// The main window dressed in the user's language, the current theme and the open document:
// the texts the form's own retranslation does not reach, the theme colours the application
// style does not reach, and the window title.
#include "app/window/PluginUI.h"

#include "app/window/HintText.h"
#include "dataview/aids/Assistant.h"
#include "dataview/window/ImageWindow.h"
#include "dataview/aids/Ruler.h"
#include "document/model/DocumentData.h"
#include "document/workspace/EvalProgressBar.h"
#include "gui/CommonText.h"
#include "services/app/AppVars.h"
#include "services/input/Hotkeys.h"
#include "services/app/NurvoApplication.h"
#include "style/themes/Skin.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QMenu>
#include <QStyle>
#include <QTextEdit>
#include <QToolButton>

using namespace Nurvo;

namespace {

using Form = Ui::PluginUIClass;

struct CommonTextRow
{
    QToolButton* Form::*button;
    GUI::CommonButton id;
};

// In this order: buttons that share one text get the last one.
const CommonTextRow kCommonTexts[] = {
    {&Form::btnLink, GUI::btnHomePage}, {&Form::btnFileLoad, GUI::btnLoadImage},
    {&Form::btnFileSave, GUI::btnSaveImage}, {&Form::btnPrint, GUI::btnPrint},
    {&Form::btnShare, GUI::btnShare},   {&Form::btnUndo, GUI::btnUndo},
    {&Form::btnRedo, GUI::btnRedo},     {&Form::btnRun, GUI::btnRun},
    {&Form::btnOK, GUI::btnApply},      {&Form::btnInfo, GUI::btnInfo},
    {&Form::btnHelp, GUI::btnHelp},     {&Form::btnOption, GUI::btnOptions},
};

struct HintRow
{
    const char* objectName;
    const char* key;
};

// Status tips of the panel's controls; the keys are translated in the window's context into
// rich text with a heading.
const HintRow kHints[] = {
    {"textureAngleParam", QT_TRANSLATE_NOOP("PluginUI", "textureAngleParamTEXT")},
    {"textureScaleParam", QT_TRANSLATE_NOOP("PluginUI", "textureScaleParamTEXT")},
    {"textureMColorBox", QT_TRANSLATE_NOOP("PluginUI", "MasterColorBoxTEXT")},
    {"textureMColorButton", QT_TRANSLATE_NOOP("PluginUI", "MasterColorButtonTEXT")},
    {"textureImage", QT_TRANSLATE_NOOP("PluginUI", "textureImageTEXT")},
    {"lightShade", QT_TRANSLATE_NOOP("PluginUI", "lightShadeTEXT")},
    {"miscBright", QT_TRANSLATE_NOOP("PluginUI", "textureBrightTEXT")},
    {"miscBalance", QT_TRANSLATE_NOOP("PluginUI", "miscBalanceTEXT")},
    {"textureCurve", QT_TRANSLATE_NOOP("PluginUI", "miscPowerCurveTEXT")},
    {"mainView", QT_TRANSLATE_NOOP("PluginUI", "ViewImageTEXT")},
};

QString translate(const char* context, const char* text) { return QCoreApplication::translate(context, text); }

QString colourWord(DataStorage::ColorSpace space)
{
    switch (space) {
    case DataStorage::ColorSpaceGray:
        return QStringLiteral("Gray");
    case DataStorage::ColorSpaceRGB:
        return QStringLiteral("RGB");
    case DataStorage::ColorSpaceCMYK:
        return QStringLiteral("CMYK");
    case DataStorage::ColorSpaceLab:
        return QStringLiteral("Lab");
    default:
        return QStringLiteral("Unknown");
    }
}

QString depthWord(DataStorage::ChannelType type)
{
    switch (type) {
    case DataStorage::TypeU8:
        return QStringLiteral("8");
    case DataStorage::TypeU16:
        return QStringLiteral("16");
    case DataStorage::TypeF32:
        return QStringLiteral("32");
    default:
        return QStringLiteral("Unknown");
    }
}

} // namespace

void PluginUI::updateImageHint()
{
    const Document::DocumentData* doc = workSpace.Document().get();
    const bool selected = doc && doc->GetSelection(workSpace.ActiveSelectionId(), true);
    // The start text says what the covering does with the selected area, and asks for nothing.
    const QString tip = selected ? tr("startTEXT") : tr("ViewImageTEXT");
    const QString before = mainView->statusTip();
    if (tip == before)
        return;
    mainView->setStatusTip(tip);
    if (shownHint == before)
        showHint(tip);
}

void PluginUI::setLang(const QString& language)
{
    // The texts come from the translators the application has installed; an empty code is no
    // switch at all.
    if (language.isEmpty())
        return;

    retranslateUi(this);

    // The menus' handler ran first and gave the buttons that share its actions the menu texts;
    // the buttons' own texts win. A button takes its default action's tips again whenever that
    // action changes (enabling, the key hint below), so the action carries them too: the hint
    // first, as taking the tool tip also takes the action's hint.
    for (const CommonTextRow& row : kCommonTexts) {
        QToolButton* button = this->*row.button;
        GUI::setCommonText(button, row.id);
        if (QAction* action = button->defaultAction()) {
            const QString tip = button->toolTip();
            action->setStatusTip(button->statusTip());
            action->setToolTip(tip);
        }
    }

    const QString start = paneHintText(tr("startTEXT"));
    PLtextInfo->setHtml(start);
    PLtextInfo_2->setHtml(start);
    shownHint.clear(); // the start text is no widget's hint

    boxNavigator->setText(translate("Nurvo::DataView::Navigator", "Navigator"));
    boxNavigator->setStatusTip(translate("Nurvo::DataView::Navigator", "NAVIGATOR_HINT"));

    makeWindowTitle();

    for (const HintRow& row : kHints) {
        if (QWidget* widget = findChild<QWidget*>(QLatin1String(row.objectName)))
            widget->setStatusTip(tr(row.key));
    }
    updateImageHint();

    for (Document::EvalProgressBar* bar : {coveringProgressBar, fileProgressBar}) {
        if (bar)
            bar->retranslateUi();
    }

    for (const sToolPanelEntry& entry : toolPanel) {
        if (entry.textsFromForm)
            continue;
        if (entry.toolObject && entry.menuAction) {
            entry.menuAction->setText(translate(entry.toolObject->NameContext(), entry.toolObject->NameText()));
            entry.menuAction->setStatusTip(translate("DocumentTools", entry.toolObject->DescText()));
        } else if (auto* button = qobject_cast<QWidget*>(entry.button)) {
            button->setToolTip(translate("UndoRedo", entry.name));
            button->setStatusTip(translate("DocumentTools", entry.hintKey));
        }
    }

    // The shape button stands for the shape tool last chosen from its menu.
    if (QMenu* menu = btnSelectMenu->menu(); menu && menu->defaultAction()) {
        btnSelectMenu->setToolTip(menu->defaultAction()->text());
        btnSelectMenu->setStatusTip(menu->defaultAction()->statusTip());
    }

    for (const sToolPanelEntry& entry : toolPanel) {
        if (!entry.active)
            continue;
        if (auto* button = qobject_cast<QWidget*>(entry.button))
            boxToolParams->setText(button->toolTip());
        break;
    }

    // Last: every step above set tool tips without their shortcuts.
    initTooltipHotkeys();
}

void PluginUI::OnStyleChanged()
{
    using Style::Skin::getColor;
    const QPalette standard = QApplication::style()->standardPalette();
    const QColor window = standard.color(standard.currentColorGroup(), QPalette::Window);

    QPalette lines = standard;
    lines.setBrush(QPalette::All, QPalette::WindowText, getColor(Style::Skin::SepartingLines, QColor(112, 112, 112)));
    for (QFrame* line : {line_2, line_4, line_5, line_7, line_3, line_12})
        line->setPalette(lines);

    QPalette hints = standard;
    hints.setBrush(QPalette::All, QPalette::Base, getColor(Style::Skin::HintBackground, QColor(116, 116, 116)));
    hints.setBrush(QPalette::All, QPalette::Text, getColor(Style::Skin::HintText, QColor(255, 255, 255)));
    PLtextInfo->setPalette(hints);
    PLtextInfo_2->setPalette(hints);

    const QColor topBar = getColor(Style::Skin::TopBarBackground, window);
    topRollup->setBackgroundBrushes(topBar, topBar);

    // The sunken line is drawn in the dark and light roles.
    QPalette top = standard;
    top.setBrush(QPalette::All, QPalette::Dark, standard.color(QPalette::Active, QPalette::Midlight));
    top.setBrush(QPalette::All, QPalette::Light, window);
    topLine->setPalette(top);

    if (DataView::Assistant* assistant = mainView->GetAssistantRW()) {
        DataView::RulersScheme rulers;
        assistant->GetSchemeRulers(rulers);
        rulers.background = getColor(Style::Skin::RulersBackground, QColor(255, 255, 255));
        rulers.marks = getColor(Style::Skin::RulersMarks, QColor(0, 0, 0));
        rulers.mouseMark = getColor(Style::Skin::RulersMouseMark, QColor(136, 136, 136));
        assistant->SetSchemeRulers(rulers);
    }

    zipviewComponent->setPalette(standard);
}

void PluginUI::makeWindowTitle()
{
    QString title = AppVars::titleWithVersion();
    if (const auto& document = workSpace.Document()) {
        QString colour = QStringLiteral("Unknown");
        QString depth = QStringLiteral("Unknown");
        const DataStorage::DataPyramid& source = dataProvider.sourcePyramid;
        if (source.levelCount() > 0) {
            const DataStorage::PyramidLevel& full = source.level(0);
            colour = colourWord(full.channelSet(DataStorage::FilterColor | DataStorage::FilterSpecial).colorSpace());
            depth = depthWord(full.channelType(DataStorage::ChannelNone));
        }
        const Detail::SizeT<int>& size = document->GetSize();
        // One pass: a "%1" in a file name stays as it is.
        title += QStringLiteral(" - %1 (%2/%3, %4x%5)")
                     .arg(fileName, colour, depth, QString::number(size.width), QString::number(size.height));
    }
    setWindowTitle(title);
}

void PluginUI::followLanguageAndStyle()
{
    // Connected after the action set's handler, so the menus are retranslated first.
    QString language;
    if (auto* app = qobject_cast<NurvoApplication*>(QCoreApplication::instance())) {
        connect(app, SIGNAL(languageChanged(const QString&)), this, SLOT(setLang(const QString&)));
        language = app->currentLanguage;
    }
    setLang(language);
    OnStyleChanged();
}

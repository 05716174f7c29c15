/*
 * Lays out the colour overlay panel and turns its controls' signals into edits of the effect. The
 * constructor makes the widgets through the form record, fills the blend-mode box and connects the
 * signals last. After that, start opens the session and shows the starting effect, each slot hands
 * its value to an EffectForm helper along with m_session, and accept ends the session. All edits
 * go through that one session, which counts as active only between start and accept.
 */
#include "document/effects/ColorOverlayUI.h"

#include "document/combiner/LayerCombiner.h"
#include "document/effects/ColorOverlay.h"
#include "document/effects/EffectPanelForm.h"
#include "gui/colour/ColorWidget.h"
#include "gui/params/Param.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>

// The form of the colour overlay panel, a plain record of the widgets its setupUi makes.
class Ui_ColorOverlayUIClass
{
public:
    QGroupBox* groupBox_ColorOpacity = nullptr;
    QGridLayout* gridLayout_2 = nullptr;
    QLabel* label = nullptr;
    QComboBox* cbBlendMode = nullptr;
    Nurvo::GUI::ColorWidget* overlayColor = nullptr;
    Nurvo::GUI::Param* slOpacity = nullptr;
    QPushButton* btnDefault = nullptr;

    void setupUi(QWidget* form)
    {
        using namespace Nurvo::Document;
        const EffectForm::Skeleton s =
            EffectForm::build(form, "ColorOverlayUIClass", 250, 103, "groupBox_ColorOpacity");
        form->setMinimumSize(220, 100);
        form->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
        groupBox_ColorOpacity = s.groupBox;
        gridLayout_2 = s.grid;
        // The row helper also sets label, which is null before this call and which retranslateUi
        // uses without a test.
        cbBlendMode = EffectForm::blendModeRow(s, label, 1);
        overlayColor = EffectForm::swatch(s.groupBox, "overlayColor");
        s.grid->addWidget(overlayColor, 0, 2);
        slOpacity = EffectForm::named(new Nurvo::GUI::Param(s.groupBox), "slOpacity");
        s.grid->addWidget(slOpacity, 3, 0, 1, 3);
        btnDefault = EffectForm::defaultRow(s, 4);
        // Runs after the last widget is made, because it writes a text into each of them through
        // the members set above.
        retranslateUi(form);
        QMetaObject::connectSlotsByName(form);
    }

    void retranslateUi(QWidget*)
    {
        // Literal contexts, so that the catalogue tools find every text under the one it is looked up by.
        groupBox_ColorOpacity->setTitle(QCoreApplication::translate("ColorOverlayUIClass", "Color Overlay"));
        label->setText(QCoreApplication::translate("ColorOverlayUIClass", "Blend Mode"));
        (void)QT_TRANSLATE_NOOP("ColorOverlayUIClass", "HINT_ComponentCurrentColor");
        Nurvo::Document::EffectForm::retranslateSwatch(overlayColor, "ColorOverlayUIClass");
        slOpacity->setText(QCoreApplication::translate("ColorOverlayUIClass", "Opacity"));
        btnDefault->setText(QCoreApplication::translate("ColorOverlayUIClass", "Default"));
    }
};

namespace Nurvo::Document {

ColorOverlayUI::ColorOverlayUI(LayerEffect::DataPointers target, QWidget* parent)
    : QWidget(parent), ui(new Ui_ColorOverlayUIClass), m_session(target)
{
    ui->setupUi(this);
    // False and true leave out Pass Through and Dissolve, so Normal is the first entry. The box is
    // filled before its signal is connected below, so no slot runs for it.
    LayerCombiner::ModesToComboBox(ui->cbBlendMode, false, true, LayerCombiner::Normal);
    ui->slOpacity->setRange(0, 100);
    // A slider drag recomposes once it rests; a typed value is written at once.
    ui->slOpacity->setUsedDefferedValueChanged(true);
    connect(ui->cbBlendMode, SIGNAL(currentIndexChanged(int)), this, SLOT(OnBlendModeChanged(int)));
    connect(ui->overlayColor, &GUI::ColorWidget::colorChanged, this, &ColorOverlayUI::OnColorChanged);
    connect(ui->slOpacity, &GUI::Param::defferedValueChanged, this, &ColorOverlayUI::OnOpacityChanged);
    // Acts as the button goes down, not when it is released.
    connect(ui->btnDefault, &QPushButton::pressed, this, &ColorOverlayUI::OnDefaultPressed);
}

ColorOverlayUI::~ColorOverlayUI()
{
    // Frees the record alone; its members are plain pointers, and the child widgets go with the
    // QWidget base.
    delete ui;
}

void ColorOverlayUI::ParamsToUI(const ColorOverlayParams& params)
{
    EffectForm::showCombiner(ui->cbBlendMode, ui->slOpacity, params.combiner.get());
    ui->overlayColor->setColor(params.color);
}

void ColorOverlayUI::start(WorkSpace* workSpace)
{
    m_session.begin(workSpace);
    // The cast gives null for a missing effect or one of another kind, and the controls then keep
    // what they show.
    if (const auto* effect = qobject_cast<const ColorOverlay*>(m_session.starting()))
        ParamsToUI(effect->params());
}

void ColorOverlayUI::accept(bool ok)
{
    m_session.finish(ok);
}

void ColorOverlayUI::OnBlendModeChanged(int index)
{
    EffectForm::editMode<ColorOverlay>(m_session, ui->cbBlendMode, index, false);
}

void ColorOverlayUI::OnOpacityChanged(int value)
{
    EffectForm::editOpacity<ColorOverlay>(m_session, value, ui->slOpacity->maximum(), false);
}

void ColorOverlayUI::OnColorChanged(DataStorage::ColorExchange color)
{
    EffectForm::editField<ColorOverlay>(m_session, &ColorOverlayParams::color, color, false);
}

void ColorOverlayUI::OnDefaultPressed()
{
    const ColorOverlayParams defaults;
    // The same defaults object is written and then shown, and it is shown only if the helper
    // reports success, so the controls do not claim values the effect did not get.
    if (EffectForm::restore<ColorOverlay>(m_session, defaults))
        ParamsToUI(defaults);
}

} // namespace Nurvo::Document

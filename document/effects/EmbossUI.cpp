/*
 * Runs the property panel of the relief effects, turning changes in its widgets into edits of a
 * BaseEmboss parameter block. The form class makes the widgets, and the constructor gives the
 * sliders their ranges and joins signals to slots. start opens the edit session and fills the
 * controls from the effect, the slots then write single values through that session, and accept
 * closes it. The session is the state they share, so start has to come before the edits and accept
 * after them.
 */
#include "document/effects/EmbossUI.h"

#include "document/combiner/LayerCombiner.h"
#include "document/effects/EffectPanelForm.h"
#include "document/effects/ReliefEffects.h"
#include "gui/colour/ColorWidget.h"
#include "gui/params/Param.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QSignalBlocker>

// The form of the relief panel, a plain record of the widgets its setupUi makes.
class Ui_EmbossUIClass
{
public:
    QGroupBox* groupBox = nullptr;
    QGridLayout* gridLayout_2 = nullptr;
    QLabel* label = nullptr;
    QComboBox* cbBlendMode = nullptr;
    Nurvo::GUI::ColorWidget* shadowColor = nullptr;
    Nurvo::GUI::ColorWidget* highlightColor = nullptr;
    Nurvo::GUI::Param* slShadowOpacity = nullptr;
    Nurvo::GUI::Param* slHighlightOpacity = nullptr;
    Nurvo::GUI::Param* slSmooth = nullptr;
    Nurvo::GUI::Param* slSize = nullptr;
    Nurvo::GUI::Param* slAngle = nullptr;
    Nurvo::GUI::Param* slAltitude = nullptr;
    Nurvo::GUI::Param* slDepth = nullptr;
    Nurvo::GUI::Param* slBorder = nullptr;
    QLabel* label_2 = nullptr;
    QComboBox* cbPosition = nullptr;
    QPushButton* btnDefault = nullptr;

    // Creates the widgets inside the skeleton that EffectForm::build returns and keeps them in the
    // fields. The fields are null until this has run, so the form must not be used earlier.
    void setupUi(QWidget* form)
    {
        using namespace Nurvo::Document;
        const EffectForm::Skeleton s =
            EffectForm::build(form, "EmbossUIClass", 249, 259, "groupBox");
        groupBox = s.groupBox;
        groupBox->setMinimumWidth(220);
        gridLayout_2 = s.grid;
        // blendModeRow returns the combo and also fills label, which retranslateUi needs below.
        cbBlendMode = EffectForm::blendModeRow(s, label, 2);
        // Each swatch shares a grid row with its strength: the shadow swatch sits in row 1, column
        // 2 and the highlight swatch in row 3, column 2, the rows given to the two opacity
        // sliders.
        shadowColor = EffectForm::swatch(s.groupBox, "shadowColor");
        s.grid->addWidget(shadowColor, 1, 2);
        highlightColor = EffectForm::swatch(s.groupBox, "highlightColor");
        s.grid->addWidget(highlightColor, 3, 2);
        slShadowOpacity = EffectForm::param(s, "slShadowOpacity", 1, 2);
        slHighlightOpacity = EffectForm::param(s, "slHighlightOpacity", 3, 2);
        slSmooth = EffectForm::param(s, "slSmooth", 4);
        slSize = EffectForm::param(s, "slSize", 5);
        slAngle = EffectForm::param(s, "slAngle", 6);
        slAltitude = EffectForm::param(s, "slAltitude", 7);
        slDepth = EffectForm::param(s, "slDepth", 8);
        slBorder = EffectForm::param(s, "slBorder", 9);
        label_2 = EffectForm::named(new QLabel(s.groupBox), "label_2");
        s.grid->addWidget(label_2, 10, 0);
        cbPosition = EffectForm::itemCombo(s, "cbPosition");
        s.grid->addWidget(cbPosition, 10, 1, 1, 2);
        btnDefault = EffectForm::defaultRow(s, 13);
        // Comes after the widgets are made, because it dereferences both labels, the swatches, the
        // sliders and the button.
        retranslateUi(form);
        // Qt joins only slots named in the pattern on_object_signal. The slots of EmbossUI have
        // other names, so their connections come from its constructor.
        QMetaObject::connectSlotsByName(form);
    }

    // Sets the visible texts under the translation context EmbossUIClass. Running it again after
    // EmbossUI::start would put "Emboss" back over a Bevel or Scarf title.
    void retranslateUi(QWidget*)
    {
        groupBox->setTitle(QCoreApplication::translate("EmbossUIClass", "Emboss"));
        label->setText(QCoreApplication::translate("EmbossUIClass", "Blend Mode"));
        (void)QT_TRANSLATE_NOOP("EmbossUIClass", "HINT_ComponentCurrentColor");
        Nurvo::Document::EffectForm::retranslateSwatch(shadowColor, "EmbossUIClass");
        Nurvo::Document::EffectForm::retranslateSwatch(highlightColor, "EmbossUIClass");
        slShadowOpacity->setText(QCoreApplication::translate("EmbossUIClass", "Shadow Opacity"));
        slHighlightOpacity->setText(QCoreApplication::translate("EmbossUIClass", "Highlight Opacity"));
        slSmooth->setText(QCoreApplication::translate("EmbossUIClass", "Smooth"));
        slSize->setText(QCoreApplication::translate("EmbossUIClass", "Size"));
        slAngle->setText(QCoreApplication::translate("EmbossUIClass", "Angle"));
        slAltitude->setText(QCoreApplication::translate("EmbossUIClass", "Altitude"));
        slDepth->setText(QCoreApplication::translate("EmbossUIClass", "Depth"));
        slBorder->setText(QCoreApplication::translate("EmbossUIClass", "Border"));
        label_2->setText(QCoreApplication::translate("EmbossUIClass", "Position"));
        btnDefault->setText(QCoreApplication::translate("EmbossUIClass", "Default"));
    }
};

namespace Nurvo::Document {

// Builds and connects the panel but reads no effect yet; the values arrive with start. The
// defaults are held in a member because OnDefaultPressed needs them long after this call.
EmbossUI::EmbossUI(const LayerEffect::DataPointers& target, const BaseEmboss::EffectParams& defaults,
                   QWidget* parent)
    : QWidget(parent), ui(new Ui_EmbossUIClass), m_session(target), m_defaultParams(defaults)
{
    ui->setupUi(this);
    {
        // Filled quietly: building the panel calls no slot.
        const QSignalBlocker quiet(ui->cbPosition);
        // The data of each item equals its index, 0 to 2. ParamsToUI uses a stored Position
        // directly as an index, so an added or moved item has to keep the two equal.
        ui->cbPosition->addItem(QCoreApplication::translate("EmbossEffect", "Bevel"), 0);
        ui->cbPosition->addItem(QCoreApplication::translate("EmbossEffect", "BaseEmboss"), 1);
        ui->cbPosition->addItem(QCoreApplication::translate("EmbossEffect", "Scarf"), 2);
    }
    // Each slider gets its lowest value, highest value and slot. Qt matches SLOT texts as strings
    // at run time, so the colour slots need the fully qualified type just as the header declares
    // it; a shortened name would compile but not connect.
    EffectForm::connectPanel(this, ui->cbBlendMode,
                             {{ui->slShadowOpacity, 0, 100, SLOT(OnShOpacityChanged(int))},
                              {ui->slHighlightOpacity, 0, 100, SLOT(OnHlOpacityChanged(int))},
                              {ui->slSmooth, 0, 50, SLOT(OnSmoothChanged(int))},
                              {ui->slSize, 1, 200, SLOT(OnSizeChanged(int))},
                              {ui->slAngle, 0, 360, SLOT(OnAngleChanged(int))},
                              {ui->slAltitude, 0, 90, SLOT(OnAltitudeChanged(int))},
                              {ui->slDepth, 1, 150, SLOT(OnDepthChanged(int))},
                              {ui->slBorder, 1, 99, SLOT(OnBorderChanged(int))}},
                             {{ui->shadowColor, SLOT(OnShColorChanged(Nurvo::DataStorage::ColorExchange))},
                              {ui->highlightColor, SLOT(OnHlColorChanged(Nurvo::DataStorage::ColorExchange))}},
                             ui->btnDefault);
    // The kind fixes the position: its control is never shown.
    ui->label_2->setVisible(false);
    ui->cbPosition->setVisible(false);
    // Connected even though the combo is hidden: a change of index made by code, as in ParamsToUI,
    // still reaches OnPositionChanged.
    connect(ui->cbPosition, SIGNAL(currentIndexChanged(int)), this, SLOT(OnPositionChanged(int)));
}

// Defined here because the header only declares Ui_EmbossUIClass and delete needs the complete
// type. The record holds plain pointers, so deleting it destroys no widget.
EmbossUI::~EmbossUI()
{
    delete ui;
}

// Shows a parameter block in the controls. The slots stay connected and this method blocks no
// signals itself, so a control that reports a change runs its slot.
void EmbossUI::ParamsToUI(const BaseEmboss::EffectParams& params)
{
    // Null stands where the glow panels pass an opacity slider: here the two opacities are fields
    // of the block and are set below.
    EffectForm::showCombiner(ui->cbBlendMode, nullptr, params.combiner.get());
    ui->shadowColor->setColor(params.ShadowColor);
    ui->highlightColor->setColor(params.color);
    ui->slShadowOpacity->setValue(params.ShadowOpacity);
    ui->slHighlightOpacity->setValue(params.HighlightOpacity);
    ui->slSmooth->setValue(params.Smooth);
    ui->slSize->setValue(params.Size);
    ui->slAngle->setValue(params.Angle);
    ui->slAltitude->setValue(params.Altitude);
    ui->slDepth->setValue(params.Depth);
    ui->slBorder->setValue(params.Border);
    // A stored position that is none of the three (from a file) stays as it is and draws as the
    // kind's own; showing it as an item would write that item's position over it.
    const bool listed = params.Position >= 0 && params.Position < ui->cbPosition->count();
    // With three items, Position 2 selects index 2, while Position 7 or -2 is not listed and
    // selects nothing (-1).
    ui->cbPosition->setCurrentIndex(listed ? params.Position : -1);
}

void EmbossUI::start(WorkSpace* workSpace)
{
    // The session has to begin first, since the effect to show is then asked of it.
    m_session.begin(workSpace);
    const auto* effect = qobject_cast<const BaseEmboss*>(m_session.starting());
    // When the effect is not a BaseEmboss the controls keep their values and the title stays, but
    // the session has already begun.
    if (!effect)
        return;
    // One panel serves the three kinds; the title names the one edited.
    switch (effect->EffectType()) {
    // These are effect type numbers, not positions: Bevel is type 8 here but item 0 in cbPosition.
    case 0:
        ui->groupBox->setTitle(QCoreApplication::translate("EmbossEffect", "BaseEmboss"));
        break;
    case 8:
        ui->groupBox->setTitle(QCoreApplication::translate("EmbossEffect", "Bevel"));
        break;
    case 9:
        ui->groupBox->setTitle(QCoreApplication::translate("EmbossEffect", "Scarf"));
        break;
    default:
        break;
    }
    // Filled only after begin, so that slots set off by the filling find a session under way.
    ParamsToUI(effect->params());
}

// Ends what start began. The answer goes to the session unchanged, and the panel keeps no result
// of its own.
void EmbossUI::accept(bool ok)
{
    m_session.finish(ok);
}

// The blend mode belongs to the combiner and not to a plain field of the block, so it goes through
// editMode instead of editField.
void EmbossUI::OnBlendModeChanged(int index)
{
    EffectForm::editMode<BaseEmboss>(m_session, ui->cbBlendMode, index, true);
}

// Like the slots below, this names the field to change by a pointer to member, so one edit touches
// one value. BaseEmboss as the type serves all three kinds.
void EmbossUI::OnShColorChanged(DataStorage::ColorExchange color)
{
    EffectForm::editField<BaseEmboss>(m_session, &BaseEmbossParams::ShadowColor, color, true);
}

// The highlight colour is stored in the field named color, the one ParamsToUI shows in
// highlightColor.
void EmbossUI::OnHlColorChanged(DataStorage::ColorExchange color)
{
    EffectForm::editField<BaseEmboss>(m_session, &BaseEmbossParams::color, color, true);
}

// The value is stored on the slider's own scale of 0 to 100, with no conversion, which is why
// ParamsToUI can set it back directly.
void EmbossUI::OnShOpacityChanged(int value)
{
    EffectForm::editField<BaseEmboss>(m_session, &BaseEmbossParams::ShadowOpacity, value, true);
}

void EmbossUI::OnHlOpacityChanged(int value)
{
    EffectForm::editField<BaseEmboss>(m_session, &BaseEmbossParams::HighlightOpacity, value, true);
}

void EmbossUI::OnSmoothChanged(int value)
{
    EffectForm::editField<BaseEmboss>(m_session, &BaseEmbossParams::Smooth, value, true);
}

void EmbossUI::OnSizeChanged(int value)
{
    EffectForm::editField<BaseEmboss>(m_session, &BaseEmbossParams::Size, value, true);
}

void EmbossUI::OnAngleChanged(int value)
{
    EffectForm::editField<BaseEmboss>(m_session, &BaseEmbossParams::Angle, value, true);
}

void EmbossUI::OnAltitudeChanged(int value)
{
    EffectForm::editField<BaseEmboss>(m_session, &BaseEmbossParams::Altitude, value, true);
}

void EmbossUI::OnDepthChanged(int value)
{
    EffectForm::editField<BaseEmboss>(m_session, &BaseEmbossParams::Depth, value, true);
}

void EmbossUI::OnBorderChanged(int value)
{
    EffectForm::editField<BaseEmboss>(m_session, &BaseEmbossParams::Border, value, true);
}

// The index can be -1, when ParamsToUI finds a position that is not listed. The stored position
// survives only as long as that index writes nothing.
void EmbossUI::OnPositionChanged(int index)
{
    EffectForm::editItem<BaseEmboss>(m_session, ui->cbPosition, index, &BaseEmbossParams::Position, true);
}

// Uses the block given to the constructor, because one panel class serves three kinds whose
// defaults need not agree.
void EmbossUI::OnDefaultPressed()
{
    EffectForm::restoreDefaults<BaseEmboss>(*this, m_session, m_defaultParams);
}

} // namespace Nurvo::Document

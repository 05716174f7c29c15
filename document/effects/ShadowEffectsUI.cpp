/*
 * Builds the panels for the drop shadow and the inner shadow and turns their widget changes into
 * edits of the effect's parameters. The two are parallel: each has a form record that creates the
 * widgets, a constructor that wires them to slots, and slots that forward one value each to an
 * EffectForm template along with the panel's own session. They differ in the effect type and in
 * having a spread or a choke. ParamsToUI moves values from a block into the widgets. Edits belong
 * between start and accept, which open and finish the session, so a change to one panel usually
 * needs its twin in the other.
 */
#include "document/effects/ShadowEffectsUI.h"

#include "document/combiner/LayerCombiner.h"
#include "document/effects/EffectPanelForm.h"
#include "document/effects/ShadowEffects.h"
#include "gui/colour/ColorWidget.h"
#include "gui/params/Param.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>

// The forms of the two shadow panels, plain records of the widgets their setupUi makes.
class Ui_DropShadowUIClass
{
public:
    QGroupBox* groupBox_DropShadow = nullptr;
    QGridLayout* gridLayout_2 = nullptr;
    QLabel* label = nullptr;
    QComboBox* cbBlendMode = nullptr;
    // The colour swatch; it shares the top grid row, in column 2, with no slider of its own.
    Nurvo::GUI::ColorWidget* shadowColor = nullptr;
    Nurvo::GUI::Param* slOpacity = nullptr;
    Nurvo::GUI::Param* slDistance = nullptr;
    Nurvo::GUI::Param* slAngle = nullptr;
    Nurvo::GUI::Param* slSpread = nullptr;
    Nurvo::GUI::Param* slSize = nullptr;
    QPushButton* btnDefault = nullptr;

    // Sets every pointer of the record. The rows passed to the helpers are grid rows, so a new
    // control needs a free one, such as 8 or 9 here.
    void setupUi(QWidget* form)
    {
        using namespace Nurvo::Document;
        const EffectForm::Skeleton s =
            EffectForm::build(form, "DropShadowUIClass", 250, 172, "groupBox_DropShadow");
        // Vertically the panel may shrink but not grow past its size hint, so spare height in a
        // container is not spread between the rows.
        form->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
        groupBox_DropShadow = s.groupBox;
        groupBox_DropShadow->setMinimumWidth(220);
        gridLayout_2 = s.grid;
        // label is still null here and is set by the call; retranslateUi needs it.
        cbBlendMode = EffectForm::blendModeRow(s, label, 1);
        shadowColor = EffectForm::swatch(s.groupBox, "shadowColor");
        s.grid->addWidget(shadowColor, 0, 2);
        slOpacity = EffectForm::param(s, "slOpacity", 3);
        slDistance = EffectForm::param(s, "slDistance", 4);
        slAngle = EffectForm::param(s, "slAngle", 5);
        slSpread = EffectForm::param(s, "slSpread", 6);
        slSize = EffectForm::param(s, "slSize", 7);
        btnDefault = EffectForm::defaultRow(s, 10);
        // Must follow the creation of all widgets, since it dereferences them.
        retranslateUi(form);
        // Qt pairs up slots named on_<object>_<signal> here; the On... slots are connected in the
        // panel's constructor.
        QMetaObject::connectSlotsByName(form);
    }

    // Each text is looked up by the context "DropShadowUIClass" plus its English source, so
    // editing either one loses the translation.
    void retranslateUi(QWidget*)
    {
        groupBox_DropShadow->setTitle(QCoreApplication::translate("DropShadowUIClass", "Drop Shadow"));
        label->setText(QCoreApplication::translate("DropShadowUIClass", "Blend Mode"));
        (void)QT_TRANSLATE_NOOP("DropShadowUIClass", "HINT_ComponentCurrentColor");
        Nurvo::Document::EffectForm::retranslateSwatch(shadowColor, "DropShadowUIClass");
        slOpacity->setText(QCoreApplication::translate("DropShadowUIClass", "Opacity"));
        slDistance->setText(QCoreApplication::translate("DropShadowUIClass", "Distance"));
        slAngle->setText(QCoreApplication::translate("DropShadowUIClass", "Angle"));
        slSpread->setText(QCoreApplication::translate("DropShadowUIClass", "Spread"));
        slSize->setText(QCoreApplication::translate("DropShadowUIClass", "Size"));
        btnDefault->setText(QCoreApplication::translate("DropShadowUIClass", "Default"));
    }
};

// The drop shadow's form with slChoke in the place of slSpread. It sets no size policy of its own
// and passes an extra flag to the shared builder.
class Ui_InnerShadowUIClass
{
public:
    QGroupBox* groupBox_DropShadow = nullptr;
    QGridLayout* gridLayout_2 = nullptr;
    QLabel* label = nullptr;
    QComboBox* cbBlendMode = nullptr;
    Nurvo::GUI::ColorWidget* shadowColor = nullptr;
    Nurvo::GUI::Param* slOpacity = nullptr;
    Nurvo::GUI::Param* slDistance = nullptr;
    Nurvo::GUI::Param* slAngle = nullptr;
    Nurvo::GUI::Param* slChoke = nullptr;
    Nurvo::GUI::Param* slSize = nullptr;
    QPushButton* btnDefault = nullptr;

    // Same order as in the drop shadow's form: widgets first, then texts, then Qt's name matching.
    void setupUi(QWidget* form)
    {
        using namespace Nurvo::Document;
        const EffectForm::Skeleton s =
            EffectForm::build(form, "InnerShadowUIClass", 248, 173, "groupBox_DropShadow", true);
        groupBox_DropShadow = s.groupBox;
        groupBox_DropShadow->setMinimumWidth(220);
        gridLayout_2 = s.grid;
        cbBlendMode = EffectForm::blendModeRow(s, label, 1);
        shadowColor = EffectForm::swatch(s.groupBox, "shadowColor");
        s.grid->addWidget(shadowColor, 0, 2);
        slOpacity = EffectForm::param(s, "slOpacity", 3);
        slDistance = EffectForm::param(s, "slDistance", 4);
        slAngle = EffectForm::param(s, "slAngle", 5);
        slChoke = EffectForm::param(s, "slChoke", 6);
        slSize = EffectForm::param(s, "slSize", 7);
        btnDefault = EffectForm::defaultRow(s, 10);
        retranslateUi(form);
        QMetaObject::connectSlotsByName(form);
    }

    // Has its own translation context, so texts shared with the drop shadow, such as "Distance",
    // are translated separately for this panel.
    void retranslateUi(QWidget*)
    {
        groupBox_DropShadow->setTitle(QCoreApplication::translate("InnerShadowUIClass", "Inner Shadow"));
        label->setText(QCoreApplication::translate("InnerShadowUIClass", "Blend Mode"));
        (void)QT_TRANSLATE_NOOP("InnerShadowUIClass", "HINT_ComponentCurrentColor");
        Nurvo::Document::EffectForm::retranslateSwatch(shadowColor, "InnerShadowUIClass");
        slOpacity->setText(QCoreApplication::translate("InnerShadowUIClass", "Opacity"));
        slDistance->setText(QCoreApplication::translate("InnerShadowUIClass", "Distance"));
        slAngle->setText(QCoreApplication::translate("InnerShadowUIClass", "Angle"));
        slChoke->setText(QCoreApplication::translate("InnerShadowUIClass", "Choke"));
        slSize->setText(QCoreApplication::translate("InnerShadowUIClass", "Size"));
        btnDefault->setText(QCoreApplication::translate("InnerShadowUIClass", "Default"));
    }
};

namespace Nurvo::Document {

// The session is bound to the target here, but editing begins only with start.
DropShadowUI::DropShadowUI(const LayerEffect::DataPointers& target, QWidget* parent)
    : QWidget(parent), ui(new Ui_DropShadowUIClass), m_session(target)
{
    ui->setupUi(this);
    // Each entry gives a slider, its range and its slot. The slots are strings matched at run
    // time: a misspelt name or argument type compiles and then does nothing, which is why the
    // colour type is written out with its full namespace, as in the header. The angle runs the
    // full 360 degrees because the shadow falls to one side only.
    EffectForm::connectPanel(this, ui->cbBlendMode,
                             {{ui->slOpacity, 0, 100, SLOT(OnOpacityChanged(int))},
                              {ui->slDistance, 0, 300, SLOT(OnDistanceChanged(int))},
                              {ui->slAngle, 0, 360, SLOT(OnAngleChanged(int))},
                              {ui->slSpread, 0, 100, SLOT(OnSpreadChanged(int))},
                              {ui->slSize, 0, 300, SLOT(OnSizeChanged(int))}},
                             {{ui->shadowColor, SLOT(OnColorChanged(Nurvo::DataStorage::ColorExchange))}},
                             ui->btnDefault);
}

DropShadowUI::~DropShadowUI()
{
    // The record has no destructor of its own, so this frees the pointers' holder; the widgets go
    // with the panel, their Qt parent.
    delete ui;
}

void DropShadowUI::ParamsToUI(const DropShadowParams& params)
{
    // One call sets two controls, as the combiner holds both the blend mode and the opacity.
    EffectForm::showCombiner(ui->cbBlendMode, ui->slOpacity, params.combiner.get());
    ui->shadowColor->setColor(params.color);
    ui->slDistance->setValue(params.Distance);
    ui->slAngle->setValue(params.Angle);
    ui->slSpread->setValue(params.Spread);
    ui->slSize->setValue(params.Size);
}

void DropShadowUI::start(WorkSpace* workSpace)
{
    // The template argument names the effect type and must be the same in start and in every slot
    // below.
    EffectForm::start<DropShadow>(*this, m_session, workSpace);
}

void DropShadowUI::accept(bool ok)
{
    // Finishes the session that start opened, with the caller's decision passed on unchanged.
    m_session.finish(ok);
}

void DropShadowUI::OnBlendModeChanged(int index)
{
    // The combo box goes along because the index alone has meaning only against its entries.
    EffectForm::editMode<DropShadow>(m_session, ui->cbBlendMode, index, true);
}

void DropShadowUI::OnOpacityChanged(int value)
{
    // The value is taken relative to the slider's maximum, so 25 of 100 is a quarter.
    EffectForm::editOpacity<DropShadow>(m_session, value, ui->slOpacity->maximum(), true);
}

void DropShadowUI::OnColorChanged(DataStorage::ColorExchange color)
{
    // color is inherited from the base block, so editField receives a pointer to a base member
    // here, unlike for the fields below.
    EffectForm::editField<DropShadow>(m_session, &DropShadowParams::color, color, true);
}

void DropShadowUI::OnDistanceChanged(int value)
{
    EffectForm::editField<DropShadow>(m_session, &DropShadowParams::Distance, value, true);
}

void DropShadowUI::OnAngleChanged(int value)
{
    EffectForm::editField<DropShadow>(m_session, &DropShadowParams::Angle, value, true);
}

void DropShadowUI::OnSpreadChanged(int value)
{
    // Stored in percent as shown; DropShadow::Apply turns it into 0..1.
    EffectForm::editField<DropShadow>(m_session, &DropShadowParams::Spread, value, true);
}

void DropShadowUI::OnSizeChanged(int value)
{
    // Stored in full-size pixels; the effect scales it when drawing at another level.
    EffectForm::editField<DropShadow>(m_session, &DropShadowParams::Size, value, true);
}

void DropShadowUI::OnDefaultPressed()
{
    // Fresh parameters supply the defaults, so they are changed in DropShadowParams: distance 10,
    // angle 45, spread 0, size 0.
    EffectForm::restoreDefaults<DropShadow>(*this, m_session, DropShadowParams());
}

InnerShadowUI::InnerShadowUI(const LayerEffect::DataPointers& target, QWidget* parent)
    : QWidget(parent), ui(new Ui_InnerShadowUIClass), m_session(target)
{
    ui->setupUi(this);
    // The ranges match the drop shadow's, with the choke taking the spread's 0..100. The slot
    // strings must stay in step with the declarations in the header.
    EffectForm::connectPanel(this, ui->cbBlendMode,
                             {{ui->slOpacity, 0, 100, SLOT(OnOpacityChanged(int))},
                              {ui->slDistance, 0, 300, SLOT(OnDistanceChanged(int))},
                              {ui->slAngle, 0, 360, SLOT(OnAngleChanged(int))},
                              {ui->slChoke, 0, 100, SLOT(OnChokeChanged(int))},
                              {ui->slSize, 0, 300, SLOT(OnSizeChanged(int))}},
                             {{ui->shadowColor, SLOT(OnColorChanged(Nurvo::DataStorage::ColorExchange))}},
                             ui->btnDefault);
}

InnerShadowUI::~InnerShadowUI()
{
    // Only the record is freed here, as in the drop shadow's panel.
    delete ui;
}

void InnerShadowUI::ParamsToUI(const InnerShadowParams& params)
{
    // Mode and opacity come from the combiner, the rest from the block's fields; a new parameter
    // needs a line here to be shown.
    EffectForm::showCombiner(ui->cbBlendMode, ui->slOpacity, params.combiner.get());
    ui->shadowColor->setColor(params.color);
    ui->slDistance->setValue(params.Distance);
    ui->slAngle->setValue(params.Angle);
    ui->slChoke->setValue(params.Choke);
    ui->slSize->setValue(params.Size);
}

void InnerShadowUI::start(WorkSpace* workSpace)
{
    EffectForm::start<InnerShadow>(*this, m_session, workSpace);
}

void InnerShadowUI::accept(bool ok)
{
    // The panel itself stays open or closes by the caller's hand; this only ends the editing
    // session.
    m_session.finish(ok);
}

void InnerShadowUI::OnBlendModeChanged(int index)
{
    EffectForm::editMode<InnerShadow>(m_session, ui->cbBlendMode, index, true);
}

void InnerShadowUI::OnOpacityChanged(int value)
{
    // Passing the maximum keeps the conversion right if the range in the constructor changes.
    EffectForm::editOpacity<InnerShadow>(m_session, value, ui->slOpacity->maximum(), true);
}

void InnerShadowUI::OnColorChanged(DataStorage::ColorExchange color)
{
    EffectForm::editField<InnerShadow>(m_session, &InnerShadowParams::color, color, true);
}

void InnerShadowUI::OnDistanceChanged(int value)
{
    EffectForm::editField<InnerShadow>(m_session, &InnerShadowParams::Distance, value, true);
}

void InnerShadowUI::OnAngleChanged(int value)
{
    EffectForm::editField<InnerShadow>(m_session, &InnerShadowParams::Angle, value, true);
}

void InnerShadowUI::OnChokeChanged(int value)
{
    // A percentage like the spread: 40 reaches the renderer as a strength of 0.4.
    EffectForm::editField<InnerShadow>(m_session, &InnerShadowParams::Choke, value, true);
}

void InnerShadowUI::OnSizeChanged(int value)
{
    EffectForm::editField<InnerShadow>(m_session, &InnerShadowParams::Size, value, true);
}

void InnerShadowUI::OnDefaultPressed()
{
    // Takes the panel as well as the session; the values are those of a new InnerShadowParams,
    // with choke and size at 0.
    EffectForm::restoreDefaults<InnerShadow>(*this, m_session, InnerShadowParams());
}

} // namespace Nurvo::Document

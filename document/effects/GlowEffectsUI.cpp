/*
 * Runs the property panels of the outer and inner glow, two classes of the same build that differ
 * in one slider, Spread against Choke. Each constructor makes its form and connects the controls;
 * start then opens the edit session for the effect, the slots write single values through it, and
 * accept closes it. The session is the state the slots share, so start has to come before them and
 * accept last. A change to one panel usually needs its twin in the other.
 */
#include "document/effects/GlowEffectsUI.h"

#include "document/combiner/LayerCombiner.h"
#include "document/effects/EffectPanelForm.h"
#include "document/effects/GlowEffects.h"
#include "gui/colour/ColorWidget.h"
#include "gui/params/Param.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>

// The forms of the two glow panels, plain records of the widgets their setupUi makes.
class Ui_OuterGlowUIClass
{
public:
    QGroupBox* groupBox_DropShadow = nullptr;
    QGridLayout* gridLayout_2 = nullptr;
    QLabel* label = nullptr;
    QComboBox* cbBlendMode = nullptr;
    Nurvo::GUI::ColorWidget* glowColor = nullptr;
    Nurvo::GUI::Param* slOpacity = nullptr;
    Nurvo::GUI::Param* slRange = nullptr;
    Nurvo::GUI::Param* slSpread = nullptr;
    Nurvo::GUI::Param* slSize = nullptr;
    QPushButton* btnDefault = nullptr;

    // Creates the widgets inside the skeleton from EffectForm::build and keeps them in the fields,
    // which are null until then.
    void setupUi(QWidget* form)
    {
        using namespace Nurvo::Document;
        const EffectForm::Skeleton s =
            EffectForm::build(form, "OuterGlowUIClass", 243, 154, "groupBox_DropShadow");
        form->setMinimumWidth(220);
        groupBox_DropShadow = s.groupBox;
        groupBox_DropShadow->setMinimumWidth(220);
        gridLayout_2 = s.grid;
        // Returns the combo and fills label too; retranslateUi relies on both label and the
        // widgets below being there.
        cbBlendMode = EffectForm::blendModeRow(s, label, 1);
        glowColor = EffectForm::swatch(s.groupBox, "glowColor");
        // The swatch goes into column 2 of row 0, leaving the rows from 3 on to the sliders.
        s.grid->addWidget(glowColor, 0, 2);
        slOpacity = EffectForm::param(s, "slOpacity", 3);
        slRange = EffectForm::param(s, "slRange", 4);
        slSpread = EffectForm::param(s, "slSpread", 5);
        slSize = EffectForm::param(s, "slSize", 6);
        btnDefault = EffectForm::defaultRow(s, 9);
        // Comes after the widgets are made, because it dereferences them to set their texts.
        retranslateUi(form);
        // Matches only slots named in the pattern on_object_signal. The panel's slots are named
        // otherwise and are connected in its constructor.
        QMetaObject::connectSlotsByName(form);
    }

    // Sets the visible texts under the context OuterGlowUIClass. Translations are looked up by
    // context and source text together, so changing either one loses the existing translation.
    void retranslateUi(QWidget*)
    {
        groupBox_DropShadow->setTitle(QCoreApplication::translate("OuterGlowUIClass", "Outer Glow"));
        label->setText(QCoreApplication::translate("OuterGlowUIClass", "Blend Mode"));
        (void)QT_TRANSLATE_NOOP("OuterGlowUIClass", "HINT_ComponentCurrentColor");
        Nurvo::Document::EffectForm::retranslateSwatch(glowColor, "OuterGlowUIClass");
        slOpacity->setText(QCoreApplication::translate("OuterGlowUIClass", "Opacity"));
        slRange->setText(QCoreApplication::translate("OuterGlowUIClass", "Range"));
        slSpread->setText(QCoreApplication::translate("OuterGlowUIClass", "Spread"));
        slSize->setText(QCoreApplication::translate("OuterGlowUIClass", "Size"));
        btnDefault->setText(QCoreApplication::translate("OuterGlowUIClass", "Default"));
    }
};

// The inner glow's form, with slChoke in the grid row where the outer form has slSpread. Its texts
// have their own translation context, so the same word can be translated separately for each
// panel.
class Ui_InnerGlowUIClass
{
public:
    QGroupBox* groupBox_DropShadow = nullptr;
    QGridLayout* gridLayout_2 = nullptr;
    QLabel* label = nullptr;
    QComboBox* cbBlendMode = nullptr;
    Nurvo::GUI::ColorWidget* glowColor = nullptr;
    Nurvo::GUI::Param* slOpacity = nullptr;
    Nurvo::GUI::Param* slRange = nullptr;
    Nurvo::GUI::Param* slChoke = nullptr;
    Nurvo::GUI::Param* slSize = nullptr;
    QPushButton* btnDefault = nullptr;

    // Follows the same order as the outer form: skeleton, widgets, texts, and then the connection
    // by name.
    void setupUi(QWidget* form)
    {
        using namespace Nurvo::Document;
        const EffectForm::Skeleton s =
            EffectForm::build(form, "InnerGlowUIClass", 274, 153, "groupBox_DropShadow");
        groupBox_DropShadow = s.groupBox;
        groupBox_DropShadow->setMinimumWidth(220);
        gridLayout_2 = s.grid;
        cbBlendMode = EffectForm::blendModeRow(s, label, 1);
        glowColor = EffectForm::swatch(s.groupBox, "glowColor");
        s.grid->addWidget(glowColor, 0, 2);
        slOpacity = EffectForm::param(s, "slOpacity", 3);
        slRange = EffectForm::param(s, "slRange", 4);
        slChoke = EffectForm::param(s, "slChoke", 5);
        slSize = EffectForm::param(s, "slSize", 6);
        btnDefault = EffectForm::defaultRow(s, 9);
        retranslateUi(form);
        QMetaObject::connectSlotsByName(form);
    }

    void retranslateUi(QWidget*)
    {
        groupBox_DropShadow->setTitle(QCoreApplication::translate("InnerGlowUIClass", "Inner Glow"));
        label->setText(QCoreApplication::translate("InnerGlowUIClass", "Blend Mode"));
        (void)QT_TRANSLATE_NOOP("InnerGlowUIClass", "HINT_ComponentCurrentColor");
        Nurvo::Document::EffectForm::retranslateSwatch(glowColor, "InnerGlowUIClass");
        slOpacity->setText(QCoreApplication::translate("InnerGlowUIClass", "Opacity"));
        slRange->setText(QCoreApplication::translate("InnerGlowUIClass", "Range"));
        slChoke->setText(QCoreApplication::translate("InnerGlowUIClass", "Choke"));
        slSize->setText(QCoreApplication::translate("InnerGlowUIClass", "Size"));
        btnDefault->setText(QCoreApplication::translate("InnerGlowUIClass", "Default"));
    }
};

namespace Nurvo::Document {

// Builds and connects the panel for the given target but shows no values of the effect until
// start.
OuterGlowUI::OuterGlowUI(const LayerEffect::DataPointers& target, QWidget* parent)
    : QWidget(parent), ui(new Ui_OuterGlowUIClass), m_session(target)
{
    ui->setupUi(this);
    // Each slider gets its lowest value, highest value and slot. The SLOT texts are compared as
    // strings at run time, so the colour type is written in full, as the slot must be declared; a
    // mismatch would show only when the program runs.
    EffectForm::connectPanel(this, ui->cbBlendMode,
                             {{ui->slOpacity, 0, 100, SLOT(OnOpacityChanged(int))},
                              {ui->slRange, 0, 100, SLOT(OnRangeChanged(int))},
                              {ui->slSpread, 0, 100, SLOT(OnSpreadChanged(int))},
                              {ui->slSize, 0, 300, SLOT(OnSizeChanged(int))}},
                             {{ui->glowColor, SLOT(OnColorChanged(Nurvo::DataStorage::ColorExchange))}},
                             ui->btnDefault);
    // Range has no effect on the rendering, so its slider is hidden. It stays connected and is
    // still filled, which keeps the stored value and the control in step.
    ui->slRange->setVisible(false);
}

// The form record holds plain pointers and deletes no widget, so this frees the record alone. It
// needs the complete form type, which is defined above.
OuterGlowUI::~OuterGlowUI()
{
    delete ui;
}

void OuterGlowUI::ParamsToUI(const OuterGlowParams& params)
{
    // Mode and opacity both come from the combiner, so one call fills the combo and the slider.
    // The other controls show fields of the block.
    EffectForm::showCombiner(ui->cbBlendMode, ui->slOpacity, params.combiner.get());
    ui->glowColor->setColor(params.color);
    ui->slRange->setValue(params.Range);
    ui->slSpread->setValue(params.Spread);
    ui->slSize->setValue(params.Size);
}

// The template gets the panel itself as well as the session. EmbossUI does this step by hand
// instead, since it also has to choose a title for the kind.
void OuterGlowUI::start(WorkSpace* workSpace)
{
    EffectForm::start<OuterGlow>(*this, m_session, workSpace);
}

// Ends the session that start began, handing on the answer unchanged.
void OuterGlowUI::accept(bool ok)
{
    m_session.finish(ok);
}

void OuterGlowUI::OnBlendModeChanged(int index)
{
    EffectForm::editMode<OuterGlow>(m_session, ui->cbBlendMode, index, true);
}

// Opacity belongs to the combiner, so it does not go through editField. The slider's maximum is
// passed with the value: 50 goes along with 100. Reading it from the slider keeps the two right if
// the range in the constructor changes.
void OuterGlowUI::OnOpacityChanged(int value)
{
    EffectForm::editOpacity<OuterGlow>(m_session, value, ui->slOpacity->maximum(), true);
}

// Names the field by a pointer to member, as the slots below do, so an edit touches one value and
// leaves the rest of the block alone.
void OuterGlowUI::OnColorChanged(DataStorage::ColorExchange color)
{
    EffectForm::editField<OuterGlow>(m_session, &OuterGlowParams::color, color, true);
}

void OuterGlowUI::OnRangeChanged(int value)
{
    EffectForm::editField<OuterGlow>(m_session, &OuterGlowParams::Range, value, true);
}

// Stored as the slider's percentage from 0 to 100; OuterGlow::Apply turns it into a factor only
// when it draws.
void OuterGlowUI::OnSpreadChanged(int value)
{
    EffectForm::editField<OuterGlow>(m_session, &OuterGlowParams::Spread, value, true);
}

// Stored in full-size pixels, 0 to 300. The scaling for reduced levels happens while drawing and
// never alters this value.
void OuterGlowUI::OnSizeChanged(int value)
{
    EffectForm::editField<OuterGlow>(m_session, &OuterGlowParams::Size, value, true);
}

// A new block is enough here, as the class serves one kind: Spread 50, Range 0, Size 10 and red.
// The hidden Range is part of that block too.
void OuterGlowUI::OnDefaultPressed()
{
    EffectForm::restoreDefaults<OuterGlow>(*this, m_session, OuterGlowParams());
}

// The same wiring as in OuterGlowUI, with slChoke and its slot in place of the spread.
InnerGlowUI::InnerGlowUI(const LayerEffect::DataPointers& target, QWidget* parent)
    : QWidget(parent), ui(new Ui_InnerGlowUIClass), m_session(target)
{
    ui->setupUi(this);
    EffectForm::connectPanel(this, ui->cbBlendMode,
                             {{ui->slOpacity, 0, 100, SLOT(OnOpacityChanged(int))},
                              {ui->slRange, 0, 100, SLOT(OnRangeChanged(int))},
                              {ui->slChoke, 0, 100, SLOT(OnChokeChanged(int))},
                              {ui->slSize, 0, 300, SLOT(OnSizeChanged(int))}},
                             {{ui->glowColor, SLOT(OnColorChanged(Nurvo::DataStorage::ColorExchange))}},
                             ui->btnDefault);
    ui->slRange->setVisible(false);
}

InnerGlowUI::~InnerGlowUI()
{
    delete ui;
}

// Fills the controls without blocking signals itself, so a control that reports a change runs its
// slot.
void InnerGlowUI::ParamsToUI(const InnerGlowParams& params)
{
    EffectForm::showCombiner(ui->cbBlendMode, ui->slOpacity, params.combiner.get());
    ui->glowColor->setColor(params.color);
    ui->slRange->setValue(params.Range);
    ui->slChoke->setValue(params.Choke);
    ui->slSize->setValue(params.Size);
}

// Names InnerGlow as the effect type, which has to agree with the type used in the edit slots
// below.
void InnerGlowUI::start(WorkSpace* workSpace)
{
    EffectForm::start<InnerGlow>(*this, m_session, workSpace);
}

void InnerGlowUI::accept(bool ok)
{
    m_session.finish(ok);
}

void InnerGlowUI::OnBlendModeChanged(int index)
{
    EffectForm::editMode<InnerGlow>(m_session, ui->cbBlendMode, index, true);
}

// As in the outer panel, the value travels with the slider's maximum and goes to the combiner
// instead of a field.
void InnerGlowUI::OnOpacityChanged(int value)
{
    EffectForm::editOpacity<InnerGlow>(m_session, value, ui->slOpacity->maximum(), true);
}

void InnerGlowUI::OnColorChanged(DataStorage::ColorExchange color)
{
    EffectForm::editField<InnerGlow>(m_session, &InnerGlowParams::color, color, true);
}

void InnerGlowUI::OnRangeChanged(int value)
{
    EffectForm::editField<InnerGlow>(m_session, &InnerGlowParams::Range, value, true);
}

// Stored as a percentage from 0 to 100. InnerGlow::Apply passes it as the strength of the job, the
// place Spread has in the outer glow.
void InnerGlowUI::OnChokeChanged(int value)
{
    EffectForm::editField<InnerGlow>(m_session, &InnerGlowParams::Choke, value, true);
}

void InnerGlowUI::OnSizeChanged(int value)
{
    EffectForm::editField<InnerGlow>(m_session, &InnerGlowParams::Size, value, true);
}

// Starts from a new block with Choke 50, Range 0, Size 10 and red, whatever the effect held when
// the panel opened.
void InnerGlowUI::OnDefaultPressed()
{
    EffectForm::restoreDefaults<InnerGlow>(*this, m_session, InnerGlowParams());
}

} // namespace Nurvo::Document

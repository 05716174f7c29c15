/*
 * Builds the satin panel and turns each widget change into an edit of the effect's parameter
 * block. The constructor creates the widgets and wires them to the slots; each slot passes its
 * value to an EffectForm template together with m_session, the one editing session the panel owns.
 * ParamsToUI carries values the other way, from a block to the widgets. Edits belong between
 * start, which opens the session, and accept, which finishes it.
 */
#include "document/effects/SatinUI.h"

#include "document/combiner/LayerCombiner.h"
#include "document/effects/EffectPanelForm.h"
#include "document/effects/Satin.h"
#include "gui/colour/ColorWidget.h"
#include "gui/params/Param.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>

// The form of the satin panel, a plain record of the widgets its setupUi makes.
class Ui_SatinUIClass
{
public:
    // Titled "Satin" in retranslateUi, whatever its name says.
    QGroupBox* groupBox_DropShadow = nullptr;
    QGridLayout* gridLayout_2 = nullptr;
    QLabel* label = nullptr;
    QComboBox* cbBlendMode = nullptr;
    Nurvo::GUI::ColorWidget* satinColor = nullptr;
    Nurvo::GUI::Param* slOpacity = nullptr;
    Nurvo::GUI::Param* slDistance = nullptr;
    Nurvo::GUI::Param* slAngle = nullptr;
    Nurvo::GUI::Param* slSize = nullptr;
    QCheckBox* checkBoxInvert = nullptr;
    QPushButton* btnDefault = nullptr;

    // Fills in every pointer of the record, so it must run before anything else touches the form.
    void setupUi(QWidget* form)
    {
        using namespace Nurvo::Document;
        const EffectForm::Skeleton s =
            EffectForm::build(form, "SatinUIClass", 250, 175, "groupBox_DropShadow");
        form->setMinimumWidth(220);
        groupBox_DropShadow = s.groupBox;
        gridLayout_2 = s.grid;
        // label goes in as null and is set by this call; retranslateUi relies on it.
        cbBlendMode = EffectForm::blendModeRow(s, label, 1);
        satinColor = EffectForm::swatch(s.groupBox, "satinColor");
        s.grid->addWidget(satinColor, 0, 2);
        slOpacity = EffectForm::param(s, "slOpacity", 3);
        slDistance = EffectForm::param(s, "slDistance", 4);
        slAngle = EffectForm::param(s, "slAngle", 5);
        slSize = EffectForm::param(s, "slSize", 6);
        checkBoxInvert = EffectForm::named(new QCheckBox(s.groupBox), "checkBoxInvert");
        s.grid->addWidget(checkBoxInvert, 7, 0);
        btnDefault = EffectForm::defaultRow(s, 9);
        // Dereferences the widgets made above, so it has to come after the last of them.
        retranslateUi(form);
        // Qt matches slots called on_<object>_<signal> here. The panel's On... slots do not follow
        // that pattern and are connected in the SatinUI constructor.
        QMetaObject::connectSlotsByName(form);
    }

    // The context "SatinUIClass" and the English source texts are the lookup keys for
    // translations; changing either one detaches the existing translations.
    void retranslateUi(QWidget*)
    {
        groupBox_DropShadow->setTitle(QCoreApplication::translate("SatinUIClass", "Satin"));
        label->setText(QCoreApplication::translate("SatinUIClass", "Blend Mode"));
        (void)QT_TRANSLATE_NOOP("SatinUIClass", "HINT_ComponentCurrentColor");
        Nurvo::Document::EffectForm::retranslateSwatch(satinColor, "SatinUIClass");
        slOpacity->setText(QCoreApplication::translate("SatinUIClass", "Opacity"));
        slDistance->setText(QCoreApplication::translate("SatinUIClass", "Distance"));
        slAngle->setText(QCoreApplication::translate("SatinUIClass", "Angle"));
        slSize->setText(QCoreApplication::translate("SatinUIClass", "Size"));
        checkBoxInvert->setText(QCoreApplication::translate("SatinUIClass", "Invert"));
        btnDefault->setText(QCoreApplication::translate("SatinUIClass", "Default"));
    }
};

namespace Nurvo::Document {

SatinUI::SatinUI(const LayerEffect::DataPointers& target, QWidget* parent)
    : QWidget(parent), ui(new Ui_SatinUIClass), m_session(target)
{
    ui->setupUi(this);
    // The SLOT strings are matched at run time, so a renamed slot or a differently spelled
    // argument type still compiles but leaves the control dead. The angle stops at 180 because the
    // satin shifts its copies both ways along the line: 30 and 210 degrees would give the same
    // pair.
    EffectForm::connectPanel(this, ui->cbBlendMode,
                             {{ui->slOpacity, 0, 100, SLOT(OnOpacityChanged(int))},
                              {ui->slDistance, 0, 300, SLOT(OnDistanceChanged(int))},
                              {ui->slAngle, 0, 180, SLOT(OnAngleChanged(int))},
                              {ui->slSize, 0, 300, SLOT(OnSizeChanged(int))}},
                             {{ui->satinColor, SLOT(OnColorChanged(Nurvo::DataStorage::ColorExchange))}},
                             ui->btnDefault);
    connect(ui->checkBoxInvert, &QCheckBox::stateChanged, this, &SatinUI::OnInvertChanged);
}

SatinUI::~SatinUI()
{
    // Frees only the record of pointers; the widgets are children of the panel and go with it in
    // QWidget's destructor.
    delete ui;
}

void SatinUI::ParamsToUI(const SatinParams& params)
{
    // Blend mode and opacity are both read from the combiner, not from fields of their own.
    EffectForm::showCombiner(ui->cbBlendMode, ui->slOpacity, params.combiner.get());
    ui->satinColor->setColor(params.color);
    ui->slDistance->setValue(params.Distance);
    ui->slAngle->setValue(params.Angle);
    ui->slSize->setValue(params.Size);
    // A changed state can come back through OnInvertChanged, carrying the value just shown.
    ui->checkBoxInvert->setCheckState(params.Invert ? Qt::Checked : Qt::Unchecked);
}

void SatinUI::start(WorkSpace* workSpace)
{
    EffectForm::start<Satin>(*this, m_session, workSpace);
}

void SatinUI::accept(bool ok)
{
    m_session.finish(ok);
}

void SatinUI::OnBlendModeChanged(int index)
{
    EffectForm::editMode<Satin>(m_session, ui->cbBlendMode, index, true);
}

void SatinUI::OnOpacityChanged(int value)
{
    // The slider's maximum goes along as the full scale, so 50 out of 100 means half.
    EffectForm::editOpacity<Satin>(m_session, value, ui->slOpacity->maximum(), true);
}

void SatinUI::OnColorChanged(DataStorage::ColorExchange color)
{
    // color is inherited, so this is a pointer to a member of the base block, not of SatinParams
    // itself.
    EffectForm::editField<Satin>(m_session, &SatinParams::color, color, true);
}

void SatinUI::OnDistanceChanged(int value)
{
    EffectForm::editField<Satin>(m_session, &SatinParams::Distance, value, true);
}

void SatinUI::OnAngleChanged(int value)
{
    EffectForm::editField<Satin>(m_session, &SatinParams::Angle, value, true);
}

void SatinUI::OnSizeChanged(int value)
{
    EffectForm::editField<Satin>(m_session, &SatinParams::Size, value, true);
}

void SatinUI::OnInvertChanged(int state)
{
    // Only Qt::Checked (2) counts as on; a partial state (1) would be stored as false.
    EffectForm::editField<Satin>(m_session, &SatinParams::Invert, state == Qt::Checked, true);
}

void SatinUI::OnDefaultPressed()
{
    // The defaults come from the initialisers in SatinParams: distance 10, angle 45, size 10,
    // invert off.
    EffectForm::restoreDefaults<Satin>(*this, m_session, SatinParams());
}

} // namespace Nurvo::Document

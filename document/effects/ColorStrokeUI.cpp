/*
 * Lays out the colour stroke panel and writes each control's value into the matching field of the
 * edited effect. The constructor makes the widgets, fills the position box, then connects sliders,
 * swatch, blend modes and button in one call. From there start opens the session and shows the
 * effect, the slots edit through m_session, and accept ends it. A new control needs a widget, a
 * line in ParamsToUI and a slot, or it will not show or will not store its value.
 */
#include "document/effects/ColorStrokeUI.h"

#include "document/combiner/LayerCombiner.h"
#include "document/effects/ColorStroke.h"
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
#include <QSignalBlocker>

// The form of the colour stroke panel, a plain record of the widgets its setupUi makes.
class Ui_ColorStrokeUIClass
{
public:
    QGroupBox* groupBox_ColorStroke = nullptr;
    QGridLayout* gridLayout_2 = nullptr;
    QLabel* label = nullptr;
    QComboBox* cbBlendMode = nullptr;
    // Holds the stroke's colour: ParamsToUI and OnColorChanged tie it to ColorStrokeParams::color.
    Nurvo::GUI::ColorWidget* satinColor = nullptr;
    Nurvo::GUI::Param* slOpacity = nullptr;
    Nurvo::GUI::Param* slSize = nullptr;
    Nurvo::GUI::Param* slSmooth = nullptr;
    Nurvo::GUI::Param* slBorder = nullptr;
    QLabel* label_2 = nullptr;
    QComboBox* cbPosition = nullptr;
    QPushButton* btnDefault = nullptr;

    void setupUi(QWidget* form)
    {
        using namespace Nurvo::Document;
        const EffectForm::Skeleton s =
            EffectForm::build(form, "ColorStrokeUIClass", 252, 178, "groupBox_ColorStroke");
        groupBox_ColorStroke = s.groupBox;
        gridLayout_2 = s.grid;
        // The helper fills in label as well; retranslateUi relies on it.
        cbBlendMode = EffectForm::blendModeRow(s, label, 1);
        satinColor = EffectForm::swatch(s.groupBox, "satinColor");
        s.grid->addWidget(satinColor, 0, 2);
        slOpacity = EffectForm::param(s, "slOpacity", 3);
        slSize = EffectForm::param(s, "slSize", 4);
        slSmooth = EffectForm::param(s, "slSmooth", 5);
        slBorder = EffectForm::param(s, "slBorder", 6);
        label_2 = EffectForm::named(new QLabel(s.groupBox), "label_2");
        s.grid->addWidget(label_2, 7, 0);
        cbPosition = EffectForm::itemCombo(s, "cbPosition");
        // The combo is placed in the grid here, beside its label in row 7.
        s.grid->addWidget(cbPosition, 7, 1);
        btnDefault = EffectForm::defaultRow(s, 8);
        // Comes after all the widgets exist, since it sets their texts without testing for null.
        retranslateUi(form);
        QMetaObject::connectSlotsByName(form);
    }

    void retranslateUi(QWidget*)
    {
        groupBox_ColorStroke->setTitle(QCoreApplication::translate("ColorStrokeUIClass", "Color Stroke"));
        label->setText(QCoreApplication::translate("ColorStrokeUIClass", "Blend Mode"));
        (void)QT_TRANSLATE_NOOP("ColorStrokeUIClass", "HINT_ComponentCurrentColor");
        Nurvo::Document::EffectForm::retranslateSwatch(satinColor, "ColorStrokeUIClass");
        slOpacity->setText(QCoreApplication::translate("ColorStrokeUIClass", "Opacity"));
        slSize->setText(QCoreApplication::translate("ColorStrokeUIClass", "Size"));
        slSmooth->setText(QCoreApplication::translate("ColorStrokeUIClass", "Smooth"));
        slBorder->setText(QCoreApplication::translate("ColorStrokeUIClass", "Border"));
        label_2->setText(QCoreApplication::translate("ColorStrokeUIClass", "Position"));
        btnDefault->setText(QCoreApplication::translate("ColorStrokeUIClass", "Default"));
    }
};

namespace Nurvo::Document {

ColorStrokeUI::ColorStrokeUI(const LayerEffect::DataPointers& target, QWidget* parent)
    : QWidget(parent), ui(new Ui_ColorStrokeUIClass), m_session(target)
{
    ui->setupUi(this);
    {
        // Filled quietly: building the panel calls no slot.
        const QSignalBlocker quiet(ui->cbPosition);
        // Each item carries the stored Position value as its data, and ParamsToUI finds the item
        // by that value. The texts are set here once; retranslateUi does not touch them.
        ui->cbPosition->addItem(QCoreApplication::translate("StrokeEffect", "Inner"), 0);
        ui->cbPosition->addItem(QCoreApplication::translate("StrokeEffect", "Center"), 1);
        ui->cbPosition->addItem(QCoreApplication::translate("StrokeEffect", "Outer"), 2);
    }
    // Each slider row gives its range and its slot. The ranges for size, smoothing and border
    // equal the limits shapeOf clamps to in the effect, so a value set here is drawn as it reads.
    // The slots are named in text, so a renamed slot or changed argument type is not caught by the
    // compiler.
    EffectForm::connectPanel(this, ui->cbBlendMode,
                             {{ui->slOpacity, 0, 100, SLOT(OnOpacityChanged(int))},
                              {ui->slSize, 1, 200, SLOT(OnSizeChanged(int))},
                              {ui->slSmooth, 0, 50, SLOT(OnSmoothChanged(int))},
                              {ui->slBorder, 1, 99, SLOT(OnBorderChanged(int))}},
                             {{ui->satinColor, SLOT(OnColorChanged(Nurvo::DataStorage::ColorExchange))}},
                             ui->btnDefault);
    // The position box is connected apart from the call above, and after its items are in.
    connect(ui->cbPosition, SIGNAL(currentIndexChanged(int)), this, SLOT(OnPositionChanged(int)));
}

ColorStrokeUI::~ColorStrokeUI()
{
    // Frees the record of pointers; the widgets themselves are left to the QWidget base.
    delete ui;
}

void ColorStrokeUI::ParamsToUI(const ColorStrokeParams& params)
{
    EffectForm::showCombiner(ui->cbBlendMode, ui->slOpacity, params.combiner.get());
    ui->satinColor->setColor(params.color);
    ui->slSize->setValue(params.Size);
    ui->slSmooth->setValue(params.Smooth);
    ui->slBorder->setValue(params.Border);
    // For a position that is not listed findData gives -1, and setCurrentIndex(-1) shows an empty
    // box rather than a wrong entry.
    ui->cbPosition->setCurrentIndex(ui->cbPosition->findData(params.Position));
}

void ColorStrokeUI::start(WorkSpace* workSpace)
{
    EffectForm::start<ColorStroke>(*this, m_session, workSpace);
}

void ColorStrokeUI::accept(bool ok)
{
    m_session.finish(ok);
}

void ColorStrokeUI::OnBlendModeChanged(int index)
{
    EffectForm::editMode<ColorStroke>(m_session, ui->cbBlendMode, index, true);
}

void ColorStrokeUI::OnOpacityChanged(int value)
{
    // Opacity belongs to the combiner, not to a field of the parameters, so it goes through its
    // own helper together with the slider's maximum, 100 here.
    EffectForm::editOpacity<ColorStroke>(m_session, value, ui->slOpacity->maximum(), true);
}

void ColorStrokeUI::OnColorChanged(DataStorage::ColorExchange color)
{
    EffectForm::editField<ColorStroke>(m_session, &ColorStrokeParams::color, color, true);
}

void ColorStrokeUI::OnSizeChanged(int value)
{
    EffectForm::editField<ColorStroke>(m_session, &ColorStrokeParams::Size, value, true);
}

void ColorStrokeUI::OnSmoothChanged(int value)
{
    EffectForm::editField<ColorStroke>(m_session, &ColorStrokeParams::Smooth, value, true);
}

void ColorStrokeUI::OnBorderChanged(int value)
{
    EffectForm::editField<ColorStroke>(m_session, &ColorStrokeParams::Border, value, true);
}

void ColorStrokeUI::OnPositionChanged(int index)
{
    // The index is a row of the box, while the effect stores the row's data. The two agree now
    // because the items were added in the order 0, 1, 2; reordering the rows must leave their data
    // alone.
    EffectForm::editItem<ColorStroke>(m_session, ui->cbPosition, index, &ColorStrokeParams::Position, true);
}

void ColorStrokeUI::OnDefaultPressed()
{
    // Freshly made parameters are the defaults: size 10, smoothing 0, border 10, position 1
    // (centre), in black.
    EffectForm::restoreDefaults<ColorStroke>(*this, m_session, ColorStrokeParams());
}

} // namespace Nurvo::Document

#include "document/effects/EffectPanelForm.h"

#include "document/combiner/LayerCombiner.h"
#include "gui/colour/ColorWidget.h"
#include "gui/params/Param.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace Nurvo::Document::EffectForm {

Skeleton build(QWidget* form, const char* formClass, int width, int height, const char* groupBoxName,
               bool gridTop)
{
    const QString name = QLatin1String(formClass);
    if (form->objectName().isEmpty())
        form->setObjectName(name);
    form->resize(width, height);
    QString title = name;
    if (title.endsWith(QLatin1String("Class")))
        title.chop(5);
    form->setWindowTitle(title);

    Skeleton s;
    s.groupBox = named(new QGroupBox(form), groupBoxName);
    if (gridTop) {
        auto* top = named(new QGridLayout(form), "gridLayout");
        top->setSpacing(4);
        top->setContentsMargins(4, 4, 4, 4);
        top->addWidget(s.groupBox, 0, 0);
    } else {
        auto* top = named(new QVBoxLayout(form), "verticalLayout");
        top->setSpacing(4);
        top->setContentsMargins(4, 4, 4, 4);
        top->addWidget(s.groupBox);
    }
    s.grid = named(new QGridLayout(s.groupBox), "gridLayout_2");
    s.grid->setSpacing(4);
    s.grid->setContentsMargins(4, 4, 4, 4);
    return s;
}

QComboBox* blendModeRow(const Skeleton& s, QLabel*& label, int columnSpan)
{
    label = named(new QLabel(s.groupBox), "label");
    s.grid->addWidget(label, 0, 0);
    auto* box = named(new QComboBox(s.groupBox), "cbBlendMode");
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    box->setIconSize(QSize(0, 0));
    s.grid->addWidget(box, 0, 1, 1, columnSpan);
    return box;
}

GUI::ColorWidget* swatch(QWidget* parent, const char* name)
{
    auto* w = named(new GUI::ColorWidget(parent), name);
    w->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    w->setMinimumSize(40, 20);
    w->setCursor(Qt::PointingHandCursor);
    // One left click opens the dialog; a right click keeps the colour.
    w->clickMode = 0;
    w->clearable = false;
    return w;
}

GUI::Param* param(const Skeleton& s, const char* name, int row, int span)
{
    auto* p = named(new GUI::Param(s.groupBox), name);
    s.grid->addWidget(p, row, 0, 1, span);
    return p;
}

void connectValue(GUI::Param* control, QObject* receiver, const char* slot)
{
    QObject::connect(control, SIGNAL(valueChanged(int)), receiver, slot);
    QObject::connect(control, SIGNAL(finalizedValue(int)), receiver, slot);
}

void connectPanel(QWidget* panel, QComboBox* blendMode, std::initializer_list<NumericControl> controls,
                  std::initializer_list<SwatchControl> swatches, QPushButton* defaultButton)
{
    LayerCombiner::ModesToComboBox(blendMode, false, true, LayerCombiner::Normal);
    for (const NumericControl& c : controls)
        c.control->setRange(c.minimum, c.maximum);
    QObject::connect(blendMode, SIGNAL(currentIndexChanged(int)), panel, SLOT(OnBlendModeChanged(int)));
    for (const SwatchControl& s : swatches)
        QObject::connect(s.swatch, SIGNAL(colorChanged(Nurvo::DataStorage::ColorExchange)), panel, s.slot);
    for (const NumericControl& c : controls)
        connectValue(c.control, panel, c.slot);
    QObject::connect(defaultButton, SIGNAL(pressed()), panel, SLOT(OnDefaultPressed()));
}

QComboBox* itemCombo(const Skeleton& s, const char* name)
{
    auto* box = named(new QComboBox(s.groupBox), name);
    box->setIconSize(QSize(0, 0));
    return box;
}

QPushButton* defaultRow(const Skeleton& s, int spacerRow)
{
    s.grid->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), spacerRow, 0);
    auto* row = named(new QHBoxLayout(), "horizontalLayout");
    row->setSpacing(6);
    QMargins m = row->contentsMargins();
    m.setTop(0);
    row->setContentsMargins(m);
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto* button = named(new QPushButton(s.groupBox), "btnDefault");
    row->addWidget(button);
    s.grid->addLayout(row, spacerRow + 1, 0, 1, 3);
    return button;
}

void retranslateSwatch(GUI::ColorWidget* swatch, const char* context)
{
    swatch->setStatusTip(QCoreApplication::translate(context, "HINT_ComponentCurrentColor"));
}

int modeOf(const LayerCombiner* combiner)
{
    return combiner ? int(combiner->Mode()) : int(LayerCombiner::Normal);
}

float opacityOf(const LayerCombiner* combiner)
{
    return combiner ? combiner->Opacity() : 1.0f;
}

float opacityFrom(int value, int maximum)
{
    return maximum > 0 ? std::clamp(float(value) / float(maximum), 0.0f, 1.0f) : 1.0f;
}

void setMode(shared_ptr<LayerCombiner>& combiner, int mode)
{
    if (!combiner)
        combiner = shared_ptr<LayerCombiner>(new LayerCombiner());
    combiner.ExclusiveData()->SetMode(LayerCombiner::eMode(mode));
}

void setOpacity(shared_ptr<LayerCombiner>& combiner, float opacity)
{
    if (!combiner)
        combiner = shared_ptr<LayerCombiner>(new LayerCombiner());
    combiner.ExclusiveData()->SetOpacityCoeff(opacity);
}

void showCombiner(QComboBox* mode, GUI::Param* opacity, const LayerCombiner* combiner)
{
    mode->setCurrentIndex(mode->findData(modeOf(combiner)));
    if (opacity)
        opacity->setValue(int(std::lround(double(opacityOf(combiner)) * opacity->maximum())));
}

bool itemData(const QComboBox* box, int index, int& value)
{
    if (index < 0 || index >= box->count())
        return false;
    bool ok = false;
    value = box->itemData(index).toInt(&ok);
    return ok;
}

} // namespace Nurvo::Document::EffectForm

/*
 * Edits the hue, saturation and lightness shifts of a Hue/Saturation adjustment, one range at a
 * time, with a second colour strip that shows what the edits do to the spectrum. start opens the
 * edit session, builds the controls and loads the adjustment's values into m_params, the working
 * copy. A control's slot converts its units into m_params and emits DefferedUpdate;
 * OnLayerInvalidate then writes the copy into the session and refreshes the lookup table behind
 * the result strip. ParamsToUI goes the other way with signals blocked, so loading values is not
 * taken for an edit. accept ends the session.
 */
#include "document/adjustments/Adj_HueSaturationUI.h"

#include "datastorage/plane/PixelPlane.h"
#include "document/adjustments/HueSaturationSlider.h"
#include "gui/params/Param.h"
#include "gui/params/TrueSpinBox.h"
#include "services/SignalBlocker.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>

// Holds plain pointers to the controls, null until setupUi has run. The widgets are children of
// the form, which deletes them, so destroying this object frees none of them.
class Ui_Adj_HueSaturationUIClass
{
public:
    QVBoxLayout* verticalLayout_3 = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QComboBox* cbMode = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    Nurvo::GUI::Param* paramHue = nullptr;
    Nurvo::GUI::Param* paramSaturation = nullptr;
    Nurvo::GUI::Param* paramLightness = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    QLabel* lblOriginColors = nullptr;
    Nurvo::GUI::HueSaturationSlider* rangeSelector = nullptr;
    QLabel* lblResultColors = nullptr;

    void setupUi(QWidget* form)
    {
        if (form->objectName().isEmpty())
            form->setObjectName(QStringLiteral("Adj_HueSaturationUIClass"));
        form->resize(260, 160);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(form->sizePolicy().hasHeightForWidth());
        form->setSizePolicy(policy);
        verticalLayout_3 = new QVBoxLayout(form);
        verticalLayout_3->setSpacing(2);
        verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
        verticalLayout_3->setContentsMargins(4, 4, 4, 0);
        horizontalLayout_2 = new QHBoxLayout();
        horizontalLayout_2->setSpacing(5);
        horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
        cbMode = new QComboBox(form);
        cbMode->setObjectName(QStringLiteral("cbMode"));
        horizontalLayout_2->addWidget(cbMode);
        horizontalLayout_2->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
        verticalLayout_3->addLayout(horizontalLayout_2);
        verticalLayout = new QVBoxLayout();
        verticalLayout->setSpacing(2);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        int left, top, right, bottom;
        verticalLayout->getContentsMargins(&left, &top, &right, &bottom);
        // Replaces the top margin alone; the other three keep the values just read from the
        // layout.
        verticalLayout->setContentsMargins(left, 0, right, bottom);
        paramHue = new Nurvo::GUI::Param(form);
        paramHue->setObjectName(QStringLiteral("paramHue"));
        verticalLayout->addWidget(paramHue);
        paramSaturation = new Nurvo::GUI::Param(form);
        paramSaturation->setObjectName(QStringLiteral("paramSaturation"));
        verticalLayout->addWidget(paramSaturation);
        paramLightness = new Nurvo::GUI::Param(form);
        paramLightness->setObjectName(QStringLiteral("paramLightness"));
        verticalLayout->addWidget(paramLightness);
        verticalLayout_3->addLayout(verticalLayout);
        verticalLayout_2 = new QVBoxLayout();
        verticalLayout_2->setSpacing(2);
        verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
        verticalLayout_2->getContentsMargins(&left, &top, &right, &bottom);
        verticalLayout_2->setContentsMargins(left, 3, right, bottom);
        lblOriginColors = new QLabel(form);
        lblOriginColors->setObjectName(QStringLiteral("lblOriginColors"));
        lblOriginColors->setMinimumSize(QSize(0, 8));
        verticalLayout_2->addWidget(lblOriginColors);
        rangeSelector = new Nurvo::GUI::HueSaturationSlider(form);
        rangeSelector->setObjectName(QStringLiteral("rangeSelector"));
        rangeSelector->setMinimumSize(QSize(0, 8));
        verticalLayout_2->addWidget(rangeSelector);
        lblResultColors = new QLabel(form);
        lblResultColors->setObjectName(QStringLiteral("lblResultColors"));
        lblResultColors->setMinimumSize(QSize(0, 8));
        verticalLayout_2->addWidget(lblResultColors);
        verticalLayout_3->addLayout(verticalLayout_2);
        QMetaObject::connectSlotsByName(form);
    }
};

namespace Nurvo::Document {

namespace {

using HS = Adjustment_HueSaturation;

constexpr double kPi = 3.141592653589793;
constexpr float kPiF = 3.1415927f;
// The strips have one column per table entry, so a column number is also an index into the table.
constexpr int kStrip = HS::TableSize;

// The order must match the ranges array: entry i names ranges[i]. The texts are marked for
// translation here and looked up in retranslate, under the same "Adj_HueSaturation" context.
const char* const kRecords[HS::RangeCount] = {
    QT_TRANSLATE_NOOP("Adj_HueSaturation", "Master"),   QT_TRANSLATE_NOOP("Adj_HueSaturation", "Reds"),
    QT_TRANSLATE_NOOP("Adj_HueSaturation", "Yellows"),  QT_TRANSLATE_NOOP("Adj_HueSaturation", "Greens"),
    QT_TRANSLATE_NOOP("Adj_HueSaturation", "Cyans"),    QT_TRANSLATE_NOOP("Adj_HueSaturation", "Blues"),
    QT_TRANSLATE_NOOP("Adj_HueSaturation", "Magentas"),
};

bool changed(float a, float b)
{
    // Written as a negated comparison so that a NaN on either side counts as a change.
    return !(std::fabs(a - b) <= 1e-6f);
}

// The colour under the hue control's handle at c degrees (0 .. 360): red, yellow, green, cyan, blue,
// magenta and red again at every 60.
QColor hueColour(int c)
{
    // Truncates to an 8-bit component: c = 30 gives 30 / 60 = 0.5, then 127, so the colour is
    // (255, 127, 0).
    const auto part = [](float v) { return int(v * 255.0f); };
    const float x = float(c);
    if (c <= 60)
        return QColor(255, part(x / 60.0f), 0);
    if (c <= 120)
        return QColor(part(1.0f - (x - 60.0f) / 60.0f), 255, 0);
    if (c <= 180)
        return QColor(0, 255, part((x - 120.0f) / 60.0f));
    if (c <= 240)
        return QColor(0, part(1.0f - (x - 180.0f) / 60.0f), 255);
    if (c <= 300)
        return QColor(part((x - 240.0f) / 60.0f), 0, 255);
    return QColor(255, 0, part(1.0f - (x - 300.0f) / 60.0f));
}

float unit(float v)
{
    return v < 0 ? 0.0f : v > 1 ? 1.0f : v;
}

// A strip of 1025 columns, each one colour.
QPixmap stripOf(const std::function<QColor(int)>& colourAt)
{
    QPixmap pixmap(kStrip, 8);
    QPainter painter(&pixmap);
    for (int i = 0; i < kStrip; ++i) {
        painter.setPen(colourAt(i));
        // The line ends one row below the 8-pixel pixmap; the extra point is clipped.
        painter.drawLine(i, 0, i, 8);
    }
    return pixmap;
}

} // namespace

Adj_HueSaturationUI::Adj_HueSaturationUI(const AdjustLayer* layer)
    : ui(new Ui_Adj_HueSaturationUIClass), m_session(layer)
{}

Adj_HueSaturationUI::~Adj_HueSaturationUI()
{
    // Frees the pointer holder; the controls themselves go later, with the QWidget base that owns
    // them.
    delete ui;
}

// Picks the range to open the panel on: the first with a shift of more than 1e-6 in any of its
// three values. Angles are not looked at, so a range whose limits alone were moved does not count.
// With no shift at all the result is 0, Master.
int Adj_HueSaturationUI::FirstActiveRange(const HS::sParams& params)
{
    for (int i = 0; i < HS::RangeCount; ++i) {
        const HS::sRange& r = params.ranges[std::size_t(i)];
        if (std::fabs(r.hue) > 1e-6f || std::fabs(r.saturation) > 1e-6f || std::fabs(r.lightness) > 1e-6f)
            return i;
    }
    return 0;
}

// Builds and configures the controls. Call it once for a panel, before anything that touches the
// controls, since the pointers in ui are null until then.
void Adj_HueSaturationUI::SetupUI(bool wrap)
{
    ui->setupUi(this);
    if (wrap)
        Adjustment::WrapWithGroup(this, AdjustmentHueSaturation, SLOT(OnRestoreDefaults()));
    {
        SignalBlocker quiet(ui->cbMode);
        ui->cbMode->clear();
        ui->cbMode->setIconSize(QSize(0, 0));
        // The range index is stored as item data, which OnComboBoxChanged and ParamsToUI use to
        // translate between items and ranges. The texts stay empty until retranslate fills them.
        for (int i = 0; i < HS::RangeCount; ++i)
            ui->cbMode->addItem(QString(), i);
    }
    retranslate();
    for (QLabel* strip : {ui->lblOriginColors, ui->lblResultColors}) {
        // An explicit minimum width replaces the label's own size hint, so the 1025-column pixmap
        // does not force the panel to that width; scaled contents then fit the strip to the label.
        strip->setMinimumWidth(250);
        strip->setMaximumHeight(8);
        strip->setScaledContents(true);
    }
    {
        SignalBlocker quiet({ui->paramHue, ui->paramSaturation, ui->paramLightness});
        ui->paramHue->setRange(-180, 180);
        // Seven evenly ordered stops over -180 .. 180, red at both ends and cyan in the middle,
        // matching hueColour(value + 180).
        const QColor hues[] = {Qt::red, Qt::yellow, Qt::green, Qt::cyan, Qt::blue, Qt::magenta, Qt::red};
        ui->paramHue->setColors(hues, 7);
        ui->paramSaturation->setRange(-100, 100);
        ui->paramSaturation->set2Colors(Qt::darkGray, Qt::red);
        ui->paramLightness->setRange(-100, 100);
        ui->paramLightness->set2Colors(Qt::black, Qt::white);
    }
    connect(ui->cbMode, SIGNAL(currentIndexChanged(int)), this, SLOT(OnComboBoxChanged(int)));
    for (GUI::Param* p : {ui->paramHue, ui->paramSaturation, ui->paramLightness}) {
        connect(p, SIGNAL(valueChanged(int)), this, SLOT(OnParamChanged(int)));
        // The control is silent when a typed value leaves its slider on the same pixel; the spin
        // box is not, so no entered value is lost. Repeats are equal values and change nothing.
        connect(p->spinBox(), SIGNAL(valueChanged(int)), this, SLOT(OnParamChanged(int)));
    }
    // A panel that is already on screen has had its show event before the strips existed, so the
    // spectrum is drawn here; otherwise showEvent does it.
    if (isVisible())
        drawSpectrum();
    // Queued, so OnRangeChanged runs from the event loop and reads the positions as they are at
    // that moment.
    connect(ui->rangeSelector, SIGNAL(defferedValueChanged()), this, SLOT(OnRangeChanged()), Qt::QueuedConnection);
}

void Adj_HueSaturationUI::retranslate()
{
    {
        SignalBlocker quiet(ui->cbMode);
        for (int i = 0; i < HS::RangeCount && i < ui->cbMode->count(); ++i)
            ui->cbMode->setItemText(i, QCoreApplication::translate("Adj_HueSaturation", kRecords[i]));
    }
    ui->paramHue->setText(QCoreApplication::translate("Adj_HueSaturation", "Hue"));
    ui->paramSaturation->setText(QCoreApplication::translate("Adj_HueSaturation", "Saturation"));
    ui->paramLightness->setText(QCoreApplication::translate("Adj_HueSaturation", "Lighness"));
}

void Adj_HueSaturationUI::start(WorkSpace* ws)
{
    // The session must be open before current() is asked for the adjustment. If that is not a
    // Hue/Saturation adjustment, m_params keeps the values it had.
    m_session.begin(ws);
    SetupUI(true);
    if (const auto* a = dynamic_cast<const HS*>(m_session.current()))
        m_params = a->params;
    connect(this, SIGNAL(DefferedUpdate()), this, SLOT(OnLayerInvalidate()));
    // Has to come after m_params is loaded and before ParamsToUI, which shows the range m_index
    // names.
    m_index = FirstActiveRange(m_params);
    ParamsToUI();
}

void Adj_HueSaturationUI::ParamsToUI() const
{
    const HS::sRange& r = m_params.ranges[std::size_t(m_index)];
    {
        // Both the control and its spin box are connected to OnParamChanged, so both are blocked.
        // Otherwise loading would write rounded values back: a hue of 0.5 radians shows as 29
        // degrees, which would return as about 0.506.
        SignalBlocker quiet({ui->paramHue, ui->paramSaturation, ui->paramLightness, ui->paramHue->spinBox(),
                             ui->paramSaturation->spinBox(), ui->paramLightness->spinBox()});
        ui->paramHue->setValue(int(std::lround(double(r.hue) * 180.0 / kPi)));
        ui->paramSaturation->setValue(int(std::lround(double(r.saturation) * 100.0)));
        ui->paramLightness->setValue(int(std::lround(double(r.lightness) * 100.0)));
    }
    {
        SignalBlocker quiet(ui->rangeSelector);
        // Master has no angle limits to edit, so its selector is switched off.
        if (m_index == 0) {
            ui->rangeSelector->turnOff();
        } else {
            std::array<float, 4> p{};
            for (std::size_t m = 0; m < 4; ++m)
                p[m] = unit(float(double(r.angles[m]) / (2.0 * kPi) + 0.5));
            ui->rangeSelector->setPositions(p);
            ui->rangeSelector->turnOn();
        }
    }
    SignalBlocker quiet(ui->cbMode);
    ui->cbMode->setCurrentIndex(ui->cbMode->findData(m_index));
}

void Adj_HueSaturationUI::OnComboBoxChanged(int item)
{
    // With no current item (-1) the data is an invalid variant, which converts to 0, so Master is
    // chosen.
    const int index = ui->cbMode->itemData(item).toInt();
    if (index < 0 || index >= HS::RangeCount)
        return;
    m_index = index;
    ParamsToUI();
}

void Adj_HueSaturationUI::OnParamChanged(int value)
{
    const QObject* from = sender();
    // Treats a spin box as its owning control, so the branches below need to tell just three
    // senders apart.
    for (GUI::Param* p : {ui->paramHue, ui->paramSaturation, ui->paramLightness})
        if (from == p->spinBox())
            from = p;
    if (from == ui->paramHue) {
        // Done before the check for a change, so the saturation gradient follows the hue handle
        // even when the stored value stays the same. A value of -60 becomes 120, which is green.
        ui->paramSaturation->set2Colors(Qt::darkGray, hueColour(value + 180));
        // Degrees to radians, limited to one half turn either way: 90 is stored as about 1.5708.
        const float h = float(std::max(-double(kPiF), std::min(double(kPiF), double(value) * 0.017453292519943295)));
        if (!changed(record().hue, h))
            return;
        record().hue = h;
        emit DefferedUpdate();
    } else if (from == ui->paramSaturation || from == ui->paramLightness) {
        const float v = std::max(-1.0f, std::min(1.0f, float(value) / 100.0f));
        float& field = from == ui->paramSaturation ? record().saturation : record().lightness;
        if (!changed(field, v))
            return;
        field = v;
        emit DefferedUpdate();
    }
}

void Adj_HueSaturationUI::OnRangeChanged()
{
    if (m_index == 0)
        return;
    const std::array<float, 4>& p = ui->rangeSelector->positions();
    for (std::size_t m = 0; m < 4; ++m)
        record().angles[m] = float(double(p[m] + p[m]) * kPi - kPi);
    emit DefferedUpdate();
}

void Adj_HueSaturationUI::OnRestoreDefaults()
{
    if (m_params == HS::sParams())
        return;
    m_params = HS::sParams();
    // Loads the controls silently, so the reset is announced once, by the signal below, and the
    // range being shown stays selected.
    ParamsToUI();
    emit DefferedUpdate();
}

// Hands m_params to the session. Equal parameters return early, so a notification without a real
// difference makes no edit.
void Adj_HueSaturationUI::OnLayerInvalidate()
{
    const auto* now = dynamic_cast<const HS*>(m_session.current());
    if (!now || now->params == m_params)
        return;
    const HS::sParams p = m_params;
    // The lambda holds its own copy of the parameters. Its static_cast relies on the dynamic_cast
    // above having found a Hue/Saturation adjustment.
    m_session.change([p](Adjustment& a) { static_cast<HS&>(a).params = p; });
    SmartPtr<HS::sPrecalcParams> table = m_buffers.Get<HS::sPrecalcParams>(QStringLiteral("HueSaturation"));
    // The table is rebuilt, and the strip redrawn from it, when a table exists and was made for
    // other parameters. The parameters are assigned first because Create receives nothing but the
    // table.
    if (table && table->params != m_params) {
        table->params = m_params;
        Create(*table);
        UpdateColorsImage();
    }
}

void Adj_HueSaturationUI::accept(bool ok)
{
    m_session.finish(ok);
}

void Adj_HueSaturationUI::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    drawSpectrum();
}

void Adj_HueSaturationUI::drawSpectrum()
{
    // Before SetupUI there are no strips; once drawn the spectrum stays.
    if (!ui->lblOriginColors || !ui->lblOriginColors->pixmap(Qt::ReturnByValue).isNull())
        return;
    const QPixmap spectrum = stripOf([](int i) {
        QColor c;
        c.setHslF(double(float(i) / float(kStrip)), 1.0, 0.5, 1.0);
        return c;
    });
    ui->lblOriginColors->setPixmap(spectrum);
    ui->lblResultColors->setPixmap(spectrum);
}

// Redraws the result strip by applying each table entry's shift to the fully saturated colour of
// its column. Without a table, or before the controls exist, the strip is left as it is.
void Adj_HueSaturationUI::UpdateColorsImage()
{
    SmartPtr<HS::sPrecalcParams> table = m_buffers.Get<HS::sPrecalcParams>(QStringLiteral("HueSaturation"));
    if (!table || !ui->lblResultColors)
        return;
    ui->lblResultColors->setPixmap(stripOf([&table](int i) {
        const HueSaturationShift& e = table->table[std::size_t(i)];
        // The column's own hue, 0 .. 1 over columns 0 .. 1024, plus the shift as a fraction of a
        // turn. A shift of pi/2 at column 1024 gives 1.25, which wraps to 0.25. One turn is taken
        // off or added at most; unit clamps what is still outside.
        float hue = float(double(e.hue / (2.0f * kPiF)) + double(float(i) * (1.0f / 1024.0f)));
        if (hue > 1)
            hue -= 1;
        if (hue < 0)
            hue += 1;
        // Zero shifts give saturation 1 and lightness 0.5, the pure spectrum colour. A saturation
        // entry of -1 leaves about 0.29, and a lightness entry of 1 gives white.
        const float s = unit(e.saturation * 0.70710677f + 1.0f);
        const float l = unit(e.lightness * 0.5f + 0.5f);
        QColor c;
        c.setHslF(double(unit(hue)), double(s), double(l), 1.0);
        return c;
    }));
}

} // namespace Nurvo::Document

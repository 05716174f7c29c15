/*
 * Shows a histogram picture above a threshold slider and passes the chosen value to an adjustment
 * edit session. start() opens the session, builds the widgets, loads m_threshold and then measures
 * the image that the session offers as its statistics source, filling m_stats for the drawing. A
 * finished slider change updates m_threshold and emits DefferedUpdate; its slot writes the value
 * to the adjustment if it differs. The statistics are not taken again when the threshold changes.
 */
#include "document/adjustments/Adj_ThresholdUI.h"

#include "datastorage/plane/PixelPlane.h"
#include "datastorage/pyramid/DataPyramid.h"
#include "datastorage/pyramid/PyramidLevel.h"
#include "document/adjust/AdjustLayer.h"
#include "document/adjustments/Adjustment_Threshold.h"
#include "document/workspace/WorkSpace.h"
#include "gui/PostFilter.h"
#include "gui/params/Param.h"

#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include <algorithm>

class Ui_Adj_ThresholdUIClass
{
public:
    QVBoxLayout* verticalLayout = nullptr;
    QLabel* vImage = nullptr;
    Nurvo::GUI::Param* vThreshold = nullptr;

    void setupUi(QWidget* form)
    {
        if (form->objectName().isEmpty())
            form->setObjectName(QStringLiteral("Adj_ThresholdUIClass"));
        form->resize(266, 153);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(form->sizePolicy().hasHeightForWidth());
        form->setSizePolicy(policy);
        verticalLayout = new QVBoxLayout(form);
        verticalLayout->setSpacing(4);
        verticalLayout->setContentsMargins(2, 2, 2, 2);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        verticalLayout->setContentsMargins(4, 2, 4, 2);
        vImage = new QLabel(form);
        vImage->setObjectName(QStringLiteral("vImage"));
        // Leaves room for the 256 by 128 histogram plus a one pixel frame on each side: 256 + 2 =
        // 258 and 128 + 2 = 130.
        vImage->setMinimumSize(QSize(258, 130));
        vImage->setFrameShape(QFrame::Panel);
        vImage->setScaledContents(true);
        verticalLayout->addWidget(vImage);
        vThreshold = new Nurvo::GUI::Param(form);
        vThreshold->setObjectName(QStringLiteral("vThreshold"));
        QSizePolicy fixed(QSizePolicy::Preferred, QSizePolicy::Fixed);
        fixed.setHeightForWidth(vThreshold->sizePolicy().hasHeightForWidth());
        vThreshold->setSizePolicy(fixed);
        verticalLayout->addWidget(vThreshold);
        retranslateUi(form);
        QMetaObject::connectSlotsByName(form);
    }

    void retranslateUi(QWidget*)
    {
        vThreshold->setText(QCoreApplication::translate("Adj_ThresholdUIClass", "Threshold"));
    }
};

namespace Nurvo::Document {

using namespace DataStorage;

namespace {
constexpr int kDefault = 50;
} // namespace

Adj_ThresholdUI::Adj_ThresholdUI(const AdjustLayer* layer) : ui(new Ui_Adj_ThresholdUIClass), m_session(layer)
{}

Adj_ThresholdUI::~Adj_ThresholdUI()
{
    delete ui;
}

void Adj_ThresholdUI::SetupUI(bool wrap)
{
    ui->setupUi(this);
    if (wrap)
        Adjustment::WrapWithGroup(this, AdjustmentThreshold, SLOT(OnRestoreDefaults()));
    ui->vThreshold->setRange(0, 100);
    // In start() this runs before any statistics exist, so the picture is drawn from an empty
    // m_stats. It stays on show if the session offers no source to measure.
    if (ui->vImage->pixmap(Qt::ReturnByValue).isNull())
        drawHistogram(0);
    connect(ui->vThreshold, SIGNAL(finalizedValue(int)), this, SLOT(OnThresholdChanged(int)));
}

void Adj_ThresholdUI::start(WorkSpace* ws)
{
    m_session.begin(ws);
    SetupUI(true);
    if (const auto* a = dynamic_cast<const Adjustment_Threshold*>(m_session.current()))
        m_threshold = a->threshold;
    connect(this, SIGNAL(DefferedUpdate()), this, SLOT(OnLayerInvalidate()));
    // m_threshold already holds this value, so if the slider reports it back, OnThresholdChanged()
    // returns without an update.
    ui->vThreshold->setValue(m_threshold);
    const AdjustmentEditSession::Source source = m_session.statisticsSource();
    // A plane is preferred over a pyramid level; both go through the same template.
    if (source.plane)
        PrepareStatData(*source.plane);
    else if (source.level)
        PrepareStatData(*source.level);
}

template <class S>
void Adj_ThresholdUI::PrepareStatData(const S& image)
{
    ChannelSet channels = image.channelSet(FilterColor);
    // Read before the set is altered below, so the choice of the drawn channel depends on the
    // image's own colour channels.
    const ColorSpace space = channels.colorSpace();
    // Luminosity is measured as an extra channel for these two spaces, because the switch below
    // draws it for them.
    if (space == ColorSpaceRGB || space == ColorSpaceCMYK)
        channels.addChannel(HistogramData::LuminosityId);
    // An image without colour channels is measured by its special channels instead; the switch
    // then normally falls to its default case and draws the first of them.
    if (channels.isEmpty())
        channels = image.channelSet(FilterSpecial);
    HistogramData histogram;
    histogram.Init(channels, false);
    histogram.Validate(image, nullptr);
    m_stats.clear();
    // A missing entry becomes a default Statistic, so m_stats keeps the length and order of
    // histogram.stats.
    for (const HistogramData::ChannelStatPtr& s : histogram.stats)
        m_stats.push_back(s ? s->stat : HistogramData::Statistic());
    int shown;
    switch (space) {
    case ColorSpaceGray: shown = Gray; break;
    case ColorSpaceRGB:
    case ColorSpaceCMYK: shown = HistogramData::LuminosityId; break;
    case ColorSpaceLab: shown = L; break;
    // With no statistics at all the channel number is 0, which avoids calling front() on an empty
    // vector.
    default: shown = m_stats.empty() ? 0 : int(m_stats.front().id); break;
    }
    drawHistogram(shown);
}

void Adj_ThresholdUI::drawHistogram(int channel)
{
    // The picture has a fixed size; the label stretches it, so resizing the panel needs no new
    // drawing.
    QImage image(256, 128, QImage::Format_ARGB32);
    image.fill(Qt::white);
    GUI::PostFilter::DrawHistogram(image, m_stats, channel, false, Qt::white, Qt::black);
    ui->vImage->setPixmap(QPixmap::fromImage(image));
}

void Adj_ThresholdUI::OnThresholdChanged(int value)
{
    if (value == m_threshold)
        return;
    m_threshold = value;
    emit DefferedUpdate();
}

void Adj_ThresholdUI::OnRestoreDefaults()
{
    if (m_threshold == kDefault)
        return;
    // Set before the slider moves, so a report of 50 from the slider finds nothing changed and the
    // single update is the one emitted below.
    m_threshold = kDefault;
    ui->vThreshold->setValue(kDefault);
    emit DefferedUpdate();
}

void Adj_ThresholdUI::OnLayerInvalidate()
{
    const auto* now = dynamic_cast<const Adjustment_Threshold*>(m_session.current());
    // Equal values end here, so the session gets a change only when the threshold really differs.
    if (!now || now->threshold == m_threshold)
        return;
    // A copy for the lambda, which then does not depend on the panel.
    const int value = m_threshold;
    m_session.change([value](Adjustment& a) { static_cast<Adjustment_Threshold&>(a).threshold = value; });
}

void Adj_ThresholdUI::accept(bool ok)
{
    m_session.finish(ok);
}

void Adj_ThresholdUI::retranslate()
{
    ui->retranslateUi(this);
}

} // namespace Nurvo::Document

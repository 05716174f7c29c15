/*
 * Builds a panel with two sliders and carries their values into an adjustment edit session.
 * start() opens the session, builds the widgets and loads m_sample and m_simple from the current
 * adjustment before showing them. After that, a slider change writes one of the two members and
 * emits DefferedUpdate, whose slot compares the members with the session's adjustment and changes
 * it when they differ. accept() ends the session.
 */
#include "document/adjustments/Adj_PosterizeUI.h"

#include "document/adjustments/Adjustment_Posterize.h"
#include "gui/params/Param.h"

#include <QCoreApplication>
#include <QVBoxLayout>

class Ui_Adj_PosterizeUIClass
{
public:
    QVBoxLayout* verticalLayout = nullptr;
    Nurvo::GUI::Param* vSample = nullptr;
    Nurvo::GUI::Param* vSimple = nullptr;

    void setupUi(QWidget* form)
    {
        if (form->objectName().isEmpty())
            form->setObjectName(QStringLiteral("Adj_PosterizeUIClass"));
        form->resize(200, 36);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(form->sizePolicy().hasHeightForWidth());
        form->setSizePolicy(policy);
        form->setWindowTitle(QStringLiteral("Posterize"));
        verticalLayout = new QVBoxLayout(form);
        verticalLayout->setSpacing(3);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        verticalLayout->setContentsMargins(4, 4, 4, 1);
        vSample = new Nurvo::GUI::Param(form);
        vSample->setObjectName(QStringLiteral("vSample"));
        verticalLayout->addWidget(vSample);
        vSimple = new Nurvo::GUI::Param(form);
        vSimple->setObjectName(QStringLiteral("vSimple"));
        verticalLayout->addWidget(vSimple);
        // Needs both controls to exist already, since it sets their texts through the pointers.
        retranslateUi(form);
        QMetaObject::connectSlotsByName(form);
    }

    void retranslateUi(QWidget*)
    {
        vSample->setText(QCoreApplication::translate("Adj_PosterizeUIClass", "Sample"));
        vSimple->setText(QCoreApplication::translate("Adj_PosterizeUIClass", "Simple"));
    }
};

namespace Nurvo::Document {

namespace {
constexpr int kSample = 32;
constexpr int kSimple = 2;

// Sets a control without its signals, restoring the blocking it had.
void quietly(GUI::Param* control, const std::function<void()>& set)
{
    const bool was = control->blockSignals(true);
    set();
    control->blockSignals(was);
}
} // namespace

Adj_PosterizeUI::Adj_PosterizeUI(const AdjustLayer* layer) : ui(new Ui_Adj_PosterizeUIClass), m_session(layer)
{}

Adj_PosterizeUI::~Adj_PosterizeUI()
{
    // Frees just the holder of pointers; the layout and sliders are children of the panel, so Qt
    // deletes them with it.
    delete ui;
}

void Adj_PosterizeUI::SetupUI(bool wrap)
{
    ui->setupUi(this);
    if (wrap)
        Adjustment::WrapWithGroup(this, AdjustmentPosterize, SLOT(OnRestoreDefaults()));
    // The ranges are in place before ParamsToUI() puts in the real values, so those are set
    // against the final limits.
    quietly(ui->vSample, [this] { ui->vSample->setRange(1, 255); });
    quietly(ui->vSimple, [this] { ui->vSimple->setRange(0, 8); });
    connect(ui->vSample, SIGNAL(valueChanged(int)), this, SLOT(OnParameterChanged(int)));
    connect(ui->vSimple, SIGNAL(valueChanged(int)), this, SLOT(OnParameterChanged(int)));
}

void Adj_PosterizeUI::ParamsToUI() const
{
    quietly(ui->vSample, [this] { ui->vSample->setValue(m_sample); });
    quietly(ui->vSimple, [this] { ui->vSimple->setValue(m_simple); });
}

void Adj_PosterizeUI::start(WorkSpace* ws)
{
    m_session.begin(ws);
    SetupUI(true);
    if (const auto* a = dynamic_cast<const Adjustment_Posterize*>(m_session.current())) {
        m_sample = a->sample;
        m_simple = a->simple;
    }
    // Connected here and not in SetupUI(), so a panel that was set up but never started sends
    // nothing to a session.
    connect(this, SIGNAL(DefferedUpdate()), this, SLOT(OnLayerInvalidate()));
    ParamsToUI();
}

void Adj_PosterizeUI::OnParameterChanged(int value)
{
    // Both sliders share this slot, and sender() tells which member the value belongs to.
    if (sender() == ui->vSample)
        m_sample = value;
    else if (sender() == ui->vSimple)
        m_simple = value;
    emit DefferedUpdate();
}

void Adj_PosterizeUI::OnRestoreDefaults()
{
    if (m_sample == kSample && m_simple == kSimple)
        return;
    m_sample = kSample;
    m_simple = kSimple;
    // The controls are set with signals blocked, so a reset from 10 and 5 to 32 and 2 gives one
    // update holding both values, not two with a mixed pair in between.
    ParamsToUI();
    emit DefferedUpdate();
}

void Adj_PosterizeUI::OnLayerInvalidate()
{
    const auto* now = dynamic_cast<const Adjustment_Posterize*>(m_session.current());
    // Stops when the session holds no posterize adjustment, or when the values already match, so
    // no empty change is made.
    if (!now || (now->sample == m_sample && now->simple == m_simple))
        return;
    // The lambda takes copies, so it does not reach back into the panel.
    const int sample = m_sample, simple = m_simple;
    m_session.change([sample, simple](Adjustment& a) {
        // The cast relies on the type check made above on the session's current adjustment.
        auto& p = static_cast<Adjustment_Posterize&>(a);
        p.sample = sample;
        p.simple = simple;
    });
}

void Adj_PosterizeUI::accept(bool ok)
{
    m_session.finish(ok);
}

void Adj_PosterizeUI::retranslate()
{
    ui->retranslateUi(this);
}

} // namespace Nurvo::Document

/*
 * Edits a Black and White adjustment through a working copy of its parameters. A change in the
 * mixer or the wheel is copied into that record, and the internal update signal then passes it to
 * the edit session, but only if it differs from the adjustment's current parameters. start() has
 * to come first: it opens the session and builds the widgets that the other methods use. accept()
 * closes the session with the user's answer.
 */
#include "document/adjustments/Adj_BlackAndWhiteUI.h"

#include "gui/colour/GrayMixer.h"
#include "gui/colour/HueSaturationWidget.h"
#include "gui/params/Param.h"
#include "services/SignalBlocker.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

// The constructor of the panel creates this holder empty; its pointers stay null until start()
// calls setupUi().
class Ui_Adj_BlackAndWhiteUIClass
{
public:
    QVBoxLayout* verticalLayout = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    Nurvo::GUI::GrayMixer* vGrayMixer = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    Nurvo::GUI::HueSaturationWidget* vHueSat = nullptr;
    Nurvo::GUI::Param* paramColoration = nullptr;

    void setupUi(QWidget* form)
    {
        if (form->objectName().isEmpty())
            form->setObjectName(QStringLiteral("Adj_BlackAndWhiteUIClass"));
        form->resize(478, 140);
        verticalLayout = new QVBoxLayout(form);
        verticalLayout->setSpacing(2);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        verticalLayout->setContentsMargins(4, 3, 4, 1);
        horizontalLayout_2 = new QHBoxLayout();
        horizontalLayout_2->setSpacing(0);
        horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
        vGrayMixer = new Nurvo::GUI::GrayMixer(form);
        vGrayMixer->setObjectName(QStringLiteral("vGrayMixer"));
        vGrayMixer->setMinimumHeight(115);
        horizontalLayout_2->addWidget(vGrayMixer);
        verticalLayout_2 = new QVBoxLayout();
        verticalLayout_2->setSpacing(0);
        verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
        verticalLayout_2->setContentsMargins(5, 1, 5, 1);
        vHueSat = new Nurvo::GUI::HueSaturationWidget(form);
        vHueSat->setObjectName(QStringLiteral("vHueSat"));
        vHueSat->setMinimumHeight(50);
        verticalLayout_2->addWidget(vHueSat);
        horizontalLayout_2->addLayout(verticalLayout_2);
        verticalLayout->addLayout(horizontalLayout_2);
        paramColoration = new Nurvo::GUI::Param(form);
        paramColoration->setObjectName(QStringLiteral("paramColoration"));
        verticalLayout->addWidget(paramColoration);
        retranslateUi(form);
        // Connects only slots named on_object_signal. The panel has none of that form, so start()
        // makes the real connections by hand.
        QMetaObject::connectSlotsByName(form);
    }

    void retranslateUi(QWidget*)
    {
        paramColoration->setText(QCoreApplication::translate("Adj_BlackAndWhiteUIClass", "Coloration"));
    }
};

namespace Nurvo::Document {

using BW = Adjustment_BlackAndWhite;

Adj_BlackAndWhiteUI::Adj_BlackAndWhiteUI(const AdjustLayer* layer)
    : ui(new Ui_Adj_BlackAndWhiteUIClass), m_session(layer)
{}

Adj_BlackAndWhiteUI::~Adj_BlackAndWhiteUI()
{
    delete ui;
}

// Meant to run once per panel, as a second call would build a second set of widgets and double the
// connections.
void Adj_BlackAndWhiteUI::start(WorkSpace* ws)
{
    m_session.begin(ws);
    ui->setupUi(this);
    // Must follow setupUi(), because it moves the layout built there into the group box and
    // connects the Defaults button to this panel.
    Adjustment::WrapWithGroup(this, AdjustmentBlackAndWhite, SLOT(OnRestoreDefaults()));
    connect(ui->vGrayMixer, SIGNAL(changed()), this, SLOT(OnParameterChanged()));
    connect(ui->vHueSat, SIGNAL(changed()), this, SLOT(OnParameterChanged()));
    {
        SignalBlocker quiet(ui->paramColoration);
        ui->paramColoration->setRange(0, 80);
    }
    ui->paramColoration->hide();
    ParamsToUI();
    // The cast gives null when there is no current adjustment or it is of another kind; the
    // working record then keeps its initial values.
    if (const auto* a = dynamic_cast<const BW*>(m_session.current()))
        m_params = a->params;
    // Sender and receiver are the same object, so in its own thread this is a direct call: despite
    // the signal's name, OnLayerInvalidate() has finished when the emit returns.
    connect(this, SIGNAL(DefferedUpdate()), this, SLOT(OnLayerInvalidate()));
    ParamsToUI();
}

void Adj_BlackAndWhiteUI::ParamsToUI() const
{
    // Loading must stay silent, since a changed() sent by a setter would come back through
    // OnParameterChanged() as if the user had made an edit.
    SignalBlocker quiet({ui->vGrayMixer, ui->vHueSat, ui->paramColoration});
    GUI::GrayMixer::Params weights;
    weights.red = m_params.red;
    weights.green = m_params.green;
    weights.blue = m_params.blue;
    weights.cyan = m_params.cyan;
    weights.magenta = m_params.magenta;
    weights.yellow = m_params.yellow;
    ui->vGrayMixer->setParams(weights);
    GUI::HueSaturationWidget::Params tint;
    tint.hue = m_params.tintHue;
    tint.saturation = m_params.tintSaturation;
    ui->vHueSat->setParams(tint);
    // The hidden control gets a whole-number copy that is not read back, so the coloration in the
    // record survives mixer and wheel edits exactly as loaded.
    ui->paramColoration->setValue(int(m_params.coloration));
}

void Adj_BlackAndWhiteUI::OnParameterChanged()
{
    // Only the part belonging to the sending widget is copied. Moving the mixer leaves the tint in
    // the record alone, and the other way round. This depends on being called through a signal:
    // sender() is null in a direct call.
    if (sender() == ui->vGrayMixer) {
        GUI::GrayMixer::Params w;
        ui->vGrayMixer->getParams(w);
        m_params.red = w.red;
        m_params.green = w.green;
        m_params.blue = w.blue;
        m_params.cyan = w.cyan;
        m_params.magenta = w.magenta;
        m_params.yellow = w.yellow;
    } else if (sender() == ui->vHueSat) {
        GUI::HueSaturationWidget::Params t;
        ui->vHueSat->getParams(t);
        m_params.tintHue = t.hue;
        m_params.tintSaturation = t.saturation;
    }
    emit DefferedUpdate();
}

void Adj_BlackAndWhiteUI::OnRestoreDefaults()
{
    if (m_params == BW::sParams())
        return;
    m_params = BW::sParams();
    ParamsToUI();
    // ParamsToUI() blocks the widgets' signals, so the update has to be sent from here or the
    // document would keep the old parameters.
    emit DefferedUpdate();
}

void Adj_BlackAndWhiteUI::OnLayerInvalidate()
{
    const auto* now = dynamic_cast<const BW*>(m_session.current());
    // A control returned to its former position leaves equal records, and no change is then passed
    // to the session.
    if (!now || now->params == m_params)
        return;
    const BW::sParams p = m_params;
    // The lambda holds its own copy, so it does not depend on the panel's record when it runs. The
    // static_cast relies on change() handing over the same kind of adjustment as the one checked
    // above.
    m_session.change([p](Adjustment& a) { static_cast<BW&>(a).params = p; });
}

void Adj_BlackAndWhiteUI::accept(bool ok)
{
    m_session.finish(ok);
}

void Adj_BlackAndWhiteUI::retranslate()
{
    ui->retranslateUi(this);
}

} // namespace Nurvo::Document

/*
 * Edits the two numbers of a Brightness/Contrast adjustment. Each control reports a finalized
 * value to its own slot, which stores it in the panel and sends the internal update signal;
 * OnLayerInvalidate() then writes both numbers through the edit session if either differs from the
 * current adjustment. start() opens the session and builds the controls, so it has to run before
 * the other methods. accept() closes the session.
 */
#include "document/adjustments/Adj_BrightnessContrastUI.h"

#include "document/adjustments/Adjustment_BrightnessContrast.h"
#include "gui/params/ParamDbl.h"

#include <QCoreApplication>
#include <QVBoxLayout>

// Its pointers are null until SetupUI() has run; the controls themselves belong to the panel.
class Ui_Adj_BrightnessContrastUIClass
{
public:
    QVBoxLayout* verticalLayout = nullptr;
    Nurvo::GUI::ParamDbl* vBrightness = nullptr;
    Nurvo::GUI::ParamDbl* vContrast = nullptr;

    void setupUi(QWidget* form)
    {
        if (form->objectName().isEmpty())
            form->setObjectName(QStringLiteral("Adj_BrightnessContrastUIClass"));
        form->resize(200, 36);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(form->sizePolicy().hasHeightForWidth());
        form->setSizePolicy(policy);
        verticalLayout = new QVBoxLayout(form);
        verticalLayout->setSpacing(4);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        verticalLayout->setContentsMargins(4, 4, 4, 1);
        vBrightness = new Nurvo::GUI::ParamDbl(form);
        vBrightness->setObjectName(QStringLiteral("vBrightness"));
        verticalLayout->addWidget(vBrightness);
        vContrast = new Nurvo::GUI::ParamDbl(form);
        vContrast->setObjectName(QStringLiteral("vContrast"));
        verticalLayout->addWidget(vContrast);
        // Sets texts on both controls, so it can only run after they have been created.
        retranslateUi(form);
        QMetaObject::connectSlotsByName(form);
    }

    void retranslateUi(QWidget*)
    {
        vBrightness->setText(QCoreApplication::translate("Adj_BrightnessContrastUIClass", "Brightness"));
        vContrast->setText(QCoreApplication::translate("Adj_BrightnessContrastUIClass", "Contrast"));
    }
};

namespace Nurvo::Document {

Adj_BrightnessContrastUI::Adj_BrightnessContrastUI(const AdjustLayer* layer)
    : ui(new Ui_Adj_BrightnessContrastUIClass), m_session(layer)
{}

Adj_BrightnessContrastUI::~Adj_BrightnessContrastUI()
{
    delete ui;
}

// Without wrap the panel stays bare, with neither a frame nor a Defaults button. The wrapping has
// to follow setupUi(), whose layout it moves into the frame.
void Adj_BrightnessContrastUI::SetupUI(bool wrap)
{
    ui->setupUi(this);
    if (wrap)
        Adjustment::WrapWithGroup(this, AdjustmentBrightnessContrast, SLOT(OnRestoreDefaults()));
    // Both controls get one decimal and the same range, from -200 to 200.
    for (GUI::ParamDbl* p : {ui->vBrightness, ui->vContrast}) {
        p->setPrecision(1);
        p->setRange(-200, 200);
    }
    connect(ui->vBrightness, SIGNAL(finalizedValue(double)), this, SLOT(OnBrightnessChanged(double)));
    connect(ui->vContrast, SIGNAL(finalizedValue(double)), this, SLOT(OnContrastChanged(double)));
}

void Adj_BrightnessContrastUI::start(WorkSpace* ws)
{
    m_session.begin(ws);
    SetupUI(true);
    // If the current adjustment is missing or of another kind, both members keep their initial
    // values and those are shown.
    if (const auto* a = dynamic_cast<const Adjustment_BrightnessContrast*>(m_session.current())) {
        m_brightness = a->brightness;
        m_contrast = a->contrast;
    }
    connect(this, SIGNAL(DefferedUpdate()), this, SLOT(OnLayerInvalidate()));
    // The controls are already connected here. Since the members were loaded first, a control that
    // reports the value just set finds it equal in its slot, and no update is sent.
    ui->vBrightness->setValue(m_brightness);
    ui->vContrast->setValue(m_contrast);
}

void Adj_BrightnessContrastUI::OnBrightnessChanged(double value)
{
    // Stops echoes: a value the panel already holds, such as one it has just set itself, causes no
    // update.
    if (value == m_brightness)
        return;
    m_brightness = value;
    emit DefferedUpdate();
}

void Adj_BrightnessContrastUI::OnContrastChanged(double value)
{
    if (value == m_contrast)
        return;
    m_contrast = value;
    emit DefferedUpdate();
}

void Adj_BrightnessContrastUI::OnRestoreDefaults()
{
    if (m_brightness == 0 && m_contrast == 0)
        return;
    // Both members are cleared before the controls are touched. From 30 and -10, a report of 0
    // from either control then matches its member and is ignored, which leaves the single update
    // sent at the end.
    m_brightness = 0;
    m_contrast = 0;
    ui->vBrightness->setValue(0);
    ui->vContrast->setValue(0);
    emit DefferedUpdate();
}

void Adj_BrightnessContrastUI::OnLayerInvalidate()
{
    const auto* now = dynamic_cast<const Adjustment_BrightnessContrast*>(m_session.current());
    // Both numbers are compared, so a change of one is enough. With 0 and 0 in the document and
    // brightness moved to 25, the session is given 25 and 0.
    if (!now || (now->brightness == m_brightness && now->contrast == m_contrast))
        return;
    // Local copies let the lambda capture plain values instead of the panel, whose members may
    // move on.
    const double b = m_brightness, c = m_contrast;
    m_session.change([b, c](Adjustment& a) {
        auto& p = static_cast<Adjustment_BrightnessContrast&>(a);
        p.brightness = b;
        p.contrast = c;
    });
}

void Adj_BrightnessContrastUI::accept(bool ok)
{
    m_session.finish(ok);
}

// Needs the controls to exist, so it may be called only after start().
void Adj_BrightnessContrastUI::retranslate()
{
    ui->retranslateUi(this);
}

} // namespace Nurvo::Document

/*
 * Lets the user choose the algorithm and the two clip shares of the automatic colour correction,
 * and keeps a record in step with the controls. Control signals lead to one slot that reads all
 * the controls back into the record and then announces it; ShowParams goes the other way, from
 * record to controls. The save-as-defaults tick is kept apart from the record and announces
 * nothing. Storing and loading are static, so they work without a dialog and touch only the
 * settings object and record they are given.
 */
#include "document/adjustments/ACCOptionsDlg.h"

#include "services/settings/ISettings.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>

// Holds plain pointers to the dialog's controls. They are null until setupUi() has run, and the
// widgets behind them belong to the dialog through Qt's parent chain, not to this object.
class Ui_ACCOptionsDlg
{
public:
    QVBoxLayout* verticalLayout_4 = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QGroupBox* gbAlgorithms = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    QRadioButton* rbMonochromatic = nullptr;
    QRadioButton* rbPerChannel = nullptr;
    QGroupBox* groupBox_2 = nullptr;
    QVBoxLayout* verticalLayout_3 = nullptr;
    QHBoxLayout* horizontalLayout_3 = nullptr;
    QLabel* label_4 = nullptr;
    QDoubleSpinBox* dsbShadows = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QLabel* label_5 = nullptr;
    QDoubleSpinBox* dsbHighlights = nullptr;
    QCheckBox* cbSaveAsDefaults = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QPushButton* btnRestoreDefaults = nullptr;
    QDialogButtonBox* dlgButtons = nullptr;

    void setupUi(QDialog* dlg)
    {
        if (dlg->objectName().isEmpty())
            dlg->setObjectName(QStringLiteral("ACCOptionsDlg"));
        dlg->resize(484, 234);
        verticalLayout_4 = layout<QVBoxLayout>(dlg, "verticalLayout_4", 2, {4, 4, 4, 4});
        verticalLayout = new QVBoxLayout();
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        verticalLayout->setSpacing(2);
        verticalLayout->setContentsMargins(0, 0, 0, 0);

        gbAlgorithms = group(dlg, "gbAlgorithms");
        verticalLayout_2 = layout<QVBoxLayout>(gbAlgorithms, "verticalLayout_2", 6, {6, 4, 6, 6});
        rbMonochromatic = new QRadioButton(gbAlgorithms);
        rbMonochromatic->setObjectName(QStringLiteral("rbMonochromatic"));
        verticalLayout_2->addWidget(rbMonochromatic);
        rbPerChannel = new QRadioButton(gbAlgorithms);
        rbPerChannel->setObjectName(QStringLiteral("rbPerChannel"));
        // Both buttons share one parent, so Qt makes them exclusive: checking one unchecks the
        // other. No signal is connected yet at this point.
        rbPerChannel->setChecked(true);
        verticalLayout_2->addWidget(rbPerChannel);
        verticalLayout->addWidget(gbAlgorithms);

        groupBox_2 = group(dlg, "groupBox_2");
        verticalLayout_3 = layout<QVBoxLayout>(groupBox_2, "verticalLayout_3", 6, {6, 4, 6, 6});
        horizontalLayout_3 = clipRow(groupBox_2, "horizontalLayout_3", "label_4", "dsbShadows", label_4, dsbShadows);
        verticalLayout_3->addLayout(horizontalLayout_3);
        horizontalLayout_2 =
            clipRow(groupBox_2, "horizontalLayout_2", "label_5", "dsbHighlights", label_5, dsbHighlights);
        verticalLayout_3->addLayout(horizontalLayout_2);
        verticalLayout->addWidget(groupBox_2);

        cbSaveAsDefaults = new QCheckBox(dlg);
        cbSaveAsDefaults->setObjectName(QStringLiteral("cbSaveAsDefaults"));
        verticalLayout->addWidget(cbSaveAsDefaults);
        verticalLayout_4->addLayout(verticalLayout);
        // Takes up spare height, so the option groups stay at the top and the button row at the
        // bottom.
        verticalLayout_4->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));

        horizontalLayout = new QHBoxLayout();
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        horizontalLayout->setSpacing(12);
        horizontalLayout->setContentsMargins(0, 0, 0, 0);
        btnRestoreDefaults = new QPushButton(dlg);
        btnRestoreDefaults->setObjectName(QStringLiteral("btnRestoreDefaults"));
        // Push buttons in a dialog are auto-default unless told otherwise; without this, Return
        // could restore the defaults while the button has the focus.
        btnRestoreDefaults->setAutoDefault(false);
        horizontalLayout->addWidget(btnRestoreDefaults);
        dlgButtons = new QDialogButtonBox(dlg);
        dlgButtons->setObjectName(QStringLiteral("dlgButtons"));
        dlgButtons->setOrientation(Qt::Horizontal);
        dlgButtons->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        horizontalLayout->addWidget(dlgButtons);
        verticalLayout_4->addLayout(horizontalLayout);

        retranslateUi(dlg);
    }

    void retranslateUi(QDialog* dlg)
    {
        const auto tr = [](const char* text) { return QCoreApplication::translate("ACCOptionsDlg", text); };
        dlg->setWindowTitle(tr("Auto Color Correction Options"));
        gbAlgorithms->setTitle(tr("Algorithms"));
        rbMonochromatic->setText(tr("Enhance Monochromatic Contrast"));
        rbPerChannel->setText(tr("Enhance Per Channel Contrast"));
        groupBox_2->setTitle(tr("Target Colors && Clipping"));
        label_4->setText(tr("Shadows clip"));
        label_5->setText(tr("Highlights clip"));
        cbSaveAsDefaults->setText(tr("Save as defaults"));
        btnRestoreDefaults->setText(tr("Restore Defaults"));
    }

private:
    // Passing the widget to the constructor installs the layout on it, so this suits only a
    // widget's top layout. Nested ones are made without a parent and added to their outer layout.
    // The margins run left, top, right, bottom, as Qt takes them.
    template <class Layout>
    static Layout* layout(QWidget* on, const char* name, int spacing, std::array<int, 4> m)
    {
        auto* l = new Layout(on);
        l->setObjectName(QLatin1String(name));
        l->setSpacing(spacing);
        l->setContentsMargins(m[0], m[1], m[2], m[3]);
        return l;
    }

    static QGroupBox* group(QWidget* parent, const char* name)
    {
        auto* g = new QGroupBox(parent);
        g->setObjectName(QLatin1String(name));
        return g;
    }

    // "label   [ 0.10%]": a clip share of 0 to 9.99 percent.
    static QHBoxLayout* clipRow(QWidget* parent, const char* name, const char* labelName, const char* boxName,
                                QLabel*& label, QDoubleSpinBox*& box)
    {
        // The row has no parent until the caller adds it to a layout, whereas the label and box
        // get theirs at once. Both are handed back through the reference parameters, which are the
        // class's own members.
        auto* row = new QHBoxLayout();
        row->setObjectName(QLatin1String(name));
        row->setSpacing(2);
        label = new QLabel(parent);
        label->setObjectName(QLatin1String(labelName));
        row->addWidget(label);
        row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        box = new QDoubleSpinBox(parent);
        box->setObjectName(QLatin1String(boxName));
        box->setRange(0.0, 9.99);
        box->setSingleStep(0.01);
        box->setDecimals(2);
        box->setSuffix(QStringLiteral("%"));
        row->addWidget(box);
        return row;
    }
};

namespace Nurvo::Document {

namespace {

// Has to match the upper end of the spin boxes' range in clipRow(); a larger value would be cut
// when shown and so differ from the record.
constexpr double kMostClip = 9.99;

// Turns a stored value into a clip the spin boxes can show: 12 becomes 9.99, -1 becomes 0, and
// text that is no number gives the default of a fresh record.
float clipOf(const QVariant& v)
{
    bool ok = false;
    const double d = v.toDouble(&ok);
    // NaN needs its own test, as std::max(0.0, NaN) yields 0.0 and would pass for a chosen clip of
    // zero.
    if (!ok || std::isnan(d))
        return AutoLevelsParam().ShadowsClip;
    return float(std::min(kMostClip, std::max(0.0, d)));
}

} // namespace

ACCOptionsDlg::ACCOptionsDlg(const AutoLevelsParam& params, QWidget* parent, bool showAlgorithms)
    : QDialog(parent, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint),
      ui(new Ui_ACCOptionsDlg),
      m_params(params),
      m_showAlgorithms(showAlgorithms)
{
    ui->setupUi(this);
    // Runs before the connections, so filling the controls neither rewrites the record nor emits
    // anything.
    ShowParams();
    ui->gbAlgorithms->setEnabled(m_showAlgorithms);
    // Hiding the group before sizeHint() is asked for below keeps its space out of the dialog's
    // size.
    ui->gbAlgorithms->setVisible(m_showAlgorithms);
    connect(ui->dlgButtons, SIGNAL(accepted()), this, SLOT(accept()));
    connect(ui->dlgButtons, SIGNAL(rejected()), this, SLOT(reject()));
    connect(ui->btnRestoreDefaults, SIGNAL(clicked()), this, SLOT(OnRestoreDefaults()));
    connect(ui->rbMonochromatic, SIGNAL(toggled(bool)), this, SLOT(OnRbAlgParamChanged(bool)));
    connect(ui->rbPerChannel, SIGNAL(toggled(bool)), this, SLOT(OnRbAlgParamChanged(bool)));
    connect(ui->dsbShadows, SIGNAL(valueChanged(double)), this, SLOT(OnParamChanged_Private()));
    connect(ui->dsbHighlights, SIGNAL(valueChanged(double)), this, SLOT(OnParamChanged_Private()));
    connect(ui->cbSaveAsDefaults, SIGNAL(toggled(bool)), this, SLOT(OnSaveAsDefaults()));
    resize(sizeHint());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Frees only the pointer holder; the widgets are deleted afterwards by the base class as children
// of the dialog.
ACCOptionsDlg::~ACCOptionsDlg()
{
    delete ui;
}

void ACCOptionsDlg::ShowParams()
{
    // Each control's signal reads every control back into the record: the values to show are taken
    // first, or a switched button would read the old clips back before they are shown.
    const AutoLevelsParam shown = m_params;
    const bool save = m_saveAsDefaults;
    // Only 1 selects the monochromatic button. Any other number shows as per channel and becomes 2
    // when the controls are next read back.
    if (shown.Algorithm == 1)
        ui->rbMonochromatic->setChecked(true);
    else
        ui->rbPerChannel->setChecked(true);
    // Once connected, each control that changes emits by itself. Going from algorithm 1 with clips
    // 0.50 and 0.50 to algorithm 2 with 0.10 and 0.10 announces (2, 0.50, 0.50), then (2, 0.10,
    // 0.50), then (2, 0.10, 0.10): only the last is the complete record, so a listener must cope
    // with the steps between.
    ui->dsbShadows->setValue(double(shown.ShadowsClip));
    ui->dsbHighlights->setValue(double(shown.HighlightsClip));
    ui->cbSaveAsDefaults->setChecked(save);
}

// Reads all the controls whichever one changed, so the record equals what is shown, clips rounded
// to two decimals included, before the signal goes out.
void ACCOptionsDlg::OnParamChanged_Private()
{
    // With the algorithm group hidden the result is 2 even if the record passed in held 1, because
    // the user has no way to see or alter that choice.
    m_params.Algorithm = !m_showAlgorithms || ui->rbPerChannel->isChecked() ? 2 : 1;
    m_params.ShadowsClip = float(ui->dsbShadows->value());
    m_params.HighlightsClip = float(ui->dsbHighlights->value());
    emit parametersChanged();
}

void ACCOptionsDlg::OnRbAlgParamChanged(bool on)
{
    // The button turned off says nothing: a switch acts once.
    if (on)
        OnParamChanged_Private();
}

void ACCOptionsDlg::OnSaveAsDefaults()
{
    m_saveAsDefaults = ui->cbSaveAsDefaults->isChecked();
}

// Resets the dialog's own record and tick only; the settings store is not touched.
void ACCOptionsDlg::OnRestoreDefaults()
{
    m_params = AutoLevelsParam();
    m_saveAsDefaults = false;
    // Emission is left to the controls: those already at their default stay silent, so nothing is
    // announced if none of them moves.
    ShowParams();
}

void ACCOptionsDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The zero timer delays the first announcement until control is back in the event loop, after
    // the show event is done. With this as context object, Qt drops the call if the dialog is
    // destroyed first.
    QTimer::singleShot(0, this, &ACCOptionsDlg::OnParamChanged_Private);
}

void ACCOptionsDlg::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
}

// Writes the keys that RestoreParameters() reads, so names and group must change in both together.
// Each beginGroup() needs its endGroup(), or the owner's later keys would land inside "Auto".
void ACCOptionsDlg::SaveParameters(ISettings& settings, const AutoLevelsParam& params)
{
    settings.beginGroup(QStringLiteral("Auto"));
    settings.setValue(QStringLiteral("Algorithm"), params.Algorithm);
    settings.setValue(QStringLiteral("ShadowsClip"), double(params.ShadowsClip));
    settings.setValue(QStringLiteral("HighlightsClip"), double(params.HighlightsClip));
    settings.endGroup();
}

void ACCOptionsDlg::RestoreParameters(ISettings& settings, AutoLevelsParam& params)
{
    settings.beginGroup(QStringLiteral("Auto"));
    // A missing key gives per channel with clips of 0.1 percent. Keys are looked up one by one, so
    // a partly filled group still supplies what it has.
    params.Algorithm = settings.value(QStringLiteral("Algorithm"), 2).toInt();
    params.ShadowsClip = clipOf(settings.value(QStringLiteral("ShadowsClip"), 0.1));
    params.HighlightsClip = clipOf(settings.value(QStringLiteral("HighlightsClip"), 0.1));
    settings.endGroup();
}

} // namespace Nurvo::Document

/*
 * Fills the options dialog from stored settings and writes them back when OK is pressed. The
 * constructor loads the widgets and remembers the theme and scale it opened with; Reset changes
 * widgets alone, and on_btnOk_clicked is the one place that stores and applies. Settings go
 * through the application's own store, except the system file dialog choice, which uses a shared
 * store opened for each access. Without an application object, reads from the own store give their
 * fallbacks and writes to it are dropped.
 */
#include "app/window/OptionsUI.h"

#include "services/app/AppVars.h"
#include "services/app/NurvoApplication.h"
#include "style/themes/StyleManager.h"

#include <QApplication>
#include <QSettings>
#include <QStyle>

using namespace Nurvo;

namespace {

// The settings that are the user's own; the file-dialog choice is shared with the maker's other
// programs and lives in the organisation-wide store.
QSettings* appStore()
{
    // The store is a member of the application object, so callers must not delete it.
    NurvoApplication* app = nurvoApp();
    return app ? &app->settings : nullptr;
}

QVariant appSetting(const QString& key, const QVariant& fallback)
{
    QSettings* store = appStore();
    return store ? store->value(key, fallback) : fallback;
}

void setAppSetting(const QString& key, const QVariant& value)
{
    if (QSettings* store = appStore())
        store->setValue(key, value);
}

QSettings* openSharedStore()
{
    // The caller owns the result and must delete it; the empty application name is what makes the
    // store organisation-wide.
    return new QSettings(QSettings::NativeFormat, QSettings::UserScope, AppVars::companyName(), QString());
}

} // namespace

OptionsUI::OptionsUI(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint),
      openedScale(0.0)
{
    setupUi(this);

    if (NurvoApplication* app = nurvoApp())
        app->fillLangList(langCombo);

    Style::FillThemeCombo(themeCombo);
    // Read back from the filled combo, as the scale is below; OK compares against both to tell
    // whether the look has to change.
    openedTheme = themeCombo->currentData().toString();
    Style::FillUIScaleCombo(scaleCombo);
    openedScale = scaleCombo->currentData().toDouble();

    const bool zoom100 = appSetting(QStringLiteral("InitZoom"), false).toBool();
    btnZoom100->setChecked(zoom100);
    btnZoomFit->setChecked(!zoom100);

    const bool ants = appSetting(QStringLiteral("InitAnts"), true).toBool();
    const double opacity = appSetting(QStringLiteral("FillOpacity"), 0.6).toDouble();
    // The red fallback covers a missing key only; a stored text that is no colour name leaves the
    // colour invalid.
    QColor fill;
    fill.setNamedColor(appSetting(QStringLiteral("FillColor"), QStringLiteral("#ff0000")).toString());
    btnMarchAnts->setChecked(ants);
    btnFilledRed->setChecked(!ants);

    sliderOpacity->setRange(20, 100, 0.2, 1.0);
    sliderOpacity->setDoubleValue(opacity);
    strokeColor->setDialogMode(colorButton::DialogOnClick);
    strokeColor->SetButtonColor(fill);

    // Set by hand because the buttons were checked before the connection below existed, so no
    // toggled signal has reached the frame.
    colorFrame->setEnabled(!ants);
    connect(btnFilledRed, SIGNAL(toggled(bool)), colorFrame, SLOT(setEnabled(bool)));

    // Any stored text other than "right" or "left" selects the hide button.
    const QString hints = appSetting(QStringLiteral("showHints"), QStringLiteral("right")).toString();
    if (hints == QLatin1String("right"))
        btnHintRight->setChecked(true);
    else if (hints == QLatin1String("left"))
        btnHintLeft->setChecked(true);
    else
        btnHintHide->setChecked(true);

    // The range is set before the value, which the spin box clamps: a stored 50 shows as 30, and
    // OK then saves 30.
    sboxRecent->setRange(5, 30);
    sboxRecent->setSingleStep(5);
    sboxRecent->setValue(appSetting(QStringLiteral("recentCount"), 10).toInt());

    {
        QSettings* shared = openSharedStore();
        chkSystemDlg->setChecked(shared->value(QStringLiteral("SystemFileDialog"), false).toBool());
        delete shared;
    }

    chkLockTopPanel->setChecked(appSetting(QStringLiteral("Topbar/LockPanel"), true).toBool());
}

OptionsUI::~OptionsUI() = default;

void OptionsUI::on_btnOk_clicked()
{
    if (NurvoApplication* app = nurvoApp())
        app->switchLanguage(langCombo->currentData().toString());

    const QString theme = themeCombo->currentData().toString();
    const double scale = scaleCombo->currentData().toDouble();
    setAppSetting(QStringLiteral("Style"), theme);
    setAppSetting(QStringLiteral("UIScale"), scale);
    // Comparing the doubles exactly works because both come from the same combo's item data, so an
    // untouched choice skips rebuilding the style.
    if (theme != openedTheme || scale != openedScale) {
        if (QStyle* style = Style::StyleManager::createStyle(theme))
            Style::StyleManager::applyStyle(style, scale);
    }

    // One flag stands for each pair of buttons: false here means fit, and false for InitAnts means
    // the coloured fill.
    setAppSetting(QStringLiteral("InitZoom"), btnZoom100->isChecked());
    setAppSetting(QStringLiteral("InitAnts"), btnMarchAnts->isChecked());
    setAppSetting(QStringLiteral("FillOpacity"), sliderOpacity->doubleValue());
    setAppSetting(QStringLiteral("FillColor"), strokeColor->GetButtonColor().name());
    setAppSetting(QStringLiteral("showHints"), btnHintRight->isChecked() ? QStringLiteral("right")
                                               : btnHintLeft->isChecked() ? QStringLiteral("left")
                                                                          : QStringLiteral("hide"));
    setAppSetting(QStringLiteral("recentCount"), sboxRecent->value());

    {
        // Written out when the store closes, so the next file dialog already reads it.
        QSettings* shared = openSharedStore();
        shared->setValue(QStringLiteral("SystemFileDialog"), chkSystemDlg->isChecked());
        delete shared;
    }

    setAppSetting(QStringLiteral("Topbar/LockPanel"), chkLockTopPanel->isChecked());
    accept();
}

void OptionsUI::on_btnCancel_clicked()
{
    reject();
}

// Repeats the constructor's fallbacks as literals, so a changed default has to be changed in both
// places. The language choice stays as it is.
void OptionsUI::on_btnReset_clicked()
{
    // Finds the theme by its item data, the key that OK saves, and not by the text shown in the
    // list.
    themeCombo->setCurrentIndex(
        themeCombo->findData(QStringLiteral("MidStyle"), Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive));
    scaleCombo->setCurrentIndex(0);
    btnZoomFit->setChecked(true);
    btnMarchAnts->setChecked(true);
    btnHintRight->setChecked(true);
    sliderOpacity->setDoubleValue(0.6);
    strokeColor->SetButtonColor(QColor(QStringLiteral("#ff0000")));
    colorFrame->setEnabled(false);
    sboxRecent->setValue(10);
    chkSystemDlg->setChecked(false);
    chkLockTopPanel->setChecked(true);
}

/*
 * Gives panel tests a fresh application with emptied settings, mouse clicks aimed at a button's
 * indicator, and optional screenshots. A PanelApp has to exist first, because its constructor
 * loads the style resources and clears the store; a case then stores its values before it builds
 * the record that reads them.
 */
#include "PanelTestSupport.h"

#include <QCheckBox>
#include <QDir>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTest>

// Resource initialisers must be called outside any namespace.
static void initStyleResources()
{
    Q_INIT_RESOURCE(NurvoStyle);
}

namespace Nurvo::Test {

PanelApp::PanelApp()
{
    initStyleResources();
    app->settings.clear();
}

void PanelApp::store(const char* part, const char* name, const QVariant& value)
{
    app->settings.setValue(QStringLiteral("FileOptions/%1/%2").arg(QLatin1String(part), QLatin1String(name)), value);
}

QVariant PanelApp::stored(const char* part, const char* name) const
{
    return app->settings.value(QStringLiteral("FileOptions/%1/%2").arg(QLatin1String(part), QLatin1String(name)));
}

bool showPanel(QWidget* panel)
{
    if (!panel)
        return false;
    panel->show();
    return QTest::qWaitForWindowExposed(panel);
}

void click(QAbstractButton* button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    const QStyle::SubElement indicator =
        qobject_cast<QRadioButton*>(button) ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator;
    // Aims at the indicator, since the middle of a wide box with a short label may lie outside the
    // area that toggles it.
    const QPoint at = button->style()->subElementRect(indicator, &option, button).center();
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, at);
}

bool hasIcon(const QAbstractButton* button)
{
    // An icon made from a file name that cannot be loaded is not null but offers no sizes, so both
    // are asked.
    return !button->icon().isNull() && !button->icon().availableSizes().isEmpty();
}

void keepPicture(QWidget* panel, const QString& name)
{
#ifdef NURVO_ARTEFACT_DIR
    QDir().mkpath(QStringLiteral(NURVO_ARTEFACT_DIR));
    panel->grab().save(QStringLiteral(NURVO_ARTEFACT_DIR "/") + name + QStringLiteral(".png"));
#else
    Q_UNUSED(panel);
    Q_UNUSED(name);
#endif
}

} // namespace Nurvo::Test

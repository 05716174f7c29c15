#include "app/window/TActionWrapper.h"

#include <QToolButton>

TActionWrapper::TActionWrapper(const QString& text, QObject* parent) : QAction(text, parent) {}

TActionWrapper::~TActionWrapper() = default;

void TActionWrapper::setEnabled(bool enabled)
{
    savedDisabled = SavedNothing;
    QAction::setEnabled(enabled);
}

void TActionWrapper::connect(QToolButton* button, QObject* receiver, const char* slot)
{
    becomeDefaultFor(button);
    QObject::connect(this, SIGNAL(triggered()), receiver, slot);
}

void TActionWrapper::becomeDefaultFor(QToolButton* button)
{
    // setDefaultAction copies the action's (still empty) look onto the button: take the
    // button's own look first and give it to the action, which passes it back.
    const QIcon icon = button->icon();
    const QString toolTip = button->toolTip();
    const QString statusTip = button->statusTip();
    button->setDefaultAction(this);
    setIcon(icon);
    setToolTip(toolTip);
    setStatusTip(statusTip);
}

void TActionWrapper::saveState()
{
    savedHidden = isVisible() ? SavedNo : SavedYes;
    savedDisabled = isEnabled() ? SavedNo : SavedYes;
}

void TActionWrapper::restoreState()
{
    if (savedDisabled != SavedNothing) {
        QAction::setEnabled(savedDisabled == SavedNo);
        savedDisabled = SavedNothing;
    }
    if (savedHidden != SavedNothing) {
        setVisible(savedHidden == SavedNo);
        savedHidden = SavedNothing;
    }
}

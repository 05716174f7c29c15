#pragma once

#include <QAction>

class QToolButton;

// A menu command that can put its visibility and enabling aside for a busy phase and take them
// back afterwards. Enabling it explicitly (setEnabled below) drops what was put aside, so a
// state the window sets during the phase survives the phase's end.
class TActionWrapper : public QAction
{
public:
    TActionWrapper(const QString& text, QObject* parent);
    ~TActionWrapper() override;

    // Hides QAction::setEnabled on purpose: the owner always goes through this one.
    void setEnabled(bool enabled);

    // Makes the action the button's default action and connects its triggered() to `slot` of
    // `receiver`. The action takes over the button's icon, tool tip and status tip, so the
    // button looks as before and follows the action's enabling from then on.
    void connect(QToolButton* button, QObject* receiver, const char* slot);
    // The same without a connection: the action keeps its own triggered() connection.
    void becomeDefaultFor(QToolButton* button);

    void saveState();
    void restoreState();

private:
    enum Saved { SavedNo = 0, SavedYes = 1, SavedNothing = 2 };
    int savedHidden = SavedNothing;
    int savedDisabled = SavedNothing;
};

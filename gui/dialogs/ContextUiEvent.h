#pragma once

#include <QObject>

namespace Nurvo::GUI {

// Turns a frameless popup panel (a tool's option panel) into one that behaves like a menu:
// installed as the panel's event filter, it draws the menu frame and reports the end of the
// panel once with accept(bool). The owner clears `closing` each time it shows the panel; the
// flag keeps the hide after a key-triggered close silent.
class ContextUiEvent : public QObject
{
    Q_OBJECT

public:
    explicit ContextUiEvent(QObject* parent = nullptr);

    bool eventFilter(QObject* watched, QEvent* event) override;

    bool closing = false;

signals:
    void accept(bool accepted);

private:
    void close(bool accepted);
};

} // namespace Nurvo::GUI

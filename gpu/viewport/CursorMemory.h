#pragma once

#include <QCursor>

class QWidget;

namespace Nurvo::GPU {

// Saves and restores a widget's own cursor around temporary ones. Pairs may nest; only the
// outermost pair acts.
class CursorMemory
{
public:
    explicit CursorMemory(QWidget& widget);

    void Remember();
    void Restore();
    int Depth() const { return m_depth; }

private:
    QWidget& m_widget;
    int m_depth = 0;
    bool m_hadCursor = false;
    QCursor m_saved;
};

} // namespace Nurvo::GPU

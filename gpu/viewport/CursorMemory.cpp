#include "gpu/viewport/CursorMemory.h"

#include <QWidget>

namespace Nurvo::GPU {

CursorMemory::CursorMemory(QWidget& widget)
    : m_widget(widget)
{
}

void CursorMemory::Remember()
{
    if (m_depth <= 0) {
        // Without a cursor of its own the widget shows its parent's; restoring unsets it again.
        m_hadCursor = m_widget.testAttribute(Qt::WA_SetCursor);
        if (m_hadCursor)
            m_saved = m_widget.cursor();
    }
    ++m_depth;
}

void CursorMemory::Restore()
{
    if (m_depth <= 1) {
        if (m_hadCursor)
            m_widget.setCursor(m_saved);
        else
            m_widget.unsetCursor();
    }
    // An unbalanced restore must not leave the count below 0: the next pair's inner Remember
    // would then overwrite the saved cursor with a temporary one.
    if (m_depth > 0)
        --m_depth;
}

} // namespace Nurvo::GPU

#include "Tablet2MouseCache.h"

#include <QMouseEvent>

namespace Nurvo {
namespace DataView {

// Tablet data for the mouse events Qt makes of tablet events.

void Tablet2MouseCache::Record(int kind, unsigned long time, const TabletInfo& info)
{
  Entry& e = m_entries[kind];
  e.time = time;
  e.state = 1;
  e.info = info;
}

const TabletInfo* Tablet2MouseCache::Find(const QMouseEvent* event, unsigned long t)
{
  if (event->type() == QEvent::MouseButtonDblClick) {
    const Entry& press = m_entries[1];
    return press.state == 2 && t < press.time + 60 ? &press.info : nullptr;
  }
  int kind = 0;
  if (event->type() == QEvent::MouseButtonPress)
    kind = 1;
  else if (event->type() == QEvent::MouseButtonRelease)
    kind = 2;
  Entry& e = m_entries[kind];
  if (e.state == 1 && t < e.time + 150) {
    e.state = 2;
    if (kind == 1)
      m_held |= event->buttons();
    else if (kind == 2)
      m_held &= ~Qt::MouseButtons(event->button());
    return &e.info;
  }
  if (kind == 2 && (m_held & event->button())) {
    // The stroke's last pen data, even though stale: the release ends what the pen began.
    m_held &= ~Qt::MouseButtons(event->button());
    const Entry& move = m_entries[0];
    const Entry& press = m_entries[1];
    return press.time > move.time ? &press.info : &move.info;
  }
  return nullptr;
}

} // namespace DataView
} // namespace Nurvo

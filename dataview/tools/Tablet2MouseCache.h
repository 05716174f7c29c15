#pragma once

#include "AbstractTool.h"

class QMouseEvent;

namespace Nurvo {
namespace DataView {

// Tablet data kept for the mouse events Qt synthesises from tablet events: one entry per kind
// (0 move, 1 press, 2 release) and the buttons a paired press left held.
class Tablet2MouseCache
{
public:
  struct Entry
  {
    unsigned long time = 0;
    int state = 0; // 0 empty, 1 recorded, 2 used
    TabletInfo info;
  };

  void Record(int kind, unsigned long time, const TabletInfo& info);
  // The tablet data to hand on with `event` arriving at `time` ms, or null.
  const TabletInfo* Find(const QMouseEvent* event, unsigned long time);
  const Entry& At(int kind) const { return m_entries[kind]; }

private:
  Entry m_entries[3];
  Qt::MouseButtons m_held;
};

} // namespace DataView
} // namespace Nurvo

#pragma once

#include <QFrame>

namespace Nurvo {
namespace GPU {
class FastViewport;
}
namespace DataView {

class MultiViewport;

// The small overview of the whole image beside the image window. For now it only holds its own
// viewport and the multi-viewport it follows.
class Navigator : public QFrame
{
  Q_OBJECT

public:
  explicit Navigator(QWidget* parent = nullptr);
  ~Navigator() override;

  GPU::FastViewport* Viewport() const { return m_viewport; }
  void SetSyncViewport(MultiViewport* multiViewport) { m_sync = multiViewport; }
  MultiViewport* SyncViewport() const { return m_sync; }

private:
  GPU::FastViewport* m_viewport;
  MultiViewport* m_sync = nullptr;
};

} // namespace DataView
} // namespace Nurvo

#pragma once

// The tools' window tests: a real image window on the test X server over a work space and a
// data provider. The fixture shows the window, maps image points to its master viewport, sends
// mouse events there and reads the undo history; each test brings its own tool.
#include "app/engine/DataUtils.h"
#include "dataview/ImageWindow.h"
#include "dataview/ShownImageWindow.h"
#include "document/workspace/WorkSpace.h"
#include "gpu/viewport/FastViewport.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace Nurvo::Test {

class ToolWindowTest : public ::testing::Test
{
public:
  void SetUp() override
  {
    window = std::make_unique<DataView::ImageWindow>(nullptr);
    viewport = ShowImageWindow(*window);
    ASSERT_NE(viewport, nullptr);
  }

  // The tool goes first: it may still reach the work space and the window.
  void TearDown() override
  {
    RemoveTool();
    if (ws)
      ws->SetImageWindow(nullptr);
    window.reset();
    provider.reset();
    ws.reset();
  }

  // Takes the test's tool off the window and destroys it; nothing without a tool.
  virtual void RemoveTool() = 0;

  QPoint At(double x, double y) const
  {
    const Detail::PointT<double> v = window->Image2Viewport(Detail::PointT<double>(x, y));
    return QPoint(int(std::lround(v.x)), int(std::lround(v.y)));
  }
  // Where the tool sees a viewport point.
  Detail::PointT<double> Seen(const QPoint& p) const
  {
    return viewport->Viewport2Image(Detail::PointT<double>(p.x(), p.y()));
  }

  // Moves put the real pointer there too: what a tool draws at the pointer follows the cursor.
  void Send(QEvent::Type type, const QPoint& p, Qt::MouseButton button, Qt::MouseButtons buttons)
  {
    if (type == QEvent::MouseMove)
      QCursor::setPos(viewport->mapToGlobal(p));
    QMouseEvent e(type, QPointF(p), QPointF(viewport->mapToGlobal(p)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(viewport, &e);
  }
  // A press at the first point, moves in quarter steps through the others, a release at the last.
  void SendDrag(const std::vector<QPoint>& path)
  {
    Send(QEvent::MouseMove, path.front(), Qt::NoButton, Qt::NoButton);
    Send(QEvent::MouseButtonPress, path.front(), Qt::LeftButton, Qt::LeftButton);
    for (size_t i = 1; i < path.size(); ++i)
      for (int s = 1; s <= 4; ++s)
        Send(QEvent::MouseMove, path[i - 1] + (path[i] - path[i - 1]) * s / 4, Qt::NoButton, Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, path.back(), Qt::LeftButton, Qt::NoButton);
  }

  size_t Steps() const { return ws->History().ActiveGroup()->steps.size(); }
  QString LastStep() const
  {
    const auto& steps = ws->History().ActiveGroup()->steps;
    return steps.empty() ? QString() : steps.back().name;
  }

  std::unique_ptr<DataView::ImageWindow> window;
  GPU::FastViewport* viewport = nullptr;
  std::unique_ptr<Document::WorkSpace> ws;
  std::unique_ptr<DataUtils> provider;
};

} // namespace Nurvo::Test

#pragma once

// The tools' window tests: a real image window on the test X server over a work space and a
// data provider. The fixture shows the window, maps image points to its master viewport, sends
// mouse events there and reads the undo history; each test brings its own tool.
#include "app/engine/DataUtils.h"
#include "dataview/window/ImageWindow.h"
#include "dataview/ShownImageWindow.h"
#include "document/workspace/WorkSpace.h"
#include "gpu/viewport/FastViewport.h"

#include "common/WaitFor.h"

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
  // Puts the real pointer at `p` and lets its motion reach the viewport. A real motion that
  // arrives while a synthetic button is held carries no buttons, so the window takes it for a
  // release lost outside and makes one up: a test that turns the event loop with a button held
  // puts the pointer where the drag ends first, and the drag's moves then leave it there.
  void PointerAt(const QPoint& p)
  {
    const QPoint global = viewport->mapToGlobal(p);
    if (QCursor::pos() == global)
      return;
    // Watched from the application, as the window watches: a move without buttons reaches a
    // widget without mouse tracking only through the application's filters.
    struct Arrival : QObject
    {
      QObject* target = nullptr;
      QPoint at;
      bool seen = false;
      bool eventFilter(QObject* object, QEvent* e) override
      {
        if (object == target && e->type() == QEvent::MouseMove && static_cast<QMouseEvent*>(e)->pos() == at)
          seen = true;
        return false;
      }
    } arrival;
    arrival.target = viewport;
    arrival.at = p;
    qApp->installEventFilter(&arrival);
    QCursor::setPos(global);
    EXPECT_TRUE(waitFor([&] { return arrival.seen; })) << "the pointer's move never reached the viewport";
    qApp->removeEventFilter(&arrival);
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

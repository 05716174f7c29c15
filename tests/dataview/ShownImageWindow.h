#pragma once

#include "dataview/window/ImageWindow.h"
#include "gpu/viewport/FastViewport.h"

#include <QTest>

#include <cstdio>

namespace Nurvo::Test {

// Shows `window` at 800 x 600 on the test X server and returns its master viewport; null when
// the window was never exposed. A window that does not become active still works, only its
// repaints run throttled.
inline GPU::FastViewport* ShowImageWindow(DataView::ImageWindow& window)
{
  window.resize(800, 600);
  window.show();
  if (!QTest::qWaitForWindowExposed(&window))
    return nullptr;
  window.activateWindow();
  if (!QTest::qWaitForWindowActive(&window, 2000))
    std::fprintf(stderr, "image window not active: repaints run throttled\n");
  return window.MasterViewport();
}

} // namespace Nurvo::Test

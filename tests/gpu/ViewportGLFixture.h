#pragma once

#include "gpu/viewport/FastViewport.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace Nurvo::GPU::Test {

// A shown fast viewport of `w` x `h` on the test X server, disconnected from everything when the
// test ends.
class ViewportGLFixture : public ::testing::Test
{
protected:
    void Show(int w, int h)
    {
        v = std::make_unique<FastViewport>();
        v->resize(w, h);
        v->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(v.get()));
        // Tests sharing the X server may take the activation away; that costs only the throttle.
        v->activateWindow();
        if (!QTest::qWaitForWindowActive(v.get(), 2000))
            std::fprintf(stderr, "viewport window not active: repaints run throttled\n");
        ASSERT_TRUE(v->IsValidGPU());
    }
    void TearDown() override
    {
        if (v)
            v->DisconnectAll();
        v.reset();
    }

    std::unique_ptr<FastViewport> v;
};

} // namespace Nurvo::GPU::Test

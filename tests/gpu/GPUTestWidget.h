#pragma once

#include "gpu/gl/GPUWidget.h"
#include "gpu/gl/OGLContext.h"

#include <QOpenGLContext>
#include <QTest>

namespace Nurvo::GPU::Test {

// The extensions the viewport asks a card for.
inline ExtensionFlags ViewportRequest()
{
    return ExtensionFlags(OGL::eExtensions(0x2018681u));
}

// A GPU widget that probes its screen's card like the viewport, can be told to refuse the card,
// and records the calls of the frame protocol.
class TestGPUWidget : public GPUWidget
{
public:
    explicit TestGPUWidget(bool refuse = false, QWidget* parent = nullptr) : GPUWidget(parent), m_refuse(refuse) {}

    bool DoTestDrawCaps() override
    {
        GPUCaps* caps = getGPUCaps();
        if (caps->InitState() == 0)
            caps->Init(ViewportRequest());
        if (m_refuse)
            return false;
        return caps->InitState() > 0;
    }
    void OnInitializeGPU(bool keep) override
    {
        ++initCalls;
        lastInitKeep = keep;
        GPUWidget::OnInitializeGPU(keep);
    }
    void OnCleanupGPU(bool keep) override
    {
        ++cleanupCalls;
        GPUWidget::OnCleanupGPU(keep);
    }
    void OnPaintGPU() override { ++paintCalls; }

    int initCalls = 0;
    int cleanupCalls = 0;
    int paintCalls = 0;
    bool lastInitKeep = true;

private:
    bool m_refuse;
};

// Shows a widget as a window and waits until Qt has made its context.
inline bool ShowAndWait(GPUWidget& w, int width = 160, int height = 120)
{
    w.resize(width, height);
    w.show();
    if (!QTest::qWaitForWindowExposed(&w))
        return false;
    QTest::qWait(20);
    return w.context() != nullptr;
}

// Makes the widget's context current through the context stack for the lifetime of the scope.
class CurrentScope
{
public:
    explicit CurrentScope(GPUWidget& w) : m_w(w) { m_ok = w.MakeCurrentGPU(); }
    ~CurrentScope() { m_w.DoneCurrentGPU(); }
    bool ok() const { return m_ok; }

private:
    GPUWidget& m_w;
    bool m_ok;
};

} // namespace Nurvo::GPU::Test

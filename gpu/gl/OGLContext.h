#pragma once

#include "gpu/gl/GPUCaps.h"

#include <QString>

#include <memory>
#include <vector>

class QOpenGLContext;
class QOffscreenSurface;

namespace Nurvo::GPU {

class GPUWidget;
class cMonotoneCache;

namespace OGL {

// The rendering context of one GPUWidget. The native context is the widget's own
// QOpenGLContext: Qt creates it and composes the widget after each paint, so this layer only
// makes it current, tracks the widget's place in its window and keeps per-context resources.
class cContext
{
public:
    cContext(const sDisplayMode& mode, GPUWidget* widget);
    ~cContext();
    cContext(const cContext&) = delete;
    cContext& operator=(const cContext&) = delete;

    // Settles the pixel format and reads the real bits back from the widget's context.
    bool Create();

    bool MakeCurrent();
    void DoneCurrent();
    void DoCurrentContext();
    void DoDefaultContext();

    void updatePaintDevice();
    void TestForUpdateRC();
    void ChangeBackBufferSize(const SizeT<int>& size);
    void ClearDrawable() {}

    bool BeginScene();
    void EndScene();
    // Qt presents the frame after the paint; nothing to flush here.
    void SwapBuffers() const {}

    void OnCleanupGPU(bool keep);

    // Raises the colour depth to 16, settles depth and stencil and returns the attribute list.
    std::vector<int> chooseMacVisual();

    QOpenGLContext* NativeContext() const;
    GPUWidget* Widget() const { return m_widget; }
    const sDisplayMode& DisplayMode() const { return m_mode; }
    sDisplayMode& DisplayMode() { return m_mode; }
    cMonotoneCache& MonotoneCache() { return *m_monotone; }

    bool NeedsDrawableUpdate() const { return m_updateDrawable; }
    void SetNeedsDrawableUpdate(bool on) { m_updateDrawable = on; }
    int PendingInit() const { return m_pendingInit; }
    void SetPendingInit(int state) { m_pendingInit = state; }
    bool InScene() const { return m_inScene; }
    // y, x, y + height - 1, x + width - 1 of the widget in its window.
    const int* ViewRect() const { return m_viewRect; }

private:
    void ComputeViewRect(int out[4]) const;

    bool m_created = false;
    bool m_updateDrawable = false;
    int m_viewRect[4] = {0, 0, -1, -1};
    int m_pendingInit = 2;
    sDisplayMode m_mode;
    GPUWidget* m_widget;
    bool m_inScene = false;
    std::unique_ptr<cMonotoneCache> m_monotone;
};

// A short-lived context on an offscreen surface, current while it lives; used to probe a
// screen's card.
class cTempContext
{
public:
    explicit cTempContext(int screen);
    ~cTempContext();
    cTempContext(const cTempContext&) = delete;
    cTempContext& operator=(const cTempContext&) = delete;

    bool IsValid() const { return m_context != nullptr; }

private:
    QOpenGLContext* m_context = nullptr;
    QOffscreenSurface* m_surface = nullptr;
    int m_screen;
};

// The process-wide stack of current contexts, the last entry being the active one.
void PushContext(cContext* ctx);
void PopContext();
cContext* GetActiveContext();
// Nesting count of the top entry (0 on an empty stack) and the number of entries.
unsigned ActiveContextCount();
int ContextStackDepth();

// An OpenGL function of the current context by its exported name, or null.
void* oglGetProcAddress(const char* name);

// Logs `text` as a critical error with the pending OpenGL error (unless `skipGlError`) and,
// for a probed record, the card's identity, which it also keeps as the record's error text.
void SetAndPrintError(GPUCaps& caps, const QString& text, bool skipGlError);

} // namespace OGL
} // namespace Nurvo::GPU

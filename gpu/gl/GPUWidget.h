#pragma once

#include "gpu/gl/GPUCaps.h"

#include <QOpenGLWidget>

#include <memory>

namespace Nurvo::GPU {

namespace OGL {
class cContext;
}

// The widget that hosts one OpenGL context and runs the frame protocol around it; the image
// viewport derives from it and does the drawing in OnPaintGPU.
class GPUWidget : public QOpenGLWidget
{
    Q_OBJECT

public:
    explicit GPUWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~GPUWidget() override;

    int ScreenId() const;
    GPUCaps* getGPUCaps() const;
    bool IsValidGPU() const;

    // Pushes this widget's context on the context stack; refuses other threads.
    bool MakeCurrentGPU();
    void DoneCurrentGPU();

    bool BeginScene();
    void EndScene();
    void Invalidate() { update(); }
    void RefreshContextCliping(bool on);
    void SetDestroyContextOnHide(bool on) { m_destroyOnHide = on; }
    bool DestroyContextOnHide() const { return m_destroyOnHide; }

    sDisplayMode& DisplayMode() { return m_mode; }
    OGL::cContext* Context() const { return m_context.get(); }
    OGL::cContext* CurrentContext() const { return m_currentContext; }
    GPUCaps* CurrentCaps() const { return m_currentCaps; }

    virtual void UpdateGPU();
    virtual bool DoTestDrawCaps() = 0;
    virtual void OnInitializeGPU(bool keep);
    virtual void OnCleanupGPU(bool keep);
    virtual void OnResizeGPU(int width, int height) {}
    virtual void OnPaintGPU() {}

protected:
    bool event(QEvent* e) override;
    void initializeGL() override;
    void paintGL() override;
    void resizeGL(int width, int height) override;
    void resizeEvent(QResizeEvent* e) override;

private slots:
    void onContextAboutToBeDestroyed();

private:
    void CreateContext();
    void SetContext(OGL::cContext* ctx);
    void DestroyContext();
    void ResetCurrentAfterDone();
    void RunPendingInit(bool withResize);
    void PaintErrorText();

    bool m_destroyOnHide = true;
    sDisplayMode m_mode;
    OGL::cContext* m_currentContext = nullptr;
    GPUCaps* m_currentCaps = nullptr;
    std::unique_ptr<OGL::cContext> m_context;
    // A show found Qt's context not made yet (empty size): create ours once Qt has.
    bool m_createPending = false;
};

} // namespace Nurvo::GPU

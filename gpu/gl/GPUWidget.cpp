/*
 * Ties the program's own context wrapper to the life of a QOpenGLWidget. A Show event settles the
 * display mode and marks creation as pending; CreateContext then runs from initializeGL or, if Qt
 * already has its context, at the end of the event. Paints and resizes make the wrapper current,
 * run any pending initialisation first and then call the OnPaintGPU or OnResizeGPU hook. m_context
 * owns the wrapper, while m_currentContext and m_currentCaps follow what is current. Hiding,
 * re-parenting and replacing the context call OnCleanupGPU with the old context current, since GPU
 * objects cannot be released without it.
 */
#include "gpu/gl/GPUWidget.h"

#include "gpu/gl/OGLContext.h"
#include "gpu/gl/OGLExtensions.h"

#include <QEvent>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QThread>

namespace Nurvo::GPU {

using OGL::cContext;

GPUWidget::GPUWidget(QWidget* parent, Qt::WindowFlags flags) : QOpenGLWidget(parent, flags)
{
    // Partial repaints must keep the rest of the frame: GLX keeps no back buffer across swaps.
    setUpdateBehavior(QOpenGLWidget::PartialUpdate);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Highlight);
    setForegroundRole(QPalette::HighlightedText);
    QPalette pal = palette();
    // Setting every colour group keeps the error page blue with white text when the window is
    // inactive or the widget disabled.
    for (int g = 0; g < QPalette::NColorGroups; ++g) {
        pal.setBrush(QPalette::ColorGroup(g), QPalette::Highlight, QBrush(Qt::blue));
        pal.setBrush(QPalette::ColorGroup(g), QPalette::HighlightedText, QBrush(Qt::white));
    }
    setPalette(pal);
    setFont(QFont("Arial", 10));
}

GPUWidget::~GPUWidget()
{
    // Qt's own teardown announces the context's end after this part of the object is gone.
    if (QOpenGLContext* native = context())
        disconnect(native, &QOpenGLContext::aboutToBeDestroyed, this, &GPUWidget::onContextAboutToBeDestroyed);
    DestroyContext();
}

int GPUWidget::ScreenId() const
{
    // The result is never negative, so GPUCaps::Get does not take it for the -1 that means the
    // primary screen.
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.size() <= 1)
        return std::max(0, int(screens.indexOf(QGuiApplication::primaryScreen())));
    const int index = int(screens.indexOf(screen()));
    return index < 0 ? 0 : index;
}

GPUCaps* GPUWidget::getGPUCaps() const
{
    return GPUCaps::Get(ScreenId());
}

bool GPUWidget::IsValidGPU() const
{
    return m_context && m_context->NativeContext();
}

bool GPUWidget::MakeCurrentGPU()
{
    // A call from another thread returns before touching the current pointers, which belong to the
    // widget's own thread.
    if (QThread::currentThread() != thread()) {
        qCritical("Attempt call GPU function from other thread\n");
        return false;
    }
    if (m_context && m_context->MakeCurrent()) {
        m_currentContext = m_context.get();
        // Looked up on each call because the widget may have moved to another screen.
        m_currentCaps = getGPUCaps();
        return true;
    }
    m_currentContext = nullptr;
    m_currentCaps = nullptr;
    return false;
}

void GPUWidget::ResetCurrentAfterDone()
{
    // Contexts can be nested, so another one may still be active after this one is done. The
    // pointer then moves to that one; only when none is left are both pointers cleared.
    if (cContext* active = OGL::GetActiveContext()) {
        m_currentContext = active;
    } else {
        m_currentContext = nullptr;
        m_currentCaps = nullptr;
    }
}

void GPUWidget::DoneCurrentGPU()
{
    if (!m_context)
        return;
    m_context->DoneCurrent();
    ResetCurrentAfterDone();
}

bool GPUWidget::BeginScene()
{
    return m_context && m_context->BeginScene();
}

void GPUWidget::EndScene()
{
    if (m_context)
        m_context->EndScene();
}

void GPUWidget::RefreshContextCliping(bool on)
{
    if (m_context)
        m_context->SetNeedsDrawableUpdate(on);
}

// Takes ownership of ctx, which must not be null. If Create fails, both the new and the old
// context are gone and m_context is empty, so paintGL falls back to the error text.
void GPUWidget::SetContext(cContext* ctx)
{
    std::unique_ptr<cContext> old = std::move(m_context);
    bool wasActive = false;
    if (old) {
        if (OGL::GetActiveContext() == old.get()) {
            wasActive = true;
            // The old context goes back into m_context for the cleanup because OnCleanupGPU
            // reaches it through that member. It is already current here, so it only has to be
            // popped afterwards.
            m_context = std::move(old);
            OnCleanupGPU(false);
            old = std::move(m_context);
            OGL::PopContext();
        } else {
            m_context = std::move(old);
            // An inactive context must be made current before its objects can be released; if that
            // fails, the cleanup is skipped.
            if (m_context->MakeCurrent()) {
                OnCleanupGPU(false);
                m_context->DoneCurrent();
            }
            old = std::move(m_context);
        }
    }
    m_context.reset(ctx);
    if (ctx->Create()) {
        old.reset();
        if (wasActive)
            OGL::PushContext(ctx);
    } else {
        m_context.reset();
        old.reset();
    }
}

// Does not run OnCleanupGPU. A caller that needs the cleanup does it beforehand, as the Hide
// branch of event does.
void GPUWidget::DestroyContext()
{
    m_context.reset();
    m_currentContext = nullptr;
    m_currentCaps = nullptr;
}

void GPUWidget::CreateContext()
{
    // Cleared first so that one Show creates one context: when initializeGL has already come
    // through here, the check at the end of event finds nothing pending.
    m_createPending = false;
    SetContext(new cContext(m_mode, this));
    Invalidate();
}

bool GPUWidget::event(QEvent* e)
{
    if (e->type() == QEvent::Show && !m_context && !m_createPending && DoTestDrawCaps()) {
        // One missing value is enough to take size, colour depth and channel bits together from
        // the screen, replacing those that were set.
        if (m_mode.backBufferSize.width < 0 || m_mode.backBufferSize.height < 0 || m_mode.colorBits < 0) {
            const sDisplayMode video = GPUCaps::VideoMode(ScreenId());
            m_mode.backBufferSize = video.backBufferSize;
            m_mode.colorBits = video.colorBits;
            m_mode.redBits = video.redBits;
            m_mode.greenBits = video.greenBits;
            m_mode.blueBits = video.blueBits;
            m_mode.alphaBits = video.alphaBits;
        }
        // Overrides the screen size taken above, so that size only matters for a back buffer
        // independent of the widget.
        if (m_mode.followWidgetSize)
            m_mode.backBufferSize = SizeT<int>(width(), height());
        m_createPending = true;
        if (!context()) {
            // Qt makes its context during this show; it must see the format first.
            cContext settle(m_mode, this);
            const std::vector<int> attributes = settle.chooseMacVisual();
            // A back buffer that follows the widget gets swap interval 0 even when verticalSync is
            // set, so its swaps do not wait for the retrace.
            const bool vsync = m_mode.verticalSync && !m_mode.followWidgetSize;
            setFormat(SurfaceFormatFromAttributes(attributes, vsync ? 1 : 0));
        }
    } else if (e->type() == QEvent::Hide && m_context && m_destroyOnHide) {
        // Must happen before the context is destroyed. With m_context empty afterwards, the next
        // Show creates a new one.
        if (MakeCurrentGPU()) {
            OnCleanupGPU(false);
            DoneCurrentGPU();
        }
        DestroyContext();
    }
    const bool result = QOpenGLWidget::event(e);
    // Covers a widget whose Qt context existed before this Show: initializeGL does not run again
    // for it, so creation is still pending here.
    if (e->type() == QEvent::Show && m_createPending && context())
        CreateContext();
    return result;
}

void GPUWidget::onContextAboutToBeDestroyed()
{
    // Qt replaces the context of a re-parented widget: release what lives in the old one and
    // initialise again in the new one.
    if (!m_context)
        return;
    QOpenGLContext* native = context();
    // Making the wrapper current and releasing it can change what is current, so the state Qt had
    // is remembered and restored at the end.
    const bool wasCurrent = native && QOpenGLContext::currentContext() == native;
    if (MakeCurrentGPU()) {
        OnCleanupGPU(false);
        DoneCurrentGPU();
    }
    // The wrapper itself is kept. Any non-zero value requests initialisation, and 2 rather than 1
    // makes RunPendingInit pass false to OnInitializeGPU.
    m_context->SetPendingInit(2);
    if (wasCurrent && QOpenGLContext::currentContext() != native)
        makeCurrent();
}

void GPUWidget::initializeGL()
{
    // initializeGL runs once for each new Qt context, hence the unique connection. The direct call
    // matters because the slot must finish while the old context still exists.
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &GPUWidget::onContextAboutToBeDestroyed,
            Qt::ConnectionType(Qt::UniqueConnection | Qt::DirectConnection));
    if (m_createPending)
        CreateContext();
}

// Needs a non-null m_context that is already current. UpdateGPU asks for the resize call;
// resizeEvent does not, because it calls OnResizeGPU itself right afterwards and the hook would
// run twice.
void GPUWidget::RunPendingInit(bool withResize)
{
    if (m_context->PendingInit() != 0) {
        OnInitializeGPU(m_context->PendingInit() == 1);
        m_context->SetPendingInit(0);
        if (withResize)
            OnResizeGPU(width(), height());
    }
}

void GPUWidget::UpdateGPU()
{
    if (testAttribute(Qt::WA_UpdatesDisabled) || !m_context || !m_context->NativeContext())
        return;
    // Catches a size change that resizeEvent has not recorded, so the back buffer matches the
    // widget before painting.
    if (m_mode.followWidgetSize && (width() != m_mode.backBufferSize.width || height() != m_mode.backBufferSize.height)) {
        m_mode.backBufferSize = SizeT<int>(width(), height());
        m_context->ChangeBackBufferSize(m_mode.backBufferSize);
    }
    if (MakeCurrentGPU()) {
        RunPendingInit(true);
        OnPaintGPU();
    }
    m_context->DoneCurrent();
    ResetCurrentAfterDone();
}

void GPUWidget::PaintErrorText()
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().brush(QPalette::Highlight));
    // The viewport with this object name shows only the background, without the message.
    if (objectName() == QLatin1String("NavigatorViewport"))
        return;
    painter.setPen(palette().color(QPalette::HighlightedText));
    painter.setFont(font());
    painter.drawText(QRect(1, 1, width(), height()), Qt::AlignLeft | Qt::TextWordWrap, getGPUCaps()->InitsErrorText());
}

void GPUWidget::paintGL()
{
    if (!m_context || !m_context->NativeContext()) {
        PaintErrorText();
        return;
    }
    QOpenGLContext* native = context();
    m_context->TestForUpdateRC();
    UpdateGPU();
    // Qt finishes the frame with its context current.
    if (QOpenGLContext::currentContext() != native)
        makeCurrent();
}

// Size changes are handled in resizeEvent, which also calls OnResizeGPU.
void GPUWidget::resizeGL(int, int) {}

void GPUWidget::resizeEvent(QResizeEvent* e)
{
    QOpenGLWidget::resizeEvent(e);
    bool changed = false;
    if (m_mode.followWidgetSize && (width() != m_mode.backBufferSize.width || height() != m_mode.backBufferSize.height)) {
        // Growing from 800 x 600 to 1024 x 768 stores the new size here and changes the back
        // buffer once below. The closing UpdateGPU then finds equal sizes and only paints. The
        // size is recorded even when there is no context yet.
        m_mode.backBufferSize = SizeT<int>(width(), height());
        changed = true;
    }
    if (!m_context || !m_context->NativeContext())
        return;
    if (changed)
        m_context->ChangeBackBufferSize(m_mode.backBufferSize);
    if (!isWindow())
        m_context->SetNeedsDrawableUpdate(true);
    if (MakeCurrentGPU()) {
        RunPendingInit(false);
        OnResizeGPU(width(), height());
        if (!isWindow())
            m_context->SetNeedsDrawableUpdate(true);
    }
    m_context->DoneCurrent();
    ResetCurrentAfterDone();
    if (changed)
        UpdateGPU();
}

void GPUWidget::OnCleanupGPU(bool keep)
{
    if (m_context)
        m_context->OnCleanupGPU(keep);
}

// Puts the fixed-function state into a known starting point. The argument is ignored, so a first
// initialisation and one after a context change set the same state.
void GPUWidget::OnInitializeGPU(bool)
{
    glClearDepth(1.0);
    glClearStencil(0);
    glDisable(GL_CULL_FACE);
    glDisable(GL_COLOR_MATERIAL);
    glDisable(GL_LIGHTING);
    glShadeModel(GL_FLAT);
    glPolygonMode(GL_FRONT, GL_FILL);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_DEPTH_TEST);
    // Clearing the depth buffer also obeys this mask, so code that wants depth has to enable
    // writes before it clears.
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    glDepthRange(0.0, 1.0);
    glDisable(GL_ALPHA_TEST);
    glAlphaFunc(GL_ALWAYS, 0.0f);
    glDisable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ZERO);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    const GPUCaps* caps = m_currentCaps ? m_currentCaps : getGPUCaps();
    // An unprobed record reports -1 units; the lower bound still lets unit 0 be set up.
    const int units = std::max(1, caps->TextureUnits());
    for (int unit = 0; unit < units; ++unit) {
        // The texture state below belongs to the active unit. Without this function only unit 0
        // can be reached, so the loop stops at unit 1 whatever the count says.
        if (OGL::glActiveTextureARB)
            OGL::glActiveTextureARB(GL_TEXTURE0_ARB + unit);
        else if (unit > 0)
            break;
        glDisable(GL_TEXTURE_2D);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        glMatrixMode(GL_TEXTURE);
        glLoadIdentity();
        glDisable(GL_TEXTURE_GEN_S);
        glDisable(GL_TEXTURE_GEN_T);
        glDisable(GL_TEXTURE_GEN_R);
        glDisable(GL_TEXTURE_GEN_Q);
    }
    if (OGL::glActiveTextureARB)
        OGL::glActiveTextureARB(GL_TEXTURE0_ARB);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    // The loop leaves the texture matrix selected; later matrix calls would change it instead of
    // the modelview matrix.
    glMatrixMode(GL_MODELVIEW);
}

} // namespace Nurvo::GPU

/*
 * Keeps a stack of rendering contexts and switches Qt's current context to match its top. A
 * context owns no native object: Create adopts the one the widget already has, and until it
 * succeeds NativeContext yields null and scenes are refused. MakeCurrent and DoneCurrent go
 * through PushContext and PopContext, which call back into DoCurrentContext and DoDefaultContext
 * to do the real switch. Probe contexts stand apart from the stack and make themselves current
 * directly. Failures are reported through SetAndPrintError.
 */
#include "gpu/gl/OGLContext.h"

#include "gpu/gl/GPUWidget.h"
#include "gpu/gl/OGLExtensions.h"
#include "gpu/gl/Texture2D.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QScreen>
#include <QSurfaceFormat>

namespace Nurvo::GPU::OGL {

namespace {

// One stack entry. The pointer is not owned, and the count is the number of nested pushes still to
// be undone, at least 1 while the entry is on the stack.
struct sContextInfo
{
    cContext* context;
    unsigned count;
};

// GUI thread only, like every OpenGL call; the function-local static is created safely once.
std::vector<sContextInfo>& Stack()
{
    static std::vector<sContextInfo> stack;
    return stack;
}

} // namespace

cContext::cContext(const sDisplayMode& mode, GPUWidget* widget)
    : m_mode(mode), m_widget(widget), m_monotone(std::make_unique<cMonotoneCache>())
{
}

// A context whose Create never succeeded has nothing to release, so the body is skipped for it.
cContext::~cContext()
{
    if (m_created) {
        if (!m_monotone->IsEmpty())
            qCritical("MonotoneCache has texture object\n");
        // Must come before m_created is cleared: DoDefaultContext asks NativeContext, which
        // returns null once the flag is false, and Qt's context would then stay current.
        DoneCurrent();
        m_created = false;
    }
}

std::vector<int> cContext::chooseMacVisual()
{
    // Works on the stored mode itself, so the raised depth persists: 8 becomes 16, while 24 stays
    // 24.
    if (m_mode.colorBits < 16)
        m_mode.colorBits = 16;
    CheckDepthStencil(m_mode);
    return PixelFormatAttributes(m_mode);
}

bool cContext::Create()
{
    const std::vector<int> attributes = chooseMacVisual();
    // The interval is 1 only when vertical sync is on and the mode does not follow the widget's
    // size.
    const int swapInterval = m_mode.verticalSync && !m_mode.followWidgetSize ? 1 : 0;
    // Qt makes the widget's context when it is first shown; the format must be set before.
    if (!m_widget->context())
        m_widget->setFormat(SurfaceFormatFromAttributes(attributes, swapInterval));
    QOpenGLContext* native = m_widget->context();
    // On failure m_created stays false, though the stored mode has already been adjusted by
    // chooseMacVisual.
    if (!native || !native->isValid()) {
        SetAndPrintError(*m_widget->getGPUCaps(), "Can't OGL::CreateContext->CreateContext", false);
        return false;
    }
    // The bits the context really has; red, green and blue are read, not guessed from the total.
    const QSurfaceFormat real = native->format();
    m_mode.doubleBuffer = real.swapBehavior() != QSurfaceFormat::SingleBuffer;
    // Qt reports -1 for a buffer size that was never set; the clamp turns that into 0 so that the
    // sums and later comparisons hold.
    m_mode.depthBits = std::max(0, real.depthBufferSize());
    m_mode.stencilBits = std::max(0, real.stencilBufferSize());
    m_mode.redBits = std::max(0, real.redBufferSize());
    m_mode.greenBits = std::max(0, real.greenBufferSize());
    m_mode.blueBits = std::max(0, real.blueBufferSize());
    m_mode.alphaBits = std::max(0, real.alphaBufferSize());
    // Alpha is left out of the total: 8 + 8 + 8 with 8 alpha bits gives 24, not 32.
    m_mode.colorBits = m_mode.redBits + m_mode.greenBits + m_mode.blueBits;
    m_created = true;
    // Makes the next DoCurrentContext record the widget's place.
    m_updateDrawable = true;
    return true;
}

QOpenGLContext* cContext::NativeContext() const
{
    return m_created ? m_widget->context() : nullptr;
}

bool cContext::MakeCurrent()
{
    PushContext(this);
    return true;
}

// Undoes one push, and only while this context is the top entry; lower in the stack the call does
// nothing.
void cContext::DoneCurrent()
{
    if (GetActiveContext() == this)
        PopContext();
}

void cContext::DoCurrentContext()
{
    QOpenGLContext* native = NativeContext();
    // Skips the switch when Qt already has this context current, which makes nested pushes cheap.
    if (native && QOpenGLContext::currentContext() != native)
        m_widget->makeCurrent();
    if (m_updateDrawable)
        updatePaintDevice();
}

void cContext::DoDefaultContext()
{
    QOpenGLContext* native = NativeContext();
    // Releases only its own native context, so one made current by someone else is left alone.
    if (native && QOpenGLContext::currentContext() == native)
        m_widget->doneCurrent();
}

// Order is top, left, bottom, right with inclusive ends: a 100 x 50 widget at x 10, y 20 gives 20,
// 10, 69, 109.
void cContext::ComputeViewRect(int out[4]) const
{
    const QPoint origin = m_widget->mapTo(m_widget->window(), QPoint(0, 0));
    out[0] = origin.y();
    out[1] = origin.x();
    out[2] = origin.y() + m_widget->height() - 1;
    out[3] = origin.x() + m_widget->width() - 1;
}

void cContext::TestForUpdateRC()
{
    // An update already pending needs no comparison, and a top-level widget has no place inside a
    // parent window to track.
    if (m_updateDrawable || m_widget->isWindow())
        return;
    int rect[4];
    ComputeViewRect(rect);
    for (int i = 0; i < 4; ++i)
        if (rect[i] != m_viewRect[i])
            m_updateDrawable = true;
}

void cContext::updatePaintDevice()
{
    // Qt re-targets its own context; only the record of the widget's place is kept here.
    if (!m_widget->window()->isVisible())
        return;
    ComputeViewRect(m_viewRect);
    m_updateDrawable = false;
}

void cContext::ChangeBackBufferSize(const SizeT<int>& size)
{
    m_mode.backBufferSize = size;
    m_updateDrawable = true;
}

bool cContext::BeginScene()
{
    if (!NativeContext())
        return false;
    m_inScene = true;
    return true;
}

void cContext::EndScene()
{
    if (NativeContext() && m_inScene) {
        m_inScene = false;
        SwapBuffers();
    }
}

void cContext::OnCleanupGPU(bool keep)
{
    if (!keep)
        m_monotone->Clear();
}

cTempContext::cTempContext(int screen) : m_screen(screen)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    QScreen* target = screen >= 0 && screen < screens.size() ? screens[screen] : QGuiApplication::primaryScreen();
    // The probe can fail at several points; each leaves both members null, so IsValid is false and
    // the destructor does nothing.
    if (!target || !QGuiApplication::instance()) {
        SetAndPrintError(*GPUCaps::Get(screen), "Can't OGL::TempContext->aglChoosePixelFormat", false);
        return;
    }
    auto* context = new QOpenGLContext;
    context->setScreen(target);
    if (!context->create()) {
        delete context;
        SetAndPrintError(*GPUCaps::Get(screen), "Can't OGL::TempContext->aglCreateContext", false);
        return;
    }
    auto* surface = new QOffscreenSurface(target);
    // Taken from the created context, because the surface's format has to be compatible with what
    // the context really got.
    surface->setFormat(context->format());
    surface->create();
    if (!surface->isValid() || !context->makeCurrent(surface)) {
        delete context;
        delete surface;
        SetAndPrintError(*GPUCaps::Get(screen), "Can't OGL::TempContext->aglCreateContext", false);
        return;
    }
    m_context = context;
    m_surface = surface;
}

cTempContext::~cTempContext()
{
    if (m_context) {
        // Leaves no context current in Qt; the stack is not told, but DoCurrentContext compares
        // with Qt's state and switches back when next called.
        m_context->doneCurrent();
        delete m_context;
        delete m_surface;
    }
}

// Pushing the top context again only raises its count. Pushing another first takes one level off
// the old top: with A at count 2, pushing B leaves A at 1 below B, while A at count 1 is removed.
// A null argument therefore just undoes one level.
void PushContext(cContext* ctx)
{
    std::vector<sContextInfo>& stack = Stack();
    if (!stack.empty() && ctx && stack.back().context == ctx) {
        ctx->DoCurrentContext();
        ++stack.back().count;
        return;
    }
    if (!stack.empty())
        stack.back().context->DoneCurrent();
    if (!ctx)
        return;
    ctx->DoCurrentContext();
    stack.push_back({ctx, 1});
}

void PopContext()
{
    std::vector<sContextInfo>& stack = Stack();
    if (stack.empty())
        return;
    if (stack.back().count >= 2) {
        --stack.back().count;
    } else {
        // Saved before pop_back, which destroys the entry it is read from.
        cContext* top = stack.back().context;
        stack.pop_back();
        top->DoDefaultContext();
    }
    // Makes the remaining top current again, whether a lower context resurfaced or only the count
    // went down.
    if (!stack.empty())
        stack.back().context->DoCurrentContext();
}

cContext* GetActiveContext()
{
    const std::vector<sContextInfo>& stack = Stack();
    return stack.empty() ? nullptr : stack.back().context;
}

unsigned ActiveContextCount()
{
    const std::vector<sContextInfo>& stack = Stack();
    return stack.empty() ? 0 : stack.back().count;
}

int ContextStackDepth()
{
    return int(Stack().size());
}

void* oglGetProcAddress(const char* name)
{
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (!context || !name)
        return nullptr;
    return reinterpret_cast<void*>(context->getProcAddress(name));
}

void SetAndPrintError(GPUCaps& caps, const QString& text, bool skipGlError)
{
    QString suffix;
    // Without a current context there is no pending error to fetch.
    if (!skipGlError && QOpenGLContext::currentContext()) {
        // Reading the error also clears it in OpenGL. Code 0x500 becomes the suffix "[ 0x500 ]".
        const GLenum code = glGetError();
        if (code != GL_NO_ERROR)
            suffix = QString("[ 0x%1 ]").arg(code, 0, 16);
    }
    QString message;
    if (caps.InitState() > 0) {
        message = QString("ERROR: %1%2\nVideocard: %3 ( %4 : %5 )\n")
                      .arg(text, suffix, caps.Vendor(), caps.Renderer(), caps.Version());
        caps.SetInitsErrorText(message, caps.InitState());
    } else {
        message = QString("ERROR: %1%2\n").arg(text, suffix);
    }
    // The text goes through "%s" so that percent signs in it are not taken as format directives.
    qCritical("%s", message.toLocal8Bit().constData());
}

} // namespace Nurvo::GPU::OGL

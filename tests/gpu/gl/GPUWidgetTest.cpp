// The GPU widget, its context and the capability probe on the test X server's Mesa.
#include "gpu/GPUTestWidget.h"

#include "common/MessageCapture.h"
#include "common/RunOnQThread.h"
#include "gpu/gl/OGLExtensions.h"
#include "gpu/gl/Texture2D.h"

#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>

#include <gtest/gtest.h>

using namespace Nurvo::GPU;
using namespace Nurvo::GPU::Test;
using Nurvo::Test::MessageCapture;

namespace {

// What glxinfo reports for the compatibility profile on the same display.
struct GlxInfo
{
    QString vendor, renderer, version;
    // -1 remains when a limit is not found in the output; no real limit has that value, so the
    // comparison fails instead of passing by chance.
    int maxTextureSize = -1, textureUnits = -1;
};

GlxInfo ReadGlxInfo()
{
    QProcess p;
    p.start("glxinfo", {"-l"});
    // If the program cannot start or prints nothing, every text field stays empty; the caller
    // checks the vendor first for that reason.
    p.waitForFinished(30000);
    const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
    GlxInfo info;
    // The key is escaped and anchored to the start of a line, so the line for the core profile's
    // version is not taken for "OpenGL version string".
    auto field = [&](const QString& key) {
        const QRegularExpressionMatch m = QRegularExpression("^" + QRegularExpression::escape(key) + ": (.*)$",
                                                             QRegularExpression::MultilineOption)
                                              .match(out);
        return m.hasMatch() ? m.captured(1).trimmed() : QString();
    };
    info.vendor = field("OpenGL vendor string");
    info.renderer = field("OpenGL renderer string");
    info.version = field("OpenGL version string");
    // The limits of the compatibility profile follow its version line.
    const QString compat = out.mid(out.indexOf("OpenGL version string:"));
    // The first match counts, which is why the search runs on the text cut at the version line:
    // limits printed earlier belong to another profile.
    auto limit = [&](const char* name) {
        const QRegularExpressionMatch m = QRegularExpression(QString("%1 = (\\d+)").arg(name)).match(compat);
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    };
    info.maxTextureSize = limit("GL_MAX_TEXTURE_SIZE");
    info.textureUnits = limit("GL_MAX_TEXTURE_UNITS_ARB");
    return info;
}

TEST(GPUCapsDisplayTest, ProbeAgreesWithGlxinfo)
{
    GPUCaps caps(0);
    ASSERT_TRUE(caps.Init(ViewportRequest()));
    EXPECT_EQ(caps.InitState(), 1);
    // The mask has bits 0, 7, 9, 10, 15, 16 and 25 set. It mirrors what ViewportRequest() asks
    // for, so a change there has to be followed here.
    EXPECT_EQ(unsigned(caps.Extensions()), 0x2018681u) << "Mesa has every extension the viewport asks for";
    const GlxInfo glx = ReadGlxInfo();
    ASSERT_FALSE(glx.vendor.isEmpty()) << "glxinfo (mesa-utils) must run on the test display";
    EXPECT_EQ(caps.Vendor(), glx.vendor);
    EXPECT_EQ(caps.Renderer(), glx.renderer);
    EXPECT_EQ(caps.Version(), glx.version);
    EXPECT_EQ(caps.MaxTextureSize(), glx.maxTextureSize);
    EXPECT_EQ(caps.TextureUnits(), glx.textureUnits);
    for (int f = 0; f < TexNone; ++f)
        EXPECT_EQ(caps.IsFormatSupported(eTexFormat(f)), f != TexBGRX8) << "format " << f;
}

TEST(GPUCapsDisplayTest, VideoModeOfTheTestScreen)
{
    MessageCapture messages;
    const sDisplayMode mode = GPUCaps::VideoMode(0);
    // These are the settings of the test X server's screen, so the test depends on the server
    // being started with them.
    EXPECT_EQ(mode.backBufferSize, SizeT<int>(1600, 1200));
    EXPECT_EQ(mode.colorBits, 24);
    EXPECT_EQ(mode.redBits, 8);
    EXPECT_EQ(mode.greenBits, 8);
    EXPECT_EQ(mode.blueBits, 8);
    EXPECT_EQ(mode.alphaBits, 0);
    EXPECT_TRUE(messages.Messages().isEmpty());
    // Valid indexes end at size - 1, so the size itself is the first one out of range: 1 on a
    // display with a single screen.
    const int past = QGuiApplication::screens().size();
    const sDisplayMode fallback = GPUCaps::VideoMode(past);
    EXPECT_EQ(fallback.backBufferSize, mode.backBufferSize);
    EXPECT_EQ(messages.Messages(), QStringList{QString("Invalid screen index: %1, switch to parimary screen\n").arg(past)});
}

TEST(GPUWidgetTest, ContextBitsAndEntryPoints)
{
    TestGPUWidget w;
    ASSERT_TRUE(ShowAndWait(w));
    ASSERT_TRUE(w.IsValidGPU());
    const sDisplayMode& mode = w.Context()->DisplayMode();
    const QSurfaceFormat real = w.context()->format();
    // Read from the context, not derived from the total: 8 each on a 24-bit screen.
    EXPECT_EQ(mode.redBits, 8);
    EXPECT_EQ(mode.greenBits, 8);
    EXPECT_EQ(mode.blueBits, 8);
    EXPECT_EQ(mode.redBits, real.redBufferSize());
    // Qt gives -1 for an unset alpha size, while the mode stores 0.
    EXPECT_EQ(mode.alphaBits, std::max(0, real.alphaBufferSize()));
    EXPECT_EQ(real.profile() == QSurfaceFormat::CoreProfile, false);

    // The GL calls below act on whatever context is current, so the widget's own has to be made
    // current first and stay so until the end of the test.
    CurrentScope scope(w);
    ASSERT_TRUE(scope.ok());
    ASSERT_NE(OGL::glActiveTextureARB, nullptr);
    // Selecting unit 1 through the loaded pointer and reading it back with plain GL shows that the
    // pointer reaches this context. Unit 0 is then restored in the same way.
    OGL::glActiveTextureARB(GL_TEXTURE0_ARB + 1);
    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE_ARB, &active);
    EXPECT_EQ(active, GL_TEXTURE0_ARB + 1);
    OGL::glActiveTextureARB(GL_TEXTURE0_ARB);
    glGetIntegerv(GL_ACTIVE_TEXTURE_ARB, &active);
    EXPECT_EQ(active, GL_TEXTURE0_ARB);

    // An extension the card lacks: its entry points are never looked up (GLX would hand out stubs).
    const char* ext = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    MessageCapture messages;
    EXPECT_FALSE(OGL::init_GL_NV_register_combiners(ext, false));
    EXPECT_EQ(OGL::glCombinerParameterfvNV, nullptr);
    EXPECT_EQ(OGL::glGetFinalCombinerInputParameterivNV, nullptr);
    EXPECT_EQ(messages.Messages(), QStringList{"OGL extention 'GL_NV_register_combiners' not found\n"});
    // GL keeps an error until it is read, so this one check covers the earlier calls in the scope.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST(GPUWidgetTest, ContextStackCases)
{
    TestGPUWidget a, b;
    ASSERT_TRUE(ShowAndWait(a));
    ASSERT_TRUE(ShowAndWait(b));
    OGL::cContext* A = a.Context();
    OGL::cContext* B = b.Context();
    ASSERT_TRUE(A && B);
    QOpenGLContext* nativeA = a.context();
    QOpenGLContext* nativeB = b.context();

    // Each stack entry is a context with a use count. Pushing the active context again raises its
    // count. Pushing another takes one use from the entry below and drops that entry at 0; pushing
    // null does the same without adding a new one.
    enum Op { PushA, PushB, PushNull, Pop };
    struct Step
    {
        Op op;
        OGL::cContext* active;
        unsigned count;
        int depth;
        QOpenGLContext* current;
    };
    struct Case
    {
        const char* name;
        std::vector<Step> steps;
    };
    // In the third case A has count 2 when B is pushed: A falls to 1 and stays below, so the depth
    // is 2. The first pop removes B and makes A active again with count 1, and the second empties
    // the stack.
    const Case cases[] = {
        {"push twice, pop twice",
         {{PushA, A, 1, 1, nativeA}, {PushA, A, 2, 1, nativeA}, {Pop, A, 1, 1, nativeA}, {Pop, nullptr, 0, 0, nullptr}}},
        {"count 1 under a new context is dropped",
         {{PushA, A, 1, 1, nativeA}, {PushB, B, 1, 1, nativeB}, {Pop, nullptr, 0, 0, nullptr}}},
        {"count 2 under a new context stays one lower",
         {{PushA, A, 1, 1, nativeA}, {PushA, A, 2, 1, nativeA}, {PushB, B, 1, 2, nativeB}, {Pop, A, 1, 1, nativeA},
          {Pop, nullptr, 0, 0, nullptr}}},
        {"pushing null empties a stack of count 1",
         {{PushA, A, 1, 1, nativeA}, {PushNull, nullptr, 0, 0, nullptr}}},
        {"pop on an empty stack", {{Pop, nullptr, 0, 0, nullptr}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The stack is shared by all cases, so each one has to start empty.
        ASSERT_EQ(OGL::ContextStackDepth(), 0);
        int i = 0;
        for (const Step& s : c.steps) {
            SCOPED_TRACE(i++);
            switch (s.op) {
            case PushA: OGL::PushContext(A); break;
            case PushB: OGL::PushContext(B); break;
            case PushNull: OGL::PushContext(nullptr); break;
            case Pop: OGL::PopContext(); break;
            }
            EXPECT_EQ(OGL::GetActiveContext(), s.active);
            EXPECT_EQ(OGL::ActiveContextCount(), s.count);
            EXPECT_EQ(OGL::ContextStackDepth(), s.depth);
            // Qt's own idea of the current context must follow the top of the stack, and be null
            // once the stack is empty.
            EXPECT_EQ(QOpenGLContext::currentContext(), s.current);
        }
        // Steps that fail may leave entries behind; they are removed so that the next case is not
        // affected.
        while (OGL::ContextStackDepth() > 0)
            OGL::PopContext();
    }
}

TEST(GPUWidgetTest, DrawableTracking)
{
    // A top-level widget never asks for re-attachment.
    TestGPUWidget top;
    ASSERT_TRUE(ShowAndWait(top));
    OGL::cContext* ctx = top.Context();
    // Cleared by hand, so that a flag seen after the resize could only come from the check itself.
    ctx->SetNeedsDrawableUpdate(false);
    top.resize(200, 100);
    ctx->TestForUpdateRC();
    EXPECT_FALSE(ctx->NeedsDrawableUpdate());

    // A child records its place in the window when made current, and notices when it moves.
    QWidget window;
    window.resize(300, 200);
    // The window is the child's parent and deletes it, so the test must not.
    auto* child = new TestGPUWidget(false, &window);
    child->setGeometry(10, 20, 100, 50);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(20);
    ASSERT_NE(child->Context(), nullptr);
    OGL::cContext* c = child->Context();
    {
        CurrentScope scope(*child);
        EXPECT_FALSE(c->NeedsDrawableUpdate());
        // The order is top, left, bottom, right, and the last two are inclusive: a child at (10,
        // 20) of size 100 x 50 ends at row 20 + 50 - 1 = 69 and column 10 + 100 - 1 = 109.
        EXPECT_EQ(std::vector<int>(c->ViewRect(), c->ViewRect() + 4), (std::vector<int>{20, 10, 69, 109}));
    }
    c->TestForUpdateRC();
    EXPECT_FALSE(c->NeedsDrawableUpdate());
    child->move(30, 40);
    // The check only compares places and raises the flag; the new place is stored when the context
    // is next made current.
    c->TestForUpdateRC();
    EXPECT_TRUE(c->NeedsDrawableUpdate());
    EXPECT_EQ(c->ViewRect()[0], 20) << "the test does not store the new place";

    // While the window is hidden the update stays pending; the next current-making performs it.
    child->SetDestroyContextOnHide(false);
    window.hide();
    c->updatePaintDevice();
    EXPECT_TRUE(c->NeedsDrawableUpdate());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Destroying on hide was switched off above, so the context must be the same object. Otherwise
    // c would point to a deleted one in the lines that follow.
    ASSERT_EQ(child->Context(), c);
    {
        CurrentScope scope(*child);
        EXPECT_FALSE(c->NeedsDrawableUpdate());
        EXPECT_EQ(std::vector<int>(c->ViewRect(), c->ViewRect() + 4), (std::vector<int>{40, 30, 89, 129}));
    }
}

TEST(GPUWidgetTest, OtherThreadsAreRefused)
{
    TestGPUWidget w;
    ASSERT_TRUE(ShowAndWait(w));
    MessageCapture messages;
    // Starts as true, so that false can only come from the refused call.
    bool result = true;
    // The lambda writes to a local variable, so the thread must have finished before the result is
    // read on the next line.
    Nurvo::Test::RunOnQThread([&] { result = w.MakeCurrentGPU(); });
    EXPECT_FALSE(result);
    EXPECT_EQ(messages.Messages(), QStringList{"Attempt call GPU function from other thread\n"});
    // A refused call must leave no entry behind, as nobody would pop it.
    EXPECT_EQ(OGL::ContextStackDepth(), 0);
    EXPECT_EQ(w.CurrentContext(), nullptr);
}

TEST(GPUWidgetTest, HideAndShowWithDestroyOnHide)
{
    TestGPUWidget w;
    ASSERT_TRUE(ShowAndWait(w));
    w.repaint();
    QTest::qWait(20);
    // Initialisation is counted once per context: it stays at 1 until the hide destroys the
    // context, reaches 2 after the next show and paint, and no longer moves when a show finds a
    // context in place.
    ASSERT_EQ(w.initCalls, 1);
    EXPECT_FALSE(w.lastInitKeep);

    // Fill the single-colour cache so that the cleanup has something to empty.
    {
        // Declared before the texture, so the texture is destroyed first, while its context is
        // still current. Both are gone before the hide destroys that context.
        CurrentScope scope(w);
        cTexture2D t;
        t.Init(16, 16, TexBGRA8, TexClamp, false, FilterNearest, FilterNearest);
        sTexLockInfo lock;
        ASSERT_TRUE(t.Lock(lock, 1));
        // Rows times pitch covers any padding at the row ends too, so the whole locked buffer
        // holds one value and the texture has a single colour.
        std::fill(lock.buffer, lock.buffer + lock.rows * lock.pitch, 0);
        t.Unlock(lock);
        EXPECT_EQ(t.Monotone(), -1);
        EXPECT_FALSE(w.Context()->MonotoneCache().IsEmpty());
    }

    MessageCapture messages;
    w.SetDestroyContextOnHide(true);
    w.hide();
    EXPECT_EQ(w.cleanupCalls, 1);
    EXPECT_EQ(w.Context(), nullptr);
    // This message would mean that the cache still held textures when the context was destroyed.
    EXPECT_FALSE(messages.Contains("MonotoneCache has texture object"));

    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ASSERT_NE(w.Context(), nullptr);
    EXPECT_TRUE(w.Context()->MonotoneCache().IsEmpty());
    OGL::cContext* second = w.Context();
    w.repaint();
    QTest::qWait(20);
    EXPECT_EQ(w.initCalls, 2);
    EXPECT_FALSE(w.lastInitKeep);

    // A show while a context exists makes nothing new.
    QShowEvent show;
    // The event is sent directly, because show() on a visible widget would not deliver one.
    QCoreApplication::sendEvent(&w, &show);
    EXPECT_EQ(w.Context(), second);
    w.repaint();
    EXPECT_EQ(w.initCalls, 2);
    EXPECT_TRUE(messages.Messages().isEmpty());
}

TEST(GPUWidgetTest, RefusedCardPaintsTheErrorText)
{
    GPUCaps* caps = GPUCaps::Get(-1);
    // A record not yet probed is probed first, so that the text and state saved below are the real
    // ones to put back at the end.
    if (caps->InitState() == 0)
        caps->Init(ViewportRequest());
    const QString saved = caps->InitsErrorText();
    const int state = caps->InitState();
    // As the viewport's own test does when it refuses a card.
    caps->SetInitsErrorText("Card refused for this test", -1);

    struct Case
    {
        const char* name;
        bool textExpected;
    };
    for (const Case& c : {Case{"ImageViewport", true}, Case{"NavigatorViewport", false}}) {
        SCOPED_TRACE(c.name);
        TestGPUWidget w(true);
        // The object name is the only difference between the two cases, so it alone decides
        // whether the refusal text is painted.
        w.setObjectName(c.name);
        w.resize(240, 60);
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        EXPECT_FALSE(w.IsValidGPU());
        const QImage image = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(image.size(), QSize(240, 60));
        int white = 0, other = 0;
        QRect textBox;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                // Pure blue is the background. Smoothed edges of letters are a mix of blue and
                // white: they count as other, but as white only when all three channels exceed
                // 200.
                if (p == qRgb(0, 0, 255))
                    continue;
                ++other;
                if (qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) > 200) {
                    ++white;
                    // The union with a one-pixel rectangle grows the box around the white pixels;
                    // the empty box it starts from adds nothing.
                    textBox |= QRect(x, y, 1, 1);
                }
            }
        EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 255));
        if (c.textExpected) {
            EXPECT_GT(white, 20);
            EXPECT_GE(textBox.left(), 1);
            EXPECT_GE(textBox.top(), 1);
            EXPECT_LT(textBox.left(), 6) << "the text starts at the left edge";
            EXPECT_LT(textBox.top(), 12) << "the text starts at the top";
        } else {
            // Stricter than counting white pixels: a single blended pixel would already fail.
            EXPECT_EQ(other, 0) << "the navigator shows the background only";
        }
    }
    // Widgets on this screen share the record, so a refusal left in place would carry over to
    // later tests.
    caps->SetInitsErrorText(saved, state);
}

TEST(GPUWidgetTest, SetAndPrintErrorReportsTheGLError)
{
    TestGPUWidget w;
    ASSERT_TRUE(ShowAndWait(w));
    CurrentScope scope(w);
    ASSERT_TRUE(scope.ok());
    // Discards an error left from setting up the widget, so that the first case really starts
    // without one.
    glGetError();

    struct Case
    {
        const char* name;
        bool probed;
        bool provoke;
        bool skip;
        QString expected;
    };
    GPUCaps* real = w.getGPUCaps();
    const QString identity = QString("\nVideocard: %1 ( %2 : %3 )\n").arg(real->Vendor(), real->Renderer(), real->Version());
    // A record that was never probed only gets the message printed: its text stays empty and its
    // state 0. A probed one also stores the message, which then names the card. Skipping leaves
    // the error code out even though an error is pending.
    const Case cases[] = {
        {"new record, no error", false, false, false, "ERROR: failed\n"},
        {"new record, invalid operation", false, true, false, "ERROR: failed[ 0x502 ]\n"},
        {"new record, error skipped", false, true, true, "ERROR: failed\n"},
        {"probed record, invalid operation", true, true, false, "ERROR: failed[ 0x502 ]" + identity},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GPUCaps fresh(0);
        // The probed case works on the widget's shared record, which is why its text is saved
        // before the call and put back after it.
        GPUCaps& caps = c.probed ? *real : fresh;
        const QString savedText = caps.InitsErrorText();
        if (c.provoke)
            glEnd(); // outside glBegin: GL_INVALID_OPERATION
        MessageCapture messages;
        OGL::SetAndPrintError(caps, "failed", c.skip);
        EXPECT_EQ(messages.Messages(), QStringList{c.expected});
        EXPECT_EQ(caps.InitsErrorText(), c.probed ? c.expected : QString());
        // Reporting an error does not turn a probed record into a failed one; the state stays at
        // 1.
        EXPECT_EQ(caps.InitState(), c.probed ? 1 : 0);
        caps.SetInitsErrorText(savedText, caps.InitState());
        // An error that was skipped may still be pending; reading it here keeps it out of the next
        // case.
        glGetError();
    }
}

} // namespace

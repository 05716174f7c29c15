/*
 * Probes what the OpenGL driver of a screen can do, and turns a display mode into a Qt surface
 * format. Get hands out an unprobed record per screen; Init then opens a temporary context, and
 * InitFrom reads strings, extensions, limits and texture formats through the probe source, setting
 * the state to 1 only at its end. The mode functions form a second path: CheckDepthStencil
 * replaces the -1 placeholders, PixelFormatAttributes writes the mode as a zero-terminated code
 * list, and SurfaceFormatFromAttributes reads that list back, so they need to run in that order.
 */
#include "gpu/gl/GPUCaps.h"

#include "base/SmartPtr.h"
#include "gpu/gl/OGLContext.h"
#include "gpu/gl/OGLExtensions.h"
#include "gpu/gl/TexFormat.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSurfaceFormat>

#include <map>

namespace Nurvo::GPU {

int ScreenCount()
{
    // Never less than 1, so index 0 passes validation even when Qt reports no screen; code that
    // indexes the screen list must still check its size.
    const int n = QGuiApplication::screens().size();
    return n > 0 ? n : 1;
}

namespace {

int PrimaryScreenIndex()
{
    const int i = QGuiApplication::screens().indexOf(QGuiApplication::primaryScreen());
    return i < 0 ? 0 : i;
}

int ValidScreen(int screen)
{
    if (screen == -1)
        return PrimaryScreenIndex();
    if (screen < 0 || screen >= ScreenCount()) {
        qCritical("Invalid screen index: %d, switch to parimary screen\n", screen);
        return PrimaryScreenIndex();
    }
    return screen;
}

// Reads the answers from the current context of a temporary probe context.
class cGLProbeSource final : public cProbeSource
{
public:
    explicit cGLProbeSource(int screen) : m_context(screen) {}
    bool IsValid() const override { return m_context.IsValid(); }
    const char* String(unsigned name) const override
    {
        return reinterpret_cast<const char*>(glGetString(name));
    }
    int Integer(unsigned name) const override
    {
        // A query the driver rejects leaves the variable untouched, so the answer is then 0.
        GLint v = 0;
        glGetIntegerv(name, &v);
        return v;
    }
    bool AcceptsFormat(eTexFormat format) const override
    {
        unsigned internalFormat = 0, pixelFormat = 0, pixelType = 0, bytes = 0;
        OGL::glGetColorFormat(format, internalFormat, pixelFormat, pixelType, bytes);
        // A proxy upload allocates no image. The driver only checks the combination and reports a
        // width of 0 when it refuses, which is why the width is read back below.
        glTexImage2D(GL_PROXY_TEXTURE_2D, 0, GLint(internalFormat), 16, 16, 0, pixelFormat, pixelType, nullptr);
        GLint width = 0;
        glGetTexLevelParameteriv(GL_PROXY_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        glGetError(); // a refused proxy may leave an error behind; it is the answer, not a fault
        return width != 0;
    }

private:
    OGL::cTempContext m_context;
};

} // namespace

template <class Flags, class Int>
tGPUCaps<Flags, Int>* tGPUCaps<Flags, Int>::Get(int screen)
{
    // Each screen gets its own record; records live until process exit.
    static std::map<int, SmartPtr<tGPUCaps>> registry;
    const int index = ValidScreen(screen);
    // Indexing the map creates an empty slot on first use. The registry keeps its own reference,
    // so the raw pointer returned stays usable while the map lives. The new record has state 0
    // until Init runs.
    SmartPtr<tGPUCaps>& slot = registry[index];
    if (!slot)
        slot = new tGPUCaps(index);
    return slot.get();
}

template <class Flags, class Int>
sDisplayMode tGPUCaps<Flags, Int>::VideoMode(int screen)
{
    const int index = ValidScreen(screen);
    sDisplayMode mode;
    const QList<QScreen*> screens = QGuiApplication::screens();
    // Without any screen the index is 0 and the list is empty. The mode then keeps -1 for size and
    // colour bits, and the switch below sets the channel bits to 0.
    if (index < screens.size()) {
        const QScreen* s = screens[index];
        mode.backBufferSize = SizeT<int>(s->geometry().width(), s->geometry().height());
        mode.colorBits = s->depth();
    }
    switch (mode.colorBits) {
    case 32: mode.redBits = mode.greenBits = mode.blueBits = mode.alphaBits = 8; break;
    case 24: mode.redBits = mode.greenBits = mode.blueBits = 8; mode.alphaBits = 0; break;
    case 16: mode.redBits = 5; mode.greenBits = 6; mode.blueBits = 5; mode.alphaBits = 0; break;
    default: mode.redBits = mode.greenBits = mode.blueBits = mode.alphaBits = 0; break;
    }
    return mode;
}

template <class Flags, class Int>
bool tGPUCaps<Flags, Int>::Init(const Flags& requested)
{
    // The temporary context lives exactly as long as this local, so every query has to happen
    // inside InitFrom.
    const cGLProbeSource source(m_screen);
    return InitFrom(source, requested);
}

template <class Flags, class Int>
bool tGPUCaps<Flags, Int>::InitFrom(const cProbeSource& source, const Flags& requested)
{
    // A probe that stops early leaves -1 here. Limits, formats and extensions are not reset, so
    // after a failure they still hold their earlier values and the state has to be checked first.
    m_state = -1;
    m_version = m_vendor = m_renderer = m_errorText = QString();
    if (!source.IsValid())
        return false;
    const char* ext = source.String(GL_EXTENSIONS);
    if (!ext) {
        qCritical("Problems getting GL extension string using glGetString\n");
        return false;
    }
    auto text = [&](unsigned name) {
        const char* s = source.String(name);
        return s ? QString::fromLatin1(s) : QString();
    };
    m_version = text(GL_VERSION);
    m_vendor = text(GL_VENDOR);
    m_renderer = text(GL_RENDERER);

    // Starts as the whole request and loses each bit whose loader fails. With bits 5, 7 and 25
    // requested and the loader of 7 failing, bits 5 and 25 remain and the texture unit count stays
    // 1.
    Flags found = requested;
    auto wants = [&](int bit) { return requested.testFlag(OGL::eExtensions(1u << bit)); };
    auto load = [&](int bit, bool quiet) {
        if (!wants(bit))
            return false;
        const bool ok = OGL::LoaderForBit(bit)(ext, quiet);
        if (!ok)
            found &= ~Flags(OGL::eExtensions(1u << bit));
        return ok;
    };
    for (int bit = 0; bit <= 6; ++bit)
        load(bit, false);
    m_maxTextureSize = source.Integer(GL_MAX_TEXTURE_SIZE);
    m_textureUnits = 1;
    if (load(7, false))
        m_textureUnits = source.Integer(GL_MAX_TEXTURE_UNITS_ARB);
    for (int bit : {8, 9, 10})
        load(bit, false);
    m_maxAnisotropy = 1;
    if (load(11, false))
        m_maxAnisotropy = source.Integer(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT);
    if (wants(15) || wants(16)) {
        // Either combine extension will do, so neither is worth a message unless both are missing.
        const bool both = wants(15) && wants(16);
        // If both are requested and only bit 16 loads, bit 15 is struck from the found set without
        // a message. If just one is requested, its loader is not told to be quiet.
        const bool ext16 = load(16, both);
        const bool ext15 = load(15, both);
        if (both && !ext15 && !ext16)
            qCritical("OGL extention XXX_texture_env_combine not found\n");
    }
    for (int bit : {12, 13, 14, 17, 18, 19})
        load(bit, false);

    // The driver is not asked about TexBGRX8, which a probe marks unsupported in any case.
    for (int f = 0; f < TexNone; ++f)
        m_formats[f] = f != TexBGRX8 && source.AcceptsFormat(eTexFormat(f));
    // Has to follow the loop, which would otherwise overwrite these three entries with the
    // driver's answers.
    if (m_renderer.compare(QLatin1String("Generic"), Qt::CaseInsensitive) == 0)
        m_formats[TexAlpha8] = m_formats[TexLuminance8] = m_formats[TexLumAlpha8] = false;

    m_state = 1;
    m_extensions = found;
    return true;
}

template class tGPUCaps<ExtensionFlags, int>;

void CheckDepthStencil(sDisplayMode& mode)
{
    // 16-bit colour gets a 16-bit depth buffer and 32-bit colour gets 24. Unset colour bits (-1)
    // also count as below 24. These defaults never trigger the clamp below, which only corrects
    // explicit requests such as 24-bit depth with 16-bit colour.
    if (mode.depthBits == -1)
        mode.depthBits = mode.colorBits < 24 ? 16 : 24;
    if (mode.stencilBits == -1)
        mode.stencilBits = 0;
    if (mode.depthBits > 16 && mode.colorBits <= 23) {
        qCritical("Change Z-Buffer from %d to %d depth\n", mode.depthBits, 16);
        mode.depthBits = 16;
    }
    if (mode.stencilBits > 8) {
        qCritical("Change S-Buffer from %d to %d depth\n", mode.stencilBits, 8);
        mode.stencilBits = 8;
    }
}

std::vector<int> PixelFormatAttributes(const sDisplayMode& mode)
{
    // For 32 colour bits, double buffering, 8 stencil and 24 depth bits the list is 76, 72, 8, 32,
    // 5, 13, 8, 12, 24, 0.
    std::vector<int> list{PFA_BackingStore, PFA_NoRecovery, PFA_ColorSize, mode.colorBits};
    if (mode.doubleBuffer)
        list.push_back(PFA_DoubleBuffer);
    if (mode.stencilBits != 0)
        list.insert(list.end(), {PFA_StencilSize, mode.stencilBits});
    if (mode.depthBits != 0)
        list.insert(list.end(), {PFA_DepthSize, mode.depthBits});
    list.push_back(0);
    return list;
}

QSurfaceFormat SurfaceFormatFromAttributes(const std::vector<int>& attributes, int swapInterval)
{
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    // The format begins without a second buffer, depth or stencil because the list simply omits
    // what is not wanted.
    format.setSwapBehavior(QSurfaceFormat::SingleBuffer);
    format.setDepthBufferSize(0);
    format.setStencilBufferSize(0);
    format.setSwapInterval(swapInterval);
    for (size_t i = 0; i < attributes.size() && attributes[i] != 0; ++i) {
        const int code = attributes[i];
        // Codes with a value consume two entries. Otherwise a stencil size of 8 would be read as
        // PFA_ColorSize, and a value of 0 would end the loop early.
        const bool hasValue = code == PFA_ColorSize || code == PFA_StencilSize || code == PFA_DepthSize
                              || code == PFA_AlphaSize;
        const int value = hasValue && i + 1 < attributes.size() ? attributes[++i] : 0;
        switch (code) {
        case PFA_ColorSize:
            if (value <= 16) {
                format.setRedBufferSize(5);
                format.setGreenBufferSize(6);
                format.setBlueBufferSize(5);
            } else {
                format.setRedBufferSize(8);
                format.setGreenBufferSize(8);
                format.setBlueBufferSize(8);
                if (value >= 32)
                    format.setAlphaBufferSize(8);
            }
            break;
        case PFA_AlphaSize: format.setAlphaBufferSize(value); break;
        case PFA_DoubleBuffer: format.setSwapBehavior(QSurfaceFormat::DoubleBuffer); break;
        case PFA_StencilSize: format.setStencilBufferSize(value); break;
        case PFA_DepthSize: format.setDepthBufferSize(value); break;
        default: break; // backing store and no-recovery have no counterpart
        }
    }
    return format;
}

} // namespace Nurvo::GPU

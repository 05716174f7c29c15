#pragma once

#include "base/RefCounted.h"
#include "gpu/gl/GPUTypes.h"

#include <QString>

#include <vector>

class QSurfaceFormat;

namespace Nurvo::GPU {

// Where a capability probe reads the card's answers. The probe itself uses the current
// OpenGL context; tests answer with made-up strings and limits.
class cProbeSource
{
public:
    virtual ~cProbeSource() = default;
    // False when no context could be made for the probe.
    virtual bool IsValid() const = 0;
    // glGetString of GL_EXTENSIONS, GL_VERSION, GL_VENDOR or GL_RENDERER; may be null.
    virtual const char* String(unsigned name) const = 0;
    // glGetIntegerv of one limit.
    virtual int Integer(unsigned name) const = 0;
    // True when a 16 x 16 proxy texture of the format is accepted.
    virtual bool AcceptsFormat(eTexFormat format) const = 0;
};

// What one screen's graphics card can do, probed once with a short-lived context.
template <class Flags, class Int>
class tGPUCaps : public RefCounted<MultiThreadedLocks>
{
public:
    explicit tGPUCaps(int screen = 0) : m_screen(screen) {}

    // The record of a screen, made on first use and kept until process exit. -1 is the
    // primary screen; an index past the screens logs and falls back to the primary screen.
    static tGPUCaps* Get(int screen);
    // Size and colour bits of a screen, validated as in Get.
    static sDisplayMode VideoMode(int screen);

    // Probes the card of this record's screen through a temporary context.
    bool Init(const Flags& requested);
    // The probe's steps over any source of answers.
    bool InitFrom(const cProbeSource& source, const Flags& requested);

    QString InitsErrorText() const { return m_errorText; }
    void SetInitsErrorText(const QString& text, Int state)
    {
        m_state = state;
        m_errorText = text;
    }

    Int InitState() const { return m_state; }
    int Screen() const { return m_screen; }
    const QString& Version() const { return m_version; }
    const QString& Vendor() const { return m_vendor; }
    const QString& Renderer() const { return m_renderer; }
    int MaxTextureSize() const { return m_maxTextureSize; }
    int TextureUnits() const { return m_textureUnits; }
    int MaxAnisotropy() const { return m_maxAnisotropy; }
    bool IsFormatSupported(eTexFormat format) const
    {
        return format >= 0 && format < TexNone && m_formats[format];
    }
    Flags Extensions() const { return m_extensions; }

    // Adjustments for a record made by hand (a stand-in card in tests and tools).
    void SetMaxTextureSize(int size) { m_maxTextureSize = size; }
    void SetFormatSupported(eTexFormat format, bool on)
    {
        if (format >= 0 && format < TexNone)
            m_formats[format] = on;
    }
    void SetExtensions(const Flags& found) { m_extensions = found; }

private:
    Int m_state = 0;
    int m_screen = 0;
    QString m_version;
    QString m_vendor;
    QString m_renderer;
    int m_maxTextureSize = -1;
    int m_textureUnits = -1;
    int m_maxAnisotropy = -1;
    bool m_formats[TexNone] = {};
    Flags m_extensions;
    QString m_errorText;
};

using GPUCaps = tGPUCaps<ExtensionFlags, int>;
extern template class tGPUCaps<ExtensionFlags, int>;

// Settles depth and stencil sizes: defaults for -1 and clamps (logged) to what the colour
// depth allows.
void CheckDepthStencil(sDisplayMode& mode);

// The pixel-format attribute codes a context asks for, in order (see cContext::chooseMacVisual).
enum ePixelFormatAttribute : int {
    PFA_BackingStore = 76,
    PFA_NoRecovery = 72,
    PFA_ColorSize = 8,
    PFA_DoubleBuffer = 5,
    PFA_StencilSize = 13,
    PFA_DepthSize = 12,
    PFA_AlphaSize = 11,
};

// The attribute list for a settled display mode (colour, depth and stencil already checked).
std::vector<int> PixelFormatAttributes(const sDisplayMode& mode);
// The compatibility-profile surface format an attribute list asks for. `swapInterval` is the
// interval to request (0 for a windowed viewport, which must never wait for the retrace).
QSurfaceFormat SurfaceFormatFromAttributes(const std::vector<int>& attributes, int swapInterval);

// Number of screens and the index of the primary one, as the registry counts them.
int ScreenCount();

} // namespace Nurvo::GPU

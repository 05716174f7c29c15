// The viewport's drawing toolbox: the depth clipper, the image pass of each draw effect and the
// line and shape primitives. Every begin leaves the units, combiners, blending and alpha test as
// its tile function needs them; the matching end resets them.
#include "gpu/viewport/FastViewport.h"

#include "gpu/gl/GPUCaps.h"
#include "gpu/gl/TexEnvCombine.h"
#include "gpu/gl/TexFormat.h"

#include <algorithm>
#include <cmath>

namespace Nurvo::GPU {

using namespace OGL::PrivateTEC;

namespace {

// Below this an opacity or alpha draws nothing.
constexpr float kInvisible = 1e-5f;
// Texture coordinates are pulled back by this fraction of a texel so that nearest sampling at
// pixel centres lands on the texel the pixel covers.
constexpr float kTexelShift = 0.033f;
// Line vertices sit inside the pixel so that rasterisation hits the intended one.
constexpr float kLineShift = 0.375f;

void ActiveUnit(int unit)
{
    if (OGL::glActiveTextureARB)
        OGL::glActiveTextureARB(GLenum(GL_TEXTURE0_ARB + unit));
}

void UnitTexCoord(int unit, float s, float t)
{
    if (OGL::glMultiTexCoord2fARB)
        OGL::glMultiTexCoord2fARB(GLenum(GL_TEXTURE0_ARB + unit), s, t);
    else if (unit == 0)
        glTexCoord2f(s, t);
}

void SetConst(const QColor& c)
{
    const GLfloat v[4] = {GLfloat(c.redF()), GLfloat(c.greenF()), GLfloat(c.blueF()), GLfloat(c.alphaF())};
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, v);
}

void SetConst(float r, float g, float b, float a)
{
    const GLfloat v[4] = {r, g, b, a};
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, v);
}

void EnableUnit(int unit, const cTexture2D* texture)
{
    ActiveUnit(unit);
    glEnable(GL_TEXTURE_2D);
    if (texture)
        texture->Bind();
}

void BlendOver()
{
    glEnable(GL_ALPHA_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// The opacity an overlay or protected pass draws with, or a negative value for nothing.
float PassOpacity(float opacity)
{
    if (opacity < 0)
        return -1;
    opacity = std::min(opacity, 1.0f);
    return opacity < kInvisible ? -1 : opacity;
}

float ClampedAlpha(const QColor& c)
{
    return float(std::clamp(c.alphaF(), 0.0, 1.0));
}

// The contrast blend passes over what `draw` covers, source colour s: with NV_blend_square
// d(1 + s) and then d squared eight times (dark goes to black, light stays white); last
// s(1 - d), the inversion weighted by s.
template <class Draw>
void ContrastBlend(bool blendSquare, const Draw& draw)
{
    if (blendSquare) {
        glBlendFunc(GL_DST_COLOR, GL_ONE);
        draw();
        glBlendFunc(GL_ZERO, GL_DST_COLOR);
        for (int i = 0; i < 8; ++i)
            draw();
    }
    glBlendFunc(GL_ONE_MINUS_DST_COLOR, GL_ZERO);
    draw();
}

} // namespace

ExtensionFlags FastViewport::PassExtensions() const
{
    const GPUCaps* caps = CurrentCaps() ? CurrentCaps() : getGPUCaps();
    return caps->Extensions();
}

// --- clipper ---------------------------------------------------------------------------------

namespace {

// The bits of the buffer drawn into: Qt draws the widget into its own framebuffer object, whose
// attachments the context's pixel format does not describe.
GLint BufferBits(GLenum which)
{
    GLint bits = 0;
    glGetIntegerv(which, &bits);
    return bits;
}

} // namespace

void FastViewport::Draw_Clipper_Beg(bool clear, float depth)
{
    if (BufferBits(GL_DEPTH_BITS) <= 0)
        return;
    glDepthMask(GL_TRUE);
    if (clear) {
        glClearDepth(depth);
        GLbitfield bits = GL_DEPTH_BUFFER_BIT;
        if (BufferBits(GL_STENCIL_BITS) > 0)
            bits |= GL_STENCIL_BUFFER_BIT;
        glClear(bits);
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_NOTEQUAL);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    if (depth == 0.0f)
        m_clipDepth = -1;
}

void FastViewport::Draw_Clipper_End()
{
    if (BufferBits(GL_DEPTH_BITS) <= 0)
        return;
    glDepthFunc(GL_EQUAL);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_FALSE);
    m_clipDepth = 0;
}

void FastViewport::Clipper_Stop()
{
    glDisable(GL_DEPTH_TEST);
}

void FastViewport::Draw_Clipper(const tRegion<int>& region)
{
    glColor4f(0, 0, 0, 0);
    for (const RectT<int>& r : region) {
        glBegin(GL_TRIANGLE_STRIP);
        glVertex3f(float(r.x0), float(r.y0), 0);
        glVertex3f(float(r.x1), float(r.y0), 0);
        glVertex3f(float(r.x0), float(r.y1), 0);
        glVertex3f(float(r.x1), float(r.y1), 0);
        glEnd();
    }
    glColor4f(1, 1, 1, 1);
}

// --- tiles -----------------------------------------------------------------------------------

void FastViewport::DrawTile(const PointT<float>* quad, const SizeT<int>& used, const cTexture2D& texture,
                            bool twoUnits, const PointT<float>& origin)
{
    const int tileUnit = twoUnits ? 1 : 0;
    ActiveUnit(tileUnit);
    texture.Bind();
    const float tw = float(std::max(1, texture.Width()));
    const float th = float(std::max(1, texture.Height()));
    const float s0 = -kTexelShift / tw, t0 = -kTexelShift / th;
    const float s1 = used.width / tw + s0, t1 = used.height / th + t0;
    const cTexture2D& pattern = m_patterns[2];
    const float pw = float(std::max(1, pattern.Width()));
    const float ph = float(std::max(1, pattern.Height()));
    // The strip runs top-left, top-right, bottom-left, bottom-right.
    const int order[4] = {0, 1, 3, 2};
    const float st[4][2] = {{s0, t0}, {s1, t0}, {s1, t1}, {s0, t1}};
    glBegin(GL_TRIANGLE_STRIP);
    for (int i : order) {
        if (twoUnits) {
            // Kept small (and continuous within the tile) so precision survives far from the origin.
            const float ps = std::fmod((quad[i].x - origin.x) / pw, pw) - kTexelShift / pw;
            const float pt = std::fmod((quad[i].y - origin.y) / ph, ph) - kTexelShift / ph;
            UnitTexCoord(0, ps, pt);
        }
        UnitTexCoord(tileUnit, st[i][0], st[i][1]);
        glVertex2f(quad[i].x, quad[i].y);
    }
    glEnd();
}

void FastViewport::ResetUnit(int unit)
{
    ActiveUnit(unit);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
}

void FastViewport::EndBlend()
{
    glDisable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ZERO);
    glDisable(GL_ALPHA_TEST);
}

// --- main plane: the image over the transparency chessboard ----------------------------------

bool FastViewport::Draw_MainPlane_Beg()
{
    EnableUnit(0, &Pattern(ViewportSchemes::SchemeTransparent));
    Replace(Tex()).applyRGB();
    Replace(Tex()).applyAlpha();
    EnableUnit(1, nullptr);
    // tex x tex alpha + chessboard x (1 - tex alpha)
    Interpolate(Tex(), Prev(), Tex(GL_SRC_ALPHA)).applyRGB();
    Replace(Prev()).applyAlpha();
    return true;
}

void FastViewport::Draw_MainPlane(const PointT<float>* quad, const PointT<float>& origin, const SizeT<int>& used,
                                  const cTexture2D& texture)
{
    DrawTile(quad, used, texture, true, origin);
}

void FastViewport::Draw_MainPlane_End()
{
    ResetUnit(1);
    ResetUnit(0);
}

// --- overlay: colours over what lies below, alpha times opacity -------------------------------

bool FastViewport::Draw_Overlay_Beg(float opacity, eTexFormat format)
{
    opacity = PassOpacity(opacity);
    if (opacity < 0)
        return false;
    BlendOver();
    EnableUnit(0, nullptr);
    Replace(Tex()).applyRGB();
    if (opacity > 0.99999f) {
        Replace(Tex()).applyAlpha();
    } else {
        SetConst(1, 1, 1, opacity);
        if (HasTextureAlpha(format))
            Modulate(Tex(), Const()).applyAlpha();
        else
            Replace(Const()).applyAlpha();
    }
    return true;
}

void FastViewport::Draw_Overlay(const PointT<float>* quad, const PointT<float>& origin, const SizeT<int>& used,
                                const cTexture2D& texture)
{
    if (texture.Monotone() < 0)
        return;
    DrawTile(quad, used, texture, false, origin);
}

void FastViewport::Draw_Overlay_End()
{
    ResetUnit(0);
    EndBlend();
}

// --- protected: the protect pattern where the tile alpha is set -------------------------------

bool FastViewport::Draw_Protected_Beg(float opacity)
{
    opacity = PassOpacity(opacity);
    if (opacity < 0)
        return false;
    BlendOver();
    EnableUnit(0, &Pattern(ViewportSchemes::SchemeProtect));
    Replace(Tex()).applyRGB();
    Replace(Tex()).applyAlpha();
    EnableUnit(1, nullptr);
    Replace(Prev()).applyRGB();
    if (opacity == 1.0f) {
        Replace(Tex()).applyAlpha();
    } else {
        SetConst(1, 1, 1, opacity);
        Modulate(Tex(GL_SRC_ALPHA), Const(GL_SRC_ALPHA)).applyAlpha();
    }
    return true;
}

void FastViewport::Draw_Protected(const PointT<float>* quad, const PointT<float>& origin, const SizeT<int>& used,
                                  const cTexture2D& texture)
{
    if (texture.Monotone() < 0)
        return;
    // The tile pass reads the protect pattern on unit 0 with the chessboard's coordinates: both
    // patterns are 256 x 256.
    DrawTile(quad, used, texture, true, origin);
}

void FastViewport::Draw_Protected_End()
{
    ResetUnit(1);
    ResetUnit(0);
    EndBlend();
}

// --- direct: the tile alpha as opaque grey ---------------------------------------------------

bool FastViewport::Draw_Direct_Beg()
{
    EnableUnit(0, nullptr);
    SetConst(1, 1, 1, 1);
    Replace(Tex(GL_SRC_ALPHA)).applyRGB();
    Replace(Const()).applyAlpha();
    return true;
}

void FastViewport::Draw_Direct(const PointT<float>* quad, const PointT<float>& origin, const SizeT<int>& used,
                               const cTexture2D& texture)
{
    DrawTile(quad, used, texture, false, origin);
}

void FastViewport::Draw_Direct_End()
{
    ResetUnit(0);
}

// --- three-level map: alpha 0 black, 1 white, between dark grey --------------------------------

bool FastViewport::Draw_Direct3Map_Beg()
{
    glEnable(GL_ALPHA_TEST);
    EnableUnit(0, nullptr);
    Replace(Const()).applyRGB();
    Replace(Tex()).applyAlpha();
    return true;
}

void FastViewport::Draw_Direct3Map(const PointT<float>* quad, const PointT<float>& origin, const SizeT<int>& used,
                                   const cTexture2D& texture)
{
    struct Step
    {
        float grey;
        GLenum func;
        float ref;
    };
    const Step steps[3] = {{128 / 255.0f, GL_ALWAYS, 1.0f}, {0.0f, GL_EQUAL, 0.0f}, {1.0f, GL_EQUAL, 1.0f}};
    for (const Step& s : steps) {
        SetConst(s.grey, s.grey, s.grey, 1);
        glAlphaFunc(s.func, s.ref);
        DrawTile(quad, used, texture, false, origin);
    }
}

void FastViewport::Draw_Direct3Map_End()
{
    ResetUnit(0);
    glAlphaFunc(GL_GREATER, 0.0f);
    glDisable(GL_ALPHA_TEST);
}

// --- mask: the mask colour weighted by 1 - alpha (or alpha when inverted) ---------------------

bool FastViewport::Draw_Mask_Beg(bool inverted)
{
    const QColor& mask = m_schemes.MaskColor();
    const float a = ClampedAlpha(mask);
    BlendOver();
    const GLenum weight = inverted ? GL_SRC_ALPHA : GL_ONE_MINUS_SRC_ALPHA;
    m_maskOnPattern = a < kInvisible;
    if (m_maskOnPattern) {
        // A transparent mask colour shows the chessboard where the mask is empty.
        EnableUnit(0, &Pattern(ViewportSchemes::SchemeTransparent));
        Replace(Tex()).applyRGB();
        Replace(Tex()).applyAlpha();
        EnableUnit(1, nullptr);
        Replace(Prev()).applyRGB();
        Replace(Tex(weight)).applyAlpha();
    } else {
        EnableUnit(0, nullptr);
        SetConst(mask);
        Replace(Const()).applyRGB();
        Modulate(Tex(weight), Const(GL_SRC_ALPHA)).applyAlpha();
    }
    return true;
}

void FastViewport::Draw_Mask(const PointT<float>* quad, const PointT<float>& origin, const SizeT<int>& used,
                             const cTexture2D& texture)
{
    DrawTile(quad, used, texture, m_maskOnPattern, origin);
}

void FastViewport::Draw_Mask_End()
{
    if (m_maskOnPattern)
        ResetUnit(1);
    ResetUnit(0);
    EndBlend();
}

// --- contrast: the pixels below pushed apart and inverted where the tile alpha is set ----------

bool FastViewport::Draw_Contrast_Beg()
{
    glEnable(GL_ALPHA_TEST);
    EnableUnit(0, nullptr);
    Replace(Tex(GL_SRC_ALPHA)).applyRGB();
    Replace(Tex()).applyAlpha();
    glEnable(GL_BLEND);
    return true;
}

void FastViewport::Draw_Contrast(const PointT<float>* quad, const PointT<float>& origin, const SizeT<int>& used,
                                 const cTexture2D& texture)
{
    if (texture.Monotone() < 0)
        return;
    ContrastBlend(PassExtensions().testFlag(OGL::NV_blend_square),
                  [&] { DrawTile(quad, used, texture, false, origin); });
}

void FastViewport::Draw_Contrast_End()
{
    glDisable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ZERO);
    ResetUnit(0);
    glDisable(GL_ALPHA_TEST);
}

// --- primitives ------------------------------------------------------------------------------

void FastViewport::DrawLines(const PointT<float>* points, unsigned long count, bool strip)
{
    glBegin(strip ? GL_LINE_STRIP : GL_LINES);
    for (unsigned long i = 0; i < count; ++i)
        glVertex2f(points[i].x + kLineShift, points[i].y + kLineShift);
    glEnd();
}

namespace {

void ApplyStipple(DataView::LineStyle style)
{
    const unsigned pattern = style & 0xFFFFu;
    if (pattern == 0xFFFFu)
        return;
    const int factor = std::max(1, int((style >> 16) & 0xFFu));
    glEnable(GL_LINE_STIPPLE);
    glLineStipple(factor, GLushort(pattern));
}

} // namespace

void FastViewport::Draw_LineOverlay(const PointT<float>* points, unsigned long count, bool strip, QColor colour,
                                    DataView::LineStyle style, float width)
{
    const float a = ClampedAlpha(colour);
    if (a < kInvisible || (style & 0xFFFFu) == 0)
        return;
    glColor4f(float(colour.redF()), float(colour.greenF()), float(colour.blueF()), a);
    if (a < 1)
        BlendOver();
    ApplyStipple(style);
    glLineWidth(width);
    DrawLines(points, count, strip);
    glLineWidth(1);
    glDisable(GL_LINE_STIPPLE);
    if (a < 1)
        EndBlend();
    glColor4f(1, 1, 1, 1);
}

void FastViewport::Draw_LineContrast(const PointT<float>* points, unsigned long count, bool strip,
                                     DataView::LineStyle style, float width)
{
    if ((style & 0xFFFFu) == 0)
        return;
    glColor4f(1, 1, 1, 1);
    ApplyStipple(style);
    glLineWidth(width);
    glEnable(GL_BLEND);
    ContrastBlend(PassExtensions().testFlag(OGL::NV_blend_square), [&] { DrawLines(points, count, strip); });
    glDisable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ZERO);
    glLineWidth(1);
    glDisable(GL_LINE_STIPPLE);
}

void FastViewport::Draw_LineAnts(const PointT<float>* points, unsigned long count, bool strip, QColor colour)
{
    cTexture2D& pattern = Pattern(ViewportSchemes::SchemeAnts);
    EnableUnit(0, &pattern);
    const QRgb rgb = colour.rgb() & 0xFFFFFFu;
    if (rgb == 0xFFFFFFu || rgb == 0)
        Replace(Tex()).applyRGB();
    else {
        SetConst(colour);
        Modulate(Tex(), Const()).applyRGB();
    }
    Replace(Tex()).applyAlpha();
    // One pattern width every 10 s, in 32 ms steps.
    const double shift = double((m_scheduler.AnimationTicks() * 32) % 10000) / 10000.0;
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glTranslated(-shift, 0, 0);
    const float pw = float(std::max(1, pattern.Width()));
    const float ph = float(std::max(1, pattern.Height()));
    glBegin(strip ? GL_LINE_STRIP : GL_LINES);
    for (unsigned long i = 0; i < count; ++i) {
        glTexCoord2f(points[i].x / pw, points[i].y / ph);
        glVertex2f(points[i].x + kLineShift, points[i].y + kLineShift);
    }
    glEnd();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    ResetUnit(0);
}

void FastViewport::Draw_RectOverlay(const PointT<float>* quad, QColor colour)
{
    const float a = ClampedAlpha(colour);
    if (a < kInvisible)
        return;
    glColor4f(float(colour.redF()), float(colour.greenF()), float(colour.blueF()), a);
    if (a < 1)
        BlendOver();
    glBegin(GL_TRIANGLE_STRIP);
    for (int i : {0, 1, 3, 2})
        glVertex3f(quad[i].x, quad[i].y, m_clipDepth);
    glEnd();
    if (a < 1)
        EndBlend();
    glColor4f(1, 1, 1, 1);
}

void FastViewport::Draw_PieOverlay(const PointT<float>& centre, const PointT<float>* rim, unsigned long count,
                                   QColor colour)
{
    const float a = ClampedAlpha(colour);
    if (a < kInvisible)
        return;
    glColor4f(float(colour.redF()), float(colour.greenF()), float(colour.blueF()), a);
    BlendOver();
    glBegin(GL_TRIANGLE_FAN);
    glVertex3f(centre.x, centre.y, m_clipDepth);
    for (unsigned long i = 0; i < count; ++i)
        glVertex3f(rim[i].x, rim[i].y, m_clipDepth);
    glEnd();
    EndBlend();
    glColor4f(1, 1, 1, 1);
}

} // namespace Nurvo::GPU

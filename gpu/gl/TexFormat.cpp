/*
 * Looks a texture format up in one constant table of OpenGL upload parameters, pixel size and
 * alpha flag. The three lookups share one range check: a value out of range gives size 0 and no
 * alpha, while glGetColorFormat ends the program.
 */
#include "gpu/gl/TexFormat.h"

#include "gpu/gl/OGLExtensions.h"

#include <QtGlobal>

namespace Nurvo::GPU {

namespace {
struct sFormatRow
{
    unsigned internalFormat, pixelFormat, pixelType, bytes;
    bool alpha;
};

// The numeric value of a format is its row index, so a new or moved enumerator needs the same
// change here. The last two rows differ only in the alpha flag.
constexpr sFormatRow kFormats[TexNone] = {
    {GL_ALPHA8, GL_ALPHA, GL_UNSIGNED_BYTE, 1, true},
    {GL_LUMINANCE8, GL_LUMINANCE, GL_UNSIGNED_BYTE, 1, false},
    {GL_LUMINANCE8_ALPHA8, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, 2, true},
    {GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 2, false},
    {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, 2, true},
    {GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, 2, true},
    {GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, 4, false},
    {GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, 4, true},
};

bool IsFormat(eTexFormat format)
{
    return int(format) >= 0 && int(format) < TexNone;
}
} // namespace

int TexPixelSize(eTexFormat format)
{
    return IsFormat(format) ? int(kFormats[format].bytes) : 0;
}

bool HasTextureAlpha(eTexFormat format)
{
    return IsFormat(format) && kFormats[format].alpha;
}

void OGL::glGetColorFormat(eTexFormat format, unsigned& internalFormat, unsigned& pixelFormat,
                           unsigned& pixelType, unsigned& bytes)
{
    if (!IsFormat(format))
        qFatal("unknown the texture format: %d\n", int(format));
    const sFormatRow& row = kFormats[format];
    internalFormat = row.internalFormat;
    pixelFormat = row.pixelFormat;
    pixelType = row.pixelType;
    bytes = row.bytes;
}

} // namespace Nurvo::GPU

#pragma once

#include "gpu/gl/GPUTypes.h"

namespace Nurvo::GPU {

// Bytes per pixel of a texture format (0 above 7) and whether it carries alpha.
int TexPixelSize(eTexFormat format);
bool HasTextureAlpha(eTexFormat format);

namespace OGL {
// The OpenGL internal format, pixel format, pixel type and bytes per pixel of a texture
// format; a value above 7 is a broken invariant and ends the program.
void glGetColorFormat(eTexFormat format, unsigned& internalFormat, unsigned& pixelFormat,
                      unsigned& pixelType, unsigned& bytes);
} // namespace OGL

} // namespace Nurvo::GPU

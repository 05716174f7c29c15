#pragma once

#include "base/Geometry.h"

#include <QFlags>

// Value types shared by the OpenGL layer under the viewport: texture formats, wrap modes and
// filters, the extension flags of a capability record and the display mode of a context.
namespace Nurvo::GPU {

using Nurvo::Detail::PointT;
using Nurvo::Detail::RectT;
using Nurvo::Detail::SizeT;

// Pixel layouts a tile texture can hold; 8 means none (never initialised, unsupported source).
enum eTexFormat : int {
    TexAlpha8 = 0,      // alpha only
    TexLuminance8 = 1,  // grey
    TexLumAlpha8 = 2,   // byte 0 grey, byte 1 alpha
    TexRGB565 = 3,
    TexRGB5A1 = 4,
    TexRGBA4 = 5,
    TexBGRX8 = 6,       // bytes B, G, R, unused
    TexBGRA8 = 7,       // bytes B, G, R, A (word 0xAARRGGBB)
    TexNone = 8,
};

// 1 clamps to the edge on both axes; any other value repeats.
enum eTexAddr : int { TexRepeat = 0, TexClamp = 1 };

// 0 nearest, 1 linear, 2 linear with linear blending between mip levels.
enum eTexFilter : int { FilterNearest = 0, FilterLinear = 1, FilterTrilinear = 2 };

namespace OGL {

// One bit per OpenGL extension a capability record can find. Bits above 19 have no loader
// and pass from the request into the found set unchanged.
enum eExtensions : unsigned {
    NV_blend_square = 1u << 0,
    EXT_blend_color = 1u << 1,
    EXT_blend_minmax = 1u << 2,
    EXT_blend_subtract = 1u << 3,
    EXT_secondary_color = 1u << 4,
    EXT_bgra = 1u << 5,
    EXT_abgr = 1u << 6,
    ARB_multitexture = 1u << 7,
    ARB_texture_compression = 1u << 8,
    ARB_texture_border_clamp = 1u << 9,
    SGIS_generate_mipmap = 1u << 10,
    EXT_texture_filter_anisotropic = 1u << 11,
    EXT_texture_env_add = 1u << 12,
    EXT_texture_env_dot3 = 1u << 13,
    ARB_texture_env_dot3 = 1u << 14,
    ARB_texture_env_combine = 1u << 15,
    EXT_texture_env_combine = 1u << 16,
    ATI_texture_env_combine3 = 1u << 17,
    NV_texture_env_combine4 = 1u << 18,
    NV_register_combiners = 1u << 19,
    APPLE_texture_storage_hint = 1u << 25,  // kept in the found set; no call is made for it
};

} // namespace OGL

using ExtensionFlags = QFlags<OGL::eExtensions>;

// What a context is made from. -1 colour bits take the screen's; depth -1 lets the context
// choose, 0 means none; stencil -1 or 0 means none.
struct sDisplayMode
{
    SizeT<int> backBufferSize{-1, -1};
    int colorBits = -1;
    int redBits = 0;
    int greenBits = 0;
    int blueBits = 0;
    int alphaBits = 0;
    bool followWidgetSize = true;
    bool doubleBuffer = true;
    bool verticalSync = true;
    int depthBits = 0;
    int stencilBits = 0;
};

} // namespace Nurvo::GPU

Q_DECLARE_OPERATORS_FOR_FLAGS(Nurvo::GPU::ExtensionFlags)

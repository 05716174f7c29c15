/*
 * Defines the extension entry points and the loaders that fill them. A caller picks a loader,
 * directly or through LoaderForBit, and hands it the extension string; Load checks the name with
 * HasExtention, then fetches each function through oglGetProcAddress and stores it. That lookup
 * needs a current context, so loaders with entry points fail without one. The pointers are
 * globals, one set shared by all contexts, and a later load overwrites them.
 */
#include "gpu/gl/OGLExtensions.h"

#include "gpu/gl/OGLContext.h"

#include <QString>
#include <QtGlobal>

#include <cstring>
#include <initializer_list>

namespace Nurvo::GPU::OGL {

#define NURVO_GPU_DEFINE_ENTRY(type, name) type name = nullptr;
// Expands the header's list into one null-initialised pointer per entry, matching the extern
// declarations made from the same list.
NURVO_GPU_ENTRY_POINTS(NURVO_GPU_DEFINE_ENTRY)
#undef NURVO_GPU_DEFINE_ENTRY

bool HasExtention(const char* name, const char* extensions, bool quiet)
{
    // A null or empty name gets length 0, skips the search and ends up as not found.
    const size_t length = name ? std::strlen(name) : 0;
    if (extensions && length > 0) {
        // Compares whole words, since a plain substring search would wrongly find "GL_EXT_texture"
        // inside "GL_EXT_texture_env_add".
        const char* p = extensions;
        while (*p) {
            while (*p == ' ')
                ++p;
            const char* end = p;
            while (*end && *end != ' ')
                ++end;
            // Lengths are compared first, so a mere prefix never matches and strncmp stays within
            // the word. After trailing blanks the word has length 0, which cannot equal the name's
            // length here.
            if (size_t(end - p) == length && std::strncmp(p, name, length) == 0)
                return true;
            p = end;
        }
    }
    if (!quiet)
        qCritical("%s", QString("OGL extention '%1' not found\n").arg(QLatin1String(name ? name : "")).toLocal8Bit().constData());
    return false;
}

namespace {

// Pairs an exported function name with the address of the pointer that receives it.
struct sEntry
{
    const char* name;
    void** slot;
};

// Entry points are looked up only once the extension string names the extension: GLX hands
// out a non-null stub even for a name it has never heard of.
bool Load(const char* extension, const char* extensions, bool quiet, std::initializer_list<sEntry> entries)
{
    if (!HasExtention(extension, extensions, quiet))
        return false;
    // With an empty list the loop does not run, and the extension string alone decides the result.
    for (const sEntry& e : entries) {
        void* p = oglGetProcAddress(e.name);
        // Stops at the first function not found. Pointers later in the list keep their earlier
        // values, and nothing is logged, as only a missing extension name produces a message.
        if (!p)
            return false;
        *e.slot = p;
    }
    return true;
}

// Each entry point has its own function pointer type; viewing its address as void** lets one list
// hold them all. This relies on function and object pointers having the same size and form.
template <class T>
void** Slot(T& fn)
{
    return reinterpret_cast<void**>(&fn);
}

// The variable's name doubles as the looked-up name, so renaming a pointer would also change which
// function is requested.
#define NURVO_ENTRY(fn) sEntry{#fn, Slot(fn)}

} // namespace

bool init_GL_NV_blend_square(const char* ext, bool quiet) { return Load("GL_NV_blend_square", ext, quiet, {}); }
bool init_GL_EXT_blend_color(const char* ext, bool quiet)
{
    return Load("GL_EXT_blend_color", ext, quiet, {NURVO_ENTRY(glBlendColorEXT)});
}
// The only loader that fills glBlendEquationEXT.
bool init_GL_EXT_blend_minmax(const char* ext, bool quiet)
{
    return Load("GL_EXT_blend_minmax", ext, quiet, {NURVO_ENTRY(glBlendEquationEXT)});
}
// Fetches nothing itself: the blend equation function comes from the GL_EXT_blend_minmax loader,
// so success here does not mean that glBlendEquationEXT is set.
bool init_GL_EXT_blend_subtract(const char* ext, bool quiet) { return Load("GL_EXT_blend_subtract", ext, quiet, {}); }
bool init_GL_EXT_secondary_color(const char* ext, bool quiet)
{
    return Load("GL_EXT_secondary_color", ext, quiet,
                {NURVO_ENTRY(glSecondaryColorPointerEXT), NURVO_ENTRY(glSecondaryColor3fEXT),
                 NURVO_ENTRY(glSecondaryColor3fvEXT)});
}
bool init_GL_EXT_bgra(const char* ext, bool quiet) { return Load("GL_EXT_bgra", ext, quiet, {}); }
bool init_GL_EXT_abgr(const char* ext, bool quiet) { return Load("GL_EXT_abgr", ext, quiet, {}); }
// All ten functions must resolve. If the third were missing, the first two would be stored and the
// result would still be false.
bool init_GL_ARB_multitexture(const char* ext, bool quiet)
{
    return Load("GL_ARB_multitexture", ext, quiet,
                {NURVO_ENTRY(glActiveTextureARB), NURVO_ENTRY(glClientActiveTextureARB),
                 NURVO_ENTRY(glMultiTexCoord1fARB), NURVO_ENTRY(glMultiTexCoord1fvARB),
                 NURVO_ENTRY(glMultiTexCoord2fARB), NURVO_ENTRY(glMultiTexCoord2fvARB),
                 NURVO_ENTRY(glMultiTexCoord3fARB), NURVO_ENTRY(glMultiTexCoord3fvARB),
                 NURVO_ENTRY(glMultiTexCoord4fARB), NURVO_ENTRY(glMultiTexCoord4fvARB)});
}
bool init_GL_ARB_texture_compression(const char* ext, bool quiet)
{
    return Load("GL_ARB_texture_compression", ext, quiet,
                {NURVO_ENTRY(glCompressedTexImage3DARB), NURVO_ENTRY(glCompressedTexImage2DARB),
                 NURVO_ENTRY(glCompressedTexImage1DARB), NURVO_ENTRY(glCompressedTexSubImage3DARB),
                 NURVO_ENTRY(glCompressedTexSubImage2DARB), NURVO_ENTRY(glCompressedTexSubImage1DARB),
                 NURVO_ENTRY(glGetCompressedTexImageARB)});
}
bool init_GL_ARB_texture_border_clamp(const char* ext, bool quiet) { return Load("GL_ARB_texture_border_clamp", ext, quiet, {}); }
bool init_GL_SGIS_generate_mipmap(const char* ext, bool quiet) { return Load("GL_SGIS_generate_mipmap", ext, quiet, {}); }
// Anisotropy is set through the ordinary texture parameter calls, so there is no function to
// fetch.
bool init_GL_EXT_texture_filter_anisotropic(const char* ext, bool quiet)
{
    return Load("GL_EXT_texture_filter_anisotropic", ext, quiet, {});
}
bool init_GL_EXT_texture_env_add(const char* ext, bool quiet) { return Load("GL_EXT_texture_env_add", ext, quiet, {}); }
bool init_GL_EXT_texture_env_dot3(const char* ext, bool quiet) { return Load("GL_EXT_texture_env_dot3", ext, quiet, {}); }
bool init_GL_ARB_texture_env_dot3(const char* ext, bool quiet) { return Load("GL_ARB_texture_env_dot3", ext, quiet, {}); }
bool init_GL_ARB_texture_env_combine(const char* ext, bool quiet) { return Load("GL_ARB_texture_env_combine", ext, quiet, {}); }
bool init_GL_EXT_texture_env_combine(const char* ext, bool quiet) { return Load("GL_EXT_texture_env_combine", ext, quiet, {}); }
bool init_GL_ATI_texture_env_combine3(const char* ext, bool quiet) { return Load("GL_ATI_texture_env_combine3", ext, quiet, {}); }
bool init_GL_NV_texture_env_combine4(const char* ext, bool quiet) { return Load("GL_NV_texture_env_combine4", ext, quiet, {}); }
// The longest list, thirteen functions including the query ones; a driver lacking just one of the
// queries makes the whole load fail.
bool init_GL_NV_register_combiners(const char* ext, bool quiet)
{
    return Load("GL_NV_register_combiners", ext, quiet,
                {NURVO_ENTRY(glCombinerParameterfvNV), NURVO_ENTRY(glCombinerParameterivNV),
                 NURVO_ENTRY(glCombinerParameterfNV), NURVO_ENTRY(glCombinerParameteriNV),
                 NURVO_ENTRY(glCombinerInputNV), NURVO_ENTRY(glCombinerOutputNV),
                 NURVO_ENTRY(glFinalCombinerInputNV), NURVO_ENTRY(glGetCombinerInputParameterfvNV),
                 NURVO_ENTRY(glGetCombinerInputParameterivNV), NURVO_ENTRY(glGetCombinerOutputParameterfvNV),
                 NURVO_ENTRY(glGetCombinerOutputParameterivNV), NURVO_ENTRY(glGetFinalCombinerInputParameterfvNV),
                 NURVO_ENTRY(glGetFinalCombinerInputParameterivNV)});
}

// The position in the table is the bit number: 0 gives GL_NV_blend_square, 7 GL_ARB_multitexture
// and 19 GL_NV_register_combiners. Reordering the rows changes the meaning of every moved bit.
ExtensionLoader LoaderForBit(int bit)
{
    // The size is repeated in the bounds check below, so both must change together when an
    // extension is added.
    static const ExtensionLoader loaders[20] = {
        init_GL_NV_blend_square, init_GL_EXT_blend_color, init_GL_EXT_blend_minmax,
        init_GL_EXT_blend_subtract, init_GL_EXT_secondary_color, init_GL_EXT_bgra,
        init_GL_EXT_abgr, init_GL_ARB_multitexture, init_GL_ARB_texture_compression,
        init_GL_ARB_texture_border_clamp, init_GL_SGIS_generate_mipmap,
        init_GL_EXT_texture_filter_anisotropic, init_GL_EXT_texture_env_add,
        init_GL_EXT_texture_env_dot3, init_GL_ARB_texture_env_dot3,
        init_GL_ARB_texture_env_combine, init_GL_EXT_texture_env_combine,
        init_GL_ATI_texture_env_combine3, init_GL_NV_texture_env_combine4,
        init_GL_NV_register_combiners,
    };
    // Bits such as -1 or 20 give null, so a caller must test the result before calling it.
    return bit >= 0 && bit < 20 ? loaders[bit] : nullptr;
}

} // namespace Nurvo::GPU::OGL

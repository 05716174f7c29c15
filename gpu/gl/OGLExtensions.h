/*
 * Declares the shared function pointers, the loaders that fill them and a lookup from bit number
 * to loader. One macro list names every pointer with its type; it is expanded here into extern
 * declarations and in the source file into definitions, so the two cannot drift apart. A loader
 * takes the driver's extension string and should run with the context current, because functions
 * are looked up in that context. Call through a pointer only after its loader has returned true.
 */
#pragma once

// The OpenGL extensions a capability record looks for, their loaders and the entry points
// they fetch. Include only where OpenGL is called: it brings in the system's GL headers.
#include <GL/gl.h>
#include <GL/glext.h>

namespace Nurvo::GPU::OGL {

// True when `name` is one of the blank-separated words of `extensions` (exact, case-sensitive).
// Logs "OGL extention '<name>' not found" unless `quiet`.
bool HasExtention(const char* name, const char* extensions, bool quiet);

// Entry points, stored by the loaders; null until their extension was loaded.
#define NURVO_GPU_ENTRY_POINTS(X)                                                                  \
    X(PFNGLBLENDCOLOREXTPROC, glBlendColorEXT)                                                    \
    X(PFNGLBLENDEQUATIONEXTPROC, glBlendEquationEXT)                                              \
    X(PFNGLSECONDARYCOLORPOINTEREXTPROC, glSecondaryColorPointerEXT)                              \
    X(PFNGLSECONDARYCOLOR3FEXTPROC, glSecondaryColor3fEXT)                                        \
    X(PFNGLSECONDARYCOLOR3FVEXTPROC, glSecondaryColor3fvEXT)                                      \
    X(PFNGLACTIVETEXTUREARBPROC, glActiveTextureARB)                                              \
    X(PFNGLCLIENTACTIVETEXTUREARBPROC, glClientActiveTextureARB)                                  \
    X(PFNGLMULTITEXCOORD1FARBPROC, glMultiTexCoord1fARB)                                          \
    X(PFNGLMULTITEXCOORD1FVARBPROC, glMultiTexCoord1fvARB)                                        \
    X(PFNGLMULTITEXCOORD2FARBPROC, glMultiTexCoord2fARB)                                          \
    X(PFNGLMULTITEXCOORD2FVARBPROC, glMultiTexCoord2fvARB)                                        \
    X(PFNGLMULTITEXCOORD3FARBPROC, glMultiTexCoord3fARB)                                          \
    X(PFNGLMULTITEXCOORD3FVARBPROC, glMultiTexCoord3fvARB)                                        \
    X(PFNGLMULTITEXCOORD4FARBPROC, glMultiTexCoord4fARB)                                          \
    X(PFNGLMULTITEXCOORD4FVARBPROC, glMultiTexCoord4fvARB)                                        \
    X(PFNGLCOMPRESSEDTEXIMAGE3DARBPROC, glCompressedTexImage3DARB)                                \
    X(PFNGLCOMPRESSEDTEXIMAGE2DARBPROC, glCompressedTexImage2DARB)                                \
    X(PFNGLCOMPRESSEDTEXIMAGE1DARBPROC, glCompressedTexImage1DARB)                                \
    X(PFNGLCOMPRESSEDTEXSUBIMAGE3DARBPROC, glCompressedTexSubImage3DARB)                          \
    X(PFNGLCOMPRESSEDTEXSUBIMAGE2DARBPROC, glCompressedTexSubImage2DARB)                          \
    X(PFNGLCOMPRESSEDTEXSUBIMAGE1DARBPROC, glCompressedTexSubImage1DARB)                          \
    X(PFNGLGETCOMPRESSEDTEXIMAGEARBPROC, glGetCompressedTexImageARB)                              \
    X(PFNGLCOMBINERPARAMETERFVNVPROC, glCombinerParameterfvNV)                                    \
    X(PFNGLCOMBINERPARAMETERIVNVPROC, glCombinerParameterivNV)                                    \
    X(PFNGLCOMBINERPARAMETERFNVPROC, glCombinerParameterfNV)                                      \
    X(PFNGLCOMBINERPARAMETERINVPROC, glCombinerParameteriNV)                                      \
    X(PFNGLCOMBINERINPUTNVPROC, glCombinerInputNV)                                                \
    X(PFNGLCOMBINEROUTPUTNVPROC, glCombinerOutputNV)                                              \
    X(PFNGLFINALCOMBINERINPUTNVPROC, glFinalCombinerInputNV)                                      \
    X(PFNGLGETCOMBINERINPUTPARAMETERFVNVPROC, glGetCombinerInputParameterfvNV)                    \
    X(PFNGLGETCOMBINERINPUTPARAMETERIVNVPROC, glGetCombinerInputParameterivNV)                    \
    X(PFNGLGETCOMBINEROUTPUTPARAMETERFVNVPROC, glGetCombinerOutputParameterfvNV)                  \
    X(PFNGLGETCOMBINEROUTPUTPARAMETERIVNVPROC, glGetCombinerOutputParameterivNV)                  \
    X(PFNGLGETFINALCOMBINERINPUTPARAMETERFVNVPROC, glGetFinalCombinerInputParameterfvNV)          \
    X(PFNGLGETFINALCOMBINERINPUTPARAMETERIVNVPROC, glGetFinalCombinerInputParameterivNV)

#define NURVO_GPU_DECLARE_ENTRY(type, name) extern type name;
// Adding a row to the list gives a new pointer its declaration and definition, but it stays null
// until a loader also names it.
NURVO_GPU_ENTRY_POINTS(NURVO_GPU_DECLARE_ENTRY)
#undef NURVO_GPU_DECLARE_ENTRY

// One loader per extension: false when the extension is absent or one of its entry points
// is not found (those fetched before it stay stored).
bool init_GL_NV_blend_square(const char* extensions, bool quiet);
// Fills glBlendColorEXT.
bool init_GL_EXT_blend_color(const char* extensions, bool quiet);
// Fills glBlendEquationEXT, which subtractive blending uses as well.
bool init_GL_EXT_blend_minmax(const char* extensions, bool quiet);
// Checks the name only; run the GL_EXT_blend_minmax loader too before calling glBlendEquationEXT.
bool init_GL_EXT_blend_subtract(const char* extensions, bool quiet);
// Fills the three secondary colour pointers, and succeeds only if all three are found.
bool init_GL_EXT_secondary_color(const char* extensions, bool quiet);
// Like the other loaders without entry points, this one is a pure test of the extension string and
// needs no current context.
bool init_GL_EXT_bgra(const char* extensions, bool quiet);
bool init_GL_EXT_abgr(const char* extensions, bool quiet);
// Fills the two texture unit selectors and the eight glMultiTexCoord variants, from one to four
// coordinates, each by value and by array.
bool init_GL_ARB_multitexture(const char* extensions, bool quiet);
// Fills the upload, partial upload and read-back functions for compressed textures, seven in all.
// The 3D upload is fetched first, so a driver without it leaves the others unfetched.
bool init_GL_ARB_texture_compression(const char* extensions, bool quiet);
bool init_GL_ARB_texture_border_clamp(const char* extensions, bool quiet);
bool init_GL_SGIS_generate_mipmap(const char* extensions, bool quiet);
// True only says that the extension is listed; the highest usable anisotropy is a separate OpenGL
// query.
bool init_GL_EXT_texture_filter_anisotropic(const char* extensions, bool quiet);
bool init_GL_EXT_texture_env_add(const char* extensions, bool quiet);
// The EXT and ARB forms are separate words in the extension string, so a true result from one says
// nothing about the other.
bool init_GL_EXT_texture_env_dot3(const char* extensions, bool quiet);
bool init_GL_ARB_texture_env_dot3(const char* extensions, bool quiet);
// Independent of the EXT loader below in the same way: a driver may list either name, both or
// neither.
bool init_GL_ARB_texture_env_combine(const char* extensions, bool quiet);
bool init_GL_EXT_texture_env_combine(const char* extensions, bool quiet);
bool init_GL_ATI_texture_env_combine3(const char* extensions, bool quiet);
bool init_GL_NV_texture_env_combine4(const char* extensions, bool quiet);
// Fills the thirteen combiner functions, setters first and queries after them, so a failure among
// the queries leaves the setters stored despite the false result.
bool init_GL_NV_register_combiners(const char* extensions, bool quiet);

// The loader of extension bit `bit` (0 to 19), or null.
using ExtensionLoader = bool (*)(const char*, bool);
// Bits follow the order of the declarations above, from GL_NV_blend_square at 0 to
// GL_NV_register_combiners at 19. A new loader belongs at the end, so that existing bit numbers
// keep their meaning.
ExtensionLoader LoaderForBit(int bit);

} // namespace Nurvo::GPU::OGL

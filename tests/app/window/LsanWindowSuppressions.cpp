// Leak-checker settings of the tests that start the whole main window, several times per
// process. Mesa's software rasteriser and its GLX vendor library are loaded for the image
// window's OpenGL context and unloaded with the display connection; what they still point to
// would then be reported under an unknown module. Kept mapped, they are loaded once and their
// blocks stay reachable.
#include <dlfcn.h>

#include <initializer_list>

namespace {

struct KeepGLDriversMapped
{
    KeepGLDriversMapped()
    {
        for (const char* library : {"libGLX_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
            dlopen(library, RTLD_LAZY | RTLD_NODELETE); // never closed: the mapping stays by design
    }
};

const KeepGLDriversMapped keepGLDriversMapped;

} // namespace

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libqoffscreen.so\n"
           // Without a session bus, the xcb platform's accessibility bridge keeps a libdbus buffer.
           "leak:libdbus-1.so\n";
}

// The sanitizers' suppressions of every test executable, in one place. Each entry names a
// library that is not built with the sanitizers and a report that is its own doing, not ours;
// our code is still checked in full. The runtimes call these functions once, at start-up.
#include <dlfcn.h>

#include <initializer_list>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NURVO_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define NURVO_ADDRESS_SANITIZER 1
#endif

#ifdef NURVO_ADDRESS_SANITIZER
namespace {

// Mesa's software rasteriser and its GLX vendor library are loaded for a GL context and unloaded
// with the display connection. The blocks they keep in their own globals would then be reported
// as leaks under an unknown module (or under whatever is mapped there later), where no entry by
// library name can match them. Kept mapped until the process ends, their globals stay scanned,
// and what they really lose is matched by the entries for them below.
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

// The runtime's own record of dynamic TLS blocks (kept by intercepting __tls_get_addr) goes
// stale on this glibc: the leak check at exit then walks a made-up range and dies ("Tracer caught
// signal 11") in a test that passed. Without the record the blocks are still found, as heap
// blocks the threads' TLS vectors point to, so no leak goes unseen.
extern "C" const char* __asan_default_options()
{
    return "intercept_tls_get_addr=0";
}
#endif

extern "C" const char* __lsan_default_suppressions()
{
    // Qt 5.15's offscreen platform plugin never frees the screen it creates, once per application
    // object (QOffscreenIntegration::initialize).
    return "leak:libqoffscreen.so\n"
           // Without a session bus, the xcb platform's accessibility bridge keeps a libdbus buffer.
           "leak:libdbus-1.so\n"
           // Mesa's driver and GLX vendor library: what they allocate for a context is theirs.
           "leak:swrast_dri.so\n"
           "leak:libGLX_mesa.so.0\n"
           // QtWebKit keeps process-wide caches (pages, fonts, its allocator's spans) that it
           // never frees; the publish dialog's login view is destroyed with the dialog.
           "leak:libQt5WebKit.so.5\n";
}

// Qt 5, GLib, the X client libraries and Mesa's software rasteriser are not instrumented for
// ThreadSanitizer: their own locks, atomics and worker threads are invisible to it, so the memory
// and thread calls they make on their own structures (implicitly shared images and strings, the
// posted-event list, a finishing thread's wait condition) only give false reports.
extern "C" const char* __tsan_default_suppressions()
{
    return "called_from_lib:libQt5Core.so.5\n"
           "called_from_lib:libQt5Gui.so.5\n"
           "called_from_lib:libQt5Widgets.so.5\n"
           "called_from_lib:libQt5XcbQpa.so.5\n"
           "called_from_lib:libglib-2.0.so.0\n"
           "called_from_lib:libX11.so.6\n"
           "called_from_lib:libxcb.so.1\n"
           "called_from_lib:libXrender.so.1\n"
           "called_from_lib:libXi.so.6\n"
           "called_from_lib:libXfixes.so.3\n"
           "called_from_lib:libdbus-1.so.3\n"
           "called_from_lib:libfontconfig.so.1\n"
           // Qt Network runs each access manager's HTTP and TLS work on a thread of its own and
           // hands replies, their buffers and SSL errors to the owning thread under Qt's locks;
           // our code touches replies only on the thread that made them.
           "called_from_lib:libQt5Network.so.5\n"
           // libsecret and GIO keep their D-Bus connection on GLib's worker thread.
           "called_from_lib:libgio-2.0.so.0\n"
           "called_from_lib:libsecret-1.so.0\n"
           // The libraries loaded for a GL context (Mesa's, and the X extension library it
           // brings) may be unloaded again, which called_from_lib does not allow: their
           // reports are matched by module instead.
           "race:libXext.so.6\n"
           "race:swrast_dri.so\n"
           "race:libGLX_mesa.so.0\n"
           "race:libGLX.so.0\n"
           // Qt's NetworkManager bearer plugin and the Qt D-Bus library it loads watch the
           // network state on Qt's bearer thread; a plugin may be unloaded, so by module.
           "race:libqnmbearer.so\n"
           "race:libQt5DBus.so.5\n"
           "deadlock:libGLX.so.0\n"
           "deadlock:libGLX_mesa.so.0\n"
           "deadlock:swrast_dri.so\n"
           "mutex:libqxcb-glx-integration.so\n"
           "mutex:libGLX.so.0\n"
           // Mesa's GLX library unlocks the X connection's lock that libxcb took, whose calls are
           // left out above: the unlock alone looks like one of an unlocked mutex.
           "mutex:libGLX_mesa.so.0\n"
           // GLib makes its type lock recursive inside libglib, whose calls are left out above:
           // GObject's re-entry then looks like a double lock.
           "mutex:libgobject-2.0.so.0\n"
           // Qt's own hand-overs, both sides inside Qt: a finished thread's wait condition,
           // woken as its run ends and freed with the thread object once wait() or finished()
           // has passed; and the converter table that Qt's D-Bus thread fills at start-up and
           // the main thread empties at exit, under Qt's metatype lock.
           "race:QWaitCondition::~QWaitCondition\n"
           "race:QMetaType::unregisterConverterFunction\n"
           // glibc's time zone state, which localtime_r and mktime on any thread refresh under
           // glibc's own lock (a low-level lock, not a pthread mutex, so the checker misses it).
           "race:tzset_internal\n";
}

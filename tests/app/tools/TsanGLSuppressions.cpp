// Qt 5, GLib, the X client libraries and Mesa's software rasteriser are not instrumented: their
// own locks, atomics and worker threads are invisible to ThreadSanitizer, so the memory and thread calls they make on their own
// structures only give false reports. They are left out of ThreadSanitizer builds' reports; our
// code, with the stroke job's node queue and the job worker's mutex and condition, is still
// checked. The job worker's blocking signal hands its argument array over through Qt's
// semaphore, which the worker's signal fence does not cover (it passes before the array is
// written), so that hand-over is left out too.
extern "C" const char* __tsan_default_suppressions()
{
    // Libraries loaded for the GL context may be unloaded again, which called_from_lib does not
    // allow: their reports are matched by module instead.
    return "called_from_lib:libQt5Core.so.5\n"
           "called_from_lib:libQt5Gui.so.5\n"
           "called_from_lib:libQt5Widgets.so.5\n"
           "called_from_lib:libQt5XcbQpa.so.5\n"
           "called_from_lib:libglib-2.0.so.0\n"
           "called_from_lib:libX11.so.6\n"
           "called_from_lib:libxcb.so.1\n"
           "called_from_lib:libXrender.so.1\n"
           "called_from_lib:libXext.so.6\n"
           "called_from_lib:libXi.so.6\n"
           "called_from_lib:libXfixes.so.3\n"
           "called_from_lib:libdbus-1.so.3\n"
           "called_from_lib:libfontconfig.so.1\n"
           "race:swrast_dri.so\n"
           "race:libGLX_mesa.so.0\n"
           "race:libGLX.so.0\n"
           "deadlock:libGLX.so.0\n"
           "deadlock:libGLX_mesa.so.0\n"
           "deadlock:swrast_dri.so\n"
           "mutex:libqxcb-glx-integration.so\n"
           "mutex:libGLX.so.0\n"
           "race:Nurvo::Document::WorkThread::SignalToGUI\n";
}

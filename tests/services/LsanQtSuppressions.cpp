// Qt 5.15's offscreen platform plugin never frees the screen it creates, once per
// application object; the leak checker of sanitizer builds is told so here.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libqoffscreen.so\n"
           // Without a session bus, the xcb platform's accessibility bridge keeps a libdbus buffer.
           "leak:libdbus-1.so\n";
}

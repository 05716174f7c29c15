// Qt 5 is not instrumented: its locks, atomics and event queue are invisible to ThreadSanitizer,
// so the memory calls it makes on its own shared structures (implicitly shared images and
// strings, the posted-event list, a finishing thread's wait condition) only give false reports.
// They are left out of ThreadSanitizer builds' reports; our code, with the document objects'
// cache locks and the job worker's mutex and condition, is still checked.
extern "C" const char* __tsan_default_suppressions()
{
    return "called_from_lib:libQt5Core.so.5\n"
           "called_from_lib:libQt5Gui.so.5\n";
}

// Linked into the test binaries whose cases run Qt's own threads (the application object's
// image conversions start Qt's worker pool; posted events cross threads). Qt is not built for
// ThreadSanitizer: its locks are invisible to it, so the memory calls made from Qt's libraries
// would be reported as races. Those calls are left out; races between instrumented code, ours,
// are still reported.
extern "C" const char* __tsan_default_options()
{
    return "ignore_noninstrumented_modules=1";
}

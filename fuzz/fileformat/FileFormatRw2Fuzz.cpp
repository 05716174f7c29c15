// The RW2 reader over hostile files, through the format manager (RawFormatFuzz.h).
//   build/tests/fileformat/raw/Rw2HostileTest writes the seeds to build/fuzz-corpus/FileFormatRw2Fuzz
//   build-fuzz/fuzz/fileformat/FileFormatRw2Fuzz -max_total_time=600 -rss_limit_mb=1024 <corpus folder>
#include "RawFormatFuzz.h"

namespace {
RawFuzz::Target g_target;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_target = RawFuzz::start("rw2");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return RawFuzz::run(g_target, data, size);
}

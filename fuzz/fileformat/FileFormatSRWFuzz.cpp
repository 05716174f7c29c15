// The SRW reader over hostile files, through the format manager (RawFormatFuzz.h).
//   build/tests/fileformat/raw/SrwHostileTest writes the seeds to build/fuzz-corpus/FileFormatSRWFuzz
//   build-fuzz/fuzz/fileformat/FileFormatSRWFuzz -max_total_time=600 -rss_limit_mb=1024 <corpus folder>
#include "RawFormatFuzz.h"

namespace {
RawFuzz::Target g_target;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_target = RawFuzz::start("srw");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return RawFuzz::run(g_target, data, size);
}

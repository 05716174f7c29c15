#pragma once

// Row helpers of the codecs that read their samples straight from the stream.

#include "fileformat/core/FileFormatError.h"

namespace Nurvo::Document::FileFormat {
class BaseReadWrite;
}

namespace Nurvo::Document::FileFormat::Detail {

// Runs `sample` for each of `count` samples and returns how many completed: the stream's "Read
// error!" at the end of the data ends the row early instead of leaving the codec.
template <class T, class Sample>
int decodeSamples(T* row, int count, Sample sample)
{
    if (count <= 0)
        return count;
    int done = 0;
    try {
        for (; done < count; ++done)
            row[done] = sample();
    } catch (const FileFormatError&) {
    }
    return done;
}

// Unpacks PackBits data into row[done, count), moving `done` on with every byte stored, so a
// caller that catches the stream's error knows what arrived before it. A run that crosses `count`
// is cut there and its rest stays unread; the header -128 is skipped.
void unpackBits(BaseReadWrite* stream, unsigned char* row, int count, int& done);

} // namespace Nurvo::Document::FileFormat::Detail

#include "datastorage/pixel/WorkerThreads.h"
#include "fileformat/raw/DemosaicRows_p.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace Nurvo::Document::FileFormat::Demosaic {

namespace {

// Rows a band's stream starts above its first row and runs on below its last: more than any
// routine's rows reach, so a band's own rows never see where its stream begins or ends.
constexpr int kMargin = 16;
// The fewest rows a band gets; shorter planes run as one stream.
constexpr int kMinBand = 2 * kMargin;
// Rows each band produces between two exchanges with the plane.
constexpr int kChunk = 64;

struct Band
{
    int start = 0;  // image row of stream row 0
    int height = 0; // rows of the stream
    int first = 0;  // stream rows handed out: first .. end - 1
    int end = 0;
    int next = 0;  // next stream row to produce
    int read = 0;  // stream rows read so far
    int inFirst = 0;
    int count = 0; // rows produced in this round
    std::unique_ptr<RowStream> stream;
    std::vector<float> in;
    std::vector<float> out;
    // The rows below the band that the next band writes: taken before any row is written.
    std::vector<float> tail;
    int tailFirst = 0;
};

} // namespace

void runInBands(PlaneRows& rows, int floats, int lookAhead, DataStorage::ProgressData* progress,
                const StreamFactory& make)
{
    const int width = rows.width();
    const int height = rows.height();
    const std::size_t rowFloats = std::size_t(width) * std::size_t(floats);
    RowProgress steps(progress, height);

    const int count = std::max(1, std::min(DataStorage::workerThreads(), height / kMinBand));
    std::vector<Band> bands(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        Band& b = bands[std::size_t(i)];
        // Band edges on even rows keep every band's pattern phase that of the plane.
        const int top = i == 0 ? 0 : (int(int64_t(height) * i / count) & ~1);
        const int bottom = i + 1 == count ? height : (int(int64_t(height) * (i + 1) / count) & ~1);
        b.start = std::max(0, top - kMargin);
        b.height = std::min(height, bottom + kMargin) - b.start;
        b.first = top - b.start;
        b.end = bottom - b.start;
        b.stream = make(width, b.height, b.start);
        b.out.resize(rowFloats * std::size_t(kChunk));
        b.tailFirst = bottom;
        const int tailRows = std::min(height, bottom + kMargin) - bottom;
        b.tail.resize(rowFloats * std::size_t(tailRows));
        for (int r = 0; r < tailRows; ++r)
            rows.read(bottom + r, b.tail.data() + rowFloats * std::size_t(r));
    }

    for (;;) {
        bool more = false;
        for (Band& b : bands) {
            b.count = std::min(kChunk, b.end - b.next);
            if (b.count <= 0)
                continue;
            more = true;
            // The rows this round's steps read, the first round's preparation included.
            const int need = std::min(b.height, b.next + b.count + lookAhead);
            b.inFirst = b.read;
            b.in.resize(rowFloats * std::size_t(std::max(need - b.read, 0)));
            for (int r = b.read; r < need; ++r) {
                float* to = b.in.data() + rowFloats * std::size_t(r - b.read);
                const int image = b.start + r;
                if (image >= b.tailFirst)
                    std::memcpy(to, b.tail.data() + rowFloats * std::size_t(image - b.tailFirst),
                                rowFloats * sizeof(float));
                else
                    rows.read(image, to);
            }
            b.read = std::max(b.read, need);
        }
        if (!more)
            break;

        DataStorage::runParallel(count, [&](int i) {
            Band& b = bands[std::size_t(i)];
            if (b.count <= 0)
                return;
            const RowReader read = [&b, rowFloats](int r, float* entries) {
                std::memcpy(entries, b.in.data() + rowFloats * std::size_t(r - b.inFirst), rowFloats * sizeof(float));
            };
            if (b.next == 0)
                b.stream->prepare(read);
            for (int k = 0; k < b.count; ++k) {
                const float* row = b.stream->produce(b.next + k, read);
                std::memcpy(b.out.data() + rowFloats * std::size_t(k), row, rowFloats * sizeof(float));
            }
        });

        for (Band& b : bands) {
            for (int k = 0; k < b.count; ++k) {
                const int y = b.next + k;
                if (y < b.first)
                    continue;
                rows.write(b.start + y, b.out.data() + rowFloats * std::size_t(k));
                steps.next();
            }
            b.next += std::max(b.count, 0);
        }
    }
}

} // namespace Nurvo::Document::FileFormat::Demosaic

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

// One exchange's rows of a band: the stream rows it reads and those it produces.
struct Round
{
    int first = 0; // first stream row produced
    int count = 0;
    int inFirst = 0; // stream row of in's first row
    std::vector<float> in;
    std::vector<float> out;
};

struct Band
{
    int start = 0;  // image row of stream row 0
    int height = 0; // rows of the stream
    int first = 0;  // stream rows handed out: first .. end - 1
    int end = 0;
    int next = 0; // next stream row to schedule
    int read = 0; // stream rows read so far
    std::unique_ptr<RowStream> stream;
    // While one round is computed the other is written out and refilled.
    Round rounds[2];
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
    const std::size_t rowBytes = rowFloats * sizeof(float);
    RowProgress steps(progress, height);

    const int threads = DataStorage::workerThreads();
    const int count = std::max(1, std::min(threads, height / kMinBand));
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
        b.tailFirst = bottom;
        const int tailRows = std::min(height, bottom + kMargin) - bottom;
        b.tail.resize(rowFloats * std::size_t(tailRows));
        for (int r = 0; r < tailRows; ++r)
            rows.read(bottom + r, b.tail.data() + rowFloats * std::size_t(r));
    }

    // Reads the rows the band's next round needs (the first round's preparation included); a
    // band's rows above its own are all read in its first round, before any row is written.
    const auto schedule = [&](Band& b, Round& round) {
        round.first = b.next;
        round.count = std::max(0, std::min(kChunk, b.end - b.next));
        if (round.count == 0)
            return;
        const int need = std::min(b.height, b.next + round.count + lookAhead);
        round.inFirst = b.read;
        round.in.resize(rowFloats * std::size_t(std::max(need - b.read, 0)));
        for (int r = b.read; r < need; ++r) {
            float* to = round.in.data() + rowFloats * std::size_t(r - b.read);
            const int image = b.start + r;
            if (image >= b.tailFirst)
                std::memcpy(to, b.tail.data() + rowFloats * std::size_t(image - b.tailFirst), rowBytes);
            else
                rows.read(image, to);
        }
        b.read = std::max(b.read, need);
        b.next += round.count;
    };
    const auto compute = [&](Band& b, Round& round) {
        if (round.count == 0)
            return;
        const RowReader read = [&round, rowFloats, rowBytes](int r, float* entries) {
            std::memcpy(entries, round.in.data() + rowFloats * std::size_t(r - round.inFirst), rowBytes);
        };
        round.out.resize(rowFloats * std::size_t(round.count));
        if (round.first == 0)
            b.stream->prepare(read);
        for (int k = 0; k < round.count; ++k)
            std::memcpy(round.out.data() + rowFloats * std::size_t(k), b.stream->produce(round.first + k, read),
                        rowBytes);
    };
    const auto flush = [&](Band& b, Round& round) {
        for (int k = 0; k < round.count; ++k) {
            const int y = round.first + k;
            if (y < b.first)
                continue;
            rows.write(b.start + y, round.out.data() + rowFloats * std::size_t(k));
            steps.next();
        }
        round.count = 0;
    };

    for (Band& b : bands)
        schedule(b, b.rounds[0]);
    for (int k = 0;; ++k) {
        const int now = k % 2, other = 1 - now;
        bool work = false;
        for (const Band& b : bands)
            work |= b.rounds[now].count > 0;
        // This thread moves rows in and out of the plane: the previous round's out, the next
        // round's in, while the others compute this round.
        const auto exchange = [&] {
            for (Band& b : bands)
                flush(b, b.rounds[other]);
            if (work)
                for (Band& b : bands)
                    schedule(b, b.rounds[other]);
        };
        if (!work) {
            exchange();
            break;
        }
        if (threads > 1) {
            DataStorage::runParallel(count + 1, [&](int id) {
                if (id == 0)
                    exchange();
                else
                    compute(bands[std::size_t(id - 1)], bands[std::size_t(id - 1)].rounds[now]);
            });
        } else {
            exchange();
            for (Band& b : bands)
                compute(b, b.rounds[now]);
        }
    }
}

} // namespace Nurvo::Document::FileFormat::Demosaic

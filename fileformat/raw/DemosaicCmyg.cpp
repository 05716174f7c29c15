/*
 * Gives each site of a green, cyan, magenta and yellow filter plane all four colours. A row first
 * gets its own two colours at all columns, neighbouring rows then combine into a mean L and two
 * colour differences D1 and D2, and the output is rebuilt from the site's L and differences
 * averaged over 3 x 3 sites. Raw and derived rows live in small rings, so prepare comes first and
 * produce follows in row order; results go to a separate row that each call overwrites.
 */
#include "datastorage/pixel/ChannelSet.h"
#include "datastorage/plane/PixelPlane.h"
#include "CameraSensor.h"
#include "fileformat/raw/DemosaicCmyg_p.h"
#include "fileformat/raw/DemosaicRows_p.h"

#include <algorithm>
#include <memory>

namespace Nurvo::Document::FileFormat {

using namespace DataStorage;

namespace Demosaic {

namespace {

constexpr int kGuard = 1;
// derive(y + 1) reads raw rows y to y + 2, and output(y) reads derived rows y - 1 to y + 1, so
// both rings need three slots.
constexpr int kRawRing = 3;
constexpr int kDerivedRing = 3;
enum { G, C, M, Y };

// max(0, x) that lets not-a-number through, as the four output colours have it.
inline float notBelowZero(float x)
{
    return x < 0.0f ? 0.0f : x;
}

} // namespace

CmygStream::CmygStream(int width, int height, int firstImageRow, const QByteArray& pattern)
    : width(width), height(height), firstImageRow(firstImageRow), entries(std::size_t(width + 2 * kGuard))
{
    for (int r = 0; r < 8; ++r)
        for (int p = 0; p < 2; ++p)
            colours[r * 2 + p] = static_cast<unsigned char>(colourOf(pattern, r, p, 3));
    raw.assign(std::size_t(kRawRing), std::vector<float>(entries * 4, 0.0f));
    difference.assign(entries, 0.0f);
    smoothing.assign(entries, 0.0f);
    derived.assign(std::size_t(kDerivedRing), Derived{std::vector<float>(entries, 0.0f),
                                                      std::vector<float>(entries, 0.0f),
                                                      std::vector<float>(entries, 0.0f)});
    out.assign(std::size_t(width) * 4, 0.0f);
}

int CmygStream::colourOfColumn(int x, int r) const
{
    return colours[((firstImageRow + r) & 7) * 2 + (x & 1)];
}

float* CmygStream::rawRow(int r)
{
    return raw[std::size_t(slotOf(r, kRawRing))].data() + 4 * kGuard;
}

CmygStream::Derived& CmygStream::derivedRow(int r)
{
    return derived[std::size_t(slotOf(r, kDerivedRing))];
}

void CmygStream::refreshGuards(float* p) const
{
    // A row's colours repeat every two columns.
    for (int k = 0; k < 4; ++k) {
        p[-4 + k] = p[4 + k];
        p[4 * width + k] = p[4 * (width - 2) + k];
    }
}

void CmygStream::readRow(int r, const RowReader& read)
{
    // A row below the plane is not read: its buffer keeps what it held, zeros for a plane of
    // one row.
    if (r < height)
        read(r, rawRow(r));
}

void CmygStream::complete(int r)
{
    float* v = rawRow(r);
    refreshGuards(v);
    const int e = colourOfColumn(0, r);
    const int o = colourOfColumn(1, r);
    float* t = difference.data() + kGuard;
    for (int x = 0; x < width; ++x) {
        const int own = x & 1 ? o : e;
        const int other = x & 1 ? e : o;
        t[x] = (v[4 * (x - 1) + other] + v[4 * (x + 1) + other]) * 0.5f - v[4 * x + own];
    }
    // The meaning of t alternates with column parity, so the ends copy the entry two columns
    // inward, not the adjacent one.
    t[-1] = t[1];
    t[width] = t[width - 2];
    for (int x = 0; x < width; ++x) {
        const int own = x & 1 ? o : e;
        const int other = x & 1 ? e : o;
        v[4 * x + other] = v[4 * x + own] - (t[x - 1] + t[x + 1]) * 0.5f;
    }
    refreshGuards(v);
}

// Rows r - 1 and r + 1 must be complete, as they supply the two colours this row lacks. At row 0
// the slot for row -1 holds no row above, so row 1 serves alone. Columns -1 and width are derived
// too because the smoothing reads them.
void CmygStream::derive(int r)
{
    const int e = colourOfColumn(0, r);
    const int o = colourOfColumn(1, r);
    const float* v = rawRow(r);
    const float* up = rawRow(r - 1);
    const float* down = rawRow(r + 1);
    Derived& d = derivedRow(r);
    for (int x = -1; x <= width; ++x) {
        float q[4];
        for (int k = 0; k < 4; ++k) {
            const int i = 4 * x + k;
            if (k == e || k == o)
                q[k] = v[i];
            else if (r == 0)
                q[k] = down[i];
            else
                q[k] = (up[i] + down[i]) * 0.5f;
        }
        const std::size_t i = std::size_t(x + kGuard);
        d.L[i] = (((q[M] + q[Y]) + q[C]) + q[G]) * 0.25f;
        d.D1[i] = (q[M] + q[C]) - (q[Y] + q[G]);
        d.D2[i] = (q[M] + q[Y]) - (q[C] + q[G]);
    }
    // The differences are smoothed along the row from their unsmoothed values, guards
    // included; the guards themselves stay.
    for (std::vector<float>* values : {&d.D1, &d.D2}) {
        std::vector<float>& D = *values;
        smoothing = D;
        for (int x = 0; x < width; ++x) {
            const std::size_t i = std::size_t(x + kGuard);
            D[i] = ((smoothing[i - 1] + smoothing[i]) + smoothing[i + 1]) / 3.0f;
        }
    }
}

// Dividing the sum of three rows by 12 gives a quarter of their mean. On flat colour the result is
// exact when M + G equals C + Y: G 0.2, C 0.4, M 0.6, Y 0.4 give L 0.4 and d1 = d2 = 0.1, so M
// returns as 0.6.
void CmygStream::output(int y)
{
    const Derived& a = derivedRow(y - 1);
    const Derived& b = derivedRow(y);
    const Derived& c = derivedRow(y + 1);
    for (int x = 0; x < width; ++x) {
        const std::size_t i = std::size_t(x + kGuard);
        const float d1 = ((a.D1[i] + b.D1[i]) + c.D1[i]) / 12.0f;
        const float d2 = ((a.D2[i] + b.D2[i]) + c.D2[i]) / 12.0f;
        const float L = b.L[i];
        const float t = L - d1;
        const float s = d1 + L;
        float* p = out.data() + 4 * x;
        p[G] = notBelowZero(t - d2);
        p[C] = notBelowZero(s - d2);
        p[M] = notBelowZero(s + d2);
        p[Y] = notBelowZero(t + d2);
    }
}

// Row 0's derived values double as row -1's, so that output(0) has a row above; produce(1) later
// reuses that slot for row 2.
void CmygStream::prepare(const RowReader& read)
{
    readRow(0, read);
    readRow(1, read);
    complete(0);
    complete(1);
    derive(0);
    derivedRow(-1) = derivedRow(0);
}

// Row y + 2 must be read and completed before derive(y + 1) can average it with row y.
const float* CmygStream::produce(int y, const RowReader& read)
{
    if (y < height - 2) {
        readRow(y + 2, read);
        complete(y + 2);
        derive(y + 1);
    } else {
        // Past the last row with a row below it: the derived row two up stands in.
        derivedRow(y + 1) = derivedRow(y - 1);
    }
    output(y);
    return out.data();
}

} // namespace Demosaic

void CameraSensor::GCMYDeMosaic(PixelPlane& plane, const QByteArray& pattern, ProgressData* progress)
{
    // The guard columns copy column 1 and column W - 2, so a plane needs two columns.
    if (plane.width() < 2 || plane.height() < 1)
        return;
    Demosaic::PlaneRows rows(plane, PixelFormat(ChannelSet({Green, Cyan, Magenta, Yellow}), TypeF32));
    Demosaic::runInBands(rows, 4, Demosaic::CmygStream::kLookAhead, progress,
                         [&pattern](int width, int height, int firstImageRow) {
                             return std::make_unique<Demosaic::CmygStream>(width, height, firstImageRow, pattern);
                         });
}

} // namespace Nurvo::Document::FileFormat

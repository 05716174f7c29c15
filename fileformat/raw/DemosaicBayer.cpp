/*
 * Fills in the two missing colours at the sites of a Bayer plane, row by row. Raw rows enter a
 * ring, and three passes build two sets of colour differences, one along rows and one along
 * columns; the set that varies less around a site decides the direction of interpolation there.
 * Green is filled first, then the opposite colour at red and blue sites, then both at green sites,
 * in place in the raw ring. Rings are indexed by row number, so prepare must run once before
 * produce takes rows 0, 1, 2 and on.
 */
#include "datastorage/pixel/ChannelSet.h"
#include "datastorage/plane/PixelPlane.h"
#include "CameraSensor.h"
#include "fileformat/raw/DemosaicBayer_p.h"
#include "fileformat/raw/DemosaicRows_p.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace Nurvo::Document::FileFormat {

using namespace DataStorage;

namespace Demosaic {

namespace {

// Guard columns on each side: green, otherColour and redBlueAtGreen read as far as x - 2 and x +
// 2.
constexpr int kGuard = 2;
// Rows y - 2 to y + 7 are live at once in produce(y): redBlueAtGreen(y) still reads y - 2 after y
// + 7 has arrived.
constexpr int kRawRing = 10;
// prepare runs pass1 over rows -4 to 5 before pass2 starts, so with fewer than ten slots those
// rows would overwrite each other.
constexpr int kDifferenceRing = 12;
constexpr int kSumRing = 3;
constexpr int kDirectionRing = 3;
constexpr int kGreen = 1;

// 1 / f(a, b), the sum taken in double so that large differences keep their weight apart.
inline float weightOf(float a, float b)
{
    // Callers pass absolute differences, so the denominator is at least 1. Two differences of
    // 1/255 give 1 / (2 * 0.5 + 1) = 0.5, two zeros give 1.
    return 1.0f / float(((double(a) + double(b)) * 255.0) * 0.5 + 1.0);
}

} // namespace

BayerStream::BayerStream(int width, int height, int firstImageRow, const QByteArray& pattern)
    : width(width), height(height), firstImageRow(firstImageRow), entries(std::size_t(width + 2 * kGuard))
{
    for (int r = 0; r < 8; ++r)
        for (int p = 0; p < 2; ++p)
            colours[r * 2 + p] = static_cast<unsigned char>(colourOf(pattern, r, p, 2));
    const auto rows = [this](std::vector<std::vector<float>>& ring, int n, std::size_t perEntry) {
        ring.assign(std::size_t(n), std::vector<float>(entries * perEntry, 0.0f));
    };
    rows(raw, kRawRing, 3);
    rows(diffH, kDifferenceRing, 3);
    rows(diffV, kDifferenceRing, 3);
    rows(sumH, kSumRing, 1);
    rows(sumV, kSumRing, 1);
    gradH.assign(entries, 0.0f);
    gradV.assign(entries, 0.0f);
    direction.assign(std::size_t(kDirectionRing), std::vector<unsigned char>(entries, 0));
}

int BayerStream::sourceRow(int r) const
{
    // Rows outside the image are stood in for by rows of the same filter colours: above, row 1
    // or row 0; below, the last two rows.
    if (r < 0)
        return (-r) & 1;
    if (r >= height)
        return height - 2 + ((r - height) & 1);
    return r;
}

float* BayerStream::rawRow(int r)
{
    // Rows above the image alias rows 0 and 1: rows -2 and lower are only read for raw values,
    // which those rows keep, and row -1 then follows row 1 as it is interpolated.
    const int row = r < 0 ? sourceRow(r) : r;
    return raw[std::size_t(slotOf(row, kRawRing))].data() + 3 * kGuard;
}

float* BayerStream::differenceRow(std::vector<std::vector<float>>& ring, int r)
{
    return ring[std::size_t(slotOf(r, kDifferenceRing))].data() + 3 * kGuard;
}

float* BayerStream::sumRow(std::vector<std::vector<float>>& ring, int r)
{
    return ring[std::size_t(slotOf(r, kSumRing))].data() + kGuard;
}

unsigned char* BayerStream::directionRow(int r)
{
    return direction[std::size_t(slotOf(r, kDirectionRing))].data() + kGuard;
}

// Pairs the row's values with the colours of the row it stands for. With firstImageRow 10 and r =
// 3 the pattern row is 13 & 7 = 5.
BayerStream::RowView BayerStream::view(int r)
{
    return {rawRow(r), colours + ((firstImageRow + sourceRow(r)) & 7) * 2};
}

void BayerStream::refreshGuards(float* p) const
{
    // Colours repeat every two columns, so a guard copies the entry two columns inward.
    const int w = width;
    for (int k = 0; k < 3; ++k) {
        p[-6 + k] = p[k];
        p[-3 + k] = p[3 + k];
        p[3 * w + k] = p[3 * (w - 2) + k];
        p[3 * (w + 1) + k] = p[3 * (w - 1) + k];
    }
}

void BayerStream::readRow(int r, const RowReader& read)
{
    float* p = rawRow(r);
    if (r < height) {
        read(r, p);
    } else {
        // Row r - 2 has been read but not yet interpolated (produce copies from y + 5 while green
        // is only at y + 2), so measured values are copied.
        const float* from = rawRow(r - 2) - 3 * kGuard;
        std::copy(from, from + 3 * entries, p - 3 * kGuard);
    }
    refreshGuards(p);
}

void BayerStream::pass1(int r)
{
    float* eh = differenceRow(diffH, r);
    float* ev = differenceRow(diffV, r);
    // The ring slot still holds an older row. The zeros also serve as the green entry of green
    // sites, which pass2 does not write.
    std::fill(eh - 3 * kGuard, eh + 3 * (width + kGuard), 0.0f);
    std::fill(ev - 3 * kGuard, ev + 3 * (width + kGuard), 0.0f);
    const RowView row = view(r), up = view(r - 1), down = view(r + 1);
    for (int x = 0; x < width; ++x) {
        if (row.colour(x) == kGreen)
            continue;
        const float v = row.value(x);
        eh[3 * x + kGreen] = v - (row.value(x - 1) + row.value(x + 1)) / 2.0f;
        ev[3 * x + kGreen] = v - (up.value(x) + down.value(x)) / 2.0f;
    }
    refreshGuards(eh);
    refreshGuards(ev);
}

// At a green site both colours come from the neighbours' green differences with the sign turned,
// as the value here is green: 0.15 and 0.25 give -0.2. Colour h lies beside the site and u above
// and below, so rows r - 1 and r + 1 must have been through pass1.
void BayerStream::pass2(int r)
{
    for (auto* ring : {&diffH, &diffV}) {
        float* e = differenceRow(*ring, r);
        const float* up = differenceRow(*ring, r - 1);
        const float* down = differenceRow(*ring, r + 1);
        const RowView row = view(r);
        for (int x = 0; x < width; ++x) {
            if (row.colour(x) != kGreen)
                continue;
            const int h = row.colour(x - 1);
            const int u = 2 - h;
            e[3 * x + h] = -(e[3 * (x - 1) + kGreen] + e[3 * (x + 1) + kGreen]) * 0.5f;
            e[3 * x + u] = -(up[3 * x + kGreen] + down[3 * x + kGreen]) * 0.5f;
        }
        refreshGuards(e);
    }
}

// At a red or blue site the opposite colour follows from the green neighbours: (green - o) -
// (green - c) leaves c - o. The row set averages left and right, the column set above and below,
// so pass2 must have finished row r + 1.
void BayerStream::pass3(int r)
{
    float* eh = differenceRow(diffH, r);
    float* ev = differenceRow(diffV, r);
    const float* up = differenceRow(diffV, r - 1);
    const float* down = differenceRow(diffV, r + 1);
    const RowView row = view(r);
    for (int x = 0; x < width; ++x) {
        const int c = row.colour(x);
        if (c == kGreen)
            continue;
        const int o = 2 - c;
        const int i = 3 * x;
        eh[i + c] = 0.0f;
        ev[i + c] = 0.0f;
        eh[i + o] = ((eh[i + 3 + o] - eh[i + 3 + c]) + (eh[i - 3 + o] - eh[i - 3 + c])) * 0.5f;
        ev[i + o] = ((down[i + o] - down[i + c]) + (up[i + o] - up[i + c])) * 0.5f;
    }
    refreshGuards(eh);
    refreshGuards(ev);
}

// Measures how much each set changes across a site in its own direction, then adds three columns;
// choose adds three rows, which makes a 3 x 3 window.
void BayerStream::gradients(int r)
{
    const auto spread = [](const float* a, const float* b) {
        return (std::fabs(a[0] - b[0]) + std::fabs(a[1] - b[1])) + std::fabs(a[2] - b[2]);
    };
    const float* eh = differenceRow(diffH, r);
    const float* up = differenceRow(diffV, r - 1);
    const float* down = differenceRow(diffV, r + 1);
    float* gh = gradH.data() + kGuard;
    float* gv = gradV.data() + kGuard;
    for (int x = 0; x < width; ++x) {
        gh[x] = spread(eh + 3 * (x + 1), eh + 3 * (x - 1));
        gv[x] = spread(down + 3 * x, up + 3 * x);
    }
    for (float* g : {gh, gv}) {
        g[-1] = g[1];
        g[width] = g[width - 2];
    }
    float* sh = sumRow(sumH, r);
    float* sv = sumRow(sumV, r);
    for (int x = 0; x < width; ++x) {
        sh[x] = (gh[x - 1] + gh[x]) + gh[x + 1];
        sv[x] = (gv[x - 1] + gv[x]) + gv[x + 1];
    }
}

// Trails gradients by one row because it needs the sums of row r + 1. A row-set sum of 0.2 against
// a column-set sum of 0.5 gives 1.
void BayerStream::choose(int r)
{
    const float* h0 = sumRow(sumH, r - 1);
    const float* h1 = sumRow(sumH, r);
    const float* h2 = sumRow(sumH, r + 1);
    const float* v0 = sumRow(sumV, r - 1);
    const float* v1 = sumRow(sumV, r);
    const float* v2 = sumRow(sumV, r + 1);
    unsigned char* d = directionRow(r);
    for (int x = 0; x < width; ++x) {
        const float th = (h0[x] + h1[x]) + h2[x];
        const float tv = (v0[x] + v1[x]) + v2[x];
        // Ties and not-a-number sums go vertical.
        d[x] = tv > th ? 1 : 0;
    }
}

// Averages green minus own colour at the two neighbours in the chosen direction, own colour there
// being the mean of v and the value two sites away. With v 0.5, greens 0.6 and 0.4 and outer
// values 0.5 and 0.3, the differences are 0.1 and 0, the weights 1/26.5 and 1/52, and green
// becomes about 0.566.
void BayerStream::green(int r)
{
    const RowView here = view(r), up2 = view(r - 2), down2 = view(r + 2);
    float* row = here.p;
    const float* up = rawRow(r - 1);
    const float* down = rawRow(r + 1);
    const unsigned char* d = directionRow(r);
    for (int x = 0; x < width; ++x) {
        const int c = here.colour(x);
        if (c == kGreen)
            continue;
        const float v = row[3 * x + c];
        float gA, gB, cA, cB;
        if (d[x]) {
            gA = row[3 * (x - 1) + kGreen];
            gB = row[3 * (x + 1) + kGreen];
            cA = here.value(x - 2);
            cB = here.value(x + 2);
        } else {
            gA = up[3 * x + kGreen];
            gB = down[3 * x + kGreen];
            cA = up2.value(x);
            cB = down2.value(x);
        }
        const float eA = gA - (v + cA) * 0.5f;
        const float eB = gB - (v + cB) * 0.5f;
        const float g = std::fabs(gA - gB);
        const float wA = weightOf(std::fabs(cA - v), g);
        const float wB = weightOf(std::fabs(cB - v), g);
        row[3 * x + kGreen] = positive(v + (eA * wA + eB * wB) / (wA + wB));
    }
    refreshGuards(row);
}

// Averages the opposite colour minus green over the four diagonal neighbours, so green must be
// complete in rows r - 1 and r + 1. The two ends of a diagonal share gm or ga; the distance from v
// to the value two sites out tells them apart.
void BayerStream::otherColour(int r)
{
    const RowView here = view(r), upper = view(r - 1), lower = view(r + 1), up2 = view(r - 2), down2 = view(r + 2);
    float* row = here.p;
    const float* up = upper.p;
    const float* down = lower.p;
    for (int x = 0; x < width; ++x) {
        const int c = here.colour(x);
        if (c == kGreen)
            continue;
        const int o = 2 - c;
        const float v = row[3 * x + c];
        const float vUL = upper.value(x - 1), vUR = upper.value(x + 1);
        const float vDL = lower.value(x - 1), vDR = lower.value(x + 1);
        const float dUL = vUL - up[3 * (x - 1) + kGreen];
        const float dUR = vUR - up[3 * (x + 1) + kGreen];
        const float dDL = vDL - down[3 * (x - 1) + kGreen];
        const float dDR = vDR - down[3 * (x + 1) + kGreen];
        const float gm = std::fabs(vUL - vDR);
        const float ga = std::fabs(vUR - vDL);
        const float wUL = weightOf(std::fabs(up2.value(x - 2) - v), gm);
        const float wDR = weightOf(std::fabs(down2.value(x + 2) - v), gm);
        const float wUR = weightOf(std::fabs(up2.value(x + 2) - v), ga);
        const float wDL = weightOf(std::fabs(down2.value(x - 2) - v), ga);
        const float sum = ((dDL * wDL + dUR * wUR) + dUL * wUL) + dDR * wDR;
        row[3 * x + o] = positive(row[3 * x + kGreen] + sum / (((wUR + wDL) + wUL) + wDR));
    }
    refreshGuards(row);
}

// Needs otherColour done at the neighbours, which are red or blue sites, so that they hold all
// three colours. first is the colour they measured, and its change sets the weights for both
// results.
void BayerStream::redBlueAtGreen(int r)
{
    float* row = rawRow(r);
    const float* up = rawRow(r - 1);
    const float* down = rawRow(r + 1);
    const float* up2 = rawRow(r - 2);
    const float* down2 = rawRow(r + 2);
    const unsigned char* d = directionRow(r);
    const RowView here = view(r);
    for (int x = 0; x < width; ++x) {
        if (here.colour(x) != kGreen)
            continue;
        const int h = here.colour(x - 1);
        const int u = 2 - h;
        const float g = row[3 * x + kGreen];
        const float *a, *b;
        float gA, gB;
        int first, second;
        if (d[x]) {
            a = row + 3 * (x - 1);
            b = row + 3 * (x + 1);
            gA = row[3 * (x - 2) + kGreen];
            gB = row[3 * (x + 2) + kGreen];
            first = h;
            second = u;
        } else {
            a = up + 3 * x;
            b = down + 3 * x;
            gA = up2[3 * x + kGreen];
            gB = down2[3 * x + kGreen];
            first = u;
            second = h;
        }
        const float gd = std::fabs(a[first] - b[first]);
        const float wA = weightOf(std::fabs(gA - g), gd);
        const float wB = weightOf(std::fabs(gB - g), gd);
        // Both colours from one pair of weights, each from the neighbours' values read first.
        const float aG = a[kGreen], bG = b[kGreen];
        for (int k : {first, second}) {
            const float value = positive(g + (wA * (a[k] - aG) + wB * (b[k] - bG)) / (wA + wB));
            row[3 * x + k] = value;
        }
    }
    refreshGuards(row);
}

// Each pass reads one row beyond its own, so the ranges shrink by one at either end. Every stage
// stops just before the row where produce(0) takes it up.
void BayerStream::prepare(const RowReader& read)
{
    for (int r = 0; r <= 6; ++r)
        readRow(r, read);
    for (int r = -4; r <= 5; ++r)
        pass1(r);
    for (int r = -3; r <= 4; ++r)
        pass2(r);
    for (int r = -2; r <= 3; ++r)
        pass3(r);
    // The three-sum rings hold three rows: row 2's sums take the place of row -1's once row 0
    // has chosen.
    for (int r = -1; r <= 1; ++r)
        gradients(r);
    choose(0);
    green(0);
    gradients(2);
    choose(1);
    green(1);
    otherColour(0);
}

// Advances each stage by one row. The order matters: a stage reads what an earlier one has just
// finished, usually one row further down, and would otherwise find an older row in the ring slot.
// The next two calls still read row y.
const float* BayerStream::produce(int y, const RowReader& read)
{
    readRow(y + 7, read);
    pass1(y + 6);
    pass2(y + 5);
    pass3(y + 4);
    gradients(y + 3);
    choose(y + 2);
    green(y + 2);
    otherColour(y + 1);
    redBlueAtGreen(y);
    return rawRow(y);
}

} // namespace Demosaic

void CameraSensor::DeMosaic(PixelPlane& plane, const QByteArray& pattern, ProgressData* progress)
{
    // The guard columns copy columns 0 and 1, so a plane needs both.
    if (plane.height() < 8 || plane.width() < 2)
        return;
    Demosaic::PlaneRows rows(plane, PixelFormat(ChannelSet::standardChannels(ColorSpaceRGB, false), TypeF32));
    Demosaic::runInBands(rows, 3, Demosaic::BayerStream::kLookAhead, progress,
                         [&pattern](int width, int height, int firstImageRow) {
                             return std::make_unique<Demosaic::BayerStream>(width, height, firstImageRow, pattern);
                         });
}

} // namespace Nurvo::Document::FileFormat

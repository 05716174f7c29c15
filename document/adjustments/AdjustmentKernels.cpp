// The one translation unit that holds the adjustments' pixel templates.
#include "document/adjustments/AdjustmentKernels.h"

#include "document/adjustments/Adjustment_HueSaturation.h"
#include "document/adjustments/CurvesLUT.h"
#include "document/adjustments/LevelsLUT.h"
#include "gui/SplineFunc.h"

#include "datastorage/channel/DataChannel.h"
#include "datastorage/channel/RODataChannelPosHolderWithNeighbors.h"
#include "datastorage/channel/RODataChannelPositionHolder.h"
#include "datastorage/channel/RWDataChannelPositionHolder.h"
#include "datastorage/operators/BaseDataProcessing.h"
#include "datastorage/pixel/ProgressData.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/raster/BasePointProcessingT.h"
#include "datastorage/raster/ProgressIsolation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <mutex>

namespace Nurvo::Document {

using DataStorage::BaseDataProcessing;
using DataStorage::Channel;
using DataStorage::ChannelType;
using DataStorage::DataChannel;
using DataStorage::PixelPlane;
using DataStorage::ProgressData;
using DataStorage::ProgressIsolation;
using DataStorage::RODataChannelPositionHolder;
using DataStorage::RWDataChannelPositionHolder;
using Nurvo::Detail::PointT;
using Nurvo::Detail::RectT;
using Nurvo::Detail::SizeT;

namespace {

// Ties a sample type to the engine's type id and to its full-scale value; float samples take 1 as
// full scale. The kernels scale and clamp through full, which lets one template body serve 8-bit,
// 16-bit and float samples.
template <class T>
struct TypeOf;
template <>
struct TypeOf<unsigned char>
{
    static constexpr ChannelType id = DataStorage::TypeU8;
    static constexpr unsigned char full = 255;
};
template <>
struct TypeOf<unsigned short>
{
    static constexpr ChannelType id = DataStorage::TypeU16;
    static constexpr unsigned short full = 65535;
};
template <>
struct TypeOf<float>
{
    static constexpr ChannelType id = DataStorage::TypeF32;
    static constexpr float full = 1.0f;
};

template <class T>
constexpr bool isFloat = std::is_floating_point_v<T>;

// Runs f.template operator()<T>() for the sample type; false for any other type.
template <class F>
bool dispatch(ChannelType type, F&& f)
{
    // The null pointer is a mere tag: the callers take T from its type and do not read through it.
    // For a type outside the three f does not run, so the operator factories below return a null
    // pointer and the table builders return false.
    switch (type) {
    case DataStorage::TypeU8: f(static_cast<unsigned char*>(nullptr)); return true;
    case DataStorage::TypeU16: f(static_cast<unsigned short*>(nullptr)); return true;
    case DataStorage::TypeF32: f(static_cast<float*>(nullptr)); return true;
    default: return false;
    }
}

// ---------------------------------------------------------------------------------------------
// Brightness/Contrast

template <class T>
class ProcessingBrightnessContrast : public BaseDataProcessing
{
public:
    // Slope and offset become integers in units of 1/2000, the offset counted in the sample type's
    // own code values. With slope 1.5 and offset -20, m_s is 3000 and m_t is -40000; an 8-bit
    // sample of 100 gives 300000 - 40000 = 260000, and divided by 2000 that is 130.
    ProcessingBrightnessContrast(float s, float o) : slope(s), offset(o)
    {
        // File values far outside the panel's range must not overflow the fixed-point sums; the
        // clamp changes nothing the panel can produce (slope at most 6).
        const auto fixed = [](float v) {
            const double scaled = 2000.0 * double(v);
            // NaN is the one value that differs from itself. It becomes 0, because converting it
            // to an integer has no defined result.
            if (!(scaled == scaled))
                return std::int64_t(0);
            // With both numbers held to 1e13, the largest product is 1e13 * 65535, about 6.6e17,
            // so the sum with the offset stays well inside 64 bits.
            return std::int64_t(std::max(-1e13, std::min(1e13, scaled)));
        };
        m_s = fixed(slope);
        m_t = fixed(offset);
        // Every value the panel gives fits 32 bits: the fast road.
        const std::int64_t reach = (m_s < 0 ? -m_s : m_s) * std::int64_t(TypeOf<T>::full) + (m_t < 0 ? -m_t : m_t);
        // reach is the largest magnitude that sample * m_s + m_t can have. For 16 bits and a slope
        // of 6 the product is 12000 * 65535 = 786420000, below the limit of 1885343648, so the
        // 32-bit road is taken.
        m_narrow = reach < (std::int64_t(1) << 31) - 4000 * std::int64_t(TypeOf<T>::full);
    }

    ChannelType argumentType(int index) const override { return index == 0 || index == 1 ? TypeOf<T>::id : 0; }
    bool forceMonotoneCheck() const override { return true; }

    int checkMonotone1(const void* u1) const override
    {
        // Identity is tested before the uniform case, since a uniform source would otherwise be
        // answered as TileUniform even when nothing changes. A slope of about 0 makes the result
        // independent of the source, so it counts as uniform with u1 null as well.
        if (std::fabs(slope - 1.0f) <= 1e-6f && std::fabs(offset) <= 1e-6f)
            return 1;
        if (u1 || std::fabs(slope) <= 1e-6f)
            return DataStorage::TileUniform;
        return DataStorage::TileProcess;
    }

    void process1(void* dst, const void* s1, const SizeT<int>* size, int) const override
    {
        T* d = static_cast<T*>(dst);
        const T* s = static_cast<const T*>(s1);
        for (int y = 0; y < size->height; ++y) {
            // Tiles are stored 64 samples to a row whatever size->width is, so rows advance by 64
            // and a narrower block leaves the rest of its rows untouched.
            T* dr = d + std::ptrdiff_t(y) * 64;
            const T* sr = s + std::ptrdiff_t(y) * 64;
            if constexpr (!isFloat<T>) {
                // The same arithmetic as the narrow branch of map, with the test of m_narrow taken
                // once a row instead of once a sample. A change to one of the two has to be made
                // in the other, or results would depend on which one runs.
                if (m_narrow) {
                    const std::int32_t ms = std::int32_t(m_s), mt = std::int32_t(m_t);
                    for (int x = 0; x < size->width; ++x) {
                        const std::int32_t v = std::int32_t(sr[x]) * ms + mt;
                        // Division truncates toward zero, so sums from -1999 to -1 already give 0;
                        // from -2000 on the quotient would be negative and wrap around in T. At
                        // the top, 8-bit sums up to 511999 give 255, and 256 * 2000 = 512000 is
                        // the first that would give 256.
                        dr[x] = v < -1999                                       ? T(0)
                                : v >= std::int32_t(TypeOf<T>::full + 1) * 2000 ? TypeOf<T>::full
                                                                                : T(v / 2000);
                    }
                    continue;
                }
            }
            for (int x = 0; x < size->width; ++x)
                dr[x] = map(sr[x]);
        }
    }

    T map(T in) const
    {
        if constexpr (isFloat<T>) {
            const float v = in * slope + offset;
            // The order of the arguments matters for NaN: std::max returns its first argument when
            // the comparison fails, so a NaN sum comes out as 0.
            return std::min(1.0f, std::max(0.0f, v));
        } else {
            // Truncated, not rounded: v / 2000 toward zero.
            if (m_narrow) {
                const std::int32_t v = std::int32_t(in) * std::int32_t(m_s) + std::int32_t(m_t);
                if (v < -1999)
                    return 0;
                if (v >= std::int32_t(TypeOf<T>::full + 1) * 2000)
                    return TypeOf<T>::full;
                return T(v / 2000);
            }
            const std::int64_t v = std::int64_t(in) * m_s + m_t;
            if (v < -1999)
                return 0;
            if (v >= std::int64_t(TypeOf<T>::full + 1) * 2000)
                return TypeOf<T>::full;
            return T(v / 2000);
        }
    }

    float slope;
    float offset;

private:
    // Slope and offset times 2000, used by the integer sample types; the float branch of map works
    // with slope and offset directly.
    std::int64_t m_s = 0;
    std::int64_t m_t = 0;
    bool m_narrow = false;
};

// ---------------------------------------------------------------------------------------------
// Posterize

template <class T>
class Posterize_Step1 : public BaseDataProcessing
{
public:
    // step is the distance between two output levels in the units of T. A sample of 51 stays 51
    // for 8 bits, becomes 51 * 65535 / 255 = 13107 for 16 bits and 0.2 for float. It has to be at
    // least 1, since map divides by step; posterizeStep sees to that.
    explicit Posterize_Step1(int sample)
    {
        if constexpr (isFloat<T>)
            step = float(sample) / 255.0f;
        else
            step = int(unsigned(sample) * unsigned(TypeOf<T>::full) / 255u);
    }

    ChannelType argumentType(int index) const override { return index == 0 || index == 1 ? TypeOf<T>::id : 0; }

    void process1(void* dst, const void* s1, const SizeT<int>* size, int) const override
    {
        T* d = static_cast<T*>(dst);
        const T* s = static_cast<const T*>(s1);
        for (int y = 0; y < size->height; ++y)
            for (int x = 0; x < size->width; ++x)
                d[y * 64 + x] = map(s[y * 64 + x]);
    }

    T map(T x) const
    {
        if constexpr (isFloat<T>) {
            // The float form of rounding x / step to the nearest whole number, halves upward: (2x
            // + step) / (2 step). The cast to int below does the cutting off, and for q between -1
            // and 0 it gives 0.
            const float q = (x + x + step) / (step + step);
            // NaN and huge values have no integer part to take: they go to the ends.
            if (!(q > -1.0f))
                return 0.0f;
            if (q >= 65536.0f)
                return 1.0f;
            const float r = float(int(q)) * step;
            return std::min(1.0f, std::max(0.0f, r));
        } else {
            // Nearest multiple of step, halves upward, without fractions. With step 51, a sample
            // of 76 gives (51 + 152) / 102 = 1 and so 51, while 77 gives 205 / 102 = 2 and so 102.
            // The cap is needed when step does not divide full: with step 100, 255 would round to
            // 300.
            const unsigned q = (unsigned(step) + 2u * unsigned(x)) / (2u * unsigned(step));
            return T(std::min(unsigned(step) * q, unsigned(TypeOf<T>::full)));
        }
    }

    std::conditional_t<isFloat<T>, float, int> step{};
};

// Used on two scales: for a tile's place among the tiles of the rectangle and for a point's place
// within the visited part of its tile. Both use the same bits, so visit can tell by a single AND
// whether a point lies on the outer edge of the whole rectangle.
enum PositionOnBorder : unsigned { BorderTop = 1, BorderBottom = 2, BorderLeft = 4, BorderRight = 8 };

// The in-place neighbour pass over one rectangle: tiles row by row, each visited part row by row.
// The current tile is read through the write cursor so that earlier points of the pass are seen
// with their new values; neighbour tiles through the read cursors.
template <class T>
class Posterize_Step2
{
public:
    explicit Posterize_Step2(DataChannel& channel) : m_channel(channel), m_writer(&channel), m_reader(&channel) {}

    void processRect(const RectT<int>& e, ProgressData* progress)
    {
        if (e.isEmpty())
            return;
        // Pixel coordinates become tile indices by dividing by 64, the start rounded down and the
        // end rounded up. Columns 70 up to but not including 130 give tx0 = 1 and tx1 = 3, that
        // is, tiles 1 and 2.
        const int tx0 = e.x0 >> 6, ty0 = e.y0 >> 6;
        const int tx1 = std::max(tx0 + 1, (e.x1 + 63) >> 6), ty1 = std::max(ty0 + 1, (e.y1 + 63) >> 6);
        // Closes the progress on every way out of the function, the early return on a cancel
        // included.
        struct Done
        {
            ProgressData* p;
            ~Done() { ProgressIsolation::progressDone(p); }
        };
        ProgressIsolation::progressInit(progress, e);
        Done done{progress};
        for (int ty = ty0; ty < ty1; ++ty)
            for (int tx = tx0; tx < tx1; ++tx) {
                unsigned tileFlags = 0;
                if (tx == tx0)
                    tileFlags |= BorderLeft;
                if (ty == ty0)
                    tileFlags |= BorderTop;
                if (tx == tx1 - 1)
                    tileFlags |= BorderRight;
                if (ty == ty1 - 1)
                    tileFlags |= BorderBottom;
                // Tiles at the rim may be covered in part, so the visit is limited to what the
                // rectangle and the tile have in common.
                const RectT<int> part = e & RectT<int>(tx << 6, ty << 6, (tx << 6) + 64, (ty << 6) + 64);
                if (progress)
                    progress->addDone();
                m_tile = PointT<int>(tx, ty);
                m_writer.prepare(m_tile);
                m_reader.prepare(m_tile);
                // visit, take and at work on this pointer, so it is renewed for each tile after
                // the write cursor has moved there. A tile without data is skipped.
                m_data = static_cast<T*>(m_writer.data());
                if (m_data && !part.isEmpty())
                    visit(part, tileFlags);
                if (progress && progress->isCanceled())
                    return;
            }
    }

private:
    void visit(const RectT<int>& part, unsigned tileFlags)
    {
        for (int y = part.y0; y < part.y1; ++y) {
            unsigned rowFlags = 0;
            if (y == part.y0)
                rowFlags |= BorderTop;
            if (y == part.y1 - 1)
                rowFlags |= BorderBottom;
            for (int x = part.x0; x < part.x1; ++x) {
                unsigned flags = rowFlags;
                if (x == part.x0)
                    flags |= BorderLeft;
                if (x == part.x1 - 1)
                    flags |= BorderRight;
                const int px = x & 63, py = y & 63;
                // A point with no flag has its eight neighbours in the same tile. Otherwise it is
                // handled across tile borders, unless it lies on the rectangle's outer edge, where
                // its value stays. In a rectangle of columns 0 to 127, column 63 is a right edge
                // of tile 0 but not of the rectangle and is processed; column 0 has its bit set in
                // both masks and is left alone.
                if (flags == 0)
                    processInterior(unsigned(py * 64 + px));
                else if (!(tileFlags & flags))
                    processBorder(px, py);
            }
        }
    }

    static bool same(T a, T b) { return a == b; }

    // The point takes the value of the first pair of opposite neighbours that agree, and stays as
    // it is when no pair does. If sw and ne differ, a 102 between two 51s to the left and right
    // becomes 51. The order of the tests decides the result where two pairs agree on different
    // values.
    void take(unsigned p, T sw, T ne, T w, T e, T nw, T se, T n, T s)
    {
        if (same(sw, ne))
            m_data[p] = sw;
        else if (same(w, e))
            m_data[p] = w;
        else if (same(nw, se))
            m_data[p] = nw;
        else if (same(n, s))
            m_data[p] = n;
    }

    void processInterior(unsigned p)
    {
        const T* d = m_data;
        // Rows are 64 samples apart, so p + 63 is one row down and one column left, and p - 63 one
        // row up and one column right. This holds just for points away from the tile's border,
        // which the flag test in visit ensures.
        take(p, d[p + 63], d[p - 63], d[p - 1], d[p + 1], d[p - 65], d[p + 65], d[p - 64], d[p + 64]);
    }

    // A neighbour at (px + dx, py + dy) of the current tile, across a border when outside it.
    T at(int px, int py, int dx, int dy)
    {
        int nx = px + dx, ny = py + dy;
        // ox and oy say in which direction the neighbour leaves the tile. Masking with 63 then
        // gives its position in the tile it falls in: column -1 becomes 63 and column 64 becomes
        // 0.
        const int ox = nx < 0 ? -1 : nx > 63 ? 1 : 0;
        const int oy = ny < 0 ? -1 : ny > 63 ? 1 : 0;
        nx &= 63;
        ny &= 63;
        const unsigned index = unsigned(ny * 64 + nx);
        const void* data = nullptr;
        if (ox == 0 && oy == 0)
            return m_data[index];
        if (ox == 0)
            data = oy < 0 ? m_reader.above().data() : m_reader.below().data();
        else if (oy == 0)
            data = ox < 0 ? m_reader.left().data() : m_reader.right().data();
        else {
            // A diagonal tile is needed just for the corner points of a tile, so it is opened for
            // this one read. Neighbour tiles without data read as 0, here and for the four sides.
            DataChannel::TileReadOnly diagonal(&m_channel, m_channel.tileIndex(m_tile.x + ox, m_tile.y + oy));
            return diagonal.data() ? static_cast<const T*>(diagonal.data())[index] : T(0);
        }
        return data ? static_cast<const T*>(data)[index] : T(0);
    }

    void processBorder(int px, int py)
    {
        const T sw = at(px, py, -1, 1), ne = at(px, py, 1, -1);
        const T w = at(px, py, -1, 0), e = at(px, py, 1, 0);
        const T nw = at(px, py, -1, -1), se = at(px, py, 1, 1);
        const T n = at(px, py, 0, -1), s = at(px, py, 0, 1);
        take(unsigned(py * 64 + px), sw, ne, w, e, nw, se, n, s);
    }

    DataChannel& m_channel;
    RWDataChannelPositionHolder m_writer;
    DataStorage::RODataChannelPosHolderWithNeighbors m_reader;
    // Tile index, not pixel position; at adds ox and oy to it to find a diagonal tile.
    PointT<int> m_tile;
    T* m_data = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Threshold

template <class T>
using Level = std::conditional_t<isFloat<T>, float, std::int64_t>;

template <class T>
Level<T> levelOf(int threshold)
{
    if constexpr (isFloat<T>) {
        return float(threshold) / 100.0f;
    } else {
        // The threshold is a percentage of full scale, cut to a whole code value. 50 gives 127.5
        // and so 127 for 8 bits; samples are compared with a strict greater-than, which makes 128
        // the first white one. The limits keep the ends meaningful: at -1 even a sample of 0 is
        // white, at full no sample is.
        const float t = float(threshold) * float(TypeOf<T>::full) / 100.0f;
        return std::int64_t(std::max(-1.0f, std::min(float(TypeOf<T>::full), t)));
    }
}

// The per-point functors (Threshold, Hue/Saturation, Black and White): read every sample of a
// point before writing any of its own. Read cursors on the written channel would pin a tile in the
// middle of its write, so a read of a channel that is also written goes through the write cursor.
template <class T, class Self>
class ThresholdBase : public DataStorage::BasePointProcessingT<Self, ProgressIsolation>
{
    using Base = DataStorage::BasePointProcessingT<Self, ProgressIsolation>;

public:
    using MaskType = unsigned char;

    int switchTileAndCheck(const PointT<int>& tile)
    {
        // The base moves the write cursors to the new tile first, because the pointers below are
        // taken from them. A reader tied to a writer copies that writer's pointer, so working in
        // place reads and writes the same memory.
        const int answer = Base::switchTileAndCheck(tile);
        // The tile's pointers, fetched once a tile rather than once a point.
        std::size_t k = 0;
        for (RWDataChannelPositionHolder& w : this->m_writers)
            m_out[k++] = static_cast<T*>(w.data());
        k = 0;
        for (Reader& r : m_readers) {
            // No writer has this channel, so the reader has a cursor of its own, which must be
            // moved to the tile before its pointer is fetched.
            if (r.writer < 0) {
                r.holder.prepare(tile);
                m_in[k++] = static_cast<const T*>(r.holder.data());
            } else {
                m_in[k++] = m_out[std::size_t(r.writer)];
            }
        }
        return answer;
    }

protected:
    // One source channel. writer is the index of the write cursor on the same channel, or -1 when
    // the channel is not written and holder is in use.
    struct Reader
    {
        RODataChannelPositionHolder holder;
        int writer = -1;
    };

    // Writers first, so that a reader of the same channel can use its writer.
    void bind(std::initializer_list<DataChannel*> writers, std::initializer_list<const DataChannel*> readers)
    {
        for (DataChannel* w : writers)
            this->m_writers.emplace_back(w);
        m_writerChannels.assign(writers.begin(), writers.end());
        for (const DataChannel* r : readers) {
            m_readers.emplace_back();
            Reader& reader = m_readers.back();
            // Channels are matched by address. When src and dst are one plane, the source channels
            // are found among the writers; with two separate planes they are not and get read
            // cursors.
            const auto found = std::find(m_writerChannels.begin(), m_writerChannels.end(), r);
            if (found != m_writerChannels.end())
                reader.writer = int(found - m_writerChannels.begin());
            else
                reader.holder.setChannel(r);
        }
    }

    T in(std::size_t k, unsigned p) const { return m_in[k][p]; }
    T* out(std::size_t k) const { return m_out[k]; }

    std::deque<Reader> m_readers;
    // Fixed sizes that bind does not test: at most six readers and three writers. The second
    // Hue/Saturation pass uses all nine, so a functor with more channels has to enlarge these
    // arrays.
    const T* m_in[6] = {};
    T* m_out[3] = {};
    std::vector<DataChannel*> m_writerChannels;
};

// Strictly greater, so a sample equal to the level is black. Integer samples are widened to 64
// bits to compare correctly with a level of -1; a float NaN fails the test and is black.
template <class T>
bool above(T v, Level<T> t)
{
    if constexpr (isFloat<T>)
        return v > t;
    else
        return std::int64_t(v) > t;
}

// Sets the three channels to full or 0 together, decided by one weighted sum of red, green and
// blue with weights that add up to 1000.
template <class T>
class ProcessThresholdRGB : public ThresholdBase<T, ProcessThresholdRGB<T>>
{
public:
    ProcessThresholdRGB(const PixelPlane& src, PixelPlane& dst, int threshold) : m_t(levelOf<T>(threshold))
    {
        DataChannel* r = dst.channelReadWrite(Channel::Red);
        DataChannel* g = dst.channelReadWrite(Channel::Green);
        DataChannel* b = dst.channelReadWrite(Channel::Blue);
        this->bind({r, g, b}, {src.channelReadOnly(Channel::Red), src.channelReadOnly(Channel::Green),
                               src.channelReadOnly(Channel::Blue)});
    }

    void processPoint(unsigned p)
    {
        const T r = this->in(0, p), g = this->in(1, p), b = this->in(2, p);
        bool white;
        // The integer sum is at most 1000 * 65535 and fits 32 bits; the division cuts off the
        // fraction. For 200, 100, 50 it is 59800 + 58700 + 5700 = 124200, giving 124, which is
        // black at a level of 127.
        if constexpr (isFloat<T>)
            white = (299.0f * r + 587.0f * g + 114.0f * b) / 1000.0f > m_t;
        else
            white = above<T>(T((299u * r + 587u * g + 114u * b) / 1000u), m_t);
        const T v = white ? TypeOf<T>::full : T(0);
        this->out(0)[p] = v;
        this->out(1)[p] = v;
        this->out(2)[p] = v;
    }

private:
    Level<T> m_t;
};

// Decides by L alone, which is why it is the one channel read. The a and b channels are
// overwritten with the neutral value so that no colour is left in the result.
template <class T>
class ProcessThresholdLAB : public ThresholdBase<T, ProcessThresholdLAB<T>>
{
public:
    ProcessThresholdLAB(const PixelPlane& src, PixelPlane& dst, int threshold) : m_t(levelOf<T>(threshold))
    {
        DataChannel* l = dst.channelReadWrite(Channel::L);
        DataChannel* a = dst.channelReadWrite(Channel::A);
        DataChannel* b = dst.channelReadWrite(Channel::B);
        this->bind({l, a, b}, {src.channelReadOnly(Channel::L)});
    }

    void processPoint(unsigned p)
    {
        // Neutral a and b: 127 and 32767, not the half-way 128 and 32768.
        constexpr T neutral = isFloat<T> ? T(0.5f) : T(TypeOf<T>::full / 2);
        const T l = this->in(0, p);
        this->out(0)[p] = above<T>(l, m_t) ? TypeOf<T>::full : T(0);
        this->out(1)[p] = neutral;
        this->out(2)[p] = neutral;
    }

private:
    Level<T> m_t;
};

// The threshold for one channel by itself: its own sample is compared with the level, with no
// weighting across channels.
template <class T>
class ProcessThresholdDC : public ThresholdBase<T, ProcessThresholdDC<T>>
{
public:
    ProcessThresholdDC(const DataChannel& src, DataChannel& dst, int threshold) : m_t(levelOf<T>(threshold))
    {
        this->bind({&dst}, {&src});
    }

    void processPoint(unsigned p) { this->out(0)[p] = above<T>(this->in(0, p), m_t) ? TypeOf<T>::full : T(0); }

private:
    Level<T> m_t;
};

// ---------------------------------------------------------------------------------------------
// Table kinds (Levels, Curves): one lookup per sample

template <class T, class LUT>
class TableProcessing : public BaseDataProcessing
{
public:
    explicit TableProcessing(const LUT& t) : lut(t) {}

    ChannelType argumentType(int index) const override { return index == 0 || index == 1 ? TypeOf<T>::id : 0; }

    void process1(void* dst, const void* s1, const SizeT<int>* size, int) const override
    {
        T* d = static_cast<T*>(dst);
        const T* s = static_cast<const T*>(s1);
        for (int y = 0; y < size->height; ++y) {
            T* dr = d + std::ptrdiff_t(y) * 64;
            const T* sr = s + std::ptrdiff_t(y) * 64;
            for (int x = 0; x < size->width; ++x)
                dr[x] = lut.lookup(sr[x]);
        }
    }

    // A reference, not a copy: the table has to outlive the operator.
    const LUT& lut;
};

// ---------------------------------------------------------------------------------------------
// Hue/Saturation (float only)

constexpr double kTwoPi = 6.283185307179586;
constexpr float kTwoPiF = 6.2831855f; // rounded up: slightly above 2pi

// HSI of R, G, B: lightness the mean, saturation 1 - min/mean, hue the chromaticity angle.
class HueSaturationToHSI : public ThresholdBase<float, HueSaturationToHSI>
{
public:
    // The Red, Green and Blue channels of hsl receive hue, saturation and lightness in this order,
    // and HueSaturationProcessing reads them back in the same order. Both planes must hold float
    // samples, as tile memory is cast to float without a test.
    HueSaturationToHSI(const PixelPlane& src, PixelPlane& hsl)
    {
        bind({hsl.channelReadWrite(Channel::Red), hsl.channelReadWrite(Channel::Green),
              hsl.channelReadWrite(Channel::Blue)},
             {src.channelReadOnly(Channel::Red), src.channelReadOnly(Channel::Green),
              src.channelReadOnly(Channel::Blue)});
    }

    void processPoint(unsigned p)
    {
        // In double, rounded once: near grey and near the primaries (acos at +-1, the square root
        // of a small saturation) single-precision steps would move the result by 1e-4.
        const double r = double(in(0, p)), g = double(in(1, p)), b = double(in(2, p));
        // For 0.6, 0.3, 0.3 the mean is 0.4 and the minimum 0.3, so lightness is 0.4 and
        // saturation 1 - 0.3 / 0.4 = 0.25. When the minimum is 0 or below and the mean is
        // positive, the saturation is 1.
        const double mean = (r + b + g) / 3.0;
        const double m = std::min(r, std::min(g, b));
        // Black has no saturation: given 1, a lightness shift would turn it pure red.
        float s = m > 0 ? float(1.0 - m / mean) : mean > 0 ? 1.0f : 0.0f;
        float l = float(mean);
        const double q = 2.0 * ((r - g) * (r - g) + (r - b) * (r - b) + (g - b) * (g - b));
        float h = 0;
        // q is 0 just when the three samples are equal. A grey has no hue angle and would divide
        // by zero here, so it keeps hue 0.
        if (q != 0) {
            // c is the cosine of the hue. acos covers half the circle, and comparing g with b
            // picks the half: pure blue has q = 4 and c = -0.5, so theta is a third of a turn, and
            // as g < b the hue becomes two thirds. Rounding can push c slightly past 1, where acos
            // would give NaN.
            const double c = (2.0 * r - g - b) / std::sqrt(q);
            // Written out, not std::min: a NaN (from a NaN or infinite sample) stays NaN.
            const double theta = std::acos(c < -1.0 ? -1.0 : c > 1.0 ? 1.0 : c);
            h = g >= b ? float(theta) : float(kTwoPi - theta);
        }
        // Comparisons keep a NaN, which the shift pass copies through.
        if (h < 0)
            h = 0;
        if (h > kTwoPiF)
            h = kTwoPiF;
        s = s < 0 ? 0.0f : s > 1 ? 1.0f : s;
        l = l < 0 ? 0.0f : l > 1 ? 1.0f : l;
        out(0)[p] = h;
        out(1)[p] = s;
        out(2)[p] = l;
    }
};

// Holds v to 0..1. A NaN fails both comparisons and comes back unchanged.
float unit(float v)
{
    return v < 0 ? 0.0f : v > 1 ? 1.0f : v;
}

// The second pass. It looks up a shift by the hue found in hsl, applies it to hue, saturation and
// lightness, and rebuilds RGB from the result. src is read as well, so that points without a shift
// get their own samples back. hsl must already have been filled for the same rectangle by
// hueSaturationToHSI.
class HueSaturationProcessing : public ThresholdBase<float, HueSaturationProcessing>
{
public:
    HueSaturationProcessing(const PixelPlane& src, const PixelPlane& hsl, PixelPlane& dst,
                            const HueSaturationShift* table)
        : m_table(table)
    {
        bind({dst.channelReadWrite(Channel::Red), dst.channelReadWrite(Channel::Green),
              dst.channelReadWrite(Channel::Blue)},
             {src.channelReadOnly(Channel::Red), src.channelReadOnly(Channel::Green),
              src.channelReadOnly(Channel::Blue), hsl.channelReadOnly(Channel::Red),
              hsl.channelReadOnly(Channel::Green), hsl.channelReadOnly(Channel::Blue)});
    }

    void processPoint(unsigned p)
    {
        const float r = in(0, p), g = in(1, p), b = in(2, p);
        const float hue = in(3, p), sat = in(4, p), light = in(5, p);
        if (!(hue >= 0.0f)) { // NaN: no bin to look up
            keep(p, r, g, b);
            return;
        }
        // The circle is split into 1024 bins, so a hue of 2.0943952, a third of a turn, falls into
        // bin 341. The largest stored hue is slightly above 2pi and reads entry 1024, hence the
        // table needs 1025 entries.
        const double bin = double(hue) / kTwoPi * 1024.0;
        const HueSaturationShift& e = m_table[bin >= 1024.0 ? 1024 : int(bin)];
        // With no shift worth applying the source samples are written back exactly, rather than
        // with the small errors of a conversion to HSI and back.
        if (std::fabs(e.hue) <= 1e-6f && std::fabs(e.saturation) <= 1e-6f && std::fabs(e.lightness) <= 1e-6f) {
            keep(p, r, g, b);
            return;
        }
        float h = hue + e.hue;
        // One wrap is enough for shifts of up to a full turn either way. A larger one can leave h
        // outside the three sectors, and the point is then kept unchanged by the last branch
        // below.
        if (double(h) > kTwoPi)
            h -= kTwoPiF;
        if (h < 0)
            h += kTwoPiF;
        // The shift is scaled by the root of the saturation, so a pure grey stays grey and faint
        // colours move less. At saturation 0.25 a shift of 0.2 adds 0.1 and gives 0.35.
        const float s = unit(sat + e.saturation * std::sqrt(sat));
        const float l = unit(light + e.lightness);
        // The smallest of the three components, from turning s = 1 - min / mean around.
        const float k = float(double(1.0f - s) * double(l));
        // l * (1 + s cos x / cos(pi/3 - x)), the angles in single precision.
        const auto f = [s, l](float x) {
            return float(double(l) * (1.0 + double(s) * std::cos(double(x)) / std::cos(double(1.0471976f - x))));
        };
        // Lightness is the mean, so the components add up to 3 * l, and the third follows from the
        // other two.
        const auto rest = [l](float a, float c) { return float(3.0 * double(l) - double(a) - double(c)); };
        float R, G, B;
        // The circle is cut in thirds starting at red, green and blue. In this one blue is the
        // smallest component, f gives red and green is what remains. With h = 0, s = 0.25 and l =
        // 0.4, red is 0.4 * (1 + 0.25 / 0.5) = 0.6, blue 0.3 and green 1.2 - 0.6 - 0.3 = 0.3.
        if (h >= 0 && h <= 2.0943952f) {
            R = f(h);
            B = k;
            G = rest(R, k);
        } else if (h >= 2.0943952f && h <= 4.1887903f) {
            G = f(h - 2.0943952f);
            R = k;
            B = rest(k, G);
        } else if (h >= 4.1887903f && h <= kTwoPiF) {
            B = f(h - 4.1887903f);
            G = k;
            R = rest(k, B);
        } else { // a shift that is not a number (from a file) has no sector
            keep(p, r, g, b);
            return;
        }
        // A shifted colour can leave the RGB range: at h = 0 with saturation 1 and lightness 0.5,
        // red comes out as 1.5.
        out(0)[p] = unit(R);
        out(1)[p] = unit(G);
        out(2)[p] = unit(B);
    }

private:
    void keep(unsigned p, float r, float g, float b)
    {
        // Written out rather than skipped, because dst may be a different plane from src and would
        // otherwise keep its old samples.
        out(0)[p] = r;
        out(1)[p] = g;
        out(2)[p] = b;
    }

    // Borrowed from the caller, who must keep the table alive until the pass is over.
    const HueSaturationShift* m_table;
};

// ---------------------------------------------------------------------------------------------
// Black and White

template <class T>
T greyOf(double g)
{
    if constexpr (isFloat<T>) {
        return g < 0 ? 0.0f : g > 1 ? 1.0f : float(g); // a NaN stays
    } else {
        // Half away from zero; clamped before the conversion so that no value overflows it.
        const double full = double(TypeOf<T>::full);
        // Written as a negated test so that NaN becomes 0 too, instead of reaching the conversion
        // to T.
        if (!(g > 0))
            return T(0);
        if (g >= full)
            return TypeOf<T>::full;
        return T(g + 0.5);
    }
}

// The grey of a point is its smallest component plus its chroma, the largest minus the smallest,
// times a weight. The weight is interpolated between the two hues next to the point's own. With
// tint set, the grey then serves as the lightness of a colour of fixed hue and saturation.
template <class T>
class BlackAndWhiteProcessing : public ThresholdBase<T, BlackAndWhiteProcessing<T>>
{
public:
    // weights in hue order red, yellow, green, cyan, blue, magenta; red once more closes the circle.
    BlackAndWhiteProcessing(const PixelPlane& src, PixelPlane& dst, float hue, float saturation,
                            const float (&weights)[6], bool tint)
        : m_tintHue(hue), m_tintSaturation(saturation), m_tint(tint)
    {
        std::copy(std::begin(weights), std::end(weights), m_table);
        m_table[6] = weights[0];
        this->bind({dst.channelReadWrite(Channel::Red), dst.channelReadWrite(Channel::Green),
                    dst.channelReadWrite(Channel::Blue)},
                   {src.channelReadOnly(Channel::Red), src.channelReadOnly(Channel::Green),
                    src.channelReadOnly(Channel::Blue)});
    }

    void processPoint(unsigned p)
    {
        // In double: single precision would put 16-bit greys up to a fifth of a step off.
        const double r = double(this->in(0, p)), g = double(this->in(1, p)), b = double(this->in(2, p));
        const double M = std::max(r, std::max(g, b)), m = std::min(r, std::min(g, b)), d = M - m;
        // Sextants: 0 red, 1 yellow, 2 green, 3 cyan, 4 blue, 5 magenta.
        double h = 0;
        // For 200, 100, 50 the chroma d is 150 and h is 50 / 150, a third of the way from red to
        // yellow. For a neutral point d is 0, the weights drop out of the sums below and the grey
        // is the sample itself.
        if (d > 0) {
            // tB - tG, tR + 2 - tB and tG + 4 - tR with tX = (M - X) / d + 3, one division.
            h = (r == M ? g - b : g == M ? b - r : r - g) / d + (r == M ? 0 : g == M ? 2 : 4);
            // Red as the largest with more blue than green gives a negative value: 200, 50, 100
            // yields -0.333, which becomes 5.667, between magenta and red.
            if (h < 0)
                h += 6;
            if (h > 6)
                h -= 6;
            // Infinite samples give no hue.
            if (!(h >= 0 && h <= 6))
                h = 0;
        }
        // A hue that rounds up to 6 would read past the table's last entry: it is entry 5 at f = 1.
        const int i = std::min(5, int(h));
        const double f = h - double(i);
        // The grey by the weight of the hue just below; the next line interpolates from it to the
        // grey by the hue above. With weights 0.4 for red and 0.6 for yellow, 200, 100, 50 gives
        // 0.4 * 150 + 50 = 110 and 0.6 * 150 + 50 = 140, a third of the way between them 120.
        const double u = double(m_table[i]) * d + m;
        const T grey = greyOf<T>((double(m_table[i + 1]) * d + m - u) * f + u);
        if (!m_tint) {
            this->out(0)[p] = grey;
            this->out(1)[p] = grey;
            this->out(2)[p] = grey;
            return;
        }
        const float L = float(grey) / float(TypeOf<T>::full), S = m_tintSaturation;
        // Conversion from HSL to RGB, with q the highest and pp the lowest component. A lightness
        // of 0.4 and a saturation of 0.5 give q = 0.6 and pp = 0.2; at hue 0 red becomes 0.6,
        // green and blue 0.2.
        const float q = L < 0.5f ? L * (S + 1) : L + S - S * L;
        const float pp = 2 * L - q;
        const auto channel = [q, pp](float t) {
            // Hue is a fraction of a turn here. The callers below add or subtract a third, so a
            // single wrap suffices for a tint hue within 0..1.
            if (t < 0)
                t += 1;
            if (t > 1)
                t -= 1;
            if (t < 0.16666667f)
                return pp + (q - pp) * 6 * t;
            if (t < 0.5f)
                return q;
            if (t < 0.6666667f)
                return pp + (q - pp) * (4 - 6 * t);
            return pp;
        };
        const float third = 0.33333334f;
        const float full = float(TypeOf<T>::full);
        this->out(0)[p] = greyOf<T>(double(full * channel(m_tintHue + third)));
        this->out(1)[p] = greyOf<T>(double(full * channel(m_tintHue)));
        this->out(2)[p] = greyOf<T>(double(full * channel(m_tintHue - third)));
    }

private:
    float m_table[7];
    float m_tintHue;
    float m_tintSaturation;
    bool m_tint;
};

// Rebuilds tables from params; make(channel params) gives a filled table. Key 0 comes first, so the
// composite table exists before any channel's: identity entries share it (or get nothing), every
// other channel's table is passed through it, its own curve first and the composite second, so that
// a sample later costs one lookup.
template <class LUT, class Tables, class Map, class Make>
void foldTables(Tables& tables, const Map& params, Make make)
{
    tables.clear();
    typename Tables::mapped_type composite;
    for (const auto& [c, p] : params) {
        if (p.isIdentity()) {
            // Without a composite an identity channel gets no entry at all, so a missing key means
            // that there is nothing to look up for it.
            if (composite)
                tables[c] = composite;
            continue;
        }
        // For key 0 the same raw pointer goes to both composite and tables[c], so the pointer type
        // has to keep its count in the object itself.
        LUT* t = make(p);
        if (c == DataStorage::ChannelNone) {
            composite = t;
        } else if (composite) {
            const auto& ct = static_cast<const LUT&>(*composite);
            // A curve with fewer than two usable points leaves its table empty, and lookup needs
            // entries. Otherwise the two steps merge into one: where the channel's entry is 120
            // and the composite maps 120 to 150, the entry becomes 150.
            if (!ct.table.empty())
                for (auto& e : t->table)
                    e = ct.lookup(e);
        }
        tables[c] = t;
    }
}

} // namespace

namespace AdjustmentKernels {

SmartPtr<BaseDataProcessing> brightnessContrast(ChannelType type, float slope, float offset)
{
    SmartPtr<BaseDataProcessing> op;
    dispatch(type, [&](auto* tag) {
        using T = std::remove_pointer_t<decltype(tag)>;
        op = SmartPtr<BaseDataProcessing>(new ProcessingBrightnessContrast<T>(slope, offset));
    });
    return op;
}

SmartPtr<BaseDataProcessing> posterizeStep(ChannelType type, int sample)
{
    SmartPtr<BaseDataProcessing> op;
    dispatch(type, [&](auto* tag) {
        using T = std::remove_pointer_t<decltype(tag)>;
        // A sample of 0 or less is raised to 1, as a step of 0 would make map divide by zero.
        op = SmartPtr<BaseDataProcessing>(new Posterize_Step1<T>(std::max(1, sample)));
    });
    return op;
}

// Changes the channel in place. It compares neighbours for exact equality, so it takes effect
// mainly where the samples have already been brought to a few levels, as posterizeStep does.
void posterizeNeighbourPass(ChannelType type, DataChannel& channel, const RectT<int>& e, ProgressData* progress)
{
    // The pass casts tile memory to T as it is, so a channel of another sample type has to be
    // turned away first.
    if (channel.type() != type)
        return;
    dispatch(type, [&](auto* tag) {
        using T = std::remove_pointer_t<decltype(tag)>;
        Posterize_Step2<T>(channel).processRect(e, progress);
    });
}

// The level that the threshold passes compare with, in the units of the sample type: 60 gives 153
// for 8 bits and 0.6 for float. An unsupported type gives 0, which is also the answer for a
// threshold of 0.
double thresholdOf(ChannelType type, int threshold)
{
    double t = 0;
    dispatch(type, [&](auto* tag) {
        using T = std::remove_pointer_t<decltype(tag)>;
        t = double(levelOf<T>(threshold));
    });
    return t;
}

// type has to be the sample type of both planes, because the functor casts their tiles to it
// directly. src and dst may be the same plane: each point is read in full before it is written.
void thresholdRGB(ChannelType type, const PixelPlane& src, PixelPlane& dst, const RectT<int>& rect, int threshold,
                  ProgressData* progress)
{
    dispatch(type, [&](auto* tag) {
        using T = std::remove_pointer_t<decltype(tag)>;
        ProcessThresholdRGB<T>(src, dst, threshold).processRectImpl(rect, progress);
    });
}

void thresholdLab(ChannelType type, const PixelPlane& src, PixelPlane& dst, const RectT<int>& rect, int threshold,
                  ProgressData* progress)
{
    dispatch(type, [&](auto* tag) {
        using T = std::remove_pointer_t<decltype(tag)>;
        ProcessThresholdLAB<T>(src, dst, threshold).processRectImpl(rect, progress);
    });
}

void thresholdChannel(ChannelType type, const DataChannel& src, DataChannel& dst, const RectT<int>& rect, int threshold,
                      ProgressData* progress)
{
    if (src.type() != type || dst.type() != type)
        return;
    dispatch(type, [&](auto* tag) {
        using T = std::remove_pointer_t<decltype(tag)>;
        ProcessThresholdDC<T>(src, dst, threshold).processRectImpl(rect, progress);
    });
}

SmartPtr<BaseDataProcessing> levelsOperator(ChannelType type, const DataStorage::LevelsLUT_Base& table)
{
    SmartPtr<BaseDataProcessing> op;
    dispatch(type, [&](auto* tag) {
        using T = std::remove_pointer_t<decltype(tag)>;
        // The downcast is unchecked, so type must be the one the table was built for. The operator
        // refers to the table without owning it, so the table has to stay alive while the operator
        // is in use.
        op = new TableProcessing<T, DataStorage::LevelsLUT<T>>(static_cast<const DataStorage::LevelsLUT<T>&>(table));
    });
    return op;
}

bool levelsCreate(ChannelType type, DataStorage::LevelsTables& tables, const DataStorage::LevelsMap& params,
                  bool inverted)
{
    // For an unsupported type this returns false and leaves the tables as they were, since they
    // are cleared inside Create.
    return dispatch(type, [&](auto* tag) {
        using T = std::remove_pointer_t<decltype(tag)>;
        DataStorage::Create<T>(tables, params, inverted);
    });
}

void hueSaturationToHSI(const PixelPlane& src, PixelPlane& hsl, const RectT<int>& rect)
{
    // Runs without progress, so it neither reports nor can be cancelled through it. It has to
    // finish over the rectangle before hueSaturationShift reads hsl there.
    HueSaturationToHSI(src, hsl).processRectImpl(rect, nullptr);
}

void hueSaturationShift(const PixelPlane& src, const PixelPlane& hsl, PixelPlane& dst, const RectT<int>& rect,
                        const HueSaturationShift* table, ProgressData* progress)
{
    HueSaturationProcessing(src, hsl, dst, table).processRectImpl(rect, progress);
}

// weights follow the hue order red, yellow, green, cyan, blue, magenta. tintHue is a fraction of a
// turn; it and tintSaturation affect the result just when tint is set.
void blackAndWhite(ChannelType type, const PixelPlane& src, PixelPlane& dst, const RectT<int>& rect,
                   const float (&weights)[6], float tintHue, float tintSaturation, bool tint, ProgressData* progress)
{
    dispatch(type, [&](auto* tag) {
        using T = std::remove_pointer_t<decltype(tag)>;
        BlackAndWhiteProcessing<T>(src, dst, tintHue, tintSaturation, weights, tint).processRectImpl(rect, progress);
    });
}

SmartPtr<BaseDataProcessing> curvesOperator(ChannelType type, const DataStorage::CurvesLUT_Base& table)
{
    SmartPtr<BaseDataProcessing> op;
    dispatch(type, [&](auto* tag) {
        using T = std::remove_pointer_t<decltype(tag)>;
        // The same two conditions as in levelsOperator: a table built for this sample type, kept
        // alive as long as the operator is used.
        op = new TableProcessing<T, DataStorage::CurvesLUT<T>>(static_cast<const DataStorage::CurvesLUT<T>&>(table));
    });
    return op;
}

bool curvesCreate(ChannelType type, DataStorage::CurvesTables& tables, const DataStorage::CurvesMap& params)
{
    return dispatch(type, [&](auto* tag) {
        using T = std::remove_pointer_t<decltype(tag)>;
        DataStorage::Create<T>(tables, params);
    });
}

} // namespace AdjustmentKernels
} // namespace Nurvo::Document

namespace Nurvo::DataStorage {

// Samples the levels mapping at N evenly spaced inputs from 0 to 1. Identity parameters leave the
// table at zeros, which is no identity mapping; foldTables does not build a table for them, so
// those zeros are not used for looking up.
template <class T>
void LevelsLUT<T>::calcLUT()
{
    table.fill(T(0));
    if (params.isIdentity())
        return;
    const float sd = params.SrcDark, sl = params.SrcLight, g = params.Gamma;
    const float dd = params.DstDark, dl = params.DstLight;
    const bool power = std::fabs(g - 1.0f) > 1e-6f;
    for (int i = 0; i < N; ++i) {
        float x = float(i) / float(N - 1);
        // An inverted table applies the parameters to 1 - x and turns the result back, so SrcDark
        // and DstDark then refer to the high end of the stored values. With SrcDark and DstDark
        // both 0, an input of 1 becomes 0, maps to 0 and is stored as 1.
        if (inverted)
            x = 1.0f - x;
        float y;
        // The ends are taken as they are; the first test wins for SrcDark >=
        // SrcLight (a step).
        if (x <= sd) {
            y = dd;
        } else if (x >= sl) {
            y = dl;
        } else {
            // Both ends are dealt with above, so sl is greater than sd here and the divisor is
            // positive. With sd 0.2, sl 0.8 and gamma 2, an x of 0.35 gives t = 0.25, and the
            // power 1 / 2 lifts it to 0.5.
            float t = (x - sd) / (sl - sd);
            if (power)
                t = std::pow(t, 1.0f / g);
            y = std::min(1.0f, std::max(0.0f, dd + (dl - dd) * t));
        }
        if (inverted)
            y = 1.0f - y;
        if constexpr (std::is_floating_point_v<T>) {
            table[std::size_t(i)] = y;
        } else {
            // Ties to even (the default rounding mode). Output levels from a file may
            // lie outside 0..1 or be NaN: the integer entries are held to the type's
            // range.
            const float full = float(Document::TypeOf<T>::full);
            const float r = std::nearbyint(y * full);
            table[std::size_t(i)] = !(r > 0.0f) ? T(0) : r >= full ? T(full) : T(r);
        }
    }
}

template <class T>
T LevelsLUT<T>::lookup(T v) const
{
    if constexpr (std::is_same_v<T, unsigned char>) {
        return table[v];
    } else if constexpr (std::is_same_v<T, unsigned short>) {
        // 32 steps between entries: p = v * 1023 * 32 / 65535, so 65535 reads entry
        // 1023 exactly.
        const unsigned p = unsigned(v) * 32736u / 65535u;
        // i is the entry and f the position toward the next one in 32nds. A sample of 32768 gives
        // p = 16368, that is, entry 511 and f = 16, halfway to entry 512.
        const unsigned i = p >> 5, f = p & 31u;
        // Not just a shortcut: 65535 reads entry 1023 with f = 0, and going on would read the
        // entry past the end.
        if (f == 0)
            return table[i];
        const int a = int(table[i]) * 32 + (int(table[i + 1]) - int(table[i])) * int(f);
        // a is the interpolated value times 32; adding 16 before the shift rounds it to the
        // nearest integer.
        return T((a + 16) >> 5);
    } else {
        const float a = v * 1023.0f;
        // Below 0 and NaN are outside the table: entry 0.
        if (!(a > 0.0f))
            return table[0];
        // The last entry has no successor to blend with, so inputs from full scale upward stop
        // here.
        if (a >= 1023.0f)
            return table[1023];
        const int i = int(a);
        const float f = a - float(i);
        return f * table[std::size_t(i) + 1] + (1.0f - f) * table[std::size_t(i)];
    }
}

template <class T>
void Create(LevelsTables& tables, const LevelsMap& params, bool inverted)
{
    Document::foldTables<LevelsLUT<T>>(tables, params, [&](const LevelsParam& p) {
        auto* t = new LevelsLUT<T>(p, inverted);
        // The table must be filled before foldTables gets it, since folding through the composite
        // rewrites finished entries.
        t->calcLUT();
        return t;
    });
}

// The member definitions live in this unit, so other units depend on these instantiations to link.
// A further sample type needs its lines here and in the Curves list, a TypeOf specialisation and a
// case in dispatch.
template class LevelsLUT<unsigned char>;
template class LevelsLUT<unsigned short>;
template class LevelsLUT<float>;
template void Create<unsigned char>(LevelsTables&, const LevelsMap&, bool);
template void Create<unsigned short>(LevelsTables&, const LevelsMap&, bool);
template void Create<float>(LevelsTables&, const LevelsMap&, bool);

// ---------------------------------------------------------------------------------------------
// Curves

namespace {

// A curve value as a table entry: integer code values rounded to nearest (ties to even) and held to
// the type's range, so that samples from a file outside 0..1 or NaN cannot overflow; float values
// as they are, NaN taken as 0.
template <class T>
T curveEntry(float y)
{
    if constexpr (std::is_floating_point_v<T>) {
        return std::isnan(y) ? 0.0f : y;
    } else {
        const float full = float(Document::TypeOf<T>::full);
        // An 8-bit value of 0.5 gives 127.5, a tie, and becomes the even 128.
        const float r = std::nearbyint(y * full);
        return !(r > 0.0f) ? T(0) : r >= full ? T(full) : T(r);
    }
}

} // namespace

template <class T>
CurvesLUT<T>::CurvesLUT(const CurvesParam& p) : CurvesLUT_Base(p)
{
    calcLUT();
}

template <class T>
void CurvesLUT<T>::calcLUT()
{
    table.clear();
    // The table stays empty for an identity curve. foldTables neither builds a table for such a
    // channel nor passes entries through an empty composite.
    if (params.isIdentity())
        return;
    // Outside spline mode the curve is a list of output values used as it stands. Its length sets
    // the table size, which is why lookup works from table.size() rather than a fixed count.
    if (!params.splineMode) {
        table.reserve(params.curve.size());
        for (float v : params.curve)
            table.push_back(curveEntry<T>(v));
        return;
    }
    // Points from a file or preset are used up to the first one out of range, not a number or not
    // right of its predecessor: past it the spline's system would be singular or reach beyond the
    // table's end.
    const std::size_t count = CurvesParam::validPointCount(params.points);
    if (count >= 2)
        CreateSpline(count);
}

template <class T>
void CurvesLUT<T>::CreateSpline(std::size_t count)
{
    const std::vector<Detail::PointT<float>> p(params.points.begin(), params.points.begin() + std::ptrdiff_t(count));
    // 8-bit tables have one entry per code value; 16-bit and float tables have 4096 entries, with
    // lookup interpolating between them.
    const int K = std::is_same_v<T, unsigned char> ? 255 : 4095;
    table.assign(std::size_t(K) + 1, T(0));
    const int k0 = int(p.front().x * float(K));
    const int kL = int(p.back().x * float(K));
    // The curve is flat outside its points: entries before the first point take its y, and those
    // from the last point on take the y of that one. A first point at x = 0.25 gives k0 = 63 for 8
    // bits, so entries 0 to 62 are filled here.
    for (int j = 0; j < k0; ++j)
        table[std::size_t(j)] = curveEntry<T>(p.front().y);
    for (int j = kL; j <= K; ++j)
        table[std::size_t(j)] = curveEntry<T>(p.back().y);

    if (count == 2) {
        // Two points make a straight line. When both fall on the same entry there is no line to
        // draw, and the test avoids a division by zero.
        if (k0 < kL) {
            const float step = (p[1].y - p[0].y) / float(kL - k0);
            for (int j = k0; j < kL; ++j)
                table[std::size_t(j)] = curveEntry<T>(p[0].y + float(j - k0) * step);
        }
        return;
    }

    const std::vector<float> s = GUI::SplineSecondDerivatives(p);
    int j = k0;
    for (std::size_t k = 0; k + 1 < count; ++k) {
        const float x0 = p[k].x, x1 = p[k + 1].x;
        const float h = x1 - x0;
        // j runs on from segment to segment, so an entry is computed once, by the first segment
        // whose right end reaches it. Testing j against K keeps the last segment inside the table.
        while (j <= K && float(j) / float(K) <= x1) {
            const float x = float(j) / float(K);
            const float a = x - x0, b = x1 - x;
            // The cubic of this segment from the second derivatives at its ends. At a = h and b =
            // 0 the terms in s cancel and y is p[k + 1].y, so the curve passes through its points;
            // with both derivatives 0 it is the straight line between them.
            float y = (a * (6.0f * p[k + 1].y - h * h * s[k + 1]) + b * (6.0f * p[k].y - h * h * s[k])
                       + a * a * a * s[k + 1] + b * b * b * s[k])
                / (6.0f * h);
            // Also catches what tiny segments make of the arithmetic.
            y = !(y > 0.0f) ? 0.0f : y > 1.0f ? 1.0f : y;
            table[std::size_t(j)] = curveEntry<T>(y);
            ++j;
        }
    }
}

template <class T>
T CurvesLUT<T>::lookup(T v) const
{
    const std::size_t n = table.size();
    if constexpr (std::is_floating_point_v<T>) {
        const float p = v * float(n - 1);
        // Below 0 and NaN are outside the table: entry 0.
        if (!(p > 0.0f))
            return table[0];
        // At full scale and above there is no entry i + 1 to blend with, so the last one is
        // returned.
        if (p >= float(n - 1))
            return table[n - 1];
        const std::size_t i = std::size_t(p);
        const float f = p - float(i);
        return f * table[i + 1] + (1.0f - f) * table[i];
    } else {
        // With 256 entries an 8-bit sample is its own index. A curve given with another number of
        // entries takes the interpolating road below.
        if (std::is_same_v<T, unsigned char> && n == 256)
            return table[v];
        // In integers: M (the type's full scale) is odd, so 2 * rem * difference is never an odd
        // multiple of M and the nearest integer has no ties to break.
        constexpr std::uint64_t M = Document::TypeOf<T>::full;
        // num / M is the position in the table, split into entry i and remainder rem. For an 8-bit
        // sample of 51 and entries 0, 100, 200, num is 102, so i = 0 and rem = 102; scaled is
        // 10200, and (20400 + 255) / 510 gives 40.
        const std::uint64_t num = std::uint64_t(v) * std::uint64_t(n - 1);
        const std::size_t i = std::size_t(num / M);
        const std::uint64_t rem = num % M;
        // An exact hit needs no blending, and the largest sample lands on the last entry, where
        // table[i + 1] would be past the end.
        if (rem == 0 || i >= n - 1)
            return table[std::min(i, n - 1)];
        const std::int64_t a = table[i], b = table[i + 1];
        const std::int64_t scaled = a * std::int64_t(M) + std::int64_t(rem) * (b - a);
        // Adding M before dividing by 2 * M rounds to the nearest integer. scaled lies between a *
        // M and b * M, so it is not negative and the result fits T.
        return T((2 * scaled + std::int64_t(M)) / (2 * std::int64_t(M)));
    }
}

template <class T>
void Create(CurvesTables& tables, const CurvesMap& params)
{
    // No separate fill step is needed, because the CurvesLUT constructor calls calcLUT itself.
    Document::foldTables<CurvesLUT<T>>(tables, params, [](const CurvesParam& p) { return new CurvesLUT<T>(p); });
}

template class CurvesLUT<unsigned char>;
template class CurvesLUT<unsigned short>;
template class CurvesLUT<float>;
template void Create<unsigned char>(CurvesTables&, const CurvesMap&);
template void Create<unsigned short>(CurvesTables&, const CurvesMap&);
template void Create<float>(CurvesTables&, const CurvesMap&);

} // namespace Nurvo::DataStorage

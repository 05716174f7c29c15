#pragma once

// The strip and tile walk over the current directory, one instance per sample unpacker. Only
// the factory files that instantiate Processing include this header.
//
// Every strip row or tile is decoded whole into one buffer and its pixels unpacked at full size
// into a pixel buffer, the differencing undone on the way; each output plane (the image, the preview,
// or a reduced image) then takes the pixels whose coordinates are multiples of its factor. A
// pass of separate planes fills only its own channel positions and reads the rest back from the
// output first, so earlier passes survive.

#include "cmm/profile/cProfile.h"
#include "datastorage/channel/DataChannel.h"
#include "datastorage/pixel/ChannelSet.h"
#include "datastorage/pixel/PixelFormat.h"
#include "datastorage/pixel/ProgressData.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"
#include "fileformat/core/FileFormatError.h"
#include "fileformat/stream/LoadArray.h"
#include "fileformat/core/ProgressHelper.h"
#include "fileformat/codecs/BaseCodec.h"
#include "fileformat/tiff/TiffDecode_p.h"
#include "fileformat/tiff/TiffFileStruct.h"

#include <QtGlobal>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <type_traits>
#include <vector>

namespace Nurvo::Document::FileFormat {

namespace TiffDecodeDetail {

// What the walk needs of a sample unpacker U: the element the codec delivers (Element), the
// plane's sample type (Sample, ChannelType kType), the stored value of sample i (Raw, raw), the
// predictor's sum of two stored values (add), and the plane value of a stored value (sample),
// of an a or b of CIELab (lab) and its palette index (index).
template <class U>
struct Kind;

// Integer plane samples.
template <class T, DataStorage::ChannelType Type, T Full>
struct IntegerSamples
{
    using Sample = T;
    static constexpr DataStorage::ChannelType kType = Type;
    static constexpr bool kFloat = false;
    static constexpr T kFull = Full;
    static T invert(T v) { return T(Full - v); }
};

struct FloatSamples
{
    using Sample = float;
    static constexpr DataStorage::ChannelType kType = DataStorage::TypeF32;
    static constexpr bool kFloat = true;
    static constexpr float kFull = 1.0f;
    static float invert(float v) { return 1.0f - v; }
};

// Packed integers of N bits, summed modulo 2^N.
template <class U, int N, class Out>
struct PackedKind : Out
{
    using Element = unsigned char;
    using Raw = unsigned int;
    static Raw raw(const Element* row, unsigned int i) { return U(row)[i]; }
    static Raw add(Raw a, Raw b) { return (a + b) & ((1u << N) - 1u); }
    static unsigned int index(Raw v) { return v; }
};

template <int N>
struct Kind<LoadArraySmall<N>> : PackedKind<LoadArraySmall<N>, N, IntegerSamples<unsigned char, DataStorage::TypeU8, 255>>
{
    static unsigned char sample(unsigned int v) { return (unsigned char)(v * 255u / ((1u << N) - 1u)); }
    static unsigned char lab(unsigned int v) { return (unsigned char)(sample(v) ^ 0x80u); }
};

template <>
struct Kind<LoadArray8> : PackedKind<LoadArray8, 8, IntegerSamples<unsigned char, DataStorage::TypeU8, 255>>
{
    static unsigned char sample(unsigned int v) { return (unsigned char)v; }
    static unsigned char lab(unsigned int v) { return (unsigned char)(v ^ 0x80u); }
};

// 9 to 15 bits widened by floor(v * 65535 / (2^N - 1)); a and b are centred after widening.
template <int N>
struct Kind<LoadArrayPacked<N>>
    : PackedKind<LoadArrayPacked<N>, N, IntegerSamples<unsigned short, DataStorage::TypeU16, 65535>>
{
    static unsigned short sample(unsigned int v) { return (unsigned short)(v * 65535u / ((1u << N) - 1u)); }
    static unsigned short lab(unsigned int v) { return (unsigned short)(sample(v) ^ 0x8000u); }
};

template <>
struct Kind<LoadArray16> : IntegerSamples<unsigned short, DataStorage::TypeU16, 65535>
{
    using Element = unsigned short;
    using Raw = unsigned int;
    static Raw raw(const Element* row, unsigned int i) { return row[i]; }
    static Raw add(Raw a, Raw b) { return (a + b) & 0xFFFFu; }
    static unsigned int index(Raw v) { return v; }
    static unsigned short sample(Raw v) { return (unsigned short)v; }
    static unsigned short lab(Raw v) { return (unsigned short)(v ^ 0x8000u); }
};

// 24- to 64-bit integers into float planes, summed modulo 2^Bits. a and b of CIELab are
// two's-complement numbers: flipping the top bit before scaling puts their zero at 0.5.
template <class U, class E, class R, unsigned int Bits>
struct WideIntegerKind : FloatSamples
{
    using Element = E;
    using Raw = R;
    static constexpr R kMask = Bits == 64 ? R(~R(0)) : R((quint64(1) << (Bits % 64)) - 1u);
    static constexpr R kTop = R(R(1) << (Bits - 1));
    static Raw raw(const Element* row, unsigned int i) { return U(row)[i]; }
    static Raw add(Raw a, Raw b) { return R(a + b) & kMask; }
    static unsigned int index(Raw v) { return unsigned(v & 0xFFFFu); }
    static float sample(Raw v) { return U::Scale(v); }
    static float lab(Raw v) { return U::Scale(v ^ kTop); }
};

template <>
struct Kind<LoadArray24> : WideIntegerKind<LoadArray24, uint24, quint32, 24>
{
};
template <>
struct Kind<LoadArray32> : WideIntegerKind<LoadArray32, quint32, quint32, 32>
{
};
template <>
struct Kind<LoadArray64> : WideIntegerKind<LoadArray64, quint64, quint64, 64>
{
};

// Floating point: the predictor sums the numbers in single precision, and the plane takes the
// sum limited to 0 to 1. a and b of CIELab are placed as they are, the way the writer stores
// the plane's values.
template <class U, class E>
struct FloatKind : FloatSamples
{
    using Element = E;
    using Raw = float;
    static Raw raw(const Element* row, unsigned int i) { return U(row)[i]; }
    static Raw add(Raw a, Raw b) { return a + b; }
    // Truncated toward zero; numbers outside the 32-bit range and NaN give 0.
    static unsigned int index(Raw v)
    {
        if (!(v > -2147483648.0f && v < 2147483648.0f))
            return 0;
        return unsigned(qint32(v)) & 0xFFFFu;
    }
    static float sample(Raw v) { return LoadArrayDetail::Limit(v); }
    static float lab(Raw v) { return LoadArrayDetail::Limit(v); }
};

template <>
struct Kind<LoadArrayFloat> : FloatKind<LoadArrayFloat, float>
{
};
template <>
struct Kind<LoadArrayFloat16> : FloatKind<LoadArrayFloat16, unsigned short>
{
};
template <>
struct Kind<LoadArrayFloat24> : FloatKind<LoadArrayFloat24, uint24>
{
};
template <>
struct Kind<LoadArrayDbl> : FloatKind<LoadArrayDbl, double>
{
    // The running sum stays in single precision, each addition made in double.
    static Raw add(Raw a, Raw b) { return float(double(a) + double(b)); }
};

// Unpackers whose stored element is the plane's sample type, one element per sample.
template <class U>
constexpr bool kPlainElements = std::is_same_v<U, LoadArray8> || std::is_same_v<U, LoadArray16>
                                || std::is_same_v<U, LoadArrayFloat>;

struct Output
{
    DataStorage::PixelPlane* plane;
    unsigned int factor;
};

inline unsigned int ceilDiv(unsigned int a, unsigned int f)
{
    return unsigned((quint64(a) + f - 1) / f);
}

template <class U>
class Walk
{
    using K = Kind<U>;
    using E = typename K::Element;
    using T = typename K::Sample;
    using Raw = typename K::Raw;
    static constexpr unsigned int kMaxPositions = 5; // CMYK with alpha

public:
    Walk(TiffFileStruct& file, const TiffDecodeLayout& layout, std::vector<Output> outputs)
        : f_(file)
        , l_(layout)
        , outputs_(std::move(outputs))
        , P_(layout.positions)
        , fullMask_((1u << layout.positions) - 1u)
        , rowElements_(layout.chunkRowBytes / unsigned(sizeof(E)))
        , floatPredictor_(K::kFloat && file.predictor == 3 && !layout.palette)
        , straight_(kPlainElements<U> && !layout.tiled && !layout.planar && !layout.palette && !layout.lab
                    && !layout.minIsWhite && !layout.differencing && !floatPredictor_
                    && layout.storedPerPixel == layout.positions && !outputs_.empty() && outputs_[0].factor == 1)
        , intoTiles_(straight_ && (P_ == 3 || P_ == 4) && (sizeof(T) == 2 || sizeof(T) == 4)
                     && quint64(layout.width) * P_ * sizeof(T) * kBlockRows <= kBlockBytes)
        , decode_(std::size_t(rowElements_) * layout.chunkReadRows + 1, E())
        , pix_(std::size_t(layout.chunkWidth) * (layout.tiled ? layout.chunkRows : 1) * layout.positions, T())
    {
        std::size_t largest = 0;
        for (const Output& o : outputs_)
            largest = std::max<std::size_t>(largest, std::size_t(ceilDiv(l_.chunkWidth, o.factor) + 1)
                                                         * (ceilDiv(l_.tiled ? l_.chunkRows : 1, o.factor) + 1));
        out_.assign(largest * P_, T());
        if (!l_.tiled) {
            for (const Output& o : outputs_) {
                if (intoTiles_ && &o == &outputs_[0]) {
                    blocks_.push_back({std::vector<T>(std::size_t(l_.width) * P_ * kGroupRows, T()), kGroupRows, 0, 0});
                    continue;
                }
                const std::size_t rowSamples = std::size_t(ceilDiv(l_.width, o.factor)) * P_;
                const unsigned int capacity
                    = unsigned(std::clamp<std::size_t>(kBlockBytes / (rowSamples * sizeof(T)), 1, kBlockRows));
                blocks_.push_back({std::vector<T>(rowSamples * capacity, T()), capacity, 0, 0});
            }
        }
        if (floatPredictor_)
            scratch_.assign(l_.chunkRowBytes, 0);
        if (l_.palette)
            makePalette();
    }

    void run(DataStorage::ProgressData* progress)
    {
        DataStorage::ProgressDataIsolation isolation(progress);
        ProgressHelper helper(progress);
        f_.chunkIndex = 0;
        if (intoTiles_)
            tileRows_.emplace(*outputs_[0].plane, format_);
        if (l_.tiled)
            runTiles(helper);
        else
            runStrips(helper);
    }

private:
    void makePalette()
    {
        // Indices beyond the colour map are black. Some writers store 8-bit values in the
        // 16-bit map: for 8-bit planes, when no entry reaches 256 the values are scaled by
        // 257, as other readers do, whose high byte is the value itself; else the high bytes.
        // Deeper planes take the map as stored.
        const std::size_t entries = std::min(std::size_t(1) << std::min(l_.bits, 16u), f_.colorMap.size());
        const auto end = f_.colorMap.begin() + std::ptrdiff_t(entries);
        unsigned int shift = 0;
        if (K::kType == DataStorage::TypeU8) {
            const bool eightBit = std::all_of(f_.colorMap.begin(), end, [](const auto& e) {
                return e.r < 256 && e.g < 256 && e.b < 256;
            });
            shift = eightBit ? 0 : 8;
        }
        palette_.reserve(entries);
        for (auto e = f_.colorMap.begin(); e != end; ++e)
            palette_.push_back({entryValue(e->r, shift), entryValue(e->g, shift), entryValue(e->b, shift)});
    }

    static T entryValue(unsigned short v, unsigned int shift)
    {
        if constexpr (K::kFloat)
            return T(v) * (1.0f / 65535.0f);
        else
            return T(v >> shift);
    }

    void openChunk(unsigned int index)
    {
        if (!f_.Seek(f_.chunkOffsets[index]))
            throw FileFormatError::ReadError();
        f_.chunkIndex = index + 1;
        const quint64 count = index < f_.chunkByteCounts.size() ? f_.chunkByteCounts[index] : 0;
        chunkEnd_ = quint64(f_.chunkOffsets[index]) + count;
        bounded_ = count != 0 && readsExactly(f_.compression);
        overran_ = false;
        f_.GetCodec()->Reset();
    }

    // Codecs that take from the stream only the bytes they decode, so that the position tells
    // whether a row came from beyond its chunk. LZW stops at the chunk's end by itself.
    static bool readsExactly(unsigned int compression) { return compression == 1 || compression == 32773; }

    // `rows` decoded rows of the current strip or tile into the buffer. Rows whose bytes lie
    // beyond the chunk's byte count are not the chunk's: they, and the chunk's later rows, stay
    // empty and the file is taken as read in part.
    void read(unsigned int rows) { read(rows, decode_.data()); }

    // The same into `into` (room for the rows); only the float predictor needs decode_.
    void read(unsigned int rows, E* into)
    {
        const unsigned int count = rowElements_ * rows;
        if (overran_) {
            std::fill_n(into, count, E());
            return;
        }
        readDecoded(count, into);
        if (bounded_ && quint64(std::max<qint64>(f_.Position(), 0)) > chunkEnd_) {
            overran_ = true;
            f_.chunksComplete = false;
            std::fill_n(into, count, E());
        }
    }

    void readDecoded(unsigned int count, E* into)
    {
        if (floatPredictor_) {
            // The bytes as the codec gives them: the predictor orders them itself, whatever the
            // file's byte order.
            const unsigned int bytes = count * unsigned(sizeof(E));
            if (f_.ReadDecoded(reinterpret_cast<unsigned char*>(decode_.data()), bytes) != int(bytes))
                throw FileFormatError::ReadError();
            const bool lowFirst = std::is_same<E, uint24>::value || Q_BYTE_ORDER == Q_LITTLE_ENDIAN;
            const unsigned int rows = count / rowElements_;
            for (unsigned int r = 0; r < rows; ++r)
                UndoTiffFloatPredictor(reinterpret_cast<unsigned char*>(decode_.data() + std::size_t(r) * rowElements_),
                                       scratch_.data(), rowElements_ * unsigned(sizeof(E)), l_.storedPerPixel,
                                       unsigned(sizeof(E)), lowFirst);
            return;
        }
        if (f_.ReadDecoded(into, count) != int(count))
            throw FileFormatError::ReadError();
    }

    // The last row any output keeps, plus one: a reduced read stops there.
    unsigned int rowsNeeded() const
    {
        unsigned int rows = 0;
        for (const Output& o : outputs_)
            rows = std::max(rows, (ceilDiv(l_.height, o.factor) - 1) * o.factor + 1);
        return rows;
    }

    void runStrips(ProgressHelper& helper)
    {
        const unsigned int rows = rowsNeeded();
        helper.setEstimate(int(std::min<quint64>(quint64(rows) * l_.passes, 0x7FFFFFFF)));
        for (unsigned int pass = 0; pass < l_.passes; ++pass) {
            unsigned int strip = pass * l_.chunksPerPass;
            f_.stripRowsRead = l_.chunkRows;
            for (unsigned int y = 0; y < rows; ++y) {
                if (f_.stripRowsRead == l_.chunkRows) {
                    f_.stripRowsRead = 0;
                    openChunk(strip++);
                }
                if (straight_) {
                    read(1, reinterpret_cast<E*>(straightRow()));
                    ++f_.stripRowsRead;
                    placeStraight(y);
                } else {
                    read(1);
                    ++f_.stripRowsRead;
                    place(0, y, l_.width, 1, pass);
                }
                helper.NextStep();
            }
            flushRows(l_.passMask(pass));
            if (tileRows_)
                tileRows_->Finish();
        }
    }

    void runTiles(ProgressHelper& helper)
    {
        helper.setEstimate(int(std::min<quint64>(quint64(l_.chunksPerPass) * l_.passes, 0x7FFFFFFF)));
        for (unsigned int pass = 0; pass < l_.passes; ++pass) {
            unsigned int tile = pass * l_.chunksPerPass;
            for (quint64 y = 0; y < l_.height; y += l_.chunkRows) {
                for (quint64 x = 0; x < l_.width; x += l_.chunkWidth) {
                    openChunk(tile++);
                    read(l_.chunkReadRows);
                    place(unsigned(x), unsigned(y), unsigned(std::min<quint64>(l_.chunkWidth, l_.width - x)),
                          unsigned(std::min<quint64>(l_.chunkRows, l_.height - y)), pass);
                    helper.NextStep();
                }
            }
        }
    }

    // Unpacks the decoded rows of a region (w x h pixels at x0, y0) and hands it to the outputs.
    void place(unsigned int x0, unsigned int y0, unsigned int w, unsigned int h, unsigned int pass)
    {
        const unsigned int mask = l_.passMask(pass);
        // A full-size strip row of all channels goes straight into its block row, saving a copy.
        T* direct = !l_.tiled && mask == fullMask_ && outputs_[0].factor == 1
                        ? blocks_[0].data.data() + std::size_t(blocks_[0].rows) * l_.width * P_
                        : nullptr;
        for (unsigned int r = 0; r < h; ++r) {
            const E* row = decode_.data() + std::size_t(r) * rowElements_;
            T* px = direct ? direct : pix_.data() + std::size_t(r) * l_.chunkWidth * P_;
            fillRow(row, px, w, pass);
            if (l_.associated && !l_.planar)
                UnpremultiplyTiffPixels(px, w, P_, P_ - 1);
        }
        if (l_.tiled)
            deliver(x0, y0, w, h, mask);
        else
            collectRow(y0, mask, direct);
    }

    // The next row of the full-size block, where the straight road decodes a strip row.
    T* straightRow()
    {
        static_assert(!kPlainElements<U> || std::is_same_v<E, T>, "decoded elements are the samples");
        return blocks_[0].data.data() + std::size_t(blocks_[0].rows) * l_.width * P_;
    }

    // A strip row decoded into straightRow(), made plane samples there.
    void placeStraight(unsigned int y)
    {
        T* const px = straightRow();
        const std::size_t n = std::size_t(l_.width) * P_;
        if constexpr (K::kFloat)
            LoadArrayDetail::LimitEach(px, n);
        if (l_.associated)
            UnpremultiplyTiffPixels(px, l_.width, P_, P_ - 1);
        collectRow(y, fullMask_, px);
    }

    // Strip rows gather into blocks of whole output rows, written with one call each: a call
    // per row costs more than the row itself in narrow images. A block of a pass of separate
    // planes is read back from its output when it starts, so earlier passes survive.
    void collectRow(unsigned int y, unsigned int mask, const T* direct)
    {
        const unsigned int P = P_;
        const bool merge = mask != fullMask_;
        const T* src = direct ? direct : pix_.data();
        for (std::size_t k = 0; k < outputs_.size(); ++k) {
            const Output& o = outputs_[k];
            if (y % o.factor)
                continue;
            RowBlock& b = blocks_[k];
            const unsigned int dy = y / o.factor;
            const unsigned int ow = ceilDiv(l_.width, o.factor);
            if (b.rows == 0) {
                b.first = dy;
                if (merge)
                    DataStorage::getData(*o.plane, Nurvo::Detail::RectT<int>{0, int(dy), int(ow), int(dy + b.capacity)},
                                         b.data.data(), unsigned(ow * P * sizeof(T)), format_);
            }
            T* dst = b.data.data() + std::size_t(b.rows) * ow * P;
            if (dst == direct) {
                // Already in place.
            } else if (!merge && o.factor == 1) {
                std::memcpy(dst, src, std::size_t(ow) * P * sizeof(T));
            } else {
                for (unsigned int x = 0; x < ow; ++x, dst += P) {
                    const T* px = src + std::size_t(x) * o.factor * P;
                    for (unsigned int c = 0; c < P; ++c)
                        if (mask & (1u << c))
                            dst[c] = px[c];
                }
            }
            if (++b.rows == b.capacity)
                flushRows(k, mask);
        }
    }

    void flushRows(unsigned int mask)
    {
        for (std::size_t k = 0; k < outputs_.size(); ++k)
            flushRows(k, mask);
    }

    void flushRows(std::size_t k, unsigned int mask)
    {
        RowBlock& b = blocks_[k];
        if (b.rows == 0)
            return;
        if (k == 0 && tileRows_) {
            tileRows_->Write(b.first, b.rows, b.data.data());
            b.rows = 0;
            return;
        }
        const Output& o = outputs_[k];
        const unsigned int P = P_;
        const unsigned int ow = ceilDiv(l_.width, o.factor);
        // Separate planes: the colours are in place once the alpha plane arrives.
        if (mask != fullMask_ && l_.associated && (mask & (1u << (P - 1))))
            UnpremultiplyTiffPixels(b.data.data(), std::size_t(ow) * b.rows, P, P - 1);
        DataStorage::setData(*o.plane, Nurvo::Detail::RectT<int>{0, int(b.first), int(ow), int(b.first + b.rows)},
                             b.data.data(), unsigned(ow * P * sizeof(T)), format_);
        b.rows = 0;
    }

    // The plane value of component c from its stored (or summed) value.
    template <bool Lab, bool White>
    static T convert(Raw v, unsigned int c)
    {
        if (Lab && (c == 1 || c == 2))
            return K::lab(v);
        if (White && c == 0)
            return K::invert(K::sample(v));
        return K::sample(v);
    }

    template <bool Sums, bool Lab, bool White>
    void fillColours(const E* row, T* px, unsigned int w, unsigned int pass) const
    {
        const unsigned int spp = l_.storedPerPixel;
        const unsigned int P = P_;
        if (l_.planar) {
            Raw sum = Raw();
            for (unsigned int x = 0; x < w; ++x, px += P) {
                const Raw v = K::raw(row, x);
                sum = Sums ? K::add(sum, v) : v;
                px[pass] = convert<Lab, White>(sum, pass);
            }
            return;
        }
        if (!Sums && !Lab && !White && spp == P) {
            // Every stored sample is placed, in order.
            const std::size_t n = std::size_t(w) * P;
            for (std::size_t i = 0; i < n; ++i)
                px[i] = K::sample(K::raw(row, unsigned(i)));
            return;
        }
        Raw sums[kMaxPositions] = {};
        for (unsigned int x = 0; x < w; ++x, px += P) {
            for (unsigned int c = 0; c < P; ++c) {
                const Raw v = K::raw(row, x * spp + c);
                if (Sums) {
                    sums[c] = K::add(sums[c], v);
                    px[c] = convert<Lab, White>(sums[c], c);
                } else {
                    px[c] = convert<Lab, White>(v, c);
                }
            }
        }
    }

    // One row of stored samples into pixels. With differencing each sample position keeps
    // its own sum of stored values from the row's start, in strips and tiles alike.
    void fillRow(const E* row, T* px, unsigned int w, unsigned int pass) const
    {
        const bool sums = l_.differencing;
        if (l_.palette)
            fillPalette(row, px, w, pass, sums);
        else if (l_.lab)
            sums ? fillColours<true, true, false>(row, px, w, pass) : fillColours<false, true, false>(row, px, w, pass);
        else if (l_.minIsWhite)
            sums ? fillColours<true, false, true>(row, px, w, pass) : fillColours<false, false, true>(row, px, w, pass);
        else
            sums ? fillColours<true, false, false>(row, px, w, pass) : fillColours<false, false, false>(row, px, w, pass);
    }

    void fillPalette(const E* row, T* px, unsigned int w, unsigned int pass, bool sums) const
    {
        const unsigned int spp = l_.storedPerPixel;
        const unsigned int P = P_;
        static const std::array<T, 3> black{};
        Raw index = Raw(), alpha = Raw();
        if (pass == 0) {
            const bool withAlpha = l_.alpha && !l_.planar;
            for (unsigned int x = 0; x < w; ++x, px += P) {
                const Raw v = K::raw(row, x * spp);
                index = sums ? K::add(index, v) : v;
                const unsigned int i = K::index(index);
                const std::array<T, 3>& rgb = i < palette_.size() ? palette_[i] : black;
                px[0] = rgb[0];
                px[1] = rgb[1];
                px[2] = rgb[2];
                if (withAlpha) {
                    const Raw a = K::raw(row, x * spp + 1);
                    alpha = sums ? K::add(alpha, a) : a;
                    px[3] = K::sample(alpha);
                }
            }
        } else {
            for (unsigned int x = 0; x < w; ++x, px += P) {
                const Raw a = K::raw(row, x);
                alpha = sums ? K::add(alpha, a) : a;
                px[3] = K::sample(alpha);
            }
        }
    }

    void deliver(unsigned int x0, unsigned int y0, unsigned int w, unsigned int h, unsigned int mask)
    {
        using Nurvo::Detail::RectT;
        const unsigned int P = P_;
        const bool merge = mask != fullMask_;
        const unsigned int pixStride = l_.chunkWidth * P;
        for (const Output& o : outputs_) {
            const unsigned int F = o.factor;
            if (F == 1 && !merge) {
                DataStorage::setData(*o.plane, RectT<int>(int(x0), int(y0), int(x0 + w), int(y0 + h)), pix_.data(),
                                     unsigned(pixStride * sizeof(T)), format_);
                continue;
            }
            const unsigned int dx0 = ceilDiv(x0, F), dx1 = ceilDiv(x0 + w, F);
            const unsigned int dy0 = ceilDiv(y0, F), dy1 = ceilDiv(y0 + h, F);
            if (dx0 >= dx1 || dy0 >= dy1)
                continue;
            const unsigned int ow = dx1 - dx0, oh = dy1 - dy0;
            const RectT<int> rect{int(dx0), int(dy0), int(dx1), int(dy1)};
            if (merge)
                DataStorage::getData(*o.plane, rect, out_.data(), unsigned(ow * P * sizeof(T)), format_);
            for (unsigned int oy = 0; oy < oh; ++oy) {
                const T* src = pix_.data() + std::size_t((dy0 + oy) * F - y0) * pixStride;
                T* dst = out_.data() + std::size_t(oy) * ow * P;
                for (unsigned int ox = 0; ox < ow; ++ox, dst += P) {
                    const T* s = src + std::size_t((dx0 + ox) * F - x0) * P;
                    if (!merge) {
                        std::memcpy(dst, s, P * sizeof(T));
                        continue;
                    }
                    for (unsigned int c = 0; c < P; ++c)
                        if (mask & (1u << c))
                            dst[c] = s[c];
                }
            }
            // Separate planes: the colours are in place once the alpha plane arrives.
            if (merge && l_.associated && (mask & (1u << (P - 1))))
                UnpremultiplyTiffPixels(out_.data(), std::size_t(ow) * oh, P, P - 1);
            DataStorage::setData(*o.plane, rect, out_.data(), unsigned(ow * P * sizeof(T)), format_);
        }
    }

public:
    DataStorage::PixelFormat format_;

private:
    TiffFileStruct& f_;
    const TiffDecodeLayout& l_;
    quint64 chunkEnd_ = 0; // offset + byte count of the current chunk
    bool bounded_ = false; // the byte count is known and the codec reads exactly
    bool overran_ = false; // a row of the current chunk came from beyond its bytes
    std::vector<Output> outputs_;
    const unsigned int P_;
    const unsigned int fullMask_;
    const unsigned int rowElements_; // elements of one decoded row
    const bool floatPredictor_;
    // Strip rows of all channels whose stored elements are the plane's samples (limited to 0 to 1
    // for floats) are decoded straight into their block row: one copy of every row less.
    const bool straight_;
    // ... and those of 3 or 4 channels of 2 or 4 bytes go from a few block rows into the open
    // tiles of their row of tiles, when a block would hold a whole row of tiles (so a walk that
    // stops early loses the same rows as the block road).
    const bool intoTiles_;
    std::optional<TiffTileRowWriter> tileRows_;
    std::vector<E> decode_;
    std::vector<unsigned char> scratch_;
    std::vector<T> pix_;
    std::vector<T> out_;
    std::vector<std::array<T, 3>> palette_;

    struct RowBlock
    {
        std::vector<T> data;
        unsigned int capacity; // output rows
        unsigned int rows;     // collected
        unsigned int first;    // output row of the first
    };
    // A block of a tile row's height fills whole tiles: none is copied from the shared zero tile
    // first or opened again for its next rows, so each tile page is written once.
    static constexpr std::size_t kBlockRows = DataStorage::TileSide;
    static constexpr std::size_t kBlockBytes = std::size_t(16) << 20;
    // Rows split into the open tiles at a time: few enough to stay in the cache they were
    // decoded into, enough that each tile takes whole cache lines in a run. Divides TileSide.
    static constexpr unsigned int kGroupRows = 8;
    std::vector<RowBlock> blocks_;
};

// Colour channels of the space, then Alpha when the file stores one.
inline DataStorage::PixelFormat destinationFormat(DataStorage::ColorSpace space, bool alpha, DataStorage::ChannelType type)
{
    return DataStorage::PixelFormat(DataStorage::ChannelSet::standardChannels(space, alpha), type);
}

inline void makePlane(DataStorage::PixelPlane& plane, DataStorage::ColorSpace space, DataStorage::ChannelType type,
                      unsigned int width, unsigned int height)
{
    DataStorage::PixelPlane made(DataStorage::ChannelSet::standardChannels(space, true), type,
                                 Nurvo::Detail::SizeT<int>(int(width), int(height)), DataStorage::PixelPlane::ProfilePtr());
    plane.swap(made);
}

template <class T>
void fillAlpha(DataStorage::PixelPlane& plane, T full)
{
    plane.channelWriteOnly(DataStorage::Alpha)->fillRect(Nurvo::Detail::RectT<int>(plane.size()), &full);
}

template <class U>
void run(TiffFileStruct& file, DataStorage::ColorSpace space, std::vector<std::pair<DataStorage::PixelPlane*, unsigned int>> planes,
         DataStorage::ProgressData* progress)
{
    using K = Kind<U>;
    const bool alpha = !file.extraSamples.empty();
    const DataStorage::PixelFormat format = destinationFormat(space, alpha, K::kType);
    const TiffDecodeLayout layout = MakeTiffDecodeLayout(file, space, unsigned(format.count));
    std::vector<Output> outputs;
    for (auto& p : planes) {
        makePlane(*p.first, space, K::kType, ceilDiv(layout.width, p.second), ceilDiv(layout.height, p.second));
        outputs.push_back({p.first, p.second});
    }
    Walk<U> walk(file, layout, outputs);
    walk.format_ = format;
    file.chunksComplete = true;
    walk.run(progress);
    if (!alpha)
        for (const Output& o : outputs)
            fillAlpha(*o.plane, K::kFull);
}

} // namespace TiffDecodeDetail

template <class Unpacker, DataStorage::ChannelType Type>
void TiffFileStruct::Processing(DataStorage::ColorSpace space, DataStorage::PixelPlane& image,
                                DataStorage::PixelPlane& preview, unsigned int previewLimit,
                                DataStorage::ProgressData* progress)
{
    static_assert(Type == TiffDecodeDetail::Kind<Unpacker>::kType, "the unpacker fills planes of its own type");
    const unsigned int z = TiffPreviewFactor(width, height, previewLimit);
    TiffDecodeDetail::run<Unpacker>(*this, space, {{&image, 1u}, {&preview, z}}, progress);
}

template <class Unpacker, DataStorage::ChannelType Type>
void TiffFileStruct::Processing(DataStorage::ColorSpace space, DataStorage::PixelPlane& plane, unsigned int factor,
                                DataStorage::ProgressData* progress)
{
    static_assert(Type == TiffDecodeDetail::Kind<Unpacker>::kType, "the unpacker fills planes of its own type");
    TiffDecodeDetail::run<Unpacker>(*this, space, {{&plane, std::max(1u, factor)}}, progress);
}

} // namespace Nurvo::Document::FileFormat

// Both forms of Processing for unpacker U filling planes of ChannelType TYPE; the factory files
// use it inside the FileFormat namespace.
#define NURVO_TIFF_DECODE(U, TYPE)                                                                                 \
    template void TiffFileStruct::Processing<U, DataStorage::TYPE>(                                                \
        DataStorage::ColorSpace, DataStorage::PixelPlane&, DataStorage::PixelPlane&, unsigned int,                \
        DataStorage::ProgressData*);                                                                               \
    template void TiffFileStruct::Processing<U, DataStorage::TYPE>(DataStorage::ColorSpace, DataStorage::PixelPlane&, \
                                                                   unsigned int, DataStorage::ProgressData*);

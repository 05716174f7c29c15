#pragma once

// The strip and tile walk over the current directory, one instance per sample unpacker. Only
// the factory files that instantiate Processing include this header.
//
// Every strip row or tile is decoded whole into one buffer, its differencing undone, and its
// pixels unpacked at full size into a pixel buffer; each output plane (the image, the preview,
// or a reduced image) then takes the pixels whose coordinates are multiples of its factor. A
// pass of separate planes fills only its own channel positions and reads the rest back from the
// output first, so earlier passes survive.

#include "cmm/cProfile.h"
#include "datastorage/channel/DataChannel.h"
#include "datastorage/pixel/ChannelSet.h"
#include "datastorage/pixel/PixelFormat.h"
#include "datastorage/pixel/ProgressData.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"
#include "fileformat/FileFormatError.h"
#include "fileformat/ProgressHelper.h"
#include "fileformat/codecs/BaseCodec.h"
#include "fileformat/tiff/TiffDecode_p.h"
#include "fileformat/tiff/TiffFileStruct.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace Nurvo::Document::FileFormat {

namespace TiffDecodeDetail {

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
public:
    Walk(TiffFileStruct& file, const TiffDecodeLayout& layout, std::vector<Output> outputs)
        : f_(file)
        , l_(layout)
        , outputs_(std::move(outputs))
        , P_(layout.positions)
        , fullMask_((1u << layout.positions) - 1u)
        , decode_(std::size_t(layout.chunkRowBytes) * layout.chunkReadRows + 1, 0)
        , pix_(std::size_t(layout.chunkWidth) * (layout.tiled ? layout.chunkRows : 1) * layout.positions, 0)
    {
        std::size_t largest = 0;
        for (const Output& o : outputs_)
            largest = std::max<std::size_t>(largest, std::size_t(ceilDiv(l_.chunkWidth, o.factor) + 1)
                                                         * (ceilDiv(l_.tiled ? l_.chunkRows : 1, o.factor) + 1));
        out_.assign(largest * P_, 0);
        if (!l_.tiled) {
            for (const Output& o : outputs_) {
                const std::size_t rowBytes = std::size_t(ceilDiv(l_.width, o.factor)) * P_;
                const unsigned int capacity = unsigned(std::clamp<std::size_t>(kBlockBytes / rowBytes, 1, kBlockRows));
                blocks_.push_back({std::vector<unsigned char>(rowBytes * capacity, 0), capacity, 0, 0});
            }
        }
        if (l_.palette) {
            // Indices beyond the colour map are black. Some writers store 8-bit values in the
            // 16-bit map: when no entry reaches 256 the values are scaled by 257, as other
            // readers do, whose high byte is the value itself; else the high bytes.
            const auto end = f_.colorMap.begin()
                             + std::ptrdiff_t(std::min(std::size_t(1) << l_.bits, f_.colorMap.size()));
            const bool eightBit = std::all_of(f_.colorMap.begin(), end, [](const auto& e) {
                return e.r < 256 && e.g < 256 && e.b < 256;
            });
            const unsigned int shift = eightBit ? 0 : 8;
            for (auto e = f_.colorMap.begin(); e != end; ++e) {
                unsigned char* rgb = paletteRgb_[e - f_.colorMap.begin()];
                rgb[0] = (unsigned char)(e->r >> shift);
                rgb[1] = (unsigned char)(e->g >> shift);
                rgb[2] = (unsigned char)(e->b >> shift);
            }
        }
    }

    void run(DataStorage::ProgressData* progress)
    {
        DataStorage::ProgressDataIsolation isolation(progress);
        ProgressHelper helper(progress);
        f_.chunkIndex = 0;
        if (l_.tiled)
            runTiles(helper);
        else
            runStrips(helper);
    }

private:
    void openChunk(unsigned int index)
    {
        if (!f_.Seek(f_.chunkOffsets[index]))
            throw FileFormatError::ReadError();
        f_.chunkIndex = index + 1;
        f_.GetCodec()->Reset();
    }

    void read(unsigned int bytes)
    {
        if (f_.ReadDecoded(decode_.data(), bytes) != int(bytes))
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
                read(l_.chunkRowBytes);
                ++f_.stripRowsRead;
                place(0, y, l_.width, 1, pass);
                helper.NextStep();
            }
            flushRows(l_.passMask(pass));
        }
    }

    void runTiles(ProgressHelper& helper)
    {
        helper.setEstimate(int(std::min<quint64>(quint64(l_.chunksPerPass) * l_.passes, 0x7FFFFFFF)));
        const unsigned int bytes = l_.chunkRowBytes * l_.chunkReadRows;
        for (unsigned int pass = 0; pass < l_.passes; ++pass) {
            unsigned int tile = pass * l_.chunksPerPass;
            for (quint64 y = 0; y < l_.height; y += l_.chunkRows) {
                for (quint64 x = 0; x < l_.width; x += l_.chunkWidth) {
                    openChunk(tile++);
                    read(bytes);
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
        const unsigned int spp = l_.storedPerPixel;
        if (l_.differencing)
            UndoTiffDifferencing(decode_.data(), h, l_.chunkRowBytes, l_.chunkWidth * spp, spp, l_.bits);
        const unsigned int mask = l_.passMask(pass);
        for (unsigned int r = 0; r < h; ++r) {
            const U view(decode_.data() + std::size_t(r) * l_.chunkRowBytes);
            unsigned char* px = pix_.data() + std::size_t(r) * l_.chunkWidth * P_;
            fillRow(view, px, w, pass);
            if (!l_.palette)
                fixRow(px, w, mask);
        }
        if (l_.tiled)
            deliver(x0, y0, w, h, mask);
        else
            collectRow(y0, mask);
    }

    // Strip rows gather into blocks of whole output rows, written with one call each: a call
    // per row costs more than the row itself in narrow images. A block of a pass of separate
    // planes is read back from its output when it starts, so earlier passes survive.
    void collectRow(unsigned int y, unsigned int mask)
    {
        const unsigned int P = P_;
        const bool merge = mask != fullMask_;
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
                                         b.data.data(), ow * P, format_);
            }
            const unsigned char* src = pix_.data();
            unsigned char* dst = b.data.data() + std::size_t(b.rows) * ow * P;
            if (!merge && o.factor == 1) {
                std::memcpy(dst, src, std::size_t(ow) * P);
            } else {
                for (unsigned int x = 0; x < ow; ++x, dst += P) {
                    const unsigned char* px = src + std::size_t(x) * o.factor * P;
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
        const Output& o = outputs_[k];
        const unsigned int P = P_;
        const unsigned int ow = ceilDiv(l_.width, o.factor);
        // Separate planes: the colours are in place once the alpha plane arrives.
        if (mask != fullMask_ && l_.associated && (mask & (1u << (P - 1))))
            UnpremultiplyTiffPixels(b.data.data(), std::size_t(ow) * b.rows, P, P - 1);
        DataStorage::setData(*o.plane, Nurvo::Detail::RectT<int>{0, int(b.first), int(ow), int(b.first + b.rows)},
                             b.data.data(), ow * P, format_);
        b.rows = 0;
    }

    void fillRow(const U& view, unsigned char* px, unsigned int w, unsigned int pass) const
    {
        const unsigned int spp = l_.storedPerPixel;
        const unsigned int P = P_;
        if (l_.palette) {
            if (pass == 0) {
                const bool alpha = l_.alpha && !l_.planar;
                for (unsigned int x = 0; x < w; ++x, px += P) {
                    const unsigned char* rgb = paletteRgb_[view[x * spp] & 0xFFu];
                    px[0] = rgb[0];
                    px[1] = rgb[1];
                    px[2] = rgb[2];
                    if (alpha)
                        px[3] = view.Value(x * spp + 1, 3);
                }
            } else {
                for (unsigned int x = 0; x < w; ++x, px += P)
                    px[3] = view.Value(x, 3);
            }
        } else if (l_.planar) {
            for (unsigned int x = 0; x < w; ++x, px += P)
                px[pass] = view.Value(x, pass);
        } else {
            for (unsigned int x = 0; x < w; ++x, px += P)
                for (unsigned int c = 0; c < P; ++c)
                    px[c] = view.Value(x * spp + c, c);
        }
    }

    void fixRow(unsigned char* px, unsigned int w, unsigned int mask) const
    {
        const unsigned int P = P_;
        if (l_.lab && (mask & 6u)) {
            // a and b are stored signed; the plane holds them centred on 128.
            const unsigned char flip1 = (mask & 2u) ? 0x80 : 0, flip2 = (mask & 4u) ? 0x80 : 0;
            for (unsigned int x = 0; x < w; ++x) {
                px[x * P + 1] ^= flip1;
                px[x * P + 2] ^= flip2;
            }
        }
        if (l_.minIsWhite && (mask & 1u))
            for (unsigned int x = 0; x < w; ++x)
                px[x * P] = (unsigned char)(255 - px[x * P]);
        if (l_.associated && !l_.planar)
            UnpremultiplyTiffPixels(px, w, P, P - 1);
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
                                     pixStride, format_);
                continue;
            }
            const unsigned int dx0 = ceilDiv(x0, F), dx1 = ceilDiv(x0 + w, F);
            const unsigned int dy0 = ceilDiv(y0, F), dy1 = ceilDiv(y0 + h, F);
            if (dx0 >= dx1 || dy0 >= dy1)
                continue;
            const unsigned int ow = dx1 - dx0, oh = dy1 - dy0;
            const RectT<int> rect{int(dx0), int(dy0), int(dx1), int(dy1)};
            if (merge)
                DataStorage::getData(*o.plane, rect, out_.data(), ow * P, format_);
            for (unsigned int oy = 0; oy < oh; ++oy) {
                const unsigned char* src = pix_.data() + std::size_t((dy0 + oy) * F - y0) * pixStride;
                unsigned char* dst = out_.data() + std::size_t(oy) * ow * P;
                for (unsigned int ox = 0; ox < ow; ++ox, dst += P) {
                    const unsigned char* s = src + std::size_t((dx0 + ox) * F - x0) * P;
                    if (!merge) {
                        std::memcpy(dst, s, P);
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
            DataStorage::setData(*o.plane, rect, out_.data(), ow * P, format_);
        }
    }

public:
    DataStorage::PixelFormat format_;

private:
    TiffFileStruct& f_;
    const TiffDecodeLayout& l_;
    std::vector<Output> outputs_;
    const unsigned int P_;
    const unsigned int fullMask_;
    std::vector<unsigned char> decode_;
    std::vector<unsigned char> pix_;
    std::vector<unsigned char> out_;
    unsigned char paletteRgb_[256][3] = {};

    struct RowBlock
    {
        std::vector<unsigned char> data;
        unsigned int capacity; // output rows
        unsigned int rows;     // collected
        unsigned int first;    // output row of the first
    };
    static constexpr std::size_t kBlockRows = 64;
    static constexpr std::size_t kBlockBytes = std::size_t(1) << 20;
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

inline void fillAlpha(DataStorage::PixelPlane& plane)
{
    const unsigned char full = 255;
    plane.channelWriteOnly(DataStorage::Alpha)->fillRect(Nurvo::Detail::RectT<int>(plane.size()), &full);
}

template <class U>
void run(TiffFileStruct& file, DataStorage::ColorSpace space, std::vector<std::pair<DataStorage::PixelPlane*, unsigned int>> planes,
         DataStorage::ProgressData* progress)
{
    const bool alpha = !file.extraSamples.empty();
    const DataStorage::PixelFormat format = destinationFormat(space, alpha, DataStorage::TypeU8);
    const TiffDecodeLayout layout = MakeTiffDecodeLayout(file, space, unsigned(format.count));
    std::vector<Output> outputs;
    for (auto& p : planes) {
        makePlane(*p.first, space, DataStorage::TypeU8, ceilDiv(layout.width, p.second), ceilDiv(layout.height, p.second));
        outputs.push_back({p.first, p.second});
    }
    Walk<U> walk(file, layout, outputs);
    walk.format_ = format;
    walk.run(progress);
    if (!alpha)
        for (const Output& o : outputs)
            fillAlpha(*o.plane);
}

} // namespace TiffDecodeDetail

template <class Unpacker, DataStorage::ChannelType Type>
void TiffFileStruct::Processing(DataStorage::ColorSpace space, DataStorage::PixelPlane& image,
                                DataStorage::PixelPlane& preview, unsigned int previewLimit,
                                DataStorage::ProgressData* progress)
{
    static_assert(Type == DataStorage::TypeU8, "the 8-bit walk fills 8-bit planes");
    const unsigned int z = TiffPreviewFactor(width, height, previewLimit);
    TiffDecodeDetail::run<Unpacker>(*this, space, {{&image, 1u}, {&preview, z}}, progress);
}

template <class Unpacker, DataStorage::ChannelType Type>
void TiffFileStruct::Processing(DataStorage::ColorSpace space, DataStorage::PixelPlane& plane, unsigned int factor,
                                DataStorage::ProgressData* progress)
{
    static_assert(Type == DataStorage::TypeU8, "the 8-bit walk fills 8-bit planes");
    TiffDecodeDetail::run<Unpacker>(*this, space, {{&plane, std::max(1u, factor)}}, progress);
}

} // namespace Nurvo::Document::FileFormat

/*
 * Keeps a channel's pixels as one unbroken byte block so that a test can apply the same edit to it
 * and to a DataChannel, then compare the two. Edits clip against the channel bounds and then
 * address single elements, so no tile logic is involved in the expected result. For the
 * comparison, the tiled channel is read out into the same gapless row layout and checked byte by
 * byte. The result is a string, empty on a match, which a test can print as it stands.
 */
#pragma once

// A plain dense image of one channel for checking the tiled store against: one std::vector of
// element bytes, row after row, with the clipping rules the tiled operations promise.

#include "datastorage/channel/DataChannel.h"
#include "datastorage/pixel/Channel.h"
#include "datastorage/pixel/ConvertMemory.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace Nurvo::Test {

using DataStorage::ChannelType;
using DataStorage::DataChannel;
using Detail::PointT;
using Detail::RectT;
using Detail::SizeT;

struct DenseChannel
{
    ChannelType type = DataStorage::TypeU8;
    // Bytes per element of type; the constructor sets both together, and every offset into bytes
    // relies on them agreeing.
    int es = 1;
    int w = 0;
    int h = 0;
    std::vector<unsigned char> bytes;

    DenseChannel() = default;
    DenseChannel(int width, int height, ChannelType t)
        : type(t), es(DataStorage::elementSize(t)), w(width), h(height),
          bytes(std::size_t(width) * std::size_t(height) * std::size_t(es), 0)
    {
    }

    RectT<int> bounds() const { return {0, 0, w, h}; }
    // No range check, so callers clip first. With w = 10 and es = 2, element (3, 2) starts at byte
    // (2 * 10 + 3) * 2 = 46.
    unsigned char* at(int x, int y) { return bytes.data() + (std::size_t(y) * std::size_t(w) + std::size_t(x)) * std::size_t(es); }
    const unsigned char* at(int x, int y) const
    {
        return bytes.data() + (std::size_t(y) * std::size_t(w) + std::size_t(x)) * std::size_t(es);
    }

    void fill(const RectT<int>& rect, const unsigned char* value)
    {
        const RectT<int> r = rect & bounds();
        for (int y = r.y0; y < r.y1; ++y)
            for (int x = r.x0; x < r.x1; ++x)
                std::memcpy(at(x, y), value, std::size_t(es));
    }

    // Memory rows of rect (row r at data + r * stride); parts outside the channel are skipped.
    void set(const RectT<int>& rect, const unsigned char* data, std::size_t stride)
    {
        // Only the loop is clipped; source offsets still count from the corner of the unclipped
        // rect. With rect.x0 = -2 and es = 2, column 0 is read from byte 4 of its row.
        const RectT<int> r = rect & bounds();
        for (int y = r.y0; y < r.y1; ++y)
            for (int x = r.x0; x < r.x1; ++x)
                std::memcpy(at(x, y), data + std::size_t(y - rect.y0) * stride + std::size_t(x - rect.x0) * es,
                            std::size_t(es));
    }

    void resize(int width, int height, bool keep)
    {
        // A new channel starts zeroed, so whatever the kept overlap doesn't cover reads as zero,
        // and with keep false everything does.
        DenseChannel fresh(width, height, type);
        if (keep)
            for (int y = 0; y < std::min(h, height); ++y)
                for (int x = 0; x < std::min(w, width); ++x)
                    std::memcpy(fresh.at(x, y), at(x, y), std::size_t(es));
        *this = std::move(fresh);
    }

    DenseChannel converted(ChannelType to) const
    {
        DenseChannel out(w, h, to);
        for (std::size_t i = 0; i < std::size_t(w) * std::size_t(h); ++i)
            DataStorage::convertMemory(out.bytes.data() + i * out.es, bytes.data() + i * es, to, type, 1);
        return out;
    }

    // DataChannel::copy's clipping, element by element, reading from a snapshot of src.
    void copyFrom(const DenseChannel& srcIn, const RectT<int>& rect, const PointT<int>& point)
    {
        // The copy matters when srcIn is this same channel: with overlapping areas, later reads
        // would otherwise pick up elements already overwritten.
        const DenseChannel src = srcIn;
        for (int y = rect.y0; y < rect.y1; ++y)
            for (int x = rect.x0; x < rect.x1; ++x) {
                if (!src.bounds().contains(x, y))
                    continue;
                // The target is offset from the unclipped rect corner, so skipped source elements
                // don't shift the rest: rect.x0 = 5, point.x = 2 and x = 8 give dx = 5.
                const int dx = point.x + (x - rect.x0);
                const int dy = point.y + (y - rect.y0);
                if (!bounds().contains(dx, dy))
                    continue;
                DataStorage::convertMemory(at(dx, dy), src.at(x, y), type, src.type, 1);
            }
    }

    // Compares raw bytes, so floating-point 0.0 and -0.0 count as different. value may be null,
    // and is written only when a non-empty clipped area proves uniform; an area wholly outside
    // returns true and leaves it untouched.
    bool uniformIn(const RectT<int>& rect, std::vector<unsigned char>* value) const
    {
        const RectT<int> r = rect & bounds();
        if (r.isEmpty())
            return true;
        const unsigned char* first = at(r.x0, r.y0);
        for (int y = r.y0; y < r.y1; ++y)
            for (int x = r.x0; x < r.x1; ++x)
                if (std::memcmp(at(x, y), first, std::size_t(es)) != 0)
                    return false;
        if (value)
            value->assign(first, first + es);
        return true;
    }
};

// The whole channel read through getData.
inline std::vector<unsigned char> readAll(const DataChannel& channel)
{
    const std::size_t es = std::size_t(channel.elementSize());
    std::vector<unsigned char> out(std::size_t(channel.width()) * std::size_t(channel.height()) * es);
    if (!out.empty())
        DataStorage::getData(channel, RectT<int>(channel.size()), out.data(), unsigned(std::size_t(channel.width()) * es));
    return out;
}

// Empty when the channel matches the model, else where it first differs.
inline std::string mismatch(const DataChannel& channel, const DenseChannel& model)
{
    // Has to come first: the loop below indexes model.bytes by the channel's own byte count, which
    // is in range only when size and type agree.
    if (channel.width() != model.w || channel.height() != model.h || channel.type() != model.type)
        return "size or type differ: " + std::to_string(channel.width()) + "x" + std::to_string(channel.height())
               + " vs " + std::to_string(model.w) + "x" + std::to_string(model.h);
    const std::vector<unsigned char> got = readAll(channel);
    for (std::size_t i = 0; i < got.size(); ++i)
        if (got[i] != model.bytes[i]) {
            // Turns the byte index back into a position: with es = 2 and w = 10, byte 47 lies in
            // element 23, which is (3, 2), byte 1.
            const std::size_t e = i / std::size_t(model.es);
            return "first difference at (" + std::to_string(e % std::size_t(model.w)) + ", "
                   + std::to_string(e / std::size_t(model.w)) + ") byte " + std::to_string(i % std::size_t(model.es))
                   + ": " + std::to_string(got[i]) + " vs " + std::to_string(model.bytes[i]);
        }
    return {};
}

} // namespace Nurvo::Test

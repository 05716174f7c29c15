#include "datastorage/outline/OpacityBounds.h"

#include "datastorage/outline/TileScan_p.h"

#include <algorithm>

namespace Nurvo::DataStorage {

using Rect = Nurvo::Detail::RectT<int>;

namespace {

// Clipping that leaves an empty rectangle as it is: only a non-empty one is moved inside.
Rect clipToChannel(const Rect& rect, const DataChannel& channel)
{
    if (rect.isEmpty())
        return rect;
    const auto size = channel.size();
    return {std::max(rect.x0, 0), std::max(rect.y0, 0), std::min(rect.x1, size.width),
            std::min(rect.y1, size.height)};
}

// The search over one element type. R is non-empty and inside the channel. Rows and columns are
// channel coordinates; the tile's element of column x is row[x & 63].
template <class T>
class BoundsSearch
{
public:
    BoundsSearch(const DataChannel& channel, const Rect& r, T background)
        : tiles_(channel), perRow_(channel.tilesAcross()), R(r), background_(background),
          tx0_(r.x0 >> 6), tx1_((r.x1 - 1) >> 6), ty0_(r.y0 >> 6), ty1_((r.y1 - 1) >> 6),
          L(r.x1), T_(r.y1), Rt(r.x0), B(r.y0)
    {
    }

    Rect run()
    {
        topPass();
        if (L >= Rt)
            return {R.x1, R.y1, R.x0, R.y0};
        bottomPass();
        if (L > R.x0)
            leftPass();
        if (Rt < R.x1)
            rightPass();
        return {L, T_, Rt, B};
    }

private:
    // Float types: anything not equal, so NaN is content and -0.0 equals a background of 0.
    bool differs(T v) const { return !(v == background_); }

    int left(int tx) const { return std::max(R.x0, tx << 6); }
    int right(int tx) const { return std::min(R.x1, (tx + 1) << 6); }
    int top(int ty) const { return std::max(R.y0, ty << 6); }
    int bottom(int ty) const { return std::min(R.y1, (ty + 1) << 6); }
    const T* rowOf(int y) const { return tiles_.elements() + ((y & 63) << 6); }
    bool touchesAllSides(int edge, int reached) const { return edge == reached && L <= R.x0 && Rt >= R.x1; }

    // Widens L and Rt by the differing elements of row y in [x0, x1); true when there was one.
    bool scanRow(int y, int x0, int x1)
    {
        const T* row = rowOf(y);
        int first = x0;
        while (first < x1 && !differs(row[first & 63]))
            ++first;
        if (first == x1)
            return false;
        int last = x1 - 1;
        while (!differs(row[last & 63]))
            --last;
        L = std::min(L, first);
        Rt = std::max(Rt, last + 1);
        return true;
    }

    // The first tile row from the top that holds anything fixes the top edge.
    void topPass()
    {
        bool found = false;
        for (int ty = ty0_; ty <= ty1_ && !found; ++ty) {
            for (int tx = tx0_; tx <= tx1_; ++tx) {
                tiles_.open(ty * perRow_ + tx);
                if (tiles_.uniform()) {
                    if (differs(tiles_.value())) {
                        L = std::min(L, left(tx));
                        T_ = std::min(T_, top(ty));
                        Rt = std::max(Rt, right(tx));
                        found = true;
                    }
                    continue;
                }
                for (int y = top(ty); y < bottom(ty); ++y) {
                    if (found && touchesAllSides(T_, R.y0))
                        break;
                    if (scanRow(y, left(tx), right(tx))) {
                        T_ = std::min(T_, y);
                        found = true;
                    }
                }
            }
        }
    }

    // Mirror of the top pass, from the last tile row up to the one holding the top edge.
    void bottomPass()
    {
        bool found = false;
        for (int ty = ty1_; ty >= (T_ >> 6) && !found; --ty) {
            for (int tx = tx0_; tx <= tx1_; ++tx) {
                tiles_.open(ty * perRow_ + tx);
                if (tiles_.uniform()) {
                    if (differs(tiles_.value())) {
                        L = std::min(L, left(tx));
                        Rt = std::max(Rt, right(tx));
                        B = std::max(B, bottom(ty));
                        found = true;
                    }
                    continue;
                }
                for (int y = bottom(ty) - 1; y >= top(ty); --y) {
                    if (found && touchesAllSides(B, R.y1))
                        break;
                    if (scanRow(y, left(tx), right(tx))) {
                        B = std::max(B, y + 1);
                        found = true;
                    }
                }
            }
        }
    }

    // Only columns left of L can still widen the result: per tile row, the first tile from the
    // left with a find settles it, and each row stops at its first differing element.
    void leftPass()
    {
        for (int ty = T_ >> 6; ty <= (B - 1) >> 6; ++ty) {
            const int y0 = std::max(T_, ty << 6);
            const int y1 = std::min(B, (ty + 1) << 6);
            bool found = false;
            const int lastColumn = (L - 1) >> 6;
            for (int tx = tx0_; tx <= lastColumn && !found; ++tx) {
                tiles_.open(ty * perRow_ + tx);
                if (tiles_.uniform()) {
                    if (differs(tiles_.value()) && left(tx) < L) {
                        L = left(tx);
                        found = true;
                    }
                    continue;
                }
                for (int y = y0; y < y1; ++y) {
                    const T* row = rowOf(y);
                    const int limit = std::min(right(tx), L);
                    for (int x = left(tx); x < limit; ++x) {
                        if (differs(row[x & 63])) {
                            L = x;
                            found = true;
                            break;
                        }
                    }
                }
            }
            if (found && L == R.x0)
                return;
        }
    }

    void rightPass()
    {
        for (int ty = T_ >> 6; ty <= (B - 1) >> 6; ++ty) {
            const int y0 = std::max(T_, ty << 6);
            const int y1 = std::min(B, (ty + 1) << 6);
            bool found = false;
            const int firstColumn = Rt >> 6;
            for (int tx = tx1_; tx >= firstColumn && !found; --tx) {
                tiles_.open(ty * perRow_ + tx);
                if (tiles_.uniform()) {
                    if (differs(tiles_.value()) && right(tx) > Rt) {
                        Rt = right(tx);
                        found = true;
                    }
                    continue;
                }
                for (int y = y0; y < y1; ++y) {
                    const T* row = rowOf(y);
                    const int limit = std::max(left(tx), Rt);
                    for (int x = right(tx) - 1; x >= limit; --x) {
                        if (differs(row[x & 63])) {
                            Rt = x + 1;
                            found = true;
                            break;
                        }
                    }
                }
            }
            if (found && Rt == R.x1)
                return;
        }
    }

    TileScan<T> tiles_;
    const int perRow_;
    const Rect R;
    const T background_;
    const int tx0_, tx1_, ty0_, ty1_;
    // The running result; right and bottom exclusive.
    int L, T_, Rt, B;
};

} // namespace

template <class T>
Rect tOpacityBounds(const DataChannel& channel, const Rect& rect, const T* background)
{
    // The search trusts its rectangle and reads the uniform value into one T: both are checked
    // here so that no caller can make it read outside the tiles.
    const Rect r = clipToChannel(rect, channel);
    if (r.isEmpty() || channel.elementSize() != int(sizeof(T)))
        return {};
    return BoundsSearch<T>(channel, r, background ? *background : T(0)).run();
}

template Rect tOpacityBounds<unsigned char>(const DataChannel&, const Rect&, const unsigned char*);
template Rect tOpacityBounds<unsigned short>(const DataChannel&, const Rect&, const unsigned short*);
template Rect tOpacityBounds<float>(const DataChannel&, const Rect&, const float*);
template Rect tOpacityBounds<double>(const DataChannel&, const Rect&, const double*);

Rect opacityBounds(const DataChannel& channel, const Rect& rect)
{
    const Rect r = clipToChannel(rect, channel);
    if (r.isEmpty())
        return {};
    switch (channel.type()) {
    case TypeU8:
        return tOpacityBounds<unsigned char>(channel, r, nullptr);
    case TypeU16:
        return tOpacityBounds<unsigned short>(channel, r, nullptr);
    case TypeF32:
        return tOpacityBounds<float>(channel, r, nullptr);
    case TypeF64:
        return tOpacityBounds<double>(channel, r, nullptr);
    default:
        return {};
    }
}

} // namespace Nurvo::DataStorage

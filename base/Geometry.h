#pragma once

#include <algorithm>
#include <type_traits>

// The plane geometry every subsystem speaks in: points, sizes (width first) and rectangles
// with exclusive right and bottom edges.
namespace Nurvo::Detail {

template <class T>
struct PointT
{
    T x{};
    T y{};

    constexpr PointT() = default;
    constexpr PointT(T x_, T y_) : x(x_), y(y_) {}

    constexpr bool operator==(const PointT& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const PointT& o) const { return !(*this == o); }
    constexpr PointT operator+(const PointT& o) const { return {T(x + o.x), T(y + o.y)}; }
    constexpr PointT operator-(const PointT& o) const { return {T(x - o.x), T(y - o.y)}; }
};

template <class T>
struct SizeT
{
    T width{};
    T height{};

    constexpr SizeT() = default;
    constexpr SizeT(T w, T h) : width(w), height(h) {}

    constexpr bool isEmpty() const { return width <= 0 || height <= 0; }
    constexpr bool operator==(const SizeT& o) const { return width == o.width && height == o.height; }
    constexpr bool operator!=(const SizeT& o) const { return !(*this == o); }
};

// Covers x0 <= x < x1, y0 <= y < y1; empty when x1 <= x0 or y1 <= y0, whatever the values.
template <class T>
struct RectT
{
    T x0{};
    T y0{};
    T x1{};
    T y1{};

    constexpr RectT() = default;
    constexpr RectT(T x0_, T y0_, T x1_, T y1_) : x0(x0_), y0(y0_), x1(x1_), y1(y1_) {}
    constexpr RectT(const PointT<T>& origin, const SizeT<T>& size)
        : x0(origin.x), y0(origin.y), x1(origin.x + size.width), y1(origin.y + size.height)
    {
    }
    explicit constexpr RectT(const SizeT<T>& size) : x0(0), y0(0), x1(size.width), y1(size.height) {}

    constexpr bool isEmpty() const { return !(x0 < x1 && y0 < y1); }
    constexpr T width() const { return x1 - x0; }
    constexpr T height() const { return y1 - y0; }
    constexpr SizeT<T> size() const { return {width(), height()}; }
    constexpr PointT<T> origin() const { return {x0, y0}; }

    constexpr bool contains(T x, T y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
    // True when r lies inside this rectangle; an empty r is inside nothing.
    constexpr bool contains(const RectT& r) const
    {
        return !r.isEmpty() && r.x0 >= x0 && r.y0 >= y0 && r.x1 <= x1 && r.y1 <= y1;
    }
    // Overlap in at least one pixel; touching edges do not count.
    constexpr bool overlaps(const RectT& r) const
    {
        return r.x1 > x0 && r.x0 < x1 && r.y1 > y0 && r.y0 < y1 && !isEmpty() && !r.isEmpty();
    }

    // Intersection; may be empty.
    constexpr RectT operator&(const RectT& r) const
    {
        return {std::max(x0, r.x0), std::max(y0, r.y0), std::min(x1, r.x1), std::min(y1, r.y1)};
    }
    RectT& operator&=(const RectT& r) { return *this = *this & r; }

    constexpr RectT translated(T dx, T dy) const { return {x0 + dx, y0 + dy, x1 + dx, y1 + dy}; }
    constexpr RectT translated(const PointT<T>& d) const { return translated(d.x, d.y); }

    constexpr bool operator==(const RectT& o) const { return x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1; }
    constexpr bool operator!=(const RectT& o) const { return !(*this == o); }

    // Grows the rectangle to contain a floating-point point (float and double only).
    RectT& contain(const PointT<T>& p);

    // Bounding union in place: an empty r changes nothing; an empty rectangle becomes r.
    template <class U>
    RectT& operator|=(const RectT<U>& r)
    {
        if (r.isEmpty())
            return *this;
        if (isEmpty()) {
            *this = RectT(T(r.x0), T(r.y0), T(r.x1), T(r.y1));
            return *this;
        }
        x0 = std::min(x0, T(r.x0));
        y0 = std::min(y0, T(r.y0));
        x1 = std::max(x1, T(r.x1));
        y1 = std::max(y1, T(r.y1));
        return *this;
    }

    // This rectangle minus `other` as at most four disjoint pieces (band above, left, right,
    // band below); returns their number. Defined for int. An empty `other` (or an empty or
    // equal this) gives 0, not this rectangle: recursive splitters stop on it.
    int subtract(const RectT& other, RectT* out) const;
};

template <class T>
RectT<T>& RectT<T>::contain(const PointT<T>& p)
{
    static_assert(std::is_floating_point_v<T>, "contain() is defined for floating-point rectangles");
    const T e = T(1e-5);
    if (isEmpty()) {
        *this = RectT(p.x, p.y, p.x + e, p.y + e);
    } else {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x + e);
        y1 = std::max(y1, p.y + e);
    }
    return *this;
}

// Defined with the regions, which cut rectangles the same way.
template <>
int RectT<int>::subtract(const RectT<int>& other, RectT<int>* out) const;

} // namespace Nurvo::Detail

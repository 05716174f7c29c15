#pragma once

#include "Geometry.h"

#include <algorithm>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Nurvo {

// Raised for operand sizes an operation cannot use and for matrices that cannot be inverted;
// the text alone tells which.
class MatrixError : public std::runtime_error
{
public:
    explicit MatrixError(const std::string& text) : std::runtime_error(text) {}
};

template <class T>
class MatrixBase
{
public:
    virtual ~MatrixBase() = default;
};

// A dense row-major matrix: width = columns, height = rows, element (r, c) at r * width + c.
// The storage holds exactly width * height elements; an empty matrix allocates nothing. The
// element type is free (the viewport keeps texture nodes in one); the arithmetic below exists
// for double.
template <class T>
class MatrixDynamic : public MatrixBase<T>
{
public:
    MatrixDynamic() = default;
    explicit MatrixDynamic(const Detail::SizeT<int>& s) { Resize(s); }
    // Rows given in order; every row must have the same length.
    MatrixDynamic(std::initializer_list<std::initializer_list<T>> rows)
    {
        const int h = int(rows.size());
        const int w = h ? int(rows.begin()->size()) : 0;
        Resize({w, h});
        size_t i = 0;
        for (const auto& row : rows)
            for (const T& v : row)
                if (i < elements.size())
                    elements[i++] = v;
    }

    const Detail::SizeT<int>& Size() const { return size; }
    int Width() const { return size.width; }
    int Height() const { return size.height; }
    bool IsEmpty() const { return elements.empty(); }
    int Count() const { return int(elements.size()); }
    // Null while the matrix has no elements.
    T* Data() { return elements.empty() ? nullptr : elements.data(); }
    const T* Data() const { return elements.empty() ? nullptr : elements.data(); }
    T& operator()(int row, int column) { return elements[size_t(row) * size_t(size.width) + size_t(column)]; }
    const T& operator()(int row, int column) const
    {
        return elements[size_t(row) * size_t(size.width) + size_t(column)];
    }
    T& operator[](int i) { return elements[size_t(i)]; }
    const T& operator[](int i) const { return elements[size_t(i)]; }

    // Existing entries keep their storage positions (nothing is rearranged when the width
    // changes); new ones are value-initialised. A negative dimension counts as 0.
    MatrixDynamic& Resize(const Detail::SizeT<int>& s)
    {
        size = s;
        const size_t w = s.width > 0 ? size_t(s.width) : 0;
        const size_t h = s.height > 0 ? size_t(s.height) : 0;
        elements.resize(w * h);
        if (elements.empty())
            elements.shrink_to_fit();
        return *this;
    }
    // A non-square request leaves the matrix as it was.
    MatrixDynamic& MakeUnit(const Detail::SizeT<int>& s);
    MatrixDynamic Transpose() const;
    // This matrix times `other`; nothing happens (and nothing is raised) when this width is not
    // the other's height. For double only.
    MatrixDynamic& operator*=(const MatrixDynamic& other);
    static MatrixDynamic AsDiagonal(const std::vector<T>& v);

    void swap(MatrixDynamic& other) noexcept
    {
        std::swap(size, other.size);
        elements.swap(other.elements);
    }

private:
    Detail::SizeT<int> size;
    std::vector<T> elements;
};

MatrixDynamic<double> operator*(const MatrixDynamic<double>& a, const MatrixDynamic<double>& b);
std::vector<double> operator*(const MatrixDynamic<double>& a, const std::vector<double>& v);
MatrixDynamic<double> operator*(const double& s, const MatrixDynamic<double>& a);
MatrixDynamic<double> operator+(const MatrixDynamic<double>& a, const MatrixDynamic<double>& b);
template <>
MatrixDynamic<double>& MatrixDynamic<double>::operator*=(const MatrixDynamic<double>& other);
// The first two rows of a matrix two columns wide applied to (x, y); other shapes throw.
Detail::PointT<double> operator*(const MatrixDynamic<double>& m, const Detail::PointT<double>& p);

// The inverse of a square matrix of at least 2 x 2, else the left pseudo-inverse (AᵀA)⁻¹Aᵀ.
MatrixDynamic<double> Invert(const MatrixDynamic<double>& a);
// (B A)⁻¹ B when A is not square and B has A's transposed shape; Invert(a) otherwise.
MatrixDynamic<double> Invert(const MatrixDynamic<double>& a, const MatrixDynamic<double>& b);
// Closed form and elimination without pivot search; both trust their caller on the shape and
// fail on an absolute threshold of 1e-16 (determinant or pivot).
MatrixDynamic<double> Invert3by3(const MatrixDynamic<double>& a);
MatrixDynamic<double> InvertNbyN(const MatrixDynamic<double>& a);

template <class T>
MatrixDynamic<T>& MatrixDynamic<T>::MakeUnit(const Detail::SizeT<int>& s)
{
    if (s.width != s.height)
        return *this;
    if (size != s)
        Resize(s);
    std::fill(elements.begin(), elements.end(), T());
    for (int i = 0; i < size.width; ++i)
        (*this)(i, i) = T(1);
    return *this;
}

template <class T>
MatrixDynamic<T> MatrixDynamic<T>::Transpose() const
{
    MatrixDynamic r({size.height, size.width});
    for (int i = 0; i < size.width; ++i)
        for (int j = 0; j < size.height; ++j)
            r(i, j) = (*this)(j, i);
    return r;
}

template <class T>
MatrixDynamic<T> MatrixDynamic<T>::AsDiagonal(const std::vector<T>& v)
{
    const int n = int(v.size());
    MatrixDynamic r({n, n});
    for (int i = 0; i < n; ++i)
        r(i, i) = v[size_t(i)];
    return r;
}

} // namespace Nurvo

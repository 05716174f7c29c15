#pragma once

#include "base/Geometry.h"
#include "base/tAffineTransform.h"

namespace Nurvo::Document {

// A transform request for a layer, mask or selection: the contents rectangle (document
// coordinates) is turned about the pivot (relative to the rectangle's top-left) by scale,
// shear and angle, and the pivot lands at `translation`. The two matrices are derived from those
// fields by UpdateMatrices; both are in row-vector form (a point is multiplied from the left).
struct sDocXForm
{
    Detail::RectT<int> contents{0, 0, -1, -1};
    Detail::PointT<double> pivot{0, 0};
    float angle = 0; // degrees
    double scaleX = 1;
    double scaleY = 1;
    double shearX = 0;
    double shearY = 0;
    Detail::PointT<double> translation{0, 0};
    // Contents coordinates (relative to the rectangle's top-left) to document coordinates.
    tAffineTransform<double> contentsToImage;
    tAffineTransform<double> imageToContents;

    // The default request is empty: an empty rectangle whose right or bottom edge is negative.
    // A zero-sized rectangle at a non-negative place is a request.
    bool IsEmpty() const;
    // Contents (origin, origin + size), pivot at its centre, and the translation that keeps the
    // transformed contents' bounding box at `origin`; then UpdateMatrices.
    void ContentsResize(const Detail::PointT<int>& origin, const Detail::SizeT<int>& size);
    // The pivot relative to the top-left of the transformed contents' bounding box.
    Detail::PointT<double> PivotInImage() const;
    void UpdateMatrices();
    // The bounding box of the rectangle's corners under contentsToImage.
    Detail::RectT<double> ContentsToImage(const Detail::RectT<double>& rect) const;
};

// Row-vector composition: the result applies `first`, then `second`.
tAffineTransform<double> combined(const tAffineTransform<double>& first, const tAffineTransform<double>& second);
// The inverse by cofactors over the determinant; a singular matrix gives non-finite elements,
// which every sampler and bounds routine refuses.
tAffineTransform<double> inverted(const tAffineTransform<double>& m);
tAffineTransform<double> translationMatrix(double dx, double dy);

} // namespace Nurvo::Document

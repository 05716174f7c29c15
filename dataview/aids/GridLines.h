#pragma once

#include "base/Geometry.h"

#include <vector>

namespace Nurvo {
namespace DataView {

// Where the grid of one viewport falls, in viewport pixels, and what it is made of.
struct GridLayout
{
  Nurvo::Detail::RectT<double> image;   // the whole image mapped to the viewport
  Nurvo::Detail::RectT<double> visible; // the visible part of the image mapped to the viewport
  double zoom = 1;
  Nurvo::Detail::PointT<int> origin;    // image pixels
  Nurvo::Detail::PointT<double> dpi{72, 72};
  int units = 0;                        // eRulerUnit
  double spacing = 100;                 // grid units between major lines
  int subdivisions = 1;
};

// Major and minor grid lines as pairs of end points, drawn one pixel before their exact
// positions like the guides. Lines are never closer than 5 viewport pixels: the major spacing
// doubles and the minor subdivision shrinks. A spacing that cannot be walked (zero, negative or
// not finite: a resolution of 0, say) gives no lines on that axis.
void CollectGridLines(const GridLayout& g, std::vector<Nurvo::Detail::PointT<double>>& major,
                      std::vector<Nurvo::Detail::PointT<double>>& minor);

// Doubles `major` (viewport pixels) up to 5 and returns the minor intervals per major interval.
int GridSubdivision(double& major, int subdivisions);

// Where the pixel grid of one viewport falls.
struct PixelGridLayout
{
  Nurvo::Detail::PointT<double> scale;          // viewport pixels per image pixel, per axis
  Nurvo::Detail::PointT<double> offset;         // viewport position of image point (0, 0)
  Nurvo::Detail::RectT<double> visibleImage;    // visible part, image pixels
  Nurvo::Detail::RectT<double> visible;         // the same mapped to the viewport
  Nurvo::Detail::SizeT<int> imageSize;
  Nurvo::Detail::SizeT<int> viewportSize;
};

// One line per pixel boundary of the visible image, in blocks of 128 pixels whose ends are
// rounded once, so that lines spread evenly inside a block and blocks join without drift.
void CollectPixelGridLines(const PixelGridLayout& g, std::vector<Nurvo::Detail::PointT<double>>& lines);

// Fades in from the minimum zoom (half the opacity) to twice it (the full opacity).
double PixelGridOpacity(double zoom, double minZoom, double opacity);

} // namespace DataView
} // namespace Nurvo

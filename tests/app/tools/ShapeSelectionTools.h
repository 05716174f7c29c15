/*
 * Maps a shape value to a newly made tool, handed to the caller as its sole owner through the base
 * class.
 */
#pragma once

// The four shape selection tools by their shape number.

#include "app/tools/ShapeSelectionTool.h"

#include <memory>

namespace Nurvo::Test {

inline std::unique_ptr<ShapeSelectionTool> makeShapeTool(ShapeSelectionTool::eShapeType shape)
{
  switch (shape) {
  case ShapeSelectionTool::Rectangle:
    return std::make_unique<RectangleSelectionTool>();
  case ShapeSelectionTool::Ellipse:
    return std::make_unique<EllipseSelectionTool>();
  case ShapeSelectionTool::Freelines:
    return std::make_unique<FreelinesSelectionTool>();
  // Any value without a case above also gives the polylines tool, so the result is never null.
  default:
    return std::make_unique<PolylinesSelectionTool>();
  }
}

} // namespace Nurvo::Test

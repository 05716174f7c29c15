/*
 * Gives the work space's tool and filter wrappers their bodies: each owns its object and reports
 * the window that object is on.
 */
#include "document/workspace/WorkSpaceTool.h"

#include "dataview/tools/AbstractTool.h"

namespace Nurvo::Document {

WorkSpaceTool::WorkSpaceTool(std::unique_ptr<DataView::AbstractTool> object) : m_object(std::move(object)) {}

// Defaulted here because the header only forward declares the type the unique_ptr has to delete.
WorkSpaceTool::~WorkSpaceTool() = default;

DataView::ImageWindow* WorkSpaceTool::ImageWindow() const
{
    return m_object ? m_object->GetImageWindow() : nullptr;
}

WorkSpaceFilter::WorkSpaceFilter(std::unique_ptr<DataView::AbstractFilter> object) : m_object(std::move(object)) {}

WorkSpaceFilter::~WorkSpaceFilter() = default;

DataView::ImageWindow* WorkSpaceFilter::ImageWindow() const
{
    return m_object ? m_object->GetImageWindow() : nullptr;
}

} // namespace Nurvo::Document

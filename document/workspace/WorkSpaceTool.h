#pragma once

#include "base/RefCounted.h"

#include <memory>

namespace Nurvo::DataView {
class AbstractFilter;
class AbstractTool;
class ImageWindow;
}

namespace Nurvo::Document {

class WorkSpace;

// A tool of another subsystem that works on the open document: it owns the object the image
// window routes events to and hears of the work space's changes on each delivery.
class WorkSpaceTool : public RefCounted<MultiThreadedLocks>
{
public:
    explicit WorkSpaceTool(std::unique_ptr<DataView::AbstractTool> object);
    ~WorkSpaceTool() override;

    DataView::AbstractTool* Object() const { return m_object.get(); }
    // The window the object is on; null without an object or while it is on none.
    DataView::ImageWindow* ImageWindow() const;
    // The work space the object belongs to; null when detached.
    WorkSpace* Owner() const { return m_owner; }
    void SetOwner(WorkSpace* owner) { m_owner = owner; }

    // True narrows the deliveries the tool hears of (see WorkSpace::SendWorkSpaceChanges).
    virtual bool IgnoresSelectionChanges() const { return false; }
    virtual void WorkSpaceChanged(int changes) { (void)changes; }

private:
    std::unique_ptr<DataView::AbstractTool> m_object;
    WorkSpace* m_owner = nullptr;
};

// The same for a view filter.
class WorkSpaceFilter : public RefCounted<MultiThreadedLocks>
{
public:
    explicit WorkSpaceFilter(std::unique_ptr<DataView::AbstractFilter> object);
    ~WorkSpaceFilter() override;

    DataView::AbstractFilter* Object() const { return m_object.get(); }
    DataView::ImageWindow* ImageWindow() const;
    WorkSpace* Owner() const { return m_owner; }
    void SetOwner(WorkSpace* owner) { m_owner = owner; }

    virtual void WorkSpaceChanged(int changes) { (void)changes; }

private:
    std::unique_ptr<DataView::AbstractFilter> m_object;
    WorkSpace* m_owner = nullptr;
};

} // namespace Nurvo::Document

#pragma once

#include "dataview/tools/GuideTool.h"

#include <QVariant>

#include <vector>

namespace Nurvo::Document {

class WorkSpace;

// The guide tool the work space gives the image window's assistant: a dropped guide is also
// kept in the document ("/NURVO" metadata), each drop one "New Guidelines" step unless a
// transaction is already open, in which case the drop joins it.
class GuideToolWS : public DataView::GuideTool
{
public:
    explicit GuideToolWS(WorkSpace* space) : m_space(space) {}

    DataView::SplitIndexes ServedViewports() const override;
    DataView::SnapModes GetSnapMode() const override;
    void SaveGuideline(const DataView::Guideline& guide) override;
    void BeginTransaction() override;
    void Commit() override;
    void Rollback() override;

    bool InOuterTransaction() const { return m_outer; }

private:
    WorkSpace* m_space;
    bool m_outer = false;
};

// One guide's entry in a document guide text: the position, exactly as it reads back, and ";".
QString GuidePositionText(double position);

// Appends the guides of a document guide text ("10;20.5;") to `list` with `orientation`.
// Parts that are not finite numbers are skipped: the text comes from files.
void _InvokeGuides(Qt::Orientation orientation, const QVariant& value, std::vector<DataView::Guideline>& list);

} // namespace Nurvo::Document

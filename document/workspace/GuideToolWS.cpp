/*
 * Ties guide dropping to the document: a saved guide goes to the base tool and is then appended to
 * a text in the document's metadata. BeginTransaction either opens a step or notes in m_outer that
 * one was already open, and the Commit or Rollback that follows reads the flag to know whether the
 * step is its own to close. The free functions write and parse the guide text.
 */
#include "document/workspace/GuideToolWS.h"

#include "document/model/DocumentData.h"
#include "document/model/MetaData.h"
#include "document/model/MetaDataSection.h"
#include "document/workspace/WorkSpace.h"

#include <QLocale>

#include <cmath>

namespace Nurvo::Document {

DataView::SplitIndexes GuideToolWS::ServedViewports() const
{
    return DataView::SplitIndexes(QFlag(3));
}

DataView::SnapModes GuideToolWS::GetSnapMode() const
{
    return GuideTool::GetSnapMode() | DataView::SnapModes(QFlag(0x30));
}

void GuideToolWS::BeginTransaction()
{
    m_outer = m_space->InTransaction();
    if (!m_outer)
        m_space->BeginTransaction(QStringLiteral("New Guidelines"), QString(), 5);
}

void GuideToolWS::Commit()
{
    if (m_outer)
        m_outer = false;
    else
        m_space->Commit();
}

void GuideToolWS::Rollback()
{
    // A joined drop undoes nothing here; what it wrote stays in the open transaction, whose owner
    // decides about it.
    if (m_outer)
        m_outer = false;
    else
        m_space->Rollback();
}

void GuideToolWS::SaveGuideline(const DataView::Guideline& guide)
{
    GuideTool::SaveGuideline(guide);
    shared_ptr<DocumentData>& holder = m_space->rwDocument();
    if (!holder)
        return;
    const DocumentData* before = holder.get();
    DocumentData* doc = holder.ExclusiveData();
    // ExclusiveData may have put a different document object into the holder, and the scene graph
    // would go on using the former one.
    if (doc != before)
        m_space->SceneGraph().UpdateDocumentPtr(holder);
    if (!doc->GetMetaData())
        doc->SetMetaData(shared_ptr<MetaData>(new MetaData));
    MetaDataSection* section = doc->MetaData_rwGetSection("/NURVO").ExclusiveData();
    if (!section)
        return;
    const char* key = guide.orientation == Qt::Vertical ? "GuidelinesVert" : "GuidelinesHorz";
    QString text = section->GetValue(key).toString();
    // Appends, so earlier guides are kept: "10;" and a drop at 20.5 give "10;20.5;".
    text += GuidePositionText(guide.position);
    section->SetValue(key, text);
}

QString GuidePositionText(double position)
{
    // Six significant digits would move guides of large images (123456.5 came back as 123457);
    // the shortest exact form is the same text for every position of six digits or fewer.
    return QString::number(position, 'g', QLocale::FloatingPointShortest) + QLatin1Char(';');
}

void _InvokeGuides(Qt::Orientation orientation, const QVariant& value, std::vector<DataView::Guideline>& list)
{
    if (!value.isValid())
        return;
    const QStringList parts = value.toString().split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        bool ok = false;
        const double position = part.toDouble(&ok);
        // Qt reads "nan" and "inf" as numbers; a guide there would reach integer pixel maths.
        if (!ok || !std::isfinite(position))
            continue;
        DataView::Guideline g;
        g.position = position;
        g.orientation = orientation;
        list.push_back(g);
    }
}

} // namespace Nurvo::Document

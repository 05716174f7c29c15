// Guide texts come from files ("/NURVO" metadata, "10;20.5;"): the input, read as UTF-8 and as
// Latin-1, is parsed for both orientations. Every guide must be finite, carry the orientation,
// come from one non-empty part of the text, and survive being written the way the document
// writes guides and read back.
//   build-fuzz/fuzz/document/workspace/GuideTextFuzz -max_total_time=60 fuzz/document/workspace/corpus
#include "document/workspace/GuideToolWS.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

using Nurvo::DataView::Guideline;
using Nurvo::Document::_InvokeGuides;

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

void parse(const QString& text)
{
    const int parts = text.split(QLatin1Char(';'), Qt::SkipEmptyParts).size();
    for (Qt::Orientation o : {Qt::Horizontal, Qt::Vertical}) {
        std::vector<Guideline> list;
        _InvokeGuides(o, QVariant(text), list);
        check(int(list.size()) <= parts);
        QString written;
        for (const Guideline& g : list) {
            check(std::isfinite(g.position));
            check(g.orientation == int(o));
            written += Nurvo::Document::GuidePositionText(g.position);
        }
        std::vector<Guideline> again;
        _InvokeGuides(o, QVariant(written), again);
        check(again == list);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* bytes = reinterpret_cast<const char*>(data);
    parse(QString::fromUtf8(bytes, int(size)));
    parse(QString::fromLatin1(bytes, int(size)));
    return 0;
}

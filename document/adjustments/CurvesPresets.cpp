#include "document/adjustments/CurvesPresets.h"

#include "datastorage/pixel/ChannelSet.h"
#include "services/ISettings.h"

namespace Nurvo::Document {

using namespace DataStorage;
using Nurvo::Detail::PointT;

namespace {

const QString kChannels = QStringLiteral("Channels");
const QString kPoints = QStringLiteral("Points");
const QString kCurves = QStringLiteral("Curves");

bool unit(float v)
{
    return v >= 0.0f && v <= 1.0f;
}

// Calls read(settings) on the elements of a read array from index 0 on, up to the first that is
// missing or for which read returns false.
template <class F>
void readLeading(ISettings& settings, const QString& array, F read)
{
    const int n = settings.beginReadArray(array);
    const std::vector<int> present = PresetStoreBase::presentElements(settings, n);
    for (std::size_t k = 0; k < present.size() && present[k] == int(k); ++k) {
        settings.setArrayIndex(int(k));
        if (!read())
            break;
    }
    settings.endArray();
}

} // namespace

void CurvesPresetsPreset::Load(ISettings& settings)
{
    colorSpace = settings.value(QStringLiteral("ColorSpace")).toInt();
    if (colorSpace == 0)
        return;
    settings.beginGroup(kChannels);
    const QStringList groups = settings.childGroups();
    for (const QString& name : groups) {
        const QByteArray latin = name.toLatin1();
        const Channel id = channelId(latin.constData());
        if (id != ChannelNone && ChannelSet{id}.incompleteColorSpace() != colorSpace)
            continue;
        settings.beginGroup(name);
        CurvesParam p;
        p.splineMode = settings.value(QStringLiteral("SplineMode"), true).toBool();
        readLeading(settings, kPoints, [&] {
            const float x = float(settings.value(QStringLiteral("X"), 0.0).toDouble());
            const float y = float(settings.value(QStringLiteral("Y"), 0.0).toDouble());
            p.points.emplace_back(x, y);
            // The same rule the tables apply to every source of points.
            return CurvesParam::validPointCount(p.points) == p.points.size();
        });
        p.points.resize(CurvesParam::validPointCount(p.points));
        readLeading(settings, kCurves, [&] {
            const float m = float(settings.value(QStringLiteral("M"), 0.0).toDouble());
            if (!unit(m))
                return false;
            p.curve.push_back(m);
            return true;
        });
        if (!p.isIdentity())
            params[id] = p;
        settings.endGroup();
    }
    settings.endGroup();
}

void CurvesPresetsPreset::Save(ISettings& settings) const
{
    settings.setValue(QStringLiteral("ColorSpace"), colorSpace);
    settings.beginGroup(kChannels);
    for (const auto& [id, p] : params) {
        settings.beginGroup(QLatin1String(channelName(id)));
        // An identity leaves nothing, so its channel is not read back either.
        if (!p.isIdentity()) {
            settings.setValue(QStringLiteral("SplineMode"), p.splineMode);
            if (!p.points.empty()) {
                settings.beginWriteArray(kPoints, int(p.points.size()));
                for (std::size_t i = 0; i < p.points.size(); ++i) {
                    settings.setArrayIndex(int(i));
                    settings.setValue(QStringLiteral("X"), double(p.points[i].x));
                    settings.setValue(QStringLiteral("Y"), double(p.points[i].y));
                }
                settings.endArray();
            }
            if (!p.curve.empty()) {
                settings.beginWriteArray(kCurves, int(p.curve.size()));
                for (std::size_t i = 0; i < p.curve.size(); ++i) {
                    settings.setArrayIndex(int(i));
                    settings.setValue(QStringLiteral("M"), double(p.curve[i]));
                }
                settings.endArray();
            }
        }
        settings.endGroup();
    }
    settings.endGroup();
}

CurvesPresets::CurvesPresets()
{
    Load(true);
    Load(false);
}

} // namespace Nurvo::Document

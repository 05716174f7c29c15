/*
 * Converts Curves presets to and from settings, channel by channel, through the helpers of
 * PresetStoreBase. Loading treats stored numbers as untrusted input: it keeps the usable leading
 * part of each list and drops a channel that ends up as an identity. Saving writes both lists
 * whatever the mode, so the inactive one survives a round trip.
 */
#include "document/adjustments/CurvesPresets.h"

#include "services/settings/ISettings.h"

namespace Nurvo::Document {

using namespace DataStorage;
using Nurvo::Detail::PointT;

namespace {

// These array names and the keys used below are the stored format; Load and Save must agree on
// them, and a renamed key makes existing presets read as defaults.
const QString kPoints = QStringLiteral("Points");
const QString kCurves = QStringLiteral("Curves");

bool unit(float v)
{
    // NaN fails both comparisons and is therefore rejected.
    return v >= 0.0f && v <= 1.0f;
}

// Calls read(settings) on the elements of a read array from index 0 on, up to the first that is
// missing or for which read returns false.
template <class F>
void readLeading(ISettings& settings, const QString& array, F read)
{
    const int n = settings.beginReadArray(array);
    const std::vector<int> present = PresetStoreBase::presentElements(settings, n);
    // Stops at the first gap: with elements 0, 1 and 3 present, present[2] is 3 rather than 2, so
    // two are read. A break still reaches endArray, which must close the array before anything
    // else is read.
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
    PresetStoreBase::readChannels(settings, colorSpace, [&](Channel id, ISettings& s) {
        CurvesParam p;
        p.splineMode = s.value(QStringLiteral("SplineMode"), true).toBool();
        readLeading(s, kPoints, [&] {
            const float x = float(s.value(QStringLiteral("X"), 0.0).toDouble());
            const float y = float(s.value(QStringLiteral("Y"), 0.0).toDouble());
            p.points.emplace_back(x, y);
            // The same rule the tables apply to every source of points.
            return CurvesParam::validPointCount(p.points) == p.points.size();
        });
        // A point is appended before it is tested, so the rejected one is still at the end. For x
        // values 0, 0.5, 0.3 the valid count is 2 and the third goes.
        p.points.resize(CurvesParam::validPointCount(p.points));
        readLeading(s, kCurves, [&] {
            const float m = float(s.value(QStringLiteral("M"), 0.0).toDouble());
            // Samples are tested before being appended, so this list needs no trimming.
            if (!unit(m))
                return false;
            p.curve.push_back(m);
            return true;
        });
        if (!p.isIdentity())
            params[id] = p;
        return true;
    });
}

void CurvesPresetsPreset::Save(ISettings& settings) const
{
    const std::vector<Channel> keys = PresetStoreBase::keysOf(params);
    PresetStoreBase::writeChannels(settings, colorSpace, keys, [&](Channel id, ISettings& s) {
        const CurvesParam& p = params.at(id);
        // An identity leaves nothing, so its channel is not read back either.
        if (p.isIdentity())
            return;
        s.setValue(QStringLiteral("SplineMode"), p.splineMode);
        if (!p.points.empty()) {
            s.beginWriteArray(kPoints, int(p.points.size()));
            for (std::size_t i = 0; i < p.points.size(); ++i) {
                s.setArrayIndex(int(i));
                s.setValue(QStringLiteral("X"), double(p.points[i].x));
                s.setValue(QStringLiteral("Y"), double(p.points[i].y));
            }
            s.endArray();
        }
        if (!p.curve.empty()) {
            s.beginWriteArray(kCurves, int(p.curve.size()));
            for (std::size_t i = 0; i < p.curve.size(); ++i) {
                s.setArrayIndex(int(i));
                s.setValue(QStringLiteral("M"), double(p.curve[i]));
            }
            s.endArray();
        }
    });
}

CurvesPresets::CurvesPresets()
{
    Load(true);
    Load(false);
}

} // namespace Nurvo::Document

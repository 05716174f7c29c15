/*
 * Prepares and applies the colour side of a DNG's development. The tone table joins the exposure
 * and the profile's tone curve. The hue/saturation map is blended once per file for the shot's
 * colour temperature, and Transform then brings a developed plane to ProPhoto RGB and applies the
 * tables. PreTransform has to run before Transform, which finds the blended map in hueSatMap; an
 * empty one means no map step.
 */
#include "cmm/profile/cProfile.h"
#include "datastorage/pixel/ChannelSet.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"
#include "fileformat/raw/RawTemperature.h"
#include "fileformat/raw/RawToneFunction.h"
#include "fileformat/raw/dng/DngFileStruct.h"
#include "fileformat/raw/dng/DngHueSatMap.h"

#include <cmath>

namespace Nurvo::Document::FileFormat {

using namespace DataStorage;

namespace {

// A curve is used only whole: every point inside the unit square, x strictly rising.
bool validCurve(const std::vector<std::pair<float, float>>& curve)
{
    if (curve.size() < 2)
        return false;
    for (std::size_t i = 0; i < curve.size(); ++i) {
        const auto [x, y] = curve[i];
        // Written as a negated "inside" test so that a NaN coordinate, which fails every
        // comparison, rejects the curve too.
        if (!(x >= 0 && x <= 1 && y >= 0 && y <= 1))
            return false;
        if (i > 0 && !(x > curve[i - 1].first))
            return false;
    }
    return true;
}

// The weight of the lower-temperature map at temperature t.
double mapWeight(double t, double t1, double t2)
{
    // The weight is linear in 1/t, not in t. With maps at 2850 and 6500 and t = 4000, g is
    // (0.000250 - 0.000154) / (0.000351 - 0.000154), about 0.49. Outside the two temperatures the
    // nearer map is used alone.
    const double low = std::min(t1, t2), high = std::max(t1, t2);
    double g;
    if (t <= low)
        g = 1;
    else if (t >= high)
        g = 0;
    else
        g = (1 / t - 1 / high) / (1 / low - 1 / high);
    // Up to here g belongs to the lower temperature. The caller wants the weight of the map that
    // goes with t1, so it flips when t1 is the higher one.
    return t1 > t2 ? 1 - g : g;
}

} // namespace

void DngFileStruct::BuildToneCurve()
{
    // This is baselineExposure minus log2(exposureScale): a baseline of 0.5 with a scale of 2
    // gives -0.5.
    const double exposure = baselineExposure + std::log(exposureScale) / -std::log(2.0);
    const raw_function_exposure_tone exposureTone(exposure);
    if (validCurve(profileToneCurve)) {
        auto spline = std::make_unique<raw_spline_solver>();
        for (const auto& [x, y] : profileToneCurve)
            spline->Add(x, y);
        spline->Solve();
        // toneFunction is a plain pointer, so the member has to own the spline. When the curve is
        // refused, toneFunction keeps the function it already had.
        profileSpline_ = std::move(spline);
        toneFunction = profileSpline_.get();
    }
    toneTable.Initialize(raw_1d_concatenate(exposureTone, *toneFunction));
}

void DngFileStruct::PreTransform()
{
    CameraSensor::PreTransform();
    const std::size_t n = hueSatMapData1.size();
    if (n == 0)
        return;
    // Blending needs a second map at least as long as the first and two different positive
    // temperatures; otherwise the first map serves unchanged.
    if (hueSatMapData2.size() < n || temperature1 == temperature2 || temperature1 <= 0 || temperature2 <= 0) {
        hueSatMap = hueSatMapData1;
        return;
    }
    // The unrounded as-shot temperature: the record keeps only the rounded one.
    RawTemperature asShot;
    asShot.Set_xy_coord(asShotNeutral.empty() ? asShotWhiteXY : NeutralToXY(asShotNeutral));
    const double g = mapWeight(asShot.temperature, temperature1, temperature2);
    hueSatMap.resize(n);
    for (std::size_t k = 0; k < n; ++k) {
        const HSBModify& a = hueSatMapData1[k];
        const HSBModify& b = hueSatMapData2[k];
        // With g = 0.25, saturation scales of 1.2 and 0.8 blend to 0.3 + 0.6 = 0.9.
        hueSatMap[k] = {float(g * a.hueShift + (1 - g) * b.hueShift), float(g * a.satScale + (1 - g) * b.satScale),
                        float(g * a.valScale + (1 - g) * b.valScale)};
    }
}

void DngFileStruct::Transform(PixelPlane& plane)
{
    const ChannelSet colours = plane.channelSet(FilterColor);
    // A single colour has no hue to correct, so it is spread to red, green and blue without the
    // camera matrix or hueSatMap. The look table below still applies.
    if (colours.count() == 1) {
        PixelPlane rgb(ChannelSet::standardChannels(ColorSpaceRGB, true), TypeF32, plane.size(), {});
        const RectT<int> all(plane.size());
        const Channel grey = *colours.begin();
        for (Channel id : {Red, Green, Blue})
            copy(rgb, *plane.channelReadOnly(grey), id, all, {0, 0});
        if (plane.hasChannel(Alpha))
            copy(rgb, *plane.channelReadOnly(Alpha), Alpha, all, {0, 0});
        plane.swap(rgb);
    } else {
        // The conversion comes first because the hue/saturation map is applied to the converted
        // colours.
        ConvertToProPhotoRGB(plane, cameraToPcs, nullptr);
        if (!hueSatMap.empty())
            ProcessingHueSatMap(hueSatMapDims[0], hueSatMapDims[1], hueSatMapDims[2], hueSatMap).Apply(plane);
    }
    if (!lookTableData.empty())
        ProcessingHueSatMap(lookTableDims[0], lookTableDims[1], lookTableDims[2], lookTableData).Apply(plane);
}

} // namespace Nurvo::Document::FileFormat

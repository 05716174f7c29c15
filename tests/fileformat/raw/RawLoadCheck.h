#pragma once

// The full-load checks the RAW format tests share: a camera that answers grey with equal
// responses, the planes' samples, and a developed load against the kit's reference on the
// interiors of a patch scene.
#include "cmm/profile/cProfile.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"
#include "document/model/MetaData.h"
#include "document/model/MetaDataSection.h"
#include "document/model/PixelPlaneMetaType.h"
#include "fileformat/raw/CameraSensor.h"
#include "fileformat/core/FileFormatManager.h"
#include "kit/RawMosaic.h"
#include "kit/RawReference.h"
#include "kit/RawScene.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace RawKit {

inline std::vector<float> rgbFloat(const Nurvo::DataStorage::PixelPlane& plane)
{
    using namespace Nurvo::DataStorage;
    const int w = plane.size().width, h = plane.size().height;
    std::vector<float> out(std::size_t(w) * h * 3);
    getData(plane, {0, 0, w, h}, out.data(), unsigned(w * 12),
            PixelFormat(ChannelSet::standardChannels(ColorSpaceRGB, false), TypeF32));
    return out;
}

inline std::vector<uint16_t> rgba16(const Nurvo::DataStorage::PixelPlane& plane)
{
    using namespace Nurvo::DataStorage;
    const int w = plane.size().width, h = plane.size().height;
    std::vector<uint16_t> out(std::size_t(w) * h * 4);
    getData(plane, {0, 0, w, h}, out.data(), unsigned(w * 8),
            PixelFormat(ChannelSet::standardChannels(ColorSpaceRGB, true), TypeU16));
    return out;
}

struct LoadCheck
{
    double worstLinear = 0; // largest difference of the kept linear ProPhoto plane
    int notOpaque = 0;      // finished pixels whose alpha is not 65535
    int greyOff = 0;        // finished grey pixels whose R or B differ from G by more than 1
};

// Compares the pixels `inset` or more inside their `side`-square patch: `linear` (the kept
// ProPhoto plane, three floats a pixel) against the scene seen by `camera`, quantised and taken
// to the PCS by the reader's `toPcs`; `out` (the finished 16-bit RGBA plane) for opacity and,
// on grey patches, neutrality.
inline LoadCheck checkLoad(const Scene& scene, const Nurvo::MatrixDynamic<double>& camera, const Quantisation& quant,
                           const Nurvo::Document::FileFormat::CameraSensor::Matrix& toPcs,
                           const std::vector<float>& linear, const std::vector<uint16_t>& out, int side, int inset)
{
    LoadCheck check;
    const auto fromPcs = ColourReference::inverse(proPhotoToPcs());
    for (int y = 0; y < scene.height; ++y)
        for (int x = 0; x < scene.width; ++x) {
            if (x % side < inset || x % side >= side - inset || y % side < inset || y % side >= side - inset)
                continue;
            const std::size_t i = std::size_t(y) * std::size_t(scene.width) + std::size_t(x);
            const std::vector<double> seen = cameraOf(camera, scene.at(x, y));
            std::array<long double, 3> pcs{};
            for (int r = 0; r < 3; ++r)
                for (int k = 0; k < 3; ++k) {
                    const uint16_t sample = quant.sample(seen[std::size_t(k)], k);
                    pcs[std::size_t(r)] += toPcs(r, k) * quant.linear(sample, k);
                }
            const auto proPhoto = ColourReference::transform(fromPcs, pcs);
            for (std::size_t k = 0; k < 3; ++k)
                check.worstLinear = std::max(check.worstLinear, std::abs(double(proPhoto[k]) - double(linear[i * 3 + k])));
            check.notOpaque += out[i * 4 + 3] != 65535;
            const Colour& xyz = scene.at(x, y);
            if (xyz[1] > 0 && xyz[1] == greyXYZ(xyz[1])[1] && xyz[0] == greyXYZ(xyz[1])[0])
                check.greyOff += std::abs(int(out[i * 4]) - int(out[i * 4 + 1])) > 1
                                 || std::abs(int(out[i * 4 + 2]) - int(out[i * 4 + 1])) > 1;
        }
    return check;
}

// A developed load of `bytes` through the manager, whose format keeps the linear plane (option
// bit 1, set by the caller): the 16-bit plane of the scene's size with alpha, and the kept plane
// against the reference as `checkLoad` compares it. `meta` is left for the format's own checks;
// callers wrap the call in ASSERT_NO_FATAL_FAILURE.
inline void expectReferenceLoad(const Nurvo::Document::FileFormat::FileFormatManager& manager, QByteArray bytes,
                                const char* extension, const Scene& scene, const Nurvo::MatrixDynamic<double>& camera,
                                const Quantisation& quant,
                                const Nurvo::Document::FileFormat::CameraSensor::Matrix& toPcs, int side, int inset,
                                Nurvo::Document::shared_ptr<Nurvo::Document::MetaData>& meta)
{
    using namespace Nurvo::DataStorage;
    QBuffer device(&bytes);
    PixelPlane plane;
    meta = Nurvo::Document::shared_ptr<Nurvo::Document::MetaData>(new Nurvo::Document::MetaData);
    ASSERT_TRUE(manager.LoadPlane(&device, QString::fromLatin1(extension), plane, meta, nullptr, nullptr))
        << manager.LastError().toStdString();
    ASSERT_EQ(plane.size().width, scene.width);
    ASSERT_EQ(plane.size().height, scene.height);
    EXPECT_EQ(plane.colorChannelType(), TypeU16);
    EXPECT_TRUE(plane.channelSet(FilterAll).contains(Alpha));

    const QVariant raw = meta->GetSection("/TMP/FILTER_Raw")->GetValue("rawData");
    ASSERT_TRUE(raw.canConvert<PixelPlane>());
    const LoadCheck check = checkLoad(scene, camera, quant, toPcs, rgbFloat(raw.value<PixelPlane>()), rgba16(plane),
                                      side, inset);
    EXPECT_LT(check.worstLinear, 1e-4);
    EXPECT_EQ(check.notOpaque, 0);
    EXPECT_EQ(check.greyOff, 0);
}

} // namespace RawKit

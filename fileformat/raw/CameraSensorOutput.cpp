/*
 * Takes a linear camera plane to 16-bit sRGB and converts single colours to and from Lab. The path
 * is a matrix to ProPhoto RGB, the tone curve, a second matrix to sRGB clipped to [0, 1], and the
 * sRGB encoding. The static CameraSensor steps do this one plane at a time, while developToSrgb16
 * does it all in one pass and falls back to the steps for planes that do not fit. The tone table
 * must be filled beforehand.
 */
#include "base/InstructionTraits.h"
#include "cmm/profile/cProfile.h"
#include "datastorage/channel/TileDescriptor.h"
#include "datastorage/operators/BaseDataProcessing.h"
#include "datastorage/plane/PixelPlane.h"
#include "CameraSensor.h"
#include "fileformat/stream/RGBstruct.h"
#include "fileformat/raw/LabStruct.h"
#include "fileformat/raw/OutputStages_p.h"
#include "fileformat/raw/PlaneTiles_p.h"
#include "fileformat/raw/RawColorSpace.h"
#include "fileformat/raw/RawDevelopment_p.h"
#include "fileformat/raw/RawTiffCommon_p.h"
#include "fileformat/raw/RawToneFunction.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace Nurvo::Document::FileFormat {

using namespace DataStorage;

namespace {

// Limits to [0, 1], NaN to 0, so that a table lookup stays inside the table.
inline float unit(float v)
{
    // NaN fails the first comparison and so ends at 0.
    return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
}

// Red, green and blue of the target from three or four colours of the source by a 3 x n
// matrix; with `clip` every result is limited to [0, 1]. Source and target may be one plane:
// all three results come from the inputs read first.
class MatrixRGB
{
public:
    // The matrix needs three rows and n columns. The rows stay 4 apart even when n is 3, which
    // gives coefficientRows one layout for both; the unused fourth entry stays 0.
    MatrixRGB(const CameraSensor::Matrix& m, int n, bool clip) : n(n), clip(clip)
    {
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < n; ++c)
                coefficients[r * 4 + c] = float(m(r, c));
    }

    void tile(const TileBuffers& t) const
    {
        if (n == 4)
            tileOf<4>(t);
        else
            tileOf<3>(t);
    }

    // With no source the matrix works in place on red, green and blue. With one, its columns stand
    // for green, cyan, magenta and yellow in that order, and the target gets the three results.
    static void run(PixelPlane& target, const PixelPlane* source, const CameraSensor::Matrix& m, bool clip,
                    ProgressData* progress)
    {
        const ProgressDataIsolation isolation(progress);
        std::vector<DataChannel*> out;
        for (Channel id : {Red, Green, Blue})
            out.push_back(target.channelReadWrite(id));
        std::vector<const DataChannel*> in(out.begin(), out.end());
        if (source) {
            in.clear();
            for (Channel id : {Green, Cyan, Magenta, Yellow})
                in.push_back(source->channelReadOnly(id));
        }
        const MatrixRGB matrix(m, int(in.size()), clip);
        runOverTiles(out, in, [&matrix](const TileBuffers& t) { matrix.tile(t); }, progress);
        throwIfCanceled(progress);
    }

    // Row r's coefficients at r * 4.
    const float* coefficientRows() const { return coefficients; }

    // One pixel; the colour count fixed, so that the sums unroll. They add in the same order.
    template <int N>
    void pixel(const float* v, float* out) const
    {
        for (int r = 0; r < 3; ++r) {
            float sum = 0.0f;
            for (int c = 0; c < N; ++c)
                sum += coefficients[r * 4 + c] * v[c];
            out[r] = clip ? std::min(std::max(sum, 0.0f), 1.0f) : sum;
        }
    }

private:
    template <int N>
    void tileOf(const TileBuffers& t) const
    {
        float* out[3];
        const float* in[N];
        for (int k = 0; k < 3; ++k)
            out[k] = static_cast<float*>(t.out[k]);
        for (int k = 0; k < N; ++k)
            in[k] = static_cast<const float*>(t.in[k]);
        for (int y = 0; y < t.size.height; ++y)
            for (int x = 0; x < t.size.width; ++x) {
                // A tile's rows lie TileSide samples apart, however narrow the part in use is.
                const std::ptrdiff_t index = std::ptrdiff_t(y) * TileSide + x;
                float v[N];
                for (int c = 0; c < N; ++c)
                    v[c] = in[c][index];
                float result[3];
                pixel<N>(v, result);
                for (int r = 0; r < 3; ++r)
                    out[r][index] = result[r];
            }
    }

    int n;
    bool clip;
    float coefficients[12] = {};
};

// The tone table over float samples limited to [0, 1].
class ProcessingToneCurve : public BaseDataProcessing
{
public:
    // Holds a reference, so the table must outlive the processing.
    explicit ProcessingToneCurve(const raw_1d_table& curve) : curve(curve) {}

    ChannelType argumentType(int index) const override { return index == 0 || index == 1 ? TypeF32 : 0; }

    float sample(float v) const { return curve.Interpolate(unit(v)); }

    void process1(void* dst, const void* s1, const SizeT<int>* size, int) const override
    {
        float* o = static_cast<float*>(dst);
        const float* i = static_cast<const float*>(s1);
        for (int y = 0; y < size->height; ++y) {
            const std::ptrdiff_t row = std::ptrdiff_t(y) * TileSide;
            for (int x = 0; x < size->width; ++x)
                o[row + x] = sample(i[row + x]);
        }
    }

    const raw_1d_table& curve;
};

// The encoding through its own 4096-interval table, to 16 bits. The tile kernel runs on worker
// threads, which must not throw halfway through a plane: samples outside the table are limited
// to it (NaN to 0) instead of raising the table's range error.
class ProcessingGamma : public BaseDataProcessing
{
public:
    // Filled once here; the worker threads then only read it.
    explicit ProcessingGamma(const raw_1d_function& encoding) : gammaTable(4096) { gammaTable.Initialize(encoding); }

    ChannelType argumentType(int index) const override
    {
        if (index == 0)
            return TypeU16;
        return index == 1 ? TypeF32 : 0;
    }

    // The inner limit keeps the lookup inside the table, the outer one keeps the product within 16
    // bits. The cast truncates: 0.5 becomes 32767.
    uint16_t sample(float v) const { return uint16_t(unit(gammaTable.Interpolate(unit(v))) * 65535.0f); }
    const raw_1d_table& table() const { return gammaTable; }

    void process1(void* dst, const void* s1, const SizeT<int>* size, int) const override
    {
        uint16_t* o = static_cast<uint16_t*>(dst);
        const float* i = static_cast<const float*>(s1);
        for (int y = 0; y < size->height; ++y) {
            const std::ptrdiff_t row = std::ptrdiff_t(y) * TileSide;
            for (int x = 0; x < size->width; ++x)
                o[row + x] = sample(i[row + x]);
        }
    }

    raw_1d_table gammaTable;
};

// Every colour channel through `op` into a new plane of `type` (alpha set to `opaque`,
// other channels as the new plane makes them), which then replaces the plane.
void mapColours(PixelPlane& plane, const BaseDataProcessing& op, ChannelType type, const void* opaque,
                ProgressData* progress)
{
    // The sample type may change, so the results go to a new plane; the old one is untouched until
    // the swap and survives a cancelled run.
    PixelPlane mapped(plane.channelSet(FilterAll), type, plane.size(), {});
    const ChannelSet colours = plane.channelSet(FilterColor);
    const ProgressDataIsolation isolation(progress);
    for (Channel id : colours) {
        if (progress)
            progress->setComplexity(1.0 / colours.count());
        processTiles(op, *mapped.channelWriteOnly(id), *plane.channelReadOnly(id), progress);
        throwIfCanceled(progress);
    }
    // `opaque` must point to a value of `type`, such as 1.0f for float or 65535 for 16 bits.
    if (mapped.hasChannel(Alpha))
        mapped.channelWriteOnly(Alpha)->fillRect(RectT<int>(mapped.size()), opaque);
    plane.swap(mapped);
}

// The IEC 61966-2-1 decoding with the threshold 0.03928 the Lab helpers keep.
float decodeSrgb(unsigned short v)
{
    const float c = float(v) / 65535.0f;
    // double(2.4f) is not exactly 2.4, so writing 2.4 instead would change the last digits. Values
    // of v up to 2574 take the straight part.
    return c > 0.03928f ? float(std::pow(double((c + 0.055f) / 1.055f), double(2.4f))) : c / 12.92f;
}

// A cube root, with a straight line near 0. An input of 0 gives 0.13793103, which is 16/116, so
// RGBtoLAB gets L = 0 for black.
float labF(float t)
{
    return t > 0.008856f ? float(std::pow(double(t), double(1.0f / 3.0f))) : 7.787f * t + 0.13793103f;
}

// Undoes labF. The limit is tested on the cube, and a negative t has a negative cube and so takes
// the line.
float labG(float t)
{
    const float cube = t * t * t;
    return cube > 0.008856f ? cube : (t - 0.13793103f) / 7.787f;
}

// Encoded and saturated to 16 bits: colours outside sRGB do not fit, and wrapping would turn
// them into unrelated ones.
unsigned short encodeSrgb(float c)
{
    // Negative input and NaN take the straight branch, so pow never gets a negative base; the
    // limit below then makes them 0.
    c = c > 0.00304f ? float(1.055f * std::pow(double(c), double(1.0f / 2.4f)) - 0.055f) : 12.92f * c;
    return (unsigned short)(unit(c) * 65535.0f);
}

CameraSensor::Matrix toProPhoto(const CameraSensor::Matrix& cameraToPcs)
{
    // The right factor acts first: camera to PCS, then PCS to ProPhoto. The product keeps one
    // column per camera colour.
    return ColorSpace_ProPhoto::Get().MatrixFromPCS() * cameraToPcs;
}

CameraSensor::Matrix proPhotoToSrgb()
{
    return ColorSpace_sRGB::Get().MatrixFromPCS() * ColorSpace_ProPhoto::Get().MatrixToPCS();
}

} // namespace

// Four colours need a new plane, as the channel set changes to RGB; fewer are converted in place,
// and more than four leave the plane alone. Nothing is clipped here: values outside [0, 1] survive
// until the tone curve limits them.
void CameraSensor::ConvertToProPhotoRGB(PixelPlane& plane, const Matrix& cameraToPcs, ProgressData* progress)
{
    const unsigned n = plane.channelSet(FilterColor).count();
    if (n > 4)
        return;
    const Matrix M = toProPhoto(cameraToPcs);
    if (n == 4) {
        PixelPlane rgb(ChannelSet::standardChannels(ColorSpaceRGB, true), TypeF32, plane.size(), {});
        MatrixRGB::run(rgb, &plane, M, false, progress);
        plane.swap(rgb);
    } else {
        MatrixRGB::run(plane, nullptr, M, false, progress);
    }
}

void CameraSensor::SetToneCurve(PixelPlane& plane, const raw_1d_table& table, ProgressData* progress)
{
    const float opaque = 1.0f;
    mapColours(plane, ProcessingToneCurve(table), TypeF32, &opaque, progress);
}

// Works in place. ProPhoto holds colours that sRGB cannot, and their results outside [0, 1] are
// clipped here.
void CameraSensor::ConvertFromProPhotoRGB(PixelPlane& plane, ProgressData* progress)
{
    MatrixRGB::run(plane, nullptr, proPhotoToSrgb(), true, progress);
}

// Changes the plane from float to 16 bits, so it has to come last: the earlier steps work on float
// samples.
void CameraSensor::SetGamma(PixelPlane& plane, const raw_1d_function& encoding, ProgressData* progress)
{
    const ProcessingGamma op(encoding);
    const uint16_t opaque = 65535;
    mapColours(plane, op, TypeU16, &opaque, progress);
}

// The tone curve must act on ProPhoto values, since a curve and a matrix cannot change places.
// `share` is the part of the progress one step gets, and it is set anew before each.
void developProPhotoToSrgb16(PixelPlane& plane, const raw_1d_table& toneTable, ProgressData* progress, double share)
{
    RawTiff::Share(progress, share);
    CameraSensor::SetToneCurve(plane, toneTable, progress);
    RawTiff::Share(progress, share);
    CameraSensor::ConvertFromProPhotoRGB(plane, progress);
    RawTiff::Share(progress, share);
    CameraSensor::SetGamma(plane, ColorSpace_sRGB::Get().GammaFunction(), progress);
}

// Runs all stages pixel by pixel, which saves the planes in between and a pass over the memory for
// each stage. Only a float plane whose colours are exactly red, green and blue qualifies.
void developToSrgb16(PixelPlane& plane, const CameraSensor::Matrix& cameraToPcs, const raw_1d_table& toneTable,
                     ProgressData* progress)
{
    const ChannelSet rgb = ChannelSet::standardChannels(ColorSpaceRGB, false);
    if (plane.channelSet(FilterColor) != rgb || plane.colorChannelType() != TypeF32) {
        const ProgressDataIsolation isolation(progress);
        // Gets no progress, so that the three steps after it can fill the whole range at 1/3 each.
        CameraSensor::ConvertToProPhotoRGB(plane, cameraToPcs, nullptr);
        developProPhotoToSrgb16(plane, toneTable, progress, 1.0 / 3);
        return;
    }
    const MatrixRGB camera(toProPhoto(cameraToPcs), 3, false);
    const MatrixRGB srgb(proPhotoToSrgb(), 3, true);
    const ProcessingToneCurve tone(toneTable);
    const ProcessingGamma gamma(ColorSpace_sRGB::Get().GammaFunction());
    PixelPlane developed(plane.channelSet(FilterAll), TypeU16, plane.size(), {});
    std::vector<DataChannel*> out;
    std::vector<const DataChannel*> in;
    for (Channel id : {Red, Green, Blue}) {
        out.push_back(developed.channelWriteOnly(id));
        in.push_back(plane.channelReadOnly(id));
    }
    // The SSE2 row works from the same coefficients and tables as the scalar loop, so a change to
    // how a stage computes must be made there as well.
    const bool sse2 = Simd::InstructionTraits::Current() == Simd::InstructionSetSse2;
    // Bare pointers into the matrices and tables, which stay alive until runOverTiles has
    // returned.
    const OutputStagesSse2::Stages stages = {camera.coefficientRows(), srgb.coefficientRows(), toneTable.Table(),
                                             toneTable.Count(), gamma.table().Table(), gamma.table().Count()};
    const TileKernel kernel = [&](const TileBuffers& t) {
        for (int y = 0; y < t.size.height; ++y) {
            const std::ptrdiff_t row = std::ptrdiff_t(y) * TileSide;
            const float* in[3];
            uint16_t* out[3];
            for (int c = 0; c < 3; ++c) {
                in[c] = static_cast<const float*>(t.in[c]) + row;
                out[c] = static_cast<uint16_t*>(t.out[c]) + row;
            }
            // The scalar loop is the reference and takes the row's end.
            for (int x = sse2 ? OutputStagesSse2::row(stages, in, out, t.size.width) : 0; x < t.size.width; ++x) {
                float v[3], proPhoto[3], toned[3], display[3];
                for (int c = 0; c < 3; ++c)
                    v[c] = in[c][x];
                camera.pixel<3>(v, proPhoto);
                for (int c = 0; c < 3; ++c)
                    toned[c] = tone.sample(proPhoto[c]);
                srgb.pixel<3>(toned, display);
                for (int c = 0; c < 3; ++c)
                    out[c][x] = gamma.sample(display[c]);
            }
        }
    };
    {
        const ProgressDataIsolation isolation(progress);
        runOverTiles(out, in, kernel, progress);
        throwIfCanceled(progress);
    }
    if (developed.hasChannel(Alpha)) {
        const uint16_t opaque = 65535;
        developed.channelWriteOnly(Alpha)->fillRect(RectT<int>(developed.size()), &opaque);
    }
    // Reached only when the run was not cancelled; until here the plane still holds the camera's
    // values.
    plane.swap(developed);
}

// Goes through XYZ in percent, divided by the D65 white of 95.047, 100 and 108.883. For white all
// three ratios are about 1, so L is about 100 while a and b are about 0.
void CameraSensor::RGBtoLAB(LabStruct<float>& lab, const RGBstruct<unsigned short>& rgb)
{
    const float R = decodeSrgb(rgb.r), G = decodeSrgb(rgb.g), B = decodeSrgb(rgb.b);
    const float X = (41.24f * R + 35.76f * G + 18.05f * B) / 95.047f;
    const float Y = (21.26f * R + 71.52f * G + 7.22f * B) / 100.0f;
    const float Z = (1.93f * R + 11.92f * G + 95.05f * B) / 108.883f;
    lab.L = 116.0f * labF(Y) - 16.0f;
    lab.a = 500.0f * (labF(X) - labF(Y));
    lab.b = 200.0f * (labF(Y) - labF(Z));
}

// Undoes RGBtoLAB: L gives fy, and a and b give the distances of fx and fz from it. X, Y and Z are
// on a scale of 1 here, not 100. Lab colours outside sRGB are limited, so they do not survive a
// round trip.
void CameraSensor::LABtoRGB(RGBstruct<unsigned short>& rgb, const LabStruct<float>& lab)
{
    const float fy = (lab.L + 16.0f) / 116.0f;
    const float fx = lab.a / 500.0f + fy;
    const float fz = lab.b / -200.0f + fy;
    const float X = labG(fx) * 95.047f / 100.0f, Y = labG(fy) * 100.0f / 100.0f, Z = labG(fz) * 108.883f / 100.0f;
    rgb.r = encodeSrgb(3.241f * X - 1.5374f * Y - 0.4986f * Z);
    rgb.g = encodeSrgb(-0.9692f * X + 1.876f * Y + 0.0416f * Z);
    rgb.b = encodeSrgb(0.0556f * X - 0.204f * Y + 1.057f * Z);
}

} // namespace Nurvo::Document::FileFormat

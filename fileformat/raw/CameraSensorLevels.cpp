/*
 * Turns raw samples into linear floats relative to the white level, with the histogram and scaling
 * helpers that go with it. BuildLinearizationTable must run before Linearize, which sends each
 * colour channel tile by tile through linearizationLut and subtracts that channel's black.
 * Linearize and AdjustToScale fill a new plane and swap it in at the end, so an exception leaves
 * the old one as it was.
 */
#include "cmm/profile/cProfile.h"
#include "datastorage/channel/TileDescriptor.h"
#include "datastorage/operators/BaseDataProcessing.h"
#include "datastorage/pixel/ProgressData.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/resample/ScaleData.h"
#include "CameraSensor.h"
#include "fileformat/core/FileFormatBase.h"
#include "fileformat/core/FileFormatError.h"
#include "fileformat/raw/PlaneTiles_p.h"
#include "fileformat/raw/RawDevelopment_p.h"
#include "fileformat/raw/RawToneFunction.h"

#include <algorithm>
#include <cmath>

namespace Nurvo::Document::FileFormat {

using namespace DataStorage;

namespace {

constexpr std::size_t kLutSize = 65536;

// One colour channel through the linearisation table, minus the channel's black
// (both over the white level), never below 0. Instances for 16-bit and float
// sources only.
template <ChannelType Type>
class ProcessingLinearize : public BaseDataProcessing
{
public:
    // Keeps only the pointer: the table must outlive the tile run and not be resized during it.
    ProcessingLinearize(const std::vector<float>* lut, float blackNorm) : lut(lut), blackNorm(blackNorm) {}

    ChannelType argumentType(int index) const override
    {
        if (index == 0)
            return TypeF32;
        return index == 1 ? Type : 0;
    }

    void process1(void* dst, const void* s1, const SizeT<int>* size, int) const override
    {
        float* out = static_cast<float*>(dst);
        const auto* in = static_cast<const std::conditional_t<Type == TypeU16, uint16_t, float>*>(s1);
        for (int y = 0; y < size->height; ++y) {
            const std::ptrdiff_t row = std::ptrdiff_t(y) * TileSide;
            for (int x = 0; x < size->width; ++x)
                out[row + x] = std::max(lookUp(in[row + x]) - blackNorm, 0.0f);
        }
    }

    const std::vector<float>* lut;
    float blackNorm;

private:
    float lookUp(uint16_t s) const
    {
        const std::size_t n = lut->size();
        return n ? (*lut)[std::min<std::size_t>(s, n - 1)] : 0.0f;
    }

    // Float samples fall between entries: truncating them would turn data in 0 to
    // 1 black, so they interpolate; NaN counts as 0 and the ends of the table
    // hold beyond it.
    float lookUp(float s) const
    {
        const std::size_t n = lut->size();
        if (n == 0)
            return 0.0f;
        const float top = float(n - 1);
        const float v = std::isnan(s) ? 0.0f : std::min(std::max(s, 0.0f), top);
        const std::size_t i = std::size_t(v);
        if (i + 1 >= n)
            return (*lut)[n - 1];
        // A sample of 10.25 gives entry 10 plus a quarter of the step to entry 11.
        const float f = v - float(i);
        return (*lut)[i] + f * ((*lut)[i + 1] - (*lut)[i]);
    }
};

} // namespace

// The table gets its size here but its samples only from BuildToneCurve, so toneFunction can still
// be replaced before that.
CameraSensor::CameraSensor() : toneFunction(&raw_tone_curve_acr3_default::Get()), toneTable(4096) {}

// Returns the first bin at which the running count reaches 1/256 of total. For 25600 the limit is
// 100: bins of 40, 50 and 30 add up to 40, 90 and 120, so the answer is 2. The result is also 0
// when total is 0 or the limit is never reached.
unsigned int CameraSensor::GetMinimum(const std::vector<unsigned int>& histogram, unsigned int total)
{
    uint64_t count = 0;
    for (std::size_t i = 0; i < histogram.size(); ++i) {
        count += histogram[i];
        if (count * 256 >= total && total != 0)
            return unsigned(i);
    }
    return 0;
}

// The same 1/256 limit, counted from the top bin down. Bins 0 and 1 are not looked at, and if the
// others hold too few samples the last index is returned.
unsigned int CameraSensor::GetMaximum(const std::vector<unsigned int>& histogram, unsigned int total)
{
    if (total == 0 || histogram.size() < 3)
        return 0;
    uint64_t count = 0;
    for (std::size_t i = histogram.size() - 1; i >= 2; --i) {
        count += histogram[i];
        if (count * 256 >= total)
            return unsigned(i);
    }
    return unsigned(histogram.size() - 1);
}

void CameraSensor::BuildLinearizationTable()
{
    // The white level is the divisor of every entry; 0 only comes from a damaged
    // file.
    if (whiteLevel == 0)
        throw FileFormatError(FormatText("Damaged file!"));
    linearizationLut.resize(kLutSize);
    const float scale = 1.0f / float(whiteLevel);
    const std::size_t n = linearizationTable.size();
    // Without a table in the file the index itself is the value: with a white level of 4096, entry
    // 2048 is 0.5 and entry 8192 is 2.0, as nothing is cut at 1. A shorter table repeats its last
    // value up to the end.
    for (std::size_t i = 0; i < kLutSize; ++i)
        linearizationLut[i] = (n ? float(linearizationTable[std::min(i, n - 1)]) : float(i)) * scale;
}

// A partly read plane is kept and only marked incomplete; the flag is never set back here.
void CameraSensor::NoteDataRead(uint64_t read, uint64_t needed)
{
    // A plane of nothing but zeros would pass for a black picture.
    if (read == 0 && needed != 0)
        throw FileFormatError(FormatText("Damaged file!"));
    if (read < needed)
        dataComplete = false;
}

void CameraSensor::BuildToneCurve()
{
    toneTable.Initialize(*toneFunction);
}

void CameraSensor::Linearize(PixelPlane& plane, ProgressData* progress)
{
    const ProgressDataIsolation isolation(progress);
    const ChannelType type = plane.channelType(ChannelNone);
    // Other types, mixed ones included, leave the plane as it is.
    if (type != TypeU16 && type != TypeF32)
        return;
    PixelPlane linear(plane.channelSet(FilterAll), TypeF32, plane.size(), {});
    const ChannelSet colours = plane.channelSet(FilterColor);
    const std::size_t n = colours.count();
    std::size_t k = 0;
    for (Channel id : colours) {
        if (progress)
            progress->setComplexity(1.0 / double(n));
        // Levels go by the colour's position in the channel set; a missing one counts as 0. They
        // are in the units of the table's values: a black of 512 with a white level of 4096 takes
        // off 0.125.
        const float black = k < blackLevels.size() ? float(blackLevels[k]) : 0.0f;
        const float blackNorm = whiteLevel ? black / float(whiteLevel) : 0.0f;
        DataChannel& result = *linear.channelWriteOnly(id);
        const DataChannel& source = *plane.channelReadOnly(id);
        if (type == TypeU16)
            processTiles(ProcessingLinearize<TypeU16>(&linearizationLut, blackNorm), result, source, progress);
        else
            processTiles(ProcessingLinearize<TypeF32>(&linearizationLut, blackNorm), result, source, progress);
        throwIfCanceled(progress);
        ++k;
    }
    plane.swap(linear);
}

void CameraSensor::AdjustToScale(PixelPlane& plane, float scaleH, float scaleV)
{
    // The added half makes the cast to int round: a side of 1001 at 1.5 gives 1502 instead of
    // 1501.
    const float w = float(plane.width()) * scaleH + 0.5f;
    const float h = float(plane.height()) * scaleV + 0.5f;
    // The scales come from the file: a size no plane can hold is a damaged file,
    // not a crash.
    constexpr float kSide = float(1 << 20);
    // The condition is negated as a whole so that NaN scales fail too. 40000 x 30000 passes the
    // side limit but not the area limit of 2^30.
    if (!(w >= 1.0f && h >= 1.0f && w < kSide && h < kSide && double(w) * double(h) < double(1u << 30)))
        throw FileFormatError(FormatText("Damaged file!"));
    const SizeT<int> size{int(w), int(h)};
    const ChannelSet set = plane.channelSet(FilterAll);
    const ChannelType type = plane.channelType(ChannelNone);
    PixelPlane scaled(set, type != 0 ? type : TypeU8, size, plane.profile());
    if (type == 0) // channels of mixed types keep each its own
        for (Channel id : set)
            scaled.addChannel(id, plane.channelType(id));
    for (Channel id : set) {
        if (id > Alpha)
            continue;
        scaleData<Bicubic>(scaled.channelWriteOnly(id), plane.channelReadOnly(id), RectT<int>(size),
                           RectT<int>(plane.size()));
    }
    plane.swap(scaled);
}

} // namespace Nurvo::Document::FileFormat

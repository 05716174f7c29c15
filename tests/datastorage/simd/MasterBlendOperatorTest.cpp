// The master-factor kernels as the operators use them: element for element the operators' own
// rules for the factors they pass, and a layer composited at half opacity through the operator
// framework giving the same image on the SSE2 and on the scalar road.
#include "BlendTestSupport.h"

#include "base/InstructionTraits.h"
#include "datastorage/channel/DenseChannelFixture.h"
#include "datastorage/operators/BlendFactory.h"
#include "datastorage/operators/OperatorSamples_p.h"
#include "datastorage/operators/DataProcessing.h"

#include <array>

using namespace KernelTest;
namespace DS = Nurvo::DataStorage;
namespace Ops = Nurvo::DataStorage::Operators;
using Nurvo::SmartPtr;
using Nurvo::Detail::PointT;
using Nurvo::Detail::RectT;
using Nurvo::Detail::SizeT;

namespace {

// Opacities as the operators hold them after clamping: the factor of blend_ma, and on the
// working type's scale the factor of ipol3_ma.
constexpr float kOpacities[] = {float(1.0 / 255.0), 0.3f, 0.5f, 0.75f, 0.99999994f};

// ---- Images through the operator framework ---------------------------------------------------

constexpr int kWidth = 250, kHeight = 190; // partial tiles at the right and bottom edges

DS::ChannelType channelTypeOf(int which)
{
    return which == 0 ? DS::TypeU8 : which == 1 ? DS::TypeU16 : DS::TypeF32;
}

// A channel of kWidth x kHeight from unit values (integers rounded), uniform tiles shared.
DS::DataChannel channelOf(DS::ChannelType t, const std::vector<double>& unit)
{
    if (t == DS::TypeF32) {
        std::vector<float> v(unit.begin(), unit.end());
        return NurvoTest::denseChannel(kWidth, kHeight, v, t);
    }
    if (t == DS::TypeU16) {
        std::vector<U16> v(unit.size());
        for (std::size_t i = 0; i < v.size(); ++i)
            v[i] = U16(std::lround(unit[i] * 65535.0));
        return NurvoTest::denseChannel(kWidth, kHeight, v, t);
    }
    std::vector<U8> v(unit.size());
    for (std::size_t i = 0; i < v.size(); ++i)
        v[i] = U8(std::lround(unit[i] * 255.0));
    return NurvoTest::denseChannel(kWidth, kHeight, v, t);
}

// Alpha tiles of every kind the tile decision tells apart: transparent, opaque, one middle
// value, and varying values salted with 0 and full. `across` makes the kind follow the tile
// column (else the row), so a bottom and a top alpha meet every pair of kinds.
std::vector<double> alphaUnits(bool across, std::mt19937& random)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<double> v(std::size_t(kWidth) * kHeight);
    const double middle = 0.37;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const int kind = (across ? x / 64 : y / 64) % 4;
            double a = kind == 0 ? 0.0 : kind == 1 ? 1.0 : kind == 2 ? middle : unit(random);
            if (kind == 3 && random() % 6 == 0)
                a = random() % 2 ? 0.0 : 1.0;
            v[std::size_t(y) * kWidth + std::size_t(x)] = a;
        }
    return v;
}

std::vector<double> colourUnits(std::mt19937& random)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<double> v(std::size_t(kWidth) * kHeight);
    for (double& c : v)
        c = unit(random);
    return v;
}

struct Rgba
{
    std::array<DS::DataChannel, 3> colour;
    DS::DataChannel alpha;
};

Rgba makeImage(DS::ChannelType colourType, DS::ChannelType alphaType, bool across, std::mt19937& random)
{
    Rgba image;
    for (DS::DataChannel& c : image.colour)
        c = channelOf(colourType, colourUnits(random));
    image.alpha = channelOf(alphaType, alphaUnits(across, random));
    return image;
}

std::vector<unsigned char> bytesOf(const DS::DataChannel& channel)
{
    std::vector<unsigned char> out(std::size_t(kWidth) * kHeight * std::size_t(channel.elementSize()));
    DS::getData(channel, RectT<int>(0, 0, kWidth, kHeight), out.data(), unsigned(kWidth * channel.elementSize()));
    return out;
}

DS::DataProcessingArgument argumentOf(const DS::DataChannel& channel, PointT<int> offset = {0, 0})
{
    DS::DataProcessingArgument a;
    a.channel = &channel;
    a.offset = offset;
    return a;
}

// The colour channels of `top` composited over `bottom` in place, as the layer combiner does it.
std::array<std::vector<unsigned char>, 3> composite(const Rgba& bottom, const Rgba& top, float opacity, PointT<int> topAt,
                                                    bool scalar)
{
    const ForceScalar road(scalar);
    const DS::ChannelType x1 = bottom.colour[0].type();
    SmartPtr<DS::BaseDataProcessing> blend = DS::GetDataProcessing_blend(x1, x1, x1, top.colour[0].type(), top.alpha.type());
    std::array<std::vector<unsigned char>, 3> out;
    EXPECT_TRUE(blend);
    if (!blend)
        return out;
    blend->setOpacity(opacity);
    for (int c = 0; c < 3; ++c) {
        DS::DataChannel result = bottom.colour[c]; // shares tiles until written
        DS::DataProcessingResult rec;
        rec.channel = &result;
        rec.region = RectT<int>(0, 0, kWidth, kHeight);
        DS::DataProcessing(*blend, rec, argumentOf(result), argumentOf(bottom.alpha), argumentOf(top.colour[c], topAt),
                           argumentOf(top.alpha, topAt), nullptr);
        out[c] = bytesOf(result);
    }
    return out;
}

// For the factors the operators pass (the clamped opacity, the uniform top alpha times it, the
// opacity on the working type's scale), the kernels store what the operators' element loops
// store: the operators' scalar road for these forms is the members' rule (BlendMasterRules_p.h).
void checkOperatorRules(const Member& blend)
{
    const SampleType t1 = blend.sources[0], t2 = blend.sources[2], ta = blend.sources[3];
    const Member& uniform = memberOf(blend0MaMembers(), blend.result, {t1, t1, t2, ta});
    const Member& ipol3 = memberOf(ipol3MaMembers(), blend.result, {t1, t2, ta});
    const Operands ops = makeBlendOperands(4096, t1, t2, ta);
    for (float opacity : kOpacities) {
        const float k = Ops::unitOpacity(opacity);
        SCOPED_TRACE(blend.name + ", opacity " + describe(opacity));
        checkValues(blend, factor(k), kExactNaNPayloads, ops);
        const float top = converted(ops[3].at(100), SampleType::F32).as<float>() * k;
        checkValues(uniform, factor(top), kExactNaNPayloads, ops);
        const Value scaled = converted(valueOf(k), ipol3.factor);
        checkValues(ipol3, factor(scaled), generatedNaNs(ipol3), {ops[0], ops[2], ops[3]});
    }
}

} // namespace

TEST(MasterBlendOperatorTest, KernelsEqualTheOperatorsElementRules)
{
    for (const Member& m : blendMaMembers())
        checkOperatorRules(m);
}

// A layer composited at 50 % opacity through GetDataProcessing_blend and the four-operand engine
// gives the same image whether the pieces go to the kernels or to the scalar loops, for bottoms
// and tops of every sample type, with the top in place and displaced (pieces of every width).
TEST(MasterBlendOperatorTest, LayerAtHalfOpacityIsTheSameWithKernelsOnAndOff)
{
    std::mt19937 random(61);
    for (int bottomType = 0; bottomType < 3; ++bottomType)
        for (int topType = 0; topType < 3; ++topType) {
            const DS::ChannelType xb = channelTypeOf(bottomType), xt = channelTypeOf(topType);
            const DS::ChannelType at = channelTypeOf((bottomType + topType + 1) % 3);
            const Rgba bottom = makeImage(xb, xb, true, random);
            const Rgba top = makeImage(xt, at, false, random);
            for (PointT<int> topAt : {PointT<int>(0, 0), PointT<int>(5, 3), PointT<int>(-16, 9)}) {
                SCOPED_TRACE(::testing::Message() << "bottom " << xb << ", top " << xt << " with alpha " << at << ", top at "
                                                  << topAt.x << ", " << topAt.y);
                const auto kernels = composite(bottom, top, 0.5f, topAt, false);
                const auto scalar = composite(bottom, top, 0.5f, topAt, true);
                for (int c = 0; c < 3; ++c) {
                    ASSERT_EQ(kernels[c].size(), scalar[c].size());
                    const std::size_t es = kernels[c].size() / (std::size_t(kWidth) * kHeight);
                    for (std::size_t i = 0; i < kernels[c].size(); i += es)
                        ASSERT_EQ(std::memcmp(&kernels[c][i], &scalar[c][i], es), 0)
                            << "channel " << c << ", x " << (i / es) % kWidth << ", y " << (i / es) / kWidth;
                }
                EXPECT_NE(kernels[0], bytesOf(bottom.colour[0])) << "the top changed the bottom";
            }
        }
}

// The 8-bit image also against source-over in double precision, the top alpha halved: every
// sample within one and a half steps of the exact composite (the opaque-bottom cases round the
// halved alpha to 8 bits before they interpolate).
TEST(MasterBlendOperatorTest, LayerAtHalfOpacityIsSourceOver)
{
    std::mt19937 random(67);
    const Rgba bottom = makeImage(DS::TypeU8, DS::TypeU8, true, random);
    const Rgba top = makeImage(DS::TypeU8, DS::TypeU8, false, random);
    const auto image = composite(bottom, top, 0.5f, {0, 0}, false);
    const std::vector<unsigned char> ab = bytesOf(bottom.alpha), as = bytesOf(top.alpha);
    for (int c = 0; c < 3; ++c) {
        const std::vector<unsigned char> cb = bytesOf(bottom.colour[c]), cs = bytesOf(top.colour[c]);
        for (std::size_t i = 0; i < cb.size(); ++i) {
            const double fab = ab[i] / 255.0, fas = as[i] / 255.0 * 0.5;
            const double ar = fab + fas - fab * fas;
            const double exact = ar > 0.0 ? ((1.0 - fas) * fab * cb[i] + fas * cs[i]) / ar : cb[i];
            ASSERT_LE(std::fabs(image[c][i] - exact), 1.5) << "channel " << c << ", element " << i;
        }
    }
}

// The same for the three-operand interpolation at 50 %, which the group composition runs on the
// alpha channel.
TEST(MasterBlendOperatorTest, InterpolationAtHalfOpacityIsTheSameWithKernelsOnAndOff)
{
    std::mt19937 random(71);
    for (int r = 0; r < 3; ++r)
        for (int a = 0; a < 3; ++a)
            for (int t = 0; t < 3; ++t) {
                const DS::ChannelType tr = channelTypeOf(r), ta = channelTypeOf(a), tt = channelTypeOf(t);
                const DS::DataChannel start = channelOf(ta, alphaUnits(true, random));
                const DS::DataChannel end = channelOf(ta, colourUnits(random));
                const DS::DataChannel weight = channelOf(tt, alphaUnits(false, random));
                std::vector<unsigned char> bytes[2];
                for (int road = 0; road < 2; ++road) {
                    const ForceScalar scalar(road == 1);
                    SmartPtr<DS::BaseDataProcessing> op = DS::GetDataProcessing_ipol3(tr, ta, ta, tt);
                    ASSERT_TRUE(op);
                    op->setOpacity(0.5f);
                    DS::DataChannel result(SizeT<int>(kWidth, kHeight), tr);
                    DS::DataProcessingResult rec;
                    rec.channel = &result;
                    rec.region = RectT<int>(0, 0, kWidth, kHeight);
                    DS::DataProcessing(*op, rec, argumentOf(start), argumentOf(end, {3, 0}), argumentOf(weight), nullptr);
                    bytes[road] = bytesOf(result);
                }
                ASSERT_EQ(bytes[0], bytes[1]) << "result " << tr << ", a and b " << ta << ", t " << tt;
            }
}

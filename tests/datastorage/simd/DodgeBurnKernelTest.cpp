// The quotients of Color Burn and Color Dodge on the SSE2 road: lanes whose divisor is 0 (a black
// top in Color Burn, a white top in Color Dodge) beside lanes that need their quotient, in one
// step, give the rule's values and raise no division by zero or invalid operation in any lane.

#include "KernelTestSupport.h"

#include "datastorage/blend/DataProcessing_color_burn_impl.h"
#include "datastorage/blend/DataProcessing_color_dodge_impl.h"

#include <cfenv>
#include <cmath>

using namespace KernelTest;
namespace DS = Nurvo::DataStorage;
namespace Simd = Nurvo::DataStorage::Simd;
using Simd::InstructionSetSse2;

namespace {

struct Step
{
    const char* name;
    U8 cb;
    U8 cs[16];
    U8 want[16];
};

// Opaque operands, so that every lane takes the mode's numerator and the final division.
template <class Fn>
void checkStep(const Step& s)
{
    SCOPED_TRACE(s.name);
    alignas(16) U8 x1[16], a1[16], a2[16], d[16];
    alignas(16) float f1[16], fa1[16], f2[16], fa2[16], fd[16];
    for (int i = 0; i < 16; ++i) {
        x1[i] = s.cb;
        a1[i] = a2[i] = 255;
        f1[i] = float(s.cb) / 255.0f;
        f2[i] = float(s.cs[i]) / 255.0f;
        fa1[i] = fa2[i] = 1.0f;
    }
    std::feclearexcept(FE_ALL_EXCEPT);
    Simd::Combiner<InstructionSetSse2, Fn, void, U8, U8, U8, U8, U8>::Eval(KernelSize(16, 1), 1.0f, false, d, x1, a1,
                                                                           s.cs, a2);
    Simd::Combiner<InstructionSetSse2, Fn, void, float, float, float, float, float>::Eval(KernelSize(16, 1), 1.0f,
                                                                                        false, fd, f1, fa1, f2, fa2);
    EXPECT_FALSE(std::fetestexcept(FE_DIVBYZERO | FE_INVALID));
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(int(d[i]), int(s.want[i])) << "lane " << i << ", top " << int(s.cs[i]);
        EXPECT_TRUE(std::isfinite(fd[i])) << "lane " << i << ", top " << int(s.cs[i]);
        EXPECT_GE(fd[i], 0.0f) << "lane " << i;
        EXPECT_LE(fd[i], 1.0f) << "lane " << i;
    }
}

TEST(DodgeBurnKernelTest, ColorBurnBlackTopsBesideQuotients)
{
    const Step steps[] = {
        {"200 over black and others",
         200,
         {0, 0, 0, 0, 0, 50, 100, 200, 255, 255, 255, 255, 10, 20, 30, 40},
         {0, 0, 0, 0, 0, 0, 115, 185, 200, 200, 200, 200, 0, 0, 0, 0}},
        // 0 / 0 where the quotient is not taken.
        {"white over black and others",
         255,
         {0, 1, 128, 255, 0, 1, 128, 255, 0, 1, 128, 255, 0, 1, 128, 255},
         {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255}},
    };
    for (const Step& s : steps)
        checkStep<Simd::ColorBurnFn<InstructionSetSse2>>(s);
}

TEST(DodgeBurnKernelTest, ColorDodgeWhiteTopsBesideQuotients)
{
    const Step steps[] = {
        {"200 under white and others",
         200,
         {255, 50, 0, 255, 255, 50, 0, 255, 255, 50, 0, 255, 255, 50, 0, 255},
         {255, 249, 200, 255, 255, 249, 200, 255, 255, 249, 200, 255, 255, 249, 200, 255}},
        // 0 / 0 where the quotient is not taken.
        {"black under white and others",
         0,
         {255, 0, 128, 255, 255, 0, 128, 255, 255, 0, 128, 255, 255, 0, 128, 255},
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Step& s : steps)
        checkStep<Simd::ColorDodgeFn<InstructionSetSse2>>(s);
}

} // namespace

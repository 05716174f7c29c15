/*
 * Compiles the SSE2 multiplication of samples by one float factor, for nine type pairs: Eval
 * passes k to the shared frame, which broadcasts it once, then calls step per sixteen elements and
 * rule for a row's remainder.
 */
#include "datastorage/simd/BasicKernels.h"
#include "datastorage/simd/KernelFrame_sse2.h"

namespace Nurvo::DataStorage::Simd {

namespace Sse2 {
// Always in single precision: the source as a fraction times k, converted to the destination.
struct mul_ma_
{
    static __m128 broadcast(float k) { return _mm_set1_ps(k); }

    template <class Io, class R, class A>
    static void step(__m128 k, R* d, const A* a)
    {
        // k is not clamped, so integer destinations rely on the conversion saturating: 8-bit 200
        // with k = 2 gives about 1.57, stored as 255.
        store<Io>(d, convert<R>(scaled(convert<float>(load<Io>(a)), k)));
    }

    template <class R, class A>
    static R rule(float k, A a)
    {
        // Takes the plain k; 0 times -1 is stored as +0 here, and step must agree.
        return mul_ma_rule<R>(k, a);
    }
};
} // namespace Sse2

template <class R, class A>
void mul_ma<InstructionSetSse2, void, float, R, A>::Eval(const KernelSize& size, float k, R* d, const A* a)
{
    EvalCoreMaster<InstructionSetSse2, Sse2::mul_ma_>(size, 16, k, d, a);
}

#define NURVO_MUL_MA_MEMBERS(R)                                                                                        \
    template struct mul_ma<InstructionSetSse2, void, float, R, unsigned char>;                                         \
    template struct mul_ma<InstructionSetSse2, void, float, R, unsigned short>;                                        \
    template struct mul_ma<InstructionSetSse2, void, float, R, float>;
NURVO_MUL_MA_MEMBERS(unsigned char)
NURVO_MUL_MA_MEMBERS(unsigned short)
NURVO_MUL_MA_MEMBERS(float)
#undef NURVO_MUL_MA_MEMBERS

} // namespace Nurvo::DataStorage::Simd

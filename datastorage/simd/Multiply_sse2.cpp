/*
 * Multiplies two sources element by element, for any mix of unsigned char, unsigned short and
 * float as source and result types. Eval gives EvalCore the functor mul_, whose step forms
 * products for loaded groups while rule forms one from two single values.
 */
#include "datastorage/simd/BasicKernels.h"
#include "datastorage/simd/KernelFrame_sse2.h"

namespace Nurvo::DataStorage::Simd {

namespace Sse2 {
// Both sources enter the domain of their types, the product is rounded there and converted.
struct mul_
{
    template <class Io, class R, class A, class B>
    static void step(R* d, const A* a, const B* b)
    {
        using W = DomainOf<A, B>;
        // The order fixes the rounding: multiplying in W and converting afterwards can differ from
        // converting the sources to R first.
        store<Io>(d, convert<R>(product(convert<W>(load<Io>(a)), convert<W>(load<Io>(b)))));
    }

    // Has to agree with a lane of step, or equal inputs could give different results depending on
    // which form handled them.
    template <class R, class A, class B>
    static R rule(A a, B b)
    {
        return mul_rule<R>(a, b);
    }
};
} // namespace Sse2

template <class R, class A, class B>
void mul<InstructionSetSse2, void, R, A, B>::Eval(const KernelSize& size, R* d, const A* a, const B* b)
{
    EvalCore<InstructionSetSse2, Sse2::mul_>(size, 16, d, a, b);
}

#define NURVO_MUL_MEMBERS(R, A)                                                                                        \
    template struct mul<InstructionSetSse2, void, R, A, unsigned char>;                                                \
    template struct mul<InstructionSetSse2, void, R, A, unsigned short>;                                               \
    template struct mul<InstructionSetSse2, void, R, A, float>;
#define NURVO_MUL_MEMBERS_OF(R)                                                                                        \
    NURVO_MUL_MEMBERS(R, unsigned char) NURVO_MUL_MEMBERS(R, unsigned short) NURVO_MUL_MEMBERS(R, float)
// The definition of Eval is visible only in this source file, so these 27 instantiations are what
// other files link to.
NURVO_MUL_MEMBERS_OF(unsigned char)
NURVO_MUL_MEMBERS_OF(unsigned short)
NURVO_MUL_MEMBERS_OF(float)
#undef NURVO_MUL_MEMBERS_OF
#undef NURVO_MUL_MEMBERS

} // namespace Nurvo::DataStorage::Simd

/*
 * Multiplies a by the complement of b for SSE2 and instantiates the kernel for the 27 mixes of
 * unsigned char, unsigned short and float; Eval hands size and pointers to EvalCore, with the
 * vector step and the single-element rule bundled in one stateless type.
 */
#include "datastorage/simd/BasicKernels.h"
#include "datastorage/simd/KernelFrame_sse2.h"

namespace Nurvo::DataStorage::Simd {

namespace Sse2 {
// a * (max - b): b's complement is taken in b's own type (exact for integers), then both enter
// the domain as in the multiply.
struct inv_mul_
{
    template <class Io, class R, class A, class B>
    static void step(R* d, const A* a, const B* b)
    {
        using W = DomainOf<A, B>;
        // The complement must come before convert<W>, while b still has its own range: an unsigned
        // char b of 55 becomes 255 - 55 = 200, and only then is it widened to W.
        store<Io>(d, convert<R>(product(convert<W>(load<Io>(a)), convert<W>(complement(load<Io>(b))))));
    }

    template <class R, class A, class B>
    static R rule(A a, B b)
    {
        return inv_mul_rule<R>(a, b);
    }
};
} // namespace Sse2

// This definition has to precede the instantiations below, since an explicit instantiation emits
// only members already defined at that point.
template <class R, class A, class B>
void inv_mul<InstructionSetSse2, void, R, A, B>::Eval(const KernelSize& size, R* d, const A* a, const B* b)
{
    EvalCore<InstructionSetSse2, Sse2::inv_mul_>(size, 16, d, a, b);
}

#define NURVO_INV_MUL_MEMBERS(R, A)                                                                                    \
    template struct inv_mul<InstructionSetSse2, void, R, A, unsigned char>;                                            \
    template struct inv_mul<InstructionSetSse2, void, R, A, unsigned short>;                                           \
    template struct inv_mul<InstructionSetSse2, void, R, A, float>;
#define NURVO_INV_MUL_MEMBERS_OF(R)                                                                                    \
    NURVO_INV_MUL_MEMBERS(R, unsigned char) NURVO_INV_MUL_MEMBERS(R, unsigned short) NURVO_INV_MUL_MEMBERS(R, float)
NURVO_INV_MUL_MEMBERS_OF(unsigned char)
NURVO_INV_MUL_MEMBERS_OF(unsigned short)
NURVO_INV_MUL_MEMBERS_OF(float)
#undef NURVO_INV_MUL_MEMBERS_OF
#undef NURVO_INV_MUL_MEMBERS

} // namespace Nurvo::DataStorage::Simd

/*
 * Compiles the SSE2 sample inversion for the nine pairs of source and destination type: Eval
 * passes inv_ to the shared row loop, which calls step per sixteen elements and rule for a row's
 * remainder.
 */
#include "datastorage/simd/BasicKernels.h"
#include "datastorage/simd/KernelFrame_sse2.h"

namespace Nurvo::DataStorage::Simd {

namespace Sse2 {
// The complement in the source's own type, then converted to the destination's.
struct inv_
{
    template <class Io, class R, class A>
    static void step(R* d, const A* a)
    {
        // Complementing first keeps integer sources exact: 8-bit 55 becomes 200, then converts.
        store<Io>(d, convert<R>(complement(load<Io>(a))));
    }

    template <class R, class A>
    static R rule(A a)
    {
        // Must equal step bit for bit: at width 20, elements 16 to 19 come from here.
        return inv_rule<R>(a);
    }
};
} // namespace Sse2

template <class R, class A>
void inv<InstructionSetSse2, void, R, A>::Eval(const KernelSize& size, R* d, const A* a)
{
    EvalCore<InstructionSetSse2, Sse2::inv_>(size, 16, d, a);
}

#define NURVO_INV_MEMBERS(R)                                                                                           \
    template struct inv<InstructionSetSse2, void, R, unsigned char>;                                                   \
    template struct inv<InstructionSetSse2, void, R, unsigned short>;                                                  \
    template struct inv<InstructionSetSse2, void, R, float>;
NURVO_INV_MEMBERS(unsigned char)
NURVO_INV_MEMBERS(unsigned short)
NURVO_INV_MEMBERS(float)
#undef NURVO_INV_MEMBERS

} // namespace Nurvo::DataStorage::Simd

/*
 * Writes the smaller of two samples for each element of an area, with both source types and the
 * result type chosen separately among unsigned char, unsigned short and float. Eval passes min_ to
 * EvalCore; min_ supplies the same selection in two forms, step on loaded groups and rule on
 * single values.
 */
#include "datastorage/simd/BasicKernels.h"
#include "datastorage/simd/KernelFrame_sse2.h"

namespace Nurvo::DataStorage::Simd {

namespace Sse2 {
// Selection in the domain, then only the selected value is converted.
struct min_
{
    template <class Io, class R, class A, class B>
    static void step(R* d, const A* a, const B* b)
    {
        using W = DomainOf<A, B>;
        // Byte 255 and word 65535 both mean full scale, so raw values of different types cannot be
        // compared; both must be in W first.
        store<Io>(d, convert<R>(minimum(convert<W>(load<Io>(a)), convert<W>(load<Io>(b)))));
    }

    template <class R, class A, class B>
    static R rule(A a, B b)
    {
        return min_rule<R>(a, b);
    }
};
} // namespace Sse2

template <class R, class A, class B>
void min<InstructionSetSse2, void, R, A, B>::Eval(const KernelSize& size, R* d, const A* a, const B* b)
{
    EvalCore<InstructionSetSse2, Sse2::min_>(size, 16, d, a, b);
}

#define NURVO_MIN_MEMBERS(R, A)                                                                                        \
    template struct min<InstructionSetSse2, void, R, A, unsigned char>;                                                \
    template struct min<InstructionSetSse2, void, R, A, unsigned short>;                                               \
    template struct min<InstructionSetSse2, void, R, A, float>;
#define NURVO_MIN_MEMBERS_OF(R)                                                                                        \
    NURVO_MIN_MEMBERS(R, unsigned char) NURVO_MIN_MEMBERS(R, unsigned short) NURVO_MIN_MEMBERS(R, float)
// Three result types times nine source pairs give 27 members; a combination not listed here has no
// Eval to link against.
NURVO_MIN_MEMBERS_OF(unsigned char)
NURVO_MIN_MEMBERS_OF(unsigned short)
NURVO_MIN_MEMBERS_OF(float)
#undef NURVO_MIN_MEMBERS_OF
#undef NURVO_MIN_MEMBERS

} // namespace Nurvo::DataStorage::Simd

// The members of the master-factor kernels: each kernel through its Eval, each rule through the
// operators' row loop of BlendMasterRules.h.
#include "KernelMembers.h"
#include "KernelMembers_impl.h"

#include "datastorage/simd/MasterBlendKernels.h"

namespace KernelTest {

namespace {

namespace Simd = Nurvo::DataStorage::Simd;
using Simd::InstructionSetSse2;

// Gives kernel and rule one untyped signature, so that a test can run either on the same buffers.
// The pointers must hold the types named by the template arguments. The sources are bottom colour,
// bottom alpha, top colour and top alpha; the two bottom sources share the type X1.
template <class R, class X1, class X2, class A2>
struct BlendMa
{
    static void kernel(const KernelSize& z, const Setting& p, void* d, const void* const* s)
    {
        Simd::blend_ma<InstructionSetSse2, void, float, R, X1, X1, X2, A2>::Eval(
            z, p.k.as<float>(), out<R>(d), in<X1>(s, 0), in<X1>(s, 1), in<X2>(s, 2), in<A2>(s, 3));
    }
    static void rule(const KernelSize& z, const Setting& p, void* d, const void* const* s)
    {
        Simd::blend_ma_scalar(z, p.k.as<float>(), out<R>(d), in<X1>(s, 0), in<X1>(s, 1), in<X2>(s, 2), in<A2>(s, 3));
    }
};

// Takes the same four sources as BlendMa, so operand lists fit both families. The factor here
// already is the top alpha; the fourth source only picks the type A2.
template <class R, class X1, class X2, class A2>
struct Blend0Ma
{
    static void kernel(const KernelSize& z, const Setting& p, void* d, const void* const* s)
    {
        Simd::blend_0_ma<InstructionSetSse2, void, float, R, X1, X1, X2, A2>::Eval(
            z, p.k.as<float>(), out<R>(d), in<X1>(s, 0), in<X1>(s, 1), in<X2>(s, 2), in<A2>(s, 3));
    }
    static void rule(const KernelSize& z, const Setting& p, void* d, const void* const* s)
    {
        Simd::blend_0_ma_scalar(z, p.k.as<float>(), out<R>(d), in<X1>(s, 0), in<X1>(s, 1), in<X2>(s, 2), in<A2>(s, 3));
    }
};

// The factor is held in K, the widest of the three source types, and not always in float, so the
// setting must carry a value of that type. The result type R doesn't influence K.
template <class R, class A, class B, class T>
struct Ipol3Ma
{
    using K = Simd::WidestOf3<A, B, T>;
    static void kernel(const KernelSize& z, const Setting& p, void* d, const void* const* s)
    {
        Simd::ipol3_ma<InstructionSetSse2, void, K, R, A, B, T>::Eval(z, p.k.as<K>(), out<R>(d), in<A>(s, 0),
                                                                      in<B>(s, 1), in<T>(s, 2));
    }
    static void rule(const KernelSize& z, const Setting& p, void* d, const void* const* s)
    {
        Simd::ipol3_ma_scalar(z, p.k.as<K>(), out<R>(d), in<A>(s, 0), in<B>(s, 1), in<T>(s, 2));
    }
};

} // namespace

const Members& blendMaMembers()
{
    // Built on the first call and shared afterwards, so references to its members stay valid for
    // the rest of the run.
    static const Members members = membersOf<BlendMa, 4>("blend_ma", &masterNormalBlend);
    return members;
}

const Members& blend0MaMembers()
{
    static const Members members = membersOf<Blend0Ma, 4>("blend_0_ma", &masterNormalBlend);
    return members;
}

const Members& ipol3MaMembers()
{
    // The 4 matches the type parameters R, A, B and T; this kernel has three sources.
    static const Members members = membersOf<Ipol3Ma, 4>("ipol3_ma", &interpolationByWeightedFactor);
    return members;
}

} // namespace KernelTest

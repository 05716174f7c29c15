// The members of the Normal blend at full opacity, the interpolations and the alpha unions: each
// kernel through its Eval, each rule through the operators' row loop of BlendRules.h.
#include "KernelMembers.h"
#include "KernelMembers_impl.h"

#include "datastorage/simd/BlendKernels.h"

namespace KernelTest {

namespace {

namespace Simd = Nurvo::DataStorage::Simd;
using Simd::InstructionSetSse2;

// Four sources but only three source types: bottom colour and bottom alpha (s[0] and s[1]) share
// X1, while top colour and top alpha (s[2] and s[3]) may differ. That is why X1 appears twice in
// the kernel's arguments.
template <class R, class X1, class X2, class A2>
struct Blend0
{
    static void kernel(const KernelSize& z, const Setting&, void* d, const void* const* s)
    {
        Simd::blend_0<InstructionSetSse2, void, R, X1, X1, X2, A2>::Eval(z, out<R>(d), in<X1>(s, 0), in<X1>(s, 1),
                                                                         in<X2>(s, 2), in<A2>(s, 3));
    }
    static void rule(const KernelSize& z, const Setting&, void* d, const void* const* s)
    {
        Simd::blend_0_scalar(z, out<R>(d), in<X1>(s, 0), in<X1>(s, 1), in<X2>(s, 2), in<A2>(s, 3));
    }
};

// t weighs b and the rest of the scale weighs a: for 8-bit a = 10, b = 20, t = 128 the result is
// (20 * 128 + 10 * 127) / 255 = 15.02, stored as 15. Swapping the first two sources therefore
// changes the result.
template <class R, class A, class B, class T>
struct Ipol
{
    static void kernel(const KernelSize& z, const Setting&, void* d, const void* const* s)
    {
        Simd::ipol<InstructionSetSse2, void, R, A, B, T>::Eval(z, out<R>(d), in<A>(s, 0), in<B>(s, 1), in<T>(s, 2));
    }
    static void rule(const KernelSize& z, const Setting&, void* d, const void* const* s)
    {
        Simd::ipol_scalar(z, out<R>(d), in<A>(s, 0), in<B>(s, 1), in<T>(s, 2));
    }
};

// K is never narrower than the domain of a and b; the other tuples have no member and no thunks.
template <class K, class R, class A, class B>
struct IpolMa
{
    // True when joining K with the domain of a and b gives K back. An 8-bit K with a 16-bit a
    // fails, since the joint domain is 16 bits; a 16-bit K over 8-bit operands passes.
    static constexpr bool kMember = std::is_same_v<Simd::DomainOf<K, Simd::DomainOf<A, B>>, K>;
    static void kernel(const KernelSize& z, const Setting& p, void* d, const void* const* s)
    {
        // For a tuple without a member the call is discarded and Eval is not instantiated. The
        // function still exists but leaves d unwritten, so it must not be run for such a tuple.
        if constexpr (kMember)
            Simd::ipol_ma<InstructionSetSse2, void, K, R, A, B>::Eval(z, p.k.as<K>(), out<R>(d), in<A>(s, 0),
                                                                      in<B>(s, 1));
    }
    static void rule(const KernelSize& z, const Setting& p, void* d, const void* const* s)
    {
        if constexpr (kMember)
            Simd::ipol_ma_scalar(z, p.k.as<K>(), out<R>(d), in<A>(s, 0), in<B>(s, 1));
    }
};

template <class R, class A, class B>
struct AlphaBlend
{
    static void kernel(const KernelSize& z, const Setting&, void* d, const void* const* s)
    {
        Simd::alpha_blend<InstructionSetSse2, void, R, A, B>::Eval(z, out<R>(d), in<A>(s, 0), in<B>(s, 1));
    }
    static void rule(const KernelSize& z, const Setting&, void* d, const void* const* s)
    {
        Simd::alpha_blend_scalar(z, out<R>(d), in<A>(s, 0), in<B>(s, 1));
    }
};

// The sources are not interchangeable, because the factor applies to b alone: with k = 0.5, a = 0
// and b = 255 give 128, while a = 255 and b = 0 give 255.
template <class R, class A, class B>
struct AlphaBlendMa
{
    static void kernel(const KernelSize& z, const Setting& p, void* d, const void* const* s)
    {
        Simd::alpha_blend_ma<InstructionSetSse2, void, float, R, A, B>::Eval(z, p.k.as<float>(), out<R>(d), in<A>(s, 0),
                                                                             in<B>(s, 1));
    }
    static void rule(const KernelSize& z, const Setting& p, void* d, const void* const* s)
    {
        Simd::alpha_blend_ma_scalar(z, p.k.as<float>(), out<R>(d), in<A>(s, 0), in<B>(s, 1));
    }
};

} // namespace

const Members& blend0Members()
{
    static const Members members = membersOf<Blend0, 4>("blend_0", &normalBlend);
    return members;
}

const Members& ipolMembers()
{
    static const Members members = membersOf<Ipol, 4>("ipol", &resultAndSources);
    return members;
}

const Members& ipolMaMembers()
{
    // The 4 counts K along with R, A and B, so these members have two sources, unlike the three of
    // ipol, which also passes 4.
    static const Members members = membersOf<IpolMa, 4>("ipol_ma", &interpolationByFactor);
    return members;
}

const Members& alphaBlendMembers()
{
    static const Members members = membersOf<AlphaBlend, 3>("alpha_blend", &resultAndSources);
    return members;
}

const Members& alphaBlendMaMembers()
{
    static const Members members = membersOf<AlphaBlendMa, 3>("alpha_blend_ma", &floatFactorResultAndSources);
    return members;
}

} // namespace KernelTest

// The members of the basic kernels: each kernel through its Eval, each rule through the
// operators' row loop of KernelRules.h.
#include "KernelMembers.h"
#include "KernelMembers_impl.h"

#include "datastorage/simd/BasicKernels.h"

namespace KernelTest {

namespace {

namespace Simd = Nurvo::DataStorage::Simd;
using Simd::InstructionSetSse2;

// Kernel and rule share one signature with untyped buffers, so a caller can run either on the same
// data without knowing R and A; out and in put the types back. The index given to in is the
// operand's place in s and has to agree between the two functions, or they would compute from
// different operands. An instruction set is named on the kernel side only.
template <class R, class A>
struct Inv
{
    static void kernel(const KernelSize& z, const Setting&, void* d, const void* const* s)
    {
        Simd::inv<InstructionSetSse2, void, R, A>::Eval(z, out<R>(d), in<A>(s, 0));
    }
    static void rule(const KernelSize& z, const Setting&, void* d, const void* const* s)
    {
        Simd::inv_scalar(z, out<R>(d), in<A>(s, 0));
    }
};

// The factor is always read as float, whatever R and A are, so its type is no template parameter
// here. Both functions must read it from the same Setting field to stay comparable.
template <class R, class A>
struct MulMa
{
    static void kernel(const KernelSize& z, const Setting& p, void* d, const void* const* s)
    {
        Simd::mul_ma<InstructionSetSse2, void, float, R, A>::Eval(z, p.k.as<float>(), out<R>(d), in<A>(s, 0));
    }
    static void rule(const KernelSize& z, const Setting& p, void* d, const void* const* s)
    {
        Simd::mul_ma_scalar(z, p.k.as<float>(), out<R>(d), in<A>(s, 0));
    }
};

template <class R, class A, class B>
struct Mul
{
    static void kernel(const KernelSize& z, const Setting&, void* d, const void* const* s)
    {
        Simd::mul<InstructionSetSse2, void, R, A, B>::Eval(z, out<R>(d), in<A>(s, 0), in<B>(s, 1));
    }
    static void rule(const KernelSize& z, const Setting&, void* d, const void* const* s)
    {
        Simd::mul_scalar(z, out<R>(d), in<A>(s, 0), in<B>(s, 1));
    }
};

template <class R, class A, class B>
struct InvMul
{
    static void kernel(const KernelSize& z, const Setting&, void* d, const void* const* s)
    {
        Simd::inv_mul<InstructionSetSse2, void, R, A, B>::Eval(z, out<R>(d), in<A>(s, 0), in<B>(s, 1));
    }
    static void rule(const KernelSize& z, const Setting&, void* d, const void* const* s)
    {
        Simd::inv_mul_scalar(z, out<R>(d), in<A>(s, 0), in<B>(s, 1));
    }
};

template <class R, class A, class B>
struct Min
{
    static void kernel(const KernelSize& z, const Setting&, void* d, const void* const* s)
    {
        Simd::min<InstructionSetSse2, void, R, A, B>::Eval(z, out<R>(d), in<A>(s, 0), in<B>(s, 1));
    }
    static void rule(const KernelSize& z, const Setting&, void* d, const void* const* s)
    {
        Simd::min_scalar(z, out<R>(d), in<A>(s, 0), in<B>(s, 1));
    }
};

} // namespace

const Members& invMembers()
{
    // Built on the first call and kept until the program ends, so references to its entries stay
    // valid between tests. The 2 counts the template types of Inv, the result included, not the
    // sources.
    static const Members members = membersOf<Inv, 2>("inv", &resultAndSources);
    return members;
}

const Members& mulMaMembers()
{
    // Inv's two types again, but mul_ma also needs a float factor, hence a different function for
    // the type tuples than in the tables without a factor.
    static const Members members = membersOf<MulMa, 2>("mul_ma", &floatFactorResultAndSources);
    return members;
}

const Members& mulMembers()
{
    static const Members members = membersOf<Mul, 3>("mul", &resultAndSources);
    return members;
}

const Members& invMulMembers()
{
    static const Members members = membersOf<InvMul, 3>("inv_mul", &resultAndSources);
    return members;
}

const Members& minMembers()
{
    static const Members members = membersOf<Min, 3>("min", &resultAndSources);
    return members;
}

} // namespace KernelTest

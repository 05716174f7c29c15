#pragma once

// Every member of the SSE2 kernel families of the pixel operators, with its kernel and its
// element rule (KernelMember.h). Each table is built once, in the family's *KernelMembers.cpp,
// the only place where the members' types are instantiated.

#include "KernelMember.h"

namespace KernelTest {

// BasicKernels.h: inv<R, A>, mul<R, A, B>, mul_ma<float, R, A>, inv_mul<R, A, B>, min<R, A, B>.
const Members& invMembers();
const Members& mulMembers();
const Members& mulMaMembers();
const Members& invMulMembers();
const Members& minMembers();

// BlendKernels.h: blend_0<R, X1, A1, X2, A2> (sources x1, a1, x2, a2), ipol<R, A, B, T>,
// ipol_ma<K, R, A, B> (the 42 members whose K is not narrower than the domain of a and b),
// alpha_blend<R, A, B>, alpha_blend_ma<float, R, A, B>.
const Members& blend0Members();
const Members& ipolMembers();
const Members& ipolMaMembers();
const Members& alphaBlendMembers();
const Members& alphaBlendMaMembers();

// MasterBlendKernels.h: blend_ma<float, R, X1, A1, X2, A2>, blend_0_ma<float, R, X1, A1, X2, A2>
// (sources x1, a1, x2, a2) and ipol3_ma<K, R, A, B, T> (K the widest of a, b and t).
const Members& blendMaMembers();
const Members& blend0MaMembers();
const Members& ipol3MaMembers();

} // namespace KernelTest

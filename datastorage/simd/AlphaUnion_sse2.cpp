/*
 * Explicitly instantiates the SSE2 alpha union kernels, so the Eval bodies from
 * BlendKernels_impl.h are compiled here and callers can link with only the declarations in
 * BlendKernels.h.
 */
#include "datastorage/simd/BlendKernels_impl.h"

// The alpha union members, without and with a master factor, one per type of d, a and b.
namespace Nurvo::DataStorage::Simd {

// The second source type is spelled out and the master factor stays float, the only K that
// alpha_blend_ma is specialised for.
#define NURVO_ALPHA_MEMBERS(R, A)                                                                                      \
    template struct alpha_blend<InstructionSetSse2, void, R, A, unsigned char>;                                        \
    template struct alpha_blend<InstructionSetSse2, void, R, A, unsigned short>;                                       \
    template struct alpha_blend<InstructionSetSse2, void, R, A, float>;                                                \
    template struct alpha_blend_ma<InstructionSetSse2, void, float, R, A, unsigned char>;                              \
    template struct alpha_blend_ma<InstructionSetSse2, void, float, R, A, unsigned short>;                             \
    template struct alpha_blend_ma<InstructionSetSse2, void, float, R, A, float>;
// Three choices of A times the six lines above give 18 instantiations per result type.
#define NURVO_ALPHA_MEMBERS_OF(R)                                                                                      \
    NURVO_ALPHA_MEMBERS(R, unsigned char) NURVO_ALPHA_MEMBERS(R, unsigned short) NURVO_ALPHA_MEMBERS(R, float)
// Three result types make 54, 27 per family; a type dropped here leaves its Eval without a
// definition at link time.
NURVO_ALPHA_MEMBERS_OF(unsigned char)
NURVO_ALPHA_MEMBERS_OF(unsigned short)
NURVO_ALPHA_MEMBERS_OF(float)
#undef NURVO_ALPHA_MEMBERS_OF
#undef NURVO_ALPHA_MEMBERS

} // namespace Nurvo::DataStorage::Simd

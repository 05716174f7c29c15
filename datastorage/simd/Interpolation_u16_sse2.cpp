/*
 * Emits the SSE2 interpolation code for unsigned short results by explicit instantiation, with two
 * nested macros running through unsigned char, unsigned short and float for each operand, which
 * gives 3 x 3 x 3 = 27 members.
 */
#include "datastorage/simd/BlendKernels_impl.h"

// The interpolation members whose result is unsigned short, one per type of a, b and t.
namespace Nurvo::DataStorage::Simd {

// The expansion ends in its own semicolon, so uses of this macro stand side by side without one.
#define NURVO_IPOL_MEMBERS(A, B)                                                                                       \
    template struct ipol<InstructionSetSse2, void, unsigned short, A, B, unsigned char>;                               \
    template struct ipol<InstructionSetSse2, void, unsigned short, A, B, unsigned short>;                              \
    template struct ipol<InstructionSetSse2, void, unsigned short, A, B, float>;
#define NURVO_IPOL_MEMBERS_OF(A)                                                                                       \
    NURVO_IPOL_MEMBERS(A, unsigned char) NURVO_IPOL_MEMBERS(A, unsigned short) NURVO_IPOL_MEMBERS(A, float)
NURVO_IPOL_MEMBERS_OF(unsigned char)
NURVO_IPOL_MEMBERS_OF(unsigned short)
NURVO_IPOL_MEMBERS_OF(float)
#undef NURVO_IPOL_MEMBERS_OF
#undef NURVO_IPOL_MEMBERS

} // namespace Nurvo::DataStorage::Simd

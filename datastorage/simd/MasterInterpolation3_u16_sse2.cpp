#include "datastorage/simd/MasterBlendKernels_impl.h"

// The members of the interpolation by a weight times a master factor whose result is
// unsigned short, one per type of a, b and t; the factor has the widest of the three types.
namespace Nurvo::DataStorage::Simd {

#define NURVO_IPOL3_MA_MEMBER(A, B, T)                                                                                 \
    template struct ipol3_ma<InstructionSetSse2, void, WidestOf3<A, B, T>, unsigned short, A, B, T>;
#define NURVO_IPOL3_MA_MEMBERS(A, B)                                                                                   \
    NURVO_IPOL3_MA_MEMBER(A, B, unsigned char)                                                                         \
    NURVO_IPOL3_MA_MEMBER(A, B, unsigned short)                                                                        \
    NURVO_IPOL3_MA_MEMBER(A, B, float)
#define NURVO_IPOL3_MA_MEMBERS_OF(A)                                                                                   \
    NURVO_IPOL3_MA_MEMBERS(A, unsigned char) NURVO_IPOL3_MA_MEMBERS(A, unsigned short) NURVO_IPOL3_MA_MEMBERS(A, float)
NURVO_IPOL3_MA_MEMBERS_OF(unsigned char)
NURVO_IPOL3_MA_MEMBERS_OF(unsigned short)
NURVO_IPOL3_MA_MEMBERS_OF(float)
#undef NURVO_IPOL3_MA_MEMBERS_OF
#undef NURVO_IPOL3_MA_MEMBERS
#undef NURVO_IPOL3_MA_MEMBER

} // namespace Nurvo::DataStorage::Simd

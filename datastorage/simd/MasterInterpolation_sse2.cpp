#include "datastorage/simd/BlendKernels_impl.h"

// The master interpolation members: the factor is never narrower than the domain of a and b, so
// an 8-bit k comes only with 8-bit a and b, a 16-bit k with integer a and b, a float k with any.
namespace Nurvo::DataStorage::Simd {

#define NURVO_IPOL_MA_MEMBER(K, A, B)                                                                                  \
    template struct ipol_ma<InstructionSetSse2, void, K, unsigned char, A, B>;                                         \
    template struct ipol_ma<InstructionSetSse2, void, K, unsigned short, A, B>;                                        \
    template struct ipol_ma<InstructionSetSse2, void, K, float, A, B>;
#define NURVO_IPOL_MA_MEMBERS_OF(K, A)                                                                                 \
    NURVO_IPOL_MA_MEMBER(K, A, unsigned char) NURVO_IPOL_MA_MEMBER(K, A, unsigned short) NURVO_IPOL_MA_MEMBER(K, A, float)

NURVO_IPOL_MA_MEMBER(unsigned char, unsigned char, unsigned char)
NURVO_IPOL_MA_MEMBER(unsigned short, unsigned char, unsigned char)
NURVO_IPOL_MA_MEMBER(unsigned short, unsigned char, unsigned short)
NURVO_IPOL_MA_MEMBER(unsigned short, unsigned short, unsigned char)
NURVO_IPOL_MA_MEMBER(unsigned short, unsigned short, unsigned short)
NURVO_IPOL_MA_MEMBERS_OF(float, unsigned char)
NURVO_IPOL_MA_MEMBERS_OF(float, unsigned short)
NURVO_IPOL_MA_MEMBERS_OF(float, float)
#undef NURVO_IPOL_MA_MEMBERS_OF
#undef NURVO_IPOL_MA_MEMBER

} // namespace Nurvo::DataStorage::Simd

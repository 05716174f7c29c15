#include "datastorage/simd/BlendKernels_impl.h"

// The Normal blend members whose result is unsigned char, one per bottom type (colour and alpha),
// top colour type and top alpha type.
namespace Nurvo::DataStorage::Simd {

#define NURVO_BLEND_0_MEMBERS(X1, X2)                                                                                  \
    template struct blend_0<InstructionSetSse2, void, unsigned char, X1, X1, X2, unsigned char>;                       \
    template struct blend_0<InstructionSetSse2, void, unsigned char, X1, X1, X2, unsigned short>;                      \
    template struct blend_0<InstructionSetSse2, void, unsigned char, X1, X1, X2, float>;
#define NURVO_BLEND_0_MEMBERS_OF(X1)                                                                                   \
    NURVO_BLEND_0_MEMBERS(X1, unsigned char) NURVO_BLEND_0_MEMBERS(X1, unsigned short) NURVO_BLEND_0_MEMBERS(X1, float)
NURVO_BLEND_0_MEMBERS_OF(unsigned char)
NURVO_BLEND_0_MEMBERS_OF(unsigned short)
NURVO_BLEND_0_MEMBERS_OF(float)
#undef NURVO_BLEND_0_MEMBERS_OF
#undef NURVO_BLEND_0_MEMBERS

} // namespace Nurvo::DataStorage::Simd

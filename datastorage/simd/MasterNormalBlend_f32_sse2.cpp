#include "datastorage/simd/MasterBlendKernels_impl.h"

// The Normal blend members under a master factor whose result is float: one per
// bottom type (colour and alpha), top colour type and top alpha type, with a per-element top
// alpha (blend_ma) and with one top alpha for the piece (blend_0_ma).
namespace Nurvo::DataStorage::Simd {

#define NURVO_BLEND_MA_MEMBERS(X1, X2, A2)                                                                             \
    template struct blend_ma<InstructionSetSse2, void, float, float, X1, X1, X2, A2>;                                  \
    template struct blend_0_ma<InstructionSetSse2, void, float, float, X1, X1, X2, A2>;
#define NURVO_BLEND_MA_MEMBERS_OF(X1, X2)                                                                              \
    NURVO_BLEND_MA_MEMBERS(X1, X2, unsigned char)                                                                      \
    NURVO_BLEND_MA_MEMBERS(X1, X2, unsigned short)                                                                     \
    NURVO_BLEND_MA_MEMBERS(X1, X2, float)
#define NURVO_BLEND_MA_MEMBERS_OVER(X1)                                                                                \
    NURVO_BLEND_MA_MEMBERS_OF(X1, unsigned char) NURVO_BLEND_MA_MEMBERS_OF(X1, unsigned short)                         \
    NURVO_BLEND_MA_MEMBERS_OF(X1, float)
NURVO_BLEND_MA_MEMBERS_OVER(unsigned char)
NURVO_BLEND_MA_MEMBERS_OVER(unsigned short)
NURVO_BLEND_MA_MEMBERS_OVER(float)
#undef NURVO_BLEND_MA_MEMBERS_OVER
#undef NURVO_BLEND_MA_MEMBERS_OF
#undef NURVO_BLEND_MA_MEMBERS

} // namespace Nurvo::DataStorage::Simd

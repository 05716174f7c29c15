#include "datastorage/blend/DataProcessing_lighten_impl.h"
#include "datastorage/simd/CombinerKernels_impl.h"

// The Lighten combiners whose result is unsigned char, and its fused member over one layer's channels.
namespace Nurvo::DataStorage::Simd {

NURVO_COMBINER_MEMBERS_FOR_RESULT(LightenFn<InstructionSetSse2>, unsigned char)
NURVO_COMBINER_UNION_MEMBER(LightenFn<InstructionSetSse2>)

} // namespace Nurvo::DataStorage::Simd

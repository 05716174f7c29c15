// The Screen operators with 8-bit results.
#include "datastorage/blend/CombinerFactory_p.h"
#include "datastorage/blend/DataProcessing_screen_impl.h"
#include "datastorage/operators/FourTypeOperator_impl.h"

NURVO_COMBINER_FACTORY_MEMBERS(ScreenOf, TypeU8)

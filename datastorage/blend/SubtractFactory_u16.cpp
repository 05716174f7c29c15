// The Subtract operators with 16-bit results.
#include "datastorage/blend/CombinerFactory_p.h"
#include "datastorage/blend/DataProcessing_subtract_impl.h"
#include "datastorage/operators/FourTypeOperator_impl.h"

NURVO_COMBINER_FACTORY_MEMBERS(SubtractOf, TypeU16)

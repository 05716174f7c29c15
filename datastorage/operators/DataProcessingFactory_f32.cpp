// The simple operators whose result type is TypeF32.
#include "datastorage/operators/DataProcessingFactory_impl.h"

namespace Nurvo::DataStorage::Operators {

NURVO_OPERATOR_FACTORY_MEMBERS(TypeF32)

} // namespace Nurvo::DataStorage::Operators

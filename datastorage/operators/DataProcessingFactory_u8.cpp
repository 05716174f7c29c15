// The simple operators whose result type is TypeU8.
#include "datastorage/operators/DataProcessingFactory_impl.h"

namespace Nurvo::DataStorage::Operators {

NURVO_OPERATOR_FACTORY_MEMBERS(TypeU8)

} // namespace Nurvo::DataStorage::Operators

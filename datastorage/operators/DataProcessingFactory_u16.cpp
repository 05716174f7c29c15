// The simple operators whose result type is TypeU16.
#include "datastorage/operators/DataProcessingFactory_impl.h"

namespace Nurvo::DataStorage::Operators {

NURVO_OPERATOR_FACTORY_MEMBERS(TypeU16)

} // namespace Nurvo::DataStorage::Operators

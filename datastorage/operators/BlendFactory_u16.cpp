// The blend and interpolation operators whose result type is TypeU16.
#include "datastorage/operators/BlendFactory_impl.h"

namespace Nurvo::DataStorage::Operators {

NURVO_BLEND_FACTORY_MEMBERS(TypeU16)

} // namespace Nurvo::DataStorage::Operators

// The blend and interpolation operators whose result type is TypeU8.
#include "datastorage/operators/BlendFactory_impl.h"

namespace Nurvo::DataStorage::Operators {

NURVO_BLEND_FACTORY_MEMBERS(TypeU8)

} // namespace Nurvo::DataStorage::Operators

// The blend and interpolation operators whose result type is TypeF32.
#include "datastorage/operators/BlendFactory_impl.h"

namespace Nurvo::DataStorage::Operators {

NURVO_BLEND_FACTORY_MEMBERS(TypeF32)

} // namespace Nurvo::DataStorage::Operators

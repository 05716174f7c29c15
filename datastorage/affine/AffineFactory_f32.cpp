// The affine transforms and box reducers of float samples.
#include "datastorage/affine/AffineFactory_impl.h"

namespace Nurvo::DataStorage {

NURVO_AFFINE_FACTORY(float)

} // namespace Nurvo::DataStorage

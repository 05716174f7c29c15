// The affine transforms and box reducers of 8-bit samples.
#include "datastorage/affine/AffineFactory_impl.h"

namespace Nurvo::DataStorage {

NURVO_AFFINE_FACTORY(unsigned char)

} // namespace Nurvo::DataStorage

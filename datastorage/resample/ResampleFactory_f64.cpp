// Double-precision instances: only the channel resampler stores doubles.
#include "datastorage/resample/ScaleData_impl.h"

namespace Nurvo::DataStorage {

template struct ResampleDetail::ScaleKernels<double>;

} // namespace Nurvo::DataStorage

#include "TSettings.h"

namespace Nurvo {

template class TSettings<QSettings>;

} // namespace Nurvo

/*
 * Registers both descriptor types with Qt's meta-type system once per process, however often it is
 * called.
 */
#include "AdobeTypes.h"

namespace Nurvo {

void registerAdobeTypes()
{
    static const bool registered = [] {
        qRegisterMetaType<AdobeEnumerated>("AdobeEnumerated");
        qRegisterMetaType<AdobeUntF>("AdobeUntF");
        return true;
    }();
    Q_UNUSED(registered);
}

} // namespace Nurvo

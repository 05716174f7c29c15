#pragma once

#include <QMetaType>
#include <QPair>

namespace Nurvo {

// Values of layered-image descriptors kept in settings: an enumeration (type key, value key)
// and a unit float (unit key, value). Keys are four-character codes, most significant byte
// first. Registered with Qt's meta-type system under the names "AdobeEnumerated" and
// "AdobeUntF" (registerAdobeTypes), which the XML settings format recognises.
using AdobeEnumerated = QPair<quint32, quint32>;
using AdobeUntF = QPair<quint32, double>;

void registerAdobeTypes();

} // namespace Nurvo

#pragma once

#include "base/SmartPtr.h"
#include "datastorage/channel/DataChannel.h"

#include <QMetaType>

namespace Nurvo::Document::FileFormat {

// A data channel held as a metadata value (kinds 12 and 16 of the layered document's value
// records), known to the meta-type system also as "Nurvo::DataStorage::DataChannel::shared_ptr_t".
using NurvoChannelValue = SmartPtr<DataStorage::DataChannel>;

// The meta type id, registered under both names on first use.
int NurvoChannelValueType();

} // namespace Nurvo::Document::FileFormat

Q_DECLARE_METATYPE(Nurvo::SmartPtr<Nurvo::DataStorage::DataChannel>)

#pragma once

#include "datastorage/plane/PixelPlane.h"

#include <QMetaType>

// A plane carried in a QVariant, as metadata values hold it ("rawData" of camera files); the
// type is registered under "Nurvo::DataStorage::PixelPlane" by the first MetaData made.
Q_DECLARE_METATYPE(Nurvo::DataStorage::PixelPlane)

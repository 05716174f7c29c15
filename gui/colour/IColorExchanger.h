#pragma once

#include "datastorage/color/ColorExchange.h"

#include <QObject>

namespace Nurvo::GUI {

// Lets other code ask a widget for the colour at one of its points, through qobject_cast.
class IColorExchanger
{
public:
    virtual ~IColorExchanger() = default;
    // The widget's colour at the widget point (x, y); false when it has none there.
    virtual bool GetColor(int x, int y, DataStorage::ColorExchange& color) const = 0;
};

} // namespace Nurvo::GUI

Q_DECLARE_INTERFACE(Nurvo::GUI::IColorExchanger, "IColorExchanger")

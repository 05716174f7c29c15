#pragma once

#include "datastorage/color/ColorExchange.h"

#include <QMimeData>

namespace Nurvo::DataStorage {

// The carrier of a colour dragged between colour widgets. Receivers accept a drag that offers
// MimeType and take the colour from the carrier object itself (cast_to_ColorExchange), so the
// colour keeps its space and profile exactly; the bytes under MimeType only announce it.
class DragAndDropColorExchange : public QMimeData
{
    Q_OBJECT

public:
    static const char* const MimeType; // "application/nurvo-color-drag&drop"

    explicit DragAndDropColorExchange(const ColorExchange& color);

    const ColorExchange& color() const { return m_color; }

private:
    ColorExchange m_color;
};

// The colour a drag carries, or null when `data` is not a colour carrier (a plain QMimeData
// that merely announces the type included). Valid as long as `data`.
const ColorExchange* cast_to_ColorExchange(const QMimeData* data);

} // namespace Nurvo::DataStorage

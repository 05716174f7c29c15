/*
 * Wraps a copy of a colour in a mime object and recovers it by object type, without parsing bytes.
 */
#include "datastorage/color/DragAndDropColorExchange.h"

#include <QByteArray>
#include <QString>

namespace Nurvo::DataStorage {

const char* const DragAndDropColorExchange::MimeType = "application/nurvo-color-drag&drop";

DragAndDropColorExchange::DragAndDropColorExchange(const ColorExchange& color) : m_color(color)
{
    setData(QString::fromLatin1(MimeType), QByteArray());
}

const ColorExchange* cast_to_ColorExchange(const QMimeData* data)
{
    // qobject_cast also returns null for null data, so callers need no check of their own first.
    const auto* carrier = qobject_cast<const DragAndDropColorExchange*>(data);
    return carrier ? &carrier->color() : nullptr;
}

} // namespace Nurvo::DataStorage

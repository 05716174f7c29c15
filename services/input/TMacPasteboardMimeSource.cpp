/*
 * Forwards each format and data request to the pasteboard and keeps no copy, so the pasteboard
 * must outlive this object.
 */
#include "TMacPasteboardMimeSource.h"

#include "services/platform/TMacPasteboardImpl.h"

TMacPasteboardMimeSource::TMacPasteboardMimeSource(TMacPasteboardImpl* pasteboard) : pasteboard_(pasteboard) {}

QStringList TMacPasteboardMimeSource::formats() const { return pasteboard_->formats(); }

QVariant TMacPasteboardMimeSource::retrieveData(const QString& format, QVariant::Type type) const
{
    return pasteboard_->retrieveData(format, type);
}

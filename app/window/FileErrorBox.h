#pragma once

#include <QString>

class QWidget;

namespace Nurvo {

// The main window's box about a file it could not open or write: the reason as the text (kept as
// the format manager or the caller words it), the file's path as the informative text, the
// warning icon, an Ok button and the program's title; a non-empty `detail` (the system's or a
// library's own words for the failure) is offered under the box's details. Modal; returns when
// it is closed.
void showFileErrorBox(QWidget* parent, const QString& reason, const QString& path, const QString& detail = QString());

} // namespace Nurvo

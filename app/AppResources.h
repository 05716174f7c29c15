#pragma once

#include <QCursor>
#include <QPixmap>

#include <memory>

class QSettings;

namespace Nurvo::App {

// The editor's compiled-in pictures (cursors and drag pictures) live in a static library, so
// their resource is registered on first use.
void ensureResources();
// The colour widgets' eyedropper, hot spot at its centre.
QCursor eyeDropCursor();
// The picture shown while a colour is dragged, loaded once per process.
const QPixmap& draggingPixmap();
// A settings object of its own on the editor's store (native format, user scope, NURVO,
// Palvorine), for widgets that load at construction and save at destruction.
std::unique_ptr<QSettings> editorSettings();

} // namespace Nurvo::App

/*
 * Reports changes of the system clipboard and find buffer as signals and offers their contents as
 * mime data. Both paths synchronise through updatePasteboard, which creates the pasteboards on
 * first need, and the mime object is built lazily and kept on the pasteboard it reads.
 */
#include "TMacPasteboard.h"

#include "services/app/NurvoApplication.h"
#include "TMacPasteboardMimeSource.h"
#include "services/platform/TMacPasteboardImpl.h"

#include <QCoreApplication>
#include <QPointer>

namespace {

TMacPasteboardImpl* pasteboardOf(TMacPasteboard::Mode mode)
{
    return mode == TMacPasteboard::Clipboard ? TMacPasteboardImpl::clipboard() : TMacPasteboardImpl::findBuffer();
}

// Whether the mode's pasteboard changed; creating the pasteboards counts as a change.
bool updatePasteboard(TMacPasteboard::Mode mode)
{
    if (!TMacPasteboardImpl::exist()) {
        TMacPasteboardImpl::createAll();
        return true;
    }
    return pasteboardOf(mode)->synchronize();
}

} // namespace

TMacPasteboard::TMacPasteboard(QObject* parent) : QObject(parent) { TMacPasteboardImpl::watchChanges(this); }

const QMimeData* TMacPasteboard::mimeData(Mode mode) const
{
    // The selection has to be turned away here, since pasteboardOf maps any mode but Clipboard to
    // the find buffer.
    if (mode != Clipboard && mode != FindBuffer)
        return nullptr;
    updatePasteboard(mode);
    TMacPasteboardImpl* pasteboard = pasteboardOf(mode);
    if (!pasteboard->mime) {
        pasteboard->mime = new TMacPasteboardMimeSource(pasteboard);
        pasteboard->mimeIsOwnSource = true;
    }
    return pasteboard->mime;
}

bool TMacPasteboard::event(QEvent* e)
{
    if (e->type() == QEvent::Clipboard) {
        if (updatePasteboard(Clipboard)) {
            emit dataChanged();
            emit changed(Clipboard);
        }
        // If the call above has just created both pasteboards, this one only synchronises, so
        // creation alone does not announce a find buffer change.
        if (updatePasteboard(FindBuffer)) {
            emit findBufferChanged();
            emit changed(FindBuffer);
        }
    }
    return QObject::event(e);
}

void TMacPasteboard::connectNotify(const QMetaMethod&) {}

void TMacPasteboard::ownerDestroyed() {}

TMacPasteboard* NurvoClipboard()
{
    if (auto* app = qobject_cast<NurvoApplication*>(QCoreApplication::instance())) {
        if (!app->clipboard)
            app->clipboard = new TMacPasteboard(app);
        return app->clipboard;
    }
    // Library code also runs under a plain application object (tools, tests): give it a
    // clipboard object of its own rather than a null one.
    static QPointer<TMacPasteboard> fallback;
    // The QPointer turns null when the application object deletes its child, so a later
    // application object in the same process gets a new clipboard object instead of a dangling
    // pointer.
    if (!fallback && QCoreApplication::instance())
        fallback = new TMacPasteboard(QCoreApplication::instance());
    return fallback;
}

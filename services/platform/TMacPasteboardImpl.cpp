/*
 * Reads the system clipboard on demand and counts its changes. QClipboard's signal raises a
 * generation number, and synchronize() compares it with the number it saw last; formats and data
 * are fetched anew through source() at each call. createAll() has to run before the two accessors
 * return anything but null, and a post routine deletes the pair when the application object goes.
 */
#include "services/platform/TMacPasteboardImpl.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMimeData>

namespace {
TMacPasteboardImpl* theClipboard = nullptr;
TMacPasteboardImpl* theFindBuffer = nullptr;

void destroyAll()
{
    delete theClipboard;
    delete theFindBuffer;
    // Null pointers make exist() false again and let createAll() build a new pair.
    theClipboard = nullptr;
    theFindBuffer = nullptr;
}

// Accepts parameters, as in "text/plain;charset=utf-8", but not a longer type name such as
// "text/plainx".
bool isPlainText(const QString& format)
{
    return format == QLatin1String("text/plain") || format.startsWith(QLatin1String("text/plain;"));
}
} // namespace

QClipboard* TMacPasteboardImpl::systemClipboard()
{
    // Without a GUI application there is no window system and so no clipboard.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

TMacPasteboardImpl::TMacPasteboardImpl(bool hasSource, QClipboard::Mode mode)
    : hasSource_(hasSource && systemClipboard()), mode_(mode)
{
    if (hasSource_) {
        // The lambda holds `this` and has no receiver object to end the connection, so the
        // destructor must disconnect it. Changes of other modes, such as the mouse selection, are
        // not counted.
        connection_ = QObject::connect(systemClipboard(), &QClipboard::changed, [this](QClipboard::Mode changed) {
            if (changed == mode_)
                ++generation_;
        });
    }
}

TMacPasteboardImpl::~TMacPasteboardImpl()
{
    QObject::disconnect(connection_);
    // Mime data handed in from outside is not deleted here. If the own source is already gone, the
    // QPointer is null and the delete does nothing.
    if (mimeIsOwnSource)
        delete mime.data();
}

bool TMacPasteboardImpl::synchronize()
{
    if (!hasSource_)
        return false;
    // Several changes between two calls are reported once: generation 5 against a seen 3 gives
    // true, and the next call false.
    const bool changed = generation_ != seenGeneration_;
    seenGeneration_ = generation_;
    if (changed && mime && !mimeIsOwnSource)
        mime = nullptr;
    return changed;
}

const QMimeData* TMacPasteboardImpl::source() const
{
    if (!hasSource_)
        return nullptr;
    QClipboard* clipboard = systemClipboard();
    return clipboard ? clipboard->mimeData(mode_) : nullptr;
}

QStringList TMacPasteboardImpl::formats() const
{
    const QMimeData* data = source();
    if (!data)
        return QStringList();
    QStringList result;
    for (const QString& format : data->formats()) {
        if (!format.isEmpty() && !result.contains(format))
            result.append(format);
    }
    return result;
}

QVariant TMacPasteboardImpl::retrieveData(const QString& format, QVariant::Type) const
{
    if (!hasSource_)
        return QVariant();
    const QMimeData* data = source();
    if (!data)
        return QByteArray();
    if (isPlainText(format) && data->hasText()) {
        QString text = data->text();
        // Pairs go first: replacing single "\r" first would turn "a\r\nb" into two line ends.
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        // Empty text falls through to the raw bytes of the requested format.
        if (!text.isEmpty())
            return text;
    }
    if (data->hasFormat(format))
        return data->data(format);
    return QVariant();
}

bool TMacPasteboardImpl::hasFlavor(const QString& flavor) const
{
    const QMimeData* data = source();
    return data && data->hasFormat(flavor);
}

bool TMacPasteboardImpl::exist() { return theClipboard != nullptr; }

void TMacPasteboardImpl::createAll()
{
    if (theClipboard)
        return;
    theClipboard = new TMacPasteboardImpl(true, QClipboard::Clipboard);
    theFindBuffer = new TMacPasteboardImpl(false, QClipboard::FindBuffer);
    qAddPostRoutine(destroyAll);
}

TMacPasteboardImpl* TMacPasteboardImpl::clipboard() { return theClipboard; }
TMacPasteboardImpl* TMacPasteboardImpl::findBuffer() { return theFindBuffer; }

void TMacPasteboardImpl::watchChanges(QObject* receiver)
{
    if (QClipboard* clipboard = systemClipboard()) {
        // With `receiver` as context the connection ends when it is destroyed. The event is
        // posted, so it is handled later from the event loop.
        QObject::connect(clipboard, &QClipboard::dataChanged, receiver,
                         [receiver] { QCoreApplication::postEvent(receiver, new QEvent(QEvent::Clipboard)); });
    }
}

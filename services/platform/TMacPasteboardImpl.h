#pragma once

#include <QClipboard>
#include <QMetaObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>

class QMimeData;
class QObject;

// One system pasteboard as the clipboard object reads it. On Linux it reads QClipboard's
// clipboard; the find buffer, which Linux lacks, is a pasteboard without a source: no
// formats, no data, never changed. Two process-wide objects exist from first use until the
// application object goes. GUI thread only.
class TMacPasteboardImpl
{
public:
    // `hasSource` false makes the pasteboard without a source.
    TMacPasteboardImpl(bool hasSource, QClipboard::Mode mode);
    ~TMacPasteboardImpl();

    TMacPasteboardImpl(const TMacPasteboardImpl&) = delete;
    TMacPasteboardImpl& operator=(const TMacPasteboardImpl&) = delete;

    bool hasSource() const { return hasSource_; }
    // Whether the contents changed since the last call. A changed pasteboard drops mime data
    // that the program handed in; its own mime source stays.
    bool synchronize();
    QStringList formats() const;
    // Plain text comes as a QString with "\n" line ends; other formats as their bytes; an
    // empty clipboard gives an empty byte array and a missing format an invalid value.
    QVariant retrieveData(const QString& format, QVariant::Type type) const;
    bool hasFlavor(const QString& flavor) const;

    // The mime data handed out for this pasteboard, and whether it is the own source.
    QPointer<QMimeData> mime;
    bool mimeIsOwnSource = false;

    // The process-wide pair: the clipboard and the find buffer.
    static bool exist();
    static void createAll();
    static TMacPasteboardImpl* clipboard();
    static TMacPasteboardImpl* findBuffer();
    // Sends `receiver` a QEvent::Clipboard whenever the system clipboard changes.
    static void watchChanges(QObject* receiver);

private:
    static QClipboard* systemClipboard();
    const QMimeData* source() const;

    bool hasSource_;
    QClipboard::Mode mode_;
    quint64 generation_ = 0;
    quint64 seenGeneration_ = 0;
    QMetaObject::Connection connection_;
};

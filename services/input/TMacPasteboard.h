#pragma once

#include <QObject>

class QMimeData;
class QMetaMethod;

// The application's read-only view of the system clipboard and find buffer. Reached through
// NurvoClipboard(); the work space asks it for the clipboard's contents to detach data that
// refers to it. The program never writes to the clipboard through it. GUI thread only.
class TMacPasteboard : public QObject
{
    Q_OBJECT
public:
    enum Mode { Clipboard = 0, Selection = 1, FindBuffer = 2 };
    Q_ENUM(Mode)

    explicit TMacPasteboard(QObject* parent);

    // The contents of the clipboard or the find buffer; null for the selection. Each mode
    // gives the same object on every call, whose formats follow the pasteboard.
    const QMimeData* mimeData(Mode mode) const;

signals:
    void changed(TMacPasteboard::Mode mode);
    void selectionChanged();
    void findBufferChanged();
    void dataChanged();

protected:
    bool event(QEvent* event) override;
    void connectNotify(const QMetaMethod& signal) override;

private slots:
    void ownerDestroyed();
};

// The application's clipboard object, created on first use as a child of the application.
// Null only when no application object exists.
TMacPasteboard* NurvoClipboard();

#pragma once

#include <QMimeData>

class TMacPasteboardImpl;

// Mime data that always shows a pasteboard's current contents: formats and data are read
// from the pasteboard at each call.
class TMacPasteboardMimeSource : public QMimeData
{
    Q_OBJECT
public:
    explicit TMacPasteboardMimeSource(TMacPasteboardImpl* pasteboard);

    QStringList formats() const override;

protected:
    QVariant retrieveData(const QString& format, QVariant::Type type) const override;

private:
    TMacPasteboardImpl* pasteboard_;
};

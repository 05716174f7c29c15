#pragma once

#include <QTreeView>

namespace Nurvo::Document::FileFormat {

class NurvoFileDialog;

// The dialog's detail page: a flat sortable table. It announces every row it paints, so the
// model reads the image properties of the rows on screen first.
class FileDialogTreeView : public QTreeView
{
    Q_OBJECT

public:
    explicit FileDialogTreeView(QWidget* parent = nullptr);

    void init(NurvoFileDialog* dialog);
    QSize sizeHint() const override;

signals:
    void SendIndex(const QModelIndex& index);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    NurvoFileDialog* dialog = nullptr; // not owned
};

} // namespace Nurvo::Document::FileFormat

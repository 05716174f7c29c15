#pragma once

#include <QListView>

namespace Nurvo::Document::FileFormat {

class NurvoFileDialog;

// The dialog's list page. Keys go to the dialog first; none leaves the view.
class FileDialogListView : public QListView
{
public:
    explicit FileDialogListView(QWidget* parent = nullptr);

    void init(NurvoFileDialog* dialog);
    QSize sizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    NurvoFileDialog* dialog = nullptr; // not owned
};

// The preferred height of the list and detail views: 30 rows, or 300 pixels when rows are
// at most 10 pixels high (no rows at all included).
int FileDialogViewHeight(int rowHeight);

} // namespace Nurvo::Document::FileFormat

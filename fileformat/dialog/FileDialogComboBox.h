#pragma once

#include <QComboBox>
#include <QStringList>

namespace Nurvo::Document::FileFormat {

class FileUrlModel;
class NurvoFileDialog;

// The look-in combo: closed, it shows the folder on view (its path elided in the middle);
// open, that folder's ancestors up to the computer, then the recent folders.
class FileDialogComboBox : public QComboBox
{
public:
    using QComboBox::QComboBox;

    void init(NurvoFileDialog* dialog);
    void showPopup() override;
    // The recent folders; the combo is left showing the dialog's folder alone.
    void setHistory(const QStringList& paths);
    QStringList history() const { return recent; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    FileUrlModel* urlModel = nullptr; // child
    NurvoFileDialog* dialog = nullptr; // not owned
    QStringList recent;
};

} // namespace Nurvo::Document::FileFormat

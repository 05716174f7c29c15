#pragma once

#include <QLineEdit>

namespace Nurvo::Document::FileFormat {

class NurvoFileDialog;

// The file-name field. Every key but Escape stays in it; an Escape it does not use reaches
// the dialog, which closes.
class FileDialogLineEdit : public QLineEdit
{
public:
    explicit FileDialogLineEdit(QWidget* parent = nullptr);

    void init(NurvoFileDialog* dialog);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    NurvoFileDialog* dialog = nullptr; // not owned
};

} // namespace Nurvo::Document::FileFormat

#pragma once

#include "fileformat/dialog/SaveOptionsPanel.h"

class Ui_SaveOptionsBMPClass;

namespace Nurvo::Document::FileFormat {

class FileSaveOptionsBMP;

// The BMP panel: transparency picks 32 or 24 bits per pixel; run-length compression (grey data
// only) and top-down rows exclude each other. BMP files carry no profile.
class SaveOptionsBMP : public SaveOptionsPanel
{
    Q_OBJECT

public:
    explicit SaveOptionsBMP(FileSaveOptionsBMP* record);
    ~SaveOptionsBMP() override;

private slots:
    void on_chAlpha_clicked(bool used);
    void on_chCompress_clicked(bool used);
    void on_chFlip_clicked(bool used);

private:
    FileSaveOptionsBMP* record;
    Ui_SaveOptionsBMPClass* ui;
};

} // namespace Nurvo::Document::FileFormat

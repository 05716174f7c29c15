#pragma once

#include "fileformat/dialog/SaveOptionsPanel.h"

class Ui_SaveOptionsJpegClass;

namespace Nurvo::Document::FileFormat {

class FileSaveOptionsJpeg;

// The JPEG panel: profile, metadata and the quality; JPEG never keeps transparency.
class SaveOptionsJpeg : public SaveOptionsPanel
{
    Q_OBJECT

public:
    explicit SaveOptionsJpeg(FileSaveOptionsJpeg* record);
    ~SaveOptionsJpeg() override;

private slots:
    void on_chProfile_clicked(bool used);
    void on_chExif_clicked(bool used);
    void on_spinBoxQ_valueChanged(int value);

private:
    FileSaveOptionsJpeg* record;
    Ui_SaveOptionsJpegClass* ui;
};

} // namespace Nurvo::Document::FileFormat

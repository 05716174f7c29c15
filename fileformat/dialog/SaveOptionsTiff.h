#pragma once

#include "fileformat/dialog/SaveOptionsPanel.h"

class Ui_SaveOptionsTiffClass;

namespace Nurvo::Document::FileFormat {

class FileSaveOptionsTiff;

// The TIFF panel: besides the feature boxes, compression, byte order and pixel order. It keeps
// the record within the JPEG rules: JPEG only for 8-bit data with no alpha to write, always
// interleaved pixels, strips of a multiple of 16 rows.
class SaveOptionsTiff : public SaveOptionsPanel
{
    Q_OBJECT

public:
    explicit SaveOptionsTiff(FileSaveOptionsTiff* record);
    ~SaveOptionsTiff() override;

private slots:
    void OnCompression(bool checked);
    void OnCompressionJpeg(bool checked);
    void OnEndianChanged(bool checked);
    void OnPlanarChanged(bool checked);
    void on_chAlpha_clicked(bool used);
    void on_chProfile_clicked(bool used);
    void on_chExif_clicked(bool used);
    void on_spinBoxQ_valueChanged(int value);
    void on_spinBoxRPS_valueChanged(int value);

private:
    FileSaveOptionsTiff* record;
    Ui_SaveOptionsTiffClass* ui;
};

} // namespace Nurvo::Document::FileFormat

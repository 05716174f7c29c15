#pragma once

#include "fileformat/dialog/SaveOptionsPanel.h"

class Ui_SaveOptionsPNGClass;

namespace Nurvo::Document::FileFormat {

class FileSaveOptionsPNG;

// The PNG panel: transparency (which decides the colour type), profile, interlacing, the
// resolution chunk and the zlib level.
class SaveOptionsPNG : public SaveOptionsPanel
{
    Q_OBJECT

public:
    explicit SaveOptionsPNG(FileSaveOptionsPNG* record);
    ~SaveOptionsPNG() override;

private slots:
    void on_chAlpha_clicked(bool used);
    void on_chProfile_clicked(bool used);
    void on_chInterlaced_clicked(bool used);
    void on_chResolution_clicked(bool used);
    void on_spinBoxCompr_valueChanged(int value);

private:
    FileSaveOptionsPNG* record;
    Ui_SaveOptionsPNGClass* ui;
};

} // namespace Nurvo::Document::FileFormat

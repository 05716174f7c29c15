/*
 * Declares a panel of four feature boxes whose slots setupUi connects by name, so renaming a slot
 * or its box breaks the link.
 */
#pragma once

#include "fileformat/dialog/SaveOptionsPanel.h"

class Ui_SaveOptionsPSDClass;

namespace Nurvo::Document::FileFormat {

class FileSaveOptionsPSD;

// The PSD and PSB panel: transparency, profile, metadata and layers.
class SaveOptionsPSD : public SaveOptionsPanel
{
    Q_OBJECT

public:
    explicit SaveOptionsPSD(FileSaveOptionsPSD* record);
    ~SaveOptionsPSD() override;

private slots:
    void on_chAlpha_clicked(bool used);
    void on_chProfile_clicked(bool used);
    void on_chExif_clicked(bool used);
    void on_chLayers_clicked(bool used);

private:
    // Edited in place and not deleted by the panel.
    FileSaveOptionsPSD* record;
    Ui_SaveOptionsPSDClass* ui;
};

} // namespace Nurvo::Document::FileFormat

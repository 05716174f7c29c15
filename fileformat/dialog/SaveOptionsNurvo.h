#pragma once

#include "fileformat/dialog/SaveOptionsPanel.h"

class Ui_SaveOptionsNurvoClass;

namespace Nurvo::Document::FileFormat {

class FileSaveOptionsNurvo;

// The layered document's panel: only the profile and the metadata can be left out; layers,
// alpha and the maker's data are always written.
class SaveOptionsNurvo : public SaveOptionsPanel
{
    Q_OBJECT

public:
    explicit SaveOptionsNurvo(FileSaveOptionsNurvo* record);
    ~SaveOptionsNurvo() override;

private slots:
    void on_chProfile_clicked(bool used);
    void on_chExif_clicked(bool used);

private:
    FileSaveOptionsNurvo* record;
    Ui_SaveOptionsNurvoClass* ui;
};

} // namespace Nurvo::Document::FileFormat

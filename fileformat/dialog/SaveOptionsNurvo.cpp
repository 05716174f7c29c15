/*
 * Shows a layered document's save record as two feature boxes and a data description; clicks on
 * either box go on to FeatureClicked with its capability flag.
 */
#include "fileformat/dialog/SaveOptionsNurvo.h"

#include "fileformat/options/FileSaveOptionsNurvo.h"
#include "ui_SaveOptionsNurvo.h"

namespace Nurvo::Document::FileFormat {

SaveOptionsNurvo::SaveOptionsNurvo(FileSaveOptionsNurvo* record_)
    : SaveOptionsPanel(record_)
    , record(record_)
    , ui(new Ui_SaveOptionsNurvoClass)
{
    ui->setupUi(this);
    PrepareFeatureBoxes({{ui->chProfile, CapProfile}, {ui->chExif, CapExif}});
    ui->label->setText(DataDescription(record->colorSpace, record->bitsPerSample, (record->caps & CapAlpha) != 0));
}

SaveOptionsNurvo::~SaveOptionsNurvo()
{
    // Frees only the struct of widget pointers; the widgets are children of the panel and go with
    // it.
    delete ui;
}

void SaveOptionsNurvo::on_chProfile_clicked(bool used)
{
    FeatureClicked({ui->chProfile, CapProfile}, used);
}

void SaveOptionsNurvo::on_chExif_clicked(bool used)
{
    FeatureClicked({ui->chExif, CapExif}, used);
}

} // namespace Nurvo::Document::FileFormat

/*
 * Shows which features a PSD record can keep and lets the user switch each one. The constructor
 * fills the boxes from the record, and every slot passes its box and caps bit to FeatureClicked,
 * which updates the record and emits Attention.
 */
#include "fileformat/dialog/SaveOptionsPSD.h"

#include "fileformat/options/FileSaveOptionsPSD.h"
#include "ui_SaveOptionsPSD.h"

namespace Nurvo::Document::FileFormat {

SaveOptionsPSD::SaveOptionsPSD(FileSaveOptionsPSD* record_)
    : SaveOptionsPanel(record_)
    , record(record_)
    , ui(new Ui_SaveOptionsPSDClass)
{
    ui->setupUi(this);
    PrepareFeatureBoxes({{ui->chAlpha, CapAlpha},
                         {ui->chProfile, CapProfile},
                         {ui->chExif, CapExif},
                         {ui->chLayers, CapLayers}});
    // Alpha is read from caps, not from used, so the text still describes the document after the
    // box is unticked.
    ui->label->setText(DataDescription(record->colorSpace, record->bitsPerSample, (record->caps & CapAlpha) != 0));
}

SaveOptionsPSD::~SaveOptionsPSD()
{
    delete ui;
}

void SaveOptionsPSD::on_chAlpha_clicked(bool used)
{
    FeatureClicked({ui->chAlpha, CapAlpha}, used);
}

void SaveOptionsPSD::on_chProfile_clicked(bool used)
{
    FeatureClicked({ui->chProfile, CapProfile}, used);
}

void SaveOptionsPSD::on_chExif_clicked(bool used)
{
    FeatureClicked({ui->chExif, CapExif}, used);
}

void SaveOptionsPSD::on_chLayers_clicked(bool used)
{
    // Layers lost is its own bit (0x40), not the caps bit.
    FeatureClicked({ui->chLayers, CapLayers}, used);
}

} // namespace Nurvo::Document::FileFormat

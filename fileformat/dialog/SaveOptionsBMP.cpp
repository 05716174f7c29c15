#include "fileformat/dialog/SaveOptionsBMP.h"

#include "fileformat/options/FileSaveOptionsBMP.h"
#include "ui_SaveOptionsBMP.h"

namespace Nurvo::Document::FileFormat {

SaveOptionsBMP::SaveOptionsBMP(FileSaveOptionsBMP* record_)
    : SaveOptionsPanel(record_)
    , record(record_)
    , ui(new Ui_SaveOptionsBMPClass)
{
    ui->setupUi(this);
    // The Profile box stays as the form made it: disabled, since BMP files carry no profile.
    PrepareFeatureBoxes({{ui->chAlpha, CapAlpha}});
    // Run-length compression exists only for the palette (grey) form.
    ui->chCompress->setEnabled(record->palette);
    ui->chCompress->setChecked(record->palette && record->compress);
    ui->chFlip->setChecked(record->flipped);
    ui->label->setText((record->caps & CapAlpha) ? QStringLiteral("RGB 8 (Alpha)") : QStringLiteral("RGB 8"));
}

SaveOptionsBMP::~SaveOptionsBMP()
{
    delete ui;
}

void SaveOptionsBMP::on_chAlpha_clicked(bool used)
{
    FeatureClicked({ui->chAlpha, CapAlpha}, used, [this, used] {
        // Grey data stays in the 8-bit palette form: the writer would take its rows for colour ones.
        if (!record->palette)
            record->bitsPerPixel = used ? 32 : 24;
    });
}

void SaveOptionsBMP::on_chCompress_clicked(bool used)
{
    record->compress = used;
    // RLE8 streams run bottom-up only.
    if (used && ui->chFlip->isChecked()) {
        record->flipped = false;
        ui->chFlip->setChecked(false);
    }
}

void SaveOptionsBMP::on_chFlip_clicked(bool used)
{
    record->flipped = used;
    if (used && ui->chCompress->isChecked()) {
        record->compress = false;
        ui->chCompress->setChecked(false);
    }
}

} // namespace Nurvo::Document::FileFormat

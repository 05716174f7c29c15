/*
 * Shows a JPEG save record in the form's widgets; box clicks go on to FeatureClicked, while
 * quality edits are written to the record at once.
 */
#include "fileformat/dialog/SaveOptionsJpeg.h"

#include "fileformat/options/FileSaveOptionsJpeg.h"
#include "ui_SaveOptionsJpeg.h"

#include <algorithm>

namespace Nurvo::Document::FileFormat {

SaveOptionsJpeg::SaveOptionsJpeg(FileSaveOptionsJpeg* record_)
    : SaveOptionsPanel(record_)
    , record(record_)
    , ui(new Ui_SaveOptionsJpegClass)
{
    ui->setupUi(this);
    PrepareFeatureBoxes({{ui->chProfile, CapProfile}, {ui->chExif, CapExif}});
    // The cap applies while the value is still unsigned, so 4000000000 becomes 100 rather than a
    // negative int. setupUi has already connected the slots by name, so a changed value also
    // reaches on_spinBoxQ_valueChanged.
    ui->spinBoxQ->setValue(int(std::min(record->quality, 100u)));

    QString text;
    // Any value but 1 and 4, such as 3, is labelled RGB.
    switch (record->jpegColorSpace) {
    case 1:
        text = QStringLiteral("Gray 8");
        break;
    case 4:
        text = QStringLiteral("CMYK 8");
        break;
    default:
        text = QStringLiteral("RGB 8");
        break;
    }
    if (record->caps & CapAlpha)
        text += QStringLiteral(" (Alpha)");
    ui->lbColorSpace->setText(text);
}

SaveOptionsJpeg::~SaveOptionsJpeg()
{
    delete ui;
}

void SaveOptionsJpeg::on_chProfile_clicked(bool used)
{
    FeatureClicked({ui->chProfile, CapProfile}, used);
}

void SaveOptionsJpeg::on_chExif_clicked(bool used)
{
    FeatureClicked({ui->chExif, CapExif}, used);
}

void SaveOptionsJpeg::on_spinBoxQ_valueChanged(int value)
{
    record->quality = unsigned(std::clamp(value, 0, 100));
}

} // namespace Nurvo::Document::FileFormat

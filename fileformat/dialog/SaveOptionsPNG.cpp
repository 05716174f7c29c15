/*
 * Edits a PNG save-options record through check boxes and a compression spin box. The constructor
 * copies the record into the widgets; from then on each slot writes its change straight back, so
 * there is no apply step. Transparency and profile go through the base panel's FeatureClicked,
 * which also keeps the lost-features word and emits Attention, while the other slots write plain
 * fields.
 */
#include "fileformat/dialog/SaveOptionsPNG.h"

#include "fileformat/options/FileSaveOptionsPNG.h"
#include "ui_SaveOptionsPNG.h"

#include <algorithm>

namespace Nurvo::Document::FileFormat {

SaveOptionsPNG::SaveOptionsPNG(FileSaveOptionsPNG* record_)
    : SaveOptionsPanel(record_)
    , record(record_)
    , ui(new Ui_SaveOptionsPNGClass)
{
    ui->setupUi(this);
    PrepareFeatureBoxes({{ui->chAlpha, CapAlpha}, {ui->chProfile, CapProfile}});
    ui->chInterlaced->setChecked(record->interlaced);
    ui->chResolution->setChecked(record->writeResolution);
    // A stored level outside 0 to 9 is shown at the nearest end, so 12 appears as 9.
    ui->spinBoxCompr->setValue(std::clamp(record->compression, 0, 9));

    // Described once, from the colour type the record chose; a later Transparency click
    // changes the type the writer uses, not the description of the data.
    const QString depth = QString::number(record->bitDepth);
    switch (record->colorType) {
    case 0:
        ui->label->setText(QStringLiteral("Gray ") + depth);
        break;
    case 2:
        ui->label->setText(QStringLiteral("RGB ") + depth);
        break;
    case 3:
        ui->label->setText(QStringLiteral("Palette ") + depth);
        break;
    case 4:
        ui->label->setText(QStringLiteral("Gray ") + depth + QStringLiteral(" (Alpha)"));
        break;
    case 6:
        ui->label->setText(QStringLiteral("RGB ") + depth + QStringLiteral(" (Alpha)"));
        break;
    default:
        break;
    }
}

SaveOptionsPNG::~SaveOptionsPNG()
{
    delete ui;
}

void SaveOptionsPNG::on_chAlpha_clicked(bool used)
{
    // The colour type is worked out in the follow-up because that runs after SetUsedAlpha;
    // computed earlier, it would rest on the old choice.
    FeatureClicked({ui->chAlpha, CapAlpha}, used, [this] { record->colorType = record->ColorType(); });
}

void SaveOptionsPNG::on_chProfile_clicked(bool used)
{
    FeatureClicked({ui->chProfile, CapProfile}, used);
}

void SaveOptionsPNG::on_chInterlaced_clicked(bool used)
{
    record->interlaced = used;
}

void SaveOptionsPNG::on_chResolution_clicked(bool used)
{
    record->writeResolution = used;
}

void SaveOptionsPNG::on_spinBoxCompr_valueChanged(int value)
{
    record->compression = std::clamp(value, 0, 9);
}

} // namespace Nurvo::Document::FileFormat

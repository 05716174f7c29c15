/*
 * Edits a TIFF save record and keeps its compression, pixel order and strip height consistent
 * while the user switches options. The radio buttons drive the record: checking one emits toggled,
 * and the connected slot writes the field, both during the first fill in the constructor and for
 * later clicks. JPEG also affects planar and the strip limits, which OnCompressionJpeg sets when
 * its button is checked and relaxes when it is unchecked. Switching transparency on can therefore
 * change the compression just by checking another button.
 */
#include "fileformat/dialog/SaveOptionsTiff.h"

#include "fileformat/options/FileSaveOptionsTiff.h"
#include "ui_SaveOptionsTiff.h"

#include <algorithm>

namespace Nurvo::Document::FileFormat {

namespace {

// TIFF Compression codes, and the record's compression masks without and with JPEG.
constexpr unsigned short kNone = 1;
constexpr unsigned short kLZW = 5;
constexpr unsigned short kJPEG = 7;
constexpr unsigned short kDeflate = 8;
constexpr unsigned short kPackBits = 32773;
// The two masks differ only in bit 0x10; on_chAlpha_clicked swaps them to bar or allow JPEG.
constexpr unsigned char kWithoutJPEG = 0x0F;
constexpr unsigned char kWithJPEG = 0x1F;
// JPEG strips hold whole rows of 16-row MCUs.
constexpr int kJpegRows = 16;

} // namespace

SaveOptionsTiff::SaveOptionsTiff(FileSaveOptionsTiff* record_)
    : SaveOptionsPanel(record_)
    , record(record_)
    , ui(new Ui_SaveOptionsTiffClass)
{
    ui->setupUi(this);
    // The division and layers stay as the record set them.
    ui->groupBox_7->hide();

    // Connected before any button is checked below, so that every initial check writes the record.
    for (QRadioButton* b : {ui->radioButtonNone, ui->radioButtonLZW, ui->radioButtonPB, ui->radioButtonDeflate})
        connect(b, SIGNAL(toggled(bool)), this, SLOT(OnCompression(bool)));
    connect(ui->radioButtonJPEG, SIGNAL(toggled(bool)), this, SLOT(OnCompressionJpeg(bool)));
    connect(ui->radioButtonMM, SIGNAL(toggled(bool)), this, SLOT(OnEndianChanged(bool)));
    connect(ui->radioButtonII, SIGNAL(toggled(bool)), this, SLOT(OnEndianChanged(bool)));
    connect(ui->radioButtonContig, SIGNAL(toggled(bool)), this, SLOT(OnPlanarChanged(bool)));
    connect(ui->radioButtonPlanar, SIGNAL(toggled(bool)), this, SLOT(OnPlanarChanged(bool)));

    PrepareFeatureBoxes({{ui->chAlpha, CapAlpha}, {ui->chProfile, CapProfile}, {ui->chExif, CapExif}});
    ui->chLayers->hide();

    // Any stored value other than 0x4D4D is shown as II.
    if (record->byteOrder == 0x4D4D)
        ui->radioButtonMM->setChecked(true);
    else
        ui->radioButtonII->setChecked(true);
    if (record->planar == 1)
        ui->radioButtonContig->setChecked(true);
    else
        ui->radioButtonPlanar->setChecked(true);

    struct Choice
    {
        unsigned short code;
        QRadioButton* button;
    };
    const Choice choices[] = {
        {kNone, ui->radioButtonNone},
        {kLZW, ui->radioButtonLZW},
        {kPackBits, ui->radioButtonPB},
        {kDeflate, ui->radioButtonDeflate},
        {kJPEG, ui->radioButtonJPEG},
    };
    for (const Choice& c : choices)
        c.button->setEnabled(record->compressionMask & FileSaveOptionsTiff::CompressionBit(c.code));

    ui->spinBoxQ->setValue(int(std::min(record->quality, 100u)));
    ui->radioButtonW->setEnabled(record->smallImage);
    // Must come before the compression button is checked, because OnCompressionJpeg may disable
    // strips again when fewer than 16 rows per strip are allowed.
    ui->radioButtonS->setEnabled(record->stripsPossible);

    // The same choice as a save without the panel: a stored one the data cannot take becomes
    // none in the record itself, whichever button is checked already.
    record->FitCompression();
    // Checking the JPEG button here runs OnCompressionJpeg, so a record that starts with JPEG gets
    // its strip limits and pixel order at once. The slots write back the code just matched, so no
    // second button matches.
    for (const Choice& c : choices)
        if (c.code == record->compression)
            c.button->setChecked(true);

    ui->LabelCS->setText(DataDescription(record->colorSpace, record->bitsPerSample, (record->caps & CapAlpha) != 0));
}

SaveOptionsTiff::~SaveOptionsTiff()
{
    delete ui;
}

void SaveOptionsTiff::OnCompression(bool checked)
{
    // A switch between buttons sends toggled from both the one left and the one entered; only the
    // latter may write.
    if (!checked)
        return;
    if (ui->radioButtonNone->isChecked())
        record->compression = kNone;
    else if (ui->radioButtonLZW->isChecked())
        record->compression = kLZW;
    else if (ui->radioButtonPB->isChecked())
        record->compression = kPackBits;
    else if (ui->radioButtonDeflate->isChecked())
        record->compression = kDeflate;
}

void SaveOptionsTiff::OnCompressionJpeg(bool checked)
{
    // Leaving JPEG only relaxes its limits; OnCompression writes the new code for the button
    // taking over. Planar stays 1 until the user picks otherwise.
    if (!checked) {
        ui->radioButtonPlanar->setEnabled(true);
        record->minRowsPerStrip = 1;
        ui->spinBoxRPS->setMinimum(1);
        ui->spinBoxRPS->setSingleStep(1);
        ui->radioButtonS->setEnabled(record->stripsPossible);
        return;
    }
    record->compression = kJPEG;
    // JPEG data is always interleaved.
    record->planar = 1;
    // Emits nothing if already checked, which is why planar is also written directly above.
    ui->radioButtonContig->setChecked(true);
    ui->radioButtonPlanar->setEnabled(false);
    record->minRowsPerStrip = kJpegRows;
    // Below 16 rows not even one MCU row fits in a strip, so strips are not offered.
    if (unsigned(record->maxRowsPerStrip) < unsigned(kJpegRows)) {
        ui->radioButtonS->setEnabled(false);
    } else {
        ui->radioButtonS->setEnabled(record->stripsPossible);
        // The nearest multiple of 16, within the strip limits.
        unsigned int rows = (unsigned(record->rowsPerStrip) + 8) & ~15u;
        // With a maximum of 256, 100 rows give 108 and then 96, 20 give 16, and 5 give 0, which
        // the lower limit raises to 16.
        rows = std::clamp(rows, unsigned(record->minRowsPerStrip), unsigned(record->maxRowsPerStrip));
        record->rowsPerStrip = int(rows);
        ui->spinBoxRPS->setValue(int(rows));
    }
    ui->spinBoxRPS->setSingleStep(kJpegRows);
    ui->spinBoxRPS->setMinimum(kJpegRows);
}

void SaveOptionsTiff::OnEndianChanged(bool checked)
{
    if (checked)
        record->byteOrder = ui->radioButtonMM->isChecked() ? 0x4D4D : 0x4949;
}

void SaveOptionsTiff::OnPlanarChanged(bool checked)
{
    if (checked)
        record->planar = ui->radioButtonContig->isChecked() ? 1 : 2;
}

void SaveOptionsTiff::on_chAlpha_clicked(bool used)
{
    FeatureClicked({ui->chAlpha, CapAlpha}, used, [this, used] {
        if (used) {
            // JPEG keeps no alpha: fall back to the lossless Deflate.
            record->compressionMask = kWithoutJPEG;
            // Checking Deflate below also unchecks JPEG, so the two compression slots write the
            // new code and relax the strip limits.
            ui->radioButtonJPEG->setEnabled(false);
            if (record->compression == kJPEG)
                ui->radioButtonDeflate->setChecked(true);
        } else if (record->bitsPerSample == 8) {
            // Only makes JPEG available again; the compression in use is kept, and 16-bit data
            // does not get here.
            record->compressionMask = kWithJPEG;
            ui->radioButtonJPEG->setEnabled(true);
        }
    });
}

void SaveOptionsTiff::on_chProfile_clicked(bool used)
{
    FeatureClicked({ui->chProfile, CapProfile}, used);
}

void SaveOptionsTiff::on_chExif_clicked(bool used)
{
    FeatureClicked({ui->chExif, CapExif}, used);
}

void SaveOptionsTiff::on_spinBoxQ_valueChanged(int value)
{
    record->quality = unsigned(std::clamp(value, 0, 100));
}

void SaveOptionsTiff::on_spinBoxRPS_valueChanged(int value)
{
    // With limits of 16 and 64, an entry of 8 stores 16 and one of 200 stores 64.
    const unsigned int rows = unsigned(value);
    if (rows < unsigned(record->minRowsPerStrip))
        record->rowsPerStrip = record->minRowsPerStrip;
    else
        record->rowsPerStrip = int(std::min(rows, unsigned(record->maxRowsPerStrip)));
}

} // namespace Nurvo::Document::FileFormat

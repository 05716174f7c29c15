/*
 * Ties feature check boxes to three words of a save record: caps says what the data has, used what
 * the user wants written, lost what the file will drop. A panel calls PrepareFeatureBoxes once its
 * widgets exist, then FeatureClicked for each click, which updates the record first and tells
 * listeners last.
 */
#include "fileformat/dialog/SaveOptionsPanel.h"

#include "datastorage/pixel/Channel.h"
#include "fileformat/core/FileSaveOptionsBase.h"
#include "style/themes/StyleIcons.h"

#include <QCheckBox>

namespace Nurvo::Document::FileFormat {

SaveOptionsPanel::SaveOptionsPanel(FileSaveOptionsBase* record)
    : QWidget(nullptr)
    , baseRecord(record)
{
}

int SaveOptionsPanel::LostBitOf(eBaseCaps cap)
{
    // Layers are the one feature whose lost bit differs from its caps bit.
    return cap == CapLayers ? int(LostLayers) : int(cap);
}

QIcon SaveOptionsPanel::WarningIcon()
{
    return Style::iconByPrefix(QStringLiteral(":/png/Warning"), QSize(-1, -1));
}

void SaveOptionsPanel::PrepareFeatureBoxes(std::initializer_list<FeatureBox> boxes)
{
    // Taken before the loop, since the icons must match the current options and not an earlier
    // lost word.
    const int lost = baseRecord->OptionsToLostFeatures();
    for (const FeatureBox& b : boxes) {
        const bool present = (baseRecord->caps & b.cap) != 0;
        b.box->setEnabled(present);
        b.box->setChecked(present && (baseRecord->used & b.cap) != 0);
        if (lost & LostBitOf(b.cap))
            b.box->setIcon(WarningIcon());
    }
}

void SaveOptionsPanel::FeatureClicked(const FeatureBox& b, bool used, const std::function<void()>& followUp)
{
    switch (b.cap) {
    case CapAlpha:
        baseRecord->SetUsedAlpha(used);
        break;
    case CapProfile:
        baseRecord->SetUsedProfile(used);
        break;
    case CapExif:
        baseRecord->SetUsedExif(used);
        break;
    case CapLayers:
        baseRecord->SetUsedLayers(used);
        break;
    default:
        // The return leaves lost and the icon untouched and emits nothing, also in builds where
        // the assert is compiled out.
        Q_ASSERT_X(false, "SaveOptionsPanel", "not a switchable feature");
        return;
    }
    // For CapLayers this is LostLayers; the caps bit itself would change the wrong place in the
    // lost word.
    const int bit = LostBitOf(b.cap);
    if (used) {
        baseRecord->lost &= ~bit;
        b.box->setIcon(QIcon());
    } else {
        baseRecord->lost |= bit;
        b.box->setIcon(WarningIcon());
    }
    // Runs before the signal, so listeners find the record already adjusted.
    if (followUp)
        followUp();
    emit Attention(baseRecord->lost);
}

QString SaveOptionsPanel::DataDescription(int colorSpace, unsigned int bitsPerSample, bool alpha)
{
    QString text;
    switch (colorSpace) {
    case DataStorage::ColorSpaceGray:
        text = QStringLiteral("Gray ");
        break;
    case DataStorage::ColorSpaceCMYK:
        text = QStringLiteral("CMYK ");
        break;
    case DataStorage::ColorSpaceLab:
        text = QStringLiteral("CIE Lab ");
        break;
    // Any colour space not named above is described as RGB.
    default:
        text = QStringLiteral("RGB ");
        break;
    }
    text += QString::number(bitsPerSample);
    if (alpha)
        text += QStringLiteral(" (Alpha)");
    return text;
}

} // namespace Nurvo::Document::FileFormat

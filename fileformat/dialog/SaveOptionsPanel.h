#pragma once

#include "fileformat/core/FormatTypes.h"

#include <QWidget>

#include <functional>
#include <initializer_list>

class QCheckBox;

namespace Nurvo::Document::FileFormat {

class FileSaveOptionsBase;

// What every save-option panel shares: it edits one save-options record in place (the record
// owns the panel through its `panel` pointer and outlives its use), ties each feature check box
// to a caps bit, a used bit and a lost bit, and reports the record's whole lost-features word
// through `Attention` after the user changed a feature. Panels are parentless until a dialog
// takes them into a layout.
class SaveOptionsPanel : public QWidget
{
    Q_OBJECT

signals:
    void Attention(int lostFeatures);

protected:
    // One feature check box and the caps bit it stands for (CapAlpha, CapProfile, CapExif or
    // CapLayers); the used, lost and setter follow from the bit.
    struct FeatureBox
    {
        QCheckBox* box;
        eBaseCaps cap;
    };

    explicit SaveOptionsPanel(FileSaveOptionsBase* record);

    // Recomputes the record's lost word, then enables and checks each box from caps and used
    // (a box without its feature is disabled and unchecked; `used` stays as stored) and marks
    // the boxes whose feature will be lost with the warning icon.
    void PrepareFeatureBoxes(std::initializer_list<FeatureBox> boxes);
    // The user clicked `box`: writes the used bit, the lost bit and the icon, runs the panel's
    // own follow-up (which may read the new used bit) and emits Attention with the lost word.
    void FeatureClicked(const FeatureBox& box, bool used, const std::function<void()>& followUp = {});

    // The bit of the lost word that a caps bit stands for.
    static int LostBitOf(eBaseCaps cap);
    // The picture on a box whose feature the file will not keep.
    static QIcon WarningIcon();
    // "Gray 8", "RGB 16 (Alpha)", ...: the description of layered data by colour space, bits
    // per sample and whether the document carries alpha.
    static QString DataDescription(int colorSpace, unsigned int bitsPerSample, bool alpha);

private:
    FileSaveOptionsBase* baseRecord;
};

} // namespace Nurvo::Document::FileFormat

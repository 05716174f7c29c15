#pragma once

#include "document/adjustments/AutoLevelsParam.h"

#include <QDialog>

class Ui_ACCOptionsDlg;

namespace Nurvo {
class ISettings;
}

namespace Nurvo::Document {

// The options of the auto colour correction. Every change of a control, and every showing, emits
// parametersChanged() with the record as shown, so the owner can preview; the owner reads the
// record and the save-as-defaults flag after exec() and decides what to keep.
class ACCOptionsDlg : public QDialog
{
    Q_OBJECT

public:
    ACCOptionsDlg(const AutoLevelsParam& params, QWidget* parent, bool showAlgorithms);
    ~ACCOptionsDlg() override;

    const AutoLevelsParam& parameters() const { return m_params; }
    bool saveAsDefaults() const { return m_saveAsDefaults; }

    // Group "Auto" inside the group the owner has opened. Restored clips are held to the dialog's
    // range 0..9.99 (a value that is not a number reads as the default): the store is outside data.
    static void SaveParameters(ISettings& settings, const AutoLevelsParam& params);
    static void RestoreParameters(ISettings& settings, AutoLevelsParam& params);

signals:
    void parametersChanged();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private slots:
    void OnRestoreDefaults();
    void OnParamChanged_Private();
    void OnRbAlgParamChanged(bool on);
    void OnSaveAsDefaults();

private:
    void ShowParams();

    Ui_ACCOptionsDlg* ui;
    AutoLevelsParam m_params;
    bool m_showAlgorithms;
    bool m_saveAsDefaults = false;
};

} // namespace Nurvo::Document

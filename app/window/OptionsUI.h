#pragma once

#include "ui_OptionsUI.h"

#include <QDialog>
#include <QString>

// The preferences dialog. It reads its controls from the settings stores when it opens and
// writes them back only on OK, where the language and the theme also take effect; the main
// window applies the rest once the dialog has closed (PluginUI::showOption).
class OptionsUI : public QDialog, public Ui_OptionsUIClass
{
    Q_OBJECT

public:
    explicit OptionsUI(QWidget* parent);
    ~OptionsUI() override;

public slots:
    void on_btnOk_clicked();
    void on_btnCancel_clicked();
    void on_btnReset_clicked();

private:
    // What the boxes showed at opening: OK re-applies the style only when either changed.
    QString openedTheme;
    double openedScale;
};

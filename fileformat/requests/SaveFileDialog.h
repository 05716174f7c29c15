#pragma once

#include "fileformat/core/FileFormatBase.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QGridLayout;
class QWidget;

namespace Nurvo::DataStorage {
class PixelPlane;
}

namespace Nurvo::Document::FileFormat {

class FileFormatManager;
class NurvoFileDialog;

// One save request of the format manager: a name and a finished save-options record, chosen
// in the system's file dialog (the format's options panel then shows in a small modal dialog)
// or in the own dialog, where the record follows the chosen filter and its panel shows inside
// the dialog on request. Whichever dialog is used, the written format is the one the chosen
// name's suffix names, when it names a format that can save the image.
class SaveFileDialog : public QObject
{
    Q_OBJECT

public:
    struct Answer
    {
        QString fileName; // empty: cancelled
        const FileFormatBase* format = nullptr; // the filter chosen; null: the proposed one
    };
    // Answers every save request instead of a user while set, and no dialog is made. For
    // tests of the requests.
    using TestHook = std::function<Answer(const SaveFileDialog&)>;
    static void setTestHook(TestHook hook);

    // `proposed` is the format to start with; null, or one that cannot save the plane, takes
    // the first format that can. `fileName` may be empty. The plane must outlive the request.
    SaveFileDialog(QWidget* parent, const FileFormatManager* manager, const FileFormatBase* proposed,
                   const QString& folder, const QString& fileName, const DataStorage::PixelPlane& plane,
                   const shared_ptr<MetaData>& meta);
    ~SaveFileDialog() override;

    // True when record() is finished for the chosen name. False leaves the reason in the
    // manager's last error, except for a cancelled options dialog or a format that makes no
    // record.
    bool exec();
    const FileFormatBase::SaveOptionsPtr& record() const { return options; }

    // The record is remade for currentFormat(); its panel leaves the dialog first.
    void OnCodecChanged();
    void HideOptionPanel();
    void ShowOptionsPanel();

    const FileFormatBase* proposed() const { return proposedFormat; }
    const FileFormatBase* format() const { return currentFormat; }
    const QString& folder() const { return startFolder; }
    const QString& fileName() const { return proposedName; }
    bool optionsPanelShown() const { return panelShown; }
    // The formats offered: those that save and take the plane's longer side, in the manager's
    // order; the system dialog gets their filters joined by ";;".
    const std::vector<const FileFormatBase*>& offeredFormats() const { return saveFormats; }
    const QString& systemFilterString() const { return filterString; }
    // The system dialog's proposed full path; empty without a proposed name.
    const QString& systemProposedPath() const { return proposedPath; }
    const std::shared_ptr<NurvoFileDialog>& fileDialog() const { return dialog; }

private slots:
    void OnFilterSelected(const QString& filter);
    void OnFinished(int result);
    void OnButtonOptionsToggled(bool);

private:
    void Init(const QString& folder, const QString& name, unsigned int side);
    // Makes the own dialog show `format`'s filter as its current one.
    void selectFilterOf(const FileFormatBase* format);
    // Steps after a name is chosen; false for no record.
    bool finish(const QString& chosen);
    bool cancel(const QString& error);
    bool showOptionsDialog();
    // Sets panelShown and the options button; the record's panel and the dialog's grid when
    // there is a panel to move, else null.
    QWidget* switchPanelState(bool show, QGridLayout*& grid);

    FileFormatBase::SaveOptionsPtr options;
    std::shared_ptr<NurvoFileDialog> dialog;
    bool useSystemDialog;
    QWidget* parentWidget;
    const FileFormatManager* manager;
    const FileFormatBase* currentFormat;
    const DataStorage::PixelPlane* plane;
    shared_ptr<MetaData> metaData;
    bool panelShown = false;
    QString proposedPath;
    QString filterString;

    const FileFormatBase* proposedFormat;
    QString startFolder;
    QString proposedName;
    std::vector<const FileFormatBase*> saveFormats;
};

} // namespace Nurvo::Document::FileFormat

/*
 * Runs one save request from the offered formats to a finished options record. The constructor
 * filters the manager's formats by the plane's longer side, picks the starting format and, for the
 * own dialog, fills and connects it; exec then gets a name from the test hook, the system dialog
 * or the own dialog, and finish turns it into a format and a record. The current format, the
 * record and the panel inside the dialog have to stay in step, so a change of format goes through
 * OnCodecChanged, which takes the old panel out before the record is replaced.
 */
#include "fileformat/requests/SaveFileDialog.h"
#include "base/EventLoop.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/plane/PixelPlane.h"
#include "document/model/MetaData.h"
#include "fileformat/core/FileFormatManager.h"
#include "fileformat/core/FileSaveOptionsBase.h"
#include "fileformat/dialog/NurvoFileDialog.h"
#include "fileformat/requests/LoadFileDialog.h"
#include "gui/dialogs/WindowHelpers.h"
#include "services/app/NurvoApplication.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QScreen>
#include <QToolButton>

#include <algorithm>

namespace Nurvo::Document::FileFormat {

using namespace DataStorage;

namespace {

// One hook for the whole process. An empty std::function converts to false, so testHook() also
// serves as the question whether a test is answering.
SaveFileDialog::TestHook& testHook()
{
    static SaveFileDialog::TestHook hook;
    return hook;
}

// The overwrite question; on by default and outside the editor's application.
bool confirmOverwrite()
{
    if (auto* app = qobject_cast<NurvoApplication*>(QCoreApplication::instance()))
        return app->settings.value(QStringLiteral("FileFormat/enableRewriteDialog"), true).toBool();
    return true;
}

// The measure compared with a format's MaxSaveSide: a plane of 4000 x 3000 counts as 4000.
unsigned int longerSide(const PixelPlane& plane)
{
    return unsigned(std::max(plane.width(), plane.height()));
}

// The callers put the dot in front themselves, so the format's extension is expected without one.
QString extensionOf(const FileFormatBase* format)
{
    return QString::fromLatin1(format->DefaultExtension());
}

// Null when the dialog's layout is not a grid; switchPanelState then reports no panel to move.
QGridLayout* gridOf(NurvoFileDialog& dialog)
{
    return qobject_cast<QGridLayout*>(dialog.layout());
}

// The text names what the next click does, not the present state.
void labelOptionsButton(QToolButton* button, bool panelShown)
{
    button->setText(panelShown ? FormatText("Hide Options") : FormatText("Show Options"));
    button->setArrowType(panelShown ? Qt::UpArrow : Qt::DownArrow);
}

} // namespace

// The constructor asks for the hook to decide whether a dialog is made, and exec asks again. Set
// or clear it between requests, not between these two steps.
void SaveFileDialog::setTestHook(TestHook hook)
{
    testHook() = std::move(hook);
}

// Keeps the address of the plane, not a copy; exec reads its size, profile and channels again.
SaveFileDialog::SaveFileDialog(QWidget* parent, const FileFormatManager* manager, const FileFormatBase* proposed,
                               const QString& folder, const QString& fileName, const PixelPlane& plane,
                               const shared_ptr<MetaData>& meta)
    : useSystemDialog(useSystemFileDialog())
    , parentWidget(parent)
    , manager(manager)
    , currentFormat(proposed)
    , plane(&plane)
    , metaData(meta)
    , proposedFormat(proposed)
    , startFolder(folder)
    , proposedName(fileName)
{
    // The dialog has to exist before Init, which fills it when there is one and otherwise prepares
    // just the formats and the proposed path.
    if (!useSystemDialog && !testHook())
        dialog = GetFileDialog(parent, this);
    Init(folder, fileName, longerSide(plane));
}

SaveFileDialog::~SaveFileDialog() = default;

void SaveFileDialog::Init(const QString& folder, const QString& name, unsigned int side)
{
    const bool confirm = confirmOverwrite();

    QStringList saveFilters;
    if (manager) {
        for (const FileFormatBase* format : manager->Formats()) {
            // The limit itself is still allowed: with MaxSaveSide 30000, a side of 30000 is
            // offered and 30001 is not.
            if (!(format->BaseCaps() & CapSave) || format->MaxSaveSide() < side)
                continue;
            saveFormats.push_back(format);
            saveFilters << QString::fromLatin1(format->FilterText());
        }
    }
    filterString = saveFilters.join(QStringLiteral(";;"));
    // No format can save this image: exec says so without showing a dialog.
    if (saveFormats.empty()) {
        // A null current format is the mark that exec tests first. Nothing has been connected or
        // made at this point.
        currentFormat = nullptr;
        return;
    }
    // A proposal that cannot save this image gives way to the first format that can.
    if (std::find(saveFormats.begin(), saveFormats.end(), currentFormat) == saveFormats.end())
        currentFormat = saveFormats.front();

    QString proposed;
    if (!name.isEmpty()) {
        // Just the last suffix is replaced: "scan.v2.tif" with the extension "png" becomes
        // "scan.v2.png".
        proposed = QFileInfo(name).completeBaseName() + QLatin1Char('.') + extensionOf(currentFormat);
        proposedPath = QDir(folder).absoluteFilePath(proposed);
    }
    // With the system dialog no record exists yet; finish makes it once the name is known.
    if (!dialog) {
        // Answered by a test: its record stands for the filter chosen, as the own dialog's does.
        if (testHook())
            OnCodecChanged();
        return;
    }

    GUI::fixWindowIcon(dialog.get());
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->buttonOptions()->show();
    dialog->setConfirmOverwrite(confirm);
    dialog->setNameFilters(saveFilters);
    // Selecting the filters selects the first; the proposed format's filter is the one the
    // record and the proposed name belong to.
    selectFilterOf(currentFormat);
    // The folder is set before the name, so that the name is selected within it.
    dialog->setDirectory(folder);
    dialog->selectFile(proposed);
    // Makes the first record. The signals are connected after this, so the setup steps above do
    // not reach this object's slots.
    OnCodecChanged();
    // Queued, so the record and the panel are exchanged after the dialog has finished handling the
    // choice itself.
    connect(dialog.get(), SIGNAL(filterSelected(QString)), this, SLOT(OnFilterSelected(QString)),
            Qt::QueuedConnection);
    // Not queued: the slot runs while the dialog closes, so the panel is out of it before exec
    // goes on with the name.
    connect(dialog.get(), SIGNAL(finished(int)), this, SLOT(OnFinished(int)));
    connect(dialog->buttonOptions(), SIGNAL(clicked(bool)), this, SLOT(OnButtonOptionsToggled(bool)),
            Qt::QueuedConnection);
}

void SaveFileDialog::selectFilterOf(const FileFormatBase* format)
{
    // The dialog takes a filter only from its combo; activating the entry is what a user's
    // choice does, without the filterSelected that would remake the record.
    auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    // The search text has its whitespace simplified to match the combo's entries. A missing combo
    // or entry gives -1 and index 0 is the filter already selected by setNameFilters; both leave
    // the dialog as it is.
    const int index = combo ? combo->findText(QString::fromLatin1(format->FilterText()).simplified()) : -1;
    if (index <= 0 || index == combo->currentIndex())
        return;
    // Setting the index from code does not emit activated, so the signal is invoked by hand. The
    // direct call lets the dialog react before Init sets the folder and name.
    combo->setCurrentIndex(index);
    QMetaObject::invokeMethod(combo, "activated", Qt::DirectConnection, Q_ARG(int, index));
}

void SaveFileDialog::OnCodecChanged()
{
    // Has to come first: the panel is reached through the old record, which is replaced below and
    // deletes its panel.
    HideOptionPanel();
    if (dialog)
        dialog->setDefaultSuffix(extensionOf(currentFormat));
    BaseCapsFlags caps;
    LostFeaturesFlags lost;
    currentFormat->CollectFeatures(*plane, plane->profile(), metaData, caps, lost);
    const ColorSpace space = plane->channelSet(FilterColor | FilterSpecial).colorSpace();
    // A test that answers for the user sees no panel.
    options = testHook() ? currentFormat->CreateNativeSaveOptions(space, plane->colorChannelType(), plane->size(),
                                                                  caps, lost)
                         : currentFormat->CreateSaveOptions(space, plane->colorChannelType(), plane->size(), caps,
                                                            lost);
    // A format may make no record. The notice is then reset with 0, so nothing stays on display
    // from the previous format, and finish later fails on the null record.
    if (!options) {
        if (dialog)
            dialog->OnAttention(0);
        return;
    }
    options->OptionsToLostFeatures();
    if (dialog)
        dialog->OnAttention(options->lost);
}

// Choosing the current format again keeps its record, and with it the settings already made. A
// text that matches no format changes nothing.
void SaveFileDialog::OnFilterSelected(const QString& filter)
{
    for (const FileFormatBase* format : manager->Formats()) {
        if (QString::fromLatin1(format->FilterText()) != filter)
            continue;
        if (format != currentFormat) {
            currentFormat = format;
            OnCodecChanged();
        }
        return;
    }
}

// Runs after acceptance and cancellation alike. It ends the thumbnail work exec enabled and takes
// the panel out, since a panel left as the dialog's child would be deleted with the dialog.
void SaveFileDialog::OnFinished(int)
{
    dialog->fileIconProvider().SetEnableJobContext(false);
    HideOptionPanel();
}

// The button's own checked state is ignored; panelShown decides.
void SaveFileDialog::OnButtonOptionsToggled(bool)
{
    if (panelShown)
        HideOptionPanel();
    else
        ShowOptionsPanel();
}

// Flag and label change even when the record has no panel, so the button still toggles. Null means
// there is nothing to move, and the callers stop there; `grid` is usable just with a non-null
// result.
QWidget* SaveFileDialog::switchPanelState(bool show, QGridLayout*& grid)
{
    if (panelShown == show || !dialog)
        return nullptr;
    panelShown = show;
    labelOptionsButton(dialog->buttonOptions(), show);
    grid = gridOf(*dialog);
    QWidget* panel = options ? options->panel.data() : nullptr;
    return grid ? panel : nullptr;
}

void SaveFileDialog::ShowOptionsPanel()
{
    QGridLayout* grid = nullptr;
    QWidget* panel = switchPanelState(true, grid);
    if (!panel)
        return;

    panel->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    // Measured before the panel joins the grid, so these are the sizes without it.
    const int w = dialog->width();
    const int h = dialog->height();
    const int fh = dialog->frameSize().height();
    // Row 4, across all columns to the right edge.
    grid->addWidget(panel, 4, 0, 1, -1, Qt::AlignLeft);
    grid->setRowStretch(4, 1);
    panel->show();
    panel->adjustSize();
    // Its own height, before the layout squeezes it into the room the dialog has now.
    const int ph = panel->height();
    Nurvo::processEventsWithoutInput();

    // A dialog 500 high with a panel of 180 and a spacing of 6 grows to 686. On a screen with 700
    // available and a frame of 30 the limit is 700 - 30 - 4 = 666, and that is used.
    int height = h + ph + grid->verticalSpacing();
    if (QScreen* screen = panel->screen())
        height = std::min(height, screen->availableGeometry().height() - (fh - h) - 4);
    dialog->resize(w, height);
    // A panel without the notice signal still shows; the connection is simply not made.
    if (panel->metaObject()->indexOfSignal("Attention(int)") >= 0)
        connect(panel, SIGNAL(Attention(int)), dialog.get(), SLOT(OnAttention(int)));
    dialog->update();
}

void SaveFileDialog::HideOptionPanel()
{
    QGridLayout* grid = nullptr;
    QWidget* panel = switchPanelState(false, grid);
    if (!panel)
        return;

    // Read while the panel is still in the layout, because its height is what the dialog gives
    // back below.
    const int w = dialog->width();
    const int h = dialog->height();
    const int ph = panel->height();
    const int s = grid->verticalSpacing();
    // Without this, showing the same panel again would add a second connection and each notice
    // would arrive twice.
    disconnect(panel, nullptr, dialog.get(), nullptr);
    grid->removeWidget(panel);
    // Parentless, the panel stays with its record, which deletes it.
    panel->setParent(nullptr);
    // Reverses the growth in ShowOptionsPanel: 686 - 180 - 6 = 500.
    dialog->resize(w, h - ph - s);
    dialog->update();
}

// The three sources differ just in how they produce the name; an empty one means cancelled, and
// finish handles the rest for all of them.
bool SaveFileDialog::exec()
{
    if (!currentFormat) {
        return cancel(FormatText("No file format can save an image of %1 x %2 pixels.")
                          .arg(plane->width())
                          .arg(plane->height()));
    }

    QString chosen;
    if (testHook()) {
        const Answer answer = testHook()(*this);
        // Stands for a filter choice: the record is remade exactly as OnFilterSelected would do
        // it.
        if (answer.format && answer.format != currentFormat) {
            currentFormat = answer.format;
            OnCodecChanged();
        }
        chosen = answer.fileName;
        // As the own dialog does with a typed name without any dot.
        if (!chosen.isEmpty() && !QFileInfo(chosen).fileName().contains(QLatin1Char('.')))
            chosen += QLatin1Char('.') + extensionOf(currentFormat);
    } else if (useSystemDialog) {
        chosen = QFileDialog::getSaveFileName(parentWidget, FormatText("Save as"), proposedPath, filterString,
                                              nullptr, QFileDialog::Options());
    } else {
        dialog->fileIconProvider().SetEnableJobContext(true);
        // The panel is not in the dialog when it opens, so the button starts with the offer to
        // show it.
        labelOptionsButton(dialog->buttonOptions(), false);
        if (dialog->exec() != QDialog::Accepted)
            return cancel(FormatText("Canceled by user"));
        // An empty selection yields an empty string, which finish treats as cancelled.
        chosen = dialog->selectedFiles().value(0);
    }
    return finish(chosen);
}

bool SaveFileDialog::finish(const QString& chosen)
{
    if (chosen.isEmpty())
        return cancel(FormatText("Canceled by user"));
    const QString path = QFileInfo(chosen).absoluteFilePath();
    // The part after the last dot, empty for a name without one.
    const QString suffix = QFileInfo(path).suffix();
    const unsigned int side = longerSide(*plane);

    // A suffix that names a saving format decides the format, also when it was typed after a
    // filter was chosen; any other suffix keeps the filter's format where there is one.
    const FileFormatBase* format = manager->GetCodec(suffix, FileFormatManager::ActionSave, side, true);
    if (!format && options && !useSystemDialog)
        format = options->format;
    // Reached when the suffix gave no format and no record could stand in, as with the system
    // dialog. This is the last lookup before the request is refused.
    if (!format)
        format = manager->GetCodec(suffix, FileFormatManager::ActionSave, side, false);
    if (!format)
        return cancel(FormatText("Bad File Format"));
    currentFormat = format;

    // The system dialog's record is first made here. In the own dialog this replaces the record
    // when the typed suffix names another format than the filter, so settings made for the old
    // format are dropped.
    if (!options || options->format != currentFormat)
        OnCodecChanged();
    if (!options)
        return false;

    // The own dialog offered the panel inside itself, so the question is put just after the system
    // dialog.
    if (useSystemDialog && options->panel && !showOptionsDialog())
        return false;

    // Finalizing comes before the target is entered. The null device leaves the file name as the
    // record's target.
    options->format->FinalizeSaveOptions(options, *plane, plane->profile(), metaData);
    options->fileName = path;
    options->device = nullptr;
    return true;
}

// Returns false so that callers can end with it directly. Dropping the record makes record() null
// after a cancelled request.
bool SaveFileDialog::cancel(const QString& error)
{
    manager->lastError = error;
    options.reset();
    return false;
}

bool SaveFileDialog::showOptionsDialog()
{
    // The modal dialog owns the panel while it shows; the record's guard reads null after.
    QDialog optionsDialog;
    // Adding the panel to this layout makes it a child of the local dialog, which deletes it on
    // return. finish therefore finalizes a record whose panel is already gone.
    auto* layout = new QGridLayout(&optionsDialog);
    QWidget* panel = options->panel.data();
    panel->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    layout->addWidget(panel, 0, 0);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal);
    layout->addWidget(buttons, 1, 0);
    panel->adjustSize();
    connect(buttons, SIGNAL(accepted()), &optionsDialog, SLOT(accept()));
    connect(buttons, SIGNAL(rejected()), &optionsDialog, SLOT(reject()));
    // Cancel, Escape and closing the window all count as refusal.
    return optionsDialog.exec() == QDialog::Accepted;
}

} // namespace Nurvo::Document::FileFormat

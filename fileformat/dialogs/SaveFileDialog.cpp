/*
 * Lets the user pick a file name and format for an image and turns the answer into a save-options
 * record. exec() runs the dialog over the formats able to hold the image, or the test hook, and
 * passes the choice to finish(), which has the format create and fill the record. exec() clears
 * record_ first and finish() sets it last, so a rejected or failed run leaves none.
 */
#include "fileformat/dialogs/SaveFileDialog.h"

#include "cmm/cProfile.h"
#include "document/MetaData.h"
#include "fileformat/FileFormatManager.h"
#include "fileformat/FileSaveOptionsBase.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include <algorithm>

namespace Nurvo::Document::FileFormat {

using namespace DataStorage;

namespace {
SaveFileDialog::TestHook& testHook()
{
    static SaveFileDialog::TestHook hook;
    return hook;
}
} // namespace

void SaveFileDialog::setTestHook(TestHook hook)
{
    testHook() = std::move(hook);
}

SaveFileDialog::SaveFileDialog(QWidget* parent, const FileFormatManager* manager, const FileFormatBase* proposed,
                               const QString& folder, const QString& fileName, const PixelPlane& plane,
                               const shared_ptr<MetaData>& meta)
    : parent_(parent)
    , manager_(manager)
    , proposed_(proposed)
    , folder_(folder)
    , fileName_(fileName)
    , plane_(plane)
    , meta_(meta)
{
}

std::vector<const FileFormatBase*> SaveFileDialog::offeredFormats() const
{
    std::vector<const FileFormatBase*> offered;
    if (!manager_)
        return offered;
    // The longer side decides: a 40000 x 20000 image needs a format whose MaxSaveSide is at least
    // 40000.
    const unsigned int side = unsigned(std::max(plane_.width(), plane_.height()));
    for (const FileFormatBase* format : manager_->Formats())
        if ((format->BaseCaps() & CapSave) && format->MaxSaveSide() >= side)
            offered.push_back(format);
    return offered;
}

bool SaveFileDialog::exec()
{
    record_.reset();
    if (testHook()) {
        const Answer answer = testHook()(*this);
        if (answer.fileName.isEmpty())
            return false;
        // The hook's format is not checked against the offered ones; leaving it null takes the
        // proposed format.
        return finish(answer.format ? answer.format : proposed_, answer.fileName);
    }

    const std::vector<const FileFormatBase*> offered = offeredFormats();
    if (offered.empty())
        return false;
    // Kept in the same order as offered, because the chosen filter's index selects the format
    // below.
    QStringList filters;
    for (const FileFormatBase* format : offered)
        filters << QString::fromLatin1(format->FilterText());
    QFileDialog dialog(parent_, QString(), folder_);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(filters);
    // The proposed format may be missing from the list, for instance when the image is too large
    // for it.
    const FileFormatBase* initial =
        std::find(offered.begin(), offered.end(), proposed_) != offered.end() ? proposed_ : offered.front();
    dialog.selectNameFilter(QString::fromLatin1(initial->FilterText()));
    dialog.setDefaultSuffix(QString::fromLatin1(initial->DefaultExtension()));
    if (!fileName_.isEmpty())
        dialog.selectFile(QDir(folder_).filePath(fileName_));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    // indexOf gives -1 for an unknown filter, which becomes 0, the first offered format.
    const int chosen = std::max(0, filters.indexOf(dialog.selectedNameFilter()));
    return finish(offered[std::size_t(chosen)], dialog.selectedFiles().first());
}

bool SaveFileDialog::finish(const FileFormatBase* format, QString path)
{
    if (!format)
        return false;
    // With the default extension png, photo becomes photo.png, while scan.v2 already has a suffix
    // and stays.
    if (QFileInfo(path).suffix().isEmpty())
        path += QLatin1Char('.') + QString::fromLatin1(format->DefaultExtension());
    BaseCapsFlags caps;
    LostFeaturesFlags lost;
    // Features are collected first because CreateSaveOptions takes the caps and lost words filled
    // here.
    format->CollectFeatures(plane_, plane_.profile(), meta_, caps, lost);
    FileFormatBase::SaveOptionsPtr record = format->CreateSaveOptions(
        plane_.channelSet(FilterColor | FilterSpecial).colorSpace(), plane_.colorChannelType(), plane_.size(), caps, lost);
    if (!record)
        return false;
    format->FinalizeSaveOptions(record, plane_, plane_.profile(), meta_);
    record->fileName = QFileInfo(path).absoluteFilePath();
    record->device = nullptr;
    record_ = record;
    return true;
}

} // namespace Nurvo::Document::FileFormat

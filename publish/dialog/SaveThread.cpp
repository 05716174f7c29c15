/*
 * Encodes one image for upload on a worker thread: run() makes passes, each taking the image at
 * the current size limit and encoding it into the caller's byte array, until the file fits the
 * byte limit or a pass fails. Failing exits go through Fail, which records the reason and empties
 * the output. Cancelling works through the progress object, which Encode checks before and after
 * the save. The release store of `ended` after the last pass pairs with the acquire loads in the
 * destructor and the result getters.
 */
#include "SaveThread.h"

#include "datastorage/plane/PixelPlane.h"
#include "datastorage/pyramid/DataPyramid.h"
#include "datastorage/pyramid/PyramidDataMovement.h"
#include "datastorage/resample/ImageRescale.h"
#include "document/model/MetaData.h"
#include "fileformat/core/FileFormatBase.h"
#include "fileformat/core/FileFormatManager.h"
#include "fileformat/core/FileSaveOptionsBase.h"
#include "fileformat/options/FileSaveOptionsJpeg.h"
#include "fileformat/options/FileSaveOptionsPNG.h"
#include "PublishDialog.h"
#include "UploadSizing.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QSize>

namespace Nurvo::Publish {

using namespace DataStorage;
using Document::FileFormat::FileFormatManager;
using Document::FileFormat::FileSaveOptionsJpeg;
using Document::FileFormat::FileSaveOptionsPNG;
using Document::FileFormat::FormatText;

namespace {

bool isPng(const QString& format)
{
    return format == QLatin1String("png");
}

} // namespace

// One number serves both encoders: compression 6 for PNG, quality 90 for anything else. Encode
// applies it to whichever options the format yields.
SaveThread::SaveThread(QByteArray& output_, const QString& format_, const DataPyramid& pyramid_,
                       const Document::shared_ptr<Document::MetaData>& metaData_, const Detail::SizeT<int>& sizeLimit_,
                       int byteLimit_)
    : uploadSettingValue(isPng(format_) ? 6 : 90)
    , output(output_)
    , format(format_)
    , pyramid(pyramid_)
    , metaData(metaData_)
    , sizeLimit(sizeLimit_)
    , byteLimit(byteLimit_)
    , formatManager(std::make_unique<FileFormatManager>(nullptr))
{
    formatManager->SetSilentMode(true);
}

SaveThread::~SaveThread()
{
    // Cancelling first keeps the wait short. The wait has to end before any member goes, since the
    // worker uses them until run() returns.
    progress.cancel();
    wait();
    ended.load(std::memory_order_acquire);
    // The last record still refers to the manager's format.
    saveOptions = {};
}

void SaveThreadDeleter::operator()(SaveThread* thread) const
{
    delete thread;
}

// Returns false so that Encode can fail and leave in a single statement.
bool SaveThread::Fail(const QString& text)
{
    // A failed or cancelled pass may have left part of a file: never let it pass for one.
    output.clear();
    errorText = text;
    succeeded = false;
    return false;
}

void SaveThread::run()
{
    RunPasses();
    ended.store(true, std::memory_order_release);
}

void SaveThread::RunPasses()
{
    succeeded = false;
    errorText.clear();
    if (pyramid.levelCount() == 0) {
        Fail(QCoreApplication::translate("PublishDialog", "There is no image to upload"));
        return;
    }
    // Each round starts again from the pyramid rather than from the previous result, so the losses
    // of repeated rescaling do not add up.
    for (;;) {
        const PixelPlane plane = TakeImage(sizeLimit);
        if (!Encode(plane))
            return;
        // A byte limit of 0 or less accepts the first file, whatever its size.
        if (byteLimit <= 0 || output.size() <= byteLimit) {
            succeeded = true;
            return;
        }
        // Shrinks from the size just encoded, not from sizeLimit, which may be off or larger than
        // the image.
        const std::optional<QSize> next =
            ShrinkForByteLimit(QSize(plane.width(), plane.height()), output.size(), byteLimit);
        if (!next) {
            Fail(QCoreApplication::translate("PublishDialog", "The image cannot be made smaller than %1 bytes")
                     .arg(byteLimit));
            return;
        }
        sizeLimit = Detail::SizeT<int>(next->width(), next->height());
    }
}

PixelPlane SaveThread::TakeImage(const Detail::SizeT<int>& limit) const
{
    const SizeT<int>& base = pyramid.level(0).size();
    const UploadScale scale = ChooseUploadScale(QSize(base.width, base.height), QSize(limit.width, limit.height),
                                                pyramid.levelCount());
    if (!scale.rescale)
        return planeOf(pyramid);
    const PixelPlane source = planeOf(pyramid.level(scale.level));
    // The base level's profile goes along: without one the writer would take the samples for
    // the standard space's.
    PixelPlane target(pyramid.level(0).channelSet(FilterColor | FilterSpecial), pyramid.level(0).channelType(Channel(0)),
                      {scale.size.width(), scale.size.height()}, pyramid.profile());
    // The sample type is a template argument of the rescaler, so the plane's runtime type has to
    // pick the instantiation.
    switch (target.colorChannelType()) {
    case TypeU8:
        rescaleBicubic<unsigned char, PixelPlane, PixelPlane>(&source, &target, nullptr, false);
        break;
    case TypeU16:
        rescaleBicubic<unsigned short, PixelPlane, PixelPlane>(&source, &target, nullptr, false);
        break;
    case TypeF32:
        rescaleBicubic<float, PixelPlane, PixelPlane>(&source, &target, nullptr, false);
        break;
    default:
        break;
    }
    return target;
}

bool SaveThread::Encode(const PixelPlane& plane)
{
    // Catches a cancel that came before the first pass or between two passes.
    if (progress.isCanceled())
        return Fail(FormatText("Canceled by user"));
    progress.setProgressBar(0, 10000);
    output.clear();
    QBuffer buffer(&output);
    buffer.open(QIODevice::WriteOnly);
    saveOptions = formatManager->GetNativeSaveOptions(&buffer, format, plane, metaData);
    if (!saveOptions)
        return Fail(QCoreApplication::translate("PublishDialog", "No encoder writes %1 at %2 x %3")
                        .arg(format)
                        .arg(plane.width())
                        .arg(plane.height()));
    saveOptions->remember = false;
    if (auto* jpeg = dynamic_cast<FileSaveOptionsJpeg*>(saveOptions.get()))
        jpeg->quality = uploadSettingValue;
    else if (auto* png = dynamic_cast<FileSaveOptionsPNG*>(saveOptions.get()))
        png->compression = int(uploadSettingValue);
    const bool ok = formatManager->Save(saveOptions, &progress);
    buffer.close();
    // The options are a member and outlive this call, while the buffer they point to is a local.
    saveOptions->device = nullptr;
    // A cancel counts as a failure even if the save reported success, and its text takes
    // precedence over the encoder's.
    if (!ok || progress.isCanceled())
        return Fail(progress.isCanceled() ? FormatText("Canceled by user") : formatManager->LastError());
    return true;
}

} // namespace Nurvo::Publish

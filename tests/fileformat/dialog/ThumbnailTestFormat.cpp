/*
 * Turns small text scripts into thumbnails, so that a test decides which sizes are announced, how
 * large the images come and when a call is held up. GetThumbnailSizes and LoadThumbnail each parse
 * the script from the device and act on it. Scripted waits poll gate_, which a test opens and
 * nothing closes again, while waiting_ shows that a call is held there. The counters are atomic
 * and the log of loads is kept under mutex_, so a test can read them while other threads load.
 */
#include "ThumbnailTestFormat.h"

#include "datastorage/pixel/ProgressData.h"
#include "fileformat/core/FileFormatManager.h"
#include "fileformat/core/FileSaveOptionsBase.h"
#include "fileformat/core/FileFormatError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QThread>

namespace Nurvo::Document::FileFormat {

namespace {

struct Script
{
    QList<QSize> sizes;
    int offset = 0;
    bool block = false;
    bool blockSizes = false;
};

Script parse(QIODevice* device)
{
    const QList<QByteArray> lines = device->readAll().split('\n');
    if (lines.isEmpty() || lines.first().trimmed() != "THUMBTEST")
        throw FileFormatError(FormatText("Bad File Format"));
    Script script;
    for (const QByteArray& line : lines.mid(1)) {
        // A blank line, such as the one after the last newline, splits into one empty word, so
        // first() is valid and the line is passed over like an unknown one.
        const QList<QByteArray> words = line.simplified().split(' ');
        if (words.first() == "sizes") {
            for (const QByteArray& word : words.mid(1)) {
                const QList<QByteArray> wh = word.split('x');
                // A missing or unreadable number becomes 0: "64" alone gives 64x0.
                script.sizes.append(QSize(wh.value(0).toInt(), wh.value(1).toInt()));
            }
        } else if (words.first() == "offset") {
            script.offset = words.value(1).toInt();
        } else if (words.first() == "block") {
            script.block = true;
        } else if (words.first() == "blocksizes") {
            script.blockSizes = true;
        }
    }
    return script;
}

QString nameOf(QIODevice* device)
{
    const auto* file = qobject_cast<QFile*>(device);
    return file ? QFileInfo(file->fileName()).fileName() : QString();
}

// RegisterFormat is for the manager's own set-up; the tests add their format the same way.
struct Registrar : FileFormatManager
{
    // Naming the method through the derived class meets the rule for protected members, yet the
    // pointer has the base class's type and so works on a plain manager.
    static void add(FileFormatManager& manager, FileFormatBase* format)
    {
        (manager.*&Registrar::RegisterFormat)(format);
    }
};

} // namespace

bool ThumbnailTestFormat::CanLoadFile(QIODevice* device) const
{
    // peek leaves the read position alone, so a later parse still finds the first line.
    return device->peek(9) == "THUMBTEST";
}

bool ThumbnailTestFormat::LoadPlane(QIODevice*, DataStorage::PixelPlane&, ProfilePtr&, shared_ptr<MetaData>&,
                                    QImage*, DataStorage::ProgressData*) const
{
    lastError = FormatText("Bad File Format");
    return false;
}

FileFormatBase::SaveOptionsPtr ThumbnailTestFormat::CreateNativeSaveOptions(DataStorage::ColorSpace,
                                                                            DataStorage::ChannelType,
                                                                            const Detail::SizeT<int>&, BaseCapsFlags,
                                                                            LostFeaturesFlags) const
{
    return {};
}

FileFormatBase::SaveOptionsPtr ThumbnailTestFormat::CreateSaveOptions(DataStorage::ColorSpace, DataStorage::ChannelType,
                                                                      const Detail::SizeT<int>&, BaseCapsFlags,
                                                                      LostFeaturesFlags) const
{
    return {};
}

QList<QSize> ThumbnailTestFormat::GetThumbnailSizes(QIODevice* device) const
{
    QList<QSize> sizes;
    Guarded("GetThumbnailSizes", false, [&] {
        const Script script = parse(device);
        if (script.blockSizes) {
            ++waiting_;
            while (!gate_)
                QThread::msleep(1);
            --waiting_;
        }
        // Counted after the wait: a held read shows in waiting_, not here.
        ++sizeReads_;
        sizes = script.sizes;
        return true;
    });
    return sizes;
}

bool ThumbnailTestFormat::LoadThumbnail(QIODevice* device, QImage& image, unsigned int size,
                                        DataStorage::ProgressData* progress) const
{
    return Guarded("LoadThumbnail", false, [&] {
        const Script script = parse(device);
        bool canceled = false;
        if (script.block) {
            ++waiting_;
            // progress may be null, and then only the gate ends the wait.
            while (!gate_ && !(progress && progress->isCanceled()))
                QThread::msleep(1);
            // An open gate wins over a cancel: the load then counts as finished even if both
            // happened.
            canceled = !gate_;
            --waiting_;
        }
        {
            // Cancelled loads are logged too. waiting_ has dropped before this, so its fall does
            // not yet mean that the entry is in the log.
            std::lock_guard<std::mutex> lock(mutex_);
            loads_.push_back({nameOf(device), size, canceled});
        }
        if (canceled)
            return false;
        const QSize first = script.sizes.value(0, QSize(4, 3));
        const int side = int(size) + script.offset;
        // The longer edge is side: size 256 with offset 2 gives 258x193 when the first size is
        // 64x48 and 193x258 when it is 48x64. A square counts as wide.
        const QSize shape = first.width() >= first.height() ? QSize(side, side * 3 / 4) : QSize(side * 3 / 4, side);
        image = QImage(shape, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        return true;
    });
}

ThumbnailTestFormat* ThumbnailTestFormat::registerIn(FileFormatManager& manager)
{
    auto* format = new ThumbnailTestFormat;
    Registrar::add(manager, format);
    return format;
}

QString ThumbnailTestFormat::write(const QString& folder, const QString& name, const QStringList& lines)
{
    const QString path = QDir(folder).filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(("THUMBTEST\n" + lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    return path;
}

std::vector<ThumbnailTestFormat::Load> ThumbnailTestFormat::loads() const
{
    // The copy is made under the lock, so the caller can walk it while loads go on.
    std::lock_guard<std::mutex> lock(mutex_);
    return loads_;
}

int ThumbnailTestFormat::loadCount() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return int(loads_.size());
}

} // namespace Nurvo::Document::FileFormat

#pragma once

// What the RAW format tests share: a core application for the manager, a format found by its
// extension, and every reading entry point of a format run over hostile bytes in a child process
// whose outcome and peak memory are judged.
#include "cmm/cProfile.h"
#include "datastorage/plane/PixelPlane.h"
#include "document/model/MetaData.h"
#include "fileformat/FileFormatManager.h"
#include "fileformat/FormatTypes.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>

#include <optional>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace RawKit {

struct CoreApp
{
    int argc = 1;
    char name[8] = "raw";
    char* argv[2] = {name, nullptr};
    QCoreApplication app{argc, argv};
};

inline Nurvo::Document::FileFormat::FileFormatBase* formatOf(const Nurvo::Document::FileFormat::FileFormatManager& manager,
                                                             const QByteArray& extension)
{
    for (Nurvo::Document::FileFormat::FileFormatBase* f : manager.Formats())
        if (QByteArray(f->DefaultExtension()) == extension)
            return f;
    return nullptr;
}

struct Outcome
{
    bool loaded = false;
    QString error;
};

// Every reading entry point of the format, then a load through the manager.
template <class Format>
Outcome loadAll(QByteArray bytes, const QString& extension)
{
    using namespace Nurvo::Document::FileFormat;
    const FileFormatManager manager;
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    const Format format;
    ImageInfoStruct info;
    format.GetImageInfo(&device, info);
    Nurvo::Document::shared_ptr<Nurvo::Document::MetaData> meta(new Nurvo::Document::MetaData);
    format.LoadMetaInfo(&device, meta);
    format.GetThumbnailSizes(&device);
    QImage thumbnail;
    format.LoadThumbnail(&device, thumbnail, 160, nullptr);
    Nurvo::DataStorage::PixelPlane raw;
    FileFormatBase::ProfilePtr profile;
    format.LoadRawData(&device, raw, profile, meta, nullptr);
    Nurvo::DataStorage::PixelPlane plane;
    Outcome o;
    o.loaded = manager.LoadPlane(&device, extension, plane, meta, &thumbnail, nullptr);
    o.error = manager.LastError();
    return o;
}

// Runs the loads in a child; its exit code says whether the outcome was the expected one (an
// empty `expectLoaded` takes either; an empty `expectError` any text) and its peak resident
// memory stayed under 256 MiB.
template <class Format>
int inChild(const QByteArray& bytes, const QString& extension, std::optional<bool> expectLoaded,
            const QString& expectError)
{
    const pid_t pid = fork();
    if (pid == 0) {
        const Outcome o = loadAll<Format>(bytes, extension);
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        int code = 0;
        if ((expectLoaded && o.loaded != *expectLoaded) || (!o.loaded && !expectError.isEmpty() && o.error != expectError))
            code |= 1;
        if (usage.ru_maxrss > 256 * 1024)
            code |= 2;
        _exit(code);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

} // namespace RawKit

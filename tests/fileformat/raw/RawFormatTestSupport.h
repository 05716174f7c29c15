#pragma once

// What the RAW format tests share: a core application for the manager, a format found by its
// extension, every reading entry point of a format run over hostile bytes in a child process
// whose outcome and peak memory are judged, and a reader's own table of hostile files run so.
#include "cmm/profile/cProfile.h"
#include "datastorage/plane/PixelPlane.h"
#include "document/model/MetaData.h"
#include "fileformat/core/FileFormatManager.h"
#include "fileformat/core/FormatTypes.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <functional>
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

// Every reading entry point of the format, then a load through the manager; the format and the
// manager's one for `extension` with `options` (1 keeps the linear plane as well).
template <class Format>
Outcome loadAll(QByteArray bytes, const QString& extension, int options = 0)
{
    using namespace Nurvo::Document::FileFormat;
    const FileFormatManager manager;
    if (FileFormatBase* registered = formatOf(manager, extension.toLatin1()))
        registered->options = options;
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    Format format;
    format.options = options;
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
// Runs `body` in a forked child that exits with its result: the exit code, 100 + the signal that
// ended it, or -1 when no child ran, which no caller takes for a success.
inline int inForkedChild(const std::function<int()>& body)
{
    const pid_t pid = fork();
    if (pid < 0)
        return -1;
    if (pid == 0)
        _exit(body());
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

template <class Format>
int inChild(const QByteArray& bytes, const QString& extension, std::optional<bool> expectLoaded,
            const QString& expectError, int options = 0)
{
    return inForkedChild([&] {
        const Outcome o = loadAll<Format>(bytes, extension, options);
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        int code = 0;
        if ((expectLoaded && o.loaded != *expectLoaded) || (!o.loaded && !expectError.isEmpty() && o.error != expectError))
            code |= 1;
        if (usage.ru_maxrss > 256 * 1024)
            code |= 2;
        return code;
    });
}

// A whole table of hostile files in one child: `table` returns the number of broken
// expectations, which must be none, and the child must neither crash nor pass 256 MiB of peak
// resident memory (not judged under the sanitizers, whose shadow memory counts as resident).
inline void expectTableInChild(const std::function<int()>& table)
{
    const int status = inForkedChild([&] { return table() == 0 ? 0 : 1; });
    ASSERT_GE(status, 0) << "no child process ran";
    ASSERT_LT(status, 100) << "the table crashed: signal " << status - 100;
    EXPECT_EQ(status, 0);
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    rusage usage{};
    ASSERT_EQ(getrusage(RUSAGE_CHILDREN, &usage), 0);
    EXPECT_LT(usage.ru_maxrss, 256L * 1024) << "peak resident kilobytes";
#endif
}

} // namespace RawKit

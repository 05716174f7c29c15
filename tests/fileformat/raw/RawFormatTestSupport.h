#pragma once

// What the RAW format tests share: a core application for the manager, a format found by its
// extension, every reading entry point of a format run over hostile bytes in a child process
// whose outcome and peak memory are judged, a reader's own table of hostile files run so, and
// the damaged copies of a kit file that no reader may pass off as a good picture.
#include "cmm/profile/cProfile.h"
#include "datastorage/pixel/ChannelSet.h"
#include "datastorage/pixel/PixelFormat.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"
#include "document/model/MetaData.h"
#include "fileformat/core/FileFormatManager.h"
#include "fileformat/core/FormatTypes.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define RAWKIT_SANITIZED_HEAP 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define RAWKIT_SANITIZED_HEAP 1
#endif
#ifdef RAWKIT_SANITIZED_HEAP
// The sanitizer runtimes' allocator interface: clang ships its header, GCC only the runtime.
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, std::size_t),
                                              void (*free_hook)(const volatile void*));
std::size_t __sanitizer_get_allocated_size(const volatile void* p);
}
#endif

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace RawKit {

// What a reader may take for one hostile file, in every preset.
constexpr std::size_t kMemoryBound = std::size_t(256) << 20;

// The peak memory that this process takes from the moment it is made, which is what the code
// under test allocates. Under the sanitizers that is the allocator's live bytes: their shadow
// memory, red zones and quarantine of freed blocks count as resident, so peak resident memory
// there measures the sanitizer, not the reader. Without them it is the growth of the peak
// resident memory. Made once, in a forked child: the allocator hooks stay for its life.
class PeakMemory
{
public:
    PeakMemory()
    {
#ifdef RAWKIT_SANITIZED_HEAP
        live().store(0);
        peak().store(0);
        __sanitizer_install_malloc_and_free_hooks(&PeakMemory::onMalloc, &PeakMemory::onFree);
#else
        // "5" resets the peak to what is resident now, so the growth counts from here.
        if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
            std::fputs("5", f);
            std::fclose(f);
        }
        start_ = peakResidentBytes();
#endif
    }

    std::size_t bytes() const
    {
#ifdef RAWKIT_SANITIZED_HEAP
        return std::size_t(std::max<long long>(peak().load(), 0));
#else
        const std::size_t now = peakResidentBytes();
        return now > start_ ? now - start_ : 0;
#endif
    }

private:
#ifdef RAWKIT_SANITIZED_HEAP
    // Signed: blocks from before the hooks are freed too, and only lower the count.
    static std::atomic<long long>& live()
    {
        static std::atomic<long long> bytes{0};
        return bytes;
    }
    static std::atomic<long long>& peak()
    {
        static std::atomic<long long> bytes{0};
        return bytes;
    }
    static void onMalloc(const volatile void*, std::size_t size)
    {
        const long long now = live().fetch_add((long long)size) + (long long)size;
        long long seen = peak().load();
        while (now > seen && !peak().compare_exchange_weak(seen, now)) {
        }
    }
    static void onFree(const volatile void* p)
    {
        live().fetch_sub((long long)__sanitizer_get_allocated_size(p));
    }
#else
    static std::size_t peakResidentBytes()
    {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return std::size_t(usage.ru_maxrss) * 1024;
    }
    std::size_t start_ = 0;
#endif
};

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

// Runs the loads in a child; its exit code has bit 1 when the outcome was not the expected one
// (an empty `expectLoaded` takes either; an empty `expectError` any text) and bit 2 when the
// loads took more than kMemoryBound.
template <class Format>
int inChild(const QByteArray& bytes, const QString& extension, std::optional<bool> expectLoaded,
            const QString& expectError, int options = 0)
{
    return inForkedChild([&] {
        const PeakMemory memory;
        const Outcome o = loadAll<Format>(bytes, extension, options);
        int code = 0;
        if ((expectLoaded && o.loaded != *expectLoaded) || (!o.loaded && !expectError.isEmpty() && o.error != expectError))
            code |= 1;
        if (memory.bytes() > kMemoryBound)
            code |= 2;
        return code;
    });
}

// A whole table of hostile files in one child: `table` returns the number of broken
// expectations, which must be none, and the child must neither crash nor take more than
// kMemoryBound.
inline void expectTableInChild(const std::function<int()>& table)
{
    const int status = inForkedChild([&] {
        const PeakMemory memory;
        int code = table() == 0 ? 0 : 1;
        if (memory.bytes() > kMemoryBound)
            code |= 2;
        return code;
    });
    ASSERT_GE(status, 0) << "no child process ran";
    ASSERT_LT(status, 100) << "the table crashed: signal " << status - 100;
    EXPECT_EQ(status & 1, 0) << "expectations broken";
    EXPECT_EQ(status & 2, 0) << "more than " << (kMemoryBound >> 20) << " MiB taken";
}

// A damaged copy of a kit file.
struct DamagedCopy
{
    std::string name;
    QByteArray bytes;
};

// The copies of `whole` that every RAW reader meets, its raw data being the bytes [dataStart,
// dataEnd): the data stripped out (what follows them moves up), and the file cut at an eighth,
// half and seven eighths of the data and one byte before their end. A reader's table adds its
// own cases, such as strips or tiles placed beyond the end.
inline std::vector<DamagedCopy> damagedCopies(const QByteArray& whole, int dataStart, int dataEnd)
{
    std::vector<DamagedCopy> out;
    out.push_back({"raw data stripped", whole.left(dataStart) + whole.mid(dataEnd)});
    const int n = dataEnd - dataStart;
    for (const auto& [part, of] : {std::pair<int, int>{1, 8}, {1, 2}, {7, 8}})
        out.push_back({"cut at " + std::to_string(part) + "/" + std::to_string(of) + " of the raw data",
                       whole.left(dataStart + n * part / of)});
    out.push_back({"cut a byte before the raw data end", whole.left(dataEnd - 1)});
    return out;
}

// What a developed load through the manager gave: its result, texts and the colour samples.
struct HonestLoad
{
    bool loaded = false;
    QString error;
    QString warning;
    std::vector<uint16_t> samples;
    bool rawRefusedSilently = false; // LoadRawData failed without a text
};

template <class Format>
HonestLoad loadHonestly(const Nurvo::Document::FileFormat::FileFormatManager& manager, QByteArray bytes,
                        const QString& extension)
{
    using namespace Nurvo::DataStorage;
    HonestLoad l;
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    PixelPlane plane;
    Nurvo::Document::shared_ptr<Nurvo::Document::MetaData> meta(new Nurvo::Document::MetaData);
    QImage thumbnail;
    l.loaded = manager.LoadPlane(&device, extension, plane, meta, &thumbnail, nullptr);
    l.error = manager.LastError();
    l.warning = manager.LastWarning();
    if (l.loaded) {
        const int w = plane.size().width, h = plane.size().height;
        l.samples.resize(std::size_t(w) * std::size_t(h) * 3);
        getData(plane, {0, 0, w, h}, l.samples.data(), unsigned(w * 6),
                PixelFormat(ChannelSet::standardChannels(ColorSpaceRGB, false), TypeU16));
    }
    Format format;
    format.lastError.clear();
    PixelPlane raw;
    Nurvo::Document::FileFormat::FileFormatBase::ProfilePtr profile;
    l.rawRefusedSilently = !format.LoadRawData(&device, raw, profile, meta, nullptr) && format.lastError.isEmpty();
    return l;
}

// Loads `whole` and each copy through the manager, in one measured child (the caller holds the
// core application). The whole file loads with no warning. A copy is refused with a text, or
// loads with the damaged-file warning and a plane that is not one uniform colour, or loads
// without a word only when it gives the whole file's picture; the raw-data read refuses with a
// text too.
template <class Format>
void expectDamagedCopiesHonest(const char* extension, const QByteArray& whole, const std::vector<DamagedCopy>& copies)
{
    expectTableInChild([&] {
        const Nurvo::Document::FileFormat::FileFormatManager manager;
        const QString ext = QString::fromLatin1(extension);
        const QString damaged = Nurvo::Document::FileFormat::PartlyReadWarning();
        const HonestLoad good = loadHonestly<Format>(manager, whole, ext);
        int broken = 0;
        const auto fail = [&](const std::string& name, const char* what) {
            std::fprintf(stderr, "%s: %s\n", name.c_str(), what);
            ++broken;
        };
        if (!good.loaded || !good.warning.isEmpty())
            fail("the whole file", "no clean load");
        for (const DamagedCopy& c : copies) {
            const HonestLoad l = loadHonestly<Format>(manager, c.bytes, ext);
            if (l.rawRefusedSilently)
                fail(c.name, "raw data refused without a text");
            if (!l.loaded) {
                if (l.error.isEmpty())
                    fail(c.name, "refused without a text");
            } else if (!l.warning.isEmpty()) {
                if (l.warning != damaged)
                    fail(c.name, "another warning than the damaged-file one");
                if (std::adjacent_find(l.samples.begin(), l.samples.end(), std::not_equal_to<>()) == l.samples.end())
                    fail(c.name, "a uniform plane passed off with a warning");
            } else if (l.samples != good.samples) {
                fail(c.name, "opened without a word, short of the whole picture");
            }
        }
        return broken;
    });
}

} // namespace RawKit

// The BMP reader and the orientation turn on the 24-megapixel frame, each against its
// reference in the same run: loading a 24-bit BMP from memory against memcpy of its bytes, and
// turning the plane by orientation 6 against one memcpy of the plane's bytes.
#include "common/BenchData.h"
#include "common/BenchRatio.h"
#include "datastorage/plane/PhotoPlane.h"

#include "cmm/profile/cProfile.h"
#include "document/model/MetaData.h"
#include "fileformat/raw/CameraSensor.h"
#include "fileformat/bmp/FileFormatBMP.h"
#include "fileformat/options/FileSaveOptionsBMP.h"

#include <QBuffer>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace Nurvo;
using namespace Nurvo::Document::FileFormat;
namespace Photo = Nurvo::Bench::Photo;
using Nurvo::Bench::runMemcpy;
using Nurvo::Bench::setBytes;

namespace {

// Two independent groups are registered at static initialization, each with its own memcpy as
// reference. A single shared 8-bit RGB plane feeds both: the loading group saves it once to an
// in-memory file and parses that file each round, while the turning group copies the plane and
// rotates the copy. Inputs are function-local statics, created on first use and reused when the
// benchmark library calls a function again with another iteration count.
const std::string kLoadGroup = "bmp_load_24bit/";
const std::string kTurnGroup = "orientation6/";

const DataStorage::PixelPlane& photo()
{
    static const DataStorage::PixelPlane plane =
        Photo::plane(3, false, DataStorage::PixelFormat(Photo::kRGB, DataStorage::TypeU8), {});
    return plane;
}

// The frame as a bottom-up 24-bit file, written by our own writer.
const std::vector<unsigned char>& bmpFile()
{
    // The writer runs once. The options record points at the local QBuffer, which lives until Save
    // has returned; the bytes are then copied out of the QByteArray into the static vector.
    static const std::vector<unsigned char> bytes = [] {
        FileFormatBMP format;
        FileFormatBase::SaveOptionsPtr record =
            format.CreateNativeSaveOptions(DataStorage::ColorSpaceRGB, DataStorage::TypeU8, Photo::kSize, {}, {});
        format.FinalizeSaveOptions(record, photo(), {}, {});
        QByteArray file;
        QBuffer device(&file);
        device.open(QIODevice::ReadWrite);
        record->device = &device;
        format.Save(record, nullptr);
        return std::vector<unsigned char>(file.begin(), file.end());
    }();
    return bytes;
}

void BM_FileMemcpy(benchmark::State& state)
{
    runMemcpy(state, bmpFile());
}

void BM_LoadPlane(benchmark::State& state)
{
    const std::vector<unsigned char>& bytes = bmpFile();
    // fromRawData does not copy, so the array is only valid while the vector lives; being static,
    // it outlasts every run.
    QByteArray file = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()));
    const FileFormatBMP format;
    for (auto _ : state) {
        // A new device each round starts reading at position 0, and the plane, profile and
        // metadata start out empty as well.
        QBuffer device(&file);
        device.open(QIODevice::ReadOnly);
        DataStorage::PixelPlane plane;
        FileFormatBase::ProfilePtr profile;
        Document::shared_ptr<Document::MetaData> meta;
        // SkipWithError does not leave the loop body: the rest of this round still runs, and the
        // loop then ends.
        if (!format.LoadPlane(&device, plane, profile, meta, nullptr, nullptr))
            state.SkipWithError(format.lastError.toStdString().c_str());
        benchmark::DoNotOptimize(plane.channelReadOnly(DataStorage::Red));
    }
    setBytes(state, bytes.size());
}

void BM_PlaneMemcpy(benchmark::State& state)
{
    // Static, so that repeated calls do not generate the pixels again.
    static const std::vector<unsigned char> bytes = Photo::pixels(3);
    runMemcpy(state, bytes);
}

void BM_Turn6(benchmark::State& state)
{
    for (auto _ : state) {
        // Rotate changes the plane it is given, so each round needs its own copy; otherwise it
        // would turn an already turned frame. The copy is part of the timed work.
        DataStorage::PixelPlane plane = photo();
        CameraSensor::Rotate(plane, 6);
        benchmark::DoNotOptimize(plane.channelReadOnly(DataStorage::Red));
    }
    // Three channels of one byte per pixel.
    setBytes(state, Photo::kPixels * 3);
}

// Both references are called "memcpy"; the group prefix keeps them apart.
const bool kRegistered = [] {
    Nurvo::Bench::setReference(kLoadGroup, kLoadGroup + "memcpy");
    Nurvo::Bench::registerIn(kLoadGroup, "memcpy", BM_FileMemcpy);
    Nurvo::Bench::registerIn(kLoadGroup, "load_plane", BM_LoadPlane);
    Nurvo::Bench::setReference(kTurnGroup, kTurnGroup + "memcpy");
    Nurvo::Bench::registerIn(kTurnGroup, "memcpy", BM_PlaneMemcpy);
    Nurvo::Bench::registerIn(kTurnGroup, "rotate", BM_Turn6);
    return true;
}();

} // namespace

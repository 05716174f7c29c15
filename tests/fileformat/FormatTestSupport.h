#pragma once

// Planes, a configurable format and outside tools shared by the format-framework tests.

#include "cmm/profile/cProfile.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"
#include "fileformat/core/FileFormatBase.h"
#include "fileformat/core/FileFormatError.h"
#include "fileformat/core/FileSaveOptionsBase.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace Nurvo::Test {

using DataStorage::Channel;
using DataStorage::ChannelSet;
using DataStorage::PixelFormat;
using DataStorage::PixelPlane;

// An 8-bit plane of `set` filled from interleaved bytes in the set's id order.
inline PixelPlane planeOf(const ChannelSet& set, int width, int height, const std::vector<unsigned char>& bytes,
                          DataStorage::ChannelType type = DataStorage::TypeU8)
{
    PixelPlane plane(set, type, {width, height}, {});
    const PixelFormat format(set, DataStorage::TypeU8);
    EXPECT_EQ(bytes.size(), std::size_t(width) * height * format.pixelSize);
    DataStorage::setData(plane, {0, 0, width, height}, bytes.data(), unsigned(width * format.pixelSize), format);
    return plane;
}

// The plane's channels of `set`, interleaved 8-bit in id order.
inline std::vector<unsigned char> bytesOf(const PixelPlane& plane, const ChannelSet& set)
{
    const PixelFormat format(set, DataStorage::TypeU8);
    std::vector<unsigned char> out(std::size_t(plane.width()) * plane.height() * format.pixelSize);
    DataStorage::getData(plane, {0, 0, plane.width(), plane.height()}, out.data(),
                         unsigned(plane.width() * format.pixelSize), format);
    return out;
}

// The plane as 8-bit RGBA (grey repeated into red, green and blue; no alpha reads as 255).
inline std::vector<unsigned char> rgbaOf(const PixelPlane& plane)
{
    const bool grey = plane.hasChannel(DataStorage::Gray);
    const ChannelSet set = grey ? ChannelSet{DataStorage::Gray, DataStorage::Alpha}
                                : ChannelSet{DataStorage::Red, DataStorage::Green, DataStorage::Blue, DataStorage::Alpha};
    const std::vector<unsigned char> raw = bytesOf(plane, set);
    if (!grey)
        return raw;
    std::vector<unsigned char> out;
    for (std::size_t i = 0; i < raw.size(); i += 2)
        out.insert(out.end(), {raw[i], raw[i], raw[i], raw[i + 1]});
    return out;
}

// Peak signal-to-noise ratio in dB of two sequences of 8-bit samples (any arithmetic element
// type); 99 when they are equal. Sequences of different lengths fail the test.
template <class A, class B>
double psnr(const A& a, const B& b)
{
    EXPECT_EQ(a.size(), b.size());
    const std::size_t n = std::min<std::size_t>(a.size(), b.size());
    if (n == 0)
        return 0;
    double sum = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double d = double(a[i]) - double(b[i]);
        sum += d * d;
    }
    return sum == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 * double(n) / sum);
}

inline QByteArray readAll(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

inline void writeAll(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(data);
}

// Runs a tool to its end; its failure fails the test, and so does any complaint on its error
// output when `silent` (for tools that warn and still exit 0, as libpng's users do).
inline bool runTool(const QString& program, const QStringList& arguments, bool silent = false)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(30000)) {
        ADD_FAILURE() << program.toStdString() << " does not start (dev.sh installs it)";
        return false;
    }
    process.waitForFinished(120000);
    const QByteArray errors = process.readAllStandardError();
    const bool ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0
                    && (!silent || errors.trimmed().isEmpty());
    EXPECT_TRUE(ok) << program.toStdString() << " " << arguments.join(' ').toStdString() << ": "
                    << errors.toStdString();
    return ok;
}

// The standard output of a tool that must start and exit 0; a failure is reported to the test
// with the tool's own error output.
inline QByteArray toolOutput(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(30000)) {
        ADD_FAILURE() << program.toStdString() << " does not start (dev.sh installs it)";
        return {};
    }
    EXPECT_TRUE(process.waitForFinished(120000)) << program.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << program.toStdString() << " " << arguments.join(' ').toStdString() << ": "
                                     << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput();
}

// A format whose slots are set by the test; its LoadPlane and LoadMask answer what the test
// gives them. BaseCaps and the "True" answers imitate the format named at construction.
class TestFormat : public Document::FileFormat::FileFormatBase
{
public:
    using LoadPlaneFn = std::function<bool(PixelPlane&, ProfilePtr&)>;

    int Reserved() const override { return 0; }
    const char* DefaultExtension() const override { return "tst"; }
    const char* FilterText() const override { return "Test (*.tst)"; }
    bool CanLoadFile(QIODevice*) const override { return true; }
    Document::FileFormat::BaseCapsFlags BaseCaps() const override { return caps; }
    int FormatId() const override { return 99; }
    DataStorage::ColorSpace TrueColorSpace(DataStorage::ColorSpace space) const override
    {
        return rgbOnly && space != DataStorage::ColorSpaceGray ? DataStorage::ColorSpaceRGB : space;
    }
    DataStorage::ChannelType TrueChannelType(DataStorage::ChannelType type) const override
    {
        return only8Bit ? DataStorage::TypeU8 : type;
    }
    ChannelSet TrueChannelSet(const ChannelSet& set) const override
    {
        if (rgbOnly && set.colorSpace() != DataStorage::ColorSpaceGray)
            return ChannelSet::standardChannels(DataStorage::ColorSpaceRGB, set.contains(DataStorage::Alpha));
        return set;
    }
    bool LoadPlane(QIODevice*, PixelPlane& plane, ProfilePtr& profile, Document::shared_ptr<Document::MetaData>&,
                   QImage*, DataStorage::ProgressData*) const override
    {
        return loadPlane ? loadPlane(plane, profile) : false;
    }
    bool LoadMetaInfo(QIODevice*, Document::shared_ptr<Document::MetaData>&) const override { return false; }
    bool LoadMask(QIODevice*, ChannelPtr& mask) const override
    {
        if (!maskLoads)
            return false;
        const unsigned char v = 200;
        mask->fillRect({0, 0, mask->width(), mask->height()}, &v);
        return true;
    }
    SaveOptionsPtr CreateNativeSaveOptions(DataStorage::ColorSpace, DataStorage::ChannelType, const Detail::SizeT<int>&,
                                           Document::FileFormat::BaseCapsFlags c,
                                           Document::FileFormat::LostFeaturesFlags l) const override
    {
        return SaveOptionsPtr(new Document::FileFormat::FileSaveOptionsBase(this, c, l));
    }
    SaveOptionsPtr CreateSaveOptions(DataStorage::ColorSpace s, DataStorage::ChannelType t, const Detail::SizeT<int>& z,
                                     Document::FileFormat::BaseCapsFlags c,
                                     Document::FileFormat::LostFeaturesFlags l) const override
    {
        return CreateNativeSaveOptions(s, t, z, c, l);
    }
    bool Save(const SaveOptionsPtr&, DataStorage::ProgressData*) const override { return false; }

    // The guarded body, for the entry-point tests.
    bool RunGuarded(const char* method, bool log, const std::function<bool()>& body) const
    {
        return Guarded(method, log, body);
    }

    Document::FileFormat::BaseCapsFlags caps = Document::FileFormat::CapSave;
    bool rgbOnly = false;
    bool only8Bit = false;
    bool maskLoads = false;
    LoadPlaneFn loadPlane;
};

} // namespace Nurvo::Test

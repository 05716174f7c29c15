// The PSD file structure: construction, codecs, the progress engine, the
// header's refusals and the format objects' constant answers.
#include "fileformat/psd/PsdFileStruct.h"
#include "datastorage/pixel/ProgressData.h"
#include "fileformat/core/FileFormatBase.h"
#include "fileformat/core/FileFormatManager.h"
#include "fileformat/options/FileSaveOptionsPSD.h"
#include "fileformat/psd/FileFormatPSD.h"
// After the format interface: the codecs bring a Detail namespace of their own.
#include "fileformat/codecs/PackBitsCodec.h"
#include "fileformat/codecs/ZipCodec.h"
#include "tests/fileformat/TestDevices.h"
#include "tests/fileformat/psd/PsdTestWriter.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <typeinfo>

namespace Nurvo::Document::FileFormat {
namespace {
namespace PsdFileStructTestFile {

using namespace DataStorage;
using namespace Nurvo::Test;
using namespace Nurvo::Test::Psd;

// Records each report of the progress engine.
class RecordingProgress : public ProgressData
{
public:
    // Notes the step count and then passes it on, so the base class goes on counting as usual.
    void addDone(int steps) override
    {
        reports.push_back(steps);
        ProgressData::addDone(steps);
    }
    // One entry for each call, in order, so its size tells whether the latest step reported
    // anything.
    std::vector<int> reports;
};

TEST(PsdFileStructTest, NullDeviceIsRefused)
{
    EXPECT_EQ(errorOf([] { PsdFileStruct psd(nullptr, 1); }), QStringLiteral("Can not create PsdFileStruct!"));
}

TEST(PsdFileStructTest, NewObjectDefaultsAndRewind)
{
    QByteArray data(100, 'x');
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    buffer.seek(40);
    // The content is no PSD header and the buffer stands at 40. Construction therefore only
    // rewinds the device and takes the version from its argument; it does not read or check the
    // data.
    PsdFileStruct psd(&buffer, 2);
    EXPECT_EQ(buffer.pos(), 0);
    EXPECT_EQ(psd.version, 2);
    EXPECT_TRUE(psd.IsBigEndian());
    // -1 marks both values as not set, which keeps them apart from a real index or count of 0.
    EXPECT_EQ(psd.transparencyIndex, -1);
    EXPECT_EQ(psd.indexedColorCount, -1);
    EXPECT_EQ(psd.targetLayerIndex, 0);
    EXPECT_EQ(psd.resolutionX, 72.0);
    EXPECT_EQ(psd.resolutionY, 72.0);
    EXPECT_EQ(psd.resolutionUnit, 2u);
    EXPECT_FALSE(psd.compositeHasAlpha);
    EXPECT_EQ(psd.layerAndMaskInfoEnd, 0u);
    // The engine exists before StartProgress is called, and with no progress record behind it, it
    // answers that nothing was canceled.
    ASSERT_TRUE(psd.progressEngine);
    EXPECT_FALSE(psd.progressEngine->Canceled());
}

TEST(PsdFileStructTest, SetCodecInstallsTheCompressionsCodec)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadWrite);
    PsdFileStruct psd(&buffer, 1);
    // The order of the cases matters. The refused values come after a prediction codec was
    // installed, so finding the base codec shows that a refusal resets the codec and does not
    // leave the previous one in place.
    const struct
    {
        unsigned value;
        bool ok;
        const std::type_info& type;
    } cases[] = {{0, true, typeid(Codecs::BaseCodec)},  {1, true, typeid(Codecs::PackBitsCodec)},
                 {2, true, typeid(Codecs::ZipCodec)},   {3, true, typeid(Codecs::ZipPredCodec)},
                 {4, false, typeid(Codecs::BaseCodec)}, {0xFFFF, false, typeid(Codecs::BaseCodec)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(psd.SetCodec(c.value), c.ok);
        // A named reference to the codec lets typeid give the type of the object behind it. The
        // match is exact, so a derived codec does not pass for its base.
        const Codecs::BaseCodec& codec = *psd.GetCodec();
        EXPECT_EQ(typeid(codec), c.type);
    }
}

TEST(PsdFileStructTest, ProgressEngineReportsWholePercentsGained)
{
    QByteArray data(1000, '\0');
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    PsdFileStruct psd(&buffer, 1);
    RecordingProgress progress;
    // With a total of 1000 bytes, one percent is 10 bytes.
    ProgressEngine engine(&psd, &progress, 1000);
    std::vector<int> after;
    // Next takes the position from the structure, so each round seeks first. Positions 0 to 9 are
    // still 0 percent, 10 gives the first report, the repeated 10 gains nothing, and 25 is rounded
    // down to 2 percent, one more than before.
    for (int position : {0, 5, 9, 10, 10, 25}) {
        psd.Seek(quint64(position));
        engine.Next();
        after.push_back(int(progress.reports.size()));
    }
    EXPECT_EQ(after, (std::vector<int>{0, 0, 0, 1, 1, 2}));
    EXPECT_EQ(progress.reports, (std::vector<int>{1, 1}));

    progress.cancel();
    psd.Seek(500);
    EXPECT_EQ(errorOf([&] { engine.Next(); }), QStringLiteral("Canceled by user"));
    // Position 500 would have gained 48 percent. The count is still 2, so the cancel check comes
    // before the report.
    EXPECT_EQ(progress.reports.size(), 2u);
    EXPECT_TRUE(engine.Canceled());
}

// The record is the caller's, lent for one read inside the caller's isolation: the structure
// reports into that task, leaves the isolation to its owner, and may outlive the record.
TEST(PsdFileStructTest, StartProgressReportsIntoTheCallersTaskAndMayOutliveTheRecord)
{
    QByteArray data(10, '\0');
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    PsdFileStruct psd(&buffer, 1);
    {
        // Declared in an inner scope so that it is destroyed while the structure still lives.
        ProgressData progress;
        {
            const ProgressDataIsolation isolation(&progress);
            psd.StartProgress(&progress);
            EXPECT_EQ(progress.isolationDepth(), 1);
            // The engine reports in percent, so the whole read is estimated at 100 steps.
            EXPECT_EQ(progress.estimate(), 100);
            // A null record detaches the structure from the task. The isolation depth stays at 1
            // because StartProgress neither opened a level nor closes one.
            psd.StartProgress(nullptr);
            EXPECT_EQ(progress.isolationDepth(), 1) << "the caller's isolation is the caller's to end";
            // Attached again, so that the isolation and the record end while the structure was
            // last given this record.
            psd.StartProgress(&progress);
        }
        EXPECT_EQ(progress.isolationDepth(), 0);
    }
    // The record is gone before the structure, whose end must not touch it.
}

// The header fields a case changes, over a valid 8-bit RGB header.
struct HeaderCase
{
    const char* what;
    // Kept as int for a plain table; the loop narrows the values to the header's field types.
    int version, reserved, channels, width, height, depth, mode;
    const char* error; // nullptr: accepted
};

TEST(PsdFileStructTest, HeaderRefusals)
{
    // The rows also fix the order of the checks: mode 7 with depth 12 is refused for its color
    // space, not its depth. A side may be up to 30000 in version 1 and 300000 in version 2, so
    // 30001 passes only in the latter. Channel counts run from 1 to 56.
    const HeaderCase cases[] = {
        {"PSD", 1, 0, 3, 4, 2, 8, 3, nullptr},
        {"PSB read by the PSD object", 2, 0, 3, 4, 2, 8, 3, nullptr},
        {"reserved byte", 1, 1, 3, 4, 2, 8, 3, "Bad File Format"},
        {"version 3", 3, 0, 3, 4, 2, 8, 3, "Bad File Format"},
        {"mode 5", 1, 0, 3, 4, 2, 8, 5, "Unsupported color space!"},
        {"mode 6", 1, 0, 3, 4, 2, 8, 6, "Unsupported color space!"},
        {"mode 7", 1, 0, 3, 4, 2, 8, 7, "Unsupported color space!"},
        {"mode 10", 1, 0, 3, 4, 2, 8, 10, "Unsupported color space!"},
        {"mode before depth", 1, 0, 3, 4, 2, 12, 7, "Unsupported color space!"},
        {"depth 2", 1, 0, 3, 4, 2, 2, 3, "Unsupported bit depth!"},
        {"depth 12", 1, 0, 3, 4, 2, 12, 3, "Unsupported bit depth!"},
        {"depth 64", 1, 0, 3, 4, 2, 64, 3, "Unsupported bit depth!"},
        {"width 0", 1, 0, 3, 0, 2, 8, 3, "Damaged file!"},
        {"height 30001 in PSD", 1, 0, 3, 4, 30001, 8, 3, "Damaged file!"},
        {"width 30001 in PSB", 2, 0, 3, 30001, 2, 8, 3, nullptr},
        {"width 300001 in PSB", 2, 0, 3, 300001, 2, 8, 3, "Damaged file!"},
        {"no channel", 1, 0, 0, 4, 2, 8, 3, "Damaged file!"},
        {"57 channels", 1, 0, 57, 4, 2, 8, 3, "Damaged file!"},
        {"56 channels", 1, 0, 56, 4, 2, 8, 3, nullptr},
    };
    // A version 2 header is accepted here too, and its larger side limit applies: the limit
    // follows the file's version and not the format object.
    FileFormatPSD format;
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.what);
        File f;
        // header() is asked only for version 1 or 2; the invalid 3 is patched into the finished
        // bytes below.
        f.version = static_cast<unsigned short>(c.version == 3 ? 1 : c.version);
        f.channels = static_cast<unsigned short>(c.channels);
        f.width = quint32(c.width);
        f.height = quint32(c.height);
        f.depth = static_cast<unsigned short>(c.depth);
        f.mode = static_cast<unsigned short>(c.mode);
        // Zeros behind the header read as zero in any length field that follows, so the accepted
        // rows do not fail for lack of data.
        QByteArray bytes = header(f) + QByteArray(16, '\0');
        // The version is a big-endian 16-bit number at offsets 4 and 5, so its low byte is at 5.
        if (c.version == 3)
            bytes[5] = 3;
        // Offset 9 is inside the reserved bytes 6 to 11, which must all be zero.
        if (c.reserved)
            bytes[9] = char(c.reserved);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        ImageInfoStruct info;
        EXPECT_EQ(format.GetImageInfo(&buffer, info), c.error == nullptr);
        // One format object serves all rows, so the error text is compared only right after a
        // refusal.
        if (c.error) {
            EXPECT_EQ(format.lastError, QString::fromLatin1(c.error));
        } else
            EXPECT_EQ(info.width, c.width);
    }
}

TEST(PsdFileStructTest, FormatObjectsAnswers)
{
    const FileFormatPSD psd;
    const FileFormatPSB psb;
    EXPECT_STREQ(psd.DefaultExtension(), "psd");
    EXPECT_STREQ(psb.DefaultExtension(), "psb");
    EXPECT_STREQ(psd.FilterText(), "Photoshop Format (*.psd)");
    EXPECT_STREQ(psb.FilterText(), "Large Document Photoshop Format (*.psb)");
    EXPECT_EQ(psd.MaxSaveSide(), 30000u);
    EXPECT_EQ(psb.MaxSaveSide(), 300000u);
    EXPECT_EQ(psd.FormatId(), 5);
    EXPECT_EQ(psb.FormatId(), 19);
    // The cast gives both pointers the same type, which the braced list needs. Apart from the
    // answers tested above, the PSB object has to behave just like the PSD object it derives from.
    for (const FileFormatPSD* f : {&psd, static_cast<const FileFormatPSD*>(&psb)}) {
        EXPECT_EQ(int(f->BaseCaps()), 0x2F);
        EXPECT_EQ(f->Reserved(), 0);
        const struct
        {
            // 64-bit floats are narrowed to 32-bit ones, and values that are no known type fall
            // back to 8 bits.
            ChannelType in, out;
        } types[] = {{TypeU8, TypeU8},   {TypeU16, TypeU16}, {TypeF32, TypeF32},
                     {TypeF64, TypeF32}, {0, TypeU8},        {3, TypeU8}};
        for (const auto& t : types)
            EXPECT_EQ(f->TrueChannelType(t.in), t.out) << t.in;
        const struct
        {
            // Spaces that are not saved as they are, none and indexed, turn into RGB.
            ColorSpace in, out;
        } spaces[] = {{ColorSpaceNone, ColorSpaceRGB}, {ColorSpaceGray, ColorSpaceGray},
                      {ColorSpaceRGB, ColorSpaceRGB},  {ColorSpaceCMYK, ColorSpaceCMYK},
                      {ColorSpaceLab, ColorSpaceLab},  {ColorSpaceIndexed, ColorSpaceRGB}};
        for (const auto& s : spaces)
            EXPECT_EQ(f->TrueColorSpace(s.in), s.out) << s.in;
        EXPECT_EQ(f->TrueChannelSet(ChannelSet::standardChannels(ColorSpaceCMYK, false)),
                  ChannelSet::standardChannels(ColorSpaceCMYK, true));
        // Red and Gray belong to different color spaces, so the set fits none of them and the full
        // RGB set is the fallback.
        EXPECT_EQ(f->TrueChannelSet(ChannelSet{Red, Gray}), ChannelSet::standardChannels(ColorSpaceRGB, true));
    }
    const auto psdOptions = psd.CreateNativeSaveOptions(ColorSpaceRGB, TypeU8, {10, 10}, {}, {});
    const auto psbOptions = psb.CreateNativeSaveOptions(ColorSpaceRGB, TypeU16, {10, 10}, {}, {});
    // The options get their version from the object that creates them. Casting to a reference
    // throws on a wrong type, so a mismatch fails the test without a null check.
    EXPECT_EQ(dynamic_cast<FileSaveOptionsPSD&>(*psdOptions).version, 1);
    EXPECT_EQ(dynamic_cast<FileSaveOptionsPSD&>(*psbOptions).version, 2);
}

TEST(PsdFileStructTest, SignatureTestTakesBothVersions)
{
    const struct
    {
        // The test needs all 12 bytes: four of signature, two of version and six reserved ones
        // that must be zero. The six-byte head is refused although its signature and version are
        // right.
        QByteArray head;
        bool ok;
    } cases[] = {
        {QByteArray("8BPS\0\1\0\0\0\0\0\0", 12), true},
        {QByteArray("8BPS\0\2\0\0\0\0\0\0", 12), true},
        {QByteArray("8BPS\0\3\0\0\0\0\0\0", 12), false},
        {QByteArray("8BPS\0\1\0\0\0\1\0\0", 12), false},
        {QByteArray("8BPS\0\1", 6), false},
        {QByteArray("8BIM\0\1\0\0\0\0\0\0", 12), false},
    };
    const FileFormatPSD psd;
    const FileFormatPSB psb;
    for (const auto& c : cases)
        for (const FileFormatPSD* f : {&psd, static_cast<const FileFormatPSD*>(&psb)}) {
            QByteArray bytes = c.head;
            // The buffer is handed over unopened, so CanLoadFile has to open it itself before it
            // can read the head.
            QBuffer buffer(&bytes);
            // Both objects are used for every case, so the text of an earlier refusal must not be
            // taken for this one.
            f->lastError.clear();
            EXPECT_EQ(f->CanLoadFile(&buffer), c.ok) << hex(c.head);
            EXPECT_EQ(buffer.pos(), 0);
            if (!c.ok) {
                EXPECT_EQ(f->lastError, QStringLiteral("Bad File Format"));
            }
        }
    EXPECT_FALSE(psd.CanLoadFile(nullptr));
}

TEST(PsdFileStructTest, ManagerAppendsBothObjectsOnlyWithTheFlag)
{
    EXPECT_FALSE(enabledPSD());
    FileFormatManager manager;
    // The count before Init is the base for the indexes below: the two objects are appended behind
    // the formats that are already there, PSD first.
    const std::size_t before = manager.Formats().size();
    for (const FileFormatBase* f : manager.Formats())
        EXPECT_EQ(dynamic_cast<const FileFormatPSD*>(f), nullptr);
    manager.Init(false, true, false, false, false);
    ASSERT_EQ(manager.Formats().size(), before + 2);
    EXPECT_EQ(manager.Formats()[before]->FormatId(), 5);
    EXPECT_EQ(manager.Formats()[before + 1]->FormatId(), 19);
}

TEST(PsdFileStructTest, LayerRecordDefaultsAndSharedCopies)
{
    PSDLayerStruct record;
    EXPECT_TRUE(record.channels.empty());
    // The four ranges are there although the record has no channels yet.
    ASSERT_EQ(record.channelBlendRanges.size(), 4u);
    for (const BlendingRanges& r : record.channelBlendRanges)
        EXPECT_EQ(r, (BlendingRanges{0, 0, 255, 255, 0, 0, 255, 255}));
    EXPECT_EQ(record.blendMode, 2);
    EXPECT_EQ(record.opacity, 1.0f);
    EXPECT_EQ(record.strokeEnabled, 1);
    EXPECT_FALSE(record.shapeData);

    ChannelStruct channel;
    channel.data = SharedPtr<DataChannel>(new DataChannel({2, 2}, TypeU8));
    record.channels.push_back(channel);
    // Copying a record copies its handles, not what they point to. A node added through the copy
    // also shows up in the original, and both refer to the same pixel data.
    PSDLayerStruct copy = record;
    copy.textDescriptor.AddNode(PDataNode("Txt ", QStringLiteral("shared")));
    EXPECT_FALSE(record.textDescriptor.GetDataNode("Txt ").IsEmpty());
    EXPECT_EQ(copy.channels[0].data.get(), record.channels[0].data.get());
    // A fresh record makes its own descriptor, so separate content needs a new record rather than
    // a copy.
    EXPECT_NE(PSDLayerStruct().textDescriptor, record.textDescriptor);
}

TEST(PsdFileStructTest, FileChannelIdsMapBySpace)
{
    // Ids from 0 up count the colors of the space, so 3 is Black in CMYK but nothing in RGB or
    // Lab. The ids -1 to -3 are alpha, mask and extra, yet the indexed space gets no channel even
    // for -1. Channel(0) stands for no match.
    const struct
    {
        short id;
        ColorSpace space;
        Channel channel;
    } cases[] = {{-3, ColorSpaceRGB, Extra},
                 {-2, ColorSpaceGray, Mask},
                 {-1, ColorSpaceLab, Alpha},
                 {0, ColorSpaceGray, Gray},
                 {1, ColorSpaceGray, Channel(0)},
                 {0, ColorSpaceRGB, Red},
                 {2, ColorSpaceRGB, Blue},
                 {3, ColorSpaceRGB, Channel(0)},
                 {3, ColorSpaceCMYK, Black},
                 {1, ColorSpaceLab, A},
                 {3, ColorSpaceLab, Channel(0)},
                 {0, ColorSpaceNone, Channel(0)},
                 {-1, ColorSpaceIndexed, Channel(0)},
                 {-4, ColorSpaceRGB, Channel(0)}};
    for (const auto& c : cases)
        EXPECT_EQ(ChannelStruct::MapChannel(c.id, c.space), c.channel) << c.id << " " << c.space;
}

}  // namespace PsdFileStructTestFile
} // namespace
} // namespace Nurvo::Document::FileFormat

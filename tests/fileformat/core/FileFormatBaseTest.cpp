// The format interface's shared behaviour: the one-layer document of the default LoadData, the
// entry-point guard, progress, the lost-feature word, the profile check, the feature
// collection and the save-time conversion.
#include "fileformat/FormatTestSupport.h"

#include "common/MessageCapture.h"
#include "datastorage/channel/DataChannel.h"
#include "datastorage/cmm/cManagerCMM_Profile.h"
#include "datastorage/pixel/ProgressData.h"
#include "document/model/DocumentData.h"
#include "document/model/LayerGroup.h"
#include "document/model/MetaData.h"
#include "document/model/MetaDataSection.h"
#include "document/model/RasterLayer.h"
#include "document/model/SnapshotInfo.h"
#include "fileformat/core/LayersCountVisitor.h"
#include "fileformat/core/ProgressHelper.h"

#include <QBuffer>

#include <stdexcept>

namespace Nurvo::Test {
namespace {

using namespace DataStorage;
using namespace Document;
using namespace Document::FileFormat;

// Looks the profile up by the registry's own name for the space. Several tests compare the result
// by address with what the code under test stored, so they rely on the registry handing out the
// same object for a space on repeated calls.
SmartPtr<CMM::cProfile> standard(ColorSpace space)
{
    const cManagerCMM_Profile* registry = ManagerCMM_Profile();
    return registry->Get(registry->ProfileName(space));
}

// An equal profile that is another object: the standard one written out and read back.
SmartPtr<CMM::cProfile> reloaded(const SmartPtr<CMM::cProfile>& profile)
{
    // Opened for writing alone, since the bytes are taken from the buffer's own array below and
    // not read back through the device. `bytes` refers into that array, so the buffer has to
    // outlive the Load.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(profile->Save(buffer));
    SmartPtr<CMM::cProfile> copy(new CMM::cProfile);
    const QByteArray& bytes = buffer.data();
    EXPECT_TRUE(copy->Load(reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size()));
    return copy;
}

// A failed load is reported with EXPECT, as ASSERT can't be used in a function that returns a
// value. The test then goes on with the profile object as the failed Load left it.
SmartPtr<CMM::cProfile> fromFile(const char* path)
{
    SmartPtr<CMM::cProfile> p(new CMM::cProfile);
    EXPECT_TRUE(p->Load(QString::fromLatin1(path))) << path << " (colord-data)";
    return p;
}

// An RGB plane with alpha of the given type, every alpha at full value but `oddAlpha` at (3, 2)
// when it is not negative.
PixelPlane rgbWithAlpha(ChannelType alphaType, double oddAlpha)
{
    // The colour channels are 8-bit whatever `alphaType` is. The plane therefore starts without
    // alpha, and the channel is added separately with its own type.
    PixelPlane plane(ChannelSet::standardChannels(ColorSpaceRGB, false), TypeU8, {70, 5}, {});
    plane.addChannel(Alpha, alphaType);
    DataChannel* alpha = plane.channelReadWrite(Alpha);
    // Encodes `v`, from 0 to 1, as one sample of the alpha's type, which is what fillRect reads
    // from the raw pointer. Eight bytes hold the widest case, the double of the default branch.
    // The integer casts truncate, and 1.0 gives exactly 255 or 65535.
    auto fill = [&](const RectT<int>& r, double v) {
        unsigned char raw[8] = {};
        switch (alphaType) {
        case TypeU8: raw[0] = static_cast<unsigned char>(v * 255); break;
        case TypeU16: { const unsigned short s = static_cast<unsigned short>(v * 65535); memcpy(raw, &s, 2); break; }
        case TypeF32: { const float f = float(v); memcpy(raw, &f, 4); break; }
        default: memcpy(raw, &v, 8); break;
        }
        alpha->fillRect(r, raw);
    };
    fill(RectT<int>(plane.size()), 1.0);
    // Zero has to pass this check, because 0.0 is a real value here, a fully transparent pixel.
    // The right and bottom edges of the rectangle are exclusive, so (3, 2, 4, 3) covers one pixel.
    if (oddAlpha >= 0)
        fill(RectT<int>(3, 2, 4, 3), oddAlpha);
    return plane;
}

// The plane comes from a lambda instead of a file, so each row controls exactly what LoadData
// sees. Name and mask are checked independently: a loaded mask is paired once with "Background"
// and once with "Layer 1".
TEST(FileFormatBaseTest, DefaultLoadDataNamesTheLayerAndAddsAMaskOnlyWhenOneLoads)
{
    struct Case
    {
        const char* what;
        bool withAlpha;
        ChannelType alphaType;
        double oddAlpha;
        // Serves both as input, copied to the format before loading, and as the expected answer
        // for the layer's mask and its Mask blend channel.
        bool maskLoads;
        const char* name;
    };
    // "Background" needs an alpha channel that is full at every pixel and of 8-bit, 16-bit or
    // float type. A single transparent pixel, a 64-bit alpha or a plane with no alpha at all gives
    // "Layer 1".
    const Case cases[] = {
        {"opaque 8-bit alpha", true, TypeU8, -1, false, "Background"},
        {"opaque 16-bit alpha", true, TypeU16, -1, false, "Background"},
        {"opaque float alpha", true, TypeF32, -1, true, "Background"},
        {"one transparent pixel", true, TypeU8, 0.0, false, "Layer 1"},
        {"64-bit alpha is never taken for opaque", true, TypeF64, -1, false, "Layer 1"},
        {"no alpha channel", false, TypeU8, -1, true, "Layer 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestFormat format;
        format.maskLoads = c.maskLoads;
        const SmartPtr<CMM::cProfile> profile = standard(ColorSpaceRGB);
        // Captures by reference, which holds because LoadData runs within the same loop pass,
        // while `c` and `profile` are still alive.
        format.loadPlane = [&](PixelPlane& plane, FileFormatBase::ProfilePtr& p) {
            plane = c.withAlpha ? rgbWithAlpha(c.alphaType, c.oddAlpha)
                                : PixelPlane(ChannelSet::standardChannels(ColorSpaceRGB, false), TypeU8, {70, 5}, {});
            p = profile;
            return true;
        };
        snapshots_t snapshots;
        // The device can be null because the lambda builds the plane itself and is not handed any
        // device.
        ASSERT_TRUE(format.LoadData(nullptr, snapshots, nullptr));
        ASSERT_EQ(snapshots.list.size(), 1u);
        // -1 means that no snapshot is chosen, while an index into the list means one is.
        EXPECT_EQ(snapshots.current, -1);
        const DocumentData& document = *snapshots.list[0].document;
        // Compares addresses: the document must hold the very object the loader returned, not an
        // equal copy.
        EXPECT_EQ(document.GetProfile().get(), profile.get());
        EXPECT_EQ(document.GetSize(), (SizeT<int>{70, 5}));
        // ASSERT and not EXPECT, since the next line indexes the first child and would read past
        // an empty list.
        ASSERT_EQ(document.RootGroup()->Children().size(), 1u);
        const Layer& layer = *document.RootGroup()->Children()[0];
        EXPECT_EQ(layer.Name(), QString::fromLatin1(c.name));
        EXPECT_EQ(bool(layer.Mask()), c.maskLoads);
        EXPECT_EQ(layer.BlendChannels().contains(Mask), c.maskLoads);
        EXPECT_EQ(layer.BlendChannels().contains(Alpha), c.withAlpha);
        EXPECT_EQ(layer.BlendChannels().contains(Red), true);
    }
}

// Covers refusal by return value, without an exception. LoadData must pass the false on and leave
// the caller's list empty, with no half-built document in it.
TEST(FileFormatBaseTest, AFailingLoadPlaneAddsNothing)
{
    TestFormat format;
    format.loadPlane = [](PixelPlane&, FileFormatBase::ProfilePtr&) { return false; };
    snapshots_t snapshots;
    EXPECT_FALSE(format.LoadData(nullptr, snapshots, nullptr));
    EXPECT_TRUE(snapshots.list.empty());
}

// The check is by address, so a replaced profile must be the registry's own object and a kept one
// must be the object that was loaded.
TEST(FileFormatBaseTest, LoadDataGivesTheDocumentAProfileOfThePlanesColourSpace)
{
    const SmartPtr<CMM::cProfile> adobeLike = fromFile("/usr/share/color/icc/colord/AdobeRGB1998.icc");
    struct Case
    {
        const char* what;
        ColorSpace plane;
        SmartPtr<CMM::cProfile> loaded;
        SmartPtr<CMM::cProfile> expected;
    };
    // A profile is exchanged only when its space does not fit the plane: Adobe RGB on a grey plane
    // becomes the standard grey one, but stays on an RGB plane. A null profile is left null and is
    // not filled in with a standard one.
    const Case cases[] = {
        {"RGB profile of a grey plane", ColorSpaceGray, adobeLike, standard(ColorSpaceGray)},
        {"RGB profile of an RGB plane stays", ColorSpaceRGB, adobeLike, adobeLike},
        {"no profile stays none", ColorSpaceGray, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestFormat format;
        format.loadPlane = [&](PixelPlane& plane, FileFormatBase::ProfilePtr& p) {
            plane = PixelPlane(ChannelSet::standardChannels(c.plane, false), TypeU8, {3, 2}, {});
            p = c.loaded;
            return true;
        };
        snapshots_t snapshots;
        ASSERT_TRUE(format.LoadData(nullptr, snapshots, nullptr));
        ASSERT_EQ(snapshots.list.size(), 1u);
        EXPECT_EQ(snapshots.list[0].document->GetProfile().get(), c.expected.get());
    }
}

// Every entry point: the error text becomes lastError, anything else "Unknown exception", the
// critical line names class and method, and nothing escapes.
TEST(FileFormatBaseTest, EntryPointsKeepTheErrorAndLogTheCriticalLine)
{
    struct Case
    {
        // Passed to RunGuarded as plain text. The guard puts it after the class name in the log
        // line, so it need not match the function that threw.
        const char* method;
        bool log;
        bool ours; // FileFormatError, else std::runtime_error
        const char* lastError;
        const char* line; // nullptr: nothing logged
    };
    const Case cases[] = {
        {"LoadPlane", true, true, "Read error!", "TestFormat::LoadPlane() : exception caught Read error!\n"},
        {"Save", true, false, "Unknown exception", "TestFormat::Save() : exception caught\n"},
        {"GetImageInfo", false, true, "Read error!", nullptr},
        {"LoadThumbnail", false, false, "Unknown exception", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        TestFormat format;
        // Made anew in each pass, so the message count below covers this case alone.
        MessageCapture capture;
        // Starts as true, so the false expected below can only have come from RunGuarded.
        bool result = true;
        // The return type is spelled out because the body only throws. Without a return statement
        // it would be deduced as void.
        EXPECT_NO_THROW(result = format.RunGuarded(c.method, c.log, [&]() -> bool {
            if (c.ours)
                throw FileFormatError::ReadError();
            throw std::runtime_error("boom");
        }));
        EXPECT_FALSE(result);
        EXPECT_EQ(format.lastError, QString::fromLatin1(c.lastError));
        // Logging and lastError are separate: with `log` false the error text is still kept, but
        // no message may appear.
        if (c.line) {
            ASSERT_EQ(capture.Messages().size(), 1);
            EXPECT_EQ(capture.Messages()[0], QString::fromLatin1(c.line));
        } else {
            EXPECT_TRUE(capture.Messages().isEmpty());
        }
    }
    // The default LoadData guards a LoadPlane that throws.
    TestFormat format;
    format.loadPlane = [](PixelPlane&, FileFormatBase::ProfilePtr&) -> bool { throw FileFormatError::ReadError(); };
    MessageCapture capture;
    snapshots_t snapshots;
    EXPECT_FALSE(format.LoadData(nullptr, snapshots, nullptr));
    EXPECT_EQ(format.lastError, QStringLiteral("Read error!"));
    // The line names LoadData although LoadPlane threw, because the guard reports the entry point
    // it wraps.
    EXPECT_TRUE(capture.Contains(QStringLiteral("TestFormat::LoadData() : exception caught Read error!")));
}

TEST(FileFormatBaseTest, SetComplexityFoldsTheFinishedShareIntoTheBase)
{
    struct Case
    {
        double firstSpan;
        int estimate;
        int steps;
        double next;
        double accumulated;
        double span;
    };
    // The finished share is firstSpan * min(steps, estimate) / estimate. In the first row that is
    // 0.5 * 3 / 4 = 0.375, which becomes the accumulated base. The new span is the requested one,
    // limited to 1 - accumulated: in the second row 0.9 is asked for, but after 0.6 only 0.4
    // remains.
    const Case cases[] = {
        {0.5, 4, 3, 0.3, 0.375, 0.3},
        {0.6, 1, 1, 0.9, 0.6, 0.4},  // cut to what is left of the bar
        {0.5, 4, 0, 0.2, 0.0, 0.2},  // nothing done: nothing folded
        {0.5, 2, 5, 0.1, 0.5, 0.1},  // more steps than estimated count as the whole span
    };
    for (const Case& c : cases) {
        // Builds a number to tell the rows apart in a failure message: a span of 0.5 with 3 steps
        // shows as 53.
        SCOPED_TRACE(c.firstSpan * 100 + c.steps);
        ProgressData progress;
        ProgressHelper helper(&progress);
        helper.setComplexity(c.firstSpan);
        helper.setEstimate(c.estimate);
        for (int i = 0; i < c.steps; ++i)
            helper.NextStep();
        // The second call is the one under test. It has to fold the steps of the first span before
        // it sets the new one, or the bar would jump back.
        helper.setComplexity(c.next);
        EXPECT_DOUBLE_EQ(progress.accumulated(), c.accumulated);
        EXPECT_DOUBLE_EQ(progress.span(), c.span);
    }
    // Simple mode and a missing record change nothing.
    ProgressData simple;
    // In simple mode the span stays at its initial 1.0, so the 0.25 asked for is ignored.
    simple.setSimple(true);
    ProgressHelper(&simple).setComplexity(0.25);
    EXPECT_DOUBLE_EQ(simple.span(), 1.0);
    // A helper built without a record must accept the same calls and do nothing, so loaders need
    // no null checks around their progress steps.
    ProgressHelper none;
    EXPECT_NO_THROW(none.setComplexity(0.5));
    EXPECT_NO_THROW(none.NextStep());
}

TEST(FileFormatBaseTest, ACancelledProgressEndsTheNextStep)
{
    ProgressData progress;
    ProgressHelper helper(&progress);
    helper.setEstimate(3);
    helper.NextStep();
    // Cancelling sets a state on the shared record and does not interrupt anything by itself. The
    // helper notices it at its next step, so a loop that takes no steps can't be cancelled this
    // way.
    progress.cancel();
    try {
        helper.NextStep();
        ADD_FAILURE() << "no exception";
    } catch (const FileFormatError& e) {
        EXPECT_EQ(e.Text(), QStringLiteral("Canceled by user"));
    }
    // Still 1, from the step before the cancel: the cancelled step throws without being counted.
    EXPECT_EQ(progress.done(), 1);
}

TEST(FileFormatBaseTest, OptionsToLostFeaturesFollowsCapsAndUsedOnly)
{
    struct Case
    {
        int caps;
        int used;
        int lostBefore;
        int lost;
    };
    // A cap that is offered but not used becomes a loss, and one that is used clears its loss even
    // if it was set before, as LostAlpha is in the second row. Losses without an offered cap, such
    // as colour space, bit depth or the snapshots of the third row, pass through unchanged.
    const Case cases[] = {
        {0x2E, 0x02, 0, LostProfile | LostExif | LostLayers},
        {0x2E, 0x02, LostAlpha | LostColorSpace | LostBitDepth, LostProfile | LostExif | LostLayers | LostColorSpace | LostBitDepth},
        {0x42, 0x00, LostSnapshots, LostAlpha | LostNurvoSpecific | LostSnapshots},
        {0x6E, 0x6E, LostAlpha | LostProfile | LostExif | LostLayers | LostNurvoSpecific, 0},
    };
    TestFormat format;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caps * 1000 + c.used);
        FileSaveOptionsBase record(&format, BaseCapsFlags(QFlag(c.caps)), LostFeaturesFlags(QFlag(c.lostBefore)));
        record.used = c.used;
        // The result is both returned and stored in the record, so the order of these two checks
        // matters: `lost` is brought up to date by the call.
        EXPECT_EQ(record.OptionsToLostFeatures(), c.lost);
        EXPECT_EQ(record.lost, c.lost);
    }
}

TEST(FileFormatBaseTest, VerificationProfileReplacesBuiltInStandInsAndMisfits)
{
    const SmartPtr<CMM::cProfile> rgb = standard(ColorSpaceRGB);
    const SmartPtr<CMM::cProfile> gray = standard(ColorSpaceGray);
    const SmartPtr<CMM::cProfile> sRgbFile = fromFile("/usr/share/color/icc/colord/sRGB.icc");
    const SmartPtr<CMM::cProfile> adobeLike = fromFile("/usr/share/color/icc/colord/AdobeRGB1998.icc");
    // Read back from a copy so that it is not the registry's object. Otherwise a replacement by
    // the standard CMYK profile could not be told from no change.
    const SmartPtr<CMM::cProfile> cmyk = reloaded(standard(ColorSpaceCMYK));
    SmartPtr<CMM::cProfile> noDescription(new CMM::cProfile);
    // An otherwise empty profile, so it has a colour space but no description tag. Its counterpart
    // below keeps the default space, which the cases take to fit RGB.
    noDescription->colorSpace = CMM::Sig::CMYK;
    SmartPtr<CMM::cProfile> rgbNoDescription(new CMM::cProfile);
    struct Case
    {
        const char* what;
        SmartPtr<CMM::cProfile> profile;
        ColorSpace space;
        SmartPtr<CMM::cProfile> expected;
    };
    const Case cases[] = {
        {"sRGB description on RGB", sRgbFile, ColorSpaceRGB, rgb},
        {"CMYK profile on RGB", cmyk, ColorSpaceRGB, rgb},
        {"other RGB profile stays", adobeLike, ColorSpaceRGB, adobeLike},
        {"RGB profile on Gray", adobeLike, ColorSpaceGray, gray},
        {"no description, fitting space stays", rgbNoDescription, ColorSpaceRGB, rgbNoDescription},
        {"no description, other space is replaced", noDescription, ColorSpaceRGB, rgb},
        {"no description, CMYK on CMYK stays", noDescription, ColorSpaceCMYK, noDescription},
        {"indexed is left alone", cmyk, ColorSpaceIndexed, cmyk},
        {"CMYK stand-in on CMYK", cmyk, ColorSpaceCMYK,
         cmyk->FindTag<QString>(CMM::Sig::desc) && *cmyk->FindTag<QString>(CMM::Sig::desc) == "CMYK virtual profile"
             ? standard(ColorSpaceCMYK) : cmyk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // VerificationProfile replaces the pointer in place, so it gets a local copy and the const
        // table stays as it is.
        FileFormatBase::ProfilePtr p = c.profile;
        FileFormatBase::VerificationProfile(p, c.space);
        EXPECT_EQ(p.get(), c.expected.get());
    }
}

// A raster layer standing in for the maker's artistic kind: it visits as one.
class ArtisticStandIn : public RasterLayer
{
public:
    // Hands the visitor a null layer, so this class suits only visitors that note the kind of
    // layer and don't look into it.
    void Accept(LayerVisitor* visitor) const override { visitor->VisitArtisticLayer(nullptr); }
};

// Each row builds a small document by hand and asks which features it has, then which of them the
// format would lose. The plane is passed separately from the document, and it is where the alpha
// cases differ.
TEST(FileFormatBaseTest, CollectFeaturesFindsWhatTheDocumentHas)
{
    struct Case
    {
        const char* what;
        // A function and not a plane, so that pixels are built only when a row runs and both
        // CollectFeatures calls get a fresh plane.
        std::function<PixelPlane()> plane;
        SmartPtr<CMM::cProfile> profile;
        std::vector<std::pair<const char*, const char*>> meta; // section path, value name
        int rasters;   // raster layers inside one group
        bool artistic; // one artistic layer besides
        int current;   // snapshot index
        int caps;
    };
    const auto rgb = [] { return PixelPlane(ChannelSet::standardChannels(ColorSpaceRGB, false), TypeU8, {8, 8}, {}); };
    const auto cmyk = [] { return PixelPlane(ChannelSet::standardChannels(ColorSpaceCMYK, false), TypeU8, {8, 8}, {}); };
    const Case cases[] = {
        {"standard profile object", rgb, standard(ColorSpaceRGB), {}, 1, false, -1, 0},
        {"equal loaded profile", rgb, reloaded(standard(ColorSpaceRGB)), {}, 1, false, -1, CapProfile},
        {"CMYK with the standard profile", cmyk, standard(ColorSpaceCMYK), {}, 1, false, -1, CapProfile},
        {"alpha all 255", [] { return rgbWithAlpha(TypeU8, -1); }, {}, {}, 1, false, -1, 0},
        {"one alpha of 254", [] { return rgbWithAlpha(TypeU8, 254.0 / 255); }, {}, {}, 1, false, -1, CapAlpha},
        {"EXIF and TMP", rgb, {}, {{"/EXIF", "DateTime"}, {"/TMP/FileHints", "FileFormat"}}, 1, false, -1, CapExif},
        {"GPS only", rgb, {}, {{"/GPS", "GPSLatitude"}}, 1, false, -1, 0},
        {"STD with Copyright", rgb, {}, {{"/STD", "Copyright"}}, 1, false, -1, CapExif},
        {"STD without Author or Copyright", rgb, {}, {{"/STD", "XResolution"}}, 1, false, -1, 0},
        {"and a maker's section", rgb, {}, {{"/STD", "Copyright"}, {"/NURVO", "Private"}}, 1, false, -1,
         CapExif | CapNurvoSpecific},
        {"two raster layers", rgb, {}, {}, 2, false, -1, CapLayers},
        {"one artistic layer", rgb, {}, {}, 0, true, -1, CapNurvoSpecific},
        {"a chosen snapshot", rgb, {}, {}, 1, false, 0, CapSnapshots},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestFormat format; // stores nothing: every feature found is also lost
        shared_ptr<DocumentData> document(new DocumentData);
        document->SetProfile(c.profile);
        shared_ptr<MetaData> meta(new MetaData);
        // ExclusiveData gives write access at both levels, the collection and the section. The
        // value 1 is a mere filler, as the rows differ in section and value names.
        for (const auto& [path, name] : c.meta)
            meta.ExclusiveData()->rwGetSection(path).ExclusiveData()->SetValue(name, 1);
        document->SetMetaData(meta);
        shared_ptr<Layer> group(new LayerGroup);
        // The returned id is the parent for the raster layers below, so the group must be added
        // first. With no rasters it stays behind as an empty group, which must not count as a
        // feature.
        const unsigned groupId = document->internalAddLayer(group, 0, 0, InsertAtReference);
        for (int i = 0; i < c.rasters; ++i) {
            shared_ptr<Layer> raster(new RasterLayer);
            document->internalAddLayer(raster, groupId, 0, InsertAtReference);
        }
        if (c.artistic) {
            shared_ptr<Layer> artistic(new ArtisticStandIn);
            document->internalAddLayer(artistic, 0, 0, InsertAtReference);
        }
        snapshots_t snapshots;
        SnapshotInfo info;
        info.document = document;
        snapshots.list.push_back(info);
        snapshots.current = c.current;

        BaseCapsFlags caps;
        LostFeaturesFlags lost;
        format.CollectFeatures(snapshots, c.plane(), caps, lost);
        EXPECT_EQ(int(caps), c.caps);
        // Translated flag by flag, so the check does not rely on a cap and its loss having the
        // same bit value.
        const int lostBits = (c.caps & CapAlpha ? LostAlpha : 0) | (c.caps & CapProfile ? LostProfile : 0)
            | (c.caps & CapExif ? LostExif : 0) | (c.caps & CapNurvoSpecific ? LostNurvoSpecific : 0)
            | (c.caps & CapLayers ? LostLayers : 0) | (c.caps & CapSnapshots ? LostSnapshots : 0);
        EXPECT_EQ(int(lost), lostBits);

        // A format that stores everything loses nothing.
        format.caps = BaseCapsFlags(QFlag(0x7F));
        // Reuses `caps` and `lost` with the first call's results still in them. The zero expected
        // below therefore also shows that old losses are cleared and not added to.
        format.CollectFeatures(snapshots, c.plane(), caps, lost);
        EXPECT_EQ(int(caps), c.caps);
        EXPECT_EQ(int(lost), 0);
    }
}

TEST(FileFormatBaseTest, UniteWithWhiteComposesOverWhiteAndSkipsOpaqueTiles)
{
    // Two tiles across: the left one opaque and untouched, the right one holding the cases.
    PixelPlane plane(ChannelSet::standardChannels(ColorSpaceRGB, true), TypeU8, {80, 2}, {});
    const unsigned char colour[3] = {200, 100, 0};
    // Steps from Red through the next two channel values, so it relies on Red, Green and Blue
    // being consecutive.
    for (int i = 0; i < 3; ++i)
        plane.channelReadWrite(Channel(Red + i))->fillRect(RectT<int>(plane.size()), &colour[i]);
    const unsigned char full = 255, half = 128, none = 0;
    plane.channelReadWrite(Alpha)->fillRect(RectT<int>(plane.size()), &full);
    plane.channelReadWrite(Alpha)->fillRect(RectT<int>(70, 0, 71, 1), &half);
    plane.channelReadWrite(Alpha)->fillRect(RectT<int>(71, 0, 72, 1), &none);
    // The copy shares its tiles with `plane` until one of them is written. It is taken after the
    // last fill, because a later fill would separate tiles and spoil the pointer comparison below.
    PixelPlane before = plane;

    FileFormatBase::UniteWithWhite(plane);
    EXPECT_FALSE(plane.hasChannel(Alpha));
    const std::vector<unsigned char> out = bytesOf(plane, ChannelSet::standardChannels(ColorSpaceRGB, false));
    // The bytes are interleaved RGB in rows of 80 pixels, so (70, 0) starts at byte 210 and (5, 1)
    // at (80 + 5) * 3 = 255.
    auto at = [&](int x, int y) { return std::vector<unsigned char>(out.begin() + (y * 80 + x) * 3, out.begin() + (y * 80 + x) * 3 + 3); };
    // Each value is colour * alpha / 255, plus 255 - alpha for the white. With alpha 128, red
    // gives 200 * 128 / 255 = 100 and 100 + 127 = 227, green gives 50 + 127 = 177, and blue 0 +
    // 127 = 127.
    EXPECT_EQ(at(70, 0), (std::vector<unsigned char>{227, 177, 127}));
    // Alpha 0 gives pure white whatever the colour beneath it.
    EXPECT_EQ(at(71, 0), (std::vector<unsigned char>{255, 255, 255}));
    // An opaque pixel in the tile that is rewritten must still keep its exact colour.
    EXPECT_EQ(at(72, 0), (std::vector<unsigned char>{200, 100, 0}));
    EXPECT_EQ(at(5, 1), (std::vector<unsigned char>{200, 100, 0}));
    for (Channel id : {Red, Green, Blue}) {
        // Tile 0 is the opaque left one and must still be the same memory as in the copy, while
        // tile 1 must have been separated by the write. A change that rewrites opaque tiles with
        // equal values would pass the pixel checks but fail here.
        EXPECT_EQ(plane.channelReadOnly(id)->pointer_by_number(0).get(),
                  before.channelReadOnly(id)->pointer_by_number(0).get()) << "opaque tile still shared";
        EXPECT_NE(plane.channelReadOnly(id)->pointer_by_number(1).get(),
                  before.channelReadOnly(id)->pointer_by_number(1).get());
    }

    // The wider types by their own formulas: 16-bit truncates, float is exact.
    PixelPlane wide(ChannelSet::standardChannels(ColorSpaceGray, true), TypeU16, {3, 1}, {});
    const unsigned short grey[3] = {51400, 0, 65535}, alphas[3] = {32768, 0, 1};
    // Colour and alpha are written in two calls, each with a format of one channel. The 6 is the
    // row length in bytes: three samples of two bytes.
    setData(wide, RectT<int>(0, 0, 3, 1), grey, 6, PixelFormat(ChannelSet{Gray}, TypeU16));
    setData(wide, RectT<int>(0, 0, 3, 1), alphas, 6, PixelFormat(ChannelSet{Alpha}, TypeU16));
    FileFormatBase::UniteWithWhite(wide);
    unsigned short g[3];
    getData(wide, RectT<int>(0, 0, 3, 1), g, 6, PixelFormat(ChannelSet{Gray}, TypeU16));
    // Works out as 25700 + 32767 = 58467, with the fraction of the division dropped. Unsigned
    // 32-bit arithmetic is enough, since even 65535 * 65535 fits.
    EXPECT_EQ(g[0], 51400u * 32768u / 65535u + (65535u - 32768u));
    EXPECT_EQ(g[1], 65535);
    // White stays white even at the smallest alpha: 1 + 65534 = 65535.
    EXPECT_EQ(g[2], 65535u * 1u / 65535u + 65534u);

    PixelPlane floats(ChannelSet::standardChannels(ColorSpaceGray, true), TypeF32, {1, 1}, {});
    const float fg = 0.25f, fa = 0.5f;
    floats.channelReadWrite(Gray)->fillRect(RectT<int>(0, 0, 1, 1), &fg);
    floats.channelReadWrite(Alpha)->fillRect(RectT<int>(0, 0, 1, 1), &fa);
    FileFormatBase::UniteWithWhite(floats);
    float fo = 0;
    getData(floats, RectT<int>(0, 0, 1, 1), &fo, 4, PixelFormat(ChannelSet{Gray}, TypeF32));
    // Comes to 0.125 + 0.5 = 0.625, with no rounding to a sample step.
    EXPECT_FLOAT_EQ(fo, 0.25f * 0.5f + 0.5f);
}

// A change of colour space always goes through the colour engine: the plain copy would leave
// RGB channels that a CMYK plane does not have empty (black).
TEST(FileFormatBaseTest, ConvertDataToCapsChangesColourSpaceThroughTheEngine)
{
    TestFormat png; // PNG's answers: RGB for anything but Gray, alpha and profiles kept
    png.rgbOnly = true;
    png.caps = BaseCapsFlags(QFlag(CapSave | CapAlpha | CapProfile));
    // Paper white, full cyan, full black.
    const std::vector<unsigned char> cmykBytes = {0, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 255};
    const SmartPtr<CMM::cProfile> cmykProfile = standard(ColorSpaceCMYK);
    // Four bytes per pixel in the order C, M, Y, K, where 255 is full ink. Byte 4 is the cyan of
    // the second pixel and byte 11 the black of the third.
    PixelPlane source = planeOf(ChannelSet::standardChannels(ColorSpaceCMYK, false), 3, 1, cmykBytes);
    source.setProfile(cmykProfile);

    BaseCapsFlags caps;
    LostFeaturesFlags lost;
    png.CollectFeatures(source, cmykProfile, {}, caps, lost);
    // The profile is not listed as lost, because the format stores profiles. That this one can't
    // go with RGB samples shows only after the conversion.
    EXPECT_EQ(int(lost), LostColorSpace);
    // The calls build on one another: the collected flags go into the record, `used` holds the
    // user's choice, FinalizeSaveOptions takes in the source plane and profile, and
    // ConvertDataToCaps then leaves the converted plane in the record.
    FileFormatBase::SaveOptionsPtr record = png.CreateNativeSaveOptions(ColorSpaceCMYK, TypeU8, {3, 1}, caps, lost);
    record->used = CapProfile | CapAlpha; // the user keeps the profile
    png.FinalizeSaveOptions(record, source, cmykProfile, {});
    png.ConvertDataToCaps(record);

    const PixelPlane& out = record->plane;
    // No alpha appears although the format allows it and `used` includes it, since the source had
    // none.
    EXPECT_EQ(out.channelSet(FilterAll), ChannelSet::standardChannels(ColorSpaceRGB, false));
    EXPECT_FALSE(out.profile()) << "a CMYK profile is never attached to RGB samples";
    const std::vector<unsigned char> rgb = bytesOf(out, ChannelSet::standardChannels(ColorSpaceRGB, false));
    // Rough bounds instead of exact values, because the numbers come from the colour engine and
    // the profiles. Indexes 0 to 2 are the paper white, 3 to 5 the cyan and 6 to 8 the black.
    EXPECT_GT(rgb[0], 230);
    EXPECT_GT(rgb[1], 230);
    EXPECT_GT(rgb[2], 230);
    EXPECT_LT(rgb[3], 120) << "cyan has little red";
    EXPECT_GT(rgb[5], 150) << "and much blue";
    EXPECT_LT(rgb[6] + rgb[7] + rgb[8], 300) << "black ink stays dark";

    // 16-bit RGB to a format of 8-bit samples that stores profiles: the plain copy keeps the
    // profile on the new plane.
    TestFormat jpeg;
    jpeg.only8Bit = true;
    jpeg.caps = BaseCapsFlags(QFlag(CapSave | CapProfile | CapExif));
    // A copy and not the registry's object, so that it counts as a profile of its own and
    // CapProfile is set below.
    const SmartPtr<CMM::cProfile> own = reloaded(standard(ColorSpaceRGB));
    PixelPlane deep(ChannelSet::standardChannels(ColorSpaceRGB, false), TypeU16, {2, 1}, own);
    // Multiples of 257, which have an exact 8-bit equivalent: 32896 = 128 * 257 and 514 = 2 * 257.
    // Dividing by 257 and taking the high byte agree on them, so the test does not pin down how
    // other values are rounded.
    const unsigned short samples[6] = {0, 65535, 32896, 257, 514, 65535};
    setData(deep, RectT<int>(0, 0, 2, 1), samples, 12, PixelFormat(ChannelSet::standardChannels(ColorSpaceRGB, false), TypeU16));
    jpeg.CollectFeatures(deep, own, {}, caps, lost);
    EXPECT_EQ(int(lost), LostBitDepth);
    EXPECT_EQ(int(caps), CapProfile);
    record = jpeg.CreateNativeSaveOptions(ColorSpaceRGB, TypeU16, {2, 1}, caps, lost);
    record->used = CapProfile;
    jpeg.FinalizeSaveOptions(record, deep, own, {});
    jpeg.ConvertDataToCaps(record);
    EXPECT_EQ(record->plane.colorChannelType(), TypeU8);
    // The same object must be attached to the new 8-bit plane, as the samples keep their colour
    // space and only their depth changes.
    EXPECT_EQ(record->plane.profile().get(), own.get());
    EXPECT_EQ(bytesOf(record->plane, ChannelSet::standardChannels(ColorSpaceRGB, false)),
              (std::vector<unsigned char>{0, 255, 128, 1, 2, 255}));
}

} // namespace
} // namespace Nurvo::Test

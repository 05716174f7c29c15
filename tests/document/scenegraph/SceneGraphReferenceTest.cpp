#include "document/scenegraph/ReferenceCompositor.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <sstream>

namespace Nurvo::Test {
namespace {
namespace SceneGraphReferenceTestFile {

using DataStorage::Channel;
using DataStorage::ChannelSet;
using DataStorage::ChannelType;
using Reference::Image;
using Reference::RandomDocument;
using Reference::Spec;

// Large enough for a third cache level; the layers lie near the origin.
const SizeT<int> kDoc(2100, 360);
const RectT<int> kArea(0, 0, 384, 320);

std::string describe(const std::vector<Spec>& list)
{
    std::ostringstream out;
    for (const Spec& s : list) {
        out << (s.kind == Spec::Raster ? "raster" : s.kind == Spec::Adjust ? (s.mean ? "mean" : "invert") : "group")
            << "(mode " << int(s.mode) << ", opacity " << s.opacity << (s.hidden ? ", hidden" : "")
            << (s.masked ? ", masked" : "") << (s.filtered ? ", blend-if" : "");
        for (const auto& e : s.effects)
            out << ", effect " << int(e.stage) << (s.effectsHidden ? " hidden" : "");
        if (s.kind == Spec::Raster)
            out << ", at " << s.place.x0 << "," << s.place.y0 << " " << s.place.width() << "x" << s.place.height();
        if (!s.children.empty())
            out << ": " << describe(s.children);
        out << ") ";
    }
    return out.str();
}

// Empty when the plane agrees with the model over the model's rectangle within `tolerance`
// (unit values). Colours count as premultiplied: a colour under no coverage never shows.
std::string compare(const PixelPlane& got, const Image& want, const ChannelSet& channels, double tolerance)
{
    int bad = 0;
    std::string first;
    const std::vector<double> ga = Reference::readRect(*got.channelReadOnly(Channel::Alpha), want.rect);
    const std::vector<double>& wa = want.u.at(Channel::Alpha);
    for (Channel c : channels) {
        const std::vector<double> g = Reference::readRect(*got.channelReadOnly(c), want.rect);
        const std::vector<double>& w = want.u.at(c);
        const bool colour = c != Channel::Alpha;
        for (std::size_t i = 0; i < g.size(); ++i) {
            const double gv = colour ? g[i] * ga[i] : g[i];
            const double wv = colour ? w[i] * wa[i] : w[i];
            if (std::fabs(gv - wv) > tolerance) {
                if (bad++ == 0) {
                    const int x = want.rect.x0 + int(i % std::size_t(want.rect.width()));
                    const int y = want.rect.y0 + int(i / std::size_t(want.rect.width()));
                    first = "channel " + std::to_string(int(c)) + " at (" + std::to_string(x) + ", " +
                            std::to_string(y) + "): " + std::to_string(g[i]) + " (alpha " + std::to_string(ga[i]) +
                            "), model " + std::to_string(w[i]) + " (alpha " + std::to_string(wa[i]) + ")";
                }
            }
        }
    }
    return bad ? std::to_string(bad) + " samples off, first " + first : "";
}

struct DocumentFormat
{
    const char* name;
    ChannelType type;
    ChannelSet channels;
};

void PrintTo(const DocumentFormat& f, std::ostream* out) { *out << f.name; }

const ChannelSet kRgb{Channel::Red, Channel::Green, Channel::Blue, Channel::Alpha};
const ChannelSet kCmyk{Channel::Cyan, Channel::Magenta, Channel::Yellow, Channel::Black, Channel::Alpha};

// One case a format, so that a run spreads them over its cores: under the thread sanitizer the
// six together took most of a case's time limit on a loaded machine.
class SceneGraphReferenceFormatTest : public ::testing::TestWithParam<DocumentFormat>
{
};

TEST_P(SceneGraphReferenceFormatTest, RandomDocumentsComposeAsTheModelAtLevelsZeroAndTwo)
{
    const DocumentFormat& f = GetParam();
    const int kDocuments = 6;
    for (int seed = 0; seed < kDocuments; ++seed) {
        std::mt19937 rng(unsigned(seed * 131 + int(f.type) * 7 + int(f.channels.count())));
        RandomDocument doc = Reference::Generator(rng, f.type, f.channels, kDoc, kArea).make();
        SCOPED_TRACE(std::string(f.name) + " #" + std::to_string(seed) + ": " + describe(doc.layers));
        RandomDocument again = doc;
        Reference::buildDocument(doc);
        // Each layer's operator may be a step off the exact value; the steps add up. A
        // blend-if ramp turns a brightness a step off into up to three steps of coverage.
        const double step = f.type == DataStorage::TypeF32 ? 2e-6 : 1.0 / Reference::fullOf(f.type);
        const double tolerance = step * (doc.leaves + 1 + 3 * doc.filters) + 1e-9;

        const PixelPlane level0 = Reference::composeNodes(doc, 0, kArea);
        EXPECT_EQ(compare(level0, Reference::Model(doc, 0, kArea).compose(), f.channels, tolerance), "")
            << "level 0";

        ASSERT_GT(doc.nodes.front()->cache.levels().size(), 2u);
        const RectT<int> whole2(doc.nodes.front()->cache.levels()[2].plane().size());
        const PixelPlane level2 = Reference::composeNodes(doc, 2, whole2);
        EXPECT_EQ(compare(level2, Reference::Model(doc, 2, whole2).compose(), f.channels, tolerance), "")
            << "level 2";

        // Dissolve picks the same pixels every time.
        Reference::buildDocument(again);
        const PixelPlane repeat = Reference::composeNodes(again, 0, kArea);
        for (Channel c : f.channels)
            EXPECT_EQ(Reference::readRect(*repeat.channelReadOnly(c), kArea),
                      Reference::readRect(*level0.channelReadOnly(c), kArea))
                << int(c);
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, SceneGraphReferenceFormatTest,
                         ::testing::Values(DocumentFormat{"RGB 8-bit", DataStorage::TypeU8, kRgb},
                                           DocumentFormat{"RGB 16-bit", DataStorage::TypeU16, kRgb},
                                           DocumentFormat{"RGB float", DataStorage::TypeF32, kRgb},
                                           DocumentFormat{"CMYK 8-bit", DataStorage::TypeU8, kCmyk},
                                           DocumentFormat{"CMYK 16-bit", DataStorage::TypeU16, kCmyk},
                                           DocumentFormat{"CMYK float", DataStorage::TypeF32, kCmyk}),
                         [](const ::testing::TestParamInfo<DocumentFormat>& info) {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

// A layer with transparent holes under one whose blend-if reads the underlying picture: the
// holes hide the colour there, which still decides the upper layer's coverage. Over a backdrop
// that is transparent throughout a tile, the holes take the layer's own white; where something
// lies in the tile already, they keep the backdrop's colour.
TEST(SceneGraphReferenceTest, BlendIfOverTransparentHolesComposesAsTheModel)
{
    struct Case
    {
        const char* name;
        ChannelType type;
        bool backdrop; // an opaque dark strip along the top of both tiles, composed first
    };
    const Case cases[] = {
        {"8-bit, clear backdrop", DataStorage::TypeU8, false},
        {"float, clear backdrop", DataStorage::TypeF32, false},
        {"8-bit, strip in the tiles", DataStorage::TypeU8, true},
        {"float, strip in the tiles", DataStorage::TypeF32, true},
    };
    const ChannelSet rgb{Channel::Red, Channel::Green, Channel::Blue, Channel::Alpha};
    const RectT<int> area(0, 0, 128, 64);
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        const double full = Reference::fullOf(t.type);
        auto raster = [&](unsigned id, const RectT<int>& place, double grey, auto alphaAt) {
            Spec s;
            s.id = id;
            s.place = place;
            for (Channel c : rgb) {
                std::vector<double>& raw = s.raw[c];
                for (int y = 0; y < place.height(); ++y)
                    for (int x = 0; x < place.width(); ++x) {
                        const double v = (c == Channel::Alpha ? alphaAt(x, y) : grey) * full;
                        raw.push_back(t.type == DataStorage::TypeF32 ? v : std::round(v));
                    }
            }
            return s;
        };
        RandomDocument doc;
        doc.size = SizeT<int>(256, 128);
        doc.channels = rgb;
        doc.type = t.type;
        if (t.backdrop)
            doc.layers.push_back(raster(1, RectT<int>(0, 0, 128, 8), 0.2, [](int, int) { return 1.0; }));
        // White with holes in the lower middle of each tile.
        doc.layers.push_back(raster(2, area, 1.0, [](int x, int y) {
            return y >= 16 && x % 64 >= 16 && x % 64 < 48 ? 0.0 : 1.0;
        }));
        Spec top = raster(3, area, 0.5, [](int, int) { return 1.0; });
        top.filtered = true;
        doc.layers.push_back(top);
        doc.leaves = int(doc.layers.size());
        doc.filters = 1;
        Reference::buildDocument(doc);

        const double step = t.type == DataStorage::TypeF32 ? 2e-6 : 1.0 / full;
        const double tolerance = step * (doc.leaves + 1 + 3 * doc.filters) + 1e-9;
        EXPECT_EQ(compare(Reference::composeNodes(doc, 0, area), Reference::Model(doc, 0, area).compose(), rgb,
                          tolerance),
                  "");
    }
}

}  // namespace SceneGraphReferenceTestFile
} // namespace
} // namespace Nurvo::Test

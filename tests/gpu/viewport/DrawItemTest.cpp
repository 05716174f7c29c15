// Where the viewport orders its draw items, and what the item interfaces promise callers.
#include "gpu/viewport/DrawEffect.h"
#include "gpu/viewport/DrawItemGPU.h"
#include "gpu/viewport/DrawItemWO.h"

#include <gtest/gtest.h>

#include <type_traits>
#include <vector>

using namespace Nurvo::GPU;
namespace DV = Nurvo::DataView;

namespace {

// Effects 3 to 6 collapse into group 3, so the order among direct and mask items comes from where
// they are inserted and not from their effect. The group numbers keep the gap: after 3 comes 7.
TEST(DrawEffectTest, DirectAndMaskEffectsShareOneGroup)
{
    struct Case
    {
        DV::DrawEffect effect;
        int value;
        int group;
    };
    const Case cases[] = {
        {DV::MainPlane, 0, 0}, {DV::Protected, 1, 1},    {DV::Overlay, 2, 2},      {DV::Direct, 3, 3},
        {DV::Direct3Map, 4, 3}, {DV::Mask, 5, 3},        {DV::InvertedMask, 6, 3}, {DV::TopOverlay, 7, 7},
        {DV::Ants, 8, 8},      {DV::Contrast, 9, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(int(c.effect), c.value);
        EXPECT_EQ(OrderingGroup(c.effect), c.group);
    }
}

// InsertIndex gets the groups of the items already present, in ascending order, and returns where
// the new one goes. A later index is painted later and so lies on top.
TEST(DrawEffectTest, InsertIndexFollowsGroupAndAnchor)
{
    // Painted first to last: main plane, an overlay, three direct/mask items, a top overlay, a contrast.
    const std::vector<int> keys = {0, 2, 3, 3, 3, 7, 9};
    struct Case
    {
        const char* what;
        std::vector<int> keys;
        int key;
        eInsertMode mode;
        int anchor;
        int expected;
    };
    // An anchor is an index into keys, not a group, and -1 means none. With group 3 at indexes 2
    // to 4, InsertBelow without an anchor gives 2 and InsertAbove gives 5, one past the last
    // member. Group 8 has no member, so both modes give 6, between 7 and 9. Anchor 7 equals the
    // list's size and is ignored.
    const Case cases[] = {
        {"empty list", {}, 3, InsertAbove, -1, 0},
        {"top of own group", keys, 3, InsertAbove, -1, 5},
        {"bottom of own group", keys, 3, InsertBelow, -1, 2},
        {"new group above, no members", keys, 8, InsertAbove, -1, 6},
        {"new group below, no members", keys, 8, InsertBelow, -1, 6},
        {"lowest group, below", keys, 0, InsertBelow, -1, 0},
        {"lowest group, above", keys, 0, InsertAbove, -1, 1},
        {"highest group, above", keys, 9, InsertAbove, -1, 7},
        {"just under a same-group anchor", keys, 3, InsertBelow, 3, 3},
        {"just over a same-group anchor", keys, 3, InsertAbove, 3, 4},
        {"over the last same-group anchor", keys, 3, InsertAbove, 4, 5},
        // Another group's anchor is dropped; the item goes to the end of its group nearest it.
        {"lower group than anchor, asked below", keys, 2, InsertBelow, 3, 2},
        {"higher group than anchor, asked above", keys, 7, InsertAbove, 3, 5},
        {"higher group than anchor, new group", keys, 8, InsertAbove, 0, 6},
        {"anchor index past the end counts as none", keys, 3, InsertBelow, 7, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(InsertIndex(c.keys, c.key, c.mode, c.anchor), c.expected);
    }
}

// The smallest complete item: everything the viewport must supply besides the default clipper.
class StubItem : public DrawItemGPU
{
public:
    bool AddDirtyBackgroundGPU(FastViewport*, tRegion<int>&, const RectT<int>&, bool, int&) override { return true; }
    bool CanPaintGPU(const tRegion<int>&) const override { return true; }
    void PaintGPU(FastViewport*, const tRegion<int>&) override {}
    bool IsResourcesGPU() const override { return false; }
    void CleanupGPU(FastViewport*) override {}
};

// Checked at compile time, so a broken promise stops the build before a test runs.
static_assert(!std::is_copy_constructible_v<StubItem> && !std::is_copy_assignable_v<StubItem>,
              "draw items own GL objects and must not be copied");
// Without a virtual destructor, deleting a derived item through a DrawItemGPU pointer is undefined
// behaviour.
static_assert(std::has_virtual_destructor_v<DrawItemGPU>, "the viewport deletes items through the base");
static_assert(std::is_base_of_v<DrawItemGPU, DrawItemWO>, "sources are painted like every other item");

TEST(DrawItemGPUTest, ItemWithoutClipperIsClippedByNothing)
{
    StubItem item;
    // StubItem does not override ClipperItem(), so the null read through the base is the base's
    // own default.
    const DrawItemGPU& base = item;
    EXPECT_EQ(base.ClipperItem(), nullptr);
}

} // namespace

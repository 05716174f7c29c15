// The viewport's source list: ordering by group and anchor, the one visible main plane, effect
// changes that move or replace items, and what each change asks of the viewport.
#include "gpu/viewport/SourceList.h"

#include "datastorage/pixel/ChannelSet.h"

#include <QObject>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace Nurvo::GPU;
using namespace Nurvo::DataView;
using Nurvo::DataStorage::ChannelSet;

namespace {

using Effect = Nurvo::DataView::DrawEffect;

// Incremented before each use, so the first item gets 1 and 0 stays free to mean "no item". It is
// not reset between cases; the tests compare serials only for equality.
int g_serial = 0;

// Records what the list sets; `outline` tells the class the host made it as (Ants or image).
class FakeItem : public DrawItemWO
{
public:
    // The names inside the initialisers are the parameters, so outline is settled from the effect
    // asked for at construction.
    FakeItem(const QObject* object, PointT<double> offset, Effect effect, float opacity)
        : object(object), offset(offset), effect(effect), opacity(opacity), outline(effect == Ants), serial(++g_serial)
    {
    }
    bool AddDirtyBackgroundGPU(FastViewport*, tRegion<int>&, const RectT<int>&, bool, int&) override { return false; }
    bool CanPaintGPU(const tRegion<int>&) const override { return false; }
    void PaintGPU(FastViewport*, const tRegion<int>&) override {}
    bool IsResourcesGPU() const override { return true; }
    void CleanupGPU(FastViewport*) override {}
    const QObject* Object() const override { return object; }
    PointT<double> BaseOffset() const override { return offset; }
    void SetBaseOffset(const PointT<double>& o) override { offset = o; }
    // The method hides the enum of the same name inside this class, so the return type has to be
    // spelled through the Effect alias.
    Effect DrawEffect() const override { return effect; }
    // Changes effect but leaves outline alone, so an item turned into or out of Ants in place
    // would show a mismatch between the two.
    void SetDrawEffect(Effect e) override { effect = e; }
    float Opacity() const override { return opacity; }
    void SetOpacity(float o) override { opacity = o; }
    bool IsVisible() const override { return visible; }
    void SetVisible(bool v) override { visible = v; }
    ChannelSet ChannelsFilter() const override { return channels; }
    void SetChannelsFilter(const ChannelSet& c) override { channels = c; }
    bool DirectCopy() const override { return false; }
    // Counts calls and ignores the argument, which lets a test tell one mark from none or from a
    // repeated one.
    void MarkFullDirty(int) override { ++fullDirty; }
    void MarkPartialDirty(int) override {}

    const QObject* object;
    PointT<double> offset;
    Effect effect;
    float opacity;
    bool outline;
    int serial;
    // A new item starts visible, so a replacement for a hidden item shows up as visible unless the
    // list carries the hidden state over.
    bool visible = true;
    ChannelSet channels;
    int fullDirty = 0;
};

// Names the test's sources and logs the viewport-side consequences as letters:
// F follow, U unfollow, C cleanup, B base image, P full-repaint flag, R repaint.
struct Fixture : SourceListHost
{
    // Map nodes do not move, so pointers handed out by Obj stay valid as more names are added.
    // Declared before the list, the sources are also destroyed after it, while items hold plain
    // pointers to them.
    std::map<std::string, QObject> objects;
    std::string log;
    // Declared last so that the sources and the log exist before the list is given its host, and
    // are still there while the list is destroyed.
    SourceList list{*this};

    const QObject* Obj(const std::string& name)
    {
        // The empty name stands for "no source"; Connect relies on this to pass a null anchor by
        // default.
        if (name.empty())
            return nullptr;
        // The first use of a name creates its source, so "x" or "zz" in a case yields a real
        // object that was simply never connected, not a null pointer.
        QObject& o = objects[name];
        o.setObjectName(QString::fromStdString(name));
        return &o;
    }
    // Gives ownership of the new item to the caller and logs no letter, so replacing an item is
    // visible in the log only through the cleanup of the old one.
    std::unique_ptr<DrawItemWO> MakeItem(const QObject* object, const PointT<double>& offset, DrawEffect effect,
                                         float opacity) override
    {
        return std::make_unique<FakeItem>(object, offset, effect, opacity);
    }
    void FollowSource(const QObject*) override { log += 'F'; }
    void UnfollowSource(const QObject*) override { log += 'U'; }
    void CleanupItem(DrawItemWO&) override { log += 'C'; }
    void BaseImageChanged() override { log += 'B'; }
    void SetFullRepaint() override { log += 'P'; }
    void RepaintSoon() override { log += 'R'; }

    // Only for connected sources, since the result of Find is dereferenced unchecked. The cast
    // holds because MakeItem is where the list gets its items, and it makes nothing but FakeItem.
    FakeItem& Item(const std::string& name) { return static_cast<FakeItem&>(*list.Find(Obj(name))); }
    // The list, first to last, hidden items marked with '-'.
    std::string Order() const
    {
        std::string s;
        for (const auto& item : list.Items()) {
            if (!s.empty())
                s += ' ';
            s += item->Object()->objectName().toStdString();
            if (!item->IsVisible())
                s += '-';
        }
        return s;
    }
    // Offset and opacity are fixed at (0, 0) and 1, so a test that cares about them must set other
    // values on the item afterwards.
    void Connect(const std::string& name, DrawEffect effect, eInsertMode mode = InsertAbove,
                 const std::string& anchor = {})
    {
        list.Connect(Obj(name), {0, 0}, effect, 1.0f, mode, Obj(anchor));
    }
};

// An aggregate, so the cases fill it by position and leave off trailing fields. Disconnect, show
// and hide read only the name; setting the effect reads the name and the effect.
struct Op {
    char kind;            // c connect, d disconnect, s show, h hide, e set effect
    std::string name;
    DrawEffect effect = MainPlane;
    eInsertMode mode = InsertAbove;
    std::string anchor = {};
};

void Apply(Fixture& f, const Op& op)
{
    switch (op.kind) {
    case 'c': f.Connect(op.name, op.effect, op.mode, op.anchor); break;
    case 'd': f.list.Disconnect(f.Obj(op.name)); break;
    case 's': f.list.SetVisible(f.Obj(op.name), true, true); break;
    case 'h': f.list.SetVisible(f.Obj(op.name), false, true); break;
    case 'e': f.list.SetDrawEffect(f.Obj(op.name), op.effect, true); break;
    // FAIL returns from the function, which gtest allows only where the return type is void.
    default: FAIL() << "unknown op " << op.kind;
    }
}

} // namespace

// Each case builds a list with some operations, then checks the order and visibility, and the log
// of the last operation alone.
TEST(SourceListTest, OrderingAndMainPlaneRules)
{
    struct Case {
        std::string name;
        std::vector<Op> setup;
        Op last;
        std::string order;
        std::string log;
    };
    // Items are listed from the bottom up: overlays come before masks and direct items, and those
    // before TopOverlay, whatever the order of connecting. With a Mask, o Overlay and t TopOverlay
    // the list is "o a t"; a Direct b shares a's group, so InsertAbove gives "o a b t" and
    // InsertBelow "o b a t". An anchor in another group cannot pull an item out of its own: an
    // Overlay asked to go below Mask a ends as the last overlay, "o p n a".
    const std::vector<Case> cases = {
        {"first main plane: shown, base image derived", {}, {'c', "m", MainPlane}, "m", "FBPR"},
        {"above goes to the top of its group",
         {{'c', "a", Mask}, {'c', "o", Overlay}, {'c', "t", TopOverlay}},
         {'c', "b", Direct}, "o a b t", "FPR"},
        {"below goes to the bottom of its group",
         {{'c', "a", Mask}, {'c', "o", Overlay}, {'c', "t", TopOverlay}},
         {'c', "b", Direct, InsertBelow}, "o b a t", "FPR"},
        {"anchor of the same group: right below it",
         {{'c', "a", Mask}, {'c', "b", InvertedMask}, {'c', "c", Direct3Map}},
         {'c', "n", Direct, InsertBelow, "b"}, "a n b c", "FPR"},
        {"anchor of the same group: right above it",
         {{'c', "a", Mask}, {'c', "b", InvertedMask}, {'c', "c", Direct3Map}},
         {'c', "n", Direct, InsertAbove, "a"}, "a n b c", "FPR"},
        {"anchor of a higher group: dropped, top of own group",
         {{'c', "o", Overlay}, {'c', "p", Overlay}, {'c', "a", Mask}},
         {'c', "n", Overlay, InsertBelow, "a"}, "o p n a", "FPR"},
        {"anchor of a lower group: dropped, bottom of own group",
         {{'c', "a", Mask}, {'c', "b", Mask}, {'c', "o", Overlay}},
         {'c', "n", Mask, InsertAbove, "o"}, "o n a b", "FPR"},
        {"unlisted anchor: as without one",
         {{'c', "a", Mask}, {'c', "b", Mask}},
         {'c', "n", Mask, InsertBelow, "zz"}, "n a b", "FPR"},
        {"already connected: nothing, even with another effect",
         {{'c', "a", Mask}, {'c', "o", Overlay}},
         {'c', "a", Contrast}, "o a", ""},
        {"second main plane starts hidden, no repaint",
         {{'c', "m", MainPlane}}, {'c', "n", MainPlane}, "m n-", "F"},
        {"hiding the visible main shows the first other",
         {{'c', "m", MainPlane}, {'c', "n", MainPlane}, {'c', "k", MainPlane}},
         {'h', "m"}, "m- n k-", "PBR"},
        {"showing a hidden main hides the visible one",
         {{'c', "m", MainPlane}, {'c', "n", MainPlane}, {'c', "k", MainPlane}},
         {'s', "k"}, "m- n- k", "PBR"},
        {"hiding a hidden item does nothing at all",
         {{'c', "m", MainPlane}, {'c', "n", MainPlane}}, {'h', "n"}, "m n-", ""},
        {"showing a shown item still repaints",
         {{'c', "o", Overlay}}, {'s', "o"}, "o", "R"},
        {"showing an unconnected source still repaints", {}, {'s', "x"}, "", "R"},
        {"hiding an overlay: no base image",
         {{'c', "o", Overlay}}, {'h', "o"}, "o-", "PR"},
        {"disconnecting the visible main shows the next",
         {{'c', "m", MainPlane}, {'c', "n", MainPlane}, {'c', "o", Overlay}},
         {'d', "m"}, "n o", "PUCBPR"},
        {"disconnecting a hidden item: no repaint",
         {{'c', "m", MainPlane}, {'c', "n", MainPlane}}, {'d', "n"}, "m", "UC"},
        {"disconnecting an unconnected source: nothing", {{'c', "o", Overlay}}, {'d', "x"}, "o", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh fixture per case keeps sources, list and log from leaking into the next one.
        Fixture f;
        for (const Op& op : c.setup)
            Apply(f, op);
        f.log.clear();
        Apply(f, c.last);
        EXPECT_EQ(f.Order(), c.order);
        // The sequence of letters counts, not just their presence: "PUCBPR" requires the source to
        // be unfollowed before its item is cleaned up, and the base image to be reported before
        // the closing repaint.
        EXPECT_EQ(f.log, c.log);
    }
}

// Effect changes: in place within the direct and mask group, to the top of the new group
// otherwise; to and from Ants the item is replaced, keeping offset, opacity and hidden state.
TEST(SourceListTest, DrawEffectChanges)
{
    struct Case {
        std::string name;
        std::vector<Op> setup;
        std::string changed;
        DrawEffect effect;
        std::string order;
        std::string log;
        bool replaced;
    };
    // The order string alone does not prove a move. Turning Mask a into an Overlay starts and ends
    // at "o p a t", as the bottom of the mask group touches the top of the overlays, and only "PR"
    // shows the change. Turning a hidden Mask a into Ants goes from "a- t" to "t a-" and logs just
    // "C", because a hidden item needs no repaint.
    const std::vector<Case> cases = {
        {"mask to inverted mask keeps its place",
         {{'c', "a", Mask}, {'c', "b", Mask}, {'c', "c", Direct}}, "a", InvertedMask, "a b c", "PR", false},
        {"same effect: nothing", {{'c', "a", Mask}, {'c', "b", Mask}}, "a", Mask, "a b", "", false},
        {"unconnected: nothing", {{'c', "a", Mask}}, "x", Overlay, "a", "", false},
        {"mask to overlay: top of group 2",
         {{'c', "o", Overlay}, {'c', "p", Overlay}, {'c', "a", Mask}, {'c', "t", TopOverlay}},
         "a", Overlay, "o p a t", "PR", false},
        {"overlay to protected: top of group 1",
         {{'c', "m", MainPlane}, {'c', "r", Protected}, {'c', "o", Overlay}}, "o", Protected, "m r o", "PR", false},
        {"mask to ants: replaced, kept hidden",
         {{'c', "a", Mask}, {'c', "t", TopOverlay}, {'h', "a"}}, "a", Ants, "t a-", "C", true},
        {"ants to overlay: replaced, moved down",
         {{'c', "o", Overlay}, {'c', "s", Ants}, {'c', "k", Contrast}}, "s", Overlay, "o s k", "CPR", true},
        {"visible main to overlay: next main shown, base image",
         {{'c', "m", MainPlane}, {'c', "n", MainPlane}}, "m", Overlay, "n m", "BPR", false},
        {"overlay to main with a visible main: hidden, no base image",
         {{'c', "m", MainPlane}, {'c', "o", Overlay}}, "o", MainPlane, "m o-", "", false},
        {"overlay to main without one: base image",
         {{'c', "o", Overlay}, {'c', "p", Overlay}}, "p", MainPlane, "p o", "BPR", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        for (const Op& op : c.setup)
            Apply(f, op);
        // Item would dereference null for the case whose source was never connected, so that is
        // found out first.
        const bool listed = f.list.IsConnected(f.Obj(c.changed));
        // Taken before the change, to be compared with the serial of whatever item the list holds
        // afterwards.
        const int serial = listed ? f.Item(c.changed).serial : 0;
        if (listed) {
            // These differ from the values Connect passes, so a replacement built from defaults
            // would be caught. They are exact in binary, which is why plain equality is enough
            // below.
            f.Item(c.changed).offset = {3.5, -4};
            f.Item(c.changed).opacity = 0.25f;
        }
        f.log.clear();
        f.list.SetDrawEffect(f.Obj(c.changed), c.effect, true);
        EXPECT_EQ(f.Order(), c.order);
        EXPECT_EQ(f.log, c.log);
        if (!listed)
            continue;
        // Looked up again because a change to or from Ants puts a different object in the list; a
        // reference taken earlier would not refer to it.
        FakeItem& item = f.Item(c.changed);
        EXPECT_EQ(item.effect, c.effect);
        EXPECT_EQ(item.serial != serial, c.replaced);
        // Holds for changes in place too: neither the old nor the new effect is Ants there, so
        // outline is false on both sides.
        EXPECT_EQ(item.outline, c.effect == Ants);
        EXPECT_EQ(item.offset.x, 3.5);
        EXPECT_EQ(item.offset.y, -4);
        EXPECT_EQ(item.opacity, 0.25f);
    }
}

TEST(SourceListTest, ChannelsFilterMarksDirtyOnlyOnChange)
{
    struct Case {
        std::string name;
        bool hidden;
        ChannelSet channels;
        bool repaint;
        int fullDirty;
        std::string log;
    };
    // An empty set equals what a new item already has, so the first case is no change. Without the
    // repaint argument a visible item drops only the R and still logs P. A hidden item logs
    // nothing, yet is marked dirty once and takes the new set.
    const std::vector<Case> cases = {
        {"equal set: nothing", false, ChannelSet(), true, 0, ""},
        {"new set, visible", false, ChannelSet{Nurvo::DataStorage::Red}, true, 1, "PR"},
        {"new set, visible, no repaint", false, ChannelSet{Nurvo::DataStorage::Red}, false, 1, "P"},
        {"new set, hidden", true, ChannelSet{Nurvo::DataStorage::Red, Nurvo::DataStorage::Blue}, true, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.Connect("o", Overlay);
        if (c.hidden)
            f.list.SetVisible(f.Obj("o"), false, false);
        f.log.clear();
        f.list.SetChannelsFilter(f.Obj("o"), c.channels, c.repaint);
        EXPECT_EQ(f.Item("o").fullDirty, c.fullDirty);
        EXPECT_TRUE(f.Item("o").channels == c.channels);
        EXPECT_EQ(f.log, c.log);
    }
    // A source that was never connected has no item to change, and the call must ask nothing of
    // the viewport either.
    Fixture f;
    f.log.clear();
    f.list.SetChannelsFilter(f.Obj("x"), ChannelSet{Nurvo::DataStorage::Red}, true);
    EXPECT_EQ(f.log, "");
}

TEST(SourceListTest, TakeAllUnfollowsEveryItem)
{
    // Run with and without a main plane, since the flag TakeAll reports depends on whether one was
    // among the items.
    for (const bool withMain : {false, true}) {
        Fixture f;
        f.Connect("o", Overlay);
        f.Connect("a", Ants);
        if (withMain)
            f.Connect("m", MainPlane);
        f.log.clear();
        // Starts as the opposite of the expected result, so the check passes only if TakeAll
        // writes the flag in both runs, false as well as true.
        bool mainRemoved = !withMain;
        const auto taken = f.list.TakeAll(mainRemoved);
        EXPECT_EQ(mainRemoved, withMain);
        EXPECT_EQ(taken.size(), withMain ? 3u : 2u);
        // One U per item and no C: the items are handed back to the caller without passing through
        // CleanupItem.
        EXPECT_EQ(f.log, withMain ? "UUU" : "UU");
        EXPECT_TRUE(f.list.Items().empty());
        EXPECT_FALSE(f.list.IsConnected(f.Obj("o")));
    }
}

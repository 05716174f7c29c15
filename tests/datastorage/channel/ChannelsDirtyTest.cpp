/*
 * Checks ChannelsDirty, a record of listed channels and five regions, against expectations written
 * as sets of pixels. Bits is a dense bitmap of one region and Model repeats the record's
 * operations on five such bitmaps plus a list of ids. The random test applies each operation to
 * both sides and compares them after every step, along with the change flag that some operations
 * return. The edge-case test instead runs short fixed sequences and compares the result with areas
 * written out by hand. Areas are compared by pixel, so the way a region is cut into rectangles is
 * free as long as none is empty or overlaps another.
 */
#include "datastorage/channel/ChannelsDirty.h"

#include <gtest/gtest.h>

#include <bitset>
#include <functional>
#include <random>
#include <string>
#include <vector>

using namespace Nurvo::DataStorage;
using Nurvo::Detail::RectT;
using Nurvo::Detail::tRegion;

namespace {

using Rect = RectT<int>;
using Region = tRegion<int>;

// A plain bitmap over [-32, 96) x [-32, 96): the dense model of one region. Test rectangles stay
// well inside, also after snapping to a 16-pixel grid.
constexpr int kOrigin = -32;
// Random rectangles start at -4 to 40 and extend at most 24, so their pixels lie in -4 to 63.
// Snapped to 16 they reach -16 to 64, still inside -32 to 96. Larger test rectangles or steps need
// a wider window.
constexpr int kSpan = 128;

// Equality compares covered pixels only, so two regions that split the same area differently are
// equal here.
class Bits
{
public:
    bool get(int x, int y) const { return m_bits[index(x, y)]; }
    void set(int x, int y) { m_bits[index(x, y)] = true; }
    bool isEmpty() const { return m_bits.none(); }
    bool operator==(const Bits& o) const { return m_bits == o.m_bits; }
    bool operator!=(const Bits& o) const { return m_bits != o.m_bits; }
    Bits& operator|=(const Bits& o)
    {
        m_bits |= o.m_bits;
        return *this;
    }
    Bits& operator&=(const Bits& o)
    {
        m_bits &= o.m_bits;
        return *this;
    }
    Bits& operator-=(const Bits& o)
    {
        m_bits &= ~o.m_bits;
        return *this;
    }

    // Rectangles are half-open: x1 and y1 are not covered. An empty or inverted one, such as (4,
    // 4, 2, 9), runs no loop and yields no pixels.
    static Bits of(const Rect& r)
    {
        Bits b;
        for (int y = r.y0; y < r.y1; ++y)
            for (int x = r.x0; x < r.x1; ++x)
                b.set(x, y);
        return b;
    }
    // The union hides overlaps between the rectangles, which is why wellFormed() looks for them
    // separately.
    static Bits of(const Region& region)
    {
        Bits b;
        for (const Rect& r : region)
            b |= of(r);
        return b;
    }

    // Every grid cell of size step that holds a set pixel, optionally cut to the former
    // bounding box: what snapping each rectangle outward covers, whatever the rectangles are.
    Bits aligned(int step, bool clip) const
    {
        Bits out;
        // The box starts inverted, beyond the window on both sides, so the first set pixel
        // replaces all four edges.
        Rect box(kSpan, kSpan, -kSpan, -kSpan);
        for (int y = kOrigin; y < kOrigin + kSpan; ++y)
            for (int x = kOrigin; x < kOrigin + kSpan; ++x) {
                if (!get(x, y))
                    continue;
                // The + 1 turns the last covered pixel into a half-open edge.
                box = Rect(std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x + 1),
                           std::max(box.y1, y + 1));
                const int cx = floorTo(x, step);
                const int cy = floorTo(y, step);
                // Cells are painted into a separate bitmap. Painting into this one would let
                // freshly covered pixels seed further cells and stretch the box.
                out |= of(Rect(cx, cy, cx + step, cy + step));
            }
        // The cut uses the box of the whole region, so gaps between rectangles stay filled. With
        // step 16, the pixels (0, 0) and (20, 0) cover 0 to 32 by 0 to 16, and clipping leaves 0
        // to 21 by 0 to 1.
        if (clip && !isEmpty())
            out &= of(box);
        return out;
    }

    // Lists set pixels row by row and stops at eight, to keep failure messages readable.
    std::string describe() const
    {
        std::string s;
        int n = 0;
        for (int y = kOrigin; y < kOrigin + kSpan && n < 8; ++y)
            for (int x = kOrigin; x < kOrigin + kSpan && n < 8; ++x)
                if (get(x, y)) {
                    s += "(" + std::to_string(x) + "," + std::to_string(y) + ")";
                    ++n;
                }
        return s.empty() ? "empty" : s + "...";
    }

private:
    // Rounds towards minus infinity, where integer division alone rounds towards zero. For v = -5
    // and step 16 it gives -((5 + 15) / 16) * 16 = -16, not 0, and -16 itself stays -16.
    static int floorTo(int v, int step) { return v >= 0 ? v / step * step : -((-v + step - 1) / step) * step; }
    // Row by row from the window's corner: (0, 0) is 32 * 128 + 32 = 4128. Coordinates must lie in
    // the window, because an x past the right edge would land in the next row.
    static std::size_t index(int x, int y) { return std::size_t(y - kOrigin) * kSpan + std::size_t(x - kOrigin); }
    std::bitset<kSpan * kSpan> m_bits;
};

// Groups: 0 colour (ids 1 to 12), 1 to 4 Alpha, Mask, Selection, Extra; -1 no region.
int groupOf(int c)
{
    if (c >= 1 && c <= 12)
        return 0;
    // Ids 13 to 16 map to groups 1 to 4, one channel each, while the twelve colour ids share group
    // 0.
    if (c >= 13 && c <= 16)
        return c - 12;
    // Id 0 and the ids from 17 up can be listed in a record but have no area of their own.
    return -1;
}

const Region& regionOfGroup(const ChannelsDirty& d, int g)
{
    // The order must match the numbers groupOf() returns. The index has to be 0 to 4, so callers
    // deal with -1 first.
    const Region* all[5] = {&d.colorRegion, &d.alphaRegion, &d.maskRegion, &d.selectionRegion, &d.extraRegion};
    return *all[g];
}

using Ids = std::bitset<25>;

// A bitset makes the comparison independent of the order in which the set iterates. An id above 24
// would make set() throw.
Ids idsOf(const ChannelSet& set)
{
    Ids ids;
    for (Channel c : set)
        ids.set(std::size_t(c));
    return ids;
}

ChannelSet setOf(const Ids& ids)
{
    ChannelSet s;
    for (int c = 0; c < 25; ++c)
        if (ids[std::size_t(c)])
            s.addChannel(Channel(c));
    return s;
}

bool hasColour(const Ids& ids)
{
    for (int c = 1; c <= 12; ++c)
        if (ids[std::size_t(c)])
            return true;
    return false;
}

// The record as the operations are meant to leave it, on bitmaps. Arguments that alias the
// record under test are passed as copies taken before the operation.
struct Model
{
    // Kept apart from the regions on purpose: a channel can be listed over no area, and a region
    // can hold area while none of its channels is listed. Several operations below behave
    // differently in these two states.
    Ids listed;
    Bits region[5];

    // The colour channels share one region, so they leave the list together and c is ignored for
    // group 0. Callers pass 0 there.
    void dropGroup(int g, int c)
    {
        if (g == 0) {
            for (int k = 1; k <= 12; ++k)
                listed.reset(std::size_t(k));
        } else {
            listed.reset(std::size_t(c));
        }
    }
    void dropIfEmpty(int g, int c)
    {
        if (region[g].isEmpty())
            dropGroup(g, c);
    }

    // A single channel without a region is refused outright, whereas includeSet() lists such a
    // channel.
    void includeChannel(int c, const Bits& a)
    {
        const int g = groupOf(c);
        if (a.isEmpty() || g < 0)
            return;
        listed.set(std::size_t(c));
        region[g] |= a;
    }
    void includeSet(const Ids& s, const Bits& a)
    {
        if (a.isEmpty() || s.none())
            return;
        // The whole set is listed, also ids without a region: {Red, UserType0} over an area lists
        // both, and only the colour region grows.
        listed |= s;
        if (hasColour(s))
            region[0] |= a;
        for (int c = 13; c <= 16; ++c)
            if (s[std::size_t(c)])
                region[groupOf(c)] |= a;
    }
    // The record made from a set and a region.
    void build(const Ids& s, const Bits& a)
    {
        // With an empty area nothing is listed, whatever the set holds. The model must be fresh,
        // since regions outside the set are not reset here.
        if (a.isEmpty())
            return;
        listed = s;
        if (hasColour(s))
            region[0] = a;
        for (int c = 13; c <= 16; ++c)
            if (s[std::size_t(c)])
                region[groupOf(c)] = a;
    }
    void includeOther(const Model& o)
    {
        listed |= o.listed;
        // All regions are merged whatever either list says, so area the other record holds under
        // no listed channel comes along too.
        for (int g = 0; g < 5; ++g)
            region[g] |= o.region[g];
    }
    void set(const Ids& s, const Rect& r)
    {
        // An empty rectangle does not replace the list. It clears the named channels and leaves
        // the others as they were.
        if (r.isEmpty()) {
            clearSet(s);
            return;
        }
        // The list is replaced, but groups outside the set keep their regions. After Red over kA,
        // setting {Alpha} to kB lists Alpha alone while the colour region still holds kA.
        listed = s;
        if (hasColour(s))
            region[0] = Bits::of(r);
        for (int c = 13; c <= 16; ++c)
            if (s[std::size_t(c)])
                region[groupOf(c)] = Bits::of(r);
    }
    void excludeChannel(int c, const Bits& a)
    {
        const int g = groupOf(c);
        // An unlisted channel is left alone even when its region has area.
        if (a.isEmpty() || g < 0 || !listed[std::size_t(c)])
            return;
        region[g] -= a;
        dropIfEmpty(g, c);
    }
    // area(g) is what to remove from group g.
    void excludeGroups(const Ids& given, const std::function<Bits(int)>& area)
    {
        // Fixed before anything is cut, so channels dropped along the way do not change which
        // groups are visited.
        const Ids t = listed & given;
        if (t.none())
            return;
        // One listed colour channel in the set is enough to cut the shared area, and it is cut
        // once however many are named. If it empties, every colour channel goes, including those
        // not named.
        if (hasColour(t)) {
            region[0] -= area(0);
            dropIfEmpty(0, 0);
        }
        for (int c = 13; c <= 16; ++c)
            if (t[std::size_t(c)]) {
                region[groupOf(c)] -= area(groupOf(c));
                dropIfEmpty(groupOf(c), c);
            }
    }
    void clearAll()
    {
        listed.reset();
        for (Bits& b : region)
            b = Bits();
    }
    // Works whether or not the channel is listed, and one colour channel takes the whole colour
    // group with it. clearSet() differs on both points.
    void clearChannel(int c)
    {
        const int g = groupOf(c);
        if (g < 0)
            return;
        dropGroup(g, c);
        region[g] = Bits();
    }
    void clearSet(const Ids& s)
    {
        // Only listed channels count, so area left under an unlisted channel survives.
        const Ids t = listed & s;
        if (t.none())
            return;
        if (hasColour(t)) {
            // Only the named colours leave the list although the shared region is emptied below.
            // Clearing {Red} from Red, Green and Blue leaves Green and Blue listed over no area.
            for (int c = 1; c <= 12; ++c)
                if (t[std::size_t(c)])
                    listed.reset(std::size_t(c));
            region[0] = Bits();
        }
        for (int c = 13; c <= 16; ++c)
            if (t[std::size_t(c)]) {
                listed.reset(std::size_t(c));
                region[groupOf(c)] = Bits();
            }
    }
    // Each group is clipped to its own former box, not to a common one. The list never changes, as
    // snapping cannot empty a region.
    void alignTo(int step, bool clip)
    {
        for (Bits& b : region)
            if (!b.isEmpty())
                b = b.aligned(step, clip);
    }
    void clipToRect(const Rect& r)
    {
        // This comes before the test for an empty rectangle: with nothing listed, leftover area
        // stays even then.
        if (listed.none())
            return;
        if (r.isEmpty()) {
            clearAll();
            return;
        }
        const Bits keep = Bits::of(r);
        // The colour region is cut whether or not a colour is listed, while the other groups are
        // cut only when listed. A group already without area is skipped, so its channels stay
        // listed.
        if (!region[0].isEmpty()) {
            region[0] &= keep;
            dropIfEmpty(0, 0);
        }
        for (int c = 13; c <= 16; ++c)
            if (listed[std::size_t(c)] && !region[groupOf(c)].isEmpty()) {
                region[groupOf(c)] &= keep;
                dropIfEmpty(groupOf(c), c);
            }
    }
    void clipToOther(const Model& o)
    {
        if (listed.none())
            return;
        // The other record's list decides, not its area: one that lists nothing empties this
        // record even if its regions hold pixels.
        if (o.listed.none()) {
            clearAll();
            return;
        }
        // Lists are intersected by channel before the regions. Red here and Green there leave no
        // common colour, so the colour region is emptied even where both areas overlap.
        listed &= o.listed;
        if (hasColour(listed)) {
            region[0] &= o.region[0];
            dropIfEmpty(0, 0);
        } else {
            // Unlike clipping to a rectangle, this removes area under unlisted groups as well.
            region[0] = Bits();
        }
        for (int c = 13; c <= 16; ++c) {
            const int g = groupOf(c);
            if (listed[std::size_t(c)]) {
                region[g] &= o.region[g];
                dropIfEmpty(g, c);
            } else {
                region[g] = Bits();
            }
        }
    }
    // Covers every region, listed or not. The overload with a set counts only channels that are
    // both listed and asked for, so asking for all channels can give less.
    Bits total() const
    {
        Bits b;
        for (const Bits& r : region)
            b |= r;
        return b;
    }
    Bits total(const Ids& s) const
    {
        const Ids t = listed & s;
        Bits b;
        if (t.none())
            return b;
        if (hasColour(t))
            b = region[0];
        for (int c = 13; c <= 16; ++c)
            if (t[std::size_t(c)])
                b |= region[groupOf(c)];
        return b;
    }
};

// Each rectangle is tested against the union of those before it, which finds an overlap between
// any two.
testing::AssertionResult wellFormed(const Region& region)
{
    Bits seen;
    for (const Rect& r : region) {
        if (r.isEmpty())
            return testing::AssertionFailure() << "empty rectangle stored";
        Bits one = Bits::of(r);
        Bits overlap = one;
        overlap &= seen;
        if (!overlap.isEmpty())
            return testing::AssertionFailure() << "overlapping rectangles";
        seen |= one;
    }
    return testing::AssertionSuccess();
}

testing::AssertionResult matches(const ChannelsDirty& d, const Model& m)
{
    if (idsOf(d.channels) != m.listed)
        return testing::AssertionFailure() << "channels " << idsOf(d.channels) << " expected " << m.listed;
    for (int g = 0; g < 5; ++g) {
        const Region& r = regionOfGroup(d, g);
        if (auto ok = wellFormed(r); !ok)
            return ok << " in group " << g;
        // Compared by area, so the record may split a region in its own way.
        if (Bits::of(r) != m.region[g])
            return testing::AssertionFailure() << "group " << g << " holds " << Bits::of(r).describe()
                                               << " expected " << m.region[g].describe();
    }
    for (int c = 0; c < 25; ++c) {
        const int g = groupOf(c);
        // For ids with a region, the operator must return that very object, hence the comparison
        // of addresses. For the others it must return an empty region.
        const Region& viaIndex = d[Channel(c)];
        if (g >= 0 && &viaIndex != &regionOfGroup(d, g))
            return testing::AssertionFailure() << "operator[] of " << c << " is not its group's region";
        if (g < 0 && !viaIndex.isEmpty())
            return testing::AssertionFailure() << "operator[] of " << c << " is not empty";
    }
    if (Bits::of(d.TotalDirty()) != m.total())
        return testing::AssertionFailure() << "TotalDirty()";
    return testing::AssertionSuccess();
}

class Random
{
public:
    // The same seed repeats the same run with the same standard library. Distributions may map the
    // generator's numbers differently in another one.
    explicit Random(unsigned seed) : m_gen(seed) {}
    // Both ends are included.
    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_gen); }
    bool chance(int percent) { return uniform(0, 99) < percent; }

    Rect rect()
    {
        // Negative starts exercise the downward rounding of AlignTo, and the narrow range makes
        // overlaps frequent.
        const int x0 = uniform(-4, 40);
        const int y0 = uniform(-4, 40);
        // About one in eight is empty.
        return Rect(x0, y0, x0 + uniform(-2, 24), y0 + uniform(-2, 24));
    }
    Region region()
    {
        // Can come out empty, either because n is 0 or because all its rectangles are.
        Region r;
        const int n = uniform(0, 4);
        for (int i = 0; i < n; ++i)
            r.Include(rect());
        return r;
    }
    Channel channel()
    {
        static const int colours[] = {1, 2, 3, 4, 9, 12};
        // Half the draws are colours, 35 in 100 are ids 13 to 16, 5 are id 0 and 10 are ids 17 to
        // 24, which have no region.
        const int k = uniform(0, 99);
        if (k < 50)
            return Channel(colours[uniform(0, 5)]);
        if (k < 85)
            return Channel(uniform(13, 16));
        return Channel(k < 90 ? 0 : uniform(17, 24));
    }
    Ids ids()
    {
        // Repeated draws collapse, so the set holds zero to three ids.
        Ids s;
        const int n = uniform(0, 3);
        for (int i = 0; i < n; ++i)
            s.set(std::size_t(channel()));
        return s;
    }

private:
    std::mt19937 m_gen;
};

// Holds the stored rectangles, not their pixels, and not the channel list. An operation that
// reports no change must therefore leave the rectangle lists untouched, and a change of the list
// alone must not be reported.
struct Snapshot
{
    std::vector<Rect> rects[5];
    explicit Snapshot(const ChannelsDirty& d)
    {
        for (int g = 0; g < 5; ++g)
            rects[g] = regionOfGroup(d, g).rects();
    }
    bool operator!=(const Snapshot& o) const
    {
        for (int g = 0; g < 5; ++g)
            if (rects[g] != o.rects[g])
                return true;
        return false;
    }
};

// A second record built by a few random additions, for the operations between records.
void grow(Random& rnd, ChannelsDirty& o, Model& om)
{
    const int n = rnd.uniform(0, 3);
    for (int i = 0; i < n; ++i) {
        const Ids s = rnd.ids();
        const Rect r = rnd.rect();
        o.Include(setOf(s), r);
        om.includeSet(s, Bits::of(r));
    }
}

// An argument region: usually a fresh one, sometimes one of the record's own (the operations
// must read it as it was when called).
const Region& pickRegion(Random& rnd, const ChannelsDirty& d, Region& fresh)
{
    // The result may refer into the record about to be changed. Callers take its pixels before the
    // operation, because afterwards the reference shows the new state.
    if (rnd.chance(15))
        return regionOfGroup(d, rnd.uniform(0, 4));
    fresh = rnd.region();
    return fresh;
}

} // namespace

// Random operation sequences on the record and on the bitmap model must agree after every step,
// and each reported change must be a real change of some region.
TEST(ChannelsDirtyTest, RandomSequencesMatchDenseModel)
{
    // Each seed starts from empty records and runs 60 steps, 18000 in all.
    for (unsigned seed = 1; seed <= 300; ++seed) {
        Random rnd(seed);
        ChannelsDirty d;
        Model m;
        // The operand of the operations between two records. It stays empty until the default case
        // fills it or a swap exchanges it with d.
        ChannelsDirty o;
        Model om;
        for (int step = 0; step < 60; ++step) {
            const int op = rnd.uniform(0, 19);
            SCOPED_TRACE("seed " + std::to_string(seed) + " step " + std::to_string(step) + " op " +
                         std::to_string(op));
            const Snapshot before(d);
            // Stands in for the argument when an operation gets the record itself, since m is
            // being changed while the argument is read.
            const Model was = m;
            int flag = -1; // -1: the operation reports nothing
            Region fresh;
            switch (op) {
            case 0: {
                const Channel c = rnd.channel();
                const Rect r = rnd.rect();
                flag = d.Include(c, r);
                m.includeChannel(c, Bits::of(r));
                break;
            }
            case 1: {
                const Channel c = rnd.channel();
                const Region& r = pickRegion(rnd, d, fresh);
                const Bits a = Bits::of(r);
                flag = d.Include(c, r);
                m.includeChannel(c, a);
                break;
            }
            case 2: {
                const Ids s = rnd.ids();
                // Sometimes a rectangle stored in the record itself.
                const bool own = d.colorRegion.count() > 0 && rnd.chance(20);
                const Rect r = own ? d.colorRegion[0] : rnd.rect();
                // The call gets the stored element itself and the model the copy r, so a result
                // that depends on the element changing midway shows up as a mismatch.
                flag = own ? d.Include(setOf(s), d.colorRegion[0]) : d.Include(setOf(s), r);
                m.includeSet(s, Bits::of(r));
                break;
            }
            case 3: {
                const Ids s = rnd.ids();
                const Region& r = pickRegion(rnd, d, fresh);
                const Bits a = Bits::of(r);
                flag = d.Include(setOf(s), r);
                m.includeSet(s, a);
                break;
            }
            case 4: {
                const bool self = rnd.chance(20);
                flag = d.Include(self ? d : o);
                m.includeOther(self ? was : om);
                break;
            }
            case 5: {
                const Ids s = rnd.ids();
                const bool own = d.colorRegion.count() > 0 && rnd.chance(20);
                const Rect r = own ? d.colorRegion[0] : rnd.rect();
                if (own)
                    d.Set(setOf(s), d.colorRegion[0]);
                else
                    d.Set(setOf(s), r);
                m.set(s, r);
                break;
            }
            case 6: {
                const Channel c = rnd.channel();
                const Rect r = rnd.rect();
                flag = d.Exclude(c, r);
                m.excludeChannel(c, Bits::of(r));
                break;
            }
            case 7: {
                const Channel c = rnd.channel();
                const Region& r = pickRegion(rnd, d, fresh);
                const Bits a = Bits::of(r);
                flag = d.Exclude(c, r);
                m.excludeChannel(c, a);
                break;
            }
            case 8: {
                const Ids s = rnd.ids();
                const bool own = d.colorRegion.count() > 0 && rnd.chance(20);
                const Rect r = own ? d.colorRegion[0] : rnd.rect();
                flag = own ? d.Exclude(setOf(s), d.colorRegion[0]) : d.Exclude(setOf(s), r);
                m.excludeGroups(s, [&](int) { return Bits::of(r); });
                break;
            }
            case 9: {
                const Ids s = rnd.ids();
                const Region& r = pickRegion(rnd, d, fresh);
                const Bits a = Bits::of(r);
                flag = d.Exclude(setOf(s), r);
                m.excludeGroups(s, [&](int) { return a; });
                break;
            }
            case 10: {
                const bool self = rnd.chance(20);
                const Model& other = self ? was : om;
                flag = d.Exclude(self ? d : o);
                // The other record's list selects the groups, and each group loses only the
                // other's region of the same group.
                m.excludeGroups(other.listed, [&](int g) { return other.region[g]; });
                break;
            }
            case 11:
                if (rnd.chance(30)) {
                    d.clear();
                    m.clearAll();
                } else {
                    const Channel c = rnd.channel();
                    d.clear(c);
                    m.clearChannel(c);
                }
                break;
            case 12: {
                const Ids s = rnd.ids();
                d.clear(setOf(s));
                m.clearSet(s);
                break;
            }
            case 13: {
                // Steps of 1, 2, 4, 8 or 16. Step 1 must leave the area as it is.
                const int step = 1 << rnd.uniform(0, 4);
                const bool clip = rnd.chance(50);
                d.AlignTo(step, clip);
                m.alignTo(step, clip);
                break;
            }
            case 14: {
                const Rect r = rnd.rect();
                d.ClipTo(r);
                m.clipToRect(r);
                break;
            }
            case 15: {
                const bool self = rnd.chance(20);
                d.ClipTo(self ? d : o);
                m.clipToOther(self ? was : om);
                break;
            }
            case 16: {
                const Ids s = rnd.ids();
                const Region r = rnd.region();
                d = ChannelsDirty(setOf(s), r);
                // Reset first, because build() returns early on an empty region and assigns only
                // the groups in the set.
                m = Model();
                m.build(s, Bits::of(r));
                break;
            }
            case 17: {
                // Copies and swaps carry everything.
                ChannelsDirty copy(d);
                ChannelsDirty e;
                e.swap(copy);
                // The swap with an empty record must leave the copy empty.
                EXPECT_TRUE(matches(copy, Model()));
                // Emptied so that the assignment from e has to bring everything back. The model is
                // untouched, and the check after the switch compares against it.
                d = ChannelsDirty();
                d = e;
                break;
            }
            case 18:
                // Only d is checked after a step, so a swap is also what brings the former operand
                // under the full check.
                swap(d, o);
                std::swap(m, om);
                break;
            default:
                o.clear();
                om = Model();
                grow(rnd, o, om);
                break;
            }
            // Stops at the first mismatch, since later steps would only build on a record already
            // out of step with the model.
            ASSERT_TRUE(matches(d, m));
            if (flag != -1) {
                ASSERT_EQ(flag != 0, Snapshot(d) != before) << "reported change differs from the regions";
            }
            // Drawn independently of the record, so it often names unlisted channels, which must
            // add no area.
            const Ids probe = rnd.ids();
            ASSERT_EQ(Bits::of(d.TotalDirty(setOf(probe))), m.total(probe)) << "TotalDirty(" << probe << ")";
        }
    }
}

namespace {

Bits bitsOf(const std::vector<Rect>& rects)
{
    Bits b;
    for (const Rect& r : rects)
        b |= Bits::of(r);
    return b;
}

// The two squares share 5 to 10 on both axes, so union, cut and intersection all give different
// areas.
const Rect kA(0, 0, 10, 10);
const Rect kB(5, 5, 20, 20);
// kB minus kA.
const std::vector<Rect> kBnotA = {Rect(10, 5, 20, 10), Rect(5, 10, 20, 20)};

// Only the colour and alpha regions have expectations of their own. Mask, selection and extra show
// through the two totals.
struct EdgeCase
{
    const char* name;
    // Builds the record and returns the flag of its last operation (-1 when it reports none).
    std::function<int(ChannelsDirty&)> act;
    int flag;
    // Compared as a sequence, so the ids must be written in the order in which the set iterates.
    std::vector<int> listed;
    std::vector<Rect> colour;
    std::vector<Rect> alpha;
    std::vector<Rect> total;
    std::vector<int> probe;
    std::vector<Rect> probeTotal;
};

} // namespace

TEST(ChannelsDirtyTest, EdgeCases)
{
    const EdgeCase cases[] = {
        {"Include(Red) on an empty record lists Red",
         [](ChannelsDirty& d) { return int(d.Include(Red, kA)); }, 1, {Red}, {kA}, {}, {kA}, {Red}, {kA}},
        {"Include(Green) over the same area lists Green but adds no area",
         [](ChannelsDirty& d) {
             d.Include(Red, kA);
             return int(d.Include(Green, kA));
         },
         0, {Red, Green}, {kA}, {}, {kA}, {Green}, {kA}},
        {"Exclude(Red) cuts the area Green and Blue share",
         [](ChannelsDirty& d) {
             d.Include(ChannelSet{Red, Green, Blue}, kB);
             // The colour region is shared, so excluding Red also takes the area from Green and
             // Blue.
             return int(d.Exclude(Red, kA));
         },
         1, {Red, Green, Blue}, kBnotA, {}, kBnotA, {Blue}, kBnotA},
        {"Exclude(Red) emptying the colour area drops every colour channel",
         [](ChannelsDirty& d) {
             d.Include(ChannelSet{Red, Green, Blue}, kA);
             d.Include(Alpha, kB);
             return int(d.Exclude(Red, kA));
         },
         1, {Alpha}, {}, {kB}, {kB}, {Green, Alpha}, {kB}},
        {"clear(Red) drops every colour channel",
         [](ChannelsDirty& d) {
             d.Include(ChannelSet{Red, Green, Blue, Alpha}, kA);
             d.clear(Red);
             return -1;
         },
         -1, {Alpha}, {}, {kA}, {kA}, {}, {}},
        {"clear({Red}) drops Red only and leaves Green and Blue over no area",
         [](ChannelsDirty& d) {
             d.Include(ChannelSet{Red, Green, Blue}, kA);
             d.clear(ChannelSet{Red});
             return -1;
         },
         -1, {Green, Blue}, {}, {}, {}, {Green}, {}},
        {"Exclude(Green) of a listed group with no area only drops the listing",
         [](ChannelsDirty& d) {
             d.Include(ChannelSet{Red, Green, Blue}, kA);
             d.clear(ChannelSet{Red});
             // Assigning the rectangle to a temporary region passes a region rather than a
             // rectangle.
             return int(d.Exclude(Green, tRegion<int>() = kA));
         },
         0, {}, {}, {}, {}, {}, {}},
        {"Include({Red, UserType0}) lists UserType0 without any area",
         [](ChannelsDirty& d) { return int(d.Include(ChannelSet{Red, UserType0}, kA)); }, 1, {Red, UserType0},
         {kA}, {}, {kA}, {UserType0}, {}},
        {"Set({Alpha}) drops Red from the list but keeps the colour area",
         [](ChannelsDirty& d) {
             d.Include(Red, kA);
             d.Set(ChannelSet{Alpha}, kB);
             return -1;
         },
         -1, {Alpha}, {kA}, {kB}, {kA, kB}, {Red}, {}},
        {"Set with an empty rectangle clears the set's channels",
         [](ChannelsDirty& d) {
             d.Include(ChannelSet{Red, Alpha}, kA);
             d.Set(ChannelSet{Alpha}, Rect(3, 3, 3, 8));
             return -1;
         },
         -1, {Red}, {kA}, {}, {kA}, {Red, Alpha}, {kA}},
        {"Set with a rectangle stored in the record itself gives it to every group",
         [](ChannelsDirty& d) {
             d.Include(Red, kA);
             // The colour region is both the source and one of the targets; Alpha and Mask must
             // still receive the original kA.
             d.Set(ChannelSet{Red, Alpha, Mask}, d.colorRegion[0]);
             return -1;
         },
         -1, {Red, Alpha, Mask}, {kA}, {kA}, {kA}, {Mask}, {kA}},
        {"Include of a region of the record itself into several groups",
         [](ChannelsDirty& d) {
             d.Include(Alpha, kA);
             return int(d.Include(ChannelSet{Red, Alpha, Mask}, d.alphaRegion));
         },
         1, {Red, Alpha, Mask}, {kA}, {kA}, {kA}, {Mask}, {kA}},
        {"Exclude of a region of the record itself from several groups",
         [](ChannelsDirty& d) {
             d.Include(ChannelSet{Red, Alpha}, kB);
             d.Include(Red, kA);
             // The colour region holds kA and kB together, so it covers all of Alpha's kB. If the
             // argument were read again after the colour region had been emptied, Alpha would keep
             // its area.
             return int(d.Exclude(ChannelSet{Red, Alpha}, d.colorRegion));
         },
         1, {}, {}, {}, {}, {}, {}},
        {"Exclude(self) empties every listed group",
         [](ChannelsDirty& d) {
             d.Include(Red, kA);
             d.Include(Alpha, kB);
             return int(d.Exclude(d));
         },
         1, {}, {}, {}, {}, {}, {}},
        {"Exclude(self) over listed groups without area reports nothing",
         [](ChannelsDirty& d) {
             d.Include(ChannelSet{Red, Green}, kA);
             d.clear(ChannelSet{Red});
             return int(d.Exclude(d));
         },
         0, {}, {}, {}, {}, {}, {}},
        {"Exclude(Alpha) after Alpha left the list keeps its area",
         [](ChannelsDirty& d) {
             d.Include(Alpha, kA);
             d.Set(ChannelSet{Red}, kB);
             // Set took Alpha off the list but left its region, and excluding an unlisted channel
             // does nothing.
             return int(d.Exclude(Alpha, kA));
         },
         0, {Red}, {kB}, {kA}, {kA, kB}, {Alpha}, {}},
        {"Include(self) adds nothing",
         [](ChannelsDirty& d) {
             d.Include(ChannelSet{Red, Alpha}, kA);
             return int(d.Include(d));
         },
         0, {Red, Alpha}, {kA}, {kA}, {kA}, {Alpha}, {kA}},
        {"Include(other) into an empty record copies every region",
         [](ChannelsDirty& d) {
             ChannelsDirty o;
             o.Include(Red, kA);
             o.Include(Alpha, kB);
             return int(d.Include(o));
         },
         1, {Red, Alpha}, {kA}, {kB}, {kA, kB}, {Red}, {kA}},
        {"ClipTo(empty rectangle) empties the record",
         [](ChannelsDirty& d) {
             d.Include(Red, kA);
             d.Include(Alpha, kB);
             d.ClipTo(Rect(4, 4, 2, 9));
             return -1;
         },
         -1, {}, {}, {}, {}, {Red}, {}},
        {"ClipTo of a record listing no channel does nothing, even for an empty rectangle",
         [](ChannelsDirty& d) {
             d.Include(Red, kA);
             d.Set(ChannelSet{Alpha}, kB);
             // This empties and unlists Alpha, the only listed channel, leaving kA in the colour
             // region with nothing listed.
             d.Exclude(Alpha, kB);
             d.ClipTo(Rect());
             return -1;
         },
         -1, {}, {kA}, {}, {kA}, {}, {}},
        {"ClipTo(rectangle) dropping the colour area drops the colour channels",
         [](ChannelsDirty& d) {
             d.Include(ChannelSet{Red, Blue}, kA);
             d.Include(Alpha, kB);
             // kA ends at 10 and misses the rectangle entirely, while kB is cut to 12 to 20.
             d.ClipTo(Rect(12, 12, 30, 30));
             return -1;
         },
         -1, {Alpha}, {}, {Rect(12, 12, 20, 20)}, {Rect(12, 12, 20, 20)}, {Alpha}, {Rect(12, 12, 20, 20)}},
        {"ClipTo(record listing nothing) empties the record",
         [](ChannelsDirty& d) {
             d.Include(Red, kA);
             d.ClipTo(ChannelsDirty());
             return -1;
         },
         -1, {}, {}, {}, {}, {}, {}},
        {"ClipTo(other) empties the regions of groups the other does not list",
         [](ChannelsDirty& d) {
             d.Include(ChannelSet{Red, Alpha}, kB);
             ChannelsDirty o;
             o.Include(Alpha, kA);
             // The other record lists Alpha alone, so the colour area goes completely and Alpha
             // keeps the overlap of kB and kA, 5 to 10.
             d.ClipTo(o);
             return -1;
         },
         -1, {Alpha}, {}, {Rect(5, 5, 10, 10)}, {Rect(5, 5, 10, 10)}, {Alpha, Red}, {Rect(5, 5, 10, 10)}},
        {"Include of an empty rectangle lists nothing",
         [](ChannelsDirty& d) { return int(d.Include(Red, Rect(5, 5, 5, 9))); }, 0, {}, {}, {}, {}, {}, {}},
        {"Include of an empty region lists nothing",
         [](ChannelsDirty& d) { return int(d.Include(ChannelSet{Red, Alpha}, tRegion<int>())); }, 0, {}, {}, {}, {},
         {}, {}},
        {"Include over an empty set lists nothing",
         [](ChannelsDirty& d) { return int(d.Include(ChannelSet(), kA)); }, 0, {}, {}, {}, {}, {}, {}},
        {"Include of a lone user channel lists nothing",
         [](ChannelsDirty& d) { return int(d.Include(UserType0, kA)); }, 0, {}, {}, {}, {}, {}, {}},
        {"A record made from a set and a region",
         [](ChannelsDirty& d) {
             tRegion<int> r;
             r.Include(kA);
             // UserType1 is listed without a region. Selection has no column of its own, so the
             // probe confirms its area.
             d = ChannelsDirty(ChannelSet{Green, Selection, UserType1}, r);
             return -1;
         },
         -1, {Green, Selection, UserType1}, {kA}, {}, {kA}, {Selection}, {kA}},
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        ChannelsDirty d;
        const int flag = c.act(d);
        // Expectations here do not stop the test, so one failing case still lets the others run.
        EXPECT_EQ(flag, c.flag);
        std::vector<int> listed;
        for (Channel id : d.channels)
            listed.push_back(id);
        EXPECT_EQ(listed, c.listed);
        EXPECT_TRUE(wellFormed(d.colorRegion));
        EXPECT_EQ(Bits::of(d.colorRegion), bitsOf(c.colour)) << Bits::of(d.colorRegion).describe();
        EXPECT_EQ(Bits::of(d.alphaRegion), bitsOf(c.alpha)) << Bits::of(d.alphaRegion).describe();
        EXPECT_EQ(Bits::of(d.TotalDirty()), bitsOf(c.total));
        // Stays empty when the case names no probe, and the total over an empty set must then be
        // empty.
        ChannelSet probe;
        for (int id : c.probe)
            probe.addChannel(Channel(id));
        EXPECT_EQ(Bits::of(d.TotalDirty(probe)), bitsOf(c.probeTotal));
    }
}

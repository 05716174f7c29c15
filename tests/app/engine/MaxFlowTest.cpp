#include "app/engine/GraphCut.h"
#include "app/engine/MaxFlow.h"
#include "app/engine/MaxFlowImpl.h"

#include <gtest/gtest.h>

#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <mutex>
#include <queue>
#include <random>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

using Nurvo::MaxFlow;
using Nurvo::MaxFlowImpl;
using Nurvo::PixelNode;
using Nurvo::PixelSeam;
using Point = Nurvo::Detail::PointT<int>;

namespace {
namespace MaxFlowTestFile {

// ---------------------------------------------------------------------------------------------
// Fixtures

struct Image
{
    int width = 0;
    int height = 0;
    int pixelSize = 4;
    std::vector<unsigned char> bytes;

    Image() = default;
    Image(int w, int h, int ps)
        : width(w)
        , height(h)
        , pixelSize(ps)
        , bytes(std::size_t(w) * h * ps, 0)
    {
    }
    unsigned char* at(int x, int y) { return bytes.data() + (std::size_t(y) * width + x) * pixelSize; }
    const unsigned char* at(int x, int y) const { return bytes.data() + (std::size_t(y) * width + x) * pixelSize; }
    void fill(unsigned char b, unsigned char g, unsigned char r, unsigned char tag)
    {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                unsigned char* p = at(x, y);
                p[0] = b, p[1] = g, p[2] = r;
                if (pixelSize == 4)
                    p[3] = tag;
            }
    }
};

// The seam cost of the model, in double precision.
double distance(const unsigned char* u, const unsigned char* v)
{
    double sum = 0;
    for (int k = 0; k < 3; ++k)
        sum += (double(u[k]) - v[k]) * (double(u[k]) - v[k]);
    return std::sqrt(sum);
}

// The same in the seam cut's fixed-point units, 1/256 of a level, rounded from single precision.
double distanceUnits(const unsigned char* u, const unsigned char* v)
{
    int sum = 0;
    for (int k = 0; k < 3; ++k)
        sum += (int(u[k]) - v[k]) * (int(u[k]) - v[k]);
    return double(std::lround(std::sqrt(float(sum)) * 256.0f));
}

// ---------------------------------------------------------------------------------------------
// Reference max-flow: plain shortest augmenting paths (Edmonds-Karp) on arc lists.

class ReferenceFlow
{
public:
    static constexpr double kInfinite = 1e18;

    explicit ReferenceFlow(int nodes)
        : first_(std::size_t(nodes + 2), -1)
        , source_(nodes)
        , sink_(nodes + 1)
    {
    }
    int source() const { return source_; }
    int sink() const { return sink_; }

    void addEdge(int u, int v, double capacity) { addPair(u, v, capacity, capacity); }
    void addArc(int u, int v, double capacity) { addPair(u, v, capacity, 0); }

    double maxFlow()
    {
        double total = 0;
        std::vector<int> via(first_.size());
        for (;;) {
            std::fill(via.begin(), via.end(), -1);
            std::queue<int> queue;
            queue.push(source_);
            via[source_] = -2;
            while (!queue.empty() && via[sink_] == -1) {
                const int u = queue.front();
                queue.pop();
                for (int a = first_[u]; a != -1; a = arcs_[a].next) {
                    if (arcs_[a].residual > 0 && via[arcs_[a].to] == -1) {
                        via[arcs_[a].to] = a;
                        queue.push(arcs_[a].to);
                    }
                }
            }
            if (via[sink_] == -1)
                return total;
            double flow = kInfinite;
            for (int v = sink_; v != source_; v = arcs_[via[v] ^ 1].to)
                flow = std::min(flow, arcs_[via[v]].residual);
            for (int v = sink_; v != source_; v = arcs_[via[v] ^ 1].to) {
                arcs_[via[v]].residual -= flow;
                arcs_[via[v] ^ 1].residual += flow;
            }
            total += flow;
        }
    }

    // After maxFlow(): whether `node` can still reach the sink through arcs with residual
    // capacity. Every maximum flow leaves the same set: the smallest sink side of a minimum cut.
    std::vector<bool> reachesSink() const
    {
        std::vector<bool> reaches(first_.size(), false);
        std::queue<int> queue;
        queue.push(sink_);
        reaches[std::size_t(sink_)] = true;
        while (!queue.empty()) {
            const int v = queue.front();
            queue.pop();
            // Arc a ^ 1 leads from arcs_[a].to into v.
            for (int a = first_[v]; a != -1; a = arcs_[a].next) {
                const int u = arcs_[a].to;
                if (arcs_[a ^ 1].residual > 0 && !reaches[std::size_t(u)]) {
                    reaches[std::size_t(u)] = true;
                    queue.push(u);
                }
            }
        }
        return reaches;
    }

private:
    struct Arc
    {
        int to;
        int next;
        double residual;
    };
    void addPair(int u, int v, double forward, double backward)
    {
        arcs_.push_back({v, first_[u], forward});
        first_[u] = int(arcs_.size()) - 1;
        arcs_.push_back({u, first_[v], backward});
        first_[v] = int(arcs_.size()) - 1;
    }

    std::vector<Arc> arcs_;
    std::vector<int> first_;
    int source_;
    int sink_;
};

// ---------------------------------------------------------------------------------------------
// An independent model of one patch() call, taken before the call and judged after it.

struct PatchCall
{
    Image source; // 4 bytes per pixel; byte 3 tags the call
    Point sourceOrigin;
    Point destination;
    int width;
    int height;
};

// The block cut to both images, as intervals: block column c is kept when it lies inside the
// block, the patch image and the result alike.
struct Block
{
    int sx, sy, dx, dy, w, h;
};

bool clipBlock(const PatchCall& call, int resultWidth, int resultHeight, Block& b)
{
    const int c0 = std::max({0, -call.sourceOrigin.x, -call.destination.x});
    const int c1 = std::min({call.width, call.source.width - call.sourceOrigin.x, resultWidth - call.destination.x});
    const int r0 = std::max({0, -call.sourceOrigin.y, -call.destination.y});
    const int r1 = std::min({call.height, call.source.height - call.sourceOrigin.y, resultHeight - call.destination.y});
    b = {call.sourceOrigin.x + c0, call.sourceOrigin.y + r0, call.destination.x + c0, call.destination.y + r0,
         c1 - c0, r1 - r0};
    return b.w > 0 && b.h > 0;
}

struct SeamEdge
{
    int p, q;          // block indices
    bool right;        // p's right seam, else its lower one
    double ps, sq, st; // capacities p-s, s-q, s-sink
    double units[3];   // the same in the cut's units
};

struct Before
{
    Image result;
    std::vector<unsigned char> filled;
    std::vector<PixelSeam> seams;
};

Before snapshot(const Image& result, const MaxFlowImpl& impl)
{
    Before b{result, {}, {}};
    const std::size_t n = std::size_t(result.width) * result.height;
    for (std::size_t i = 0; i < n; ++i) {
        b.filled.push_back(impl.isFilled(i));
        b.seams.push_back(impl.seam(i));
    }
    return b;
}

// Checks one patch() call against the model: the cut the solver chose costs what the
// reference max-flow says the minimum cut costs, and pixels, filled map and seams follow
// from that cut by the rules. `tag` marks the patch's pixels in their fourth byte. Counts the
// old seams the cut met in `seamNodes`.
void checkPatch(const Before& before, const Image& after, const MaxFlowImpl& impl, const PatchCall& call,
                unsigned char tag, int& seamNodes)
{
    const int rw = before.result.width;
    const int ps = before.result.pixelSize;
    Block b;
    const bool any = clipBlock(call, rw, before.result.height, b);
    auto resultIndex = [&](int r, int c) { return std::size_t(b.dy + r) * rw + (b.dx + c); };
    auto S = [&](int r, int c) { return call.source.at(b.sx + c, b.sy + r); };
    auto R = [&](int r, int c) { return before.result.at(b.dx + c, b.dy + r); };

    std::vector<char> inBlock(before.filled.size(), 0);
    std::vector<char> sink;
    if (any) {
        sink.assign(std::size_t(b.w) * b.h, 0);
        for (int r = 0; r < b.h; ++r)
            for (int c = 0; c < b.w; ++c) {
                inBlock[resultIndex(r, c)] = 1;
                sink[std::size_t(r) * b.w + c] = after.at(b.dx + c, b.dy + r)[3] == tag;
            }
    }

    // Pixels outside the block keep their bytes; inside they are the patch's or their own.
    for (int y = 0; y < after.height; ++y)
        for (int x = 0; x < rw; ++x) {
            const std::size_t i = std::size_t(y) * rw + x;
            if (!inBlock[i]) {
                ASSERT_EQ(0, std::memcmp(after.at(x, y), before.result.at(x, y), ps)) << x << "," << y;
                ASSERT_EQ(impl.isFilled(i), bool(before.filled[i]));
            }
        }
    if (!any) {
        for (std::size_t i = 0; i < before.seams.size(); ++i)
            ASSERT_EQ(0, std::memcmp(&before.seams[i], &impl.seam(i), sizeof(PixelSeam)));
        return;
    }
    for (int r = 0; r < b.h; ++r)
        for (int c = 0; c < b.w; ++c) {
            const bool isSink = sink[std::size_t(r) * b.w + c];
            const unsigned char* expected = isSink ? S(r, c) : R(r, c);
            ASSERT_EQ(0, std::memcmp(after.at(b.dx + c, b.dy + r), expected, ps)) << c << "," << r;
            ASSERT_EQ(impl.isFilled(resultIndex(r, c)), before.filled[resultIndex(r, c)] || isSink);
        }

    // Terminals by the rules.
    enum { None, Source, Sink };
    const int n = b.w * b.h;
    std::vector<int> terminal(std::size_t(n), None);
    bool anySink = false, anySource = false;
    // A filled pixel beyond the block, seen from block pixel (r, c); the result does not wrap.
    auto filledAt = [&](int r, int c) {
        const int x = b.dx + c, y = b.dy + r;
        return x >= 0 && y >= 0 && x < rw && y < before.result.height &&
               before.filled[std::size_t(y) * rw + std::size_t(x)];
    };
    for (int r = 0; r < b.h; ++r)
        for (int c = 0; c < b.w; ++c) {
            const int i = r * b.w + c;
            const bool filled = before.filled[resultIndex(r, c)];
            // Border pixels keep the result only where it goes on beyond the block.
            const bool meetsOutside = (r == 0 && filledAt(-1, c)) || (c == 0 && filledAt(r, -1)) ||
                                      (r == b.h - 1 && filledAt(b.h, c)) || (c == b.w - 1 && filledAt(r, b.w));
            if (!filled) {
                terminal[i] = Sink;
                anySink = true;
            } else if (meetsOutside) {
                terminal[i] = Source;
                anySource = true;
            }
        }
    // Filled pixels beside an empty one in the block take the patch.
    if (anySource && anySink) {
        std::vector<int> beside = terminal;
        for (int r = 0; r < b.h; ++r)
            for (int c = 0; c < b.w; ++c) {
                const int i = r * b.w + c;
                if (terminal[i] != None)
                    continue;
                auto empty = [&](int rr, int cc) {
                    return rr >= 0 && cc >= 0 && rr < b.h && cc < b.w && !before.filled[resultIndex(rr, cc)];
                };
                if (empty(r - 1, c) || empty(r + 1, c) || empty(r, c - 1) || empty(r, c + 1))
                    beside[i] = Sink;
            }
        terminal = beside;
    }

    if (!anySource) {
        for (int i = 0; i < n; ++i)
            EXPECT_TRUE(sink[i]) << "block without a filled border takes the patch whole, pixel " << i;
    } else {
        if (!anySink)
            terminal[std::size_t(b.h / 2) * b.w + b.w / 2] = Sink;

        // The graph, with seam nodes in place of the edges they split.
        std::vector<SeamEdge> seamEdges;
        std::vector<std::pair<std::pair<int, int>, double>> edges;
        std::vector<double> edgeUnits;
        for (int r = 0; r < b.h; ++r)
            for (int c = 0; c < b.w; ++c) {
                const int i = r * b.w + c;
                const PixelSeam& seam = before.seams[resultIndex(r, c)];
                for (bool right : {true, false}) {
                    const int rq = right ? r : r + 1;
                    const int cq = right ? c + 1 : c;
                    if (rq >= b.h || cq >= b.w)
                        continue;
                    const int q = rq * b.w + cq;
                    const bool hasSeam = right ? seam.right : seam.down;
                    const unsigned char* a1 = right ? seam.rightAtP : seam.downAtP;
                    const unsigned char* a2 = right ? seam.rightAtQ : seam.downAtQ;
                    const double costP = distance(R(r, c), S(r, c));
                    const double costQ = distance(R(rq, cq), S(rq, cq));
                    const double unitsP = distanceUnits(R(r, c), S(r, c));
                    const double unitsQ = distanceUnits(R(rq, cq), S(rq, cq));
                    if (hasSeam) {
                        seamEdges.push_back({i, q, right, costP + distance(a2, S(rq, cq)),
                                             distance(a1, S(r, c)) + costQ,
                                             distance(R(r, c), a1) + distance(R(rq, cq), a2),
                                             {unitsP + distanceUnits(a2, S(rq, cq)), distanceUnits(a1, S(r, c)) + unitsQ,
                                              distanceUnits(R(r, c), a1) + distanceUnits(R(rq, cq), a2)}});
                    } else {
                        edges.push_back({{i, q}, costP + costQ});
                        edgeUnits.push_back(unitsP + unitsQ);
                    }
                }
            }

        // With the capacities in doubles, or in the cut's own units.
        auto referenceGraph = [&](bool units) {
            ReferenceFlow reference(n + int(seamEdges.size()));
            for (int i = 0; i < n; ++i) {
                if (terminal[i] == Source)
                    reference.addArc(reference.source(), i, ReferenceFlow::kInfinite);
                else if (terminal[i] == Sink)
                    reference.addArc(i, reference.sink(), ReferenceFlow::kInfinite);
            }
            for (std::size_t k = 0; k < edges.size(); ++k)
                reference.addEdge(edges[k].first.first, edges[k].first.second, units ? edgeUnits[k] : edges[k].second);
            for (std::size_t k = 0; k < seamEdges.size(); ++k) {
                const SeamEdge& e = seamEdges[k];
                const int s = n + int(k);
                reference.addEdge(e.p, s, units ? e.units[0] : e.ps);
                reference.addEdge(s, e.q, units ? e.units[1] : e.sq);
                reference.addArc(s, reference.sink(), units ? e.units[2] : e.st);
            }
            return reference;
        };
        const double minimum = referenceGraph(false).maxFlow();
        seamNodes += int(seamEdges.size());

        // In the cut's own units the sums are exact, and the solver's sides are the smallest sink
        // side of a minimum cut of this graph, seam nodes and all: each pixel's side is fixed.
        ReferenceFlow exact = referenceGraph(true);
        exact.maxFlow();
        const std::vector<bool> reaches = exact.reachesSink();
        int wrong = 0;
        for (int i = 0; i < n; ++i)
            if (bool(sink[std::size_t(i)]) != reaches[std::size_t(i)] && ++wrong <= 5)
                ADD_FAILURE() << "block pixel " << i % b.w << "," << i / b.w << (sink[std::size_t(i)] ? " sink" : " not sink");
        EXPECT_EQ(wrong, 0) << "block " << b.w << "x" << b.h << " with " << seamEdges.size() << " seam nodes";

        // The cost of the cut the solver chose, each seam node on its cheaper side.
        double chosen = 0;
        for (int i = 0; i < n; ++i) {
            if ((terminal[i] == Source && sink[i]) || (terminal[i] == Sink && !sink[i]))
                chosen += ReferenceFlow::kInfinite;
        }
        for (const auto& e : edges)
            if (sink[e.first.first] != sink[e.first.second])
                chosen += e.second;
        for (const SeamEdge& e : seamEdges) {
            const double sOnSource = e.st + (sink[e.p] ? e.ps : 0) + (sink[e.q] ? e.sq : 0);
            const double sOnSink = (sink[e.p] ? 0 : e.ps) + (sink[e.q] ? 0 : e.sq);
            chosen += std::min(sOnSource, sOnSink);
        }
        EXPECT_NEAR(chosen, minimum, 1e-3 * std::max(1.0, minimum))
            << "block " << b.w << "x" << b.h << " at " << b.dx << "," << b.dy << " with " << seamEdges.size()
            << " seam nodes";
    }

    // Seams by the rules, from the cut.
    std::vector<PixelSeam> expected = before.seams;
    auto store = [&](unsigned char& flag, unsigned char* atP, unsigned char* atQ, const unsigned char* p,
                     const unsigned char* q) {
        std::memcpy(atP, p, ps);
        std::memcpy(atQ, q, ps);
        flag = 1;
    };
    for (int r = 0; r < b.h; ++r)
        for (int c = 0; c < b.w; ++c) {
            const int i = r * b.w + c;
            PixelSeam& seam = expected[resultIndex(r, c)];
            if (r + 1 < b.h && sink[i] != sink[i + b.w]) {
                if (sink[i])
                    store(seam.down, seam.downAtP, seam.downAtQ, R(r, c), S(r + 1, c));
                else
                    store(seam.down, seam.downAtP, seam.downAtQ, S(r, c), R(r + 1, c));
            } else if (sink[i]) {
                seam.down = 0;
            }
            if (c + 1 < b.w && sink[i] != sink[i + 1]) {
                if (sink[i])
                    store(seam.right, seam.rightAtP, seam.rightAtQ, R(r, c), S(r, c + 1));
                else
                    store(seam.right, seam.rightAtP, seam.rightAtQ, S(r, c), R(r, c + 1));
            } else if (sink[i]) {
                seam.right = 0;
            }
        }
    int count = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const PixelSeam& want = expected[i];
        const PixelSeam& got = impl.seam(i);
        ASSERT_EQ(bool(got.right), bool(want.right)) << "right seam at " << i;
        ASSERT_EQ(bool(got.down), bool(want.down)) << "down seam at " << i;
        if (want.right) {
            ASSERT_EQ(0, std::memcmp(got.rightAtP, want.rightAtP, ps)) << i;
            ASSERT_EQ(0, std::memcmp(got.rightAtQ, want.rightAtQ, ps)) << i;
        }
        if (want.down) {
            ASSERT_EQ(0, std::memcmp(got.downAtP, want.downAtP, ps)) << i;
            ASSERT_EQ(0, std::memcmp(got.downAtQ, want.downAtQ, ps)) << i;
        }
        count += bool(want.right) + bool(want.down);
    }
    EXPECT_EQ(impl.seamCount(), count);
}

// A synthesis-like run: random patch contents (from a few colours, so that ties and zero
// capacities occur, or from all of them) laid at random places, some of them cut at the
// result's or the patch image's edges.
std::vector<PatchCall> randomCalls(unsigned seed, int resultWidth, int resultHeight, int patchWidth,
                                   int patchHeight, int count, bool fewColours)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<PatchCall> calls;
    for (int k = 0; k < count; ++k) {
        PatchCall call;
        call.source = Image(patchWidth, patchHeight, 4);
        unsigned char palette[4][3];
        for (auto& colour : palette)
            for (auto& v : colour)
                v = (unsigned char)byte(rng);
        for (int y = 0; y < patchHeight; ++y)
            for (int x = 0; x < patchWidth; ++x) {
                unsigned char* p = call.source.at(x, y);
                const int pick = byte(rng) & 3;
                for (int ch = 0; ch < 3; ++ch)
                    p[ch] = fewColours ? palette[pick][ch] : (unsigned char)byte(rng);
                p[3] = (unsigned char)(k + 1);
            }
        call.width = std::uniform_int_distribution<int>(1, patchWidth + 1)(rng);
        call.height = std::uniform_int_distribution<int>(1, patchHeight + 1)(rng);
        call.sourceOrigin = {std::uniform_int_distribution<int>(-2, patchWidth / 3)(rng),
                             std::uniform_int_distribution<int>(-2, patchHeight / 3)(rng)};
        call.destination = {std::uniform_int_distribution<int>(-3, resultWidth - 2)(rng),
                            std::uniform_int_distribution<int>(-3, resultHeight - 2)(rng)};
        calls.push_back(std::move(call));
    }
    return calls;
}

// Runs `calls` with pixels of `pixelSize` bytes (the colour bytes of the 4-byte sources).
Image runCalls(const std::vector<PatchCall>& calls, int resultWidth, int resultHeight, int pixelSize,
               MaxFlow& solver)
{
    Image result(resultWidth, resultHeight, pixelSize);
    solver.setResult(result.bytes.data(), resultWidth, resultHeight, pixelSize);
    for (const PatchCall& call : calls) {
        Image source(call.source.width, call.source.height, pixelSize);
        for (int y = 0; y < source.height; ++y)
            for (int x = 0; x < source.width; ++x)
                std::memcpy(source.at(x, y), call.source.at(x, y), std::size_t(pixelSize));
        solver.setSource(source.bytes.data(), source.width, source.height, pixelSize, 3);
        solver.patch(call.sourceOrigin, call.destination, call.width, call.height);
    }
    return result;
}

// Captures Qt messages from any thread.
struct MessageLog
{
    static std::mutex mutex;
    static std::vector<std::pair<QtMsgType, QString>> messages;
    static void handler(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        std::lock_guard<std::mutex> lock(mutex);
        messages.emplace_back(type, text);
    }
};
std::mutex MessageLog::mutex;
std::vector<std::pair<QtMsgType, QString>> MessageLog::messages;

void link(PixelNode& a, int direction, PixelNode& b, float forward, float backward)
{
    a.links[direction] = {&b, forward};
    b.links[Nurvo::revDirection[direction]] = {&a, backward};
}

// ---------------------------------------------------------------------------------------------

TEST(MaxFlowSubFlow, MovesResidualCapacityToTheReverseDirection)
{
    // Pushes through one edge in turn, from a (left) to b (right) or back.
    struct Push
    {
        bool fromA;
        float flow;
        bool saturated;
        float aToB; // residual capacities afterwards
        float bToA;
    };
    struct Case
    {
        const char* name;
        float capacity;
        std::vector<Push> pushes;
    };
    const Case cases[] = {
        {"2.5 through 2.5 saturates", 2.5f, {{true, 2.5f, true, 0.0f, 5.0f}}},
        {"2.5 through 4 leaves 1.5", 4.0f, {{true, 2.5f, false, 1.5f, 6.5f}}},
        // Flow sent one way can be sent back, and then more than the edge's own capacity.
        {"push back", 4.0f, {{true, 2.5f, false, 1.5f, 6.5f}, {false, 6.5f, true, 8.0f, 0.0f}}},
        {"partial pushes add up", 3.0f, {{true, 1.0f, false, 2.0f, 4.0f}, {true, 2.0f, true, 0.0f, 6.0f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PixelNode a{}, b{};
        link(a, PixelNode::Right, b, c.capacity, c.capacity);
        for (const Push& push : c.pushes) {
            const bool saturated = push.fromA ? Nurvo::SubFlow(&a, &a.links[PixelNode::Right], push.flow)
                                              : Nurvo::SubFlow(&b, &b.links[PixelNode::Left], push.flow);
            EXPECT_EQ(saturated, push.saturated);
            EXPECT_EQ(a.links[PixelNode::Right].capacity, push.aToB);
            EXPECT_EQ(b.links[PixelNode::Left].capacity, push.bToA);
        }
    }
}

TEST(MaxFlowSubFlow, PushBeyondTheResidualIsLoggedAsCriticalOnTheCallingThread)
{
    // The covering thread has no GUI: the report must be a log line, not a dialog. This test
    // process has only a core application, so creating any widget would abort it.
    MessageLog::messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(&MessageLog::handler);
    PixelNode a{}, b{};
    link(a, PixelNode::Down, b, 2.0f, 2.0f);
    bool saturated = false;
    std::thread worker([&] { saturated = Nurvo::SubFlow(&a, &a.links[PixelNode::Down], 3.0f); });
    worker.join();
    qInstallMessageHandler(previous);

    ASSERT_EQ(MessageLog::messages.size(), 1u);
    EXPECT_EQ(MessageLog::messages[0].first, QtCriticalMsg);
    EXPECT_TRUE(MessageLog::messages[0].second.contains(QStringLiteral("flowA = 2 flowB = 3")))
        << MessageLog::messages[0].second.toStdString();
    // Only what the edge held was pushed: the two directions keep their sum.
    EXPECT_TRUE(saturated);
    EXPECT_EQ(a.links[PixelNode::Down].capacity, 0.0f);
    EXPECT_EQ(b.links[PixelNode::Up].capacity, 4.0f);
}

TEST(MaxFlowSubFlow, ExcessBelowToleranceIsNotReported)
{
    MessageLog::messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(&MessageLog::handler);
    PixelNode a{}, b{};
    link(a, PixelNode::Right, b, 2.0f, 2.0f);
    EXPECT_TRUE(Nurvo::SubFlow(&a, &a.links[PixelNode::Right], 2.000004f));
    qInstallMessageHandler(previous);
    EXPECT_TRUE(MessageLog::messages.empty());
}

TEST(MaxFlow, FirstPatchIsCopiedWholeWithoutSeams)
{
    Image result(16, 12, 4);
    Image patch(8, 8, 4);
    std::mt19937 rng(3);
    for (auto& v : patch.bytes)
        v = (unsigned char)rng();
    MaxFlow solver;
    solver.setResult(result.bytes.data(), 16, 12, 4);
    solver.setSource(patch.bytes.data(), 8, 8, 4, 3);
    solver.patch({1, 2}, {5, 3}, 6, 5);

    const MaxFlowImpl& impl = solver.implementation();
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x) {
            const bool inside = x >= 5 && x < 11 && y >= 3 && y < 8;
            const unsigned char zero[4] = {};
            const unsigned char* want = inside ? patch.at(x - 5 + 1, y - 3 + 2) : zero;
            EXPECT_EQ(0, std::memcmp(result.at(x, y), want, 4)) << x << "," << y;
            EXPECT_EQ(impl.isFilled(std::size_t(y) * 16 + x), inside) << x << "," << y;
        }
    EXPECT_EQ(impl.seamCount(), 0);
}

TEST(MaxFlow, SeamsAreStoredKeptAndRemovedWithTheCount)
{
    // Result 20 x 20. A fills [5, 15)^2 with colour a. B (colour b) over [8, 12)^2 has a filled
    // border all round, so only its centre (10, 10) is forced to the patch; every overlap edge
    // costs the same, so the cheapest cut is the centre's four edges.
    const int size = 20;
    Image result(size, size, 4);
    MaxFlow solver;
    solver.setResult(result.bytes.data(), size, size, 4);
    const MaxFlowImpl& impl = solver.implementation();
    auto at = [&](int x, int y) { return std::size_t(y) * size + x; };

    Image a(10, 10, 4), bImage(7, 7, 4), c(12, 12, 4);
    a.fill(10, 20, 30, 1);
    bImage.fill(200, 20, 30, 2);
    c.fill(90, 90, 90, 3);

    solver.setSource(a.bytes.data(), 10, 10, 4, 3);
    solver.patch({0, 0}, {5, 5}, 10, 10);
    solver.setSource(bImage.bytes.data(), 7, 7, 4, 3);
    solver.patch({0, 0}, {8, 8}, 4, 4);

    EXPECT_EQ(result.at(10, 10)[3], 2);
    EXPECT_EQ(impl.seamCount(), 4);
    const unsigned char colourA[4] = {10, 20, 30, 1};
    const unsigned char colourB[4] = {200, 20, 30, 2};
    // (10, 10) took B: its right and lower seams keep A at p, B at q...
    EXPECT_TRUE(impl.seam(at(10, 10)).right);
    EXPECT_EQ(0, std::memcmp(impl.seam(at(10, 10)).rightAtP, colourA, 4));
    EXPECT_EQ(0, std::memcmp(impl.seam(at(10, 10)).rightAtQ, colourB, 4));
    EXPECT_TRUE(impl.seam(at(10, 10)).down);
    // ...the left and upper neighbours kept A: B at p, A at q.
    EXPECT_TRUE(impl.seam(at(9, 10)).right);
    EXPECT_EQ(0, std::memcmp(impl.seam(at(9, 10)).rightAtP, colourB, 4));
    EXPECT_EQ(0, std::memcmp(impl.seam(at(9, 10)).rightAtQ, colourA, 4));
    EXPECT_TRUE(impl.seam(at(10, 9)).down);
    const std::vector<PixelSeam> afterB(&impl.seam(0), &impl.seam(0) + size * size);

    // Patch B again, centred on (9, 9): A's pixels match it exactly (every edge there costs 0),
    // so the cut closes round its centre; the four seams round (10, 10), between pixels that
    // keep the result, stay as they were.
    solver.patch({0, 0}, {6, 6}, 7, 7);
    EXPECT_EQ(result.at(9, 9)[3], 2);
    EXPECT_EQ(result.at(10, 10)[3], 2);
    EXPECT_EQ(impl.seamCount(), 8);
    for (std::size_t p : {at(10, 10), at(9, 10), at(10, 9)})
        EXPECT_EQ(0, std::memcmp(&impl.seam(p), &afterB[p], sizeof(PixelSeam))) << p;

    // C over [4, 16)^2: its border lies on empty pixels, so it is copied whole and every seam
    // inside it goes, with the count.
    solver.setSource(c.bytes.data(), 12, 12, 4, 3);
    solver.patch({0, 0}, {4, 4}, 12, 12);
    EXPECT_EQ(impl.seamCount(), 0);
    for (int y = 4; y < 16; ++y)
        for (int x = 4; x < 16; ++x) {
            EXPECT_EQ(result.at(x, y)[3], 3);
            EXPECT_FALSE(impl.seam(at(x, y)).right || impl.seam(at(x, y)).down) << x << "," << y;
        }
}

TEST(MaxFlow, PatchOnFilledPixelsWinsItsCentre)
{
    // Every pixel lies under a filled border with filled pixels beyond it, so nothing but the
    // forced centre pulls towards the patch; result and patch differ alike everywhere, so the
    // cheapest cut takes the centre alone.
    struct Case
    {
        int w, h;
    };
    for (const Case& k : {Case{9, 9}, Case{1, 1}, Case{2, 5}, Case{6, 3}}) {
        SCOPED_TRACE(std::to_string(k.w) + "x" + std::to_string(k.h));
        const int rw = k.w + 2, rh = k.h + 2;
        Image result(rw, rh, 4), first(rw, rh, 4), second(k.w, k.h, 4);
        first.fill(0, 0, 0, 1);
        second.fill(255, 255, 255, 2);
        MaxFlow solver;
        solver.setResult(result.bytes.data(), rw, rh, 4);
        solver.setSource(first.bytes.data(), rw, rh, 4, 3);
        solver.patch({0, 0}, {0, 0}, rw, rh);
        solver.setSource(second.bytes.data(), k.w, k.h, 4, 3);
        solver.patch({0, 0}, {1, 1}, k.w, k.h);
        int taken = 0;
        for (int y = 0; y < rh; ++y)
            for (int x = 0; x < rw; ++x)
                taken += result.at(x, y)[3] == 2;
        EXPECT_EQ(result.at(1 + k.w / 2, 1 + k.h / 2)[3], 2);
        EXPECT_EQ(taken, 1);
    }
}

TEST(MaxFlow, BorderKeepsTheResultOnlyWhereTheResultGoesOnBeyondIt)
{
    // A (8 wide, grey by column) is laid at the left; B, 8 x 8 at column 4, repeats A's
    // columns 4 and 5 and differs from it further right, so the cheapest seam runs between
    // columns 4 and 5 from top to bottom. Where nothing lies beyond the block's top or bottom
    // row (the result's edge, or pixels not filled yet) that seam is the whole cut; where A
    // goes on below the block, its bottom row keeps A up to A's last column.
    struct Case
    {
        const char* name;
        int resultHeight;
        int firstHeight;
        bool bottomKept;
    };
    const Case cases[] = {
        {"block reaches the result's edges", 8, 8, false},
        {"empty pixels below the block", 12, 8, false},
        {"the earlier patch goes on below the block", 12, 12, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Image result(12, k.resultHeight, 4), first(8, k.firstHeight, 4), second(8, 8, 4);
        for (int y = 0; y < first.height; ++y)
            for (int x = 0; x < 8; ++x) {
                unsigned char* p = first.at(x, y);
                p[0] = p[1] = p[2] = static_cast<unsigned char>(20 * x);
                p[3] = 1;
            }
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                unsigned char* p = second.at(x, y);
                p[0] = p[1] = p[2] = static_cast<unsigned char>(x < 2 ? 20 * (x + 4) : 250);
                p[3] = 2;
            }
        MaxFlow solver;
        solver.setResult(result.bytes.data(), result.width, result.height, 4);
        solver.setSource(first.bytes.data(), first.width, first.height, 4, 3);
        solver.patch({0, 0}, {0, 0}, first.width, first.height);
        solver.setSource(second.bytes.data(), 8, 8, 4, 3);
        solver.patch({0, 0}, {4, 0}, 8, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 4; x < 12; ++x) {
                const bool keptBelow = k.bottomKept && y == 7 && x < 8;
                const int expected = x == 4 || keptBelow ? 1 : 2;
                EXPECT_EQ(result.at(x, y)[3], expected) << x << "," << y;
            }
        // The seams: between columns 4 and 5 in every row, and nowhere along a row unless A is
        // kept below.
        const MaxFlowImpl& impl = solver.implementation();
        for (int y = 0; y < 8; ++y) {
            const int seamColumn = k.bottomKept && y == 7 ? 7 : 4;
            EXPECT_TRUE(impl.seam(std::size_t(y) * 12 + std::size_t(seamColumn)).right) << "row " << y;
            for (int x = 5; x < 12; ++x)
                EXPECT_EQ(bool(impl.seam(std::size_t(y) * 12 + std::size_t(x)).down), k.bottomKept && y == 6 && x < 8)
                    << x << "," << y;
        }
    }
}

// Two syntheses of the same result size left the same seam records, count and filled pixels.
void expectSameSeamsAndFills(const MaxFlowImpl& a, const MaxFlowImpl& b, std::size_t pixels)
{
    EXPECT_EQ(a.seamCount(), b.seamCount());
    for (std::size_t p = 0; p < pixels; ++p) {
        ASSERT_EQ(0, std::memcmp(&a.seam(p), &b.seam(p), sizeof(PixelSeam))) << p;
        ASSERT_EQ(a.isFilled(p), b.isFilled(p)) << p;
    }
}

// Two patches of the same horizontal stripes, the second's five rows lower (as the rings of
// two wood patches are; the stripes are as broad as rings, well above the fine detail that
// switches at the cut), meet along a cut that every stripe crosses: unblended, each steps
// there. The feather must bend the stripes instead, keep the cut and its seams, leave alone
// what lies at its radius or beyond and everything outside the later block, and give the
// pixels that were empty the patch alone.
TEST(MaxFlow, FeatherBendsOffsetStripesOnlyNearTheCut)
{
    struct Case
    {
        const char* name;
        int firstWidth;
        int secondAt;
    };
    const Case cases[] = {
        {"wide overlap: filled pixels beyond the radius on both sides", 36, 8},
        {"narrow overlap: empty pixels within the radius", 16, 12},
    };
    constexpr int kRadius = 5;
    const int rw = 48, rh = 32, bw = 32;
    auto stripe = [](int y) { return static_cast<unsigned char>(128.0 + 100.0 * std::sin(6.2831853 * y / 32.0)); };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Image first(k.firstWidth, rh, 4), second(bw, rh, 4);
        for (int y = 0; y < rh; ++y) {
            for (int x = 0; x < first.width; ++x) {
                unsigned char* p = first.at(x, y);
                p[0] = p[1] = p[2] = stripe(y);
                p[3] = 1;
            }
            for (int x = 0; x < bw; ++x) {
                unsigned char* p = second.at(x, y);
                p[0] = p[1] = p[2] = stripe(y + 5);
                p[3] = 2;
            }
        }
        auto run = [&](MaxFlow& solver, Image& result, int feather) {
            solver.feather = feather;
            solver.setResult(result.bytes.data(), rw, rh, 4);
            solver.setSource(first.bytes.data(), first.width, rh, 4, 3);
            solver.patch({0, 0}, {0, 0}, first.width, rh);
            solver.setSource(second.bytes.data(), bw, rh, 4, 3);
            solver.patch({0, 0}, {k.secondAt, 0}, bw, rh);
        };
        Image plain(rw, rh, 4), feathered(rw, rh, 4);
        MaxFlow plainSolver, featherSolver;
        run(plainSolver, plain, 0);
        run(featherSolver, feathered, kRadius);

        // The same cut, read from the unblended run's tags: its seams and filled pixels too.
        ASSERT_NO_FATAL_FAILURE(
            expectSameSeamsAndFills(plainSolver.implementation(), featherSolver.implementation(), std::size_t(rw) * rh));
        // The cut edges' midpoints, and the largest step between neighbours across them.
        std::vector<std::pair<double, double>> midpoints;
        int plainStep = 0, featheredStep = 0;
        auto across = [&](int x, int y, int nx, int ny) {
            if (nx >= rw || ny >= rh || plain.at(x, y)[3] == plain.at(nx, ny)[3])
                return;
            midpoints.push_back({(x + nx) / 2.0, (y + ny) / 2.0});
            plainStep = std::max(plainStep, std::abs(int(plain.at(x, y)[0]) - int(plain.at(nx, ny)[0])));
            featheredStep = std::max(featheredStep, std::abs(int(feathered.at(x, y)[0]) - int(feathered.at(nx, ny)[0])));
        };
        for (int y = 0; y < rh; ++y)
            for (int x = k.secondAt; x < std::min(rw, k.firstWidth); ++x) {
                across(x, y, x + 1, y);
                across(x, y, x, y + 1);
            }
        ASSERT_FALSE(midpoints.empty());
        EXPECT_GE(plainStep, 60);
        EXPECT_LE(featheredStep, plainStep / 3) << "unblended " << plainStep;

        int filledBeyond = 0, emptyWithin = 0;
        for (int y = 0; y < rh; ++y)
            for (int x = 0; x < rw; ++x) {
                double nearest = 1e9;
                for (const auto& m : midpoints)
                    nearest = std::min(nearest, std::hypot(x - m.first, y - m.second));
                const bool inBlock = x >= k.secondAt && x < k.secondAt + bw;
                const bool wasFilled = x < k.firstWidth;
                if (inBlock && !wasFilled) {
                    emptyWithin += nearest < kRadius;
                    EXPECT_EQ(0, std::memcmp(feathered.at(x, y), second.at(x - k.secondAt, y), 4)) << x << "," << y;
                } else if (!inBlock || nearest >= kRadius) {
                    filledBeyond += inBlock;
                    EXPECT_EQ(0, std::memcmp(feathered.at(x, y), plain.at(x, y), 4)) << x << "," << y;
                }
            }
        if (k.firstWidth - k.secondAt > 2 * kRadius + 4)
            EXPECT_GT(filledBeyond, 0);
        else
            EXPECT_GT(emptyWithin, 0);
    }
}

// Blocks two steps and a pixel wide, a step apart, as the covering lays its odd patches: the
// third block of the first row and the first of the second share only the column x = 40, rows
// 20 to 40, filled by the second block with filled pixels on either side. The synthesis lays
// such blocks at the same time, so either order must leave the same bytes, fills and seams,
// with the feather on (cuts within its radius of the shared column would mix it otherwise).
TEST(MaxFlow, BlocksSharingOnlyAFilledEdgeColumnGiveTheSameResultInEitherOrder)
{
    constexpr int kPatch = 41, kStep = 20, kRadius = 5;
    constexpr int rw = 2 * kStep + kPatch, rh = kStep + kPatch;
    const Point at[] = {{0, 0}, {kStep, 0}, {2 * kStep, 0}, {0, kStep}};
    int sharedMixed = 0;
    for (unsigned seed = 1; seed <= 24; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // Slanted waves with a little noise: cuts that wander across the whole overlap.
        std::mt19937 rng(seed);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        std::vector<Image> patches;
        for (int b = 0; b < 4; ++b) {
            Image patch(kPatch, kPatch, 4);
            const double fx = 0.1 + 0.4 * unit(rng), fy = 0.1 + 0.4 * unit(rng), phase = 6.28 * unit(rng);
            for (int y = 0; y < kPatch; ++y)
                for (int x = 0; x < kPatch; ++x) {
                    unsigned char* p = patch.at(x, y);
                    const double wave = 128.0 + 90.0 * std::sin(fx * x + fy * y + phase);
                    for (int k = 0; k < 3; ++k)
                        p[k] = static_cast<unsigned char>(std::clamp(wave + 40.0 * (unit(rng) - 0.5) + 20 * k, 0.0, 255.0));
                    p[3] = static_cast<unsigned char>(b + 1);
                }
            patches.push_back(std::move(patch));
        }
        auto lay = [&](MaxFlow& solver, Image& result, const int (&order)[4], int feather) {
            solver.feather = feather;
            solver.setResult(result.bytes.data(), rw, rh, 4);
            for (const int b : order) {
                solver.setSource(patches[std::size_t(b)].bytes.data(), kPatch, kPatch, 4, 3);
                solver.patch({0, 0}, at[b], kPatch, kPatch);
            }
        };
        Image rowOrder(rw, rh, 4), otherOrder(rw, rh, 4), unmixed(rw, rh, 4);
        MaxFlow first, second, plain;
        lay(first, rowOrder, {0, 1, 2, 3}, kRadius);
        lay(second, otherOrder, {0, 1, 3, 2}, kRadius);
        ASSERT_EQ(rowOrder.bytes, otherOrder.bytes);
        ASSERT_NO_FATAL_FAILURE(
            expectSameSeamsAndFills(first.implementation(), second.implementation(), std::size_t(rw) * rh));
        // How often a mix reached the shared column's neighbours, where it would have reached
        // the column too: the table must hold cases that test something.
        lay(plain, unmixed, {0, 1, 2, 3}, 0);
        bool mixedNext = false;
        for (int y = kStep; y < kPatch; ++y)
            for (const int x : {2 * kStep - 1, 2 * kStep + 1})
                mixedNext = mixedNext || std::memcmp(rowOrder.at(x, y), unmixed.at(x, y), 4) != 0;
        sharedMixed += mixedNext;
    }
    EXPECT_GE(sharedMixed, 3);
}

TEST(MaxFlow, CutIsMinimalAgainstReferenceMaxFlow)
{
    struct Case
    {
        unsigned seed;
        int resultWidth, resultHeight, patchWidth, patchHeight;
        bool fewColours;
    };
    const Case cases[] = {
        {1, 16, 12, 8, 8, true},   {2, 16, 12, 8, 8, false},   {3, 24, 20, 12, 10, true},
        {4, 24, 20, 12, 10, false}, {5, 33, 17, 14, 13, true}, {6, 33, 17, 14, 13, false},
        {7, 9, 31, 9, 12, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE("seed " + std::to_string(k.seed));
        const std::vector<PatchCall> calls =
            randomCalls(k.seed, k.resultWidth, k.resultHeight, k.patchWidth, k.patchHeight, 40, k.fewColours);
        Image result(k.resultWidth, k.resultHeight, 4);
        MaxFlow solver;
        solver.setResult(result.bytes.data(), k.resultWidth, k.resultHeight, 4);
        int seamNodesSeen = 0;
        for (std::size_t i = 0; i < calls.size(); ++i) {
            SCOPED_TRACE("call " + std::to_string(i));
            const Before before = snapshot(result, solver.implementation());
            solver.setSource(calls[i].source.bytes.data(), calls[i].source.width, calls[i].source.height, 4, 3);
            solver.patch(calls[i].sourceOrigin, calls[i].destination, calls[i].width, calls[i].height);
            checkPatch(before, result, solver.implementation(), calls[i], (unsigned char)(i + 1), seamNodesSeen);
            if (testing::Test::HasFatalFailure())
                return;
        }
        EXPECT_GT(seamNodesSeen, 0) << "the run never met an old seam";
    }
}

TEST(MaxFlow, ThreeBytePixelsCutLikeFourBytePixels)
{
    for (unsigned seed : {11u, 12u, 13u}) {
        SCOPED_TRACE(seed);
        const auto calls = randomCalls(seed, 20, 18, 10, 10, 20, seed % 2 == 0);
        MaxFlow solver3, solver4;
        const Image r3 = runCalls(calls, 20, 18, 3, solver3);
        const Image r4 = runCalls(calls, 20, 18, 4, solver4);
        for (int y = 0; y < 18; ++y)
            for (int x = 0; x < 20; ++x) {
                ASSERT_EQ(0, std::memcmp(r3.at(x, y), r4.at(x, y), 3)) << x << "," << y;
                const std::size_t i = std::size_t(y) * 20 + x;
                const PixelSeam& s3 = solver3.implementation().seam(i);
                const PixelSeam& s4 = solver4.implementation().seam(i);
                ASSERT_EQ(s3.right, s4.right);
                ASSERT_EQ(s3.down, s4.down);
            }
        EXPECT_EQ(solver3.implementation().seamCount(), solver4.implementation().seamCount());
    }
}

TEST(MaxFlow, NegativeOriginsKeepPatchAndResultAligned)
{
    Image result(8, 8, 4), patch(6, 6, 4);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            unsigned char* p = patch.at(x, y);
            p[0] = (unsigned char)x, p[1] = (unsigned char)y, p[2] = 7, p[3] = 1;
        }
    struct Case
    {
        Point source, destination;
    };
    for (const Case& k : {Case{{-2, -1}, {3, 3}}, Case{{1, 0}, {-3, -2}}, Case{{-1, 2}, {-2, 1}}}) {
        SCOPED_TRACE(std::to_string(k.source.x) + "," + std::to_string(k.source.y));
        std::fill(result.bytes.begin(), result.bytes.end(), 0);
        MaxFlow solver;
        solver.setResult(result.bytes.data(), 8, 8, 4);
        solver.setSource(patch.bytes.data(), 6, 6, 4, 3);
        solver.patch(k.source, k.destination, 6, 6);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                // Result pixel (x, y) pairs with patch pixel (x, y) - destination + source.
                const int px = x - k.destination.x + k.source.x;
                const int py = y - k.destination.y + k.source.y;
                const int u = x - k.destination.x, v = y - k.destination.y;
                const bool inside = u >= 0 && v >= 0 && u < 6 && v < 6 && px >= 0 && py >= 0 && px < 6 && py < 6;
                const unsigned char zero[4] = {};
                EXPECT_EQ(0, std::memcmp(result.at(x, y), inside ? patch.at(px, py) : zero, 4)) << x << "," << y;
            }
    }
}

TEST(MaxFlow, WrapTakesDestinationsModuloTheResult)
{
    Image result(6, 5, 4), patch(4, 4, 4);
    patch.fill(1, 2, 3, 9);
    MaxFlow solver;
    solver.wrap = true;
    solver.setResult(result.bytes.data(), 6, 5, 4);
    solver.setSource(patch.bytes.data(), 4, 4, 4, 3);
    solver.patch({0, 0}, {-2, 3}, 4, 4); // columns 4, 5, 0, 1 and rows 3, 4, 0, 1
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) {
            const bool inside = (x >= 4 || x <= 1) && (y >= 3 || y <= 1);
            EXPECT_EQ(result.at(x, y)[3], inside ? 9 : 0) << x << "," << y;
        }
    // A source block reaching past the patch image is cut there, never read beyond it.
    solver.patch({2, 2}, {0, 0}, 4, 4);
    EXPECT_EQ(result.at(2, 2)[3], 0);
}

TEST(MaxFlow, EmptyOrUnusableBlocksChangeNothing)
{
    Image result(8, 8, 4), patch(4, 4, 4), patch3(4, 4, 3);
    patch.fill(5, 5, 5, 1);
    MaxFlow solver;
    solver.setResult(result.bytes.data(), 8, 8, 4);
    solver.setSource(patch.bytes.data(), 4, 4, 4, 3);
    solver.patch({0, 0}, {0, 0}, 0, 3);
    solver.patch({0, 0}, {8, 0}, 4, 4);
    solver.patch({4, 0}, {0, 0}, 4, 4);
    solver.patch({0, 0}, {-4, -4}, 4, 4);

    // Pixel sizes that differ would read past one of the buffers: logged and refused.
    MessageLog::messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(&MessageLog::handler);
    solver.setSource(patch3.bytes.data(), 4, 4, 3, 3);
    solver.patch({0, 0}, {0, 0}, 4, 4);
    qInstallMessageHandler(previous);
    EXPECT_EQ(MessageLog::messages.size(), 1u);

    EXPECT_TRUE(std::all_of(result.bytes.begin(), result.bytes.end(), [](unsigned char v) { return v == 0; }));
    EXPECT_FALSE(solver.implementation().isFilled(0));
}

TEST(MaxFlow, FullBlockWithDeepTreesCutsOnAThreadsDefaultStack)
{
    // A 512 x 512 block whose only paths from the border to the centre run along one
    // serpentine corridor (walls two pixels thick cost 0 on both sides of their edges). The
    // corridor's first step is its bottleneck: once it saturates, the tree hanging from it,
    // a chain tens of thousands of nodes deep, is orphaned at once. Adopting it by recursion
    // would need a frame per node.
    const int n = 512;
    std::vector<unsigned char> cost(std::size_t(n) * n, 0);
    auto d = [&](int x, int y) -> unsigned char& { return cost[std::size_t(y) * n + x]; };
    d(2, 0) = 3, d(2, 1) = 1, d(2, 2) = 1, d(2, 3) = 3; // cut (2,1)-(2,2) costs 2, all else more
    int row = 0;
    for (int y = 4; y <= n / 2; y += 3, ++row) {
        for (int x = 2; x <= n - 3; ++x)
            d(x, y) = 100;
        if (y + 3 <= n / 2) {
            const int x = row % 2 == 0 ? n - 3 : 2;
            d(x, y + 1) = d(x, y + 2) = 100;
        }
    }
    ASSERT_EQ(d(n / 2, n / 2), 100) << "the centre lies on the corridor";

    // The block lies inside a filled result one pixel larger all round, so that its whole
    // border keeps the result.
    const int m = n + 2;
    Image result(m, m, 4), first(m, m, 4), second(n, n, 4);
    first.fill(0, 0, 0, 1);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            unsigned char* p = second.at(x, y);
            p[0] = d(x, y), p[1] = 0, p[2] = 0, p[3] = 2;
        }

    std::thread worker([&] {
        MaxFlow solver;
        solver.setResult(result.bytes.data(), m, m, 4);
        solver.setSource(first.bytes.data(), m, m, 4, 3);
        solver.patch({0, 0}, {0, 0}, m, m);
        solver.setSource(second.bytes.data(), n, n, 4, 3);
        solver.patch({0, 0}, {1, 1}, n, n);
    });
    worker.join();

    auto tag = [&](int x, int y) { return result.at(x + 1, y + 1)[3]; };
    EXPECT_EQ(tag(n / 2, n / 2), 2);
    EXPECT_EQ(tag(2, 2), 2);
    EXPECT_EQ(tag(2, 1), 1);
    double cut = 0;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const bool sink = tag(x, y) == 2;
            if (x + 1 < n && sink != (tag(x + 1, y) == 2))
                cut += d(x, y) + d(x + 1, y);
            if (y + 1 < n && sink != (tag(x, y + 1) == 2))
                cut += d(x, y) + d(x, y + 1);
        }
    EXPECT_EQ(cut, 2.0);
}

TEST(MaxFlowSolveSystem, OrphanedChainDeeperThanAnyStackIsAdopted)
{
    // A chain of 600,000 nodes from a source terminal to a sink terminal. The trees meet in
    // the middle; the first edge is the bottleneck, so the whole source half, 300,000 nodes
    // deep, is orphaned by one push. Recursive adoption would need a stack frame per node.
    const int n = 600000;
    std::vector<PixelNode> nodes(std::size_t(n), PixelNode{});
    for (int i = 0; i + 1 < n; ++i)
        link(nodes[i], PixelNode::Right, nodes[i + 1], i == 0 ? 1.0f : 5.0f, i == 0 ? 1.0f : 5.0f);
    nodes.front().terminal = PixelNode::SourceTerminal;
    nodes.back().terminal = PixelNode::SinkTerminal;
    for (PixelNode* end : {&nodes.front(), &nodes.back()}) {
        end->terminalCapacity = 1e30f;
        end->infinite = true;
    }

    bool done = false;
    std::thread worker([&] { done = Nurvo::SolveSystem(nodes); });
    worker.join();

    EXPECT_TRUE(done);
    EXPECT_EQ(nodes[0].tree, PixelNode::SourceTree);
    int notSink = 0;
    for (int i = 1; i < n; ++i)
        notSink += nodes[i].tree != PixelNode::SinkTree;
    EXPECT_EQ(notSink, 0);
    EXPECT_EQ(nodes[0].links[PixelNode::Right].capacity, 0.0f); // the cut: the saturated first edge
}

TEST(MaxFlowSolveSystem, CutMatchesReferenceMaxFlowOnRandomGrids)
{
    // General graphs, unlike those of patch(): finite terminal edges to both sides, arcs with
    // different capacities each way, zero capacities and many equal ones. The cut the trees
    // give must cost what the reference max-flow says, infinite terminals must stay on their
    // side, and every edge must keep the sum of its two residuals.
    struct Case
    {
        unsigned seed;
        int width, height;
        int levels;            // capacities are drawn from 0..levels - 1
        int terminalPercent;   // chance of a terminal edge per node
        int infinitePercent;   // chance that such an edge is infinite
    };
    const Case cases[] = {
        {21, 12, 9, 4, 30, 10}, {22, 20, 15, 50, 20, 0}, {23, 7, 31, 3, 50, 20},
        {24, 33, 2, 1000, 15, 30}, {25, 1, 40, 6, 40, 0}, {26, 25, 25, 2, 10, 50},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE("seed " + std::to_string(k.seed));
        std::mt19937 rng(k.seed);
        auto draw = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
        const int n = k.width * k.height;
        std::vector<PixelNode> nodes(std::size_t(n), PixelNode{});
        ReferenceFlow reference(n);
        struct Arc
        {
            int from, to;
            float capacity;
        };
        std::vector<Arc> arcs;
        for (int y = 0; y < k.height; ++y)
            for (int x = 0; x < k.width; ++x) {
                const int i = y * k.width + x;
                for (int direction : {PixelNode::Right, PixelNode::Down}) {
                    const int j = direction == PixelNode::Right ? (x + 1 < k.width ? i + 1 : -1)
                                                                : (y + 1 < k.height ? i + k.width : -1);
                    if (j < 0)
                        continue;
                    const float forward = float(draw(k.levels)) * 0.5f;
                    const float backward = float(draw(k.levels)) * 0.5f;
                    link(nodes[std::size_t(i)], direction, nodes[std::size_t(j)], forward, backward);
                    arcs.push_back({i, j, forward});
                    arcs.push_back({j, i, backward});
                    reference.addArc(i, j, forward);
                    reference.addArc(j, i, backward);
                }
            }
        std::vector<double> toSource(std::size_t(n), 0), toSink(std::size_t(n), 0);
        for (int i = 0; i < n; ++i) {
            if (draw(100) >= k.terminalPercent)
                continue;
            PixelNode& node = nodes[std::size_t(i)];
            node.terminal = draw(2) == 0 ? PixelNode::SourceTerminal : PixelNode::SinkTerminal;
            node.infinite = draw(100) < k.infinitePercent;
            node.terminalCapacity = node.infinite ? 1e30f : float(draw(k.levels)) * 0.5f;
            const double capacity = node.infinite ? ReferenceFlow::kInfinite : node.terminalCapacity;
            if (node.terminal == PixelNode::SourceTerminal) {
                toSource[std::size_t(i)] = capacity;
                reference.addArc(reference.source(), i, capacity);
            } else {
                toSink[std::size_t(i)] = capacity;
                reference.addArc(i, reference.sink(), capacity);
            }
        }
        const std::vector<PixelNode> before = nodes;
        const double minimum = reference.maxFlow();

        ASSERT_TRUE(Nurvo::SolveSystem(nodes));
        auto sinkSide = [&](int i) { return nodes[std::size_t(i)].tree == PixelNode::SinkTree; };
        double chosen = 0;
        for (const Arc& a : arcs)
            if (!sinkSide(a.from) && sinkSide(a.to))
                chosen += a.capacity;
        for (int i = 0; i < n; ++i) {
            chosen += sinkSide(i) ? toSource[std::size_t(i)] : toSink[std::size_t(i)];
            const PixelNode& was = before[std::size_t(i)];
            if (was.infinite) {
                EXPECT_EQ(nodes[std::size_t(i)].tree,
                          was.terminal == PixelNode::SourceTerminal ? PixelNode::SourceTree : PixelNode::SinkTree)
                    << "node " << i;
            }
            for (int d : {PixelNode::Right, PixelNode::Down}) {
                const PixelNode* m = was.links[d].neighbour;
                if (m == nullptr)
                    continue;
                const std::size_t j = std::size_t(m - nodes.data()); // the copy's links lead into nodes
                const int back = Nurvo::revDirection[d];
                EXPECT_NEAR(nodes[std::size_t(i)].links[d].capacity + nodes[j].links[back].capacity,
                            was.links[d].capacity + before[j].links[back].capacity, 1e-3)
                    << "edge " << i << "-" << j;
                EXPECT_GE(nodes[std::size_t(i)].links[d].capacity, 0.0f);
                EXPECT_GE(nodes[j].links[back].capacity, 0.0f);
            }
        }
        EXPECT_NEAR(chosen, minimum, 1e-3 * std::max(1.0, minimum));
    }
}

// Bands like those of patch(): the left column tied to the source, the right one to the sink,
// and here and there an inner node tied to the sink as an old seam is. Straight rows lead from
// one side to the other, so flow is pushed before the trees grow; the side of every node must
// still be the one every maximum flow gives: sink exactly where the sink can still be reached.
// Capacities are small integers, halved for the float graph, so that its sums are exact too and
// the reference can be matched node for node. The graph is solved whole, and in two or four
// parts found alone first on several threads (on one, the parted graph is solved whole): along
// the flow, which little of it crosses, and across it, which all of it must cross, so that some
// parts hold only source roots or only sink roots.
template <class Graph, class Capacity>
void expectSinkSideIsWhatStillReachesTheSink(Capacity unit, Capacity infinite)
{
    struct Case
    {
        unsigned seed;
        int width, height;
        int levels;          // capacities are drawn from 0..levels - 1, halved
        int innerSinkPercent; // chance that an inner node is tied to the sink
        int innerSourcePercent; // and to the source
        bool infiniteSource; // the left column never saturates
        bool infiniteSink;   // nor the right one
        bool wall;           // the arcs across the middle carry nothing: no flow at all
        const char* what;
    };
    const Case cases[] = {
        {31, 40, 12, 6, 0, 0, false, false, false, "rows only"},
        {32, 40, 12, 6, 5, 0, false, false, false, "inner sinks"},
        {33, 25, 30, 2, 3, 0, true, false, false, "many zero arcs, infinite source"},
        {34, 9, 50, 1000, 10, 0, false, false, false, "wide capacity range"},
        {35, 600, 3, 4, 0, 0, true, false, false, "rows longer than a straight push takes"},
        {36, 2, 20, 5, 0, 0, false, false, false, "the sides side by side"},
        {37, 30, 16, 1, 4, 0, false, false, false, "every arc empty"},
        {38, 30, 16, 5, 0, 0, true, true, false, "both sides infinite"},
        {39, 30, 16, 5, 3, 0, true, false, true, "the source cut off from the sink"},
        // Roots of both trees all over the graph: trees that meet everywhere, with many short
        // paths, orphans next to the other tree and subtrees cut off from every root.
        {40, 48, 40, 4, 12, 12, false, false, false, "roots of both sides scattered"},
        {41, 64, 64, 3, 25, 25, false, false, false, "roots of both sides dense, few capacities"},
        {42, 80, 50, 50, 2, 2, false, false, false, "few inner roots, wide capacity range"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        std::mt19937 rng(k.seed);
        auto draw = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
        const int n = k.width * k.height;
        Graph graph;
        // The graph's node of (x, y): on a grid its cell, otherwise numbered in row order.
        constexpr bool grid = std::is_same<Graph, Nurvo::FixedSeamGraph>::value;
        if constexpr (grid)
            graph.resetGrid(k.width, k.height);
        else
            graph.reset(std::size_t(n));
        auto node = [&](int x, int y) {
            if constexpr (grid)
                return graph.gridNode(x, y);
            else
                return y * k.width + x;
        };
        ReferenceFlow reference(n);
        for (int y = 0; y < k.height; ++y)
            for (int x = 0; x < k.width; ++x) {
                const int i = y * k.width + x;
                if (x + 1 < k.width) {
                    const bool across = k.wall && 2 * (x + 1) == k.width;
                    const Capacity forward = across ? Capacity(0) : Capacity(draw(k.levels)) * unit;
                    const Capacity backward = across ? Capacity(0) : Capacity(draw(k.levels)) * unit;
                    graph.connect(node(x, y), Graph::Right, node(x + 1, y), forward, backward);
                    reference.addArc(i, i + 1, double(forward));
                    reference.addArc(i + 1, i, double(backward));
                }
                if (y + 1 < k.height) {
                    const Capacity forward = Capacity(draw(k.levels)) * unit;
                    const Capacity backward = Capacity(draw(k.levels)) * unit;
                    graph.connect(node(x, y), Graph::Down, node(x, y + 1), forward, backward);
                    reference.addArc(i, i + k.width, double(forward));
                    reference.addArc(i + k.width, i, double(backward));
                }
            }
        for (int y = 0; y < k.height; ++y)
            for (int x = 0; x < k.width; ++x) {
                const int i = y * k.width + x;
                const Capacity capacity = Capacity(1 + draw(k.levels)) * unit;
                if (x == 0) {
                    graph.tie(node(x, y), Graph::SourceTerminal, k.infiniteSource ? infinite : capacity, k.infiniteSource);
                    reference.addArc(reference.source(), i,
                                     k.infiniteSource ? ReferenceFlow::kInfinite : double(capacity));
                } else if (x == k.width - 1 && k.infiniteSink) {
                    graph.tie(node(x, y), Graph::SinkTerminal, infinite, true);
                    reference.addArc(i, reference.sink(), ReferenceFlow::kInfinite);
                } else if (x == k.width - 1 || draw(100) < k.innerSinkPercent) {
                    graph.tie(node(x, y), Graph::SinkTerminal, capacity, false);
                    reference.addArc(i, reference.sink(), double(capacity));
                } else if (k.innerSourcePercent > 0 && draw(100) < k.innerSourcePercent) {
                    graph.tie(node(x, y), Graph::SourceTerminal, capacity, false);
                    reference.addArc(reference.source(), i, double(capacity));
                }
            }
        reference.maxFlow();
        const std::vector<bool> reaches = reference.reachesSink();

        // Parts as setPart() takes them (0 .. 3), for node (x, y).
        enum class Parts { None, AlongTheFlow, AcrossTheFlow, Diagonal, FourAlong, FourAcross, Quadrants, TwoAndThree, ZeroAndTwo };
        const struct
        {
            Parts parts;
            int threads;
            const char* what;
        } splits[] = {
            {Parts::None, 1, "whole"},
            {Parts::AlongTheFlow, 1, "upper and lower rows on one thread: solved whole"},
            {Parts::AlongTheFlow, 2, "upper and lower rows on two threads"},
            {Parts::AcrossTheFlow, 2, "left and right columns on two threads"},
            {Parts::Diagonal, 2, "either side of a diagonal on two threads"},
            {Parts::FourAlong, 2, "four bands of rows, two on each of two threads"},
            {Parts::FourAlong, 4, "four bands of rows on four threads"},
            {Parts::FourAcross, 3, "four bands of columns, the source in one and the sink in another, on three threads"},
            {Parts::Quadrants, 4, "quadrants on four threads"},
            {Parts::TwoAndThree, 2, "only parts 2 and 3: a single pair"},
            {Parts::ZeroAndTwo, 8, "only parts 0 and 2: one part in each pair, on more threads than parts"},
        };
        for (const auto& split : splits) {
            SCOPED_TRACE(split.what);
            Graph solved = graph;
            for (int y = 0; y < k.height; ++y)
                for (int x = 0; x < k.width; ++x) {
                    int part = 0;
                    switch (split.parts) {
                    case Parts::None:
                        break;
                    case Parts::AlongTheFlow:
                        part = 2 * y >= k.height;
                        break;
                    case Parts::AcrossTheFlow:
                        part = 2 * x >= k.width;
                        break;
                    case Parts::Diagonal:
                        part = x > y;
                        break;
                    case Parts::FourAlong:
                        part = 4 * y / k.height;
                        break;
                    case Parts::FourAcross:
                        part = 4 * x / k.width;
                        break;
                    case Parts::Quadrants:
                        part = (2 * y >= k.height ? 2 : 0) + (2 * x >= k.width);
                        break;
                    case Parts::TwoAndThree:
                        part = 2 + (2 * y >= k.height);
                        break;
                    case Parts::ZeroAndTwo:
                        part = 2 * y >= k.height ? 2 : 0;
                        break;
                    }
                    solved.setPart(node(x, y), part);
                }
            solved.solve(split.threads);
            int wrong = 0;
            for (int i = 0; i < n; ++i) {
                const bool sink = solved.tree(node(i % k.width, i / k.width)) == Graph::SinkTree;
                if (sink != reaches[std::size_t(i)] && ++wrong <= 5)
                    ADD_FAILURE() << "node " << i % k.width << "," << i / k.width << (sink ? " sink" : " not sink");
            }
            EXPECT_EQ(wrong, 0);
        }
    }
}

TEST(MaxFlowSeamGraph, SinkSideIsWhatStillReachesTheSink)
{
    expectSinkSideIsWhatStillReachesTheSink<Nurvo::SeamGraph>(0.5f, 1e30f);
}

TEST(MaxFlowSeamGraph, FixedPointSinkSideIsWhatStillReachesTheSink)
{
    expectSinkSideIsWhatStillReachesTheSink<Nurvo::FixedSeamGraph>(std::int32_t(1),
                                                                    std::numeric_limits<std::int32_t>::max());
}

}  // namespace MaxFlowTestFile
} // namespace

/*
 * Shows one level of an image pyramid as a grid of textures and spreads slow filling over several
 * updates. InitCache attaches the grid to a source entry, shared through a process-wide list, and
 * has to run before UpdateTextures has anything to read. UpdateTextures clips the wanted tiles to
 * the level, lets InitGrid carry textures over from the previous grid, then fills either the head
 * of a priority queue or all unfilled tiles. The Mark methods clear Filled flags and adjust
 * m_pending, which makes the next update do work. Measured fill times set the budget that chooses
 * between queue and full pass.
 */
#include "gpu/gl/TextureGrid.h"

#include "datastorage/pyramid/DataPyramid.h"
#include "datastorage/pyramid/PyramidLevel.h"
#include "gpu/gl/TexFormat.h"
#include "gpu/gl/TextureSourceCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>

namespace Nurvo::GPU {

using namespace DataStorage;

namespace {

constexpr long long kTicksPerUpdate = 33333;  // a thirtieth of a second in microseconds

// Keeps a budget between 5 and 500 tiles, so a very slow measurement can't bring filling to a
// halt, and the value fits an int.
int ClampBudget(long long v)
{
    return int(std::clamp<long long>(v, 5, 500));
}

int RoundAway(double v)
{
    return int(std::round(v));
}

} // namespace

long long cTextureGrid::ThreadCpuMicroseconds()
{
    // The GUI thread's own time: process time would also count the renderer's and the workers' threads.
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

// A function-local static exists from its first use on, whatever the order in which other statics
// are set up. The list holds a reference to each entry, which ResetCacheEntry allows for when it
// counts owners.
std::vector<SmartPtr<cTextureGrid::sCacheEntry>>& cTextureGrid::CacheList()
{
    static std::vector<SmartPtr<sCacheEntry>> list;
    return list;
}

cTextureGrid::cTextureGrid() : m_clock(&cTextureGrid::ThreadCpuMicroseconds) {}

cTextureGrid::~cTextureGrid()
{
    // Releasing the pointer alone would not be enough: the list's own reference would keep the
    // entry alive after its last grid.
    ResetCacheEntry();
    m_queue.clear();
}

// Half-open rectangle in level pixels: column 2, row 1 gives 256..384 by 128..256. It may reach
// past the level's right and bottom edges, so callers intersect it with m_levelRect.
RectT<int> cTextureGrid::TileRect(int column, int row) const
{
    return RectT<int>(column * kTile, row * kTile, (column + 1) * kTile, (row + 1) * kTile);
}

cTextureGrid::sNodeInfo* cTextureGrid::Node(int column, int row)
{
    if (!m_tiles.contains(column, row) || m_nodes.Count() == 0)
        return nullptr;
    // The matrix counts from the range's origin: with columns 4..8 held, level column 5 is matrix
    // column 1.
    return &m_nodes.At(column - m_tiles.x0, row - m_tiles.y0);
}

bool cTextureGrid::IsValidCache() const
{
    // An entry can exist and still be unusable, because InitData leaves TexNone when it finds no
    // texture format for the level's channels.
    return m_entry && m_entry->Pyramid() && m_entry->Pyramid()->levelCount() > 0 && m_entry->TextureFormat() != TexNone;
}

bool cTextureGrid::DirectCopy() const
{
    // InitData leaves both words at 0 where colour management has no part, as with gray levels or
    // a single shown colour.
    return IsValidCache() && m_entry->InputWord() == 0 && m_entry->OutputWord() == 0;
}

eTexFormat cTextureGrid::TextureFmt() const
{
    return m_entry ? m_entry->TextureFormat() : TexNone;
}

bool cTextureGrid::IsResourcesGPU() const
{
    for (int i = 0; i < m_nodes.Count(); ++i)
        if (m_nodes[i].texture && m_nodes[i].texture->HasObject())
            return true;
    return false;
}

void cTextureGrid::CleanupGPU()
{
    m_pending = m_nodes.Count();
    m_queue.clear();
    for (int i = 0; i < m_nodes.Count(); ++i) {
        // The flags have to go with the textures: later fills skip a Filled node, which would then
        // stay without a texture object.
        m_nodes[i].flags = 0;
        if (m_nodes[i].texture)
            m_nodes[i].texture->Release();
    }
}

// Makes the next InitCache look up its entry again and compare this stamp with the entry's. The
// texture objects stay and are written over.
void cTextureGrid::MarkFullDirty(int stamp)
{
    m_attachCache = true;
    m_stamp = unsigned(stamp);
    m_queue.clear();
    m_pending = m_nodes.Count();
    for (int i = 0; i < m_nodes.Count(); ++i)
        m_nodes[i].flags = 0;
}

void cTextureGrid::MarkPartialDirty(int stamp)
{
    // With no usable entry there is nothing to mark stale, so the grid asks for a new attachment
    // and keeps the stamp for it.
    if (!m_entry || !m_entry->Pyramid() || m_entry->Pyramid()->levelCount() == 0 || m_entry->TextureFormat() == TexNone) {
        m_attachCache = true;
        m_stamp = unsigned(stamp);
        return;
    }
    // While an attachment is due, the stamp waits for InitCache. Otherwise the shared entry is
    // told at once; it ignores a stamp it already has, so several grids on one entry can report
    // the same change.
    if (m_attachCache)
        m_stamp = unsigned(stamp);
    else
        m_entry->SourcePartialDirty(stamp);
    // The level is -1 until a grid is built, and shifting 1 by more than 30 would overflow an int.
    if (m_level < 0 || m_level > 30)
        return;
    const int f = 1 << m_level;
    for (const RectT<int>& r : m_entry->Pyramid()->changedRegion()) {
        // Starts round down and ends round up, first to level pixels, then to tiles. At level 2 (f
        // = 4) a change over x 1000..1100 becomes 250..275, then columns 1..3 with the end
        // excluded. The intersection keeps the matrix indices below in range.
        const RectT<int> tiles = RectT<int>((r.x0 / f) / kTile, (r.y0 / f) / kTile, ((r.x1 + f - 1) / f + kTile - 1) / kTile,
                                            ((r.y1 + f - 1) / f + kTile - 1) / kTile)
                                 & m_tiles;
        for (int row = tiles.y0; row < tiles.y1; ++row)
            for (int column = tiles.x0; column < tiles.x1; ++column) {
                sNodeInfo& node = m_nodes.At(column - m_tiles.x0, row - m_tiles.y0);
                // A tile that is already unfilled is in m_pending and must not be counted twice.
                if (node.flags & sNodeInfo::Filled) {
                    node.flags = 0;
                    ++m_pending;
                }
            }
    }
}

void cTextureGrid::AddDirtyBackground(tRegion<int>& region, const RectT<int>& clip) const
{
    for (int i = 0; i < m_nodes.Count(); ++i) {
        const sNodeInfo& node = m_nodes[i];
        if (node.bounds.isEmpty() || (node.flags & sNodeInfo::Drawn))
            continue;
        const RectT<int> r = node.bounds & clip;
        if (!r.isEmpty())
            region.Include(r);
    }
}

// Does its work only when an attachment is due; otherwise it just reports whether the current
// entry is usable. It looks for an entry of the same pyramid before making one, so that grids on
// the same image share converted pixels.
bool cTextureGrid::InitCache(const DataPyramid* pyramid, const ChannelSet& channels, const SmartPtr<CMM::cProfile>& monitor)
{
    if (!m_attachCache)
        return IsValidCache();
    m_attachCache = false;
    if (!pyramid) {
        ResetCacheEntry();
        return false;
    }
    ChannelSet show = channels.filter(FilterColor);
    if (pyramid->levelCount() > 0) {
        const ChannelSet levelColour = pyramid->level(0).channelSet(FilterColor);
        // If the requested channels belong to another colour space than the level's, all colours
        // of the level are shown instead.
        if (show.incompleteColorSpace() != levelColour.incompleteColorSpace())
            show = levelColour;
    }
    std::vector<SmartPtr<sCacheEntry>>& list = CacheList();
    SmartPtr<sCacheEntry> found;
    for (const SmartPtr<sCacheEntry>& e : list) {
        // An entry showing one channel also matches a request for a different single channel;
        // InitData below then switches it over.
        if (e->Pyramid() == pyramid && (e->Channels() == show || (show.count() == 1 && e->Channels().count() == 1))) {
            found = e;
            break;
        }
    }
    if (!found) {
        ResetCacheEntry();
        m_entry = new sCacheEntry(pyramid, show, monitor);
        list.push_back(m_entry);
    } else {
        if (found != m_entry) {
            ResetCacheEntry();
            m_entry = found;
        }
        // Stamp 0 means that none was given and forces nothing. Another stamp or channel set has
        // the entry set up anew.
        if ((m_stamp != 0 && int(m_stamp) != m_entry->Stamp()) || m_entry->Channels() != show)
            m_entry->InitData(int(m_stamp), show, monitor);
    }
    return IsValidCache();
}

// Must run before m_entry is replaced, since the owner count is read while this grid still holds
// its reference.
void cTextureGrid::ResetCacheEntry()
{
    if (!m_entry)
        return;
    // The list and this grid: nobody else shows the entry any more.
    if (m_entry->refCount() <= 2) {
        std::vector<SmartPtr<sCacheEntry>>& list = CacheList();
        list.erase(std::remove(list.begin(), list.end(), m_entry), list.end());
    }
    m_entry.reset();
}

// Maps each tile's part of the level to the viewport and clears Drawn. It relies on InitGrid
// having set m_tiles and m_levelRect and sized the matrix.
void cTextureGrid::UpdateScreenCoord(const tAffineTransform<double>& t)
{
    for (int row = m_tiles.y0; row < m_tiles.y1; ++row)
        for (int column = m_tiles.x0; column < m_tiles.x1; ++column) {
            sNodeInfo& node = m_nodes.At(column - m_tiles.x0, row - m_tiles.y0);
            node.flags &= ~sNodeInfo::Drawn;
            const RectT<int> r = TileRect(column, row) & m_levelRect;
            if (r.isEmpty()) {
                // Empty bounds mark a node without data, which AddDirtyBackground passes over.
                node.bounds = RectT<int>();
                node.dataSize = SizeT<int>();
                continue;
            }
            node.dataSize = r.size();
            const double xs[4] = {double(r.x0), double(r.x1), double(r.x1), double(r.x0)};
            const double ys[4] = {double(r.y0), double(r.y0), double(r.y1), double(r.y1)};
            float minX = 0, minY = 0, maxX = 0, maxY = 0;
            for (int i = 0; i < 4; ++i) {
                // Corners run top left, top right, bottom right, bottom left in level terms.
                // Neighbours round a shared corner to the same whole pixel, so no seam opens
                // between them.
                const PointT<float> p(float(RoundAway(t.mapX(xs[i], ys[i]))), float(RoundAway(t.mapY(xs[i], ys[i]))));
                node.corners[i] = p;
                minX = i ? std::min(minX, p.x) : p.x;
                minY = i ? std::min(minY, p.y) : p.y;
                maxX = i ? std::max(maxX, p.x) : p.x;
                maxY = i ? std::max(maxY, p.y) : p.y;
            }
            RectT<int> b(int(std::floor(minX)), int(std::floor(minY)), int(std::ceil(maxX)), int(std::ceil(maxY)));
            // A tile shrunk to nothing keeps one pixel: corners at x 10.2 and 10.4 both round to
            // 10 and give 10..11. An empty box would pass for a node without data.
            if (b.x1 == b.x0)
                b.x1 = b.x0 + 1;
            if (b.y1 == b.y0)
                b.y1 = b.y0 + 1;
            node.bounds = b;
        }
}

// Orders the unfilled tiles by squared distance from a focus tile. With the budget unset or large
// enough for all pending tiles the queue stays empty, and UpdateTextures fills them in one pass.
void cTextureGrid::CreateQueue(const PointT<int>& shift)
{
    m_queue.clear();
    if (!(m_budget >= 0 && m_budget < m_pending))
        return;
    // A negative shift means the range moved to higher tiles, so the new ones lie at its end.
    // Going from columns 4..8 to 6..10 gives shift -2 and focus column 9. Without a shift the
    // middle comes first.
    auto focus = [](int s, int first, int end) { return s < 0 ? end - 1 : s > 0 ? first : (first + end) / 2; };
    const int focusRow = focus(shift.y, m_tiles.y0, m_tiles.y1);
    const int focusColumn = focus(shift.x, m_tiles.x0, m_tiles.x1);
    for (int row = m_tiles.y0; row < m_tiles.y1; ++row)
        for (int column = m_tiles.x0; column < m_tiles.x1; ++column) {
            sNodeInfo& node = m_nodes.At(column - m_tiles.x0, row - m_tiles.y0);
            const RectT<int> r = TileRect(column, row) & m_levelRect;
            if (r.isEmpty() || (node.flags & sNodeInfo::Filled))
                continue;
            const int d = (row - focusRow) * (row - focusRow) + (column - focusColumn) * (column - focusColumn);
            // The queue borrows the node's address, so it can't outlive the matrix it was built
            // from.
            m_queue.push_back({d, r, &node});
        }
    std::stable_sort(m_queue.begin(), m_queue.end(), [](const sTexGenPriority& a, const sTexGenPriority& b) {
        if (a.distance != b.distance)
            return a.distance < b.distance;
        if (a.rect.y0 != b.rect.y0)
            return a.rect.y0 < b.rect.y0;
        return a.rect.x0 < b.rect.x0;
    });
}

// Brings the node matrix in line with the wanted tiles and returns whether anything changed. The
// cheap cases come first: an unchanged grid, a first build, new filters on the same tiles. Only a
// pan or a jump moves textures into a new matrix.
bool cTextureGrid::InitGrid(const RectT<int>& tiles, const RectT<int>& levelRect, int level, const PointT<double>& scale,
                            const tAffineTransform<double>& transform, eTexFilter min, eTexFilter mag)
{
    const PointT<int> translation(RoundAway(transform.mapX(0, 0)), RoundAway(transform.mapY(0, 0)));
    if (tiles == m_tiles && level == m_level && min == m_min && mag == m_mag && m_nodes.Count() > 0) {
        if (levelRect == m_levelRect && scale == m_scale && translation == m_translation)
            return false;
        m_levelRect = levelRect;
        m_scale = scale;
        m_translation = translation;
        UpdateScreenCoord(transform);
        return true;
    }
    m_levelRect = levelRect;
    m_translation = translation;
    const SizeT<int> newSize = tiles.isEmpty() ? SizeT<int>() : tiles.size();
    // Also reached after an empty range. The textures made here get their storage from Init, when
    // FillNodeTexture first writes them.
    if (m_nodes.Count() == 0) {
        m_tiles = tiles;
        m_level = level;
        m_scale = scale;
        m_min = min;
        m_mag = mag;
        m_nodes.Resize(newSize);
        for (int i = 0; i < m_nodes.Count(); ++i)
            m_nodes[i].texture = std::make_unique<cTexture2D>();
        UpdateScreenCoord(transform);
        m_pending = m_nodes.Count();
        CreateQueue(PointT<int>(0, 0));
        return true;
    }
    if (min != m_min || mag != m_mag) {
        m_min = min;
        m_mag = mag;
        for (int i = 0; i < m_nodes.Count(); ++i) {
            cTexture2D* t = m_nodes[i].texture.get();
            // New filters need no refill. A texture without an object gets the current ones later,
            // through Init.
            if (t && t->FilterMin() != eTexFilter(3)) {
                t->SetFilterMin(min);
                t->SetFilterMag(mag);
            }
        }
        if (tiles == m_tiles && level == m_level) {
            m_scale = scale;
            UpdateScreenCoord(transform);
            return true;
        }
    }
    m_scale = scale;
    const int oldCount = m_nodes.Count();
    MatrixDynamic<sNodeInfo> fresh;
    fresh.Resize(newSize);
    const int newCount = fresh.Count();
    const RectT<int> overlap = m_tiles & tiles;
    PointT<int> shift(0, 0);
    if (level == m_level && !overlap.isEmpty()) {
        // Pan: the overlap keeps its textures; textures leaving the view become spares for the
        // tiles coming into it, so their texture names are reused.
        int spareLimit = std::min({oldCount, newCount, 256});
        // Counts all tiles as pending, then takes off those that arrive filled. Moving a fully
        // loaded 4 x 3 grid by one column keeps 9 textures, so spareLimit drops from 12 to 3,
        // enough for the 3 new tiles.
        m_pending = newCount;
        for (int row = overlap.y0; row < overlap.y1; ++row)
            for (int column = overlap.x0; column < overlap.x1; ++column) {
                sNodeInfo& from = m_nodes.At(column - m_tiles.x0, row - m_tiles.y0);
                sNodeInfo& to = fresh.At(column - tiles.x0, row - tiles.y0);
                // The move leaves null behind, so the search for spares below can't pick a kept
                // texture.
                to.texture = std::move(from.texture);
                to.flags = from.flags & sNodeInfo::Filled;
                if (to.texture && to.texture->HasObject()) {
                    --spareLimit;
                    if (to.flags & sNodeInfo::Filled)
                        --m_pending;
                }
            }
        std::vector<std::unique_ptr<cTexture2D>> spares;
        for (int i = 0; i < oldCount; ++i) {
            std::unique_ptr<cTexture2D>& t = m_nodes[i].texture;
            if (t && t->HasObject() && int(spares.size()) < spareLimit)
                spares.push_back(std::move(t));
        }
        m_nodes.swap(fresh);  // the old matrix, with the textures not kept, goes with `fresh`
        fresh.Resize(SizeT<int>());
        for (int i = 0; i < newCount; ++i) {
            std::unique_ptr<cTexture2D>& t = m_nodes[i].texture;
            if (m_pending > 0 && !spares.empty() && (!t || !t->HasObject())) {
                // A spare still holds its old tile's pixels, but the node's flags are 0, so it
                // counts as unfilled and is written again.
                t = std::move(spares.back());
                spares.pop_back();
            }
            if (!t)
                t = std::make_unique<cTexture2D>();
        }
        // Has to be worked out before m_tiles changes; its sign tells CreateQueue which side is
        // new.
        shift = PointT<int>(m_tiles.x0 - tiles.x0, m_tiles.y0 - tiles.y0);
        m_tiles = tiles;
    } else {
        // Jump: the first textures are reused in storage order, all to be filled again.
        m_level = level;
        const int k = std::min(oldCount, newCount);
        for (int i = 0; i < k; ++i)
            fresh[i].texture = std::move(m_nodes[i].texture);
        for (int i = 0; i < newCount; ++i)
            if (!fresh[i].texture)
                fresh[i].texture = std::make_unique<cTexture2D>();
        m_nodes.swap(fresh);
        fresh.Resize(SizeT<int>());
        m_tiles = tiles;
        m_pending = newCount;
    }
    // Corners, bounds and data sizes did not move with the textures and are computed afresh.
    UpdateScreenCoord(transform);
    // The old queue points into the matrix just destroyed; CreateQueue clears it before anything
    // reads it.
    CreateQueue(shift);
    return true;
}

// Writes one tile through a locked buffer. A failed read skips the padding and turns detection off
// but still sets Filled, so the tile isn't tried again until it is marked dirty.
void cTextureGrid::FillNodeTexture(sNodeInfo& node, const RectT<int>& rect, eTexFilter min, eTexFilter mag, bool detect)
{
    eTexFormat format = m_entry ? m_entry->TextureFormat() : TexNone;
    if (format == TexNone)
        format = TexLuminance8;
    if (!node.texture)
        node.texture = std::make_unique<cTexture2D>();
    cTexture2D& t = *node.texture;
    sTexLockInfo lock;
    bool locked;
    // Storage is written over only if the format fits and Monotone() is 0; otherwise Init first
    // sets up a full 128 x 128 texture.
    if (t.HasObject() && t.Format() == format && t.Monotone() == 0) {
        locked = t.Lock(lock, RectT<int>(0, 0, t.Width(), t.Height()), detect ? 1 : 0);
    } else {
        t.Init(kTile, kTile, format, TexClamp, false, min, mag);
        locked = t.Lock(lock, detect ? 1 : 0);
    }
    if (!locked)
        return;
    const bool read = m_entry && m_entry->GetData(m_level, rect, lock.buffer, unsigned(lock.pitch));
    if (!read) {
        lock.detect = kNoConversion;
    } else {
        // Edge tiles: the strips past the data repeat the last column and row, so that filtering
        // at the image's edge never blends stale bytes in and uniform tiles stay uniform.
        const int bpp = TexPixelSize(format);
        // In a level 300 pixels wide the third tile has w = 44, so columns 44 to 127 repeat column
        // 43.
        const int w = std::min(rect.width(), t.Width()), h = std::min(rect.height(), t.Height());
        for (int y = 0; y < h && w < t.Width(); ++y) {
            unsigned char* row = lock.buffer + size_t(y) * lock.pitch;
            for (int x = w; x < t.Width(); ++x)
                std::memcpy(row + size_t(x) * bpp, row + size_t(w - 1) * bpp, size_t(bpp));
        }
        // Rows follow columns because the row copied here must already have its right strip; that
        // fills the corner as well.
        for (int y = h; y < t.Height() && h > 0; ++y)
            std::memcpy(lock.buffer + size_t(y) * lock.pitch, lock.buffer + size_t(h - 1) * lock.pitch, size_t(lock.pitch));
    }
    t.Unlock(lock);
    node.flags |= sNodeInfo::Filled;
}

// Corrects the budget after a full batch. With a budget of 60, a batch of 40000 microseconds gives
// r = 49 and a new budget of 54; 20000 gives 99, taken at once; 100000 gives 19, less than half,
// and changes nothing.
void cTextureGrid::AdjustBudget(int filled, long long elapsed)
{
    if (filled != m_budget || elapsed <= 0)
        return;
    const int r = ClampBudget(static_cast<long long>(static_cast<unsigned long long>(filled) * kTicksPerUpdate
                                                     / static_cast<unsigned long long>(elapsed)));
    if (r < m_budget && 2 * r >= m_budget)
        m_budget = (m_budget + r) / 2;
    else if (r > m_budget)
        m_budget = r;
}

// Returns the number of tiles still pending; above 0, further calls are needed to finish. It also
// returns 0 when there is no entry or the level doesn't exist.
int cTextureGrid::UpdateTextures(const RectT<int>& tiles, int level, const PointT<double>& scale,
                                 const tAffineTransform<double>& levelToViewport, eTexFilter min, eTexFilter mag,
                                 bool detect)
{
    if (!m_entry || !m_entry->Pyramid() || level < 0 || level >= m_entry->Pyramid()->levelCount())
        return 0;
    const RectT<int> levelRect(m_entry->Pyramid()->level(level).size());
    // Nodes only for tiles of the level, whatever range the caller asks for.
    const RectT<int> levelTiles(0, 0, (levelRect.x1 + kTile - 1) / kTile, (levelRect.y1 + kTile - 1) / kTile);
    RectT<int> clipped = tiles & levelTiles;
    if (clipped.isEmpty())
        clipped = RectT<int>();
    InitGrid(clipped, levelRect, level, scale, levelToViewport, min, mag);
    if (m_pending == 0)
        return 0;
    const long long start = m_clock();

    if (!m_queue.empty() && m_budget >= 0) {
        const int n = std::min(int(m_queue.size()), m_budget);
        for (int i = 0; i < n; ++i)
            FillNodeTexture(*m_queue[size_t(i)].node, m_queue[size_t(i)].rect, min, mag, detect);
        // Comes before the test below, which already uses the new budget.
        AdjustBudget(n, m_clock() - start);
        m_queue.erase(m_queue.begin(), m_queue.begin() + n);
        m_pending -= n;
        // Tiles marked dirty after the queue was built aren't in it. With a budget of 20, 8 tiles
        // queued and 40 pending, 40 > 30 builds a new queue; otherwise they would wait for it to
        // empty and then be filled in a single pass.
        if (int(m_queue.size()) <= m_budget && m_pending > m_budget * 3 / 2)
            CreateQueue(PointT<int>(0, 0));
        return m_pending;
    }

    const int before = m_pending;
    for (int row = m_tiles.y0; row < m_tiles.y1; ++row)
        for (int column = m_tiles.x0; column < m_tiles.x1; ++column) {
            sNodeInfo& node = m_nodes.At(column - m_tiles.x0, row - m_tiles.y0);
            const RectT<int> r = TileRect(column, row) & m_levelRect;
            if (!r.isEmpty() && !(node.flags & sNodeInfo::Filled))
                FillNodeTexture(node, r, min, mag, detect);
        }
    // No budget exists until a full pass takes longer than a thirtieth of a second: 40 tiles in
    // 100000 microseconds set it to 13. A faster pass leaves -1, and full passes go on.
    if (m_budget == -1) {
        const long long elapsed = m_clock() - start;
        if (elapsed > kTicksPerUpdate)
            m_budget = ClampBudget(static_cast<long long>(static_cast<unsigned long long>(before) * kTicksPerUpdate
                                                          / static_cast<unsigned long long>(elapsed)));
    }
    m_queue.clear();
    m_pending = 0;
    return 0;
}

} // namespace Nurvo::GPU

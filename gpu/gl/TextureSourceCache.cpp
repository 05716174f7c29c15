/*
 * Supplies tile pixels in the texture's format, converted to the monitor's colours where profiles
 * call for it. InitData examines the level's channels and profiles and picks a mode: 0 reads the
 * pyramid directly, 1 keeps a converted copy of the pixels, 2 converts only the palette. GetData
 * follows the mode and converts late, when a tile is asked for. SourcePartialDirty marks changed
 * regions of the copy for another conversion. Conversions of an entry share the buffers m_in and
 * m_out, so calls on one entry must not overlap.
 */
#include "gpu/gl/TextureSourceCache.h"

#include "datastorage/channel/DataChannel.h"
#include "datastorage/channel/TileDescriptor.h"
#include "datastorage/cmm/CMMFormatWord.h"
#include "datastorage/cmm/cManagerCMM_XForm.h"
#include "datastorage/plane/PlaneDataMovement.h"
#include "datastorage/pyramid/DataPyramid.h"
#include "datastorage/pyramid/PyramidDataMovement.h"
#include "datastorage/pyramid/PyramidLevel.h"
#include "gpu/gl/TextureXForm.h"

#include <cmath>
#include <cstring>

namespace Nurvo::GPU {

using namespace DataStorage;

namespace {

constexpr int kTileSide = 64;
constexpr int kTilePixels = kTileSide * kTileSide;

bool IsInk(Channel c)
{
    // Relies on the ink channels forming one run of ids from Cyan to Black.
    return c >= Cyan && c <= Black;
}

RectT<int> LevelBounds(const PyramidLevel& level)
{
    return RectT<int>(level.size());
}

} // namespace

cTextureGrid::sCacheEntry::sCacheEntry(const DataPyramid* pyramid, const ChannelSet& channels,
                                       const SmartPtr<CMM::cProfile>& monitor)
    : m_pyramid(pyramid)
{
    InitData(0, channels, monitor);
}

cTextureGrid::sCacheEntry::~sCacheEntry()
{
    m_cache.SetEmpty();
}

// Can run again on a live entry, so it has to reset what an earlier setup left. The order matters:
// the level's channels give the hidden set and the formats, these give the conversion words, and
// only then can processor and mode be chosen.
void cTextureGrid::sCacheEntry::InitData(int stamp, const ChannelSet& channels, const SmartPtr<CMM::cProfile>& monitor)
{
    m_stamp = stamp;
    m_channels = channels;
    m_hiddenRGB = false;
    m_hidden.clear();

    const bool hasLevels = m_pyramid && m_pyramid->levelCount() > 0;
    PixelFormat levelFormat;
    if (hasLevels)
        levelFormat = m_pyramid->level(0).pixelFormat(FilterColor | FilterSpecial);
    // One special channel at most: the one with the lowest id.
    bool specialKept = false;
    // The order of this list decides: if a level has both Alpha and Mask, Alpha stays and Mask is
    // removed.
    for (Channel c : {Alpha, Mask, Selection, Extra}) {
        if (levelFormat.positionOf(c) < 0)
            continue;
        if (specialKept)
            levelFormat.removeChannel(c);
        specialKept = true;
    }
    const ChannelSet levelSet = levelFormat.channels();
    const bool hasAlpha = levelSet.contains(Alpha);
    const ChannelSet levelColour = levelSet.filter(FilterColor);
    // Collects colours the level has but the caller doesn't show: an RGB level shown with Red and
    // Green hides Blue.
    if (levelColour != channels)
        for (Channel c : levelColour)
            if (!channels.contains(c))
                m_hidden.addChannel(c);

    // A special channel other than Alpha is no part of a colour conversion: read as an extra
    // sample it would make the processor write four bytes where three are expected.
    PixelFormat convFormat = levelFormat;
    for (Channel c : {Mask, Selection, Extra})
        if (convFormat.positionOf(c) >= 0)
            convFormat.removeChannel(c);
    // Hidden channels keep their place in the pixel as skipped positions, so the processor still
    // gets the layout that m_inWord describes. FillNeutral provides their values.
    m_sourceFormat = m_hidden.isEmpty() ? convFormat : convFormat.skipped(m_hidden);
    m_labLevel = levelSet.colorSpace() == ColorSpaceLab;

    m_texFormat = TexNone;
    m_inWord = m_outWord = 0;
    m_readFormat.clear();
    m_convertedFormat.clear();
    switch (levelSet.colorSpace()) {
    case ColorSpaceNone:
        // A level without colours is shown through its one special channel; if it has none, the
        // format stays TexNone.
        if (levelSet.count() == 1 && levelSet.first() >= Alpha && levelSet.first() <= Extra) {
            m_texFormat = TexAlpha8;
            m_readFormat = PixelFormat(ChannelSet{levelSet.first()}, TypeU8);
        }
        break;
    case ColorSpaceGray:
        // The words stay 0 for gray, so no processor is set up and the samples skip colour
        // management.
        m_texFormat = hasAlpha ? TexLumAlpha8 : TexLuminance8;
        m_readFormat = PixelFormat(hasAlpha ? ChannelSet{Gray, Alpha} : ChannelSet{Gray}, TypeU8);
        break;
    case ColorSpaceIndexed:
        m_texFormat = TexBGRA8;
        m_inWord = m_outWord = PixelFormat2CMM_PF(PixelFormat::qrgbaFormat());
        m_readFormat = levelFormat;
        break;
    case ColorSpaceRGB:
    case ColorSpaceCMYK:
    case ColorSpaceLab:
        m_inWord = PixelFormat2CMM_PF(convFormat);
        // Without a word for this layout the format stays TexNone, and the entry is turned off
        // below.
        if (m_inWord == 0)
            break;
        // A single colour is shown as a gray picture; setting m_inWord back to 0 keeps it from
        // being converted.
        if (channels.count() == 1) {
            m_texFormat = hasAlpha ? TexLumAlpha8 : TexLuminance8;
            m_readFormat = PixelFormat(hasAlpha ? ChannelSet{channels.first(), Alpha} : ChannelSet{channels.first()}, TypeU8);
            m_inWord = 0;
        } else if (!hasAlpha) {
            m_texFormat = TexBGRX8;
            m_outWord = kTextureWordBGR;
            // The texture has four bytes per pixel with the last one skipped, while the processor
            // writes packed triples. That is why read and converted formats differ here.
            m_readFormat = PixelFormat::qrgbaFormat().skipped(ChannelSet{Alpha});
            m_convertedFormat = CMM_PF2PixelFormat(kTextureWordBGR);
        } else {
            m_texFormat = TexBGRA8;
            m_outWord = kTextureWordBGRA;
            m_readFormat = m_convertedFormat = PixelFormat::qrgbaFormat();
        }
        break;
    default: break;
    }

    // Drops whatever an earlier setup left behind; with TexNone, both IsValidCache and GetData
    // turn the entry down.
    if (m_texFormat == TexNone) {
        m_mode = 0;
        m_cache.SetEmpty();
        m_cacheDirty.clear();
        m_inWord = m_outWord = 0;
        m_readFormat.clear();
        m_processor.reset();
        m_xform.reset();
        qCritical("Unsupported channel set format\n");
        return;
    }

    const SmartPtr<CMM::cProfile> profile = m_pyramid->profile();
    // A missing profile on either side, or the same one on both, means that nothing is converted.
    if (m_inWord != 0 && profile && monitor && profile != monitor) {
        const SmartPtr<CMM::cXForm> xform = ManagerCMM_XForm()->Get(
            profile, m_inWord, monitor, m_outWord, SmartPtr<CMM::cProfile>(), CMM::icRenderingIntent(-1),
            CMM::icRenderingIntent(-1), QFlags<CMM::eXForm_Flags>(QFlag(-1)));
        // An unchanged transform keeps its processor instead of asking for another.
        if (xform != m_xform) {
            m_xform = xform;
            m_processor = xform ? GetXFormForTextures(xform) : SmartPtr<CMM::cProcessing>();
        }
    } else {
        m_xform.reset();
        m_processor.reset();
    }

    const bool paletted = m_pyramid->palette().get() != nullptr;
    // Nothing converted is kept in this mode. Hidden RGB colours are noted separately, because no
    // conversion with neutral values will deal with them.
    if (!m_processor) {
        m_mode = 0;
        m_hiddenRGB = !m_hidden.isEmpty() && levelSet.colorSpace() == ColorSpaceRGB
                      && (m_texFormat == TexBGRX8 || m_texFormat == TexBGRA8);
        m_paletteDirty = paletted;
        m_cache.SetEmpty();
        m_cacheDirty.clear();
        m_convertedFormat = m_readFormat;
        return;
    }
    // Converting at most 256 palette entries takes the place of converting each pixel; indices are
    // looked up in the converted palette on reading.
    if (paletted) {
        m_mode = 2;
        m_paletteDirty = true;
        m_cache.SetEmpty();
        m_cacheDirty.clear();
        m_convertedFormat = levelFormat;
        return;
    }
    const SizeT<int> size = m_pyramid->level(0).size();
    const PixelFormat cacheFormat = m_readFormat.withoutSkips();
    // A copy of the right size and channels keeps its memory. Its contents don't count either way,
    // since all levels are marked dirty below.
    const bool reusable = !m_cache.levels().empty() && m_cache.levels()[0].plane().size() == size
                          && m_cache.levels()[0].plane().channelSet(FilterAll) == cacheFormat.channels();
    if (!reusable) {
        m_paletteDirty = false;
        m_cache.Init(size, cacheFormat, SmartPtr<CMM::cProfile>(), -1);
    }
    m_mode = 1;
    // Each level starts wholly dirty, and UpdateCacheLevel later converts only the parts that are
    // asked for.
    m_cacheDirty.assign(m_cache.levels().size(), tRegion<int>());
    for (size_t i = 0; i < m_cache.levels().size(); ++i)
        m_cacheDirty[i] = RectT<int>(m_cache.levels()[i].plane().size());
}

void cTextureGrid::sCacheEntry::Convert(const void* in, void* out, int count)
{
    m_processor->Do(in, out, count);
    m_convertedPixels += std::uint64_t(count);
}

// Presets the input so that skipped positions hold a fixed value: 0, or the middle of the range
// for Lab. Callers fill once and read many times, relying on reads to leave skipped positions
// alone.
void cTextureGrid::sCacheEntry::FillNeutral(unsigned char* buffer, int count) const
{
    const int pixel = m_sourceFormat.pixelSize;
    std::memset(buffer, 0, size_t(pixel) * count);
    if (!m_labLevel || m_hidden.isEmpty())
        return;
    // L = 50, a = b = 0 in the level's Lab encoding (1.0 at 0xFF00 for 16-bit words); L, a
    // and b are the first three positions of a Lab level, hidden or not.
    unsigned char neutral[64] = {};
    // Positions that aren't hidden get a value too, which the following read replaces.
    for (int p = 0; p < 3 && p < m_sourceFormat.count; ++p) {
        unsigned char* at = neutral + m_sourceFormat.offsetAt(p);
        const bool isL = p == 0;
        switch (m_sourceFormat.typeAt(p)) {
        case TypeU8: *at = 128; break;
        case TypeU16: {
            const std::uint16_t v = isL ? 32767 : 32896;
            std::memcpy(at, &v, 2);
            break;
        }
        case TypeF32: {
            const float v = isL ? 0.5f : float(32768.0 / 65280.0);
            std::memcpy(at, &v, 4);
            break;
        }
        default: break;
        }
    }
    for (int i = 0; i < count; ++i)
        std::memcpy(buffer + size_t(i) * pixel, neutral, size_t(pixel));
}

// Brings the dirty part of rect up to date in the converted copy. It works in pieces of one source
// tile, at most 64 x 64 pixels, which is what m_in and m_out are sized for. GetData has already
// checked that rect lies inside the level.
void cTextureGrid::sCacheEntry::UpdateCacheLevel(int level, const RectT<int>& rect)
{
    tRegion<int>& dirty = m_cacheDirty[size_t(level)];
    if (!dirty.intersects(rect))
        return;
    const tRegion<int> todo = dirty & rect;
    PixelPlane& plane = m_cache.levels()[size_t(level)].plane();
    const PyramidLevel& source = m_pyramid->level(level);
    const int inPixel = m_sourceFormat.pixelSize;
    const int outPixel = m_convertedFormat.pixelSize;
    m_in.resize(size_t(kTilePixels) * inPixel);
    m_out.resize(size_t(kTilePixels) * outPixel);
    FillNeutral(m_in.data(), kTilePixels);

    for (const RectT<int>& r : todo) {
        // Begins at the tile that holds the first pixel. In x, 100..200 visits tiles 1, 2 and 3
        // and gives the pieces 100..128, 128..192 and 192..200.
        for (int ty = r.y0 / kTileSide; ty * kTileSide < r.y1; ++ty) {
            for (int tx = r.x0 / kTileSide; tx * kTileSide < r.x1; ++tx) {
                const RectT<int> tile(tx * kTileSide, ty * kTileSide, (tx + 1) * kTileSide, (ty + 1) * kTileSide);
                const RectT<int> piece = r & tile;
                if (piece.isEmpty())
                    continue;
                const int index = ty * source.tilesAcross() + tx;
                bool uniform = true;
                // One channel that isn't uniform ends the search. Skipped positions need no test,
                // as their neutral value is the same in each pixel.
                for (int p = 0; p < m_sourceFormat.count && uniform; ++p) {
                    const Channel c = m_sourceFormat.channelAt(p);
                    if (c == ChannelNone)
                        continue;
                    const DataChannel* channel = source.channelReadOnly(piece, c);
                    const DataChannel::TileReadOnly cursor(channel, index);
                    const int state = cursor.tile() ? cursor.tile()->monotoneState() : 0;
                    uniform = state == TileDescriptor::StateUniform || state == TileDescriptor::StateFoundUniform;
                }
                if (uniform) {
                    // One pixel stands for the whole piece, so a full tile costs 1 converted pixel
                    // instead of 4096.
                    const RectT<int> one(piece.x0, piece.y0, piece.x0 + 1, piece.y0 + 1);
                    getData(source, one, m_in.data(), unsigned(inPixel), m_sourceFormat);
                    Convert(m_in.data(), m_out.data(), 1);
                    fill(plane, piece, m_out.data(), m_convertedFormat);
                } else {
                    const int w = piece.width(), h = piece.height();
                    getData(source, piece, m_in.data(), unsigned(w * inPixel), m_sourceFormat);
                    Convert(m_in.data(), m_out.data(), w * h);
                    setData(plane, piece, m_out.data(), unsigned(w * outPixel), m_convertedFormat);
                }
            }
        }
    }
    // Done last, once the pixels are in the copy; from here on reads of rect skip the conversion.
    dirty.Exclude(rect);
}

// Builds the output one channel at a time where a plain read won't do: RGB with hidden colours,
// and CMYK channels without a conversion. Samples are read tightly packed and then spread over the
// pixels at the channel's offset.
void cTextureGrid::sCacheEntry::ReadChannelWise(const PyramidLevel& level, const RectT<int>& rect,
                                                unsigned char* buffer, unsigned pitch) const
{
    const int w = rect.width(), h = rect.height();
    const int pixel = m_readFormat.pixelSize;
    std::vector<unsigned char> samples;
    for (int p = 0; p < m_readFormat.count; ++p) {
        const Channel c = m_readFormat.channelAt(p);
        if (c == ChannelNone)
            continue;
        const int offset = m_readFormat.offsetAt(p);
        // Writes one byte per pixel. The index counts packed samples: row 2, column 3 of a
        // rectangle 128 wide is 259.
        auto put = [&](auto&& valueAt) {
            for (int y = 0; y < h; ++y) {
                unsigned char* row = buffer + size_t(y) * pitch + offset;
                for (int x = 0; x < w; ++x)
                    row[size_t(x) * pixel] = valueAt(size_t(y) * w + x);
            }
        };
        if (m_hidden.contains(c)) {
            put([](size_t) { return static_cast<unsigned char>(0); });
            continue;
        }
        if (!level.hasChannel(c)) {
            // Opaque without Alpha; a colour the level lacks shows black, never what the
            // buffer held before.
            const unsigned char v = c == Alpha ? 255 : 0;
            put([v](size_t) { return v; });
            continue;
        }
        const ChannelType type = IsInk(c) ? level.channelType(c) : TypeU8;
        if (IsInk(c) && type != TypeU8 && type != TypeU16 && type != TypeF32 && type != TypeF64) {
            qCritical("can't convert memory for src type: %d, dst type: %d\n", type, TypeU8);
            continue;
        }
        samples.resize(size_t(w) * h * size_t(elementSize(type)));
        getData(level, rect, samples.data(), unsigned(w * elementSize(type)), PixelFormat(ChannelSet{c}, type));
        const unsigned char* s = samples.data();
        if (!IsInk(c)) {
            put([s](size_t i) { return s[i]; });
            continue;
        }
        // Ink channels show as the light they leave: 0 ink is white.
        switch (type) {
        case TypeU8: put([s](size_t i) { return static_cast<unsigned char>(255 - s[i]); }); break;
        case TypeU16:
            put([s](size_t i) {
                std::uint16_t v;
                std::memcpy(&v, s + 2 * i, 2);
                // 65535 is 255 * 257, so this scales to 8 bits, and the 127 rounds to nearest: v =
                // 0 gives 255, 32768 gives 127, 65535 gives 0.
                return static_cast<unsigned char>(((65535u - v) + 127u) / 257u);
            });
            break;
        case TypeF32:
        case TypeF64:
            put([s, type](size_t i) {
                double v;
                if (type == TypeF32) {
                    float f;
                    std::memcpy(&f, s + 4 * i, 4);
                    v = f;
                } else {
                    std::memcpy(&v, s + 8 * i, 8);
                }
                // Floating-point ink can lie outside 0..1, hence the clamp below: 0.25 gives 191,
                // while 1.5 comes out negative and gives 0.
                const double x = std::round((1.0 - v) * 255.0);
                return static_cast<unsigned char>(x < 0 ? 0 : x > 255 ? 255 : x);
            });
            break;
        default: break;
        }
    }
}

// Fills buffer with rect, pitch bytes from row to row. It returns false and leaves the buffer
// alone if there is no texture format or no such level, or if rect is empty or reaches outside the
// level.
bool cTextureGrid::sCacheEntry::GetData(int level, const RectT<int>& rect, void* buffer, unsigned int pitch)
{
    if (m_texFormat == TexNone || !m_pyramid || level < 0 || level >= m_pyramid->levelCount())
        return false;
    const PyramidLevel& source = m_pyramid->level(level);
    if (rect.isEmpty() || (rect & LevelBounds(source)) != rect)
        return false;
    unsigned char* out = static_cast<unsigned char*>(buffer);
    const DataPalette* palette = m_pyramid->palette().get();

    if (m_mode == 2) {
        // The palette is converted on the first read after InitData and then reused. An index is
        // one byte, so 256 entries are enough.
        if (m_paletteDirty && palette) {
            m_paletteDirty = false;
            m_palette = *palette;
            std::uint32_t colours[256];
            Convert(palette->colors(), colours, int(std::min<std::uint64_t>(palette->count(), 256)));
            for (std::uint64_t i = 0; i < std::min<std::uint64_t>(palette->count(), 256); ++i)
                m_palette.setColor(std::uint8_t(i), colours[i]);
        }
        getData(source, rect, out, pitch, m_palette);
        return true;
    }
    if (m_mode == 1) {
        if (size_t(level) < m_cache.levels().size()) {
            // Must come before the read, which would otherwise return pixels that were never
            // converted or are out of date.
            UpdateCacheLevel(level, rect);
            getData(m_cache.levels()[size_t(level)].plane(), rect, out, pitch, m_readFormat);
            return true;
        }
        // A level the cache pyramid lacks: converted row by row, not kept.
        const int inPixel = m_sourceFormat.pixelSize, outPixel = m_convertedFormat.pixelSize;
        const int w = rect.width();
        m_in.resize(size_t(w) * inPixel);
        m_out.resize(size_t(w) * outPixel);
        // One neutral row serves all rows, since each read replaces only the positions that aren't
        // skipped.
        FillNeutral(m_in.data(), w);
        for (int y = rect.y0; y < rect.y1; ++y) {
            getData(source, RectT<int>(rect.x0, y, rect.x1, y + 1), m_in.data(), unsigned(w * inPixel), m_sourceFormat);
            Convert(m_in.data(), m_out.data(), w);
            unsigned char* row = out + size_t(y - rect.y0) * pitch;
            // Copies the three colour bytes. With packed triples and four-byte texture pixels,
            // pixel 5 goes from offset 15 to offset 20. The fourth byte is copied only if the
            // processor delivers one.
            for (int x = 0; x < w; ++x)
                std::memcpy(row + size_t(x) * m_readFormat.pixelSize, m_out.data() + size_t(x) * outPixel, 3);
            if (outPixel == 4)
                for (int x = 0; x < w; ++x)
                    row[size_t(x) * 4 + 3] = m_out[size_t(x) * 4 + 3];
        }
        return true;
    }
    if (m_hiddenRGB && palette) {
        if (m_paletteDirty) {
            m_paletteDirty = false;
            m_palette = *palette;
            // Colours are laid out as 0xAARRGGBB and hidden parts are masked to 0: without red,
            // 0xFF804020 becomes 0xFF004020. Masking the palette once spares work on each pixel.
            std::uint32_t mask = 0xFFFFFFFFu;
            if (m_hidden.contains(Red))
                mask &= ~0x00FF0000u;
            if (m_hidden.contains(Green))
                mask &= ~0x0000FF00u;
            if (m_hidden.contains(Blue))
                mask &= ~0x000000FFu;
            for (int i = 0; i < 256; ++i)
                m_palette.setColor(std::uint8_t(i), palette->color(std::uint8_t(i)) & mask);
        }
        getData(source, rect, out, pitch, m_palette);
    } else if (m_hiddenRGB || (!palette && m_channels.incompleteColorSpace() == ColorSpaceCMYK)) {
        // Hidden colours have to be blacked out and inks inverted, which a plain read into
        // m_readFormat doesn't do.
        ReadChannelWise(source, rect, out, pitch);
    } else if (palette) {
        getData(source, rect, out, pitch, *palette);
    } else {
        getData(source, rect, out, pitch, m_readFormat);
    }
    return true;
}

// Grids sharing the entry may each report the same change; the stamp lets only the first report
// through. Outside mode 1 there is no pixel copy to mark, so noting the stamp is enough.
void cTextureGrid::sCacheEntry::SourcePartialDirty(int stamp)
{
    if (stamp == m_stamp)
        return;
    m_stamp = stamp;
    if (m_mode != 1 || !m_pyramid)
        return;
    const SizeT<int> size = m_pyramid->level(0).size();
    for (const RectT<int>& r : m_pyramid->changedRegion()) {
        // Grown to the 64-pixel grid of level 0, then scaled to each level.
        RectT<int> grid(r.x0 / kTileSide * kTileSide, r.y0 / kTileSide * kTileSide,
                        (r.x1 + kTileSide - 1) / kTileSide * kTileSide, (r.y1 + kTileSide - 1) / kTileSide * kTileSide);
        // The grown rectangle can pass the level's edge: at a width of 300, a change over 290..300
        // grows to 256..320 and is cut to 256..300.
        grid &= RectT<int>(size);
        for (size_t i = 0; i < m_cacheDirty.size(); ++i) {
            const int f = 1 << i;
            // Each level is taken as half the one before, with starts rounded down and ends up, so
            // no touched pixel is missed: 256..300 becomes 128..150 at level 1 and 32..38 at level
            // 3.
            RectT<int> scaled(grid.x0 / f, grid.y0 / f, (grid.x1 + f - 1) / f, (grid.y1 + f - 1) / f);
            scaled &= RectT<int>(m_cache.levels()[i].plane().size());
            if (!scaled.isEmpty())
                m_cacheDirty[i].Include(scaled);
        }
    }
}

} // namespace Nurvo::GPU

/*
 * Fills OpenGL textures from client memory: Init fixes size and format, Lock hands out a pooled
 * buffer, the caller writes pixels, and Unlock converts and uploads them and gives the buffer
 * back. With detection requested, Unlock first tests the pixels for a single colour and on a hit
 * points the texture at a shared, counted object from the context's cMonotoneCache. The cache
 * builds its entries through the same Init, Lock and Unlock, with detection off. Filter changes
 * are recorded first and reach OpenGL at a later Bind or upload.
 */
#include "gpu/gl/Texture2D.h"

#include "gpu/gl/GPUWidget.h"
#include "gpu/gl/OGLContext.h"
#include "gpu/gl/OGLExtensions.h"
#include "gpu/gl/TexFormat.h"

#include <QOpenGLContext>

#include <algorithm>
#include <cstring>
#include <memory>

namespace Nurvo::GPU {

namespace {

// Without an active context the capabilities come from GPUCaps::Get(-1), so Init and Lock can
// still ask for size limits and formats.
GPUCaps& ActiveCaps()
{
    if (OGL::cContext* ctx = OGL::GetActiveContext())
        return *ctx->Widget()->getGPUCaps();
    return *GPUCaps::Get(-1);
}

cMonotoneCache* ActiveMonotoneCache()
{
    OGL::cContext* ctx = OGL::GetActiveContext();
    return ctx ? &ctx->MonotoneCache() : nullptr;
}

// Largest power of two not above v: 100 gives 64. Comparing with v / 2 rather than doubling p
// first keeps p from overflowing; zero and negative values give 1.
int FloorPow2(int v)
{
    int p = 1;
    while (v >= 2 && p <= v / 2)
        p *= 2;
    return p;
}

// Rounded down, so 256 gives 8; values of 1 or less give 0.
int Log2(int v)
{
    int e = 0;
    while (v > 1) {
        v /= 2;
        ++e;
    }
    return e;
}

// True when Unlock has to compute the smaller levels on the CPU, because the driver cannot
// generate them at upload.
bool HasSoftwareMipMaps(const cTexture2D& t, const GPUCaps& caps)
{
    return t.Levels() >= 2 && !caps.Extensions().testFlag(OGL::SGIS_generate_mipmap);
}

} // namespace

// A texture with one level must get a filter that does not sample mipmaps, so trilinear falls back
// to plain linear there.
int GLFilterMin(eTexFilter filter, bool mipmapped)
{
    switch (filter) {
    case FilterLinear: return mipmapped ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR;
    case FilterTrilinear: return mipmapped ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR;
    default: return mipmapped ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST;
    }
}

// Magnification has no mipmap modes in OpenGL, hence trilinear and linear give the same value.
int GLFilterMag(eTexFilter filter)
{
    return filter == FilterLinear || filter == FilterTrilinear ? GL_LINEAR : GL_NEAREST;
}

cTexture2D::~cTexture2D()
{
    DropObject();
}

// Gives up this texture's reference; the last holder also deletes the name and the counter.
// m_monotone is left alone, so a caller that empties the texture resets it itself.
void cTexture2D::DropObject()
{
    if (!m_object)
        return;
    if (--m_object->refCount == 0) {
        // A name belongs to a context; without one current there is nothing to delete it in.
        if (QOpenGLContext::currentContext() && m_object->name)
            glDeleteTextures(1, &m_object->name);
        delete m_object;
    }
    m_object = nullptr;
}

// Takes a reference to the cached object and its single-colour code; size, format and filters stay
// this texture's own. The early return also covers sharing with itself, where dropping first could
// free the object about to be taken.
void cTexture2D::Share(const cTexture2D& cached)
{
    if (cached.m_object == m_object)
        return;
    DropObject();
    m_object = cached.m_object;
    if (m_object)
        ++m_object->refCount;
    m_monotone = cached.m_monotone;
}

void cTexture2D::Release()
{
    DropObject();
    m_monotone = 0;
}

// Settles the geometry without uploading; the OpenGL name is made by the first Unlock. Sizes are
// capped and then rounded down to powers of two: 300 x 100 with mipmaps becomes 256 x 64 with 1 +
// max(8, 6) = 9 levels.
bool cTexture2D::Init(int width, int height, eTexFormat format, eTexAddr wrap, bool mipmaps, eTexFilter min,
                      eTexFilter mag)
{
    const int maxSize = ActiveCaps().MaxTextureSize();
    if (maxSize > 0) {
        width = std::min(width, maxSize);
        height = std::min(height, maxSize);
    }
    width = FloorPow2(width);
    height = FloorPow2(height);
    const int levels = mipmaps ? 1 + std::max(Log2(width), Log2(height)) : 1;
    // An object that already has this geometry, format and wrap mode is kept together with its
    // pixels.
    if (m_object && width == m_width && height == m_height && format == m_format && levels == m_levels
        && wrap == m_wrap)
        return true;
    DropObject();
    m_monotone = 0;
    m_width = width;
    m_height = height;
    m_levels = levels;
    m_format = format;
    m_wrap = wrap;
    m_filterMin = min;
    m_filterMag = mag;
    m_wantedMin = GLFilterMin(min, levels > 1);
    m_wantedMag = GLFilterMag(mag);
    return true;
}

bool cTexture2D::Lock(sTexLockInfo& info, int detect)
{
    info = sTexLockInfo();
    if (m_width == 0 || m_height == 0 || m_levels == 0 || TexPixelSize(m_format) == 0) {
        qCritical("Texture not initialized\n");
        return false;
    }
    // A non-zero m_monotone means the object is shared through the cache. It must be let go before
    // new pixels come, or the upload would repaint each texture that holds it. A private object is
    // reused when no detection is asked for.
    if (m_object && (detect != 0 || m_monotone != 0)) {
        DropObject();
        m_monotone = 0;
    }
    info.rows = m_height;
    // Rows are packed without padding and measured in the texture's own format, which is what the
    // caller writes even if a fallback format is uploaded later.
    info.pitch = m_width * TexPixelSize(m_format);
    info.texture = this;
    info.format = m_format;
    info.detect = detect;
    return implLock(info);
}

// Locks a part of a texture that already has storage, since glTexSubImage2D can only replace
// pixels inside an existing image. The buffer holds just the rectangle, starting at its first
// pixel.
bool cTexture2D::Lock(sTexLockInfo& info, const RectT<int>& rect, int detect)
{
    info = sTexLockInfo();
    if (!m_object) {
        qCritical("Updated texture don't created\n");
        return false;
    }
    const RectT<int> full(0, 0, m_width, m_height);
    // Intersecting with the full area changes a rectangle that sticks out on any side, so this one
    // comparison checks all four edges.
    if (rect.isEmpty() || (rect & full) != rect) {
        qCritical("Invalid locked rectange\n");
        return false;
    }
    info.rows = rect.height();
    info.pitch = rect.width() * TexPixelSize(m_format);
    info.hasRect = true;
    info.rect = rect;
    info.texture = this;
    info.format = m_format;
    // CheckMonotone reads m_width x m_height pixels, more than the buffer of a smaller rectangle
    // holds, so detection stays on only for a rectangle that covers the whole texture.
    info.detect = rect == full ? detect : 0;
    return implLock(info);
}

// Picks the upload format and gets the buffer. A fallback changes info.format alone; rows and
// pitch keep describing m_format, and Unlock converts between the two. Single-channel formats
// prefer the two-byte format over the four-byte one.
bool cTexture2D::implLock(sTexLockInfo& info)
{
    const GPUCaps& caps = ActiveCaps();
    if (!caps.IsFormatSupported(info.format)) {
        switch (info.format) {
        case TexAlpha8:
        case TexLuminance8:
            info.format = caps.IsFormatSupported(TexLumAlpha8) ? TexLumAlpha8 : TexBGRA8;
            break;
        case TexLumAlpha8:
        case TexBGRX8: info.format = TexBGRA8; break;
        // ConvertTexture has no rule for the remaining formats, so the lock is marked and Unlock
        // uses a placeholder in place of the caller's pixels.
        default:
            qCritical("Convertion not found for texture format: %d\n", int(info.format));
            info.format = TexBGRA8;
            info.detect = kNoConversion;
            break;
        }
    }
    info.buffer = LockTmpBuffer(size_t(info.rows) * size_t(info.pitch));
    return true;
}

// Ends a lock in one of three ways: placeholder, shared single colour, or upload into the
// texture's own object. Each way returns the buffer to the pool and resets info.
void cTexture2D::Unlock(sTexLockInfo& info)
{
    // A reset info has no texture, so a second Unlock with the same info does nothing.
    if (info.texture != this || !info.buffer)
        return;
    cMonotoneCache* cache = ActiveMonotoneCache();
    if (info.detect == kNoConversion) {
        if (cache)
            cache->Get(0, info);
        UnlockTmpBuffer(info.buffer);
        info = sTexLockInfo();
        return;
    }
    const RectT<int> rect = info.hasRect ? info.rect : RectT<int>(0, 0, m_width, m_height);
    const SizeT<int> size = rect.size();
    // Source and destination pixels are both four bytes wide, so this conversion can run in place.
    // It sets the fourth byte to 255 and must come before detection, which would otherwise read
    // the unused byte as alpha.
    if (m_format == TexBGRX8 && info.format == TexBGRA8)
        ConvertTexture(info.buffer, TexBGRA8, info.pitch, info.buffer, size, TexBGRX8);
    if (info.detect != 0) {
        unsigned int colour = 0;
        // The test runs on the caller's pixels in m_format, before conversion. A hit without an
        // active cache falls through to an ordinary upload.
        info.detect = CheckMonotone(colour, info.buffer, SizeT<int>(m_width, m_height), m_format);
        if (info.detect != 0 && cache) {
            cache->Get(colour, info);
            UnlockTmpBuffer(info.buffer);
            info = sTexLockInfo();
            return;
        }
    }

    const GPUCaps& caps = ActiveCaps();
    const bool softMip = HasSoftwareMipMaps(*this, caps);
    unsigned char* buffer = info.buffer;
    const int uploadBytes = TexPixelSize(info.format);
    // The other conversions widen the pixel and need a second buffer; the first is released once
    // it has been read. TexBGRX8 is left out because it was converted in place above.
    if (info.format != m_format && m_format != TexBGRX8) {
        unsigned char* converted = LockTmpBuffer(size_t(size.width) * size.height * uploadBytes);
        ConvertTexture(converted, info.format, size.width * uploadBytes, buffer, size, m_format);
        UnlockTmpBuffer(buffer);
        buffer = converted;
    }

    if (!m_object) {
        m_object = new sTexObject;
        glGenTextures(1, &m_object->name);
    }
    glBindTexture(GL_TEXTURE_2D, m_object->name);
    const GLclampf priority = 0.9f;
    glPrioritizeTextures(1, &m_object->name, &priority);
    // The cached-storage hint of the request's bit 25 has no counterpart here: no call is made.
    const GLint wrap = m_wrap == TexClamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // This must be set before level 0 is uploaded, as that upload is what makes the driver build
    // the other levels.
    if (m_levels > 1 && !softMip) {
        glHint(GL_GENERATE_MIPMAP_HINT, GL_NICEST);
        glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
    }
    m_wantedMin = m_appliedMin = GLFilterMin(m_filterMin, m_levels > 1);
    m_wantedMag = m_appliedMag = GLFilterMag(m_filterMag);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, m_appliedMin);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, m_appliedMag);
    // Matches the packed rows. With an alignment of 4, a one-byte format 2 pixels wide would be
    // read as 4 bytes per row instead of 2 and come out skewed.
    glPixelStorei(GL_PACK_ALIGNMENT, uploadBytes);
    glPixelStorei(GL_UNPACK_ALIGNMENT, uploadBytes);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);

    unsigned internalFormat = 0, pixelFormat = 0, pixelType = 0, bytes = 0;
    OGL::glGetColorFormat(info.format, internalFormat, pixelFormat, pixelType, bytes);
    if (info.hasRect) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, rect.x0, rect.y0, size.width, size.height, pixelFormat, pixelType, buffer);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, m_appliedMag);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
        // Limits sampling to the levels that exist, so a texture with fewer levels than a full
        // chain still counts as complete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, m_levels - 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GLint(internalFormat), size.width, size.height, 0, pixelFormat, pixelType,
                     buffer);
    }
    if (softMip) {
        // Each level from the one above; a part's origin halves with it.
        SizeT<int> levelSize = size;
        int x = rect.x0, y = rect.y0;
        // The buffer of one level is the source of the next, so two slots are held at a time. The
        // shorter side stops at 1: 256 x 64 reaches 4 x 1 at level 6 and 1 x 1 at level 8.
        for (int level = 1; level < m_levels; ++level) {
            const SizeT<int> next(std::max(1, levelSize.width / 2), std::max(1, levelSize.height / 2));
            unsigned char* mip = LockTmpBuffer(size_t(next.width) * next.height * uploadBytes);
            GenMipMap(mip, next.width * uploadBytes, buffer, levelSize, info.format);
            UnlockTmpBuffer(buffer);
            buffer = mip;
            levelSize = next;
            x /= 2;
            y /= 2;
            if (info.hasRect)
                glTexSubImage2D(GL_TEXTURE_2D, level, x, y, next.width, next.height, pixelFormat, pixelType, buffer);
            else
                glTexImage2D(GL_TEXTURE_2D, level, GLint(internalFormat), next.width, next.height, 0, pixelFormat,
                             pixelType, buffer);
        }
    }
    UnlockTmpBuffer(buffer);
    info = sTexLockInfo();
}

// Binds on whichever texture unit is active; neither parameter is used. Filters belong to the
// bound object, so pending changes are sent here, and the mutable applied values save repeated
// calls. Without an object the previous binding stays.
void cTexture2D::Bind(OGL::cContext*, int) const
{
    if (!m_object)
        return;
    glBindTexture(GL_TEXTURE_2D, m_object->name);
    if (m_wantedMin != m_appliedMin) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, m_wantedMin);
        m_appliedMin = m_wantedMin;
    }
    if (m_wantedMag != m_appliedMag) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, m_wantedMag);
        m_appliedMag = m_wantedMag;
    }
}

void cTexture2D::SetFilterMin(eTexFilter filter)
{
    if (filter == m_filterMin)
        return;
    m_filterMin = filter;
    // Depends on m_levels, so the same filter gives a different OpenGL value with and without
    // mipmaps.
    m_wantedMin = GLFilterMin(filter, m_levels > 1);
}

void cTexture2D::SetFilterMag(eTexFilter filter)
{
    if (filter == m_filterMag)
        return;
    m_filterMag = filter;
    m_wantedMag = GLFilterMag(filter);
}

// ---- single-colour cache

cMonotoneCache::~cMonotoneCache()
{
    Clear();
}

// Deleting an entry drops the cache's reference only; a texture still showing the colour keeps the
// object alive.
void cMonotoneCache::Clear()
{
    for (auto& entry : m_textures)
        delete entry.second;
    m_textures.clear();
}

// Finds or builds the shared texture for a colour key, then makes the target refer to it. Entries
// are stored in the upload format, so the search compares info.format, not the target's own
// format.
void cMonotoneCache::Get(unsigned int colour, const sTexLockInfo& info)
{
    cTexture2D* target = info.texture;
    if (!target)
        return;
    // One colour may have several entries that differ in size, format, levels or wrap mode, hence
    // the multimap and the walk over its range.
    const auto range = m_textures.equal_range(colour);
    for (auto it = range.first; it != range.second; ++it) {
        const cTexture2D* cached = it->second;
        if (cached->m_width == target->m_width && cached->m_height == target->m_height
            && cached->m_format == info.format && cached->m_levels == target->m_levels
            && cached->m_wrap == target->m_wrap) {
            target->Share(*cached);
            return;
        }
    }
    auto made = std::make_unique<cTexture2D>();
    made->Init(target->m_width, target->m_height, info.format, target->m_wrap, target->m_levels > 1,
               target->m_filterMin, FilterNearest);
    sTexLockInfo lock;
    // Detection 0 makes the nested Unlock upload the pixels instead of calling Get again.
    if (!made->Lock(lock, 0)) {
        target->DropObject();
        return;
    }
    int state = info.detect;
    // The placeholder is filled with zeros, transparent black, and stored as code -2, so the lock
    // marker does not end up in m_monotone.
    if (info.detect == kNoConversion) {
        std::memset(lock.buffer, 0, size_t(lock.rows) * lock.pitch);
        // Unlock has already set the fourth byte of TexBGRX8 pixels by now, so a plain row copy is
        // enough for that pair too.
        state = -2;
    } else if (info.format == target->m_format || (target->m_format == TexBGRX8 && info.format == TexBGRA8)) {
        const int rowBytes = std::min(lock.pitch, target->m_width * TexPixelSize(target->m_format));
        for (int row = 0; row < lock.rows; ++row)
            std::memcpy(lock.buffer + size_t(row) * lock.pitch, info.buffer + size_t(row) * info.pitch, rowBytes);
    } else {
        ConvertTexture(lock.buffer, info.format, lock.pitch, info.buffer,
                       SizeT<int>(target->m_width, target->m_height), target->m_format);
    }
    made->Unlock(lock);
    // Share copies this code to the target, where a later Lock reads it as the sign of a shared
    // object.
    made->m_monotone = state;
    if (!made->m_object) {
        target->DropObject();
        return;
    }
    // The object now has two references, one for the target and one for the cache entry. The map
    // takes over the raw pointer, and Clear deletes it.
    target->Share(*made);
    m_textures.emplace(colour, made.release());
}

// ---- temporary buffers

namespace {
struct cGrowHeap
{
    size_t capacity = 0;
    std::unique_ptr<unsigned char[]> buffer;
    bool inUse = false;
};

cGrowHeap* Pool()
{
    static cGrowHeap pool[4];
    return pool;
}
} // namespace

// Takes the first free slot that is large enough, otherwise reallocates the smallest free one
// without keeping its contents. With free slots of 100 and 400 bytes, a request for 300 takes the
// second, while 500 replaces the first and leaves the 400 for later use.
unsigned char* LockTmpBuffer(size_t bytes)
{
    cGrowHeap* pool = Pool();
    for (int i = 0; i < 4; ++i) {
        if (!pool[i].inUse && pool[i].capacity >= bytes) {
            pool[i].inUse = true;
            return pool[i].buffer.get();
        }
    }
    cGrowHeap* grow = nullptr;
    for (int i = 0; i < 4; ++i)
        if (!pool[i].inUse && (!grow || pool[i].capacity < grow->capacity))
            grow = &pool[i];
    // Four buffers at once is the limit. Building a cache entry with software mipmaps already
    // holds three: the target's, the entry's current level and the next level.
    if (!grow)
        qFatal("Heap is full\n");
    grow->buffer.reset(new unsigned char[std::max<size_t>(bytes, 1)]);
    grow->capacity = bytes;
    grow->inUse = true;
    return grow->buffer.get();
}

// Frees the slot but keeps its memory for the next request. The pointer must be exactly the one
// LockTmpBuffer returned; an unknown or already released one ends the program.
void UnlockTmpBuffer(unsigned char* buffer)
{
    cGrowHeap* pool = Pool();
    for (int i = 0; i < 4; ++i) {
        if (pool[i].inUse && pool[i].buffer.get() == buffer) {
            pool[i].inUse = false;
            return;
        }
    }
    qFatal("Invalid heap pointer\n");
}

// ---- conversions

void ConvertTexture(unsigned char* dst, eTexFormat dstFormat, int dstPitch, const unsigned char* src,
                    const SizeT<int>& size, eTexFormat srcFormat)
{
    // Source rows are taken as tightly packed, while the destination has its own pitch. The chosen
    // rule is applied pixel by pixel, and a pair of formats without a rule ends the program.
    const int srcBytes = TexPixelSize(srcFormat);
    const int dstBytes = TexPixelSize(dstFormat);
    auto rows = [&](auto&& pixel) {
        for (int y = 0; y < size.height; ++y) {
            const unsigned char* s = src + size_t(y) * size.width * srcBytes;
            unsigned char* d = dst + size_t(y) * dstPitch;
            for (int x = 0; x < size.width; ++x, s += srcBytes, d += dstBytes)
                pixel(d, s);
        }
    };
    // Byte 3 is alpha. A missing alpha becomes 255, opaque, and an alpha-only pixel becomes white
    // with that alpha.
    if (dstFormat == TexBGRA8) {
        switch (srcFormat) {
        case TexAlpha8:
            return rows([](unsigned char* d, const unsigned char* s) { d[0] = d[1] = d[2] = 255; d[3] = s[0]; });
        case TexLuminance8:
            return rows([](unsigned char* d, const unsigned char* s) { d[0] = d[1] = d[2] = s[0]; d[3] = 255; });
        case TexLumAlpha8:
            return rows([](unsigned char* d, const unsigned char* s) { d[0] = d[1] = d[2] = s[0]; d[3] = s[1]; });
        case TexBGRX8:
            return rows([](unsigned char* d, const unsigned char* s) {
                d[0] = s[0];
                d[1] = s[1];
                d[2] = s[2];
                d[3] = 255;
            });
        default: break;
        }
    } else if (dstFormat == TexLumAlpha8) {
        if (srcFormat == TexLuminance8)
            return rows([](unsigned char* d, const unsigned char* s) { d[0] = s[0]; d[1] = 255; });
        if (srcFormat == TexAlpha8)
            return rows([](unsigned char* d, const unsigned char* s) { d[0] = 255; d[1] = s[0]; });
    }
    qFatal("Unsupported convertion texture format (source: %d, destination: %d)\n", int(srcFormat), int(dstFormat));
}

// Halves an image by averaging each byte position over 2 x 2 pixels, or over 2 pixels once one
// side is 1. The source must be packed without padding. The four-pixel mean rounds down and the
// two-pixel mean rounds up: 10, 11, 12, 14 give 47 / 4 = 11, and 10, 11 give 22 / 2 = 11.
void GenMipMap(unsigned char* dst, int dstPitch, const unsigned char* src, const SizeT<int>& srcSize,
               eTexFormat format)
{
    const int bpp = TexPixelSize(format);
    const int dw = std::max(1, srcSize.width / 2);
    const int dh = std::max(1, srcSize.height / 2);
    const size_t srcPitch = size_t(srcSize.width) * bpp;
    for (int y = 0; y < dh; ++y) {
        unsigned char* d = dst + size_t(y) * dstPitch;
        for (int x = 0; x < dw; ++x) {
            for (int b = 0; b < bpp; ++b, ++d) {
                if (srcSize.width >= 2 && srcSize.height >= 2) {
                    const unsigned char* s = src + 2 * y * srcPitch + size_t(2 * x) * bpp + b;
                    *d = static_cast<unsigned char>((s[0] + s[bpp] + s[srcPitch] + s[srcPitch + bpp]) / 4);
                } else if (srcSize.width == 1 && srcSize.height >= 2) {
                    const unsigned char* s = src + 2 * y * srcPitch + b;
                    *d = static_cast<unsigned char>((s[0] + s[srcPitch] + 1) / 2);
                } else if (srcSize.height == 1 && srcSize.width >= 2) {
                    const unsigned char* s = src + size_t(2 * x) * bpp + b;
                    *d = static_cast<unsigned char>((s[0] + s[bpp] + 1) / 2);
                } else {
                    *d = src[b];
                }
            }
        }
    }
}

// Returns the single-colour code and sets the cache key, or returns 0 for mixed or empty pixels.
// Pixels with zero alpha throughout count as a hit even if their colours differ, as they are all
// invisible. Formats without a case give 0 and are uploaded normally.
int CheckMonotone(unsigned int& colour, const unsigned char* data, const SizeT<int>& size, eTexFormat format)
{
    colour = 0;
    const size_t n = size.isEmpty() ? 0 : size_t(size.width) * size.height;
    if (n == 0)
        return 0;
    switch (format) {
    case TexAlpha8:
    case TexLuminance8: {
        // Every byte the texture holds, and none beyond it (a 1 x 1 texture holds one).
        const unsigned char b = data[0];
        for (size_t i = 1; i < n; ++i)
            if (data[i] != b)
                return 0;
        // Repeats the byte in all four positions: 0x40 becomes 0x40404040. The luminance key is
        // then 0xFF404040 and the alpha key 0x40000000.
        const unsigned int word = b * 0x01010101u;
        if (format == TexLuminance8) {
            colour = word | 0xFF000000u;
            return 1;
        }
        colour = word & 0xFF000000u;
        return b == 0 ? -1 : 1;
    }
    case TexLumAlpha8: {
        auto px = [&](size_t i) { return unsigned(data[2 * i]) | unsigned(data[2 * i + 1]) << 8; };
        const unsigned p0 = px(0);
        const unsigned p1 = n > 1 ? px(1) : p0;
        const unsigned a0 = p0 >> 8, a1 = p1 >> 8;
        // Two different first pixels are acceptable only if both are fully transparent. Past this
        // test, a non-zero a0 means that p0 equals p1.
        if (p0 != p1 && (a0 || a1))
            return 0;
        const unsigned l0 = p0 & 0xFF, l1 = p1 & 0xFF;
        if (a0) {
            for (size_t i = 1; i < n; ++i)
                if (px(i) != p0)
                    return 0;
            colour = a0 << 24 | l0 << 16 | l0 << 8 | l0;
            return 1;
        }
        int code = p0 == p1 ? -1 : -2;
        // Walks in pairs against the first two pixels. A mismatch just lowers the code to -2; only
        // a non-zero alpha ends the search. Sizes from Init are powers of two, so n is even or 1
        // and no pixel is left over.
        for (size_t i = 2; i + 1 < n; i += 2) {
            const unsigned q0 = px(i), q1 = px(i + 1);
            if (q0 == p0 && q1 == p1)
                continue;
            code = -2;
            if ((q0 >> 8) || (q1 >> 8))
                return 0;
        }
        // The top byte stays 0, which keeps transparent keys apart from those of visible colours.
        colour = l0 | l1 << 8 | l1 << 16;
        return code;
    }
    case TexBGRX8:
    case TexBGRA8: {
        auto px = [&](size_t i) {
            unsigned w;
            std::memcpy(&w, data + 4 * i, 4);
            return w;
        };
        const unsigned w0 = px(0);
        if (w0 >> 24) {
            for (size_t i = 1; i < n; ++i)
                if (px(i) != w0)
                    return 0;
            colour = w0;
            return 1;
        }
        // The first pixel is transparent, so the rest must be too. Identical pixels keep code -1
        // and their own value as key. Once one differs, the key becomes 0x00FFFFFF, so transparent
        // images of varying colour can share one entry: 0x00102030 followed by 0x00102031 gives -2
        // with that key.
        int code = -1;
        unsigned key = w0;
        for (size_t i = 1; i < n; ++i) {
            const unsigned w = px(i);
            if (code == -1 && w == w0)
                continue;
            code = -2;
            key = 0x00FFFFFFu;
            if (w >> 24)
                return 0;
        }
        colour = key;
        return code;
    }
    default: return 0;
    }
}

// ---- repeating patterns

namespace {
// Fills a 256 x 256 repeating texture by asking the rule at each pixel which colour to use. The
// rule's period must divide 256, or a seam shows where the texture repeats.
template <class PixelRule>
void GeneratePattern(cTexture2D& texture, PixelRule&& firstColour, const QColor& first, const QColor& second)
{
    texture.Init(256, 256, TexBGRA8, TexRepeat, false, FilterNearest, FilterNearest);
    sTexLockInfo lock;
    if (!texture.Lock(lock, 0))
        return;
    // QColor::rgba gives 0xAARRGGBB, the word layout that the TexBGRA8 upload expects.
    const unsigned a = first.rgba(), b = second.rgba();
    for (int y = 0; y < lock.rows; ++y) {
        unsigned char* row = lock.buffer + size_t(y) * lock.pitch;
        for (int x = 0; x < texture.Width(); ++x) {
            const unsigned word = firstColour(x, y) ? a : b;
            std::memcpy(row + 4 * x, &word, 4);
        }
    }
    texture.Unlock(lock);
}
} // namespace

void GenerateChess(cTexture2D& texture, int cell, const QColor& first, const QColor& second)
{
    // A power of two lets one bit of x and y tell the cells apart, and the limit of 128 fits a
    // full period of two cells into 256. A cell of 20 becomes 16: pixel (0, 0) takes the second
    // colour and (16, 0) the first.
    const int c = std::min(FloorPow2(cell), 128);
    GeneratePattern(texture, [c](int x, int y) { return ((x & c) == 0) != ((y & c) == 0); }, first, second);
}

void GenerateDiagonal(cTexture2D& texture, int stripe, const QColor& first, const QColor& second)
{
    // The bit test gives stripes s pixels wide with a period of 2 x s, and adding 255 keeps the
    // sum from going negative. A stripe of 10 becomes 8: in row 0, pixels 0 to 7 take the second
    // colour and 8 to 15 the first.
    const int s = std::min(FloorPow2(stripe), 64);
    GeneratePattern(texture, [s](int x, int y) { return ((y + 255 - x) & s) == 0; }, first, second);
}

} // namespace Nurvo::GPU

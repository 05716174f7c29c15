#pragma once

#include "gpu/gl/GPUTypes.h"

#include <QColor>

#include <cstddef>
#include <map>

namespace Nurvo::GPU {

namespace OGL {
class cContext;
}
class cTexture2D;
class cMonotoneCache;

// The OpenGL texture name shared by a cached single-colour texture and every texture that
// shows the same colour; the name is deleted when the last holder lets go.
struct sTexObject
{
    int refCount = 1;
    unsigned name = 0;
};

// Single-colour codes: 0 own pixels, 1 a shared opaque colour, -1 a shared transparent colour,
// -2 transparent of varying colour (or the placeholder of a tile that could not be converted).
// -666 in a lock's detection word marks a format without conversion: upload the placeholder.
constexpr int kNoConversion = -666;

// One lock in progress.
struct sTexLockInfo
{
    int rows = 0;
    int pitch = 0;
    unsigned char* buffer = nullptr;
    bool hasRect = false;  // false: the whole texture
    RectT<int> rect;
    cTexture2D* texture = nullptr;
    eTexFormat format = TexNone;  // the format uploaded, possibly a fallback
    int detect = 0;               // 0 no detection; else the detection code after Unlock's check
};

// One 2-D texture of power-of-two size, filled through Lock and Unlock with the context of
// the active context-stack entry current.
class cTexture2D
{
public:
    cTexture2D() = default;
    ~cTexture2D();
    cTexture2D(const cTexture2D&) = delete;
    cTexture2D& operator=(const cTexture2D&) = delete;

    bool Init(int width, int height, eTexFormat format, eTexAddr wrap, bool mipmaps, eTexFilter min,
              eTexFilter mag);
    bool Lock(sTexLockInfo& info, int detect);
    bool Lock(sTexLockInfo& info, const RectT<int>& rect, int detect);
    void Unlock(sTexLockInfo& info);
    void Bind(OGL::cContext* context = nullptr, int unit = 0) const;
    void SetFilterMin(eTexFilter filter);
    void SetFilterMag(eTexFilter filter);
    void Release();

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int Levels() const { return m_levels; }
    int Monotone() const { return m_monotone; }
    eTexFormat Format() const { return m_format; }
    eTexAddr Wrap() const { return m_wrap; }
    eTexFilter FilterMin() const { return m_filterMin; }
    eTexFilter FilterMag() const { return m_filterMag; }
    bool HasObject() const { return m_object != nullptr; }
    unsigned Name() const { return m_object ? m_object->name : 0; }
    // The OpenGL filter values that the next Bind applies, and those applied so far.
    int WantedMin() const { return m_wantedMin; }
    int AppliedMin() const { return m_appliedMin; }
    int WantedMag() const { return m_wantedMag; }
    int AppliedMag() const { return m_appliedMag; }

private:
    friend class cMonotoneCache;
    bool implLock(sTexLockInfo& info);
    void DropObject();
    void Share(const cTexture2D& cached);

    int m_width = 0;
    int m_height = 0;
    int m_levels = 0;
    int m_monotone = 0;
    sTexObject* m_object = nullptr;
    eTexFormat m_format = TexNone;
    eTexAddr m_wrap = TexClamp;
    eTexFilter m_filterMin = FilterNearest;
    eTexFilter m_filterMag = FilterNearest;
    int m_wantedMin = 0;
    mutable int m_appliedMin = 0;
    int m_wantedMag = 0;
    mutable int m_appliedMag = 0;
};

// Single-colour textures of one context, one per colour, size, format, level count and wrap
// mode; emptied while the context is current.
class cMonotoneCache
{
public:
    cMonotoneCache() = default;
    ~cMonotoneCache();
    cMonotoneCache(const cMonotoneCache&) = delete;
    cMonotoneCache& operator=(const cMonotoneCache&) = delete;

    bool IsEmpty() const { return m_textures.empty(); }
    size_t Count() const { return m_textures.size(); }
    void Clear();
    // Points the lock's texture at the cached texture of the colour, making it when absent.
    void Get(unsigned int colour, const sTexLockInfo& info);

private:
    std::multimap<unsigned int, cTexture2D*> m_textures;
};

// The pool of temporary buffers: four slots that only grow, kept until process exit.
unsigned char* LockTmpBuffer(size_t bytes);
void UnlockTmpBuffer(unsigned char* buffer);

void ConvertTexture(unsigned char* dst, eTexFormat dstFormat, int dstPitch, const unsigned char* src,
                    const SizeT<int>& size, eTexFormat srcFormat);
void GenMipMap(unsigned char* dst, int dstPitch, const unsigned char* src, const SizeT<int>& srcSize,
               eTexFormat format);
int CheckMonotone(unsigned int& colour, const unsigned char* data, const SizeT<int>& size, eTexFormat format);

void GenerateChess(cTexture2D& texture, int cell, const QColor& first, const QColor& second);
void GenerateDiagonal(cTexture2D& texture, int stripe, const QColor& first, const QColor& second);

// The OpenGL minification and magnification values of a filter.
int GLFilterMin(eTexFilter filter, bool mipmapped);
int GLFilterMag(eTexFilter filter);

} // namespace Nurvo::GPU

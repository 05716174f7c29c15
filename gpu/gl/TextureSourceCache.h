#pragma once

#include "cmm/transform/cProcessing.h"
#include "cmm/transform/cXForm.h"
#include "base/RefCounted.h"
#include "datastorage/pixel/ChannelSet.h"
#include "datastorage/pixel/DataPalette.h"
#include "datastorage/pixel/PixelFormat.h"
#include "datastorage/pyramid/PyramidPP.h"
#include "gpu/gl/TextureGrid.h"

#include <cstdint>
#include <vector>

namespace Nurvo::DataStorage {
class PyramidLevel;
}

namespace Nurvo::GPU {

// The source side of texture grids: for one pyramid, one set of channels and one monitor
// profile, the texture format and the pixels of any rectangle of any level in it, converted to
// the monitor profile once per tile and again only where the source changed.
struct cTextureGrid::sCacheEntry : public RefCounted<MultiThreadedLocks>
{
    sCacheEntry(const DataStorage::DataPyramid* pyramid, const DataStorage::ChannelSet& channels,
                const SmartPtr<CMM::cProfile>& monitor);
    ~sCacheEntry() override;

    void InitData(int stamp, const DataStorage::ChannelSet& channels, const SmartPtr<CMM::cProfile>& monitor);
    bool GetData(int level, const RectT<int>& rect, void* buffer, unsigned int pitch);
    void SourcePartialDirty(int stamp);

    const DataStorage::DataPyramid* Pyramid() const { return m_pyramid; }
    const DataStorage::ChannelSet& Channels() const { return m_channels; }
    eTexFormat TextureFormat() const { return m_texFormat; }
    unsigned InputWord() const { return m_inWord; }
    unsigned OutputWord() const { return m_outWord; }
    int Mode() const { return m_mode; }
    int Stamp() const { return m_stamp; }
    bool HiddenRGB() const { return m_hiddenRGB; }
    const DataStorage::PixelFormat& ReadFormat() const { return m_readFormat; }
    // Pixels run through the processor so far (tiles and palettes).
    std::uint64_t ConvertedPixels() const { return m_convertedPixels; }
    // Regions of each cache level still to convert, in that level's pixels.
    const std::vector<tRegion<int>>& CacheDirty() const { return m_cacheDirty; }

private:
    void Convert(const void* in, void* out, int count);
    void UpdateCacheLevel(int level, const RectT<int>& rect);
    void ReadChannelWise(const DataStorage::PyramidLevel& level, const RectT<int>& rect, unsigned char* buffer,
                         unsigned pitch) const;
    void FillNeutral(unsigned char* buffer, int count) const;

    const DataStorage::DataPyramid* m_pyramid;
    DataStorage::ChannelSet m_channels;
    eTexFormat m_texFormat = TexNone;
    DataStorage::PixelFormat m_readFormat;
    unsigned m_inWord = 0;
    unsigned m_outWord = 0;
    SmartPtr<CMM::cXForm> m_xform;
    SmartPtr<CMM::cProcessing> m_processor;
    DataStorage::PixelFormat m_sourceFormat;
    DataStorage::PixelFormat m_convertedFormat;
    int m_mode = 0;
    int m_stamp = 0;
    DataStorage::PyramidPP m_cache;
    std::vector<tRegion<int>> m_cacheDirty;
    DataStorage::DataPalette m_palette;
    bool m_paletteDirty = false;
    bool m_hiddenRGB = false;
    DataStorage::ChannelSet m_hidden;
    bool m_labLevel = false;
    std::uint64_t m_convertedPixels = 0;
    std::vector<unsigned char> m_in, m_out;
};

} // namespace Nurvo::GPU

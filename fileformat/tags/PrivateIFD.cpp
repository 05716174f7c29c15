// Names of the entries of the private layer directory (tag 51071), which holds one directory of
// layer properties per layer under the private tags 0xF001 to 0xF02A.

#include "fileformat/tags/TagsFileStruct.h"

namespace Nurvo::Document::FileFormat {

namespace {

struct LayerTag
{
    unsigned tag;
    const char* name;
};

constexpr LayerTag kLayerTags[] = {
    {0xF001, "Description"},
    {0xF002, "LayerName"},
    {0xF003, "LayerID"},
    {0xF004, "LayerOwnerId"},
    {0xF005, "LayerType"},
    {0xF006, "LayerState"},
    {0xF007, "LayerLocks"},
    {0xF008, "LayerBlendModeKey"},
    {0xF009, "LayerBlendChannels"},
    {0xF00A, "LayerOpacity"},
    {0xF00B, "LayerBlendSourceRange"},
    {0xF00C, "LayerBlendDestinationRange"},
    {0xF00D, "LayerSelected"},
    {0xF020, "ArtisticBackType"},
    {0xF021, "ArtisticTextureScale"},
    {0xF022, "ArtisticTextureRough"},
    {0xF023, "ArtisticColorOpacity"},
    {0xF024, "ArtisticColorTrans"},
    {0xF025, "ArtisticBackColor1"},
    {0xF026, "ArtisticBackColor2"},
    {0xF027, "ArtisticPaintColor"},
    {0xF028, "ArtisticPaintBump"},
    {0xF029, "ArtisticPaintDamp"},
    {0xF02A, "ArtisticTextureBump"},
};

} // namespace

void TagsFileStruct::SetNurvoDescription(PDataNode node)
{
    const unsigned tag = node.GetAttribute("Id").toUInt();
    for (const LayerTag& row : kLayerTags) {
        if (row.tag == tag) {
            node->name = row.name;
            return;
        }
    }
    SetDescription(node);
}

} // namespace Nurvo::Document::FileFormat

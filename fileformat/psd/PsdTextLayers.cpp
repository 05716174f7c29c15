#include "fileformat/psd/PsdTextLayers.h"

#include "fileformat/psd/PSDLayerStruct.h"
#include "fileformat/psd/PsdFileStruct.h"

namespace Nurvo::Document::FileFormat {

bool WriteTextEngineData(PSDLayerStruct&, const TextLayer::DataHolderPtr&)
{
    return false;
}

bool WriteTextLayerData(PsdFileStruct&, const PSDLayerStruct&, quint64& written)
{
    written = 0;
    return false;
}

} // namespace Nurvo::Document::FileFormat

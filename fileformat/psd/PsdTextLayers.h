#pragma once

// Text layers on their way into a PSD file: the visitor asks for a text layer's type-tool data
// when editable text is wanted, and the record writer appends that data as the record's extra
// blocks. Until type-tool data can be made, text layers travel as pixels only: the record's
// text container stays empty and no block is written.

#include "datastorage/base/SharedPtr.h"
#include "document/shapes/TextLayer.h"

#include <QtGlobal>

namespace Nurvo::Document::FileFormat {

class PsdFileStruct;
struct PSDLayerStruct;

// Fills record.textDescriptor from the text layer's data; false, with the container left empty,
// when the layer is written as pixels only.
bool WriteTextEngineData(PSDLayerStruct& record, const TextLayer::DataHolderPtr& text);

// Appends the record's text blocks ("TySh" and what belongs with it) at the stream's position;
// false, with nothing written, when the record carries no text. `written` receives the bytes.
bool WriteTextLayerData(PsdFileStruct& psd, const PSDLayerStruct& record, quint64& written);

} // namespace Nurvo::Document::FileFormat

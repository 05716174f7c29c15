/*
 * Keeps the destructor's definition out of the header, in one source file.
 */
#include "fileformat/raw/RafFileStruct.h"

namespace Nurvo::Document::FileFormat {

RafFileStruct::~RafFileStruct() = default;

} // namespace Nurvo::Document::FileFormat

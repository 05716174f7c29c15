#pragma once

#include "fileformat/tags/TagsFileStruct.h"

namespace Nurvo::Document::FileFormat {

// The file structure of RAF files: a tag-directory stream. The compressed-data codec reads
// through it as a plain byte stream (order, reads, seeks, position) and nothing else.
class RafFileStruct : public TagsFileStruct
{
public:
    using TagsFileStruct::TagsFileStruct;
    ~RafFileStruct() override;
};

} // namespace Nurvo::Document::FileFormat

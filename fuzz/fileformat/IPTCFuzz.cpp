// The IPTC record reader over hostile blocks, and the writer over what it read: both must end
// with a result, never crash or take memory far beyond the input's size.
//   fuzz/fileformat/make_tags_corpus.py <corpus folder>
//   build-fuzz/fuzz/fileformat/IPTCFuzz -max_total_time=600 -rss_limit_mb=2048 <corpus folder>
#include "document/model/MetaData.h"
#include "fileformat/meta/NodeConversion.h"
#include "fileformat/tags/TagsFileStruct.h"

#include <QtGlobal>

#include <cstdint>

using namespace Nurvo::Document;
using namespace Nurvo::Document::FileFormat;

namespace {

void Quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qInstallMessageHandler(Quiet);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray block(reinterpret_cast<const char*>(data), int(size));
    PContainerNode root;
    TagsFileStruct::ParseIPTC(root, block);
    // What was read goes through the document's metadata and back into a block, which reads
    // again.
    shared_ptr<MetaData> meta;
    NodeContainerToMetaData(meta, root);
    const QByteArray written = TagsFileStruct::WriteIPTC(meta);
    PContainerNode again;
    TagsFileStruct::ParseIPTC(again, written);
    return 0;
}

// The tag-directory reader over hostile blocks: the whole walk from the header through every
// directory, entry and thumbnail, which must end with a result, never crash, hang or take
// memory far beyond the input's size.
//   fuzz/fileformat/make_tags_corpus.py <corpus folder>
//   build-fuzz/fuzz/fileformat/TagsFileStructFuzz -max_total_time=600 -rss_limit_mb=2048 <corpus folder>
#include "fileformat/tags/TagsFileStruct.h"

#include <QBuffer>
#include <QtGlobal>

#include <cstdint>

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
    QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    TagsFileStruct tags(&device, 0);
    PContainerNode root;
    tags.ReadMetaData(root);
    // A second reading into the same tree takes the merging paths.
    if (size & 1)
        tags.ReadMetaData(root);
    return 0;
}

// Descriptors and text engine data from hostile bytes: each must end with a tree or the format's
// error, never a crash, a hang or an allocation beyond the input.
//   build-fuzz/fuzz/fileformat/PsdDescriptorFuzz -max_total_time=600 -rss_limit_mb=2048 <corpus folder>
//
// Input: one selector byte (even: engine data, odd: a descriptor), then the bytes.
#include "fileformat/stream/BaseReadWrite.h"
#include "fileformat/psd/PsdEngineData.h"
#include "fileformat/psd/PsdFileStruct.h"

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
    if (size < 1)
        return 0;
    QByteArray bytes(reinterpret_cast<const char*>(data) + 1, int(size - 1));
    QBuffer device(&bytes);
    device.open(QIODevice::ReadWrite);
    try {
        if (data[0] % 2 == 0) {
            BaseReadWrite stream(&device, BaseReadWrite::OrderMM);
            PContainerNode root;
            EPSParser parser(&stream, quint32(bytes.size()));
            parser.GetTree("EngineData", root);
            // What was read must write again.
            QByteArray out;
            QBuffer sink(&out);
            sink.open(QIODevice::WriteOnly);
            BaseReadWrite outStream(&sink, BaseReadWrite::OrderMM);
            EPSGenerator(&outStream).WriteRootContainer(root.GetSubContainer(0));
        } else {
            PsdFileStruct psd(&device, 1);
            PContainerNode root;
            psd.ReadDescriptor(root);
        }
    } catch (const FileFormatError&) {
    }
    return 0;
}

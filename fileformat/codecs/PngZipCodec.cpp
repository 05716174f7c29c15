/*
 * Inflates and deflates rows through one ZlibStream, whose state carries over from row to row.
 * DecodeRow maps each way inflating can stop to a count or an exception, while EncodeRow leaves
 * output pending until FlushData or the destructor ends the zlib stream.
 */
#include "fileformat/codecs/PngZipCodec.h"

#include "fileformat/stream/BaseReadWrite.h"
#include "fileformat/codecs/ZlibStream_p.h"

#include <QtDebug>

namespace Nurvo::Document::FileFormat::Codecs {

using namespace Detail;

PngZipCodec::PngZipCodec(BaseReadWrite* stream, bool raw, int level)
    : BaseCodec(stream)
    , level_(level)
    , zlib_(std::make_unique<ZlibStream>())
    , raw_(raw)
{
}

PngZipCodec::~PngZipCodec()
{
    // Uses stream_, so the stream must outlive the codec; a failure is left there as a deferred
    // error.
    try {
        PngZipCodec::FlushData();
    } catch (const FileFormatError& error) {
        qCritical("PngZipCodec::~PngZipCodec() : %s\n", qUtf8Printable(error.Text()));
        stream_->SetDeferredError(error);
    } catch (...) {
        // Nothing may leave a destructor; whatever stopped the finish, the output is incomplete.
        qCritical("PngZipCodec::~PngZipCodec() : output not finished\n");
        stream_->SetDeferredError(FileFormatError::WriteError());
    }
}

int PngZipCodec::DecodeRow(unsigned char* row, int count)
{
    if (count <= 0)
        return 0;
    switch (zlib_->inflateRow(stream_, raw_, row, count)) {
    case InflateStop::NoInput:
        return 0;
    case InflateStop::Fatal: {
        // Built before end() is called, while the zlib state still describes the failure.
        const FileFormatError error = zlibError(zlib_->z());
        zlib_->end(stream_, false);
        throw error;
    }
    case InflateStop::Starved:
        zlib_->end(stream_, false);
        return 0;
    // The last row may be short: produced() is asked after end() and gives the bytes that arrived,
    // whereas a starved row counts as 0.
    case InflateStop::StreamEnd:
        zlib_->end(stream_, false);
        break;
    case InflateStop::RowFull:
        break;
    }
    return zlib_->produced(count);
}

int PngZipCodec::EncodeRow(const unsigned char* row, int count)
{
    return zlib_->deflateRow(stream_, level_, row, count, false, false);
}

int PngZipCodec::FlushData()
{
    return zlib_->end(stream_, false);
}

} // namespace Nurvo::Document::FileFormat::Codecs

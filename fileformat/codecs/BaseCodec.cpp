/*
 * Implements the codec for uncompressed data, which is also the fallback for each sample type that
 * a derived codec does not override. All decoders go through one template that turns a failed read
 * into zero samples, while the encoders hand the row straight to the stream. Since the stream does
 * the work, no state is kept between rows.
 */
#include "fileformat/codecs/BaseCodec.h"

#include "fileformat/stream/BaseReadWrite.h"

#include <algorithm>

namespace Nurvo::Document::FileFormat::Codecs {

namespace {
// Whole samples read; a failing device reads as nothing rather than as -1, so no caller can
// take the result for an amount.
template <class T>
int plainRead(BaseReadWrite* stream, T* row, int count)
{
    // A short read is passed on as it is: 40 samples out of 100 return 40, while -1 returns 0.
    return int(std::max<qint64>(stream->ReadBuffer(row, qint64(count)), 0));
}
} // namespace

// Does not flush: a derived codec is already destroyed by then, so one with pending output must
// write it in its own destructor.
BaseCodec::~BaseCodec() = default;

// Plain samples do not depend on earlier rows, so there is nothing to forget.
void BaseCodec::Reset() {}

int BaseCodec::FlushData()
{
    // EncodeRow holds nothing back, hence no bytes remain to be written.
    return 0;
}

int BaseCodec::DecodeRow(unsigned char* row, int count) { return plainRead(stream_, row, count); }
int BaseCodec::DecodeRow(unsigned short* row, int count) { return plainRead(stream_, row, count); }
int BaseCodec::DecodeRow(uint24* row, int count) { return plainRead(stream_, row, count); }
int BaseCodec::DecodeRow(quint32* row, int count) { return plainRead(stream_, row, count); }
int BaseCodec::DecodeRow(quint64* row, int count) { return plainRead(stream_, row, count); }
int BaseCodec::DecodeRow(float16* row, int count) { return plainRead(stream_, row, count); }
int BaseCodec::DecodeRow(float24* row, int count) { return plainRead(stream_, row, count); }
int BaseCodec::DecodeRow(float* row, int count) { return plainRead(stream_, row, count); }
int BaseCodec::DecodeRow(double* row, int count) { return plainRead(stream_, row, count); }

// The count goes in as samples, but the result is in bytes and must fit an int.
int BaseCodec::EncodeRow(const unsigned char* row, int count) { return int(stream_->WriteBuffer(row, qint64(count))); }
int BaseCodec::EncodeRow(const unsigned short* row, int count) { return int(stream_->WriteBuffer(row, qint64(count))); }
int BaseCodec::EncodeRow(const quint32* row, int count) { return int(stream_->WriteBuffer(row, qint64(count))); }
int BaseCodec::EncodeRow(const quint64* row, int count) { return int(stream_->WriteBuffer(row, qint64(count))); }
int BaseCodec::EncodeRow(const float* row, int count) { return int(stream_->WriteBuffer(row, qint64(count))); }
int BaseCodec::EncodeRow(const double* row, int count) { return int(stream_->WriteBuffer(row, qint64(count))); }

} // namespace Nurvo::Document::FileFormat::Codecs

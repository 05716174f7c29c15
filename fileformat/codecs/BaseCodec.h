#pragma once

#include "fileformat/stream/StorageTypes.h"

#include <QtGlobal>

namespace Nurvo::Document::FileFormat {
class BaseReadWrite;
}

namespace Nurvo::Document::FileFormat::Codecs {

// The row codec interface, and itself the codec of uncompressed data: plain samples in the
// stream's byte order through the stream's overridable array operations, so a codec sees a
// stream's windowing without knowing of it.
//
// A codec is bound to one stream that it does not own; that stream must outlive every call of
// the codec, its destruction included (a deflating codec writes its end then). Streams hold
// codecs through shared pointers. DecodeRow returns the samples produced (fewer than `count`
// when the data ends or is damaged), EncodeRow and FlushData the bytes written to the stream.
class BaseCodec
{
public:
    explicit BaseCodec(BaseReadWrite* stream) : stream_(stream) {}
    BaseCodec(const BaseCodec&) = delete;
    BaseCodec& operator=(const BaseCodec&) = delete;
    virtual ~BaseCodec();

    // Forgets decoding state carried from earlier rows.
    virtual void Reset();
    // Finishes an encoding or ends a decoding.
    virtual int FlushData();

    virtual int DecodeRow(unsigned char* row, int count);
    virtual int DecodeRow(unsigned short* row, int count);
    virtual int DecodeRow(uint24* row, int count);
    virtual int DecodeRow(quint32* row, int count);
    virtual int DecodeRow(quint64* row, int count);
    virtual int DecodeRow(float16* row, int count);
    virtual int DecodeRow(float24* row, int count);
    virtual int DecodeRow(float* row, int count);
    virtual int DecodeRow(double* row, int count);

    virtual int EncodeRow(const unsigned char* row, int count);
    virtual int EncodeRow(const unsigned short* row, int count);
    virtual int EncodeRow(const quint32* row, int count);
    virtual int EncodeRow(const quint64* row, int count);
    virtual int EncodeRow(const float* row, int count);
    virtual int EncodeRow(const double* row, int count);

    BaseReadWrite* Stream() const { return stream_; }

protected:
    BaseReadWrite* stream_;
};

} // namespace Nurvo::Document::FileFormat::Codecs

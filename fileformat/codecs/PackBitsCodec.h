#pragma once

#include "fileformat/codecs/BaseCodec.h"

#include <cstddef>
#include <vector>

namespace Nurvo::Document::FileFormat::Codecs {

// PackBits run-length coding, row by row (layered Photoshop documents, compression 1). A header
// byte h (signed) announces h+1 literal bytes (0..127) or one byte repeated 1-h times (-127..-1);
// -128 is skipped. Nothing is carried between rows. 16-bit and float rows are coded as their
// bytes in the stream's byte order. Data that ends inside a row throws the stream's "Read
// error!".
//
// Decoding takes a run at a time from the stream unless ReadAhead allows it to take the data in
// large pieces; the rows, their counts and their errors are the same either way.
class PackBitsCodec : public BaseCodec
{
public:
    explicit PackBitsCodec(BaseReadWrite* stream) : BaseCodec(stream) {}

    // Lets the rows that follow be decoded from pieces of the data before the stream position
    // `end` read in one call each (at most kAheadBytes). Meanwhile the stream stands after the
    // last piece read; FlushData and Reset put it back on the first byte not decoded and end the
    // reading ahead. Runs that the data before `end` cannot complete are read from the stream
    // as without it.
    void ReadAhead(quint64 end);
    static constexpr std::size_t kAheadBytes = 64 * 1024;

    void Reset() override;
    int FlushData() override;

    using BaseCodec::DecodeRow;
    using BaseCodec::EncodeRow;
    int DecodeRow(unsigned char* row, int count) override;
    int DecodeRow(unsigned short* row, int count) override;
    int DecodeRow(float* row, int count) override;
    int EncodeRow(const unsigned char* row, int count) override;
    int EncodeRow(const unsigned short* row, int count) override;
    int EncodeRow(const float* row, int count) override;

private:
    template <class T>
    int decodeWide(T* row, int count);
    // Unpacks whole runs from the pieces read ahead into decoded_[done, count); stops early
    // only when the data before the end cannot complete the next run.
    void decodeAhead(int count, int& done);
    // Reads the next piece behind what is left of the last one; false when nothing came.
    bool readPiece();
    // Seeks the stream back to the first byte not decoded and stops reading ahead.
    void giveBack();
    template <class T, class Scratch>
    int encodeWide(const T* row, int count, std::vector<Scratch>& scratch);

    std::vector<unsigned short> wordRow_;
    std::vector<quint32> longRow_;
    std::vector<unsigned char> encoded_; // one row's output, written in one call
    std::vector<unsigned char> ahead_;   // data read ahead; [next_, size) not decoded yet
    std::vector<unsigned char> decoded_; // the row decoded ahead, with room for wide stores
    std::size_t next_ = 0;
    quint64 aheadAt_ = 0;  // the stream position after the last piece
    quint64 aheadEnd_ = 0; // no piece reaches beyond it
    bool readingAhead_ = false;
};

} // namespace Nurvo::Document::FileFormat::Codecs

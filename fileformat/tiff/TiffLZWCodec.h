#pragma once

// TIFF LZW (Compression 5). Decoding takes both the TIFF 6.0 codes (most significant bit first,
// early width change) and the old style (least significant bit first), chosen per strip by its
// first bytes; encoding writes TIFF 6.0 codes with a hashed string table that is cleared when
// full or when the compression ratio drops. Works on bytes; the fill-order map is not applied.

#include "fileformat/tiff/TiffCodec.h"

#include <vector>

namespace Nurvo::Document::FileFormat::Codecs {

class TiffLZWCodec : public TiffCodec
{
public:
    explicit TiffLZWCodec(TiffFileStruct* file);

    // Starts a strip; the stream must stand on its first byte.
    void Reset() override;
    // Ends the strip's code stream and readies the encoder for the next strip; returns 0.
    int FlushData() override;
    using TiffCodec::DecodeRow;
    using TiffCodec::EncodeRow;
    // Always fills the row: zeros after end-of-information, which the strip's byte count also
    // ends; zeros filled in for rows the strip should still hold mark its file as read in part
    // (TiffFileStruct::chunksComplete). Damaged codes throw "Read error!".
    int DecodeRow(unsigned char* out, int n) override;
    int EncodeRow(const unsigned char* row, int n) override;

    unsigned short NextCode();
    unsigned short NextCodeOld();

private:
    struct code_t
    {
        code_t* next;  // the string's prefix; null for single bytes
        int length;
        int value;     // last byte
        int firstchar;
    };
    struct hash_t
    {
        int hash; // (byte << 12) + prefix code; -1 when empty
        unsigned short code;
    };

    void writeString(const code_t* entry, unsigned char* end, int count);
    // The next byte of the strip; false past its byte count.
    bool takeByte(quint32& byte);
    void putCode(unsigned code);
    void clearHash();
    void clearEncoder();
    void resetEncoder();

    // Entries point at each other, so the table is reserved once and never reallocated.
    code_t* restartEntry = nullptr;
    code_t* previousEntry = nullptr;
    int restart = 0;
    std::vector<code_t> table;
    quint32 bitBuffer = 0;
    int bitCount = 0;
    int codeBits = 9;
    int widthOffset = 1;
    bool oldStyle = false;
    bool endSeen = false;
    quint64 chunkLeft = 0; // bytes of the current strip or tile not read yet
    unsigned short (TiffLZWCodec::*nextCode)() = &TiffLZWCodec::NextCode;
    int inCount = 0;
    int outCount = 0;
    int ratio = 0;
    int checkpoint = 10000;
    int maxCode = 511;
    unsigned short previousCode = 0xFFFF;
    unsigned short freeCode = 258;
    std::vector<hash_t> hashTable;
};

} // namespace Nurvo::Document::FileFormat::Codecs

#pragma once

// CCITT fax strips (reading only): Modified Huffman rows aligned to bytes (Compression 2) or to
// 16-bit words (32771), T.4 Group 3 with one- or two-dimensional rows (3) and T.6 Group 4 (4).
// Rows come out one bit per pixel, most significant bit first, white 0 and black 1. Each row is
// decoded into an array of run lengths (white, black, white, ...) that is completed to the full
// width before the row is filled, so a row that ends early (an end of line, an invalid code, a
// row that would need more runs than the width allows) comes out white from where it stopped,
// and the next two-dimensional row always has a whole reference row.

#include "fileformat/tiff/TiffCodec.h"

#include <vector>

namespace Nurvo::Document::FileFormat::Codecs {

struct TIFFFaxTabEnt;

class TiffCCITTCodec : public TiffCodec
{
public:
    explicit TiffCCITTCodec(TiffFileStruct* file);

    // Starts a strip with an all-white reference row.
    void Reset() override;
    using TiffCodec::DecodeRow;
    // Whole rows of rowBytes; when the data ends, the bytes of the rows completed before.
    int DecodeRow(unsigned char* out, int n) override;

protected:
    // One row into `out`; false when the strip ends before it (its rows already delivered).
    virtual bool decodeOneRow(unsigned char* out) = 0;

    // The next n (at most 16) bits, the first in the lowest position, not consumed. Past the
    // end of the data zeros are seen, but consuming them is a read error.
    unsigned GetBits(unsigned n);
    void consume(unsigned n);
    const TIFFFaxTabEnt& lookup(const TIFFFaxTabEnt* table, unsigned bits);
    void startRow();
    void store(long v);
    void SYNC_EOL();
    void EXPAND1D();
    void EXPAND2D();
    void CLEANUP_RUNS();
    void fill(unsigned char* row);
    void swapRows() { curRuns.swap(refRuns); }
    // Drops held bits so that the next row starts on a multiple of `bits` from the strip start.
    void alignTo(unsigned bits);

    quint32 bitBuffer = 0;
    int bitCount = 0;
    int padBits = 0;
    quint64 bytesRead = 0;
    long a0 = 0;
    long b1 = 0;
    std::size_t pa = 0;   // next free run of the current row
    std::size_t pb = 0;   // next run of the reference row
    long runLength = 0;
    int eolSeen = 0;
    bool rowFull = false; // the run array is full; the row ends
    long pixels;          // the row width in pixels
    std::size_t maxRuns;
    std::vector<unsigned> curRuns;
    std::vector<unsigned> refRuns;

private:
    unsigned refRun();
    void findB1();
    bool runCodes(bool black);
};

class TiffCCITTRLECodec : public TiffCCITTCodec
{
public:
    using TiffCCITTCodec::TiffCCITTCodec;

protected:
    bool decodeOneRow(unsigned char* out) override;
};

class TiffCCITTRLEWCodec : public TiffCCITTCodec
{
public:
    using TiffCCITTCodec::TiffCCITTCodec;

protected:
    bool decodeOneRow(unsigned char* out) override;
};

class TiffCCITT_T4Codec : public TiffCCITTCodec
{
public:
    explicit TiffCCITT_T4Codec(TiffFileStruct* file);

protected:
    bool decodeOneRow(unsigned char* out) override;

private:
    unsigned t4Options;
};

class TiffCCITT_T6Codec : public TiffCCITTCodec
{
public:
    using TiffCCITTCodec::TiffCCITTCodec;

protected:
    bool decodeOneRow(unsigned char* out) override;
};

} // namespace Nurvo::Document::FileFormat::Codecs

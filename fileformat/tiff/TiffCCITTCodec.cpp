/*
 * Fax rows pass through three stages: code words become run lengths in curRuns, the runs are made
 * to add up to the row width, and the black ones are painted. DecodeRow calls startRow and then
 * the variant's decodeOneRow, which picks EXPAND1D or EXPAND2D and ends with CLEANUP_RUNS and
 * fill. The variants that code rows against the one above then swap curRuns with refRuns, so this
 * row becomes the next reference. All input comes through GetBits and consume, and a read error
 * from them ends the strip at the last finished row.
 */
#include "fileformat/tiff/TiffCCITTCodec.h"

#include "fileformat/stream/BaseReadWrite.h"
#include "fileformat/tiff/TiffFaxTables_p.h"
#include "fileformat/tiff/TiffFileStruct.h"

#include <algorithm>
#include <cstring>

namespace Nurvo::Document::FileFormat::Codecs {

namespace {
// Swaps the nibbles, then the bit pairs, then single bits: 0x01 becomes 0x10, 0x40 and finally
// 0x80.
unsigned char reversed(unsigned char b)
{
    b = static_cast<unsigned char>((b & 0xF0) >> 4 | (b & 0x0F) << 4);
    b = static_cast<unsigned char>((b & 0xCC) >> 2 | (b & 0x33) << 2);
    return static_cast<unsigned char>((b & 0xAA) >> 1 | (b & 0x55) << 1);
}
} // namespace

TiffCCITTCodec::TiffCCITTCodec(TiffFileStruct* file)
    : TiffCodec(file)
{
    // Limiting the width to the bits in rowBytes keeps fill, which indexes the row by pixel / 8,
    // inside the output row.
    pixels = long(std::min<quint64>(width, quint64(rowBytes) * 8));
    // For a width of 100 this gives 128, so maxRuns is 130 and each array has 134 entries.
    const std::size_t rounded = (std::size_t(pixels) + 31) / 32 * 32;
    // A valid row has at most pixels + 1 runs. A damaged one stops at maxRuns runs (zero-length
    // runs need not add up to the width), and completing it adds up to two runs and the two zeros
    // that end the reference row.
    maxRuns = rounded + 2;
    curRuns.assign(maxRuns + 4, 0);
    refRuns.assign(maxRuns + 4, 0);
    Reset();
}

TiffCCITT_T4Codec::TiffCCITT_T4Codec(TiffFileStruct* file)
    : TiffCCITTCodec(file)
    , t4Options(file->t4Options)
{
}

// The reference row becomes one white run of the full width followed by zeros. The state of the
// current row is left to startRow.
void TiffCCITTCodec::Reset()
{
    bitBuffer = 0;
    bitCount = 0;
    padBits = 0;
    bytesRead = 0;
    std::fill(refRuns.begin(), refRuns.end(), 0u);
    refRuns[0] = unsigned(pixels);
    eolSeen = 0;
}

// Bytes are added above the bits already held, so at most 15 + 8 = 23 bits of the buffer are in
// use for a 16-bit request.
unsigned TiffCCITTCodec::GetBits(unsigned n)
{
    while (bitCount < int(n)) {
        unsigned char b = 0;
        // Once a padding byte has gone in, the stream is not read again, so data bits can't land
        // above padding.
        if (padBits == 0 && stream_->ReadBuffer(&b, 1) == 1) {
            ++bytesRead;
            // FillOrder 1 sends the most significant bit first: reversed, it is the lowest.
            b = reversed(fillOrderTable[b]);
        } else {
            padBits += 8;
        }
        bitBuffer |= quint32(b) << bitCount;
        bitCount += 8;
    }
    return bitBuffer & ((1u << n) - 1);
}

// Only bits that came from the data may be dropped. A short code at the very end still decodes
// although lookup peeks further than its length.
void TiffCCITTCodec::consume(unsigned n)
{
    if (int(n) > bitCount - padBits)
        throw FileFormatError::ReadError();
    bitBuffer >>= n;
    bitCount -= int(n);
}

// The table is indexed by the next `bits` bits, so it needs 2^bits entries; only the code's own
// width is then consumed.
const TIFFFaxTabEnt& TiffCCITTCodec::lookup(const TIFFFaxTabEnt* table, unsigned bits)
{
    const TIFFFaxTabEnt& e = table[GetBits(bits)];
    consume(e.Width);
    return e;
}

void TiffCCITTCodec::startRow()
{
    a0 = 0;
    runLength = 0;
    pa = 0;
    rowFull = false;
}

// Make-up and pass codes have already moved a0 by what they put in runLength, so only v is added
// here. A make-up code of 64 and a terminating code of 10 store a run of 74 and leave a0 74
// further on.
void TiffCCITTCodec::store(long v)
{
    if (pa >= maxRuns) {
        rowFull = true;
        return;
    }
    curRuns[pa++] = unsigned(std::max(0L, runLength + v));
    a0 += v;
    runLength = 0;
}

unsigned TiffCCITTCodec::refRun()
{
    return pb < refRuns.size() ? refRuns[pb++] : 0;
}

// Without an end of line already seen, the data is searched bit by bit for 11 zeros. The remaining
// zeros are then skipped, by eights and singly, up to and including the 1 that ends the code. At
// the end of the data the padding stops the search and consume throws.
void TiffCCITTCodec::SYNC_EOL()
{
    if (!eolSeen) {
        while (GetBits(11) != 0)
            consume(1);
    }
    while (GetBits(8) == 0)
        consume(8);
    while (GetBits(1) == 0)
        consume(1);
    consume(1);
    eolSeen = 0;
}

// Make-up codes accumulate; the terminating code of `black`'s colour stores the run. False when
// the row ends (end of line or a code of the wrong kind).
bool TiffCCITTCodec::runCodes(bool black)
{
    const FaxTables& t = faxTables();
    for (;;) {
        const TIFFFaxTabEnt& e = black ? lookup(t.black, 13) : lookup(t.white, 12);
        if (e.State == S_MakeUp || e.State == (black ? S_MakeUpB : S_MakeUpW)) {
            a0 += long(e.Param);
            runLength += long(e.Param);
            // A run of make-up codes can never pass the row by much: stop at the first that does.
            if (a0 > pixels)
                return false;
            continue;
        }
        if (e.State == (black ? S_TermB : S_TermW)) {
            store(long(e.Param));
            return !rowFull;
        }
        // Tells the next SYNC_EOL that the start of the code is already consumed, so it must not
        // search for 11 zeros again.
        if (e.State == S_EOL)
            eolSeen = 1;
        return false;
    }
}

void TiffCCITTCodec::EXPAND1D()
{
    for (;;) {
        if (!runCodes(false) || a0 >= pixels)
            return;
        if (!runCodes(true) || a0 >= pixels)
            return;
        // An empty white and an empty black run change nothing; taking both back saves room and
        // keeps the next run white.
        if (pa >= 2 && curRuns[pa - 1] == 0 && curRuns[pa - 2] == 0)
            pa -= 2;
    }
}

// Moves b1 right of a0 in steps of two runs, which keeps it on a change of the same direction.
// Before the first stored run b1 must stay, since a reference row that begins with black has its
// change at 0. The loop ends because the reference runs add up to the width.
void TiffCCITTCodec::findB1()
{
    if (pa == 0)
        return;
    while (b1 <= a0 && b1 < pixels) {
        b1 += refRun();
        b1 += refRun();
    }
}

// With reference runs 3, 2, 3 and a width of 8, the codes V0, VR with 1, V0 store 3, then 5 - 3 +
// 1 = 3, then 8 - 6 = 2.
void TiffCCITTCodec::EXPAND2D()
{
    const FaxTables& t = faxTables();
    while (a0 < pixels && !rowFull) {
        const TIFFFaxTabEnt& e = lookup(t.main, 7);
        switch (e.State) {
        case S_Pass:
            // The run goes on below the next reference run without a colour change. With a0 = 2,
            // b1 = 4 and a next run of 3, a0 becomes 7 and runLength grows by 5.
            findB1();
            b1 += refRun();
            runLength += b1 - a0;
            a0 = b1;
            b1 += refRun();
            break;
        case S_Horiz: {
            // Runs at even positions are white, so the parity of pa gives the colour that comes
            // next.
            const bool blackFirst = (pa & 1) != 0;
            if (!runCodes(blackFirst) || !runCodes(!blackFirst))
                return;
            findB1();
            break;
        }
        case S_V0:
            findB1();
            store(b1 - a0);
            // The colour has changed, so b1 moves on by one run to a change of the other
            // direction.
            b1 += refRun();
            break;
        case S_VR:
            findB1();
            store(b1 - a0 + long(e.Param));
            b1 += refRun();
            break;
        case S_VL:
            findB1();
            // A changing element left of a0 is damage: the row ends.
            if (b1 - long(e.Param) < a0)
                return;
            store(b1 - a0 - long(e.Param));
            // Ending left of b1 can leave the previous reference change still ahead of a0, so b1
            // steps back one run; findB1 moves it on if it isn't.
            if (pb > 0)
                b1 -= long(refRuns[--pb]);
            break;
        case S_Ext:
            store(pixels - a0);
            return;
        case S_EOL:
            store(pixels - a0);
            consume(4);
            eolSeen = 1;
            return;
        default:
            return;
        }
    }
    // Pass codes that reach the end of the row leave a run open, and store(0) closes it without
    // moving a0.
    if (runLength != 0) {
        if (runLength + a0 < pixels) {
            if (!GetBits(1))
                return;
            consume(1);
        }
        store(0);
    }
}

// Makes the runs add up to exactly `pixels`, which findB1 relies on to stop.
void TiffCCITTCodec::CLEANUP_RUNS()
{
    if (runLength != 0)
        store(0);
    // Cut the runs at the width ...
    long total = 0;
    std::size_t count = 0;
    for (; count < pa; ++count) {
        // With a width of 10, the runs 4, 3, 5 become 4, 3, 3.
        if (total + long(curRuns[count]) >= pixels) {
            curRuns[count] = unsigned(pixels - total);
            total = pixels;
            ++count;
            break;
        }
        total += long(curRuns[count]);
    }
    pa = count;
    // ... or complete them with white.
    if (total < pixels) {
        // An empty black run keeps the filler white: a lone run of 3 in a width of 10 becomes 3,
        // 0, 7.
        if (pa & 1)
            curRuns[pa++] = 0;
        curRuns[pa++] = unsigned(pixels - total);
    }
    // The array still holds runs of older rows beyond pa; these zeros are what refRun finds when
    // it reads past the last run.
    curRuns[pa] = 0;
    curRuns[pa + 1] = 0;
}

void TiffCCITTCodec::fill(unsigned char* row)
{
    std::memset(row, 0, rowBytes);
    long x = 0;
    for (std::size_t i = 0; i < pa; ++i) {
        const long run = std::min<long>(curRuns[i], pixels - x);
        // Odd positions are black. Pixel 10 sets 0x20 in byte 1; white needs no work after the
        // memset.
        if (i & 1) {
            for (long p = x; p < x + run; ++p)
                row[p >> 3] = static_cast<unsigned char>(row[p >> 3] | (0x80 >> (p & 7)));
        }
        x += run;
    }
}

void TiffCCITTCodec::alignTo(unsigned bits)
{
    // Bits used so far are those read less the data bits still held. With 3 bytes read and 5 bits
    // held, 19 are used, so a 16-bit boundary drops 13, as 8 and 5.
    const quint64 consumed = bytesRead * 8 - quint64(bitCount - padBits);
    unsigned drop = unsigned((bits - consumed % bits) % bits);
    while (drop > 0) {
        const unsigned step = std::min(drop, 8u);
        GetBits(step);
        // A throw from consume would make DecodeRow leave out the row that was just filled.
        if (int(step) > bitCount - padBits)
            break; // the data ends here anyway
        consume(step);
        drop -= step;
    }
}

// Only whole rows are written: with rowBytes 10 and n 25 the result is at most 20. A row that
// throws is not counted.
int TiffCCITTCodec::DecodeRow(unsigned char* out, int n)
{
    if (rowBytes == 0 || pixels == 0 || n <= 0)
        return 0;
    int done = 0;
    try {
        while (n - done >= int(rowBytes)) {
            startRow();
            if (!decodeOneRow(out + done))
                break;
            done += int(rowBytes);
        }
    } catch (const FileFormatError&) {
    }
    return done;
}

// Each row stands alone, with no end-of-line code and no reference row, so the run arrays are not
// swapped.
bool TiffCCITTRLECodec::decodeOneRow(unsigned char* out)
{
    EXPAND1D();
    CLEANUP_RUNS();
    fill(out);
    alignTo(8);
    return true;
}

bool TiffCCITTRLEWCodec::decodeOneRow(unsigned char* out)
{
    EXPAND1D();
    CLEANUP_RUNS();
    fill(out);
    alignTo(16);
    return true;
}

bool TiffCCITT_T4Codec::decodeOneRow(unsigned char* out)
{
    SYNC_EOL();
    bool twoD = false;
    // Bit 0 of the options means that a tag bit follows each end of line: 1 for a one-dimensional
    // row, 0 for a two-dimensional one.
    if (t4Options & 1) {
        twoD = GetBits(1) == 0;
        consume(1);
    }
    pb = 1;
    b1 = long(refRuns[0]);
    if (twoD)
        EXPAND2D();
    else
        EXPAND1D();
    CLEANUP_RUNS();
    fill(out);
    // One-dimensional rows are swapped too, since the next row may refer to them. This has to
    // follow fill, which reads curRuns.
    swapRows();
    return true;
}

bool TiffCCITT_T6Codec::decodeOneRow(unsigned char* out)
{
    // b1 starts at the end of the first reference run and from then on equals the sum of the first
    // pb runs.
    pb = 1;
    b1 = long(refRuns[0]);
    EXPAND2D();
    // An end of line here is the end of the facsimile block.
    if (eolSeen)
        return false;
    CLEANUP_RUNS();
    fill(out);
    swapRows();
    return true;
}

} // namespace Nurvo::Document::FileFormat::Codecs

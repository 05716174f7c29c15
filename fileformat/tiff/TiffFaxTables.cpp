/*
 * Builds the lookup tables that let a fax decoder recognise a code with one array access. The code
 * words are kept as strings of 0 and 1 in sending order; build() spreads each one over every index
 * that begins with it, adds the end-of-line entries and leaves the remaining indexes at state 0.
 * faxTables() runs build() on its first call and returns the same object from then on, so no setup
 * call is needed.
 */
#include "fileformat/tiff/TiffFaxTables_p.h"

#include <cstring>

namespace Nurvo::Document::FileFormat::Codecs {

namespace {

struct Code
{
    const char* bits; // in the order they are sent
    unsigned char state;
    unsigned param;
};

// ITU-T T.4, tables 1 to 3 (terminating, make-up and common extended make-up codes) and
// table 4 of T.4 / T.6 (two-dimensional mode codes).
const Code kModeCodes[] = {
    {"0001", S_Pass, 0}, {"001", S_Horiz, 0}, {"1", S_V0, 0},
    {"011", S_VR, 1}, {"000011", S_VR, 2}, {"0000011", S_VR, 3},
    {"010", S_VL, 1}, {"000010", S_VL, 2}, {"0000010", S_VL, 3},
    {"0000001", S_Ext, 0},
};

// The index is the run length: entry 2, "0111", is a white run of 2. The black list below is laid
// out the same way.
const char* const kWhiteTerminating[64] = {
    "00110101", "000111", "0111", "1000", "1011", "1100", "1110", "1111",
    "10011", "10100", "00111", "01000", "001000", "000011", "110100", "110101",
    "101010", "101011", "0100111", "0001100", "0001000", "0010111", "0000011", "0000100",
    "0101000", "0101011", "0010011", "0100100", "0011000", "00000010", "00000011", "00011010",
    "00011011", "00010010", "00010011", "00010100", "00010101", "00010110", "00010111", "00101000",
    "00101001", "00101010", "00101011", "00101100", "00101101", "00000100", "00000101", "00001010",
    "00001011", "01010010", "01010011", "01010100", "01010101", "00100100", "00100101", "01011000",
    "01011001", "01011010", "01011011", "01001010", "01001011", "00110010", "00110011", "00110100",
};

// Runs 64, 128, ... 1728.
const char* const kWhiteMakeUp[27] = {
    "11011", "10010", "010111", "0110111", "00110110", "00110111", "01100100", "01100101",
    "01101000", "01100111", "011001100", "011001101", "011010010", "011010011", "011010100", "011010101",
    "011010110", "011010111", "011011000", "011011001", "011011010", "011011011", "010011000", "010011001",
    "010011010", "011000", "010011011",
};

const char* const kBlackTerminating[64] = {
    "0000110111", "010", "11", "10", "011", "0011", "0010", "00011",
    "000101", "000100", "0000100", "0000101", "0000111", "00000100", "00000111", "000011000",
    "0000010111", "0000011000", "0000001000", "00001100111", "00001101000", "00001101100", "00000110111",
    "00000101000", "00000010111", "00000011000", "000011001010", "000011001011", "000011001100",
    "000011001101", "000001101000", "000001101001", "000001101010", "000001101011", "000011010010",
    "000011010011", "000011010100", "000011010101", "000011010110", "000011010111", "000001101100",
    "000001101101", "000011011010", "000011011011", "000001010100", "000001010101", "000001010110",
    "000001010111", "000001100100", "000001100101", "000001010010", "000001010011", "000000100100",
    "000000110111", "000000111000", "000000100111", "000000101000", "000001011000", "000001011001",
    "000000101011", "000000101100", "000001011010", "000001100110", "000001100111",
};

// These codes reach 13 bits, the longest of all the lists, which is why the black table is indexed
// by 13 bits and the white one by 12.
const char* const kBlackMakeUp[27] = {
    "0000001111", "000011001000", "000011001001", "000001011011", "000000110011", "000000110100",
    "000000110101", "0000001101100", "0000001101101", "0000001001010", "0000001001011", "0000001001100",
    "0000001001101", "0000001110010", "0000001110011", "0000001110100", "0000001110101", "0000001110110",
    "0000001110111", "0000001010010", "0000001010011", "0000001010100", "0000001010101", "0000001011010",
    "0000001011011", "0000001100100", "0000001100101",
};

// Runs 1792, 1856, ... 2560, for both colours.
const char* const kCommonMakeUp[13] = {
    "00000001000", "00000001100", "00000001101", "000000010010", "000000010011", "000000010100",
    "000000010101", "000000010110", "000000010111", "000000011100", "000000011101", "000000011110",
    "000000011111",
};

// Reverses the code into the low bits, because the first bit sent is the lowest bit of the index,
// then fills every index with those low bits. "011" in a 7-bit table gives base 6, and the 16
// entries 6, 14, 22 up to 126 get width 3. The code must not be longer than indexBits, or the
// shift count would go negative.
void place(TIFFFaxTabEnt* table, int indexBits, const char* bits, unsigned char state, unsigned param)
{
    const int width = int(std::strlen(bits));
    unsigned base = 0;
    for (int k = 0; k < width; ++k)
        if (bits[k] == '1')
            base |= 1u << k;
    // The upper bits already belong to whatever follows the code, so each combination of them gets
    // the same entry; the width says how many bits the code itself takes.
    for (unsigned high = 0; high < (1u << (indexBits - width)); ++high)
        table[base | (high << width)] = {state, static_cast<unsigned char>(width), param};
}

// Marks the indexes whose lowest `zeros` bits are clear. With 11 zeros the white table gets
// entries 0 and 2048, the black one 0, 2048, 4096 and 6144; the mode table, with 7 of 7, gets
// entry 0 alone.
void placeEol(TIFFFaxTabEnt* table, int indexBits, int zeros)
{
    for (unsigned high = 0; high < (1u << (indexBits - zeros)); ++high)
        table[high << zeros] = {S_EOL, static_cast<unsigned char>(zeros), 0};
}

FaxTables build()
{
    // Value-initialised, so an index that no code reaches stays at State 0, S_Null.
    FaxTables t{};
    for (const Code& c : kModeCodes)
        place(t.main, 7, c.bits, c.state, c.param);
    placeEol(t.main, 7, 7);
    for (unsigned run = 0; run < 64; ++run) {
        place(t.white, 12, kWhiteTerminating[run], S_TermW, run);
        place(t.black, 13, kBlackTerminating[run], S_TermB, run);
    }
    // Entry 0 is a run of 64 and entry 26 a run of 1728.
    for (unsigned i = 0; i < 27; ++i) {
        place(t.white, 12, kWhiteMakeUp[i], S_MakeUpW, 64 * (i + 1));
        place(t.black, 13, kBlackMakeUp[i], S_MakeUpB, 64 * (i + 1));
    }
    // The last entry is 1792 + 64 * 12 = 2560. The state names no colour, since both tables share
    // these codes.
    for (unsigned i = 0; i < 13; ++i) {
        place(t.white, 12, kCommonMakeUp[i], S_MakeUp, 1792 + 64 * i);
        place(t.black, 13, kCommonMakeUp[i], S_MakeUp, 1792 + 64 * i);
    }
    // No code in the lists starts with 11 zeros, so these entries overwrite none.
    placeEol(t.white, 12, 11);
    placeEol(t.black, 13, 11);
    return t;
}

} // namespace

const FaxTables& faxTables()
{
    // A local static is initialised once even when several threads arrive together, so decoders
    // may share the tables without a lock.
    static const FaxTables tables = build();
    return tables;
}

} // namespace Nurvo::Document::FileFormat::Codecs

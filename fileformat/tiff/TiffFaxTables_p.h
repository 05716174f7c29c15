#pragma once

// Lookup tables of the CCITT fax codes (ITU-T T.4 and T.6), indexed by the next 7 (mode codes),
// 12 (white runs) or 13 (black runs) bits as the decoder holds them: the first bit of the data
// in the lowest position. Every index whose leading bits form a code holds that code's state,
// width and run length; an index whose first 7 (mode) or 11 (run) bits are all zero holds the
// end-of-line state with that width; anything else is invalid (state 0).

namespace Nurvo::Document::FileFormat::Codecs {

struct TIFFFaxTabEnt
{
    unsigned char State;
    unsigned char Width;
    unsigned int Param;
};

enum FaxState : unsigned char {
    S_Null = 0,
    S_Pass = 1,
    S_Horiz = 2,
    S_V0 = 3,
    S_VR = 4,
    S_VL = 5,
    S_Ext = 6,
    S_TermW = 7,
    S_TermB = 8,
    S_MakeUpW = 9,
    S_MakeUpB = 10,
    S_MakeUp = 11,
    S_EOL = 12,
};

struct FaxTables
{
    TIFFFaxTabEnt main[128];
    TIFFFaxTabEnt white[4096];
    TIFFFaxTabEnt black[8192];
};

// Built once, on first use; read-only afterwards.
const FaxTables& faxTables();

} // namespace Nurvo::Document::FileFormat::Codecs

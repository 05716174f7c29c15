#pragma once

#include "datastorage/operators/BaseDataProcessing.h"

// The tile operator engines: run one operator over result.region of result.channel, reading one
// to five operands placed at their offsets, on the caller's thread. The region is clipped to
// where the result and every operand have elements; each result tile is cut into pieces that lie
// inside one tile of every operand; uniform operand tiles are offered to the operator, whose
// decision keeps, fills, copies or computes the piece (whole-tile fills and copies share tiles).
//
// An operand may be the result channel itself at offset (0, 0): each element is read before it
// is written. At other offsets such an operand may see elements written earlier in the run.
// A sample type that differs between the operator and a channel ends the program. Progress (may
// be null) counts tile visits; its cancel flag is polled at the start and after every visit, and
// a cancelled run leaves the visits already done written and fills nothing.
namespace Nurvo::DataStorage {

class BaseProgressData;

void DataProcessing(const BaseDataProcessing& op, DataProcessingResult& result, const DataProcessingArgument& a1,
                    BaseProgressData* progress);
void DataProcessing(const BaseDataProcessing& op, DataProcessingResult& result, const DataProcessingArgument& a1,
                    const DataProcessingArgument& a2, BaseProgressData* progress);
void DataProcessing(const BaseDataProcessing& op, DataProcessingResult& result, const DataProcessingArgument& a1,
                    const DataProcessingArgument& a2, const DataProcessingArgument& a3, BaseProgressData* progress);
void DataProcessing(const BaseDataProcessing& op, DataProcessingResult& result, const DataProcessingArgument& a1,
                    const DataProcessingArgument& a2, const DataProcessingArgument& a3,
                    const DataProcessingArgument& a4, BaseProgressData* progress);
void DataProcessing(const BaseDataProcessing& op, DataProcessingResult& result, const DataProcessingArgument& a1,
                    const DataProcessingArgument& a2, const DataProcessingArgument& a3,
                    const DataProcessingArgument& a4, const DataProcessingArgument& a5, BaseProgressData* progress);

// One colour channel of a layer composition: the result and the bottom and top colours.
struct CompositeChannel
{
    DataProcessingResult* result = nullptr;
    DataProcessingArgument bottom;
    DataProcessingArgument top;
};

// A layer over a bottom image in one walk: for each of `count` colour channels (1 to 4) the
// Normal blend or layer mode `blend` on (bottom, bottomAlpha, top, topAlpha) into its result,
// then the alpha union `unite` on (bottomAlpha, topAlpha) into `alpha`. The results, tile
// decisions, shared tiles and fills are those of the engine runs one after the other in that
// order. A tile whose operand tiles all vary and that both operators compute by their element
// rule (8-bit samples, whole tile) is done for every channel at once, the composite alpha formed
// once per element.
// Elsewhere each run visits the tile in turn. The shared walk needs results that are distinct,
// fill nothing outside, and are no operand but their own bottom (colour, or bottomAlpha for
// `alpha`) at offset (0, 0), operand offsets on the tile grid and one clipped region for every
// run; otherwise the runs go one after the other. The shared walk counts each tile once. On a
// large region it computes fused tiles on up to two further threads, as many as workerThreads()
// leaves beside the calling thread, while that thread opens and closes the tiles (no channel is
// used from two threads); a cancel then also lets the
// few tiles already handed out finish, each whole.
void DataProcessingComposite(const BaseDataProcessing& blend, const BaseDataProcessing& unite,
                             const CompositeChannel* colours, int count, const DataProcessingArgument& bottomAlpha,
                             const DataProcessingArgument& topAlpha, DataProcessingResult& alpha,
                             BaseProgressData* progress);

namespace Detail {
// The most partner threads a long composite walk starts (2 unless changed; 0 keeps it on the
// calling thread). For benchmarks and tests that compare the two.
void setCompositePartnerLimit(int partners);
} // namespace Detail

} // namespace Nurvo::DataStorage

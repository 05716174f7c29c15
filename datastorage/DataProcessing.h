#pragma once

#include "datastorage/BaseDataProcessing.h"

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

} // namespace Nurvo::DataStorage

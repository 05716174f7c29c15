#include "gpu/viewport/DrawEffect.h"

#include <algorithm>

namespace Nurvo::GPU {

int InsertIndex(const std::vector<int>& keys, int key, eInsertMode mode, int anchor)
{
    const int count = int(keys.size());
    if (anchor >= 0 && anchor < count) {
        const int anchorKey = keys[size_t(anchor)];
        if (anchorKey == key)
            return mode == InsertBelow ? anchor : anchor + 1;
        mode = key < anchorKey ? InsertAbove : InsertBelow;
    }
    // Above: after every item of the own group; below: before the first of the own group.
    const auto end = keys.end();
    const auto at = mode == InsertAbove ? std::find_if(keys.begin(), end, [key](int k) { return k > key; })
                                        : std::find_if(keys.begin(), end, [key](int k) { return k >= key; });
    return int(at - keys.begin());
}

} // namespace Nurvo::GPU

#pragma once

// What the per-channel table kinds (Levels, Curves) share: a map of parameters by channel, key 0
// the composite entry, and the tables made from it, where identity entries share the composite
// table. Params need nearlyEqual and isIdentity; a table keeps the params it was made from.

namespace Nurvo::DataStorage {

// Same size, same keys, every entry nearly equal.
template <class Map>
bool nearlyEqualMaps(const Map& a, const Map& b)
{
    if (a.size() != b.size())
        return false;
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
        if (i->first != j->first || !i->second.nearlyEqual(j->second))
            return false;
    return true;
}

// Whether tables were not made from params (within the tolerance).
template <class Tables, class Map>
bool tablesOutdated(const Tables& tables, const Map& params)
{
    // Identity entries without a table make the sizes differ: such maps rebuild every time.
    if (tables.size() != params.size())
        return true;
    const void* composite = nullptr;
    for (const auto& [c, p] : params) {
        const auto it = tables.find(c);
        if (it == tables.end() || !it->second)
            return true;
        if (c == 0)
            composite = it->second.get();
        else if (composite && it->second.get() == composite && p.isIdentity())
            continue;
        if (!it->second->params.nearlyEqual(p))
            return true;
    }
    return false;
}

} // namespace Nurvo::DataStorage

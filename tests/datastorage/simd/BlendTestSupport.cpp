/*
 * Prepares operand data for the blend kernel tests: value pools cut from or added to pairValues,
 * and random operands whose alphas are then overwritten block by block.
 */
#include "BlendTestSupport.h"

#include <algorithm>

namespace KernelTest {

int generatedNaNs(const Member& m)
{
    return std::count(m.sources.begin(), m.sources.end(), SampleType::F32) > 0 ? 1 : 0;
}

bool factorMayMakeNaN(const Value& k)
{
    if (k.type != SampleType::F32)
        return false;
    const float f = k.as<float>();
    // The comparison with 0.0f also holds for -0.0.
    return std::isnan(f) || std::isinf(f) || f == 0.0f;
}

Samples finiteValues(SampleType t)
{
    const Samples values = pairValues(t);
    Samples finite(t);
    for (std::size_t i = 0; i < values.size(); ++i)
        if (isFinite(values.at(i)))
            finite.push(values.at(i));
    return finite;
}

Samples alphasWithZeros(SampleType t)
{
    Samples alphas = pairValues(t);
    // The argument is built before append runs, so its size is still the pool's original length.
    alphas.append(Samples(t, alphas.size()));
    return alphas;
}

Operands makeBlendOperands(std::size_t n, SampleType t1, SampleType t2, SampleType ta)
{
    const Samples p1 = pairValues(t1), p2 = pairValues(t2), pa = pairValues(ta);
    std::mt19937 random(23);
    Samples x1(t1, n), a1(t1, n), x2(t2, n), a2(ta, n);
    for (std::size_t i = 0; i < n; ++i) {
        x1.set(i, p1.at(random() % p1.size()));
        a1.set(i, p1.at(random() % p1.size()));
        x2.set(i, p2.at(random() % p2.size()));
        a2.set(i, pa.at(random() % pa.size()));
        // i / 16 numbers the block and % 8 repeats the cycle every 128 elements: i = 40 lies in
        // block 2, so only a2 becomes 0. Blocks 6 and 7 keep their random draws.
        switch ((i / 16) % 8) {
        case 0: a1.set(i, zeroOf(t1)); a2.set(i, zeroOf(ta)); break;
        case 1: if (i % 2 == 0) { a1.set(i, zeroOf(t1)); a2.set(i, zeroOf(ta)); } break;
        case 2: a2.set(i, zeroOf(ta)); break;
        case 3: a2.set(i, fullOf(ta)); break;
        case 4: a1.set(i, fullOf(t1)); break;
        case 5: a1.set(i, zeroOf(t1)); break;
        default: break;
        }
    }
    return {x1, a1, x2, a2};
}

} // namespace KernelTest

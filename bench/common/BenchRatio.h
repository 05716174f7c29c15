#pragma once

#include <benchmark/benchmark.h>

#include <string>

namespace Nurvo::Bench {

// Marks a benchmark as the reference of a group: after the run, every benchmark whose name
// starts with `group` is printed with its time divided by the reference's time (lower is
// faster; 1.0 means as fast as the reference). Call once per group before main runs.
void setReference(const std::string& group, const std::string& referenceName);

// The same for the user counter `counter` of each run (a peak memory, say) in place of its time.
void setCounterReference(const std::string& group, const std::string& referenceName, const std::string& counter);

} // namespace Nurvo::Bench

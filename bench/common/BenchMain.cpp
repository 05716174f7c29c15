#include "common/BenchRatio.h"

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Nurvo::Bench {

namespace {
// Keyed by the group's prefix and the counter compared (empty for the real time).
using GroupKey = std::pair<std::string, std::string>;

std::map<GroupKey, std::string>& groups()
{
    static std::map<GroupKey, std::string> g;
    return g;
}

// Collects real time per iteration of every run while the console reporter prints as usual.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations <= 0)
                continue;
            values_[{registeredName(run), std::string()}] = run.GetAdjustedRealTime();
            for (const auto& [counter, value] : run.counters)
                values_[{registeredName(run), counter}] = value.value;
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const auto& [key, reference] : groups()) {
            const auto& [prefix, counter] = key;
            auto ref = values_.find({reference, counter});
            if (ref == values_.end() || ref->second <= 0)
                continue;
            if (counter.empty())
                std::printf("\nTime relative to %s:\n", reference.c_str());
            else
                std::printf("\n%s relative to %s:\n", counter.c_str(), reference.c_str());
            for (const auto& [nameAndCounter, value] : values_) {
                const std::string& name = nameAndCounter.first;
                if (nameAndCounter.second == counter && name.compare(0, prefix.size(), prefix) == 0 && name != reference)
                    std::printf("  %-48s %8.2fx\n", name.c_str(), value / ref->second);
            }
        }
    }

private:
    // The name as registered, with its arguments but without the run options the library
    // appends ("/iterations:1", "/real_time", ...), so references match however they run.
    static std::string registeredName(const Run& run)
    {
        const benchmark::BenchmarkName& n = run.run_name;
        return n.args.empty() ? n.function_name : n.function_name + "/" + n.args;
    }

    // The real time per iteration (empty counter) and each user counter, by registered name.
    std::map<GroupKey, double> values_;
};
} // namespace

void setReference(const std::string& group, const std::string& referenceName)
{
    groups()[{group, std::string()}] = referenceName;
}

void setCounterReference(const std::string& group, const std::string& referenceName, const std::string& counter)
{
    groups()[{group, counter}] = referenceName;
}

} // namespace Nurvo::Bench

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Nurvo::Bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

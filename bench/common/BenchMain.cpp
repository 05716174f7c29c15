#include "common/BenchRatio.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace Nurvo::Bench {

namespace {
struct Group
{
    std::string reference;
};

std::map<std::string, Group>& groups()
{
    static std::map<std::string, Group> g;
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
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                times_[registeredName(run)] = run.GetAdjustedRealTime();
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const auto& [prefix, group] : groups()) {
            auto ref = times_.find(group.reference);
            if (ref == times_.end() || ref->second <= 0)
                continue;
            std::printf("\nTime relative to %s:\n", group.reference.c_str());
            for (const auto& [name, time] : times_) {
                if (name.compare(0, prefix.size(), prefix) == 0 && name != group.reference)
                    std::printf("  %-48s %8.2fx\n", name.c_str(), time / ref->second);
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

    std::map<std::string, double> times_;
};
} // namespace

void setReference(const std::string& group, const std::string& referenceName)
{
    groups()[group].reference = referenceName;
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

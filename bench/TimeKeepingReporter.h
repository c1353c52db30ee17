// A console reporter that also keeps each benchmark's time, so that a
// benchmark run beside another program can print the ratio of the two at
// the end.
#pragma once

#include <benchmark/benchmark.h>
#include <map>
#include <string>
#include <vector>

class TimeKeepingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                m_seconds[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // The time per iteration of the first benchmark whose name starts with
    // `prefix`, in the benchmark's unit; 0 when none ran.
    double Time(const std::string& prefix) const
    {
        for (const auto& [name, seconds] : m_seconds) {
            if (name.rfind(prefix, 0) == 0)
                return seconds;
        }
        return 0;
    }

private:
    std::map<std::string, double> m_seconds;
};

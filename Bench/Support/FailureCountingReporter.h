#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

// Passes every report on to the display reporter and keeps the benchmarks that stopped with an
// error: a self-check that failed, or a budget that was missed. Google Benchmark itself exits 0
// after such a run, so the program's own main asks this reporter for its exit code.
class FailureCountingReporter : public benchmark::BenchmarkReporter {
public:
    explicit FailureCountingReporter(benchmark::BenchmarkReporter& display) : _display(display) {}

    bool ReportContext(const Context& context) override { return _display.ReportContext(context); }
    void ReportRuns(const std::vector<Run>& reports) override;
    void Finalize() override { _display.Finalize(); }

    // One line a failed benchmark: its name and its error.
    const std::vector<std::string>& Failures() const { return _failures; }

private:
    benchmark::BenchmarkReporter& _display;
    std::vector<std::string> _failures;
};

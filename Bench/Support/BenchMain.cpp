#include "Bench/Support/FailureCountingReporter.h"

#include <benchmark/benchmark.h>

#include <iostream>

// The main of every benchmark program: as Google Benchmark's own, but a benchmark whose self-check
// failed or whose budget was missed makes the program exit 1, and so fails `make bench`.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    // The default display reporter follows --benchmark_format; the library keeps it alive.
    FailureCountingReporter reporter(*benchmark::CreateDefaultDisplayReporter());
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (reporter.Failures().empty()) {
        return 0;
    }
    std::cerr << argv[0] << ": " << reporter.Failures().size() << " benchmark(s) failed:\n";
    for (const std::string& failure : reporter.Failures()) {
        std::cerr << "  " << failure << '\n';
    }
    return 1;
}

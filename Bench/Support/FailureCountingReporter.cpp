/*
 * Records one failure line per run flagged with an error, then forwards the whole batch unchanged.
 */
#include "Bench/Support/FailureCountingReporter.h"

void FailureCountingReporter::ReportRuns(const std::vector<Run>& reports) {
    for (const Run& run : reports) {
        if (run.error_occurred) {
            _failures.push_back(run.benchmark_name() + ": " + run.error_message);
        }
    }
    _display.ReportRuns(reports);
}

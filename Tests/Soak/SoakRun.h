#pragma once

#include "Tests/Soak/PlayLedger.h"
#include "Tests/Soak/RunPlan.h"
#include "Tests/Soak/SoakOptions.h"

namespace GroveSoak {

// One run of the game in a child process: the main scene on the headless backend with the store
// and the log in the soak's data folder, played at random with every frame checked and noted in
// the ledger. A run to be killed writes one byte to `killMe` once it has played its frames.
class SoakRun {
public:
    SoakRun(const SoakOptions& options, const RunPlan& plan, PlayLedger& ledger, int killMe);

    // The child's exit code: 0 when every check held (and, for the last run, the quit saved).
    int Play();

private:
    void Fail(std::uint64_t frame, double gameTime, const std::string& what) const;

    const SoakOptions& _options;
    RunPlan _plan;
    PlayLedger& _ledger;
    int _killMe;
};

} // namespace GroveSoak

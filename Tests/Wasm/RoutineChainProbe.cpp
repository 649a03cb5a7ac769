// Routines hand over to nested routines, and back, by symmetric transfer, which clang compiles to a
// tail call. This probe makes many hand-overs in a row and a deep chain of nested routines, and
// prints how long they took: were a hand-over a plain call, the stack would grow with each one and
// the run would end in a stack overflow.
//   grove_routine_chain_probe [IN_A_ROW [DEPTH]]
#include "Platform/Core/Component.h"
#include "Platform/Core/Routine.h"
#include "Platform/Core/Waits.h"
#include "Platform/Scripting/HeadlessPlayer.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using Platform::Routine;

class Owner : public Platform::ComponentOf<Owner> {};

Routine FinishesAtOnce(long* finished) {
    ++*finished;
    co_return;
}

Routine AwaitsManyInARow(long times, long* finished) {
    for (long i = 0; i < times; ++i) {
        co_await FinishesAtOnce(finished);
    }
}

// The innermost waits a frame, so that the whole chain is suspended and then resumed from below.
Routine AwaitsNested(long depth, long* finished) {
    if (depth > 0) {
        co_await AwaitsNested(depth - 1, finished);
    } else {
        co_await Platform::WaitForFrame{};
    }
    ++*finished;
}

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv) {
    const long inARow = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 1'000'000;
    const long depth = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 100'000;
    Platform::HeadlessPlayer player;
    player.Start();
    Owner& owner = player.Scene().CreateObject("Owner").AddComponent<Owner>();

    long finished = 0;
    auto start = std::chrono::steady_clock::now();
    owner.StartRoutine(AwaitsManyInARow(inARow, &finished));
    const double rowTime = MillisecondsSince(start);
    if (finished != inARow) {
        std::fprintf(stderr, "%ld of %ld nested routines in a row finished\n", finished, inARow);
        return 1;
    }

    finished = 0;
    start = std::chrono::steady_clock::now();
    owner.StartRoutine(AwaitsNested(depth, &finished));
    player.Step(2);
    const double chainTime = MillisecondsSince(start);
    if (finished != depth + 1) {
        std::fprintf(stderr, "%ld of %ld routines of the chain finished\n", finished, depth + 1);
        return 1;
    }
    std::printf("%ld nested routines in a row: %.1f ms (%.1f ns each); a chain %ld deep: %.1f ms\n", inARow,
                rowTime, rowTime * 1e6 / static_cast<double>(inARow), depth, chainTime);
    return 0;
}

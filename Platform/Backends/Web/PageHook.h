#pragma once

#include <functional>
#include <optional>
#include <string>

namespace Platform {

// window.grove, the page's hook for tests and QA:
//   grove.ready      false until the game's first frame is drawn, then true
//   grove.dump()     the state dump's JSON text; throws an Error when there is none
//   grove.run(line)  queues one command and returns a Promise settled once it has been played;
//                    throws an Error at once with the reason where the command is refused
// The hook lives as long as its owner; after it has gone both calls throw.
class PageHook {
public:
    struct Calls {
        // Queues the line and returns its id (from 1); raises with the reason to refuse it.
        std::function<int(const std::string& line)> Run;
        // Raises where there is no state to dump.
        std::function<std::string()> Dump;
    };

    explicit PageHook(Calls calls);
    ~PageHook();
    PageHook(const PageHook&) = delete;
    PageHook& operator=(const PageHook&) = delete;

    static void SetReady();
    // Resolves the promise of command `id`, or rejects it with an Error of `failure`.
    static void Settle(int id, const std::optional<std::string>& failure);

private:
    static int RunFromPage(void* hook);
    static int DumpForPage(void* hook);

    Calls _calls;
};

} // namespace Platform

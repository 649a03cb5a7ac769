#pragma once

#include "App/PageOptions.h"
#include "Platform/Backends/Web/LocalStorage.h"
#include "Platform/Backends/Web/PageHook.h"
#include "Platform/Backends/Web/TabLock.h"
#include "Platform/Core/LogCapture.h"
#include "Platform/Host/Host.h"
#include "Platform/Scripting/LiveCommands.h"
#include "Platform/Scripting/StateDump.h"

#include <optional>

// The game in a browser tab. The browser calls Frame on each animation frame (main has returned by
// then, so the game lives on the heap for as long as the page). The first frames wait for the tab
// lock: the tab that holds it plays; a second tab says that the game is open in another tab and
// never opens the save. A failure that ends the game is told on the page, never a frozen canvas, and
// so are options of the address that the game refuses (it does not start then). window.grove plays
// the commands of tests and QA at the start of each frame and dumps the game's state.
class WebGame {
public:
    WebGame();
    ~WebGame();
    WebGame(const WebGame&) = delete;
    WebGame& operator=(const WebGame&) = delete;

    // emscripten_set_main_loop_arg's callback.
    static void Frame(void* game);

private:
    enum class Stage { WaitingForTheTab, Playing, Over };
    // Final, so that its destruction is known to be a whole Host's (Host is a LifeCycleListener,
    // whose destructor is not virtual).
    struct PageHost final : Platform::Host {
        using Host::Host;
    };

    void Step();
    void Refuse();
    void WaitForTheTab();
    void Start();
    void Play();
    void Stop();
    void SettleCommands(const std::vector<Platform::LiveCommands::Outcome>& outcomes);
    int RunFromThePage(const std::string& line);
    std::string DumpForThePage() const;

    // First: a dump's log holds every line from the start.
    // The latest lines, for dump(): a tab may stay open for days.
    Platform::LogCapture _log{2000};
    PageOptions _options;
    // Asked for only when the address's options start the game.
    std::optional<Platform::TabLock> _tabLock;
    Platform::LocalStorage _storage;
    std::optional<PageHost> _host;
    std::optional<Platform::StateDump> _dump;
    std::optional<Platform::LiveCommands> _commands;
    // Last: the page's calls stop before what they reach goes.
    Platform::PageHook _hook;
    Stage _stage = Stage::WaitingForTheTab;
    bool _firstFrameShown = false;
};

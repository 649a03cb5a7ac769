#pragma once

#include "Platform/Backends/Web/LocalStorage.h"
#include "Platform/Backends/Web/TabLock.h"
#include "Platform/Host/Host.h"

#include <optional>

// The game in a browser tab. The browser calls Frame on each animation frame (main has returned by
// then, so the game lives on the heap for as long as the page). The first frames wait for the tab
// lock: the tab that holds it plays; a second tab says that the game is open in another tab and
// never opens the save. A failure that ends the game is told on the page, never a frozen canvas.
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
    void WaitForTheTab();
    void Start();
    void Play();
    void Stop();

    Platform::TabLock _tabLock;
    Platform::LocalStorage _storage;
    std::optional<PageHost> _host;
    Stage _stage = Stage::WaitingForTheTab;
    bool _firstFrameShown = false;
};

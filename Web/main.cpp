#include "Web/WebGame.h"

#include <emscripten/emscripten.h>

// main returns at once; the browser's animation frames run the game from here on, and the game
// lives as long as the page does.
int main() {
    auto* game = new WebGame();
    // 0 frames a second: the browser's animation frame. Not an endless loop: main's stack is gone.
    emscripten_set_main_loop_arg(&WebGame::Frame, game, 0, EM_FALSE);
    return 0;
}

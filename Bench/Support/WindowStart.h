#pragma once

#include <benchmark/benchmark.h>

// One start of the window as the executable makes it, up to its first frame on screen: SDL's video,
// the window, the GL ES context and the renderer, the sprites and sounds decoded, the main scene
// assembled and started, one frame drawn and swapped (and finished, so that the GPU's work counts).
// Milliseconds.
double StartWindowToFirstFrame();

// Times `state`'s iterations of StartWindowToFirstFrame and holds the budget for the first start (which
// loads the GL driver, as a player's first start does) and for the median of all; `what` names
// the start in the failure ("the first <what>").
void MeasureStartsToFirstFrame(benchmark::State& state, double budgetMilliseconds, const char* what);

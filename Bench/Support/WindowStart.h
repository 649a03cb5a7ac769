#pragma once

// One start of the window as the executable makes it, up to its first frame on screen: SDL's video,
// the window, the GL ES context and the renderer, the sprites and sounds decoded, the main scene
// assembled and started, one frame drawn and swapped (and finished, so that the GPU's work counts).
// Milliseconds.
double StartWindowToFirstFrame();

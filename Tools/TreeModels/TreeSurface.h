#pragma once

namespace TreeModels {

// How a layer of a tree model is drawn: lit by the sun, glowing (unlit), see-through and lit, or a
// soft see-through glow. Each layer of a model is one mesh with one material.
enum class TreeSurface { Lit, Glow, Translucent, SoftGlow };

} // namespace TreeModels

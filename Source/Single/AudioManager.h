#pragma once

#include "Platform/Core/Component.h"

// The board's sounds: the merge chime and the coin of each slot's gold label.
//
// Stand-in: the sources and clips are still to come; the calls are taken and nothing sounds.
class AudioManager : public Platform::ComponentOf<AudioManager> {
public:
    static AudioManager& Instance();

    // The coin of the gold label of the tree on slot `indx` (0..24).
    void PlayGoldSound(int indx);
    void PlayMergeSound();
};

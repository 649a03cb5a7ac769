#include "Source/Single/AudioManager.h"

#include "Platform/Core/Singleton.h"

AudioManager& AudioManager::Instance() {
    return Platform::Singleton<AudioManager>::Instance();
}

void AudioManager::PlayGoldSound(int /*indx*/) {}

void AudioManager::PlayMergeSound() {}

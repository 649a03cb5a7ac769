#pragma once

#include "Platform/Core/Waits.h"

#include <string>

// Shared constants of the game: wait objects that any number of routines can yield, and the
// preference keys. Wait objects are made once for the process and never replaced.
class C {
public:
    C() = delete;

    static constexpr Platform::WaitForFrame WaitForFrame{};
    static constexpr Platform::WaitForSeconds WaitFor60Seconds{60.0f};
    static constexpr Platform::WaitForSeconds WaitFor45Seconds{45.0f};
    static constexpr Platform::WaitForSeconds WaitFor10Seconds{10.0f};
    static constexpr Platform::WaitForSeconds WaitFor5Seconds{5.0f};
    static constexpr Platform::WaitForSeconds WaitFor2500MiliSecs{2.5f};
    static constexpr Platform::WaitForSeconds WaitFor2000MiliSecs{2.0f};
    static constexpr Platform::WaitForSeconds WaitFor1000MiliSecs{1.0f};

    // Preference keys.
    static const std::string KeyPD;
    static const std::string TutorialShown;
    static const std::string KeyNumTimesPlayed;
    static const std::string KeyLastUnlockedTree;

    // Between a label and an amount in reward texts.
    static const std::string Sep;
};

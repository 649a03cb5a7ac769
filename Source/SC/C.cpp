/*
 * Defines the shared strings; a value saved under a key is found only while that key stays
 * unchanged.
 */
#include "Source/SC/C.h"

const std::string C::KeyPD = "PlayerData_01";
const std::string C::TutorialShown = "TutShown12345";
const std::string C::KeyNumTimesPlayed = "NumTimesPlayed";
const std::string C::KeyLastUnlockedTree = "LastUnlockedTree_0";
const std::string C::Sep = " : ";

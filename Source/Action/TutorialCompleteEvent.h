#pragma once

#include "Platform/Core/Event.h"

// Raised when the first-run lesson is over; the spawn countdown starts on it.
class TutorialCompleteEvent : public Platform::Event<> {};

#pragma once

#include <exception>

// The exit code of a run that a failure ended: 2 for a script that cannot be played, as for options
// that cannot make a run; 1 for everything else, game faults included, whatever their type.
int FailureExitCode(const std::exception& error);

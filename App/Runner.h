#pragma once

#include "App/Options.h"

// Builds the scene and runs it; returns the process's exit code.
int Run(const Options& options);

#pragma once

#include "App/Options.h"

// Builds the scene and runs it; returns the process's exit code. The options' ad key moves on to
// the host: options.AdKey is empty from the start of the run on.
int Run(Options& options);

/*
 * Runs the scene unless option parsing yields an exit code, even 0.
 */
#include "App/Options.h"
#include "App/Runner.h"

int main(int argc, char** argv) {
    Options options;
    if (const auto exitCode = ParseOptions(argc, argv, options)) {
        return *exitCode;
    }
    return Run(options);
}

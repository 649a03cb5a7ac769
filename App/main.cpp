/*
 * Chooses the parser by the command line; both fill the same Options, which Run receives unless
 * the parser returned an exit code.
 */
#include "App/Options.h"
#include "App/Runner.h"
#include "App/SimulateOptions.h"

#include <iostream>

int main(int argc, char** argv) {
    Options options;
    const auto exitCode = AsksToSimulate(argc, argv)
                              ? ParseSimulateOptions(argc, argv, options, std::cout, std::cerr)
                              : ParseOptions(argc, argv, options);
    if (exitCode) {
        return *exitCode;
    }
    return Run(options);
}

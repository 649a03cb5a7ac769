/*
 * Tells script errors from other failures by the exception's dynamic type.
 */
#include "App/FailureExitCode.h"

#include "App/Options.h"
#include "Platform/Scripting/ScriptError.h"

int FailureExitCode(const std::exception& error) {
    return dynamic_cast<const Platform::ScriptError*>(&error) != nullptr ? RefusedOptionsExitCode : 1;
}

/*
 * Gives the device services one way to read variables, whatever stands behind it. An Environment
 * holds a lookup function, built by Process over getenv or by Fixed over a table it owns, and Get
 * passes names to it. Process takes no snapshot: each Get asks the process again.
 */
#include "Platform/Device/Environment.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace Platform {

namespace {

std::optional<std::string> ProcessVariable(std::string_view name) {
    // getenv needs a terminated string, which a string_view does not promise.
    const std::string key(name);
    const char* value = std::getenv(key.c_str());
    if (value == nullptr) {
        return std::nullopt;
    }
    return std::string(value);
}

std::optional<std::string> AccountHomeFolder() {
    const long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 4096);
    passwd entry{};
    passwd* found = nullptr;
    int error = 0;
    // The suggested size is only a hint; long entries need a larger buffer.
    while ((error = getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found)) == ERANGE &&
           buffer.size() < (1u << 20)) {
        // Doubling stops once a try with at least 1 MiB has failed, so the loop ends even if
        // ERANGE persists.
        buffer.resize(buffer.size() * 2);
    }
    // getpwuid_r reports an account without an entry as error 0 with a null result, so both are
    // tested.
    if (error != 0 || found == nullptr || found->pw_dir == nullptr || found->pw_dir[0] == '\0') {
        return std::nullopt;
    }
    return std::string(found->pw_dir);
}

} // namespace

Environment::Environment(Lookup lookup) : _lookup(std::move(lookup)) {}

Environment Environment::Process() {
    return Environment([](std::string_view name) -> std::optional<std::string> {
        std::optional<std::string> value = ProcessVariable(name);
        if (name == "HOME" && (!value || value->empty())) {
            return AccountHomeFolder();
        }
        return value;
    });
}

Environment Environment::Fixed(Table variables) {
    return Environment(
        [variables = std::move(variables)](std::string_view name) -> std::optional<std::string> {
            const auto found = variables.find(name);
            if (found == variables.end()) {
                return std::nullopt;
            }
            return found->second;
        });
}

std::optional<std::string> Environment::Get(std::string_view name) const {
    // An Environment made from an empty function behaves as if no variable were set.
    if (!_lookup) {
        return std::nullopt;
    }
    std::optional<std::string> value = _lookup(name);
    if (value && value->empty()) {
        return std::nullopt;
    }
    return value;
}

} // namespace Platform

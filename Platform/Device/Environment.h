#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

// Where the device services read environment variables: the process environment in the game, a
// fixed table in tests so that they never touch the process-wide one.
class Environment {
public:
    using Lookup = std::function<std::optional<std::string>(std::string_view name)>;
    using Table = std::map<std::string, std::string, std::less<>>;

    explicit Environment(Lookup lookup);

    // The process environment. HOME, when unset or empty, falls back to the account's home folder
    // in the password database, as a shell would find it.
    static Environment Process();
    // Only the variables in `variables` are set.
    static Environment Fixed(Table variables);

    // The variable's value; nothing when it is unset or empty. An empty locale or folder variable
    // means the same as an unset one, so callers need not tell them apart.
    std::optional<std::string> Get(std::string_view name) const;

private:
    Lookup _lookup;
};

} // namespace Platform

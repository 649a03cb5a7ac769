#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// Reports what goes wrong in OpenAL without flooding the log: a fault that repeats every frame is
// written once, with the call that met it.
class OpenAlErrorLog {
public:
    // Whether the AL calls since the last check went well; an error is logged as a warning naming
    // `call`, the first time that call fails.
    bool Check(std::string_view call);
    // Logs `text` as a warning the first time `key` is given.
    void WarnOnce(std::string_view key, std::string_view text);

private:
    std::vector<std::string> _said;
};

} // namespace Platform

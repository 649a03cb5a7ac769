#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace Platform {

// Why files cannot be put into `folder`, as the end of a sentence that names it: "does not exist",
// "is a file, not a folder"; nothing when it is a folder (or a link to one).
std::optional<std::string> WhyNotAFolder(const std::filesystem::path& folder);

} // namespace Platform

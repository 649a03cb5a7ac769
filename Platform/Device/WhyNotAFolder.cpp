#include "Platform/Device/WhyNotAFolder.h"

#include <system_error>

namespace Platform {

std::optional<std::string> WhyNotAFolder(const std::filesystem::path& folder) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(folder, error);
    switch (status.type()) {
    case std::filesystem::file_type::directory:
        return std::nullopt;
    case std::filesystem::file_type::not_found:
        return "does not exist";
    case std::filesystem::file_type::regular:
        return "is a file, not a folder";
    case std::filesystem::file_type::none:
        // Not even looked at, such as behind a folder without permission to search it.
        return "cannot be looked at: " + error.message();
    default:
        return "is not a folder";
    }
}

} // namespace Platform

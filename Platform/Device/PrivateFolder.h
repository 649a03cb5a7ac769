#pragma once

#include <filesystem>
#include <system_error>

namespace Platform {

// Makes `folder` as create_directories does, but the folder itself only its owner may read (0700,
// less the umask): the data folder holds the save, and the log copies every saved record. The
// folders on its way get the usual permissions; a folder already there is left as it is. Returns
// true when it made the folder; sets `error` (not_a_directory for a file in its place) on failure.
bool MakePrivateFolder(const std::filesystem::path& folder, std::error_code& error);

} // namespace Platform

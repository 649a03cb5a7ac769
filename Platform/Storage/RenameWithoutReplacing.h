#pragma once

#include <filesystem>

namespace Platform {

// Gives `from` the name `to` unless a file of that name exists, atomically: another process that
// made `to` first keeps its file. Returns false, leaving `from` where it is, when `to` exists;
// sets errno and returns false on any other failure too, so callers look at errno == EEXIST.
bool RenameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to);

} // namespace Platform

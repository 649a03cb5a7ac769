#pragma once

#include <filesystem>

namespace Platform {

// Gives `from` the name `to` unless a file of that name exists, atomically: another process that
// made `to` first keeps its file. Returns false, leaving `from` where it is, when `to` exists;
// sets errno and returns false on any other failure too, so callers look at errno == EEXIST.
// Through renameat2 where the system has it, else through RenameOverPlaceholder.
bool RenameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to);

// The same for systems without renameat2 (Emscripten's): `to` is claimed with an empty file that
// only one process can create, then `from` is renamed over it. Between the two steps the name
// holds an empty file.
bool RenameOverPlaceholder(const std::filesystem::path& from, const std::filesystem::path& to);

} // namespace Platform

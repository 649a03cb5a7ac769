#pragma once

#include <filesystem>

namespace Platform {

// One game at a time per data folder: two games on one save would both credit the offline gold,
// and the last one to quit would overwrite the other's progress. The lock is advisory (flock) on a
// file beside the store and is held while the object lives; the system drops it when the process
// ends, however it ends.
class DataFolderLock {
public:
    static constexpr const char* FileName = "grove.lock";

    // Creates the folder if needed (its owner's alone: MakePrivateFolder), then takes the lock
    // without waiting. Throws GameError with "Grove is already running with the data folder DIR"
    // when another process holds it, and with the reason when the lock file cannot be made or
    // opened: a symbolic link in its place is refused, never followed.
    explicit DataFolderLock(const std::filesystem::path& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    const std::filesystem::path& Folder() const { return _folder; }

private:
    std::filesystem::path _folder;
    int _descriptor = -1;
};

} // namespace Platform

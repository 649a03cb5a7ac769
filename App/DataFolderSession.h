#pragma once

#include "Platform/Device/DataFolderLock.h"

#include <filesystem>

// What a run holds in its data folder before the store is opened there, and until after the store
// is closed: the lock that keeps a second game out, and the log file. A player's console stays
// quiet; `verbose` shows the log there too.
class DataFolderSession {
public:
    // Throws GameError, having written nothing, when another game holds the folder.
    DataFolderSession(const std::filesystem::path& folder, bool verbose);
    ~DataFolderSession();
    DataFolderSession(const DataFolderSession&) = delete;
    DataFolderSession& operator=(const DataFolderSession&) = delete;

private:
    Platform::DataFolderLock _lock;
};

#include "App/DataFolderSession.h"

#include "Platform/Core/Log.h"
#include "Platform/Storage/PreferenceStore.h"

#include <iostream>

DataFolderSession::DataFolderSession(const std::filesystem::path& folder, bool verbose) : _lock(folder) {
    Platform::Log::SetConsoleEnabled(verbose);
    const std::filesystem::path logFile = folder / Platform::Log::FileName;
    if (const auto failure = Platform::Log::OpenFile(logFile)) {
        // Not a reason to stop the game, but the player should know where the diagnostics went.
        std::cerr << "grove: the log cannot be written to " << logFile.string() << ": " << *failure << '\n';
    }
    Platform::Log::Info("The game is saved in " + (folder / Platform::PreferenceStore::FileName).string() +
                        "; this log is " + logFile.string());
}

DataFolderSession::~DataFolderSession() {
    Platform::Log::CloseFile();
    // Whatever is written after the run should not vanish.
    Platform::Log::SetConsoleEnabled(true);
}

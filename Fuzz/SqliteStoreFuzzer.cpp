// The desktop's store file, prefs.sqlite3, whatever a crash, a disk or a hand left in it.
#include "Fuzz/Support/FuzzFolder.h"
#include "Fuzz/Support/QuietLog.h"
#include "Fuzz/Support/StoreRoundTrip.h"
#include "Platform/Storage/SqlitePreferencePersistence.h"

#include <cstddef>
#include <cstdint>

namespace {

const Fuzz::FuzzFolder& Folder() {
    static const Fuzz::FuzzFolder folder;
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::CheckStoreKeepsWhatItWrites(Folder(), Platform::SqlitePreferencePersistence::FileName, {data, size},
                                      [](const std::filesystem::path& dataDir) {
                                          // Nothing else holds the file: no wait.
                                          return Platform::SqlitePreferencePersistence::Open(
                                              dataDir, std::chrono::milliseconds(0));
                                      });
    return 0;
}

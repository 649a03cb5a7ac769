// The store file of a build without SQLite (the WebAssembly one under Node), prefs.json, whatever a
// crash, a disk or a hand left in it.
#include "Fuzz/Support/FuzzFolder.h"
#include "Fuzz/Support/QuietLog.h"
#include "Fuzz/Support/StoreRoundTrip.h"
#include "Platform/Storage/FilePreferencePersistence.h"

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
    Fuzz::CheckStoreKeepsWhatItWrites(Folder(), Platform::FilePreferencePersistence::FileName, {data, size},
                                      [](const std::filesystem::path& dataDir) {
                                          return Platform::FilePreferencePersistence::Open(dataDir);
                                      });
    return 0;
}

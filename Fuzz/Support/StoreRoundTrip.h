#pragma once

#include "Fuzz/Support/FuzzCheck.h"
#include "Fuzz/Support/FuzzFolder.h"
#include "Platform/Core/GameError.h"
#include "Platform/Storage/PreferenceStore.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace Fuzz {

// The store file as a start finds it in the data folder: opened (a damaged file set aside, the store
// then empty), read, a save flushed into it, and opened again by the next start, which must find
// what it held with the save on top. `open` makes the persistence of the data folder.
template <class OpenPersistence>
void CheckStoreKeepsWhatItWrites(const FuzzFolder& folder, const std::string& fileName,
                                 std::span<const std::uint8_t> bytes, OpenPersistence open) {
    folder.Empty();
    folder.Write(fileName, bytes);
    std::vector<Platform::PreferenceEntry> expected;
    {
        const auto store = Platform::PreferenceStore::OpenWith(open(folder.Path()));
        store->SetString("PlayerData_01", "{\"TreeData\":[]}");
        store->SetInt("NumTimesPlayed", 3);
        Check(store->Flush(), "a store that a damaged file left unable to save");
        expected = store->Entries();
    }
    const auto reopened = Platform::PreferenceStore::OpenWith(open(folder.Path()));
    Check(reopened->Entries() == expected, "the next start does not find what the store saved");
}

} // namespace Fuzz

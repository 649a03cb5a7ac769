#pragma once

#include <filesystem>

// The store's own pictures: the padlock over a row that is still locked (StoreLock.png) and the
// row's rounded background (StoreRow.png, nine-sliced with Border [20, 20, 20, 20]). Its buttons
// wear the shared RoundedButton.
void WriteStoreSprites(const std::filesystem::path& out);

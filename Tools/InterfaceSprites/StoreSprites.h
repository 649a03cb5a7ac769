#pragma once

#include <filesystem>

// The store's own pictures: the padlock over a row that is still locked, the row's rounded
// background and the white faces of its three buttons, which their images tint. Written into
// `out` as StoreLock.png, StoreRow.png, StoreButtonFace.png, StoreBuyButtonFace.png and
// StoreCloseButtonFace.png.
void WriteStoreSprites(const std::filesystem::path& out);

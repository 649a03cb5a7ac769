#pragma once

#include <filesystem>

// The interface's nine-slice sprites and the settings' icons: RoundedButton.png, a white rounded
// button face that templates tint (leaf green, wood brown), Border [48, 48, 48, 48]; Panel.png, the
// cream rounded panel with its soft drop shadow behind every panel and toast, Border [64, 64, 64, 64];
// the settings gear and the music and sound icons of the settings' rows.
void WriteHudSprites(const std::filesystem::path& out);

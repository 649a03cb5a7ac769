#pragma once

#include <filesystem>

// The sprites of the boost button, the toasts and the settings: a white rounded button face that
// templates tint (leaf green, wood brown), the settings gear, the cream toast and settings panels
// with their soft shadows, and the music and sound icons of the settings' rows.
void WriteHudSprites(const std::filesystem::path& out);

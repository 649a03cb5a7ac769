/*
 * Validates asset paths and splits and joins them as plain text, without touching the disk.
 * CheckAsset and CheckFolder share CheckParts, which throws at the first broken rule and quotes
 * the caller's own text in the message. FolderOf and NameOf cut at the last '/', and Join puts the
 * two pieces back together.
 */
#include "Platform/Assets/AssetPath.h"

#include "Platform/Assets/AssetError.h"

namespace Platform {

namespace {

// Control characters (a NUL above all) would cut or garble the log line that shows the path.
std::string Printable(std::string_view path) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string shown;
    for (const char c : path) {
        // Unsigned, so that bytes from 0x80 up, as in UTF-8 text, do not turn negative and count
        // as control characters.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            shown += "\\x";
            // The high and low four bits give one hex digit each: a line feed, 0x0A, is shown as
            // \x0A.
            shown += digits[byte >> 4];
            shown += digits[byte & 0xF];
        } else {
            shown += c;
        }
    }
    return shown;
}

// The path must not be empty, since its first character is read at once; both callers see to that.
void CheckParts(std::string_view path, std::string_view shown) {
    const auto refuse = [&](std::string_view why) {
        throw AssetError("\"" + Printable(shown) + "\" is not a valid asset path: " + std::string(why));
    };
    if (path.front() == '/') {
        refuse("it must be relative to the asset folder");
    }
    if (path.find('\\') != std::string_view::npos) {
        refuse("parts are separated by '/'");
    }
    if (path.find('\0') != std::string_view::npos) {
        refuse("it contains a NUL character");
    }
    // Takes one part a round. For "Trees/" the second round starts at the very end, where substr
    // gives an empty part, so an asset path with a trailing '/' is refused.
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = path.find('/', start);
        const std::string_view part =
            path.substr(start, slash == std::string_view::npos ? path.npos : slash - start);
        if (part.empty()) {
            refuse("it has an empty part");
        }
        if (part == "." || part == "..") {
            refuse("it may not contain \".\" or \"..\" parts");
        }
        if (slash == std::string_view::npos) {
            break;
        }
        start = slash + 1;
    }
}

} // namespace

std::string AssetPath::CheckAsset(std::string_view path) {
    if (path.empty()) {
        throw AssetError("An asset path cannot be empty");
    }
    CheckParts(path, path);
    return std::string(path);
}

std::string AssetPath::CheckFolder(std::string_view folder) {
    const std::string_view shown = folder;
    if (folder.ends_with('/')) {
        folder.remove_suffix(1);
        // A lone "/" is empty by now and would pass for the asset folder itself, so it is checked
        // as the absolute path it was, which throws. "Trees//" loses one '/' and is refused for
        // its empty last part.
        if (folder.empty()) {
            CheckParts("/", shown);
        }
    }
    if (folder.empty()) {
        return {};
    }
    CheckParts(folder, shown);
    return std::string(folder);
}

// The result points into the caller's characters and must not outlive them; the same holds for
// NameOf.
std::string_view AssetPath::FolderOf(std::string_view path) {
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
}

std::string_view AssetPath::NameOf(std::string_view path) {
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// An empty folder adds no '/', because a leading one would make the path absolute.
std::string AssetPath::Join(std::string_view folder, std::string_view name) {
    return folder.empty() ? std::string(name) : std::string(folder) + "/" + std::string(name);
}

} // namespace Platform

/*
 * Checks the include lines of the .h and .cpp files under Platform/ against a ranked list of
 * folders. Faults drives it: ReadIncludes walks the tree, reports what a single line can show, and
 * returns the includes between platform files as pairs of folders. CheckOrder then compares the
 * two ranks of each pair, and CheckCycles searches the pairs as a graph. All of them append to one
 * list, so line faults come first, then unlisted folders, order faults and circles.
 */
#include "Tests/Platform/Layers/IncludeLayers.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <utility>

namespace LayerTests {

namespace {

const std::string PlatformPrefix = "Platform/";

bool IsSource(const std::filesystem::path& file) {
    const std::string extension = file.extension().string();
    return extension == ".h" || extension == ".cpp";
}

// Directory iteration has no specified order; the sort keeps the order of faults, and the include
// a circle names, the same on every run. The paths use forward slashes on every system, as the
// patterns and FolderOf need. A missing folder makes the iterator throw.
std::vector<std::string> SortedSources(const std::filesystem::path& platform) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(platform)) {
        if (entry.is_regular_file() && IsSource(entry.path())) {
            files.push_back(PlatformPrefix + entry.path().lexically_relative(platform).generic_string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// GL ES, OpenAL and the native backend: a library of their own that a portable build leaves out.
bool IsNative(const std::string& platformPath) {
    // Gl counts only before a capital: Platform/Render/GlTexture.h is native,
    // Platform/Render/Glow.h would not be. Backends/Headless stays portable.
    static const std::regex native(
        R"re(^Platform/(Backends/Sdl/|Backends/Web/|[A-Za-z]+/(Gl[A-Z]|OpenAl)))re");
    return std::regex_search(platformPath, native);
}

bool IsNativeLibraryHeader(const std::string& header) {
    // Matches by library folder, as in GLES3/gl3.h, or by a name that starts with SDL.
    static const std::regex native(R"re(^(GLES[23]?|EGL|AL|SDL2)/|^SDL)re");
    return std::regex_search(header, native);
}

} // namespace

IncludeLayers::IncludeLayers(std::vector<Layer> layers) : _layers(std::move(layers)) {
    // Walks _layers because the parameter has been moved from. A folder listed twice keeps its
    // first rank, since emplace does not overwrite.
    for (std::size_t rank = 0; rank < _layers.size(); ++rank) {
        for (const std::string& folder : _layers[rank].Folders) {
            _rank.emplace(folder, rank);
        }
    }
}

// Ranks run from 0 for Scripting to 8 for Core; the bare true sets Apart for the backends.
IncludeLayers IncludeLayers::Platform() {
    return IncludeLayers({{{"Scripting"}},
                          {{"Host"}},
                          {{"Backends/Sdl", "Backends/Web", "Backends/Headless"}, true},
                          {{"Ads"}},
                          {{"Input"}},
                          {{"Ui", "Effects"}},
                          {{"Render", "Audio", "Physics"}},
                          {{"Assets", "Storage", "Device"}},
                          {{"Core"}}});
}

// The path must start with "Platform/": the prefix is cut off by length, not checked.
std::string IncludeLayers::FolderOf(const std::string& platformPath) {
    const std::string inside = platformPath.substr(PlatformPrefix.size());
    const std::size_t first = inside.find('/');
    if (first == std::string::npos) {
        return {};
    }
    std::string folder = inside.substr(0, first);
    // Each backend is a folder of its own: in Backends/Sdl/A.h the second slash is at 12, which
    // gives Backends/Sdl. A file directly in Backends gives just Backends, which Platform() does
    // not list.
    if (folder == "Backends") {
        const std::size_t second = inside.find('/', first + 1);
        if (second != std::string::npos) {
            folder = inside.substr(0, second);
        }
    }
    return folder;
}

std::vector<IncludeLayers::Include> IncludeLayers::ReadIncludes(const std::filesystem::path& root,
                                                                std::vector<std::string>& faults) const {
    static const std::regex includeLine(R"re(^\s*#\s*include\s*"([^"]+)")re");
    static const std::regex systemIncludeLine(R"re(^\s*#\s*include\s*<([^>]+)>)re");
    std::vector<Include> includes;
    // A set, so that an unlisted folder is reported once however many files it holds.
    std::set<std::string> unknown;
    for (const std::string& file : SortedSources(root / "Platform")) {
        const std::string from = FolderOf(file);
        if (!_rank.contains(from)) {
            unknown.insert(from.empty() ? file : PlatformPrefix + from);
        }
        std::ifstream input(root / file);
        std::string line;
        for (int number = 1; std::getline(input, line); ++number) {
            std::smatch match;
            const std::string where = file + ":" + std::to_string(number);
            if (std::regex_search(line, match, systemIncludeLine)) {
                if (!IsNative(file) && IsNativeLibraryHeader(match[1])) {
                    faults.push_back(where + ": includes <" + match[1].str() +
                                     ">: portable code reaches no native library");
                }
                continue;
            }
            if (!std::regex_search(line, match, includeLine)) {
                continue;
            }
            const std::string target = match[1];
            if (!IsNative(file) && IsNative(target)) {
                faults.push_back(where + ": includes " + target + ": portable code includes no native code");
            }
            // Quoted targets that belong to neither the game nor the platform pass without a
            // check.
            if (target.starts_with("Source/") || target.starts_with("App/")) {
                faults.push_back(where + ": includes " + target + ": the platform never includes the game");
            } else if (target.starts_with(PlatformPrefix)) {
                includes.push_back({from, FolderOf(target), where + ": includes " + target});
            }
        }
    }
    for (const std::string& folder : unknown) {
        faults.push_back(folder + ": a folder that no layer lists");
    }
    return includes;
}

void IncludeLayers::CheckOrder(const Include& include, std::vector<std::string>& faults) const {
    const auto from = _rank.find(include.From);
    const auto to = _rank.find(include.To);
    // ReadIncludes has already reported an unlisted From, so its includes add no further fault
    // here.
    if (from == _rank.end() || include.From == include.To) {
        return;
    }
    if (to == _rank.end()) {
        faults.push_back(include.Where + ", a folder that no layer lists");
    } else if (to->second < from->second) {
        // Core has rank 8 and Render 6, so Core including Render gives 6 < 8 and this fault.
        faults.push_back(include.Where + ": " + include.From + " is below " + include.To);
    } else if (to->second == from->second && _layers[from->second].Apart) {
        faults.push_back(include.Where + ": " + include.From + " and " + include.To + " stand apart");
    }
}

void IncludeLayers::CheckCycles(const std::vector<Include>& includes, std::vector<std::string>& faults) {
    // The first include that makes each edge between two folders: what a fault names.
    std::map<std::string, std::map<std::string, std::string>> edges;
    for (const Include& include : includes) {
        // Without this test, files of one folder that include each other would count as a circle.
        if (include.From != include.To) {
            edges[include.From].emplace(include.To, include.Where);
        }
    }
    // Depth first from every folder; an edge back to a folder on the path closes a circle.
    static const std::map<std::string, std::string> NoEdges;
    std::set<std::string> done;
    std::set<std::vector<std::string>> reported;
    std::vector<std::string> path;
    const std::function<void(const std::string&)> visit = [&](const std::string& folder) {
        path.push_back(folder);
        const auto out = edges.find(folder);
        // A folder that is only ever included has no key in edges; find, unlike operator[], adds
        // none while the outer loop walks the map.
        for (const auto& [next, where] : out != edges.end() ? out->second : NoEdges) {
            const auto onPath = std::find(path.begin(), path.end(), next);
            if (onPath != path.end()) {
                std::vector<std::string> circle(onPath, path.end());
                // Starts the circle at its smallest name, so the text does not depend on where the
                // search entered it.
                std::rotate(circle.begin(), std::min_element(circle.begin(), circle.end()), circle.end());
                if (!reported.insert(circle).second) {
                    continue;
                }
                std::string text = "a circle of includes:";
                for (std::size_t i = 0; i < circle.size(); ++i) {
                    const std::string& to = circle[(i + 1) % circle.size()];
                    text += " " + circle[i] + " -> " + to + " (" + edges.at(circle[i]).at(to) + ")";
                }
                faults.push_back(text);
            } else if (!done.contains(next)) {
                visit(next);
            }
        }
        path.pop_back();
        // A finished folder is not entered again. Some circle is still found whenever one exists,
        // but not necessarily each one.
        done.insert(folder);
    };
    for (const auto& [folder, targets] : edges) {
        if (!done.contains(folder)) {
            visit(folder);
        }
    }
}

std::vector<std::string> IncludeLayers::Faults(const std::filesystem::path& root) const {
    std::vector<std::string> faults;
    const std::vector<Include> includes = ReadIncludes(root, faults);
    for (const Include& include : includes) {
        CheckOrder(include, faults);
    }
    CheckCycles(includes, faults);
    return faults;
}

} // namespace LayerTests

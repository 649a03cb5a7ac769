#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace LayerTests {

// Reads the #include lines of Platform/ and checks them against the platform's layers: a folder
// includes only folders of the layers below its own, folders of one layer may include each other
// unless the layer says they stand apart (the backends), and no set of folders includes itself in
// a circle. Portable code (all but the GL ES and OpenAL files and the native backends) includes
// neither native code nor a native library's headers. Every fault is named with its file and line.
class IncludeLayers {
public:
    struct Layer {
        std::vector<std::string> Folders;
        // Its folders never include each other: each can be left out of a build.
        bool Apart = false;
    };

    // From the top layer down.
    explicit IncludeLayers(std::vector<Layer> layers);
    // The platform's own order.
    static IncludeLayers Platform();

    // One line per fault: "Platform/Core/A.h:3: ..."; empty when the tree keeps its layers.
    std::vector<std::string> Faults(const std::filesystem::path& root) const;

private:
    struct Include {
        std::string From;
        std::string To;
        std::string Where;
    };

    // "Core", "Backends/Sdl"; empty for a file directly under Platform/.
    static std::string FolderOf(const std::string& platformPath);
    std::vector<Include> ReadIncludes(const std::filesystem::path& root,
                                      std::vector<std::string>& faults) const;
    void CheckOrder(const Include& include, std::vector<std::string>& faults) const;
    static void CheckCycles(const std::vector<Include>& includes, std::vector<std::string>& faults);

    std::vector<Layer> _layers;
    // Folder to the index of its layer, 0 at the top.
    std::map<std::string, std::size_t> _rank;
};

} // namespace LayerTests

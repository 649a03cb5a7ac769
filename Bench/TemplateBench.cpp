/*
 * Measures loading a small object template from disk and copying it into a running scene, counting
 * allocations beside the time. Both benchmarks read the same generated prefab and notes file from
 * a temporary folder, through a registry that maps JSON names to the component types here. One
 * makes a new loader in every iteration, while the other loads once and then instantiates the same
 * root repeatedly. A load that fails or comes out incomplete ends as an error, not as a fast
 * figure.
 */
#include "Bench/Support/AllocationCounter.h"
#include "Platform/Assets/AssetLoader.h"
#include "Platform/Assets/ComponentRegistry.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Ref.h"
#include "Platform/Scripting/HeadlessPlayer.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// A template the size of a board tree object: 10 objects (a root, three children with two
// grandchildren each), each with the same 4 components: numbers, text, references into the
// template and an asset reference.
constexpr int ObjectCount = 10;
// HasExpectedShape expects 10 * 4 = 40 components in all, so this changes together with the list
// in Components.
constexpr int ComponentsPerObject = 4;

struct Motion : Platform::ComponentOf<Motion> {
    float Speed = 0;
    int Steps = 0;
    glm::vec3 Offset{0.0f};
};

struct Label : Platform::ComponentOf<Label> {
    std::string Text;
    bool Shown = false;
    glm::vec4 Colour{1.0f};
};

struct Link : Platform::ComponentOf<Link> {
    Platform::Ref<Platform::GameObject> Target;
    Platform::Ref<Motion> Mover;
    std::vector<int> Levels;
};

struct Look : Platform::ComponentOf<Look> {
    std::shared_ptr<Platform::TextAsset> Notes;
    double Weight = 0;
};

// The strings must match the type and field names written by Components, since they are all that
// ties the JSON to these members.
std::shared_ptr<Platform::ComponentRegistry> MakeRegistry() {
    auto registry = std::make_shared<Platform::ComponentRegistry>();
    registry->Register<Motion>("Motion")
        .Field("Speed", &Motion::Speed)
        .Field("Steps", &Motion::Steps)
        .Field("Offset", &Motion::Offset);
    registry->Register<Label>("Label")
        .Field("Text", &Label::Text)
        .Field("Shown", &Label::Shown)
        .Field("Colour", &Label::Colour);
    registry->Register<Link>("Link")
        .Field("Target", &Link::Target)
        .Field("Mover", &Link::Mover)
        .Field("Levels", &Link::Levels);
    registry->Register<Look>("Look").Field("Notes", &Look::Notes).Field("Weight", &Look::Weight);
    return registry;
}

// The same four components for every object, differing only in where Link points. The target goes
// in unescaped between the quotes that end one raw string and start the next, so it must hold no
// quote or backslash.
std::string Components(const std::string& target) {
    return R"([
      { "type": "Motion", "Speed": 1.5, "Steps": 4, "Offset": [0, 1, 0] },
      { "type": "Label", "Text": "Tree", "Shown": true, "Colour": [1, 0.8, 0.2, 1] },
      { "type": "Link", "Target": ")" +
           target + R"(", "Mover": "#", "Levels": [1, 2, 3] },
      { "type": "Look", "Notes": "@Bench/Notes", "Weight": 2.5 }
    ])";
}

// Builds 1 root + 3 parts + 3 * 2 leaves = 10 objects. The links run both ways through the tree:
// the root points at Part2/Leaf0, Part0 at its own Leaf1, and the leaves of Part0 back at Part0.
std::string TemplateJson() {
    std::string children;
    for (int child = 0; child < 3; ++child) {
        const std::string name = "Part" + std::to_string(child);
        std::string grandchildren;
        for (int grandchild = 0; grandchild < 2; ++grandchild) {
            grandchildren += std::string(grandchild > 0 ? "," : "") + R"({ "name": "Leaf)" +
                             std::to_string(grandchild) + R"(", "position": [0, 1, 0], "components": )" +
                             Components("#" + name) + " }";
        }
        children += std::string(child > 0 ? "," : "") + R"({ "name": ")" + name +
                    R"(", "position": [1, 0, 0], "rotation": [0, 90, 0], "components": )" +
                    Components("#" + name + "/Leaf1") + R"(, "children": [)" + grandchildren + "] }";
    }
    return R"({ "tag": "Tree", "components": )" + Components("#Part2/Leaf0") + R"(, "children": [)" +
           children + "] }";
}

// The asset folder of the benchmark, made once and removed at exit.
class BenchAssets {
public:
    // The process id keeps runs going on at the same time out of each other's folder.
    BenchAssets()
        : _root(std::filesystem::temp_directory_path() /
                ("grove-template-bench-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(_root / "Bench");
        // The temporary stream closes at the end of the statement, so the text is written out
        // before a loader can ask for it.
        std::ofstream(_root / "Bench" / "Tree.prefab.json") << TemplateJson();
        std::ofstream(_root / "Bench" / "Notes.txt") << "A tree of ten objects.\n";
    }
    ~BenchAssets() {
        // With an error code, a failed removal is dropped instead of throwing out of a destructor,
        // which would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(_root, ignored);
    }
    const std::filesystem::path& Root() const { return _root; }

private:
    std::filesystem::path _root;
};

const BenchAssets& Assets() {
    static BenchAssets assets;
    return assets;
}

bool HasExpectedShape(const Platform::Template& loaded) {
    int objects = 0;
    int components = 0;
    const auto count = [&](const auto& self, const Platform::GameObject& object) -> void {
        ++objects;
        components += static_cast<int>(object.Components().size());
        for (const auto& child : object.Children()) {
            self(self, *child);
        }
    };
    count(count, loaded.Root());
    return objects == ObjectCount && components == ObjectCount * ComponentsPerObject;
}

// Reading and building the template with a fresh loader each time: nothing comes from a cache.
void LoadTemplate(benchmark::State& state) {
    Platform::Log::SetConsoleEnabled(false);
    const auto registry = MakeRegistry();
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t before = AllocationCount();
        Platform::AssetLoader loader(Assets().Root(), registry,
                                     Platform::AssetLoader::DecodeMode::HeaderOnly);
        auto loaded = loader.Load<Platform::Template>("Bench/Tree");
        // The count closes before the shape check and the teardown, so neither adds to it.
        allocations += AllocationCount() - before;
        if (!loaded || !HasExpectedShape(*loaded)) {
            state.SkipWithError(("the template did not load: " + loader.LastError()).c_str());
            return;
        }
        benchmark::DoNotOptimize(loaded.get());
    }
    state.counters["allocations_per_load"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}

// A live copy in a started scene: the deep copy, the re-pointing of references, and each copied
// component's creation. Copies are destroyed in batches outside the timing.
void InstantiateTemplate(benchmark::State& state) {
    Platform::Log::SetConsoleEnabled(false);
    Platform::AssetLoader loader(Assets().Root(), MakeRegistry(),
                                 Platform::AssetLoader::DecodeMode::HeaderOnly);
    auto loaded = loader.Load<Platform::Template>("Bench/Tree");
    if (!loaded || !HasExpectedShape(*loaded)) {
        state.SkipWithError(("the template did not load: " + loader.LastError()).c_str());
        return;
    }
    Platform::HeadlessPlayer player({.LocalTimeTicks = 0});
    Platform::Scene& scene = player.Scene();
    player.Start();

    constexpr int Batch = 256;
    std::vector<Platform::GameObject*> copies;
    // Room for a full batch up front, so that push_back never reallocates inside the timed loop.
    copies.reserve(Batch);
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t before = AllocationCount();
        // The quaternion takes w first, so this is no rotation.
        Platform::GameObject& copy =
            scene.Instantiate(loaded->Root(), glm::vec3(1, 0, 1), glm::quat(1, 0, 0, 0));
        allocations += AllocationCount() - before;
        copies.push_back(&copy);
        if (copies.size() == Batch) {
            state.PauseTiming();
            // The root's Link was written as #Part2/Leaf0, so in a right copy it leads to the
            // copy's own leaf; one still leading into the template would differ from what
            // FindChild returns.
            const Link* link = copies.back()->GetComponent<Link>();
            if (link == nullptr || link->Target.Get() != copies.back()->FindChild("Part2/Leaf0")) {
                state.SkipWithError("the copy's references do not point into the copy");
            }
            for (Platform::GameObject* made : copies) {
                scene.Destroy(*made);
            }
            player.Step(1); // the destruction happens at the end of a frame
            // The pointers are dead after that frame, so the list is emptied before the next copy
            // goes in.
            copies.clear();
            state.ResumeTiming();
        }
    }
    // One iteration makes one copy. Dividing as doubles keeps the fraction: 1000 allocations in
    // 400 copies give 2.5, not 2.
    state.counters["allocations_per_copy"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}

BENCHMARK(LoadTemplate)->Unit(benchmark::kMicrosecond);
BENCHMARK(InstantiateTemplate)->Unit(benchmark::kMicrosecond);

} // namespace

// The pointer over a game-sized scene: 52 trees with sphere colliders on a ground box, a camera
// looking down at them, and a canvas of 60 widgets with a 25-row scroll view. A press and its
// release go through the widget hit test, then (when no widget takes them) the camera's ray over
// every collider: budget 5 us a press, no allocation. The contact pass over the same trees (bodies
// that report trees, not the ground) is measured too: no allocation per frame.
#include "Bench/Support/AllocationCounter.h"
#include "Bench/Support/Budget.h"
#include "Bench/Support/GameSizedCanvas.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Scene.h"
#include "Platform/Input/PointerDispatcher.h"
#include "Platform/Physics/BoxCollider.h"
#include "Platform/Physics/ContactBody.h"
#include "Platform/Physics/ContactPass.h"
#include "Platform/Physics/SphereCollider.h"
#include "Platform/Render/Camera.h"
#include "Platform/Scripting/HeadlessPlayer.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Canvas.h"

#include <array>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <optional>
#include <string>

namespace {

using Platform::Ui::RectTransform;

constexpr double PressBudgetMicroseconds = 5.0;
constexpr std::size_t WidgetCount = GameSizedCanvas::WidgetCount;
constexpr int TreeCount = 52;
constexpr int TreeLayer = 1;
constexpr int GroundLayer = 2;
// One run of many presses: its average is what the budget judges, so a cold first press weighs nothing.
constexpr int Presses = 40000;
constexpr int ContactFrames = 5000;

// Counts what the pointer gives a tree, so that the benchmark can check the press arrived.
class PressCounter : public Platform::ComponentOf<PressCounter> {
public:
    int Downs = 0;

protected:
    void OnPointerDown(const Platform::PointerEvent&) override { ++Downs; }
};

// A board of trees seen from above at an angle, under an interface: read-outs across the top, a
// bar of buttons along the bottom and a store panel over the top half with its list of rows.
class GameScene {
public:
    GameScene() : _player({.ScreenWidth = 540, .ScreenHeight = 960}), _scene(_player.Scene()) {
        MakeWorld();
        MakeInterface();
        _player.Start();
        // A first frame lays the canvas out and lets every list reach its size.
        _player.Step();
    }

    Platform::Scene& Scene() { return _scene; }
    Platform::PointerDispatcher& Pointer() { return _player.Host().Pointer(); }
    Platform::ContactPass& Contacts() { return _player.Host().Contacts(); }
    Platform::Ui::Canvas& Canvas() { return _ui->Canvas(); }
    Platform::Ui::Button& Row(int index) { return _ui->Row(index); }
    Platform::GameObject& Tree(int index) { return *_trees[static_cast<std::size_t>(index)]; }
    Platform::GameObject& Ground() { return *_ground; }

    glm::vec2 ScreenPointOf(const glm::vec3& world) const {
        return glm::vec2(_camera->WorldToScreenPoint(world));
    }
    static glm::vec2 CentreOf(const Platform::Component& component) {
        return GameSizedCanvas::CentreOf(component);
    }

private:
    void MakeWorld() {
        Platform::GameObject& camera = _scene.CreateObject("Camera");
        camera.SetTag("MainCamera");
        camera.SetPosition({0.0f, 9.0f, -9.0f});
        camera.SetRotation(glm::angleAxis(glm::radians(50.0f), glm::vec3(1, 0, 0)));
        _camera = &camera.AddComponent<Platform::Camera>();

        _ground = &_scene.CreateObject("Ground");
        _ground->SetPosition({0.0f, -0.5f, 0.0f});
        auto& ground = _ground->AddComponent<Platform::BoxCollider>();
        ground.SetSize({11.0f, 1.0f, 11.0f});
        ground.SetLayer(GroundLayer);

        // Two trees to a slot of a 5 x 5 board, and two more, near enough to touch their neighbours.
        for (int i = 0; i < TreeCount; ++i) {
            Platform::GameObject& tree = _scene.CreateObject("Tree");
            const int slot = i % 25;
            const float lift = i < 25 ? 0.5f : (i < 50 ? 1.4f : 2.3f);
            tree.SetPosition({-4.0f + 2.0f * static_cast<float>(slot % 5), lift,
                              -4.0f + 2.0f * static_cast<float>(slot / 5)});
            auto& collider = tree.AddComponent<Platform::SphereCollider>();
            collider.SetRadius(0.5f);
            collider.SetLayer(TreeLayer);
            tree.AddComponent<Platform::ContactBody>().SetMask(Platform::LayerMask::Only(TreeLayer));
            tree.AddComponent<PressCounter>();
            _trees[static_cast<std::size_t>(i)] = &tree;
        }
    }

    // After the world, so that the objects are made in the same order as before.
    void MakeInterface() {
        _ui.emplace(_scene, StorePlacement{.AnchorMax = {1, 0.5f},
                                           .Position = {0, 120},
                                           .Size = {-80, -240},
                                           .ListPosition = {0, 100},
                                           .ListSize = {-40, -220}});
    }

    Platform::HeadlessPlayer _player;
    Platform::Scene& _scene;
    Platform::Camera* _camera = nullptr;
    Platform::GameObject* _ground = nullptr;
    std::array<Platform::GameObject*, TreeCount> _trees{};
    std::optional<GameSizedCanvas> _ui;
};

// Presses and releases, in turn, on a row of the store's list, on a tree stacked on the front row, on the
// ground beside the board and past the ground's far corner; each must reach what lies there.
void PointerPress(benchmark::State& state) {
    Platform::Log::SetConsoleEnabled(false);
    GameScene game;
    if (game.Canvas().Items().size() != WidgetCount) {
        state.SkipWithError(("the canvas has " + std::to_string(game.Canvas().Items().size()) +
                             " widgets, not " + std::to_string(WidgetCount))
                                .c_str());
        return;
    }
    struct Press {
        glm::vec2 Point;
        // The object of the widget that receives it, or of the collider.
        const Platform::GameObject* Widget;
        const Platform::GameObject* Object;
    };
    const std::array<Press, 4> presses{{
        {GameScene::CentreOf(game.Row(1)), &game.Row(1).GameObject(), nullptr},
        {game.ScreenPointOf(game.Tree(27).Position()), nullptr, &game.Tree(27)},
        {{5.0f, 40.0f}, nullptr, &game.Ground()},
        {{5.0f, 5.0f}, nullptr, nullptr},
    }};
    Platform::PointerDispatcher& pointer = game.Pointer();
    // Every kind once before measuring: the tree's components must hear their press.
    for (const Press& press : presses) {
        pointer.Take({Platform::PlatformEvent::Kind::PointerDown, press.Point});
        pointer.Take({Platform::PlatformEvent::Kind::PointerUp, press.Point});
        pointer.Dispatch(game.Scene());
    }
    const bool treeHeard = game.Tree(27).GetComponent<PressCounter>()->Downs == 1;
    std::uint64_t allocations = 0;
    std::size_t turn = 0;
    bool wrong = false;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const Press& press = presses[turn++ % presses.size()];
        const std::uint64_t before = AllocationCount();
        pointer.Take({Platform::PlatformEvent::Kind::PointerDown, press.Point});
        pointer.Dispatch(game.Scene());
        const Platform::GameObject* widget =
            pointer.Widget() != nullptr ? &pointer.Widget()->GameObject() : nullptr;
        wrong = wrong || widget != press.Widget || pointer.Object() != press.Object;
        pointer.Take({Platform::PlatformEvent::Kind::PointerUp, press.Point});
        pointer.Dispatch(game.Scene());
        allocations += AllocationCount() - before;
    }
    const double microseconds =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() /
        static_cast<double>(state.iterations());
    state.counters["allocations_per_press"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    if (wrong || !treeHeard) {
        state.SkipWithError("a press reached the wrong target");
    } else {
        CheckBudget(state, microseconds, PressBudgetMicroseconds, allocations, "a press and release");
    }
}

// One frame's contact pass over the board, trees touching the trees above them, with nothing
// changing: the steady state of a running game.
void ContactPassFrame(benchmark::State& state) {
    Platform::Log::SetConsoleEnabled(false);
    GameScene game;
    const std::size_t contacts = game.Contacts().ContactCount();
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t before = AllocationCount();
        game.Contacts().Dispatch(game.Scene());
        allocations += AllocationCount() - before;
    }
    state.counters["contacts"] = benchmark::Counter(static_cast<double>(contacts));
    state.counters["allocations_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    if (contacts == 0 || game.Contacts().ContactCount() != contacts) {
        state.SkipWithError("the trees stacked on each other should touch, and keep touching");
    } else {
        CheckNoAllocations(state, allocations, "the contact pass");
    }
}

BENCHMARK(PointerPress)->Iterations(Presses)->Unit(benchmark::kNanosecond);
BENCHMARK(ContactPassFrame)->Iterations(ContactFrames)->Unit(benchmark::kMicrosecond);

} // namespace

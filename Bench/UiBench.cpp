// The interface on a game-sized canvas of 60 widgets (read-outs, a bar of buttons, a store panel
// with a scroll view of 25 rows): laying it all out again after one change (budget 20 us), and the
// hit test that the pointer dispatch makes for a press. Neither allocates once warm.
#include "Bench/Support/AllocationCounter.h"
#include "Bench/Support/Budget.h"
#include "Bench/Support/GameSizedCanvas.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Scene.h"
#include "Platform/Scripting/HeadlessPlayer.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Canvas.h"
#include "Platform/Ui/RectTransform.h"

#include <array>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <string>

namespace {

using Platform::Ui::RectTransform;

constexpr double LayoutBudgetMicroseconds = 20.0;
constexpr std::size_t WidgetCount = GameSizedCanvas::WidgetCount;

// The game-sized canvas with its store over the whole of a phone-sized screen.
class GameCanvas {
public:
    GameCanvas()
        : _player({.ScreenWidth = 540, .ScreenHeight = 960}),
          _ui(_player.Scene(), {.AnchorMax = {1, 1},
                                .Position = {0, 0},
                                .Size = {-80, -480},
                                .ListPosition = {0, 80},
                                .ListSize = {-40, -200}}) {
        _player.Start();
    }

    Platform::Ui::Canvas& Canvas() { return _ui.Canvas(); }
    RectTransform& Close() { return _ui.Close(); }
    Platform::Ui::Button& Row(int index) { return _ui.Row(index); }
    Platform::Ui::Button& BottomButton(int index) { return _ui.BottomButton(index); }
    glm::vec2 CentreOf(const Platform::Component& component) { return GameSizedCanvas::CentreOf(component); }

private:
    Platform::HeadlessPlayer _player;
    GameSizedCanvas _ui;
};

void CanvasLayoutAfterAChange(benchmark::State& state) {
    Platform::Log::SetConsoleEnabled(false);
    GameCanvas ui;
    if (ui.Canvas().Items().size() != WidgetCount) {
        state.SkipWithError(("the canvas has " + std::to_string(ui.Canvas().Items().size()) +
                             " widgets, not " + std::to_string(WidgetCount))
                                .c_str());
        return;
    }
    const std::uint64_t layoutsBefore = ui.Canvas().LayoutCount();
    std::uint64_t allocations = 0;
    float offset = 0.0f;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const std::uint64_t before = AllocationCount();
        offset = offset == 0.0f ? -10.0f : 0.0f;
        ui.Close().SetAnchoredPosition({-20 + offset, 20});
        ui.Canvas().UpdateLayout();
        allocations += AllocationCount() - before;
        benchmark::DoNotOptimize(ui.Canvas().Items().data());
    }
    const double microseconds =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() /
        static_cast<double>(state.iterations());
    state.counters["allocations_per_layout"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    if (ui.Canvas().LayoutCount() - layoutsBefore != static_cast<std::uint64_t>(state.iterations())) {
        state.SkipWithError("a change did not lay the canvas out exactly once");
    } else {
        CheckBudget(state, microseconds, LayoutBudgetMicroseconds, allocations, "a layout");
    }
}

// Presses on a row of the list, on a row below its viewport over the gap between two buttons (which
// the pointer must not find), on a button of the bottom bar and on the empty screen, in turn.
void CanvasHitTest(benchmark::State& state) {
    Platform::Log::SetConsoleEnabled(false);
    GameCanvas ui;
    struct Press {
        glm::vec2 Point;
        const Platform::Ui::PointerTarget* Expected;
    };
    const std::array<Press, 4> presses{{
        {ui.CentreOf(ui.Row(2)), &ui.Row(2)},
        {ui.CentreOf(ui.Row(6)), nullptr},
        {ui.CentreOf(ui.BottomButton(3)), &ui.BottomButton(3)},
        {{10, 500}, nullptr},
    }};
    std::uint64_t allocations = 0;
    std::size_t turn = 0;
    bool wrong = false;
    for (auto _ : state) {
        const Press& press = presses[turn++ % presses.size()];
        const std::uint64_t before = AllocationCount();
        const Platform::Ui::PointerTarget* hit = ui.Canvas().HitTest(press.Point);
        allocations += AllocationCount() - before;
        wrong = wrong || hit != press.Expected;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["allocations_per_press"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    if (wrong) {
        state.SkipWithError("a press found the wrong widget");
    } else {
        CheckNoAllocations(state, allocations, "hit tests");
    }
}

BENCHMARK(CanvasLayoutAfterAChange)->Unit(benchmark::kMicrosecond);
BENCHMARK(CanvasHitTest)->Unit(benchmark::kNanosecond);

} // namespace

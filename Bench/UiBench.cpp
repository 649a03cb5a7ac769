// The interface on a game-sized canvas of 60 widgets (read-outs, a bar of buttons, a store panel
// with a scroll view of 25 rows): laying it all out again after one change (budget 20 us), and the
// hit test that the pointer dispatch makes for a press. Neither allocates once warm.
#include "Bench/Support/AllocationCounter.h"
#include "Bench/Support/Budget.h"
#include "Platform/Backends/Headless/HeadlessPlayer.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Scene.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Canvas.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/RectTransform.h"
#include "Platform/Ui/ScrollView.h"
#include "Platform/Ui/Text.h"

#include <array>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <string>

namespace {

using Platform::Ui::RectTransform;

constexpr double LayoutBudgetMicroseconds = 20.0;
constexpr std::size_t WidgetCount = 60;
constexpr int RowCount = 25;

// The store's list, and the canvas around it, on a phone-sized screen.
class GameCanvas {
public:
    GameCanvas()
        : _player({.ScreenWidth = 540, .ScreenHeight = 960}),
          _canvas(_player.Scene().CreateObject("Interface").AddComponent<Platform::Ui::Canvas>()) {
        Platform::GameObject& root = _canvas.GameObject();
        RectTransform& top = Widget("Top", root, {0, 0}, {1, 0}, {0.5f, 0}, {0, 40}, {-80, 160});
        for (int i = 0; i < 4; ++i) {
            RectTransform& readout = Widget("Readout", top.GameObject(), {0.25f * i, 0}, {0.25f * (i + 1), 1},
                                            {0.5f, 0.5f}, {0, 0}, {-20, -20});
            readout.GameObject().AddComponent<Platform::Ui::Image>().SetRaycastTarget(false);
            Widget("Amount", readout.GameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})
                .GameObject()
                .AddComponent<Platform::Ui::Text>()
                .SetString("12 345");
            Widget("Coin", readout.GameObject(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {10, 0}, {64, 64})
                .GameObject()
                .AddComponent<Platform::Ui::Image>()
                .SetRaycastTarget(false);
        }
        RectTransform& bottom = Widget("Bottom", root, {0, 1}, {1, 1}, {0.5f, 1}, {0, -40}, {-80, 200});
        for (int i = 0; i < 4; ++i) {
            RectTransform& button = Widget("Button", bottom.GameObject(), {0.25f * i, 0}, {0.25f * i, 0},
                                           {0, 0}, {20, 20}, {200, 160});
            button.GameObject().AddComponent<Platform::Ui::Image>();
            _buttons[static_cast<std::size_t>(i)] = &button.GameObject().AddComponent<Platform::Ui::Button>();
            Widget("Label", button.GameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        }
        RectTransform& panel = Widget("Store", root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-80, -480});
        panel.GameObject().AddComponent<Platform::Ui::Image>();
        Widget("Title", panel.GameObject(), {0, 0}, {1, 0}, {0.5f, 0}, {0, 20}, {-40, 100});
        for (int i = 0; i < 8; ++i) {
            Widget("Tab", panel.GameObject(), {0.125f * i, 0}, {0.125f * (i + 1), 0}, {0.5f, 0}, {0, 130},
                   {-10, 60})
                .GameObject()
                .AddComponent<Platform::Ui::Image>();
        }
        _close = &Widget("Close", panel.GameObject(), {1, 0}, {1, 0}, {1, 0}, {-20, 20}, {140, 140});
        _close->GameObject().AddComponent<Platform::Ui::Button>();
        _list = &Widget("List", panel.GameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 80}, {-40, -200});
        auto& view = _list->GameObject().AddComponent<Platform::Ui::ScrollView>();
        RectTransform& content =
            Widget("Content", _list->GameObject(), {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 200.0f * RowCount});
        view.SetContent(&content);
        for (int i = 0; i < RowCount; ++i) {
            RectTransform& row =
                Widget("Row", content.GameObject(), {0, 0}, {1, 0}, {0.5f, 0}, {0, 200.0f * i}, {-20, 180});
            row.GameObject().AddComponent<Platform::Ui::Image>();
            _rows[static_cast<std::size_t>(i)] = &row.GameObject().AddComponent<Platform::Ui::Button>();
        }
        _player.Start();
    }

    Platform::Ui::Canvas& Canvas() { return _canvas; }
    RectTransform& Close() { return *_close; }
    Platform::Ui::Button& Row(int index) { return *_rows[static_cast<std::size_t>(index)]; }
    Platform::Ui::Button& BottomButton(int index) { return *_buttons[static_cast<std::size_t>(index)]; }
    glm::vec2 CentreOf(const Platform::Component& component) {
        const Platform::Ui::Rect rect = component.GameObject().GetComponent<RectTransform>()->ScreenRect();
        return (rect.Min + rect.Max) / 2.0f;
    }

private:
    RectTransform& Widget(const std::string& name, Platform::GameObject& parent, glm::vec2 anchorMin,
                          glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
        auto& transform = _player.Scene().CreateObject(name, &parent).AddComponent<RectTransform>();
        transform.SetAnchors(anchorMin, anchorMax);
        transform.SetPivot(pivot);
        transform.SetAnchoredPosition(position);
        transform.SetSize(size);
        return transform;
    }

    Platform::HeadlessPlayer _player;
    Platform::Ui::Canvas& _canvas;
    RectTransform* _close = nullptr;
    RectTransform* _list = nullptr;
    std::array<Platform::Ui::Button*, 4> _buttons{};
    std::array<Platform::Ui::Button*, RowCount> _rows{};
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

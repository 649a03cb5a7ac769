#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/GameObject.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace CoreTests {

// Writes every engine moment it receives into a journal ("Board.Create", "Board.Update") and can run
// an action right after a chosen moment, so a test can change the scene from inside any hook.
// Without a label it writes its object's name.
class MomentProbe : public Platform::ComponentOf<MomentProbe> {
public:
    using Action = std::function<void(MomentProbe&)>;

    explicit MomentProbe(std::vector<std::string>& journal, std::string label = {})
        : _journal(&journal), _label(std::move(label)) {}

    // Runs `action` after each delivery of `moment` ("Create", "Start", "Update", ...).
    void After(std::string moment, Action action) {
        _actions.emplace_back(std::move(moment), std::move(action));
    }

    std::string Label() const { return _label.empty() ? GameObject().Name() : _label; }
    std::vector<std::string>& Journal() const { return *_journal; }

protected:
    void OnCreate() override { Record("Create"); }
    void OnEnable() override { Record("Enable"); }
    void OnDisable() override { Record("Disable"); }
    void OnStart() override { Record("Start"); }
    void OnUpdate() override { Record("Update"); }
    void OnPause() override { Record("Pause"); }
    void OnResume() override { Record("Resume"); }
    void OnQuit() override { Record("Quit"); }
    void OnDestroy() override { Record("Destroy"); }

private:
    void Record(std::string_view moment) {
        _journal->push_back(Label() + "." + std::string(moment));
        // An action may add actions: walk by index and run a copy.
        for (std::size_t i = 0; i < _actions.size(); ++i) {
            if (_actions[i].first == moment) {
                Action action = _actions[i].second;
                action(*this);
            }
        }
    }

    std::vector<std::string>* _journal;
    std::string _label;
    std::vector<std::pair<std::string, Action>> _actions;
};

} // namespace CoreTests

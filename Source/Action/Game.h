#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/Ref.h"
#include "Source/Action/TreeViewMovedEvent.h"
#include "Source/Engine/Forest.h"

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class View;
class Tutorial;

// The centre of the board: owns the forest, wires its events to the view and the drop event to the
// forest, chooses between the first-run lesson and the saved board, and plants a new tree whenever
// the spawn countdown runs out once the lesson is over.
class Game : public Platform::ComponentOf<Game> {
public:
    // Seconds the countdown is set back to after each planting.
    static constexpr float TimeSep = 10.75f;

    Game() = default;
    // A copy keeps no forest, view or listeners of the original: it makes its own at creation.
    Game(const Game& other) : ComponentOf(other) {}
    ~Game() override;

    static Game& Instance();

    // Seconds left on the spawn countdown; starts at 0, so the first tree comes on the first
    // counted frame.
    float TreeTime() const { return _treeTime; }

    // Raised by input on every drop; the forest applies the drop first (the first listener).
    TreeViewMovedEvent TreeViewMove;

    std::optional<std::array<int, 2>> GetMergableTrees();
    // The forest's scratch list: use it at once or copy it.
    const std::vector<int>& GetMergables(int level, int indx);
    // The forest's trees by slot, as the view is checked against them.
    const Forest::TreeArray& TreeArr() { return ForestOrThrow().TreeArr(); }
    // The board's levels, -1 for an empty slot; the forest's scratch array.
    const Forest::LevelArray& GetTreeData();
    // Replaces the board without events (a loaded save; shown before the first frame).
    void SetTreeData(std::span<const int> data);
    void AddPurchasedTree(int level);
    bool HasFreeSpace();
    // One second off the current wait (the spawn boost button).
    void ReduceTreeTime();
    float GetLastMergeTime() const;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    static constexpr const char* TutorialShownValue = "true";

    Forest& ForestOrThrow();
    void MoveTreeEvent(int fromIndex, int toIndex);
    void TreeAdd(int index);
    void TreeMove(int fromIndex, int toIndex);
    void TutorialCompleted();
    void CreateTrees();
    void ListenForTutorialCompletion();
    void StopListeningForTutorialCompletion();
    void StartFirstRun();
    void StartLaterRun();

    std::unique_ptr<Forest> _forest;
    Platform::Ref<View> _view;
    float _treeTime = 0;
    bool _tutCompleted = false;
    Platform::Ref<Tutorial> _tutorial;
    Platform::Event<>::ListenerId _tutorialListener = 0;
};

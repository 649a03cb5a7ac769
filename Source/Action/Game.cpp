#include "Source/Action/Game.h"

#include "Platform/Core/GameError.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Scene.h"
#include "Platform/Core/Singleton.h"
#include "Platform/Core/Text.h"
#include "Platform/Storage/PreferenceStore.h"
#include "Source/Action/Tutorial.h"
#include "Source/Action/View.h"
#include "Source/SC/C.h"

Game::~Game() = default;

Game& Game::Instance() {
    return Platform::Singleton<Game>::Instance();
}

void Game::OnCreate() {
    // The forest applies a drop before any other listener (the tutorial's) sees it.
    TreeViewMove.AddListener([this](int fromIndex, int toIndex) { MoveTreeEvent(fromIndex, toIndex); });
    _forest = std::make_unique<Forest>(Scene());
    _forest->TreeAddEvent.AddListener([this](int index) { TreeAdd(index); });
    _forest->TreeMoveEvent.AddListener([this](int fromIndex, int toIndex) { TreeMove(fromIndex, toIndex); });
    _view = Scene().FindObjectOfType<View>(true);
    if (!_view) {
        Platform::Log::Error("Game found no View in the scene: the board will not be shown");
    }
}

void Game::OnStart() {
    ListenForTutorialCompletion();
    if (Scene().Preferences().Has(C::TutorialShown)) {
        StartLaterRun();
    } else {
        StartFirstRun();
    }
}

void Game::StartLaterRun() {
    _tutCompleted = true;
    if (_view) {
        _view->LoadSavedTrees(_forest->TreeArr());
    }
    Tutorial& tutorial = Tutorial::Instance();
    tutorial.StartRoutine(tutorial.ShowHowToMergeRoutine());
}

void Game::StartFirstRun() {
    if (!_forest->HasRoomForTutorialTrees()) {
        // A saved board without the lesson's key (set up by hand) whose trees stand where the
        // lesson's go: without the key every start would fail the same way and never plant again.
        Platform::Log::Warning(
            "A saved board but no lesson key, and slot 8 or 13 is taken: the lesson is skipped");
        Scene().Preferences().SetString(C::TutorialShown, TutorialShownValue);
        StartLaterRun();
        return;
    }
    if (_view && _forest->NumTrees() > 0) {
        // A saved board without the lesson's key: its trees stay and are shown beside the lesson's.
        _view->LoadSavedTrees(_forest->TreeArr());
    }
    _forest->CreateTutorialTrees();
    Tutorial& tutorial = Tutorial::Instance();
    tutorial.StartRoutine(tutorial.ShowMergeRoutine());
    // Written now, not when the lesson ends: a player who leaves during it starts normally next time.
    Scene().Preferences().SetString(C::TutorialShown, TutorialShownValue);
}

void Game::ListenForTutorialCompletion() {
    Tutorial& tutorial = Tutorial::Instance();
    _tutorial = &tutorial;
    _tutorialListener = tutorial.TutorialCompleteEvent.AddListener([this] { TutorialCompleted(); });
}

void Game::StopListeningForTutorialCompletion() {
    // The tutorial may outlive this component within the scene's teardown.
    if (_tutorial) {
        _tutorial->TutorialCompleteEvent.RemoveListener(_tutorialListener);
    }
    _tutorial.Reset();
}

void Game::OnUpdate() {
    if (_tutCompleted) {
        CreateTrees();
    }
}

void Game::OnDestroy() {
    StopListeningForTutorialCompletion();
}

void Game::CreateTrees() {
    _treeTime -= Scene().Time().DeltaTime();
    if (_treeTime < 1) {
        // Reset before planting, so that a planting that fails cannot make every frame plant.
        _treeTime = TimeSep;
        _forest->CreateNewTreeAtRandomLocation();
    }
}

Forest& Game::ForestOrThrow() {
    if (!_forest) {
        throw Platform::GameError("Game has no forest before its creation");
    }
    return *_forest;
}

std::optional<std::array<int, 2>> Game::GetMergableTrees() {
    return ForestOrThrow().FindMergableTrees();
}

const std::vector<int>& Game::GetMergables(int level, int indx) {
    return ForestOrThrow().FindMergables(level, indx);
}

const Forest::LevelArray& Game::GetTreeData() {
    return ForestOrThrow().GetTreeData();
}

void Game::SetTreeData(std::span<const int> data) {
    ForestOrThrow().SetTreeData(data);
}

void Game::AddPurchasedTree(int level) {
    ForestOrThrow().AddPurchasedTree(level);
}

bool Game::HasFreeSpace() {
    // Counted rather than drawn: the store's buttons ask every frame, and a question must not move
    // the random generator that places the trees.
    return ForestOrThrow().NumTrees() < Forest::NumMaxTrees;
}

void Game::ReduceTreeTime() {
    _treeTime -= 1;
    Platform::Log::Warning(Platform::ToText(_treeTime));
}

float Game::GetLastMergeTime() const {
    return _view ? _view->LastMergeTime : 0.0f;
}

void Game::MoveTreeEvent(int fromIndex, int toIndex) {
    ForestOrThrow().MoveTree(fromIndex, toIndex);
}

void Game::TreeAdd(int index) {
    if (_view) {
        _view->AddTree(_forest->TreeArr(), index);
    }
}

void Game::TreeMove(int fromIndex, int toIndex) {
    if (_view) {
        _view->MoveTree(fromIndex, toIndex);
    }
}

void Game::TutorialCompleted() {
    _tutCompleted = true;
}

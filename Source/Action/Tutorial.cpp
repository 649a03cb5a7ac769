#include "Source/Action/Tutorial.h"

#include "Platform/Assets/ComponentRegistry.h"
#include "Platform/Assets/Template.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Scene.h"
#include "Platform/Core/Singleton.h"
#include "Platform/Core/SmoothDamp.h"
#include "Source/Action/Game.h"
#include "Source/SC/C.h"
#include "Source/SC/S.h"

#include <array>
#include <charconv>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

namespace {

// Appends a slot number without a temporary string.
void AppendNumber(std::string& text, int number) {
    std::array<char, 12> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), number).ptr;
    text.append(digits.data(), end);
}

constexpr glm::vec3 Up{0.0f, 1.0f, 0.0f};
constexpr glm::vec3 Forward{0.0f, 0.0f, 1.0f};

} // namespace

Tutorial& Tutorial::Instance() {
    return Platform::Singleton<Tutorial>::Instance();
}

bool Tutorial::LessonHoldsAttention() {
    const Tutorial* tutorial = Platform::Singleton<Tutorial>::Find();
    return tutorial != nullptr && tutorial->LessonRuns();
}

void Tutorial::Register(Platform::ComponentRegistry& registry) {
    registry.Register<Tutorial>("Tutorial")
        .Field("Hand", &Tutorial::Hand)
        .Field("Trans1", &Tutorial::Trans1)
        .Field("Trans2", &Tutorial::Trans2)
        .Operation("ClickRainbowTut", &Tutorial::ClickRainbowTut);
}

void Tutorial::OnCreate() {
    _showingMessage.reserve(ShowingMessageCapacity);
    if (!Hand) {
        Platform::Log::Warning("Tutorial has no hand template: the lesson and the hints show nothing");
        return;
    }
    _hand = Scene().Instantiate(Hand->Root(), _awayPos, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void Tutorial::OnStart() {
    // Game added its own listener at its creation: the board has taken the drop when this one runs.
    Game& game = Game::Instance();
    _game = &game;
    _dropListener = game.TreeViewMove.AddListener(
        [this](int fromIndex, int toIndex) { TutorialCompleted(fromIndex, toIndex); });
}

void Tutorial::OnDisable() {
    // The lesson's routine stops with the object; the other hints must not wait for it for ever.
    _lessonRuns = false;
}

void Tutorial::OnDestroy() {
    StopListeningForDrops();
}

void Tutorial::StopListeningForDrops() {
    // Either may go first when the scene is torn down.
    if (_game) {
        _game->TreeViewMove.RemoveListener(_dropListener);
    }
    _game.Reset();
}

void Tutorial::TutorialCompleted(int /*fromIndex*/, int toIndex) {
    // Whatever the drop did (a merge, a move, a swap, a drop back on its own slot) counts.
    if (toIndex == LessonSlot1 || toIndex == LessonSlot2) {
        PlaceHand(_awayPos);
        _mergeTutComplete = true;
    }
}

void Tutorial::ClickRainbowTut() {
    TutorialCompleteEvent.Invoke();
}

bool Tutorial::CanSweep() const {
    return _hand && Trans1 && Trans2;
}

bool Tutorial::LessonTimeIsUp() const {
    return Scene().Time().TimeSinceSceneLoad() > LessonTimeLimit;
}

bool Tutorial::IdleLongEnoughForHint(const Game& game) const {
    return Scene().Time().GameTime() - game.GetLastMergeTime() > IdleTimeBeforeHint;
}

void Tutorial::PlaceHand(const glm::vec3& position) {
    if (_hand) {
        _hand->SetPosition(position);
    }
}

Platform::Routine Tutorial::ShowMergeRoutine() {
    ++_mergeRoutineRuns;
    _lessonRuns = true;
    while (!_mergeTutComplete) {
        if (!CanSweep()) {
            // Nothing to show: the lesson still ends on a drop or on time.
            co_await C::WaitForFrame;
        } else {
            const glm::vec3 pos = Trans1->Position();
            PlaceHand(pos);
            float handPosX = pos.x;
            int steps = 0;
            while (!_mergeTutComplete && CanSweep() && _hand->Position().x < Trans2->Position().x) {
                ++steps;
                // From the count rather than a running sum: forty sums of 0.025f fall short of one
                // unit and would take a 41st frame.
                handPosX = pos.x + SweepStep * static_cast<float>(steps);
                PlaceHand({handPosX, pos.y, pos.z});
                co_await C::WaitForFrame;
            }
            if (steps == 0 && !_mergeTutComplete) {
                // Trans2 is not beyond Trans1: an empty sweep must not restart within the same
                // frame for ever.
                co_await C::WaitForFrame;
            }
        }
        if (LessonTimeIsUp()) {
            _mergeTutComplete = true;
        }
    }
    _lessonRuns = false;
    TutorialCompleteEvent.Invoke();
    StartRoutine(ShowHowToMergeRoutine());
}

Platform::Routine Tutorial::ShowHowToMergeRoutine() {
    ++_howToMergeRoutineRuns;
    const glm::vec3 offset = Up * 0.5f - Forward * 0.25f;
    while (true) {
        co_await C::WaitForFrame;
        Game& game = Game::Instance();
        if (IdleLongEnoughForHint(game)) {
            const auto mergableTrees = game.GetMergableTrees();
            if (!mergableTrees) {
                // No pair: look again next frame, without the pause.
                continue;
            }
            const auto [fromSlot, toSlot] = *mergableTrees;
            const glm::vec3 startPos = S::IndexToPosition(fromSlot) + offset;
            const glm::vec3 endPos = S::IndexToPosition(toSlot) + offset;
            Platform::Log::Warning(ShowingMessage(fromSlot, toSlot));
            PlaceHand(startPos);
            glm::vec3 vel(0.0f);
            // A drop on a lesson slot may park the hand mid-glide: it glides on from there.
            while (_hand && glm::distance(_hand->Position(), endPos) > GlideArrivalDistance) {
                PlaceHand(Platform::SmoothDamp(_hand->Position(), endPos, vel, GlideSmoothTime,
                                               Scene().Time().DeltaTime()));
                co_await C::WaitForFrame;
            }
            PlaceHand(_awayPos);
        }
        co_await C::WaitFor2500MiliSecs;
    }
}

const std::string& Tutorial::ShowingMessage(int fromSlot, int toSlot) {
    // Built in a buffer kept for the run: the hint comes every few seconds and the steady game
    // frame allocates nothing.
    _showingMessage.clear();
    _showingMessage.append("Showing from: ");
    AppendNumber(_showingMessage, fromSlot);
    _showingMessage.append(" -> ");
    AppendNumber(_showingMessage, toSlot);
    return _showingMessage;
}

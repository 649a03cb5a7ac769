#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/Ref.h"
#include "Platform/Core/Routine.h"
#include "Source/Action/TutorialCompleteEvent.h"

#include <cstddef>
#include <glm/vec3.hpp>
#include <memory>
#include <string>

namespace Platform {
class ComponentRegistry;
class GameObject;
class Template;
} // namespace Platform

class Game;

// The first-run lesson and the recurring merge hint. The lesson sweeps a hand from Trans1 to Trans2
// over the two lesson trees until the player drops a tree on slot 8 or 13, or until a sweep ends
// after 61 s; the hint then glides the hand from one tree of a mergable pair to the other whenever
// the player has not merged for 5 s. Neither touches the board.
class Tutorial : public Platform::ComponentOf<Tutorial> {
public:
    // The lesson's trees; a drop on either ends the lesson.
    static constexpr int LessonSlot1 = 8;
    static constexpr int LessonSlot2 = 13;
    // World units the lesson's hand moves along +x each frame.
    static constexpr float SweepStep = 0.025f;
    // Seconds since the scene was loaded after which a sweep that ends ends the lesson.
    static constexpr double LessonTimeLimit = 61.0;
    // Seconds without a merge before the hint shows a pair.
    static constexpr double IdleTimeBeforeHint = 5.0;
    // The hint's glide: its smoothing time and how close to the end point it stops.
    static constexpr float GlideSmoothTime = 0.25f;
    static constexpr float GlideArrivalDistance = 0.01f;

    Tutorial() = default;
    // A copy keeps the settings, not the run: no hand, no listener, the lesson not done.
    Tutorial(const Tutorial& other)
        : ComponentOf(other), Hand(other.Hand), Trans1(other.Trans1), Trans2(other.Trans2) {}

    static Tutorial& Instance();
    // Whether the scene's first-run lesson is under way: while it is, its hand is the only one the
    // player sees, and every other hint waits. False without a Tutorial in the scene.
    static bool LessonHoldsAttention();

    // Raised when the lesson ends, and by ClickRainbowTut.
    ::TutorialCompleteEvent TutorialCompleteEvent;

    // Set in the scene: the hand's template. The copy made at creation is the hand that is shown
    // (HandObject): a field cannot change its type, so the template stays here.
    std::shared_ptr<Platform::Template> Hand;
    // Set in the scene: where each sweep of the lesson starts (its whole position), and where it
    // ends (only its x, read every frame).
    Platform::Ref<Platform::GameObject> Trans1;
    Platform::Ref<Platform::GameObject> Trans2;

    // The first-run merge lesson; it starts the hint loop when it ends.
    Platform::Routine ShowMergeRoutine();
    // The recurring merge hint; it never ends.
    Platform::Routine ShowHowToMergeRoutine();

    // The drop listener: a drop onto a lesson tree's slot ends the lesson.
    void TutorialCompleted(int fromIndex, int toIndex);

    // Bound to a button of the scene; only raises TutorialCompleteEvent.
    void ClickRainbowTut();

    // The hand shown, null before creation or without a template.
    Platform::GameObject* HandObject() const { return _hand.Get(); }
    const glm::vec3& AwayPos() const { return _awayPos; }
    bool MergeTutComplete() const { return _mergeTutComplete; }
    // From the lesson's start until it ends (raises TutorialCompleteEvent); never on a later run.
    bool LessonRuns() const { return _lessonRuns; }

    // How often each routine was started.
    int MergeRoutineRuns() const { return _mergeRoutineRuns; }
    int HowToMergeRoutineRuns() const { return _howToMergeRoutineRuns; }

    static void Register(Platform::ComponentRegistry& registry);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // "Showing from: 24 -> 24" and room to spare.
    static constexpr std::size_t ShowingMessageCapacity = 48;

    bool CanSweep() const;
    const std::string& ShowingMessage(int fromSlot, int toSlot);
    bool LessonTimeIsUp() const;
    bool IdleLongEnoughForHint(const Game& game) const;
    void PlaceHand(const glm::vec3& position);
    void StopListeningForDrops();

    glm::vec3 _awayPos{-999.0f, -999.0f, -999.0f};
    bool _mergeTutComplete = false;
    bool _lessonRuns = false;

    Platform::Ref<Platform::GameObject> _hand;
    // The drop event's owner, so that the listener goes when this component does.
    Platform::Ref<Game> _game;
    Platform::Event<int, int>::ListenerId _dropListener = 0;
    int _mergeRoutineRuns = 0;
    int _howToMergeRoutineRuns = 0;
    std::string _showingMessage;
};

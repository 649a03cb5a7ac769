/*
 * Feeds touches, mouse buttons and wheel turns to a WebPointerInput and checks the platform events
 * it appends. The fixture owns one input and one event list, so the calls of a test build up a
 * single history: a press takes the pointer, later moves and the release count only from its
 * holder, and Held() tells whether it is taken. Press, move and release sequences are compared
 * through Pointer(), while the wheel tests read Amount and Position from the events themselves.
 */
#include "Platform/Backends/Web/WebPointerInput.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

// The page's touches and mouse as the game's one pointer.
namespace Platform {
namespace {

using Kind = PlatformEvent::Kind;
using Finger = WebPointerInput::Finger;
using ::testing::ElementsAre;

// The defaulted equality lets ElementsAre match these. It compares floats exactly, which holds
// because the tests use small whole numbers.
struct Seen {
    Kind Type;
    glm::vec2 Position;
    bool operator==(const Seen&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so a mismatch prints the kind's number and
// the position instead of raw bytes.
void PrintTo(const Seen& seen, std::ostream* out) {
    *out << static_cast<int>(seen.Type) << " at " << seen.Position.x << "," << seen.Position.y;
}

// Keeps order and count, so an unexpected extra event fails the comparison too. Amount is dropped
// here.
std::vector<Seen> Pointer(const std::vector<PlatformEvent>& events) {
    std::vector<Seen> seen;
    for (const PlatformEvent& event : events) {
        seen.push_back({event.Type, event.Position});
    }
    return seen;
}

class PagePointer : public ::testing::Test {
protected:
    void Start(std::vector<Finger> fingers) { input.TouchStart(fingers, events); }
    void Move(std::vector<Finger> fingers) { input.TouchMove(fingers, events); }
    void End(std::vector<Finger> fingers) { input.TouchEnd(fingers, events); }

    WebPointerInput input;
    std::vector<PlatformEvent> events;
};

TEST_F(PagePointer, TheFirstFingerIsThePointerAndASecondIsIgnored) {
    Start({{7, {10, 20}}});
    Start({{8, {100, 200}}});
    // The ignored finger is listed first, so the holder must be found by its number 7 and not by
    // its place in the list.
    Move({{8, {110, 210}}, {7, {15, 25}}});
    End({{8, {110, 210}}});
    End({{7, {16, 26}}});
    EXPECT_THAT(Pointer(events),
                ElementsAre(Seen{Kind::PointerDown, {10, 20}}, Seen{Kind::PointerMove, {15, 25}},
                            Seen{Kind::PointerUp, {16, 26}}));
    EXPECT_FALSE(input.Held());
}

// Two fingers landing in one event: the first listed holds the pointer.
TEST_F(PagePointer, OfTwoFingersInOneEventTheFirstHoldsThePointer) {
    Start({{3, {1, 1}}, {4, {2, 2}}});
    End({{4, {2, 2}}});
    EXPECT_TRUE(input.Held());
    End({{3, {5, 5}}});
    EXPECT_THAT(Pointer(events), ElementsAre(Seen{Kind::PointerDown, {1, 1}}, Seen{Kind::PointerUp, {5, 5}}));
}

// After the first finger lifts, a finger still down does not take over in the middle of its touch;
// the next one to land does.
TEST_F(PagePointer, AFingerStillDownDoesNotTakeOverButTheNextToLandDoes) {
    Start({{1, {1, 1}}});
    Start({{2, {2, 2}}});
    End({{1, {1, 1}}});
    // Finger 2 landed while finger 1 held the pointer, so its move gives nothing even though the
    // pointer is now free.
    Move({{2, {3, 3}}});
    Start({{9, {9, 9}}});
    EXPECT_THAT(Pointer(events), ElementsAre(Seen{Kind::PointerDown, {1, 1}}, Seen{Kind::PointerUp, {1, 1}},
                                             Seen{Kind::PointerDown, {9, 9}}));
}

TEST_F(PagePointer, TheMouseDoesNothingWhileAFingerHoldsThePointer) {
    Start({{1, {10, 10}}});
    input.MouseDown(WebPointerInput::LeftButton, {10, 10}, events);
    input.MouseMove({50, 50}, events);
    // A left release must not end the finger's hold, which is why Held() is still true below.
    input.MouseUp(WebPointerInput::LeftButton, {50, 50}, events);
    EXPECT_THAT(Pointer(events), ElementsAre(Seen{Kind::PointerDown, {10, 10}}));
    EXPECT_TRUE(input.Held());
}

TEST_F(PagePointer, TheLeftButtonHoldsThePointerAndOtherButtonsDoNot) {
    input.MouseMove({1, 1}, events);
    input.MouseDown(2, {2, 2}, events);
    input.MouseDown(WebPointerInput::LeftButton, {3, 3}, events);
    input.MouseMove({4, 4}, events);
    // Letting go of another button in mid-drag leaves the hold alone: PointerUp comes at {6, 6},
    // not {5, 5}.
    input.MouseUp(2, {5, 5}, events);
    input.MouseUp(WebPointerInput::LeftButton, {6, 6}, events);
    input.MouseMove({7, 7}, events);
    EXPECT_THAT(Pointer(events), ElementsAre(Seen{Kind::PointerDown, {3, 3}}, Seen{Kind::PointerMove, {4, 4}},
                                             Seen{Kind::PointerUp, {6, 6}}));
}

TEST_F(PagePointer, AReleaseLetsTheHeldPointerGoWhereItWasAndOnlyOnce) {
    Start({{1, {10, 10}}});
    Move({{1, {30, 40}}});
    // Release is given no position, so PointerUp carries the last one seen, {30, 40}. The second
    // call and the late End find nothing held and add nothing.
    input.Release(events);
    input.Release(events);
    End({{1, {35, 45}}});
    EXPECT_THAT(Pointer(events),
                ElementsAre(Seen{Kind::PointerDown, {10, 10}}, Seen{Kind::PointerMove, {30, 40}},
                            Seen{Kind::PointerUp, {30, 40}}));
}

TEST_F(PagePointer, TheWheelTurnsNotchesUnderTheMouseWhateverItsUnit) {
    input.MouseMove({5, 6}, events);
    // The sign turns round and each unit has its own scale: 100 pixels give -1, -6 lines give 2
    // and 1 page gives -1.
    input.Wheel(100.0, WebPointerInput::WheelUnit::Pixel, {5, 6}, events);
    input.Wheel(-6.0, WebPointerInput::WheelUnit::Line, {7, 8}, events);
    input.Wheel(1.0, WebPointerInput::WheelUnit::Page, {7, 8}, events);
    input.Wheel(0.0, WebPointerInput::WheelUnit::Pixel, {7, 8}, events);
    // Moving the mouse holds nothing, and a turn of nothing is no event.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_FLOAT_EQ(events[0].Amount, -1.0f);
    EXPECT_EQ(events[0].Position, glm::vec2(5, 6));
    EXPECT_FLOAT_EQ(events[1].Amount, 2.0f);
    EXPECT_EQ(events[1].Position, glm::vec2(7, 8));
    EXPECT_FLOAT_EQ(events[2].Amount, -1.0f);
}

TEST_F(PagePointer, TheWheelTurnsWhereTheHeldPointerIs) {
    input.MouseDown(WebPointerInput::LeftButton, {10, 10}, events);
    input.MouseMove({20, 30}, events);
    // Drops the press and the move, so that the wheel's event is at index 0.
    events.clear();
    input.Wheel(100.0, WebPointerInput::WheelUnit::Pixel, {20, 30}, events);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].Position, glm::vec2(20, 30));
}

} // namespace
} // namespace Platform

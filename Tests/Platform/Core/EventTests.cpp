/*
 * Checks how an event keeps and runs its listeners, above all when the list changes while an
 * Invoke is walking it. AddListener hands back an id that RemoveListener takes later, and each
 * Invoke passes its arguments to the listeners in the order they were added. The listeners append
 * text to a vector, and comparing that vector with an expected list proves both who ran and when.
 */
#include "Platform/Core/Event.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace CoreTests {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Game events derive from Event, as the game's own event types do.
class GoldChanged : public Platform::Event<int> {};

struct EventTest : ::testing::Test {
    GoldChanged event;
    std::vector<std::string> calls;

    // The name is captured by value because the parameter is gone by the time the listener runs.
    // After Listen("a"), Invoke(5) appends "a 5".
    GoldChanged::ListenerId Listen(std::string name) {
        return event.AddListener(
            [this, name](int gold) { calls.push_back(name + " " + std::to_string(gold)); });
    }
};

TEST_F(EventTest, ListenersRunInTheOrderAddedUntilRemoved) {
    Listen("a");
    const auto b = Listen("b");
    Listen("c");
    event.Invoke(5);
    event.RemoveListener(b);
    // Removing the same id twice, or an id that no listener here holds, must do nothing: a and c
    // still hear the 6.
    event.RemoveListener(b);
    event.RemoveListener(12345);
    event.Invoke(6);
    EXPECT_THAT(calls, ElementsAre("a 5", "b 5", "c 5", "a 6", "c 6"));
    EXPECT_EQ(event.ListenerCount(), 2u);

    event.RemoveAllListeners();
    event.Invoke(7);
    EXPECT_EQ(calls.size(), 5u);
    EXPECT_EQ(event.ListenerCount(), 0u);
}

TEST_F(EventTest, RemovalDuringInvokeTakesEffectAtOnce) {
    // The lambda captures both ids by reference, so it may be added while they are still 0; they
    // hold their real values before the first Invoke reads them.
    GoldChanged::ListenerId self = 0;
    GoldChanged::ListenerId later = 0;
    self = event.AddListener([&](int gold) {
        calls.push_back("once " + std::to_string(gold));
        event.RemoveListener(self);
        event.RemoveListener(later);
    });
    later = Listen("later");
    Listen("last");
    // The first listener removes itself and the one right after it, so "later 1" never appears,
    // yet the walk still reaches last.
    event.Invoke(1);
    event.Invoke(2);
    EXPECT_THAT(calls, ElementsAre("once 1", "last 1", "last 2"));
}

TEST_F(EventTest, AListenerAddedDuringInvokeWaitsForTheNextOne) {
    event.AddListener([&](int gold) {
        // Without this check the second Invoke would add one more listener.
        if (gold == 1) {
            Listen("added");
        }
    });
    event.Invoke(1);
    EXPECT_THAT(calls, IsEmpty());
    event.Invoke(2);
    EXPECT_THAT(calls, ElementsAre("added 2"));
}

TEST_F(EventTest, ANestedInvokeMayRemoveTheListenerThatIsRunning) {
    GoldChanged::ListenerId outer = 0;
    outer = event.AddListener([&](int gold) {
        calls.push_back("outer " + std::to_string(gold));
        if (gold == 1) {
            event.RemoveListener(outer);
            // Its callable must stay alive while it runs, though removed.
            event.Invoke(2);
            calls.push_back("outer after nested");
        }
    });
    Listen("other");
    // The nested Invoke(2) passes over outer, already removed, and reaches other. Control then
    // returns to the rest of outer, and the first Invoke goes on to other with 1.
    event.Invoke(1);
    EXPECT_THAT(calls, ElementsAre("outer 1", "other 2", "outer after nested", "other 1"));
    EXPECT_EQ(event.ListenerCount(), 1u);
}

TEST_F(EventTest, AThrowingListenerStopsTheInvokeAndLeavesTheEventUsable) {
    bool fail = true;
    Listen("first");
    const auto thrower = event.AddListener([&](int) {
        if (fail) {
            throw std::runtime_error("listener failed");
        }
    });
    Listen("third");
    EXPECT_THROW(event.Invoke(1), std::runtime_error);
    EXPECT_THAT(calls, ElementsAre("first 1"));

    // The event was not left mid-invoke: a removal is carried out at once.
    event.RemoveListener(thrower);
    fail = false;
    event.Invoke(2);
    EXPECT_THAT(calls, ElementsAre("first 1", "first 2", "third 2"));
    // The thrower writes nothing to calls, so the count is what shows that it is gone.
    EXPECT_EQ(event.ListenerCount(), 2u);
}

TEST(Event, ArgumentsReachEveryListenerUnchanged) {
    Platform::Event<const std::string&, int> named;
    std::vector<std::string> seen;
    named.AddListener(
        [&](const std::string& name, int level) { seen.push_back(name + std::to_string(level)); });
    named.AddListener(
        [&](const std::string& name, int level) { seen.push_back(name + std::to_string(level)); });
    // Had the first listener been handed a moved-from string, the second could not append "Oak3"
    // as well.
    named.Invoke("Oak", 3);
    EXPECT_THAT(seen, ElementsAre("Oak3", "Oak3"));
}

TEST_F(EventTest, ACopyStartsWithNoListenersAndAnAssignmentKeepsTheTargetsOwn) {
    Listen("original");
    GoldChanged copy(event);
    EXPECT_EQ(copy.ListenerCount(), 0u);
    copy.AddListener([this](int gold) { calls.push_back("copy " + std::to_string(gold)); });

    // Assigning in both directions must neither add nor drop a listener on either side.
    copy = event;
    event = copy;
    event.Invoke(1);
    copy.Invoke(2);
    EXPECT_THAT(calls, ElementsAre("original 1", "copy 2"));
}

} // namespace
} // namespace CoreTests

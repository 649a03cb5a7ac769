/*
 * Checks how a ComponentRegistry finds types by name and by C++ class, and which registrations it
 * turns down. The lookup test fills a registry through RegisterTestTypes and compares the answers
 * of the different ways of asking. The refusal test gives each case a registry that already holds
 * Probe, so that a repeated name or type has something to collide with.
 */
#include "Tests/Platform/Assets/AssetTestTypes.h"

#include "Platform/Assets/ComponentRegistry.h"

#include <gtest/gtest.h>

using namespace Platform;
using namespace AssetTests;

namespace {

// Lives in this file's unnamed namespace, so RegisterTestTypes cannot know it: the first test
// needs a class that is not registered, and the second one whose only mistake is the one under
// test.
struct Other : ComponentOf<Other> {
    int Value = 0;
};

} // namespace

TEST(ComponentRegistry, FindsTypesByNameAndByClass) {
    ComponentRegistry registry;
    RegisterTestTypes(registry);
    ASSERT_NE(registry.Find("Mover"), nullptr);
    EXPECT_EQ(registry.Find("Mover")->TypeCategory(), RegisteredType::Category::Component);
    EXPECT_EQ(registry.Find("Note")->TypeCategory(), RegisteredType::Category::Data);
    EXPECT_EQ(registry.Find(typeid(Mover)), registry.Find("Mover"));
    // Names are matched with their case.
    EXPECT_EQ(registry.Find("mover"), nullptr);
    EXPECT_EQ(registry.NameOf(typeid(Probe)), "Probe");
    // An unregistered type is named as C++ names it.
    EXPECT_EQ(registry.NameOf(typeid(Other)), "(anonymous namespace)::Other");
    EXPECT_EQ(registry.Find("Note")->FieldList(), "Text, Weight, Picture");
    EXPECT_EQ(registry.Find("Probe")->FieldList(), "none");
}

TEST(ComponentRegistry, MistakesInRegistrationAreRefused) {
    struct Case {
        const char* What;
        void (*Register)(ComponentRegistry&);
    };
    const Case cases[] = {
        {"a name twice", [](ComponentRegistry& r) { r.Register<Other>("Probe"); }},
        {"a type twice", [](ComponentRegistry& r) { r.Register<Probe>("Probe2"); }},
        {"no name", [](ComponentRegistry& r) { r.Register<Other>(""); }},
        {"a field twice",
         [](ComponentRegistry& r) {
             r.Register<Other>("Other").Field("Value", &Other::Value).Field("Value", &Other::Value);
         }},
        {"a field named type",
         [](ComponentRegistry& r) { r.Register<Other>("Other").Field("type", &Other::Value); }},
        {"a component field named enabled",
         [](ComponentRegistry& r) { r.Register<Other>("Other").Field("enabled", &Other::Value); }},
    };
    for (const Case& c : cases) {
        // A new registry for each case, so that no case is refused because of what an earlier one
        // registered.
        ComponentRegistry registry;
        registry.Register<Probe>("Probe");
        EXPECT_THROW(c.Register(registry), GameError) << c.What;
    }
}

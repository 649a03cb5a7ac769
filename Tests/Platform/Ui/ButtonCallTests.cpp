/*
 * Checks the calls that a template lists under a button's OnClick: which object each runs on, in
 * what order, and which mistakes keep the template from loading. Counter's operations append to
 * the fixture's journal through a global pointer, which is set only while a test runs. The click
 * tests load the panel, start the player, instantiate copies, click and compare the journal; the
 * error test sends bad lists through ErrorOf and reads the loader's message.
 */
#include "Platform/Assets/AssetLoader.h"
#include "Platform/Assets/ComponentRegistry.h"
#include "Platform/Assets/Template.h"
#include "Platform/Core/LogCapture.h"
#include "Platform/Scripting/HeadlessPlayer.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/UiTypes.h"
#include "Tests/Platform/Assets/TemplateTestFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Platform::Ui {
namespace {

using ::testing::HasSubstr;

// Records which of its operations ran, in order, across every counter.
std::vector<std::string>* Journal = nullptr;

class Counter : public ComponentOf<Counter> {
public:
    // Journal is followed unchecked, so this may run only between SetUp and TearDown. The name is
    // read at the call, so a rename made before the click shows in the journal.
    void Open() { Journal->push_back("Open " + GameObject().Name()); }
    void Close() { Journal->push_back("Close " + GameObject().Name()); }
};

// The test of misspelt calls expects the error message to list the operations in this order, Open
// before Close.
void RegisterCounter(ComponentRegistry& registry) {
    registry.Register<Counter>("Counter")
        .Operation("Open", &Counter::Open)
        .Operation("Close", &Counter::Close);
}

// A panel whose button closes the panel's own lid by target and opens the scene's first counter.
constexpr const char* Panel = R"({
  "name": "Panel",
  "components": [ { "type": "Canvas" }, { "type": "Counter" } ],
  "children": [
    { "name": "Lid", "components": [ { "type": "Counter" } ] },
    { "name": "Close", "components": [
        { "type": "RectTransform", "Size": [100, 100] },
        { "type": "Button", "OnClick": [ { "Call": "Counter.Close", "Target": "#Lid" },
                                         { "Call": "Counter.Open" } ] } ] } ]
})";

class ButtonCallTest : public ::testing::Test {
protected:
    void SetUp() override { Journal = &journal; }
    void TearDown() override { Journal = nullptr; }

    // Pastes onClick into the template as raw JSON and returns the message that the load leaves.
    // Each call overwrites the same file, so the cases work only if a failed load is read from
    // disk again the next time.
    std::string ErrorOf(const std::string& onClick) {
        assets.Folder.Write("Prefabs/Bad.prefab.json",
                            R"({ "components": [ { "type": "Button", "OnClick": )" + onClick + " } ] }");
        EXPECT_EQ(assets.Loader.Load<Template>("Prefabs/Bad"), nullptr);
        return assets.Loader.LastError();
    }

    std::vector<std::string> journal;
    TemplateTestFolder assets{{&RegisterUiTypes, &RegisterCounter}, {{"Prefabs/Panel.prefab.json", Panel}}};
    HeadlessPlayer player{{.ScreenWidth = 540, .ScreenHeight = 960}};
};

TEST_F(ButtonCallTest, AClickRunsTheTemplatesCallsInOrderOnTheCopyThenTheListeners) {
    const auto panel = assets.Loader.Load<Template>("Prefabs/Panel");
    ASSERT_NE(panel, nullptr) << assets.Loader.LastError();
    player.Start();
    GameObject& first = player.Scene().Instantiate(panel->Root());
    first.SetName("First");
    GameObject& second = player.Scene().Instantiate(panel->Root());
    second.SetName("Second");
    Button& secondClose = *second.FindChild("Close")->GetComponent<Button>();
    secondClose.Clicked().AddListener([this] { journal.push_back("listener"); });

    // Renamed after the copy was made: the name no longer matches "#Lid", so the call can reach
    // this object only if its target was settled before the click.
    second.FindChild("Lid")->SetName("SecondLid");

    secondClose.Click();

    // The target is the copy's own lid; the untargeted call finds the scene's first counter.
    EXPECT_EQ(journal, (std::vector<std::string>{"Close SecondLid", "Open First", "listener"}));
}

TEST_F(ButtonCallTest, ACallWithNothingToRunOnWarnsAndTheOthersStillRun) {
    const auto panel = assets.Loader.Load<Template>("Prefabs/Panel");
    ASSERT_NE(panel, nullptr) << assets.Loader.LastError();
    player.Start();
    GameObject& copy = player.Scene().Instantiate(panel->Root());
    Button& close = *copy.FindChild("Close")->GetComponent<Button>();
    // Leaves the Close call without its target; the step gives the destruction a frame to take
    // effect before the click.
    player.Scene().Destroy(*copy.FindChild("Lid"));
    player.Step(1);
    // Started after the setup so that only messages from the click are counted.
    LogCapture log;

    close.Click();

    EXPECT_EQ(journal, (std::vector<std::string>{"Open Panel(Clone)"}));
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].Text, "Button Close found nothing to run Counter.Close on");
}

TEST_F(ButtonCallTest, AMisspeltCallFailsWhenTheTemplateIsRead) {
    struct Case {
        std::string OnClick;
        std::string Message;
    };
    // Messages are matched as substrings, so a case need give only the part that matters, such as
    // the bare name Nowhere.
    const Case cases[] = {
        {R"([ { "Call": "Countr.Open" } ])", "no component type Countr for the call Countr.Open"},
        {R"([ { "Call": "Counter.Opn" } ])", "Counter has no operation Opn (operations: Open, Close)"},
        {R"([ { "Call": "Counter" } ])", "Call needs \"Type.Operation\", not \"Counter\""},
        {R"([ { "Call": "Counter." } ])", "Call needs \"Type.Operation\", not \"Counter.\""},
        {R"([ { "Cal": "Counter.Open" } ])", "unknown member Cal (members: Call, Target)"},
        {R"([ { "Call": 3 } ])", "Call needs \"Type.Operation\""},
        {R"([ "Counter.Open" ])", "expected {\"Call\": \"Type.Operation\"}"},
        {R"([ { "Call": "Counter.Open", "Target": "#Nowhere" } ])", "Nowhere"},
        {R"([ { "Call": "Button.Click" } ])", "Button has no operation Click (operations: none)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.OnClick);
        EXPECT_THAT(ErrorOf(c.OnClick), HasSubstr(c.Message));
    }
}

} // namespace
} // namespace Platform::Ui

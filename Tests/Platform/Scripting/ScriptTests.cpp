/*
 * Gives Script text and files and checks the commands it produces or the exact ScriptError it
 * throws. Parse takes the text and a name used only in messages; Read takes a path and refuses
 * unsuitable files by kind and size. Parsing settles what can be known without a game, such as
 * number ranges and pointer commands that overlap, while the existence of a clicked object is left
 * to the run. No host or scene is needed here.
 */
#include "Platform/Scripting/Script.h"
#include "Platform/Scripting/ScriptError.h"
#include "Tests/Platform/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>

namespace ScriptingTests {
namespace {

using Platform::Script;
using Platform::ScriptError;
using Kind = Platform::ScriptCommand::Kind;
using Platform::ScriptCommand;

TEST(Script, ReadsEveryCommandInFrameOrderAndTheOrderWrittenWithinAFrame) {
    const Script script = Script::Parse("# a replay\n"
                                        "\n"
                                        "at 120 pause\n"
                                        "at 30 drag 8 13   # merge\n"
                                        "at 120 clock +3600\n"
                                        "  at 60 press 270 480.5\n"
                                        "at 61 move -4 1E3\n"
                                        "at 62 release 0 0\n"
                                        "at 90 click Canvas/Store Panel/BuyButton[1]\n"
                                        "at 120 resume\n"
                                        "at 121 clock -60.5\n"
                                        "at 200 dump out/state 1.json\n"
                                        "at 0 quit\n",
                                        "replay.script");
    struct Expected {
        long Frame;
        Kind Type;
        int Line;
    };
    const Expected expected[] = {{0, Kind::Quit, 13},    {30, Kind::Drag, 4},    {60, Kind::Press, 6},
                                 {61, Kind::Move, 7},    {62, Kind::Release, 8}, {90, Kind::Click, 9},
                                 {120, Kind::Pause, 3},  {120, Kind::Clock, 5},  {120, Kind::Resume, 10},
                                 {121, Kind::Clock, 11}, {200, Kind::Dump, 12}};
    // Stops the test here if the counts differ, since the loop and the checks after it index the
    // commands.
    ASSERT_EQ(script.Commands().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(script.Commands()[i].Frame, expected[i].Frame);
        EXPECT_EQ(script.Commands()[i].Type, expected[i].Type);
        EXPECT_EQ(script.Commands()[i].Line, expected[i].Line);
    }
    const auto& commands = script.Commands();
    // These indexes follow the sorted order: 1 is the drag of frame 30, although it is the second
    // command written. Its trailing comment is dropped.
    EXPECT_EQ(commands[1].FromSlot, 8);
    EXPECT_EQ(commands[1].ToSlot, 13);
    EXPECT_EQ(commands[2].Point, glm::vec2(270.0f, 480.5f));
    // Coordinates may be negative, and so off the screen, and may use an exponent: 1E3 is 1000.
    EXPECT_EQ(commands[3].Point, glm::vec2(-4.0f, 1000.0f));
    // A path runs to the end of the line, so spaces inside it need no quotes. The file of a dump
    // is read the same way.
    EXPECT_EQ(commands[5].Text, "Canvas/Store Panel/BuyButton[1]");
    // A jump may carry a plus sign, unlike a frame number, which is refused with one.
    EXPECT_DOUBLE_EQ(commands[7].Seconds, 3600.0);
    EXPECT_DOUBLE_EQ(commands[9].Seconds, -60.5);
    EXPECT_EQ(commands[10].Text, "out/state 1.json");
    EXPECT_EQ(script.File(), "replay.script");
    EXPECT_TRUE(script.Quits());
}

TEST(Script, KeyCommandsNameTheKeyTheyPress) {
    // Key names are lower case and matched exactly; "Back" is among the errors tested further
    // down.
    const Script script = Script::Parse("at 4 key back\nat 5 key screenshot\n", "keys.script");
    ASSERT_EQ(script.Commands().size(), 2u);
    EXPECT_EQ(script.Commands()[0].Type, Kind::Key);
    EXPECT_EQ(script.Commands()[0].PressedKey, Platform::Key::Back);
    EXPECT_EQ(script.Commands()[1].PressedKey, Platform::Key::Screenshot);
}

TEST(Script, AdsCommandsSayWhatTheyDoToWhichNetwork) {
    using Action = ScriptCommand::AdsAction;
    using Platform::Ads::AdShowResult;
    // One command a frame, already in order, so each index below is the line number less one.
    const Script script = Script::Parse("at 1 ads primary ready on\n"
                                        "at 2 ads secondary ready off\n"
                                        "at 3 ads primary result skipped\n"
                                        "at 4 ads primary result failed\n"
                                        "at 5 ads primary result finished\n"
                                        "at 6 ads secondary event HIDDENREWARDED extra words\n",
                                        "ads.script");
    const auto commands = script.Commands();
    ASSERT_EQ(commands.size(), 6u);
    EXPECT_TRUE(script.UsesAds());
    // A script without an ads command must answer no, so the yes above comes from the commands
    // themselves.
    EXPECT_FALSE(Script::Parse("at 1 pause\n", "p").UsesAds());
    for (const ScriptCommand& command : commands) {
        EXPECT_EQ(command.Type, Kind::Ads);
    }
    // Network and verb are folded into one action, and the action decides which other field
    // counts: Ready for ready, Result for result, Text for event.
    EXPECT_EQ(commands[0].Ads, Action::PrimaryReady);
    EXPECT_TRUE(commands[0].Ready);
    EXPECT_EQ(commands[1].Ads, Action::SecondaryReady);
    EXPECT_FALSE(commands[1].Ready);
    EXPECT_EQ(commands[2].Result, AdShowResult::Skipped);
    EXPECT_EQ(commands[3].Result, AdShowResult::Failed);
    EXPECT_EQ(commands[4].Ads, Action::PrimaryResult);
    EXPECT_EQ(commands[4].Result, AdShowResult::Finished);
    EXPECT_EQ(commands[5].Ads, Action::SecondaryEvent);
    // The event's text is the rest of the line with its spaces and case kept, so the extra words
    // belong to it and are no error.
    EXPECT_EQ(commands[5].Text, "HIDDENREWARDED extra words");
}

TEST(Script, ALineThatCannotBeReadNamesTheFileItsLineAndTheReason) {
    struct Case {
        std::string Text;
        // Compared whole: the file, the line, then the reason. The reason often quotes the word
        // that failed, as "" when the line ended too soon.
        std::string Message;
    };
    // The limits are tried from just outside: 2147483648 is one more than the largest frame, and
    // -3155760001 is one second more than 100 years of 365.25 days. "nan" is refused although
    // common number parsers accept it. A drag at 10 moves on 11 to 20 and releases on 21, so the
    // pointer is still taken on frame 21 itself; a click at 5 holds it through 6.
    const Case cases[] = {
        {"pause\n", "s.txt:1: expected \"at FRAME COMMAND\""},
        {"# fine\nat\n", "s.txt:2: not a frame number from 0 to 2147483647: \"\""},
        {"at -1 pause", "s.txt:1: not a frame number from 0 to 2147483647: \"-1\""},
        {"at +3 pause", "s.txt:1: not a frame number from 0 to 2147483647: \"+3\""},
        {"at 1.5 pause", "s.txt:1: not a frame number from 0 to 2147483647: \"1.5\""},
        {"at 2147483648 pause", "s.txt:1: not a frame number from 0 to 2147483647: \"2147483648\""},
        {"at 3\n", "s.txt:1: a command is missing after the frame"},
        {"at 3 pause\n\nat 4 jump 1 2\n", "s.txt:3: unknown command \"jump\""},
        {"at 3 ads", "s.txt:1: ads needs primary or secondary, not \"\""},
        {"at 3 ads tertiary ready on", "s.txt:1: ads needs primary or secondary, not \"tertiary\""},
        {"at 3 ads primary ready", "s.txt:1: ads primary ready needs on or off, not \"\""},
        {"at 3 ads secondary ready yes", "s.txt:1: ads secondary ready needs on or off, not \"yes\""},
        {"at 3 ads primary ready on now", "s.txt:1: ads takes nothing more: \"now\""},
        {"at 3 ads primary result",
         "s.txt:1: ads primary result needs finished, skipped or failed, not \"\""},
        {"at 3 ads primary result Finished",
         "s.txt:1: ads primary result needs finished, skipped or failed, not \"Finished\""},
        {"at 3 ads primary result finished twice", "s.txt:1: ads takes nothing more: \"twice\""},
        {"at 3 ads primary event X",
         "s.txt:1: ads primary takes ready on|off or result finished|skipped|failed, not \"event\""},
        {"at 3 ads secondary result finished",
         "s.txt:1: ads secondary takes ready on|off or event TEXT, not \"result\""},
        {"at 3 ads secondary event   # nothing", "s.txt:1: ads secondary event needs the event's text"},
        {"at 3 press 10", "s.txt:1: press needs X Y in screen pixels, not \"\""},
        {"at 3 move ten 10", "s.txt:1: move needs X Y in screen pixels, not \"ten\""},
        {"at 3 release 1 nan", "s.txt:1: release needs X Y in screen pixels, not \"nan\""},
        {"at 3 press 1 2 3", "s.txt:1: press takes nothing more: \"3\""},
        {"at 3 drag 8", "s.txt:1: drag needs FROM TO as board slot numbers (0, 1, ...), not \"\""},
        {"at 3 drag -1 4", "s.txt:1: drag needs FROM TO as board slot numbers (0, 1, ...), not \"-1\""},
        {"at 3 drag 1 2.5", "s.txt:1: drag needs FROM TO as board slot numbers (0, 1, ...), not \"2.5\""},
        {"at 3 click   # nothing", "s.txt:1: click needs an object path"},
        {"at 3 dump", "s.txt:1: dump needs a file"},
        {"at 3 clock", "s.txt:1: clock needs a jump in seconds, such as +3600, not \"\""},
        {"at 3 clock +1h", "s.txt:1: clock needs a jump in seconds, such as +3600, not \"+1h\""},
        {"at 0 clock 9e11",
         "s.txt:1: clock jumps at most 100 years (3155760000 seconds) either way, not \"9e11\""},
        {"at 0 clock -3155760001",
         "s.txt:1: clock jumps at most 100 years (3155760000 seconds) either way, not \"-3155760001\""},
        {"at 3 quit now", "s.txt:1: quit takes nothing more: \"now\""},
        {"at 3 key", "s.txt:1: key needs back (Escape) or screenshot (F12), not \"\""},
        {"at 3 key Back", "s.txt:1: key needs back (Escape) or screenshot (F12), not \"Back\""},
        {"at 3 key back twice", "s.txt:1: key takes nothing more: \"twice\""},
        // The game has one pointer: a command in the middle of a drag or a click would end it.
        {"at 10 drag 0 10\nat 12 drag 1 11",
         "s.txt:2: the pointer is still held by the drag of line 1 until frame 21"},
        {"at 10 drag 0 10\nat 21 click Interface/GoldPanel",
         "s.txt:2: the pointer is still held by the drag of line 1 until frame 21"},
        {"at 5 click Card/Close\nat 6 press 1 2",
         "s.txt:2: the pointer is still held by the click of line 1 until frame 6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        try {
            // The name is only a label for the messages; no such file is opened.
            Script::Parse(c.Text, "s.txt");
            ADD_FAILURE() << "read without an error";
        } catch (const ScriptError& error) {
            EXPECT_EQ(std::string(error.what()), c.Message);
        }
    }
}

TEST(Script, PointerCommandsAfterADragOrAClickHasLetGoAreTaken) {
    // Each pointer command starts on the first free frame: the drag of 10 lets go on 21, so 22 is
    // free; that drag lets go on 33 and the click of 34 on 35, which frees 36. Pause and resume do
    // not use the pointer, so they may fall inside the first drag.
    const Script script = Script::Parse("at 10 drag 0 10\nat 15 pause\nat 15 resume\nat 22 drag 1 11\n"
                                        "at 34 click Card/Close\nat 36 press 1 2\nat 37 release 1 2\n",
                                        "s.txt");
    EXPECT_EQ(script.Commands().size(), 7u);
}

// Only a regular file of at most 16 MiB is read: a device such as /dev/zero never ends, and a FIFO
// would wait for a writer for ever.
TEST(Script, WhatIsNoRegularFileOfAtMostSixteenMebibytesIsRefusedWithTheReason) {
    const Platform::TempFolder folder;
    // Nothing ever writes to this FIFO, so a Read that simply opened it would hang the test
    // instead of failing it.
    ASSERT_EQ(::mkfifo((folder / "fifo.script").c_str(), 0600), 0);
    // Two characters, 16777216 dashes and a line break make 16777219 bytes; written twice, that is
    // the 33554438 in the message. The text is all comment, so size is the only reason to refuse
    // it.
    const std::string comment = "# " + std::string(Script::MaxFileBytes, '-') + "\n";
    folder.Write("32MiB.script", comment + comment);
    // One byte over the limit, all of it blank lines that would otherwise parse.
    folder.Write("over.script", std::string(Script::MaxFileBytes + 1, '\n'));
    struct Case {
        std::filesystem::path File;
        // Follows the path directly, with no line number, because the file is refused as a whole.
        std::string Reason;
    };
    const Case cases[] = {
        {folder / "missing.script", "cannot be read: No such file or directory"},
        {folder.Path(), "is a folder, not a regular file"},
        {folder / "fifo.script", "is a FIFO, not a regular file"},
        {"/dev/zero", "is a device, not a regular file"},
        {folder / "32MiB.script", "is larger than 16 MiB (33554438 bytes), which no script needs"},
        {folder / "over.script", "is larger than 16 MiB (16777217 bytes), which no script needs"},
    };
    for (const Case& c : cases) {
        try {
            Script::Read(c.File);
            ADD_FAILURE() << c.File << " was read";
        } catch (const ScriptError& error) {
            EXPECT_EQ(std::string(error.what()), c.File.string() + ": " + c.Reason);
        }
    }
    // The quit line is ten bytes long, so this file has exactly the largest size allowed. Finding
    // the quit at its very end shows that the file was read in full.
    folder.Write("full.script", std::string(Script::MaxFileBytes - 10, '\n') + "at 3 quit\n");
    EXPECT_TRUE(Script::Read(folder / "full.script").Quits());
    // The temporary stream closes at the end of this statement, so the text is on disk before Read
    // opens it. A script with only comments is valid and has no commands.
    std::ofstream(folder.Path() / "empty.script") << "# nothing yet\n";
    EXPECT_TRUE(Script::Read(folder.Path() / "empty.script").Commands().empty());
}

TEST(Script, OnlyAScriptWithAQuitEndsARunByItself) {
    // Reaching the last command does not count as a quit, so a run of such a script needs a limit
    // of turns.
    EXPECT_FALSE(Script::Parse("at 3 pause\nat 9 dump x.json\n", "s").Quits());
    EXPECT_TRUE(Script::Parse("at 3 pause\nat 9 quit\n", "s").Quits());
    // A default Script has no commands, and so no quit either.
    EXPECT_FALSE(Script{}.Quits());
}

} // namespace
} // namespace ScriptingTests

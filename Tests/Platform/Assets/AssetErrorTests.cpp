/*
 * Feeds the asset loader damaged or contradictory files and checks that each load returns nothing
 * and explains itself in one exact message. Cases builds the table: the files to write, a
 * type-erased load and the expected error. The parameterised test writes each case into a
 * temporary folder of its own, loads it and compares the loader's last error with the single log
 * entry. It runs once for each decode mode, skipping damage that only full decoding can notice. A
 * separate test shows the other side of that skip: the header-only loader accepts such a picture.
 */
#include "Tests/Platform/Assets/AssetTestFiles.h"
#include "Tests/Platform/Assets/AssetTestTypes.h"
#include "Tests/Platform/Assets/DecodeModePrinter.h"

#include "Platform/Assets/AssetLoader.h"
#include "Platform/Core/LogCapture.h"

#include <functional>
#include <gtest/gtest.h>

using namespace Platform;
using namespace AssetTests;

namespace {

using Mode = AssetLoader::DecodeMode;

// A Mover component in a template with these extra members.
std::string MoverTemplate(const std::string& members) {
    // The members follow a comma, so they must not be empty. Passing "Speed": 1 gives a component
    // object with a type and that one field.
    return R"({ "components": [ { "type": "Mover", )" + members + " } ] }";
}

// The tail of the message for an unknown field. It lists every field of Mover in order, so adding,
// renaming or moving one means changing this text.
const std::string MoverFields = "(fields: Speed, Count, Flag, Label, Weight, Offset, Colour, Steps, Target, "
                                "Self, Buddy, Icon, Spawn, Waypoints)";

// The rows fill these members by position, so a new member belongs at the end with a default, or
// every row shifts.
struct ErrorCase {
    // Streamed into the failed checks, as many rows share the path T/A and the file name alone
    // would not tell them apart.
    const char* What;
    // Pairs of a path below the asset root and the file's contents. A row may have more than one,
    // when the asset being loaded refers to another that is broken or of the wrong kind.
    std::vector<std::pair<std::string, std::string>> Files;
    // Loads and tells whether the result was empty.
    std::function<bool(AssetLoader&)> LoadsNothing;
    // The whole message, unless StartOnly is set; then it is only a prefix.
    std::string Error;
    // Parser messages are the JSON library's own after this start.
    bool StartOnly = false;
    // Damage that only decoding finds.
    bool FullOnly = false;
};

// Hides the asset type behind one signature, so that loads of templates, sprites and clips fit in
// the same table. The path is captured by value because the function outlives this call.
template <class T>
std::function<bool(AssetLoader&)> Loading(std::string path) {
    return [path](AssetLoader& loader) { return loader.Load<T>(path) == nullptr; };
}

// A picture of 3 x 2 pixels; the sizes in the expected messages come from it.
std::string FixturePng() {
    return ReadFile(FixtureAssets() / "Sprites" / "Checker.png");
}

std::string FixtureOgg() {
    return ReadFile(FixtureAssets() / "Sounds" / "Tone.ogg");
}

// Children nested `levels` deep below the root, each named C.
std::string NestedTemplate(int levels) {
    // Built from the innermost child outwards. The loop starts at 1 because the leaf is already
    // one level, so 2 levels give a root, a C and a C inside it.
    std::string json = R"({ "name": "C" })";
    for (int i = 1; i < levels; ++i) {
        json = R"({ "name": "C", "children": [ )" + json + " ] }";
    }
    return R"({ "children": [ )" + json + " ] }";
}

// The path of the deepest child of NestedTemplate with the same number of levels: 3 gives C/C/C.
std::string NestedPath(int levels) {
    std::string path = "C";
    for (int i = 1; i < levels; ++i) {
        path += "/C";
    }
    return path;
}

// Expected messages run from the outside in: file, object path, component, field, list item,
// problem. The root's own path is left out, so a fault in a root component goes straight from the
// file to the component. A broken referenced asset adds its own file and message after the field
// that refers to it.
std::vector<ErrorCase> Cases() {
    // A PNG has an 8-byte signature, then the header chunk's length and type, so the width is at
    // bytes 16 to 19 and the height at 20 to 23. Cutting at 20 loses the height, and zeroing 16 to
    // 19 gives 0 x 2. The header chunk ends at byte 33, so a cut at 40 leaves it whole and breaks
    // the chunk after it.
    const std::string png = FixturePng();
    std::string hugePng = png;
    // The bytes are big-endian: 0x4E20 is 20000. The explicit length 4 is needed because the text
    // starts with a zero byte, which would otherwise end it. The header's checksum is not
    // recomputed, so the case relies on the size being judged first.
    hugePng.replace(16, 4, std::string("\x00\x00\x4E\x20", 4)); // 20000 wide
    const std::string ogg = FixtureOgg();
    std::string notVorbis = ogg;
    // The replacement is also six bytes long, so the page keeps its length and only the codec's
    // name is wrong.
    notVorbis.replace(notVorbis.find("vorbis"), 6, "OpusXX");
    // Changing the fourth letter of the last page's OggS hides that page from a reader looking for
    // the pattern. The header pages stay intact, so the stream is still recognised as Vorbis but
    // has no end position.
    std::string endlessOgg = ogg;
    // The capture pattern of the last page, the only one after the headers.
    endlessOgg[endlessOgg.rfind("OggS") + 3] = 'X';
    // Several rows sit just past a limit or depend on byte counts. Templates may nest 64 levels,
    // so 65 is the first depth refused. In the text row the literal is split after \xFF, or the c
    // and d would be read as more hex digits. The WAV header takes 44 bytes with the data size in
    // its last four: cutting at 46 leaves 2 of 6 data bytes, and 100000000 exceeds 64 MiB, which
    // is 67108864. Two 16-bit channels make a 4-byte frame, so "ab" is half of one.
    return {
        // Templates.
        {"invalid JSON",
         {{"T/A.prefab.json", "{ \"tag\": }"}},
         Loading<Template>("T/A"),
         "T/A.prefab.json: invalid JSON: parse error at line 1, column 10:",
         true},
        {"a member twice",
         {{"T/A.prefab.json", R"({ "tag": "x", "tag": "y" })"}},
         Loading<Template>("T/A"),
         "T/A.prefab.json: member \"tag\" is given twice in one object"},
        {"a field twice",
         {{"T/A.prefab.json", MoverTemplate(R"("Speed": 1, "Speed": 2)")}},
         Loading<Template>("T/A"),
         "T/A.prefab.json: member \"Speed\" is given twice in one object"},
        {"not an object",
         {{"T/A.prefab.json", "[1]"}},
         Loading<Template>("T/A"),
         "T/A.prefab.json: an object is a JSON object, not [1]"},
        {"unknown object member",
         {{"T/A.prefab.json", R"({ "colour": 1 })"}},
         Loading<Template>("T/A"),
         "T/A.prefab.json: unknown member \"colour\""},
        {"root named otherwise",
         {{"T/A.prefab.json", R"({ "name": "B" })"}},
         Loading<Template>("T/A"),
         "T/A.prefab.json: the root is named \"B\" but a template's root carries its asset name \"A\""},
        {"component without type",
         {{"T/A.prefab.json", R"({ "components": [ { "Speed": 1 } ] })"}},
         Loading<Template>("T/A"),
         "T/A.prefab.json: a component needs a \"type\" string"},
        {"unknown component type",
         {{"T/A.prefab.json", R"({ "components": [ { "type": "Mover2" } ] })"}},
         Loading<Template>("T/A"),
         "T/A.prefab.json: component Mover2: unknown component type"},
        {"data type as component",
         {{"T/A.prefab.json", R"({ "components": [ { "type": "Note" } ] })"}},
         Loading<Template>("T/A"),
         "T/A.prefab.json: component Note: a data asset type, not a component type"},
        {"unknown field",
         {{"T/A.prefab.json", MoverTemplate(R"("Speeed": 1)")}},
         Loading<Template>("T/A"),
         "T/A.prefab.json: component Mover: unknown field Speeed " + MoverFields},
        {"unknown field of a grandchild",
         {{"T/A.prefab.json", R"({ "children": [ { "name": "Model", "children": [ { "name": "Leaves",
              "components": [ { "type": "Mover", "Speeed": 1 } ] } ] } ] })"}},
         Loading<Template>("T/A"),
         "T/A.prefab.json: object Model/Leaves: component Mover: unknown field Speeed " + MoverFields},
        {"enabled not a flag",
         {{"T/A.prefab.json", R"({ "components": [ { "type": "Probe", "enabled": "no" } ] })"}},
         Loading<Template>("T/A"),
         "T/A.prefab.json: component Probe: enabled: expected true or false, not \"no\""},
        {"child without name",
         {{"T/A.prefab.json", R"({ "children": [ { "tag": "x" } ] })"}},
         Loading<Template>("T/A"),
         "T/A.prefab.json: children: a child needs a \"name\": a non-empty string without '/'"},
        {"child name with a slash",
         {{"T/A.prefab.json", R"({ "children": [ { "name": "A/B" } ] })"}},
         Loading<Template>("T/A"),
         "T/A.prefab.json: children: a child needs a \"name\": a non-empty string without '/'"},
        {"bad position of a child",
         {{"T/A.prefab.json", R"({ "children": [ { "name": "Model", "position": "up" } ] })"}},
         Loading<Template>("T/A"),
         "T/A.prefab.json: object Model: position: expected an array of 3 numbers, not \"up\""},
        {"nesting too deep",
         {{"T/A.prefab.json", NestedTemplate(65)}},
         Loading<Template>("T/A"),
         "T/A.prefab.json: object " + NestedPath(65) + ": objects are nested more than 64 levels deep"},
        {"bad rotation",
         {{"T/A.prefab.json", R"({ "rotation": [1, 2] })"}},
         Loading<Template>("T/A"),
         "T/A.prefab.json: rotation: expected Euler angles [x, y, z] in degrees or a quaternion [x, y, z, "
         "w], not [1,2]"},
        {"zero quaternion",
         {{"T/A.prefab.json", R"({ "rotation": [0, 0, 0, 0] })"}},
         Loading<Template>("T/A"),
         "T/A.prefab.json: rotation: a quaternion of length 0 is no rotation"},
        {"text for a number",
         {{"T/A.prefab.json", MoverTemplate(R"("Speed": "fast")")}},
         Loading<Template>("T/A"),
         "T/A.prefab.json: component Mover: field Speed: expected a number, not \"fast\""},
        {"float too large",
         {{"T/A.prefab.json", MoverTemplate(R"("Speed": 1e300)")}},
         Loading<Template>("T/A"),
         "T/A.prefab.json: component Mover: field Speed: 1e+300 is out of range"},
        {"fraction for a whole number",
         {{"T/A.prefab.json", MoverTemplate(R"("Count": 1.5)")}},
         Loading<Template>("T/A"),
         "T/A.prefab.json: component Mover: field Count: expected a whole number, not 1.5"},
        {"whole number too large",
         {{"T/A.prefab.json", MoverTemplate(R"("Count": 10000000000)")}},
         Loading<Template>("T/A"),
         "T/A.prefab.json: component Mover: field Count: 10000000000 is out of range"},
        {"number for a flag",
         {{"T/A.prefab.json", MoverTemplate(R"("Flag": 1)")}},
         Loading<Template>("T/A"),
         "T/A.prefab.json: component Mover: field Flag: expected true or false, not 1"},
        {"number for a string",
         {{"T/A.prefab.json", MoverTemplate(R"("Label": 3)")}},
         Loading<Template>("T/A"),
         "T/A.prefab.json: component Mover: field Label: expected a string, not 3"},
        {"short vector",
         {{"T/A.prefab.json", MoverTemplate(R"("Offset": [1, 2])")}},
         Loading<Template>("T/A"),
         "T/A.prefab.json: component Mover: field Offset: expected an array of 3 numbers, not [1,2]"},
        {"bad item of a list",
         {{"T/A.prefab.json", MoverTemplate(R"("Steps": [1, "x"])")}},
         Loading<Template>("T/A"),
         "T/A.prefab.json: component Mover: field Steps: item 1: expected a whole number, not \"x\""},
        {"plain string for an asset",
         {{"T/A.prefab.json", MoverTemplate(R"("Icon": "Sprites/Checker")")}},
         Loading<Template>("T/A"),
         "T/A.prefab.json: component Mover: field Icon: expected an asset reference \"@Path/To/Asset\", not "
         "\"Sprites/Checker\""},
        {"plain string for an object",
         {{"T/A.prefab.json", MoverTemplate(R"("Target": "Model")")}},
         Loading<Template>("T/A"),
         "T/A.prefab.json: component Mover: field Target: expected an object reference \"#Child/Path\" "
         "(\"#\" for the "
         "root), not \"Model\""},
        {"missing child",
         {{"T/A.prefab.json", MoverTemplate(R"("Target": "#Model/Nope")")}},
         Loading<Template>("T/A"),
         "T/A.prefab.json: component Mover: field Target: no object Model/Nope in the template"},
        {"missing child in a list",
         {{"T/A.prefab.json", MoverTemplate(R"("Waypoints": ["#", "#Gone"])")}},
         Loading<Template>("T/A"),
         "T/A.prefab.json: component Mover: field Waypoints: item 1: no object Gone in the template"},
        {"object without the component",
         {{"T/A.prefab.json", MoverTemplate(R"("Buddy": "#")")}},
         Loading<Template>("T/A"),
         "T/A.prefab.json: component Mover: field Buddy: object A has no Probe"},
        {"missing asset",
         {{"T/A.prefab.json", MoverTemplate(R"("Icon": "@Sprites/Nope")")}},
         Loading<Template>("T/A"),
         "T/A.prefab.json: component Mover: field Icon: no asset Sprites/Nope"},
        {"asset of another kind",
         {{"T/A.prefab.json", MoverTemplate(R"("Icon": "@T/Other")")}, {"T/Other.txt", "x"}},
         Loading<Template>("T/A"),
         "T/A.prefab.json: component Mover: field Icon: T/Other is a text asset, not a sprite"},
        {"broken referenced asset",
         {{"T/A.prefab.json", MoverTemplate(R"("Spawn": "@T/Broken")")}, {"T/Broken.prefab.json", "{"}},
         Loading<Template>("T/A"),
         "T/A.prefab.json: component Mover: field Spawn: T/Broken.prefab.json: invalid JSON:",
         true},
        {"asset reference out of the folder",
         {{"T/A.prefab.json", MoverTemplate(R"("Icon": "@../Secret")")}},
         Loading<Template>("T/A"),
         "T/A.prefab.json: component Mover: field Icon: \"../Secret\" is not a valid asset path: it may not "
         "contain \".\" "
         "or \"..\" parts"},
        // Data assets.
        {"data without type",
         {{"D/N.json", R"({ "Text": "x" })"}},
         Loading<Note>("D/N"),
         "D/N.json: a data asset needs a \"type\" string"},
        {"data not an object",
         {{"D/N.json", "\"Note\""}},
         Loading<Note>("D/N"),
         "D/N.json: a data asset is a JSON object with a \"type\", not \"Note\""},
        {"unknown data type",
         {{"D/N.json", R"({ "type": "Nope" })"}},
         Loading<Note>("D/N"),
         "D/N.json: unknown data asset type Nope"},
        {"component type as data",
         {{"D/N.json", R"({ "type": "Mover" })"}},
         Loading<Note>("D/N"),
         "D/N.json: Mover is a component type, not a data asset type"},
        {"unknown data field",
         {{"D/N.json", R"({ "type": "Note", "Txt": "x" })"}},
         Loading<Note>("D/N"),
         "D/N.json: Note: unknown field Txt (fields: Text, Weight, Picture)"},
        {"wrong data value",
         {{"D/N.json", R"({ "type": "Note", "Weight": "heavy" })"}},
         Loading<Note>("D/N"),
         "D/N.json: Note: field Weight: expected a number, not \"heavy\""},
        {"data value nested too deep",
         {{"D/N.json",
           R"({ "type": "Note", "Weight": )" + std::string(100000, '[') + std::string(100000, ']') + " }"}},
         Loading<Note>("D/N"),
         "D/N.json: nested more than 256 levels deep"},
        {"data asset reference of another kind",
         {{"D/N.json", R"({ "type": "Note", "Picture": "@D/Other" })"},
          {"D/Other.json", R"({ "type": "Note" })"}},
         Loading<Note>("D/N"),
         "D/N.json: Note: field Picture: D/Other is a data asset, not a sprite"},
        {"set-up hook fails",
         {{"D/Tree7.json", R"({ "type": "TestTreeData", "Level": 7 })"}},
         Loading<TestTreeData>("D/Tree7"),
         "D/Tree7.json: the set-up of TestTreeData failed: no suffix in Tree7"},
        // Text.
        {"text not UTF-8",
         {{"X/T.txt", "ab\xFF"
                      "cd"}},
         Loading<TextAsset>("X/T"),
         "X/T.txt: not UTF-8 text (byte 2)"},
        {"text with a surrogate",
         {{"X/T.txt", "\xED\xA0\x80"}},
         Loading<TextAsset>("X/T"),
         "X/T.txt: not UTF-8 text (byte 0)"},
        {"text with an overlong form",
         {{"X/T.txt", "a\xC0\xAF"}},
         Loading<TextAsset>("X/T"),
         "X/T.txt: not UTF-8 text (byte 1)"},
        // Pictures.
        {"not a PNG", {{"S/P.png", "hello"}}, Loading<Sprite>("S/P"), "S/P.png: not a PNG file"},
        {"PNG header cut short",
         {{"S/P.png", png.substr(0, 20)}},
         Loading<Sprite>("S/P"),
         "S/P.png: the PNG header is cut short"},
        {"PNG of no size",
         {{"S/P.png", png.substr(0, 16) + std::string(4, '\0') + png.substr(20)}},
         Loading<Sprite>("S/P"),
         "S/P.png: the PNG size 0 x 2 is not usable"},
        {"PNG too large",
         {{"S/P.png", hugePng}},
         Loading<Sprite>("S/P"),
         "S/P.png: the PNG size 20000 x 2 is not usable"},
        {"PNG data cut short",
         {{"S/P.png", png.substr(0, 40)}},
         Loading<Sprite>("S/P"),
         "S/P.png: the PNG file is cut short (it ends at byte 40 without an IEND chunk)",
         false,
         true},
        // Sounds.
        {"not a WAV",
         {{"S/W.wav", "RIFX0000WAVE"}},
         Loading<AudioClip>("S/W"),
         "S/W.wav: not a WAV file (no RIFF/WAVE header)"},
        {"WAV without data",
         {{"S/W.wav", Wav({}, "").substr(0, 36)}},
         Loading<AudioClip>("S/W"),
         "S/W.wav: the WAV file has no data chunk"},
        {"WAV data cut short",
         {{"S/W.wav", Wav({}, "abcdef").substr(0, 46)}},
         Loading<AudioClip>("S/W"),
         "S/W.wav: the WAV file is cut short (chunk \"data\")"},
        {"WAV data too large",
         {{"S/W.wav", Wav({}, "").substr(0, 40) + Little32(100'000'000)}},
         Loading<AudioClip>("S/W"),
         "S/W.wav: the WAV data of 100000000 bytes is larger than 64 MiB"},
        {"WAV half a frame",
         {{"S/W.wav", Wav({1, 2, 8000, 16, false}, "ab")}},
         Loading<AudioClip>("S/W"),
         "S/W.wav: the WAV data is not a whole number of frames"},
        {"WAV compressed",
         {{"S/W.wav", Wav({2, 1, 8000, 4, false}, "ab")}},
         Loading<AudioClip>("S/W"),
         "S/W.wav: unsupported WAV encoding (format 2, 4 bits); PCM or float only"},
        {"WAV inconsistent",
         {{"S/W.wav", Wav({1, 0, 8000, 16, false}, "")}},
         Loading<AudioClip>("S/W"),
         "S/W.wav: the WAV format is inconsistent (channels 0, rate 8000, block 0)"},
        {"not an Ogg", {{"S/O.ogg", "OggZ and more"}}, Loading<AudioClip>("S/O"), "S/O.ogg: not an Ogg file"},
        {"Ogg but not Vorbis",
         {{"S/O.ogg", notVorbis}},
         Loading<AudioClip>("S/O"),
         "S/O.ogg: not an Ogg Vorbis stream"},
        {"Ogg without an end position",
         {{"S/O.ogg", endlessOgg}},
         Loading<AudioClip>("S/O"),
         "S/O.ogg: the Ogg stream has no page with an end position"},
    };
}

// The parameter is the decode mode; the fixture has no state, since every case makes its own
// folder and loader.
class AssetErrorTest : public ::testing::TestWithParam<Mode> {};

} // namespace

TEST_P(AssetErrorTest, EveryFailureNamesTheFileAndTheProblem) {
    for (const ErrorCase& c : Cases()) {
        // In header-only mode these files load without error, so the row would fail there for no
        // fault of the loader.
        if (c.FullOnly && GetParam() != Mode::Full) {
            continue;
        }
        // A new folder and loader for each row. Many rows write the same T/A.prefab.json, and a
        // shared loader could carry an asset or an error over from the row before.
        TempAssetFolder folder;
        for (const auto& [path, contents] : c.Files) {
            folder.Write(path, contents);
        }
        // The registry supplies the types the rows name, such as Mover, Probe and Note; without it
        // they would fail as unknown types instead of with the intended error.
        AssetLoader loader(folder.Root(), MakeTestRegistry(), GetParam());
        // Capture begins after the loader is built and just before the load, so the count of one
        // entry covers the load alone.
        LogCapture log;
        // EXPECT lets the remaining checks and rows go on after a mismatch, so one run shows every
        // row that differs.
        EXPECT_TRUE(c.LoadsNothing(loader)) << c.What;
        if (c.StartOnly) {
            // Only the start is compared, because the rest is the JSON library's wording and may
            // change with the library.
            EXPECT_TRUE(loader.LastError().starts_with(c.Error)) << c.What << ": " << loader.LastError();
        } else {
            EXPECT_EQ(loader.LastError(), c.Error) << c.What;
        }
        // Logged once, as an error, in the same words.
        ASSERT_EQ(log.Entries().size(), 1u) << c.What;
        // Indexing is in range here because the ASSERT above returns unless there is exactly one
        // entry. That return leaves the whole test, so the rows after such a failure are not run.
        EXPECT_EQ(log.Entries()[0].Level, LogLevel::Error) << c.What;
        EXPECT_EQ(log.Entries()[0].Text, loader.LastError()) << c.What;
    }
}

TEST(AssetErrorHeaderOnly, OnlyTheHeaderIsCheckedWithoutDecoding) {
    // What the headless backend accepts: the size is all it reads.
    TempAssetFolder folder;
    // The same 40 bytes that the table's "PNG data cut short" row expects full decoding to refuse.
    // They still contain the complete header chunk, which ends at byte 33.
    folder.Write("S/P.png", FixturePng().substr(0, 40));
    // No type registry is passed, as a picture names no component or data types.
    AssetLoader loader(folder.Root(), Mode::HeaderOnly);
    auto sprite = loader.Load<Sprite>("S/P");
    ASSERT_NE(sprite, nullptr);
    // The width comes from the header alone, since the pixel data was cut away.
    EXPECT_EQ(sprite->Width(), 3);
}

// The function names the two instances Full and HeaderOnly, where the default would be 0 and 1. A
// third mode would need a name of its own here: it would be called HeaderOnly as well, and
// GoogleTest requires the names to be unique.
INSTANTIATE_TEST_SUITE_P(BothModes, AssetErrorTest, ::testing::Values(Mode::Full, Mode::HeaderOnly),
                         [](const auto& info) { return info.param == Mode::Full ? "Full" : "HeaderOnly"; });

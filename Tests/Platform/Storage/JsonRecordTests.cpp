/*
 * Checks the conversion between plain structs and JSON text, in both directions and with the exact
 * wording of its errors. A struct lists its members in JsonFields, and ToJson and FromJson work
 * from that list, going down into vectors and nested records. Both return a JsonResult that holds
 * either a value or an error text, and asking a failed one for its value throws a GameError. Most
 * tests write a record, read it back and compare; the tables of cases feed in bad input instead.
 * The last test takes the text through the preference store on disk.
 */
#include "Platform/Core/GameError.h"
#include "Platform/Storage/JsonRecord.h"
#include "Platform/Storage/PreferenceStore.h"
#include "Tests/Platform/TempFolder.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace Platform {
namespace {

// The shape of the game's save record.
struct SaveRecord {
    std::vector<int> TreeData;
    // A whole number in the text, such as 7, is accepted here and becomes 7.0.
    double TotalGold = 0;
    // Held as text: a bare number in its place is rejected even when it has the same digits.
    std::string Time;
    std::vector<double> PurchasePrices;

    // This list decides what is saved. A member left out of it would be neither written nor read,
    // and the order here is the order in the text. The names are the keys of stored records, so a
    // renamed key makes older text fail with "missing member".
    static constexpr auto JsonFields() {
        return std::tuple{
            JsonField{"TreeData", &SaveRecord::TreeData}, JsonField{"TotalGold", &SaveRecord::TotalGold},
            JsonField{"Time", &SaveRecord::Time}, JsonField{"PurchasePrices", &SaveRecord::PurchasePrices}};
    }
    // Compares by value, so 0.0 equals -0.0 here; tests that care about the sign or the exact bits
    // must look at those themselves.
    bool operator==(const SaveRecord&) const = default;
};

// Fills every field with values that are awkward to keep. Slots 3, 10, 17 and 24 hold -1 and the
// others their own number, while the thirds added to the prices have no finite binary form and
// need all their digits to survive.
SaveRecord FullBoard() {
    SaveRecord record;
    for (int slot = 0; slot < 25; ++slot) {
        record.TreeData.push_back(slot % 7 == 3 ? -1 : slot % 26);
    }
    record.TotalGold = 123456789.0625;
    record.Time = "638712345678901234";
    for (int level = 0; level < 50; ++level) {
        record.PurchasePrices.push_back(10 * std::pow(1.07, level) + level / 3.0);
    }
    return record;
}

// Another kind of each field, and records inside records.
struct Row {
    std::string Name;
    bool Unlocked = false;

    static constexpr auto JsonFields() {
        return std::tuple{JsonField{"Name", &Row::Name}, JsonField{"Unlocked", &Row::Unlocked}};
    }
    bool operator==(const Row&) const = default;
};

struct Table {
    // Takes the full 64-bit range, so INT64_MIN must come back exact and one above INT64_MAX is
    // refused.
    std::int64_t Ticks = 0;
    // Widened to double when written, and checked against the float's own range when read.
    float Scale = 0;
    // A record as a field is handled through its own JsonFields, and its errors get this member's
    // name in front.
    Row Header;
    std::vector<Row> Rows;
    // Inner vectors may differ in length or be empty; the element type is applied at each level.
    std::vector<std::vector<int>> Grid;

    static constexpr auto JsonFields() {
        return std::tuple{JsonField{"Ticks", &Table::Ticks}, JsonField{"Scale", &Table::Scale},
                          JsonField{"Header", &Table::Header}, JsonField{"Rows", &Table::Rows},
                          JsonField{"Grid", &Table::Grid}};
    }
    bool operator==(const Table&) const = default;
};

TEST(JsonRecord, WritesOneObjectWithTheFieldsInDeclarationOrder) {
    const SaveRecord record{{0, 1, -1, 25}, 500, "638400000000000000", {10, 12.5, 1e21}};
    // Doubles keep a sign of being one: 500 is written as 500.0, and 1e21 in exponent form.
    EXPECT_EQ(JsonRecord::ToJson(record).Value(),
              R"({"TreeData":[0,1,-1,25],"TotalGold":500.0,"Time":"638400000000000000",)"
              R"("PurchasePrices":[10.0,12.5,1e+21]})");
}

TEST(JsonRecord, AFullRecordReadsBackUnchanged) {
    const SaveRecord record = FullBoard();
    const JsonResult<SaveRecord> read = JsonRecord::FromJson<SaveRecord>(JsonRecord::ToJson(record).Value());
    ASSERT_TRUE(read) << read.Error();
    EXPECT_EQ(read.Value(), record);
}

// Comparing bits tells -0.0 from 0.0, which == does not.
std::uint64_t Bits(double value) {
    return std::bit_cast<std::uint64_t>(value);
}

// Covers the edges by hand, with signed zeros, the largest and smallest normal values, subnormals
// and the neighbours of 1, then fills up with random values.
TEST(JsonRecord, DoublesReadBackBitForBit) {
    std::vector<double> values = {
        0.0,
        -0.0,
        1.0,
        -1.0,
        0.1,
        1.0 / 3.0,
        2.0 / 3.0,
        DBL_MAX,
        -DBL_MAX,
        DBL_MIN,
        -DBL_MIN,
        std::numeric_limits<double>::denorm_min(),
        -std::numeric_limits<double>::denorm_min(),
        std::nextafter(DBL_MIN, 0.0),
        3e-310,
        9007199254740993.0,
        1e300 * 1.2345,
        123456789.123456789,
        std::nextafter(1.0, 2.0),
        std::nextafter(1.0, 0.0),
        5e-324 * 12345,
    };
    // The fixed seed gives the same values on every run, so a failure can be repeated.
    std::mt19937_64 random(7);
    while (values.size() < 20000) {
        // Random bits rather than a random range reach every exponent. Infinities and NaN turn up
        // this way too and must be skipped, because ToJson refuses them.
        const double value = std::bit_cast<double>(random());
        if (std::isfinite(value)) {
            values.push_back(value);
        }
    }
    SaveRecord record;
    record.PurchasePrices = values;
    const std::string text = JsonRecord::ToJson(record).Value();
    const SaveRecord read = JsonRecord::FromJson<SaveRecord>(text).Value();
    // Stops the test on a length mismatch, since the loop below indexes both vectors by the same
    // count.
    ASSERT_EQ(read.PurchasePrices.size(), values.size());
    int different = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (Bits(read.PurchasePrices[i]) != Bits(values[i])) {
            ADD_FAILURE() << "value " << i << " " << values[i] << " read back as " << read.PurchasePrices[i];
            // Gives up at the eleventh mismatch, so a broken conversion does not print thousands
            // of lines.
            if (++different > 10) {
                break;
            }
        }
    }
    // The single-member case: the sign of zero survives alone too.
    record = SaveRecord{{}, -0.0, "", {}};
    EXPECT_EQ(JsonRecord::ToJson(record).Value(),
              R"({"TreeData":[],"TotalGold":-0.0,"Time":"","PurchasePrices":[]})");
    // The sign is asked for directly, because a comparison with == would pass for plain zero.
    EXPECT_TRUE(
        std::signbit(JsonRecord::FromJson<SaveRecord>(JsonRecord::ToJson(record).Value()).Value().TotalGold));
}

TEST(JsonRecord, IntegersAndTextReadBackUnchanged) {
    // Holds both ends of int and text that needs care: multi-byte characters go through as UTF-8,
    // while quotes, backslash, newline, tab and the control character have to be escaped in JSON.
    const SaveRecord record{
        {INT_MIN, INT_MAX, 0, -1}, 1, "森の木 \xF0\x9F\x8C\xB3 \"quoted\" \\ \n\t\x01", {}};
    const JsonResult<SaveRecord> read = JsonRecord::FromJson<SaveRecord>(JsonRecord::ToJson(record).Value());
    ASSERT_TRUE(read) << read.Error();
    EXPECT_EQ(read.Value(), record);
}

TEST(JsonRecord, NestedRecordsVectorsAndOtherKindsReadBack) {
    const Table table{INT64_MIN, 0.1f, {"head", true}, {{"a", false}, {"b", true}}, {{1, 2}, {}, {-3}}};
    const std::string text = JsonRecord::ToJson(table).Value();
    // The scale shows the digits of 0.1f as a double, 0.10000000149011612, which narrow to the
    // same float again when read.
    EXPECT_EQ(text, R"({"Ticks":-9223372036854775808,"Scale":0.10000000149011612,"Header":{"Name":"head",)"
                    R"("Unlocked":true},"Rows":[{"Name":"a","Unlocked":false},{"Name":"b","Unlocked":true}],)"
                    R"("Grid":[[1,2],[],[-3]]})");
    const JsonResult<Table> read = JsonRecord::FromJson<Table>(text);
    ASSERT_TRUE(read) << read.Error();
    EXPECT_EQ(read.Value(), table);
}

TEST(JsonRecord, MembersMayComeInAnyOrderAndUnknownOnesAreIgnored) {
    // TreeData comes last and Extra holds a nested object, so fields are found by name and an
    // unknown member is skipped whole.
    const JsonResult<SaveRecord> read = JsonRecord::FromJson<SaveRecord>(
        R"( {"Extra": {"x": [1]}, "Time": "5", "PurchasePrices": [1, 2.5], "TotalGold": 7, "TreeData": [-1]} )");
    ASSERT_TRUE(read) << read.Error();
    EXPECT_EQ(read.Value(), (SaveRecord{{-1}, 7, "5", {1, 2.5}}));
}

struct ErrorCase {
    std::string Text;
    std::string Error;
    // The parser's own wording goes on after the place it names.
    bool ErrorGoesOn = false;
};

// Cases that end in the parser's wording are compared only up to the given text; the others must
// match in full. The input is printed too, because the cases share one loop.
void ExpectError(const std::string& error, const ErrorCase& c) {
    if (c.ErrorGoesOn) {
        EXPECT_TRUE(error.starts_with(c.Error)) << error << "\n" << c.Text;
    } else {
        EXPECT_EQ(error, c.Error) << c.Text;
    }
}

TEST(JsonRecord, ReadingNamesWhatIsWrong) {
    // With its braces this text is 66 characters long. The "trailing" that follows starts at
    // column 68 and is taken for the start of "true", so the error lands on the "a" at column 70,
    // where the two differ.
    const std::string valid = R"("TreeData":[0],"TotalGold":1.5,"Time":"1","PurchasePrices":[2.0])";
    // Three kinds of failure are covered: text that is not JSON, with the place where parsing
    // stopped; a root that is not an object; and members that are missing or of the wrong kind.
    // Numbers are never rounded or cut to fit an int, so 1.5 and 3000000000 are errors. A long
    // string is quoted up to 40 characters, here the opening quote and 39 digits, and then cut
    // with dots.
    const ErrorCase cases[] = {
        {"", "not valid JSON: parse error at line 1, column 1: ", true},
        {"{", "not valid JSON: parse error at line 1, column 2: ", true},
        {"{" + valid + "} trailing", "not valid JSON: parse error at line 1, column 70: ", true},
        {"{\"TreeData\":\n[0,\n1,}", "not valid JSON: parse error at line 3, column 3: ", true},
        {R"({"TreeData":[0],"TotalGold":1e400,"Time":"1","PurchasePrices":[]})",
         "not valid JSON: number overflow parsing '1e400'"},
        {"{\"TreeData\":[0],\"TotalGold\":1,\"Time\":\"\xFF\",\"PurchasePrices\":[]}",
         "not valid JSON: parse error at line 1, column 39: syntax error while parsing value - invalid "
         "string: "
         "ill-formed UTF-8 byte",
         true},
        {"[1,2]", "expected an object, got an array of 2 elements"},
        {"null", "expected an object, got null"},
        {"\"PlayerData\"", "expected an object, got string \"PlayerData\""},
        {R"({"TotalGold":1.5,"Time":"1","PurchasePrices":[2.0]})", "missing member TreeData"},
        {R"({"TreeData":[0],"Time":"1","PurchasePrices":[2.0]})", "missing member TotalGold"},
        {R"({"TreeData":[0],"TotalGold":"lots","Time":"1","PurchasePrices":[]})",
         "member TotalGold: expected a number, got string \"lots\""},
        {R"({"TreeData":[0],"TotalGold":null,"Time":"1","PurchasePrices":[]})",
         "member TotalGold: expected a number, got null"},
        {R"({"TreeData":[0],"TotalGold":true,"Time":"1","PurchasePrices":[]})",
         "member TotalGold: expected a number, got true"},
        {R"({"TreeData":"0","TotalGold":1,"Time":"1","PurchasePrices":[]})",
         "member TreeData: expected an array, got string \"0\""},
        {R"({"TreeData":[0,1.5],"TotalGold":1,"Time":"1","PurchasePrices":[]})",
         "member TreeData: element 1: expected an integer from -2147483648 to 2147483647, got number 1.5"},
        {R"({"TreeData":[0,1,3000000000],"TotalGold":1,"Time":"1","PurchasePrices":[]})",
         "member TreeData: element 2: expected an integer from -2147483648 to 2147483647, got number "
         "3000000000"},
        {R"({"TreeData":[-2147483649],"TotalGold":1,"Time":"1","PurchasePrices":[]})",
         "member TreeData: element 0: expected an integer from -2147483648 to 2147483647, got number "
         "-2147483649"},
        {R"({"TreeData":[[0]],"TotalGold":1,"Time":"1","PurchasePrices":[]})",
         "member TreeData: element 0: expected an integer from -2147483648 to 2147483647, got an array of 1 "
         "element"},
        {R"({"TreeData":[0],"TotalGold":1,"Time":638400000000000000,"PurchasePrices":[]})",
         "member Time: expected a string, got number 638400000000000000"},
        {R"({"TreeData":[0],"TotalGold":1,"Time":"1","PurchasePrices":[1,{}]})",
         "member PurchasePrices: element 1: expected a number, got an object of 0 members"},
        {R"({"TreeData":[0],"TotalGold":1,"Time":"1","PurchasePrices":[1,"12345678901234567890123456789012345678901234567890"]})",
         "member PurchasePrices: element 1: expected a number, got string "
         "\"123456789012345678901234567890123456789..."},
    };
    for (const ErrorCase& c : cases) {
        const JsonResult<SaveRecord> read = JsonRecord::FromJson<SaveRecord>(c.Text);
        EXPECT_FALSE(read) << c.Text;
        ExpectError(read.Error(), c);
    }
}

TEST(JsonRecord, ErrorsInsideNestedRecordsNameTheWholePath) {
    // Each level puts its own step in front, so a bad Name in the second row reads "member Rows:
    // element 1: member Name". Elements count from 0. The 1e300 is a valid double but too large
    // for the float field.
    const ErrorCase cases[] = {
        {R"({"Ticks":1,"Scale":1,"Header":{"Name":"h","Unlocked":true},"Rows":[{"Name":"a","Unlocked":true},)"
         R"({"Name":3,"Unlocked":true}],"Grid":[]})",
         "member Rows: element 1: member Name: expected a string, got number 3"},
        {R"({"Ticks":1,"Scale":1,"Header":{"Name":"h"},"Rows":[],"Grid":[]})",
         "member Header: missing member Unlocked"},
        {R"({"Ticks":1,"Scale":1,"Header":{"Name":"h","Unlocked":1},"Rows":[],"Grid":[]})",
         "member Header: member Unlocked: expected true or false, got number 1"},
        {R"({"Ticks":1,"Scale":1e300,"Header":{"Name":"h","Unlocked":true},"Rows":[],"Grid":[]})",
         "member Scale: expected a number within the range of its field, got number 1e+300"},
        {R"({"Ticks":9223372036854775808,"Scale":1,"Header":{"Name":"h","Unlocked":true},"Rows":[],"Grid":[]})",
         "member Ticks: expected an integer from -9223372036854775808 to 9223372036854775807, got number "
         "9223372036854775808"},
        {R"({"Ticks":1,"Scale":1,"Header":{"Name":"h","Unlocked":true},"Rows":[],"Grid":[[1],[2,"x"]]})",
         "member Grid: element 1: element 1: expected an integer from -2147483648 to 2147483647, got string "
         "\"x\""},
    };
    for (const ErrorCase& c : cases) {
        ExpectError(JsonRecord::FromJson<Table>(c.Text).Error(), c);
    }
}

TEST(JsonRecord, DeeplyNestedInputIsAnErrorNotACrash) {
    // Puts the given text in place of the TreeData value, leaving the rest of the record valid.
    const auto record = [](const std::string& board) {
        return R"({"TreeData":)" + board + R"(,"TotalGold":1,"Time":"1","PurchasePrices":[]})";
    };
    const std::size_t deep = 100000;
    // The brackets are never closed, yet the depth is what gets reported: the limit is met before
    // the end of the text.
    EXPECT_EQ(JsonRecord::FromJson<SaveRecord>(std::string(deep, '[')).Error(),
              "nested deeper than 200 levels");
    EXPECT_EQ(
        JsonRecord::FromJson<SaveRecord>(record(std::string(deep, '[') + std::string(deep, ']'))).Error(),
        "nested deeper than 200 levels");
    // 150 levels stay under the limit of 200, so the text is parsed and the ordinary type error
    // appears. This shows that the limit does not hide better messages.
    EXPECT_EQ(
        JsonRecord::FromJson<SaveRecord>(record(std::string(150, '[') + std::string(150, ']'))).Error(),
        "member TreeData: element 0: expected an integer from -2147483648 to 2147483647, got an array of 1 "
        "element");
}

TEST(JsonRecord, WhatJsonCannotHoldIsAnErrorInsteadOfALossyText) {
    struct WriteCase {
        SaveRecord Record;
        std::string Error;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // Each case has one bad value, and the error names its place: NaN stands at index 3 of the
    // prices. In the last case the index counts bytes within the text, "o", "k" and the space
    // being 0 to 2 and the bad byte 3.
    const WriteCase cases[] = {
        {{{}, infinity, "1", {}}, "member TotalGold: an infinite value cannot be written as JSON"},
        {{{}, -infinity, "1", {}}, "member TotalGold: an infinite value cannot be written as JSON"},
        {{{}, 1, "1", {1, 2, 3, nan}}, "member PurchasePrices: element 3: NaN cannot be written as JSON"},
        {{{}, 1, "ok \xFF", {}}, "member Time: text is not valid UTF-8: invalid UTF-8 byte at index 3: 0xFF"},
    };
    for (const WriteCase& c : cases) {
        const JsonResult<std::string> text = JsonRecord::ToJson(c.Record);
        EXPECT_FALSE(text);
        EXPECT_EQ(text.Error(), c.Error);
    }
}

TEST(JsonRecord, TheValueOfAFailureIsAGameErrorWithItsReason) {
    const JsonResult<SaveRecord> read = JsonRecord::FromJson<SaveRecord>("[]");
    try {
        (void)read.Value();
        // Reached only if Value() returns on a failed result, which would hand the caller a record
        // that was never read.
        FAIL() << "expected a GameError";
    } catch (const GameError& error) {
        EXPECT_STREQ(error.what(), "expected an object, got an array of 0 elements");
    }
}

TEST(JsonRecord, ARecordSurvivesThePreferenceStoreAndAReopen) {
    // Declared before both stores, so the folder is destroyed after them.
    const TempFolder folder;
    const SaveRecord record = FullBoard();
    {
        auto store = PreferenceStore::Open(folder.Path());
        store->SetString("PlayerData_01", JsonRecord::ToJson(record).Value());
        // Without a successful flush the reopened store could not be expected to hold the record,
        // so the test ends here if it fails.
        ASSERT_TRUE(store->Flush());
    }
    // A second store on the same folder, opened once the first one's variable is out of scope, has
    // to get the text from what was flushed.
    const auto store = PreferenceStore::Open(folder.Path());
    EXPECT_EQ(JsonRecord::FromJson<SaveRecord>(store->GetString("PlayerData_01")).Value(), record);
}

} // namespace
} // namespace Platform

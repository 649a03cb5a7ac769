#include "Platform/Backends/Web/JsText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

// Text handed over as JavaScript's stringToUTF8 does it: written only when it fits with its NUL,
// the bytes it needs returned either way.
namespace Platform {
namespace {

// Each call hands the next of `values` (the last one again once they run out).
struct FakeJavaScript {
    std::vector<std::string> Values;
    int Calls = 0;

    int operator()(char* out, int size) {
        const std::string& value = Values[std::min<std::size_t>(Calls, Values.size() - 1)];
        ++Calls;
        const int needed = static_cast<int>(value.size()) + 1;
        if (needed <= size) {
            std::memcpy(out, value.c_str(), value.size() + 1);
        }
        return needed;
    }
};

TEST(JsText, ShortTextIsReadInOneCall) {
    FakeJavaScript js{{"de-DE\nen"}};
    EXPECT_EQ(JsText::Read(std::ref(js)), "de-DE\nen");
    EXPECT_EQ(js.Calls, 1);
}

TEST(JsText, TextLongerThanTheFirstBufferIsReadWholeInASecondCall) {
    for (const std::size_t length : {255u, 256u, 257u, 5000u}) {
        FakeJavaScript js{{std::string(length, 'g')}};
        EXPECT_EQ(JsText::Read(std::ref(js)), std::string(length, 'g')) << length;
        EXPECT_EQ(js.Calls, length < 256 ? 1 : 2) << length;
    }
}

// Another tab wrote a longer value between two calls: the text read is the last value, whole.
TEST(JsText, AValueThatGrowsBetweenCallsIsReadWholeAsItIsNow) {
    FakeJavaScript js{{std::string(300, 'a'), std::string(900, 'b'), std::string(900, 'b')}};
    EXPECT_EQ(JsText::Read(std::ref(js)), std::string(900, 'b'));
}

TEST(JsText, EmptyTextAndNoTextDiffer) {
    FakeJavaScript empty{{""}};
    EXPECT_EQ(JsText::Read(std::ref(empty)), std::string());
    EXPECT_EQ(JsText::Read([](char*, int) { return -1; }), std::nullopt);
}

} // namespace
} // namespace Platform

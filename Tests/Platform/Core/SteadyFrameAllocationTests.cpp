#include "Bench/Support/AllocationCounter.h"
#include "Bench/Support/SpinnerScene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <new>
#include <ostream>
#include <string>
#include <vector>

namespace CoreTests {
namespace {

using ::testing::IsEmpty;

// A counter that misses a kind of allocation would let a budget pass that is missed; each case
// makes its allocations through one route and says how many it made. The pointers go through
// volatile variables so that no optimiser can drop a pair of allocation and release.
struct AllocationRoute {
    const char* Name;
    void (*Allocate)();
    std::uint64_t Allocations;
};

const AllocationRoute Routes[] = {
    {"Malloc",
     [] {
         void* volatile memory = std::malloc(24);
         std::free(memory);
     },
     1},
    {"Calloc",
     [] {
         void* volatile memory = std::calloc(3, 8);
         std::free(memory);
     },
     1},
    {"ReallocOfNothingAndGrowing",
     [] {
         void* volatile memory = std::realloc(nullptr, 8);
         memory = std::realloc(memory, 4096);
         std::free(memory);
     },
     2},
    {"New",
     [] {
         int* volatile value = new int(7);
         delete value;
     },
     1},
    {"NewArray",
     [] {
         char* volatile text = new char[64];
         delete[] text;
     },
     1},
    {"AlignedNew",
     [] {
         struct alignas(64) Line {
             char Bytes[64];
         };
         Line* volatile line = new Line;
         delete line;
     },
     1},
    {"GrowingAString",
     [] {
         std::string text(200, 'x');
         volatile char last = text.back();
         (void)last;
     },
     1},
    {"NoAllocationAtAll",
     [] {
         volatile int sum = 0;
         for (int i = 0; i < 100; ++i) {
             sum = sum + i;
         }
     },
     0},
};

void PrintTo(const AllocationRoute& route, std::ostream* out) {
    *out << route.Name;
}

class AllocationCounterTest : public ::testing::TestWithParam<AllocationRoute> {};

TEST_P(AllocationCounterTest, CountsEachAllocationOnce) {
    const AllocationRoute& route = GetParam();
    const std::uint64_t before = AllocationCount();
    route.Allocate();
    EXPECT_EQ(AllocationCount() - before, route.Allocations);
}

INSTANTIATE_TEST_SUITE_P(EveryRoute, AllocationCounterTest, ::testing::ValuesIn(Routes),
                         [](const auto& info) { return std::string(info.param.Name); });

// The engine frame of the budgets, built as the core benchmark builds it: once the first frames
// have run, no frame may touch the heap, at any size of the scene.
class SteadyCoreFrameTest : public ::testing::TestWithParam<int> {};

TEST_P(SteadyCoreFrameTest, AllocatesNothingAndRunsEveryUpdateAndRoutine) {
    constexpr int Frames = 60;
    SpinnerScene scene(GetParam());
    const std::int64_t resumesBefore = scene.Resumes();
    const std::int64_t updatesBefore = scene.Updates();

    std::vector<std::string> allocatingFrames;
    for (int frame = 0; frame < Frames; ++frame) {
        const std::uint64_t before = AllocationCount();
        const int ran = scene.Step(1);
        const std::uint64_t made = AllocationCount() - before;
        ASSERT_EQ(ran, 1);
        if (made != 0) {
            allocatingFrames.push_back("frame " + std::to_string(frame) + ": " + std::to_string(made));
        }
    }

    EXPECT_THAT(allocatingFrames, IsEmpty());
    // A frame that skipped its work would allocate nothing too.
    EXPECT_EQ(scene.Resumes() - resumesBefore, std::int64_t{Frames} * scene.Objects());
    EXPECT_EQ(scene.Updates() - updatesBefore, std::int64_t{Frames} * scene.Objects());
}

INSTANTIATE_TEST_SUITE_P(BenchSizes, SteadyCoreFrameTest, ::testing::Values(100, 1'000, 10'000),
                         [](const auto& info) { return std::to_string(info.param) + "Objects"; });

} // namespace
} // namespace CoreTests

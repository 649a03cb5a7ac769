/*
 * Checks when a BackgroundTask's work is certain to be finished and where its exception goes.
 * Wait, destruction and assignment over a task each have to finish the work first, so results
 * written through captured references can be read afterwards without a lock.
 */
#include "Platform/Core/BackgroundTask.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>
#include <vector>

namespace CoreTests {
namespace {

using Platform::BackgroundTask;

TEST(BackgroundTask, TheWorkIsDoneOnceWaitReturnsOrTheTaskIsGone) {
    // Sized once for all eight tasks: each writes its own element, and the vector must not
    // reallocate under them.
    std::vector<int> results(8, 0);
    {
        std::vector<BackgroundTask> tasks;
        for (int i = 0; i < 4; ++i) {
            // Moved as the vector grows, while they may be running.
            tasks.emplace_back([&results, i] { results[static_cast<std::size_t>(i)] = i + 1; });
        }
        for (BackgroundTask& task : tasks) {
            task.Wait();
        }
        EXPECT_EQ(results, (std::vector<int>{1, 2, 3, 4, 0, 0, 0, 0}));
        // Nobody waits for these four; destroying the vector at the end of the block has to.
        for (int i = 4; i < 8; ++i) {
            tasks.emplace_back([&results, i] { results[static_cast<std::size_t>(i)] = i + 1; });
        }
    }
    EXPECT_EQ(results, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(BackgroundTask, WaitRethrowsWhatTheWorkThrewOnce) {
    BackgroundTask task([] { throw std::runtime_error("no font"); });
    EXPECT_THROW(
        {
            try {
                task.Wait();
            } catch (const std::runtime_error& error) {
                EXPECT_STREQ(error.what(), "no font");
                throw;
            }
        },
        std::runtime_error);
    // The first Wait handed the exception over, so this one finds none.
    EXPECT_NO_THROW(task.Wait());
}

TEST(BackgroundTask, ATaskAssignedOverARunningOneWaitsForItFirst) {
    int first = 0;
    int second = 0;
    BackgroundTask task([&first] { first = 1; });
    task = BackgroundTask([&second] { second = 2; });
    // Read without a Wait on the first task: the assignment itself must have waited.
    EXPECT_EQ(first, 1);
    task.Wait();
    EXPECT_EQ(second, 2);
    // Neither an empty task nor a thrown error that was never asked for stops the way out.
    BackgroundTask empty;
    empty.Wait();
    BackgroundTask unasked([] { throw std::runtime_error("dropped"); });
}

} // namespace
} // namespace CoreTests

#include "photogrammetry/DeferredRunner.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

// A fit asked for while one runs (its message pumping re-enters) never nests and is
// never dropped: it runs once after the running one, however often it was asked for.
TEST(DeferredRunnerTest, RequestsDuringARunGiveOneMoreRunAfterIt)
{
    DeferredRunner runner;
    std::vector<int> log;
    int runs = 0;
    int depth = 0;
    std::function<void()> job = [&]
    {
        ++runs;
        ++depth;
        log.push_back(depth);
        if (runs == 1)
        {
            runner.Request(job); // pumped input asks again, twice
            runner.Request(job);
        }
        --depth;
    };
    runner.Request(job);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(log, (std::vector<int>{1, 1}));
    EXPECT_FALSE(runner.Running());

    runner.Request(job);
    EXPECT_EQ(runs, 3) << "a quiet request runs at once";
}

TEST(DeferredRunnerTest, AnErrorEndsTheRunAndLeavesTheRunnerReady)
{
    DeferredRunner runner;
    bool fail = true;
    int runs = 0;
    std::function<void()> job = [&]
    {
        ++runs;
        if (fail)
        {
            runner.Request(job);
            throw std::runtime_error("resection");
        }
    };
    EXPECT_THROW(runner.Request(job), std::runtime_error);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(runner.Running());
    fail = false;
    runner.Request(job);
    EXPECT_EQ(runs, 2);
}

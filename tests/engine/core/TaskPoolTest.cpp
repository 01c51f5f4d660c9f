#include "engine/core/TaskPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <thread>
#include <vector>

namespace engine {
namespace {

struct SplitCase {
    int threads;
    size_t count;
    size_t minimum;
    int parts;
};

TEST(TaskPool, ForCoversEveryIndexOnceInAtMostOnePartAThread) {
    const SplitCase cases[] = {
        {1, 100, 1, 1}, {4, 0, 1, 1},    {4, 3, 10, 1}, {4, 10, 1, 4},
        {4, 7, 2, 3},   {3, 1000, 1, 3}, {8, 17, 4, 4}, {2, 1, 1, 1},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.threads << " threads, " << c.count << " items, minimum " << c.minimum);
        TaskPool pool(c.threads);
        EXPECT_EQ(pool.PartsFor(c.count, c.minimum), c.parts);
        std::vector<int> hits(c.count, 0);
        std::atomic<int> calls{0};
        pool.For(c.count, c.minimum, [&](size_t begin, size_t end) {
            ++calls;
            for (size_t i = begin; i < end; ++i) {
                ++hits[i];
            }
        });
        EXPECT_EQ(calls.load(), c.parts);
        EXPECT_EQ(std::count(hits.begin(), hits.end(), 1), static_cast<long>(c.count));
    }
}

TEST(TaskPool, APoolOfOneRunsOnTheCallerAndAPoolOfManyOnSeveralThreads) {
    TaskPool single(1);
    std::thread::id ran;
    single.Run(1, [&](int) { ran = std::this_thread::get_id(); });
    EXPECT_EQ(ran, std::this_thread::get_id());

    TaskPool pool(3);
    std::vector<std::thread::id> ids(3);
    Barrier together(3);
    // The barrier holds every part until all three run at once, so each must have a thread of its own.
    pool.Run(3, [&](int index) {
        ids[static_cast<size_t>(index)] = std::this_thread::get_id();
        together.Wait();
    });
    EXPECT_EQ(ids[0], std::this_thread::get_id());
    EXPECT_EQ(std::set<std::thread::id>(ids.begin(), ids.end()).size(), 3u);
}

// Each pass reads what every part wrote in the pass before: without the barrier, a part would read a
// neighbour's stale value and the sums would differ.
TEST(TaskPool, PartsSeeEachOthersWritesAcrossTheBarrier) {
    constexpr int Parts = 4;
    constexpr int Passes = 200;
    TaskPool pool(Parts);
    Barrier barrier(Parts);
    std::vector<std::vector<long>> values(Passes + 1, std::vector<long>(Parts, 1));
    pool.Run(Parts, [&](int index) {
        const auto i = static_cast<size_t>(index);
        for (size_t pass = 1; pass <= Passes; ++pass) {
            const std::vector<long>& before = values[pass - 1];
            values[pass][i] = before[i] + before[(i + 1) % Parts] % 1000003;
            barrier.Wait();
        }
    });
    std::vector<long> expected(Parts, 1);
    for (int pass = 1; pass <= Passes; ++pass) {
        std::vector<long> next(Parts);
        for (size_t i = 0; i < Parts; ++i) {
            next[i] = expected[i] + expected[(i + 1) % Parts] % 1000003;
        }
        expected = next;
    }
    EXPECT_EQ(values[Passes], expected);
}

TEST(TaskPool, ManyRunsInARowEachFinishBeforeTheNextStarts) {
    TaskPool pool(4);
    std::vector<long> slots(4, 0);
    for (int run = 0; run < 20000; ++run) {
        // A worker that missed a run or took one twice would change the counts (or hang the run).
        pool.Run(run % 4 + 1, [&](int index) { slots[static_cast<size_t>(index)] += 1; });
    }
    EXPECT_EQ(slots, (std::vector<long>{20000, 15000, 10000, 5000}));
}

TEST(TaskPool, ANewNumberOfThreadsTakesEffectAtTheNextRun) {
    TaskPool pool(2);
    std::vector<int> hits(4, 0);
    pool.Run(2, [&](int index) { ++hits[static_cast<size_t>(index)]; });
    pool.SetThreads(4);
    EXPECT_EQ(pool.Threads(), 4);
    // Workers started after the change must wait for this run, not replay the one before.
    pool.Run(4, [&](int index) { ++hits[static_cast<size_t>(index)]; });
    EXPECT_EQ(hits, (std::vector<int>{2, 2, 1, 1}));
    pool.SetThreads(0);
    EXPECT_EQ(pool.Threads(), 1);
}

} // namespace
} // namespace engine

#include "engine/core/TaskPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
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

    // Any thread may take any part; parts that take a while are shared out among the workers.
    TaskPool pool(3);
    std::set<std::thread::id> ids;
    std::mutex guard;
    for (int run = 0; run < 200 && ids.size() < 2; ++run) {
        pool.Run(3, [&](int) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            std::lock_guard<std::mutex> lock(guard);
            ids.insert(std::this_thread::get_id());
        });
    }
    EXPECT_GE(ids.size(), 2u);
}

// Each run reads what every part wrote in the run before: a run that returned before all its parts were
// done, or a part that missed the writes of the last run, would give other sums.
TEST(TaskPool, EachRunSeesEverythingTheRunBeforeWrote) {
    constexpr int Parts = 4;
    constexpr int Runs = 2000;
    TaskPool pool(Parts);
    std::vector<std::vector<long>> values(Runs + 1, std::vector<long>(Parts, 1));
    for (size_t run = 1; run <= Runs; ++run) {
        pool.Run(Parts, [&](int index) {
            const auto i = static_cast<size_t>(index);
            const std::vector<long>& before = values[run - 1];
            values[run][i] = (before[i] + before[(i + 1) % Parts]) % 1000003;
        });
    }
    std::vector<long> expected(Parts, 1);
    for (int run = 1; run <= Runs; ++run) {
        std::vector<long> next(Parts);
        for (size_t i = 0; i < Parts; ++i) {
            next[i] = (expected[i] + expected[(i + 1) % Parts]) % 1000003;
        }
        expected = next;
    }
    EXPECT_EQ(values[Runs], expected);
}

TEST(TaskPool, WaitUntilReturnsOnceAnotherThreadCountsUp) {
    TaskPool pool(2);
    std::atomic<size_t> done{0};
    std::vector<int> seen(2, 0);
    // Part 1 waits for part 0; on one thread part 0 (taken first) has already counted.
    pool.Run(2, [&](int index) {
        if (index == 0) {
            seen[0] = 1;
            done.fetch_add(1, std::memory_order_release);
        } else {
            WaitUntil(done, 1);
            seen[1] = seen[0];
        }
    });
    EXPECT_EQ(seen, (std::vector<int>{1, 1}));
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

TEST(TaskPool, EveryThreadKeepsOneNumberAndTheCallerIsZero) {
    TaskPool pool(4);
    EXPECT_EQ(TaskPool::CurrentThread(), 0);
    std::mutex lock;
    std::vector<std::pair<std::thread::id, int>> seen;
    for (int run = 0; run < 200; ++run) {
        pool.Run(4, [&](int) {
            const std::lock_guard<std::mutex> hold(lock);
            seen.emplace_back(std::this_thread::get_id(), TaskPool::CurrentThread());
        });
    }
    std::vector<std::pair<std::thread::id, int>> distinct = seen;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    std::set<std::thread::id> threads;
    std::set<int> numbers;
    for (const auto& [thread, number] : distinct) {
        threads.insert(thread);
        numbers.insert(number);
        EXPECT_GE(number, 0);
        EXPECT_LT(number, 4);
        if (thread == std::this_thread::get_id()) {
            EXPECT_EQ(number, 0);
        }
    }
    // One number per thread, and no two threads with the same one.
    EXPECT_EQ(distinct.size(), threads.size());
    EXPECT_EQ(numbers.size(), threads.size());
}

} // namespace
} // namespace engine

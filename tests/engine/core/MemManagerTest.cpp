/*
 * Checks how a memory budget is derived from free physical memory and how the process's working
 * set is measured against it. The figures come through three callbacks, which most tests replace
 * with fixed numbers so that exact results can be expected; the last one asks the real system.
 * Free memory and budget are taken at construction and again by refresh(), which also trims, while
 * the working set is read at the moment of the question.
 */
#include "engine/core/MemManager.h"

#include "platform/sys/SysMemory.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

namespace {

// The callbacks capture this object's address, so it has to outlive the manager and must not move.
// In return, a test can change a field and the manager sees it at the next query.
struct FakeMemory {
    bool ok = true;
    uint64_t avail = 0;
    uint64_t workingSet = 0;
    int trims = 0;
    cMemManager::Source source() {
        return {[this](vqsys::MemoryStatus& s) {
                    s.availPhys = avail;
                    return ok;
                },
                [this] { return workingSet; }, [this] { ++trims; }};
    }
};

constexpr uint64_t GiB = 1024ull * 1024 * 1024;

TEST(MemManager, BudgetIsEightyPercentOfFreeMemory) {
    FakeMemory mem;
    mem.avail = 10 * GiB;
    mem.workingSet = 512ull * 1024 * 1024;
    cMemManager m(mem.source(), nullptr);
    // 10 GiB is 10 * 1024 * 1024 = 10485760 KiB, and 80 % of that is 8388608.
    EXPECT_EQ(m.freeKiB(), 10485760);
    EXPECT_EQ(m.budgetKiB(), 8388608);
    EXPECT_EQ(m.workingSetKiB(), 524288);
    EXPECT_EQ(m.memoryPercent(), 50);
    EXPECT_EQ(mem.trims, 1); // trimmed on every refresh

    mem.avail = 1000 * 1024 + 1023; // KiB truncated, budget truncated
    EXPECT_EQ(m.refresh(), 800);
    EXPECT_EQ(mem.trims, 2);

    // 4096 GiB is 2^32 KiB, which would wrap to 0 in 32 bits, so the figure stops at the largest
    // int. The budget computed from it must not turn negative either.
    mem.avail = 4096ull * GiB; // more KiB than 32 bits hold
    m.refresh();
    EXPECT_EQ(m.freeKiB(), 2147483647);
    EXPECT_GT(m.budgetKiB(), 0);
}

TEST(MemManager, LimitsAgainstTheBudget) {
    FakeMemory mem;
    mem.avail = 10 * GiB;
    cMemManager m(mem.source(), nullptr);
    const uint64_t budgetBytes = uint64_t(m.budgetKiB()) << 10;

    mem.workingSet = budgetBytes / 2; // 50 %
    EXPECT_DOUBLE_EQ(m.usagePercent(), 50.0);
    EXPECT_FALSE(m.isOverLimit()); // not above 50
    m.setMemoryPercent(49);
    EXPECT_TRUE(m.isOverLimit());
    EXPECT_FALSE(m.isExhausted());

    mem.workingSet = budgetBytes; // read at each call, no refresh needed
    EXPECT_TRUE(m.isExhausted());

    // The limit was 49 before this loop, so the 50 after setting 101 shows that a value above 100
    // restores the default instead of being ignored or cut to 100.
    const struct {
        unsigned set;
        int got;
    } percents[] = {{101, 50}, {unsigned(-1), 50}, {100, 100}, {0, 0}, {73, 73}};
    for (const auto& p : percents) {
        m.setMemoryPercent(p.set);
        EXPECT_EQ(m.memoryPercent(), p.got) << p.set;
    }
}

TEST(MemManager, FailedQueryStopsEverything) {
    FakeMemory mem;
    mem.ok = false;
    mem.avail = 10 * GiB;
    cMemManager m(mem.source(), nullptr);
    EXPECT_EQ(m.freeKiB(), 0);
    EXPECT_EQ(m.budgetKiB(), 0);
    // With a budget of 0 the usage is infinite, which puts it above whatever limit is set.
    EXPECT_TRUE(std::isinf(m.usagePercent())); // also with nothing used
    EXPECT_TRUE(m.isOverLimit());
    EXPECT_TRUE(m.isExhausted());
}

// A capture file loads on a worker thread, which refreshes the figures while
// the window reads and refreshes them.
TEST(MemManager, RefreshesFromTwoThreads) {
    std::atomic<int> trims{0};
    cMemManager::Source source{[](vqsys::MemoryStatus& s) {
                                   s.availPhys = 10 * GiB;
                                   return true;
                               },
                               [] { return uint64_t(GiB); }, [&trims] { ++trims; }};
    cMemManager m(source, nullptr);
    std::thread loader([&] {
        for (int i = 0; i < 200; ++i)
            m.refresh();
    });
    for (int i = 0; i < 200; ++i) {
        m.refresh();
        EXPECT_EQ(m.budgetKiB(), 8388608);
        EXPECT_EQ(m.workingSetKiB(), 1048576);
        EXPECT_FALSE(m.isOverLimit());
    }
    loader.join();
    // One trim from the constructor and 200 from each thread. The counter is read after join(),
    // when the loader has finished its share.
    EXPECT_EQ(trims.load(), 401);
}

TEST(MemManager, SystemFigures) {
    cMemManager m;
    vqsys::MemoryStatus s;
    ASSERT_TRUE(vqsys::queryMemoryStatus(s));
    EXPECT_GT(m.budgetKiB(), 0);
    EXPECT_GT(m.workingSetKiB(), 0);
    const double usage = m.usagePercent();
    EXPECT_TRUE(usage > 0 && std::isfinite(usage));
}

} // namespace

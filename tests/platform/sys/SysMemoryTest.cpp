/*
 * Tests the reading of memory figures in two ways: fixed texts in the form of /proc/meminfo go
 * through the parser and must give exact numbers, while the live queries are held to bounds that
 * fit any ordinary machine.
 */
#include "platform/sys/SysMemory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

struct MemInfoCase {
    const char* name;
    const char* text;
    bool ok;
    uint64_t total;
    uint64_t avail;
    uint32_t load;
};

// The table counts in kB and the results in bytes. Load is the used share in percent: 250 of 1000
// available gives 75. Without MemAvailable, free and cached are added, 100 + 300 = 400, which
// gives 60; Buffers is not counted.
const MemInfoCase kMemInfoCases[] = {
    {"available_present", "MemTotal:  1000 kB\nMemFree:  100 kB\nMemAvailable:  250 kB\nCached: 5 kB\n", true,
     1000 * 1024, 250 * 1024, 75},
    {"old_kernel_free_plus_cached", "MemTotal: 1000 kB\nMemFree: 100 kB\nBuffers: 1 kB\nCached: 300 kB\n", true,
     1000 * 1024, 400 * 1024, 60},
    {"available_clamped_to_total", "MemTotal: 100 kB\nMemAvailable: 500 kB\n", true, 100 * 1024, 100 * 1024, 0},
    {"key_prefix_is_not_a_match", "MemTotalX: 5 kB\nMemTotal: 10 kB\nMemAvailable: 10 kB\n", true, 10 * 1024,
     10 * 1024, 0},
    {"no_total", "MemFree: 100 kB\n", false, 0, 0, 0},
    {"zero_total", "MemTotal: 0 kB\nMemAvailable: 0 kB\n", false, 0, 0, 0},
    {"garbage_number", "MemTotal: abc kB\n", false, 0, 0, 0},
    {"empty", "", false, 0, 0, 0},
};

TEST(SysMemory, ParsesMemInfoTable) {
    for (const auto& c : kMemInfoCases) {
        vqsys::MemoryStatus st;
        st.totalPhys = 123; // must be reset on failure
        EXPECT_EQ(vqsys::parseMemInfo(c.text, st), c.ok) << c.name;
        EXPECT_EQ(st.totalPhys, c.total) << c.name;
        EXPECT_EQ(st.availPhys, c.avail) << c.name;
        EXPECT_EQ(st.memoryLoad, c.load) << c.name;
    }
    vqsys::MemoryStatus st;
    EXPECT_FALSE(vqsys::parseMemInfo(nullptr, st));
}

TEST(SysMemory, ReadsThisMachine) {
    vqsys::MemoryStatus st;
    ASSERT_TRUE(vqsys::queryMemoryStatus(st));
    EXPECT_GT(st.totalPhys, 64ull << 20);
    EXPECT_LE(st.availPhys, st.totalPhys);
    EXPECT_LE(st.memoryLoad, 100u);
}

TEST(SysMemory, WorkingSetFollowsTouchedMemory) {
    const uint64_t before = vqsys::processWorkingSet();
    ASSERT_GT(before, 0u);
    const size_t size = 64u << 20;
    std::vector<char> block(size);
    std::memset(block.data(), 1, size);
    const uint64_t during = vqsys::processWorkingSet();
    // Half of the 64 MiB is asked for, which leaves room for other pages leaving the working set
    // meanwhile.
    EXPECT_GE(during, before + size / 2);
    block.clear();
    // clear() keeps the capacity; this step is what gives the block back before trimming.
    block.shrink_to_fit();
    vqsys::trimWorkingSet();
#ifndef __SANITIZE_ADDRESS__
    // The address checker's allocator keeps freed blocks in quarantine.
    EXPECT_LT(vqsys::processWorkingSet(), during);
#endif
}

} // namespace

// Worker pools size themselves by the processors the process may use.
#include "engine/foundation/CpuCount.h"

#include <gtest/gtest.h>

#include <QThread>

#ifdef __linux__
#include <sched.h>
#endif

TEST(CpuCount, FollowsTheAffinityMaskNotTheMachine) {
    const int all = usableCpuCount();
    EXPECT_GE(all, 1);
    EXPECT_LE(all, QThread::idealThreadCount());
#ifdef __linux__
    cpu_set_t saved;
    ASSERT_EQ(sched_getaffinity(0, sizeof(saved), &saved), 0);
    int first = -1;
    // Takes the lowest processor that is already allowed, since pinning to one outside the mask
    // may be refused.
    for (int c = 0; c < CPU_SETSIZE && first < 0; ++c)
        if (CPU_ISSET(c, &saved))
            first = c;
    ASSERT_GE(first, 0);
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof(one), &one), 0);
    const int pinned = usableCpuCount();
    // The mask is restored before the result is checked, because it stays with this thread and
    // would limit the tests that follow.
    sched_setaffinity(0, sizeof(saved), &saved);
    EXPECT_EQ(pinned, 1);
#endif
}

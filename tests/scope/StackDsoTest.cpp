// The abstract scope driver: the one process-wide driver and the base answers
// the capture and the plug-ins rely on when a brand driver lacks a record.
#include "scope/StackDso.h"

#include <gtest/gtest.h>

namespace {

struct CountingDso : StackDso {
    explicit CountingDso(int* deleted, double interval = 0.0) : m_deleted(deleted), m_interval(interval) {}
    ~CountingDso() override { ++*m_deleted; }
    double sampleInterval() override { return m_interval; }
    int* m_deleted;
    double m_interval;
};

TEST(StackDso, OneDriverPerProcessReplacedAndUnstacked) {
    int deleted = 0;
    auto* first = new CountingDso(&deleted);
    setStackDsoDriver(first);
    EXPECT_EQ(stackDsoDriver(), first);
    setStackDsoDriver(first); // the same driver again is kept, not deleted
    EXPECT_EQ(deleted, 0);
    setStackDsoDriver(new CountingDso(&deleted));
    EXPECT_EQ(deleted, 1);
    setStackDsoDriver(nullptr);
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(stackDsoDriver(), nullptr);
}

TEST(StackDso, BaseAnswersWithoutARecord) {
    int deleted = 0;
    CountingDso none(&deleted);
    EXPECT_EQ(none.recordLength(1), 0);
    EXPECT_EQ(none.channelSamples(0), nullptr);
    EXPECT_EQ(none.armedState() & StackDso::kArmedBit, 0);
    // No timing: every time maps to the first sample instead of dividing by 0.
    EXPECT_EQ(none.timeToSampleIndex(1e-3), 0);

    CountingDso timed(&deleted, 1e-6);
    EXPECT_EQ(timed.timeToSampleIndex(2.5e-6), 2);
    EXPECT_EQ(timed.timeToSampleIndex(-1.5e-6), -2);

    struct Case {
        int channel;
        bool tenToOne;
        int factor;
    } cases[] = {{0, true, 10}, {1, false, 1}, {3, true, 10}, {4, true, 1}, {-1, true, 1}};
    for (const Case& c : cases) {
        timed.setTenToOneProbe(c.channel, c.tenToOne);
        EXPECT_EQ(timed.probeFactor(c.channel, 0), c.factor) << c.channel;
    }
}

} // namespace

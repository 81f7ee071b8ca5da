// Mode 0: the CAN decoder on the oscilloscope pair, CAN_H - CAN_L read
// through the host's scope table and compared with the threshold.
#include "CanBus.h"
#include "CanPlugin.h"
#include "tests/engine/plugins/FakeHost.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace cantest;

class CanScopePair : public CanPluginTest {
protected:
    // The installed capture as a record of doubles at the capture's rate:
    // CAN_H `dominant` volts above CAN_L while dominant.
    void recordFromCapture(double dominant) {
        const auto& c = fakehost::capture();
        m_scope = fakehost::Scope();
        m_scope.interval = 1.0 / double(kRate);
        m_scope.format = 9;
        std::vector<double> high(size_t(c.tail), 0.0), low(size_t(c.tail), 0.0);
        for (size_t i = 0; i < c.changes.size(); ++i) {
            const int64_t to = i + 1 < c.changes.size() ? c.changes[i + 1].position : c.tail;
            for (int64_t p = c.changes[i].position; p < to; ++p)
                high[size_t(p)] = (c.changes[i].levels & 1) ? dominant : 0.0;
        }
        for (int ch = 0; ch < 2; ++ch) {
            const std::vector<double>& v = ch ? low : high;
            m_scope.raw[ch].resize(v.size() * 8);
            memcpy(m_scope.raw[ch].data(), v.data(), m_scope.raw[ch].size());
        }
        m_table = m_scope.table();
        m_ctx.scopeTable = uint64_t(reinterpret_cast<uintptr_t>(&m_table));
        m_ctx.roleChannels[1] = 1;
        // The time origin at capture position 0.
        auto setMsg = m_lib.fn<PFN_SetMsgInfo>("SetMsgInfo");
        ASSERT_TRUE(setMsg);
        const uint64_t words[4] = {0, 0, 0, 0};
        setMsg(VQ_MSG_FOUR_VALUES, words);
    }
    fakehost::Scope m_scope;
    StackDsoTable m_table;
};

TEST_F(CanScopePair, DecodesAsTheDigitalLine) {
    CanBus bus(kT);
    Frame f;
    f.dlc = 3;
    f.data = bytes(3, 0x5A);
    bus.idle(20).frame(f).idle(20).install();
    const std::vector<Word> digital = decode(kModeCanH);
    ASSERT_EQ(digital, bus.expected);
    recordFromCapture(200000.0);
    EXPECT_EQ(decode(0), bus.expected);
}

TEST_F(CanScopePair, BelowTheThresholdOrWithoutAScopeNothingDecodes) {
    CanBus bus(kT);
    Frame f;
    f.dlc = 1;
    f.data = bytes(1, 0x11);
    bus.idle(20).frame(f).idle(20).install();
    // A difference of exactly the threshold is not above it: a line that
    // never moves, no items.
    recordFromCapture(100000.0);
    EXPECT_TRUE(decode(0).empty());
    m_ctx.scopeTable = 0;
    EXPECT_EQ(decode(0), (std::vector<Word>{{0, 0}}));
}

} // namespace

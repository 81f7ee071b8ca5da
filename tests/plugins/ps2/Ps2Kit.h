#pragma once
// The PS/2 plug-in loaded as the host loads it, and a line builder that
// writes host-to-device and device-to-host frames as level changes (Clock
// on channel 0, Data on channel 1) at 1 us a sample, noting where each
// field was sent.
#include "engine/plugins/PluginInterface.h"
#include "tests/engine/plugins/FakeHost.h"
#include "tests/plugins/PluginLibraryTest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace ps2test {

constexpr int64_t kRate = 1000000; // 1 us a sample
constexpr uint32_t kIdle = 0xF0000000u;

struct Item {
    int64_t pos;
    uint32_t code;
    bool operator==(const Item& o) const { return pos == o.pos && code == o.code; }
};

// Where the builder sent a frame's fields: the start-bit sample, the first
// data bit, parity, stop, acknowledge (host frames) and the completing edge.
struct Frame {
    int64_t start = -1, data = -1, parity = -1, stop = -1, ack = -1, end = -1;
};

class Ps2Line {
public:
    Ps2Line();
    void idle(int64_t samples) { m_t += samples; }
    // A device-to-host frame: data set while the clock is high, taken at falling edges.
    Frame device(uint8_t byte, bool badParity = false, int stopBit = 1);
    // A host-to-device frame: the clock held low for `lowFor`, data taken at
    // rising edges, the acknowledge at the last falling edge.
    Frame host(uint8_t byte, int ackBit = 0, int64_t lowFor = 100, bool badParity = false);
    int64_t now() const { return m_t; }
    void install(int64_t extra = 200) const;
    const std::vector<fakehost::Change>& changes() const { return m_changes; }

    // Device bytes `gap` samples apart (a key code sequence or a mouse burst).
    std::vector<Frame> burst(std::initializer_list<uint8_t> bytes, int64_t gap = 300);

private:
    void set(int clock, int data);
    void clock(int v) { set(v, m_data); }
    void data(int v) { set(m_clock, v); }
    int64_t m_t = 0;
    int m_clock = 1, m_data = 1;
    std::vector<fakehost::Change> m_changes;
};

// The items of one device or host frame as Other mode stores them.
std::vector<Item> otherItems(const Frame& f, uint8_t byte, bool host, bool badParity = false, int stopBit = 1,
                             int ackBit = 0);

// A VCD's "clk" and "data" signals as the fake host's capture (bits 0 and
// 1); false unless it has changes from position 0.
bool loadVcd(const std::string& path);

} // namespace ps2test

std::ostream& operator<<(std::ostream& os, const ps2test::Item& i);

class Ps2PluginTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // The current-layout options word (flags marked valid).
    void setOptions(uint32_t options);
    // Analysis on the installed capture: the items it published.
    std::vector<ps2test::Item> decode(int32_t* count = nullptr);

    PluginLibrary m_lib;
    DecodeDataSetting m_ctx;
    int32_t m_abort = 0;
    PFN_DefaultSettings defaultSettings = nullptr;
    PFN_Analysis analysis = nullptr;
    PFN_ChannelName channelName = nullptr;
    PFN_GetPluginInfo getPluginInfo = nullptr;
    PFN_InitProc initProc = nullptr;
    PFN_DecodeProc decodeProc = nullptr;
};

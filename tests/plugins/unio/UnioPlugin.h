/*
 * Gives the decoding tests a fixture that resolves the plug-in's exports, prepares a settings
 * record and turns raw results into comparable items. A test installs a line of level changes in
 * the fake host's shared capture, adjusts the record if needed and calls decodeAll, which runs
 * Analysis on that record and copies the items out. Those copies let one decode be compared with a
 * later one.
 */
#pragma once
// The UNI/O plug-in loaded as the host loads it, on the framework's fake host
// (SCIO on channel 0, 10 MHz).
#include "engine/plugins/PluginInterface.h"
#include "tests/engine/plugins/FakeHost.h"
#include "tests/plugins/PluginLibraryTest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace uniotest {

// One sample is 0.1 us, so a bit at 100 kbit/s spans 100 samples.
constexpr int64_t kUnioRate = 10000000;
constexpr uint32_t kUnioUnknown = 0x10000000u, kUnioStandby = 0x40000000u, kUnioHeader = 0x80000000u;

// An item stores its start only; it ends where the next position begins.
struct UnioItem {
    int64_t pos;
    uint32_t code;
    bool operator==(const UnioItem& o) const { return pos == o.pos && code == o.code; }
};
// Lets googletest print items in failures; decimal is restored because the stream is used for
// further items.
inline std::ostream& operator<<(std::ostream& os, const UnioItem& i) {
    return os << "{" << i.pos << ", 0x" << std::hex << i.code << std::dec << "}";
}

// A capture of (position, level) pairs on channel 0, the tail after the last.
inline void installLine(const std::vector<std::pair<int64_t, int>>& changes, int64_t tail) {
    fakehost::Capture& c = fakehost::capture();
    c = fakehost::Capture();
    // The level becomes a channel word in which channel 0 is bit 0.
    for (const auto& ch : changes)
        c.changes.push_back({ch.first, uint64_t(ch.second)});
    c.tail = tail;
}

} // namespace uniotest

class UnioPluginTest : public PluginLibraryTest {
protected:
    UnioPluginTest() : PluginLibraryTest("VqUnio64.so") {}
    void SetUp() override {
        PluginLibraryTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it must be checked
        // before exports are looked up.
        if (HasFatalFailure())
            return;
        analysis = fn<PFN_Analysis>("Analysis");
        dataConv = fn<PFN_DataConv>("DataConv");
        defaults = fn<PFN_DefaultSettings>("DefaultSettings");
        pluginInfo = fn<PFN_GetPluginInfo>("GetPluginInfo");
        columns = fn<PFN_GetReportColumnStr>("GetReportColumnStr");
        channelName = fn<PFN_ChannelName>("ChannelName");
        initProc = fn<PFN_InitProc>("InitProc");
        decodeProc = fn<PFN_DecodeProc>("DecodeProc");
        ASSERT_TRUE(analysis && dataConv && defaults && pluginInfo && columns && channelName && initProc &&
                    decodeProc);
        // Must follow the lookups, since it calls the resolved DefaultSettings.
        freshContext();
    }

    // The record of a label at 10 MHz under the plug-in's defaults.
    void freshContext() {
        fakehost::initContext(&m_ctx, &m_abort);
        m_ctx.sampleRate = uniotest::kUnioRate;
        defaults(&m_ctx);
    }
    // Analysis: the counted items, and in *end the position ending the last.
    std::vector<uniotest::UnioItem> decodeAll(int64_t* end = nullptr, int32_t* count = nullptr) {
        const int32_t n = analysis(&m_ctx);
        if (count)
            *count = n;
        std::vector<uniotest::UnioItem> items;
        for (int32_t i = 0; i < n; ++i)
            items.push_back({m_ctx.resultPositions[i], m_ctx.resultCodes[i]});
        // Positions hold one entry more than the codes: with 2 items, entry 2 ends the second.
        // Without items the end is -1.
        if (end)
            *end = n > 0 ? m_ctx.resultPositions[n] : -1;
        return items;
    }
    std::string text(uint32_t code, int32_t* result = nullptr) {
        char buf[128];
        memset(buf, 0, sizeof buf);
        const int32_t r = dataConv(&m_ctx, code, buf, int32_t(sizeof buf));
        if (result)
            *result = r;
        return buf;
    }

    PFN_Analysis analysis = nullptr;
    PFN_DataConv dataConv = nullptr;
    PFN_DefaultSettings defaults = nullptr;
    PFN_GetPluginInfo pluginInfo = nullptr;
    PFN_GetReportColumnStr columns = nullptr;
    PFN_ChannelName channelName = nullptr;
    PFN_InitProc initProc = nullptr;
    PFN_DecodeProc decodeProc = nullptr;
};

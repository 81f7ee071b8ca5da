#pragma once
// The UNI/O plug-in loaded as the host loads it, on the framework's fake host
// (SCIO on channel 0, 10 MHz).
#include "engine/plugins/PluginInterface.h"
#include "tests/common/TestSupport.h"
#include "tests/engine/plugins/FakeHost.h"

#include <gtest/gtest.h>

#include <QLibrary>
#include <cstdint>
#include <string>
#include <vector>

namespace uniotest {

constexpr int64_t kUnioRate = 10000000;
constexpr uint32_t kUnioUnknown = 0x10000000u, kUnioStandby = 0x40000000u, kUnioHeader = 0x80000000u;

struct UnioItem {
    int64_t pos;
    uint32_t code;
    bool operator==(const UnioItem& o) const { return pos == o.pos && code == o.code; }
};
inline std::ostream& operator<<(std::ostream& os, const UnioItem& i) {
    return os << "{" << i.pos << ", 0x" << std::hex << i.code << std::dec << "}";
}

// A capture of (position, level) pairs on channel 0, the tail after the last.
inline void installLine(const std::vector<std::pair<int64_t, int>>& changes, int64_t tail) {
    fakehost::Capture& c = fakehost::capture();
    c = fakehost::Capture();
    for (const auto& ch : changes)
        c.changes.push_back({ch.first, uint64_t(ch.second)});
    c.tail = tail;
}

} // namespace uniotest

class UnioPluginTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_lib.setFileName(sxatest::binDir() + "/plugin/x64/VqUnio64.so");
        ASSERT_TRUE(m_lib.load()) << m_lib.errorString().toStdString();
        auto get = [&](const char* name) { return m_lib.resolve(name); };
        analysis = reinterpret_cast<PFN_Analysis>(get("Analysis"));
        dataConv = reinterpret_cast<PFN_DataConv>(get("DataConv"));
        defaults = reinterpret_cast<PFN_DefaultSettings>(get("DefaultSettings"));
        pluginInfo = reinterpret_cast<PFN_GetPluginInfo>(get("GetPluginInfo"));
        columns = reinterpret_cast<PFN_GetReportColumnStr>(get("GetReportColumnStr"));
        channelName = reinterpret_cast<PFN_ChannelName>(get("ChannelName"));
        initProc = reinterpret_cast<PFN_InitProc>(get("InitProc"));
        decodeProc = reinterpret_cast<PFN_DecodeProc>(get("DecodeProc"));
        ASSERT_TRUE(analysis && dataConv && defaults && pluginInfo && columns && channelName && initProc &&
                    decodeProc);
        fakehost::capture() = fakehost::Capture();
        freshContext();
    }
    void TearDown() override { m_lib.unload(); }

    // The record of a label at 10 MHz under the plug-in's defaults.
    void freshContext() {
        fakehost::initContext(&m_ctx, &m_abort);
        m_ctx.sampleRate = uniotest::kUnioRate;
        defaults(&m_ctx);
    }
    // After the capture changed: the host's view of it.
    void captureChanged() {
        m_ctx.sampleCount = int64_t(fakehost::capture().changes.size());
        m_ctx.PositionTable[0] = uint64_t(fakehost::capture().tail);
        m_ctx.captureEnd = fakehost::capture().tail;
    }
    // Analysis: the counted items, and in *end the position ending the last.
    std::vector<uniotest::UnioItem> decodeAll(int64_t* end = nullptr, int32_t* count = nullptr) {
        const int32_t n = analysis(&m_ctx);
        if (count)
            *count = n;
        std::vector<uniotest::UnioItem> items;
        for (int32_t i = 0; i < n; ++i)
            items.push_back({m_ctx.resultPositions[i], m_ctx.resultCodes[i]});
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

    QLibrary m_lib;
    DecodeDataSetting m_ctx{};
    int32_t m_abort = 0;
    PFN_Analysis analysis = nullptr;
    PFN_DataConv dataConv = nullptr;
    PFN_DefaultSettings defaults = nullptr;
    PFN_GetPluginInfo pluginInfo = nullptr;
    PFN_GetReportColumnStr columns = nullptr;
    PFN_ChannelName channelName = nullptr;
    PFN_InitProc initProc = nullptr;
    PFN_DecodeProc decodeProc = nullptr;
};

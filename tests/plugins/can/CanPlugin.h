/*
 * A test draws a bus and installs it as the capture, then decode() points the context at that
 * capture, runs Analysis and returns the results as position and word pairs. SetUp fills the
 * context once per test, so apart from the flags, settings a test changes stay in force for its
 * later decodes.
 */
#pragma once
// The CAN plug-in as the host loads it, over the fake host's capture, for the
// decoder and report tests.
#include "CanBus.h"
#include "engine/plugins/PluginInterface.h"
#include "tests/common/TestSupport.h"
#include "tests/engine/plugins/FakeHost.h"
#include "tests/plugins/PluginLibraryTest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace cantest {

constexpr int64_t kRate = 10000000; // 10 MHz: 20 samples a bit at 500 kbit/s
constexpr int64_t kT = 20, kTd = 5; // 2 Mbit/s data rate

enum : uint16_t {
    kModeCanH = 1u << 1,
    kModeTx = 3u << 1,
    kFd = 1u << 7,
    kNonIso = 1u << 8,
    kDataRate2M = 3u << 10 // (3 + 1) x 500 kbit/s
};

inline std::vector<uint8_t> bytes(int n, uint8_t seed) {
    std::vector<uint8_t> v;
    // The sum wraps at 256: seed 0x5A gives 5A, 7F, A4.
    for (int i = 0; i < n; ++i)
        v.push_back(uint8_t(seed + i * 37));
    return v;
}

class CanPluginTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_lib.load("VqCan64.so")) << m_lib.error();
        analysis = m_lib.fn<PFN_Analysis>("Analysis");
        defaults = m_lib.fn<PFN_DefaultSettings>("DefaultSettings");
        ASSERT_TRUE(analysis && defaults);
        CanBus(kT).idle(20).install();
        fakehost::initContext(&m_ctx, &m_abort);
        m_ctx.sampleRate = kRate;
        defaults(&m_ctx);
        // Nominal rate in kbit/s in the upper half; at kRate it makes a bit kT samples long.
        m_ctx.settingWords[0] = int32_t(500u << 16);
    }
    void TearDown() override {
        // Runs even after a failed assertion in SetUp, when the library may not be loaded.
        if (m_lib.isLoaded())
            m_lib.unload();
    }
    std::vector<Word> decode(uint16_t flags) {
        m_ctx.settingsFlags = uint16_t(flags | (1u << 5));
        // Counts level changes, not samples; the tail below gives the end position.
        m_ctx.sampleCount = int64_t(fakehost::capture().changes.size());
        m_ctx.PositionTable[0] = uint64_t(fakehost::capture().tail);
        m_ctx.captureEnd = fakehost::capture().tail;
        const int32_t n = analysis(&m_ctx);
        std::vector<Word> out;
        // A zero or negative result leaves the list empty.
        for (int32_t i = 0; i < n; ++i)
            out.push_back({m_ctx.resultPositions[i], m_ctx.resultCodes[i]});
        return out;
    }
    static std::vector<uint32_t> words(const std::vector<Word>& w) {
        std::vector<uint32_t> out;
        for (const Word& x : w)
            out.push_back(x.word);
        return out;
    }

    PluginLibrary m_lib;
    DecodeDataSetting m_ctx;
    int32_t m_abort = 0;
    PFN_Analysis analysis = nullptr;
    PFN_DefaultSettings defaults = nullptr;
};

} // namespace cantest

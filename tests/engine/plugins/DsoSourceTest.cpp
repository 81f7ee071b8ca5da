// The oscilloscope-source interface of the framework on a fake plug-in's
// hooks: the sample reader over a record, what a request puts into the
// source's decode context, and the packed arrays of consecutive requests.
#include "engine/plugins/DsoSource.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <vector>

namespace {

using namespace vqplugin;

std::vector<uint32_t> g_items; // what the fake Analysis publishes
std::vector<int64_t> g_positions;
bool g_throw = false;
DecodeDataSetting g_seen; // the context as Analysis saw it

int32_t fakeDefaults(DecodeDataSetting* c) {
    c->settingsFlags = 1;
    return 1;
}

int32_t fakeAnalysis(DecodeDataSetting* c) {
    if (g_throw)
        throw std::runtime_error("decoder fault");
    g_seen = *c;
    c->resultCodes = g_items.data();
    c->resultPositions = g_positions.data();
    return int32_t(g_items.size());
}

const DsoHooks kHooks = {[](char* name) { strcpy(name, "DSPLUGINTEST"); },
                         [](DecodeDataSetting* c, uint8_t* request) {
                             c->settingWords[0] = 42;
                             dso::writeText(request, dso::kName, 32, "Test Bus");
                             return true;
                         },
                         // Every item, its code doubled; a hook that claims more is held to the count.
                         [](int64_t count, DecodeDataSetting*, uint32_t* codes, uint32_t* positions,
                            const uint32_t* view, const int64_t* at) {
                             for (int64_t i = 0; i < count; ++i) {
                                 codes[i] = 2 * view[i];
                                 positions[i] = uint32_t(at[i]);
                             }
                             return count + 5;
                         },
                         fakeDefaults, fakeAnalysis};

std::vector<uint8_t> request(int32_t samples, uint64_t rate) {
    std::vector<uint8_t> r(dso::kRequestSize, 0);
    dso::writeU64(r.data(), dso::kSourceWord, 0xA1B2C3D4E5F60718ull);
    dso::writeU64(r.data(), dso::kSampleRate, rate);
    dso::writeI32(r.data(), dso::kSampleCount, samples);
    return r;
}

const uint32_t* codesOf(const std::vector<uint8_t>& r) {
    return reinterpret_cast<const uint32_t*>(uintptr_t(dso::readU64(r.data(), dso::kCodes)));
}

TEST(DsoSource, SampleReaderGivesTheNextDifferentSample) {
    char name[32];
    int32_t ok = 0;
    ASSERT_EQ(dsoDllInfo(kHooks, name, &ok), 1);
    EXPECT_STREQ(name, "DSPLUGINTEST");
    // Only sample 0 differs; then a run of 9 equal samples (past the
    // four-at-a-time scan) before a change on bit 12.
    std::vector<uint16_t> samples = {0x8001, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x1000, 0x1000};
    std::vector<uint8_t> r = request(int32_t(samples.size()), 1000000);
    g_items = {1};
    g_positions = {0};
    ASSERT_EQ(dsoAnalysis(kHooks, r.data(), samples.data()), 1);
    uint8_t state[16];
    EXPECT_EQ(dsoSampleReader(0, state), 1);
    EXPECT_EQ(state[0], 0x01);
    EXPECT_EQ(state[1], 0x80);
    EXPECT_EQ(dsoSampleReader(1, state), 10);
    EXPECT_EQ(state[0], 0);
    EXPECT_EQ(dsoSampleReader(10, state), -1);
    EXPECT_EQ(state[1], 0x10);
    EXPECT_EQ(dsoSampleReader(12, state), -1);
    EXPECT_EQ(dsoSampleReader(-1, state), -1);
}

TEST(DsoSource, RequestFillsTheContextAndHandsBackItsArrays) {
    const std::vector<uint16_t> samples(100, 0);
    std::vector<uint8_t> first = request(100, 25000000);
    g_items = {1, 2, 3};
    g_positions = {0x100000010ll, 20, 30};
    ASSERT_EQ(dsoAnalysis(kHooks, first.data(), samples.data()), 1);
    EXPECT_EQ(g_seen.sampleCount, 100);
    EXPECT_EQ(g_seen.PositionTable[0], 100u);
    EXPECT_EQ(g_seen.sampleRate, 25000000);
    EXPECT_EQ(g_seen.reserved168, 0xA1B2C3D4E5F60718ull);
    EXPECT_EQ(g_seen.settingWords[0], 42);
    EXPECT_EQ(g_seen.settingsFlags, 1);
    EXPECT_STREQ(g_seen.reportName, "Test Bus");
    EXPECT_EQ(g_seen.stopCheckCallback(nullptr, nullptr, 0), 0);
    ASSERT_EQ(dso::readI32(first.data(), dso::kPackedCount), 3);
    EXPECT_EQ(std::vector<uint32_t>(codesOf(first), codesOf(first) + 3), (std::vector<uint32_t>{2, 4, 6}));
    const uint32_t* positions =
        reinterpret_cast<const uint32_t*>(uintptr_t(dso::readU64(first.data(), dso::kPositions)));
    EXPECT_EQ(positions[0], 0x10u);

    // The next request replaces the results.
    std::vector<uint8_t> second = request(100, 25000000);
    g_items = {7};
    g_positions = {1};
    ASSERT_EQ(dsoAnalysis(kHooks, second.data(), samples.data()), 1);
    EXPECT_EQ(dso::readI32(second.data(), dso::kPackedCount), 1);
    EXPECT_EQ(codesOf(second)[0], 14u);
    // Requests that decode nothing hand back none and leave the last results
    // where the request that took them points.
    g_items.clear();
    g_positions.clear();
    for (const auto& nothing : {request(100, 25000000), request(0, 25000000), request(100, 0)}) {
        std::vector<uint8_t> r = nothing;
        EXPECT_EQ(dsoAnalysis(kHooks, r.data(), samples.data()), 0);
        EXPECT_EQ(dso::readI32(r.data(), dso::kPackedCount), 0);
        EXPECT_EQ(codesOf(r), nullptr);
    }
    ASSERT_EQ(dsoPackedCodes().size(), 1u);
    EXPECT_EQ(codesOf(second), dsoPackedCodes().data());
    EXPECT_EQ(codesOf(second)[0], 14u);
}

TEST(DsoSource, DecoderFaultDecodesNothing) {
    const std::vector<uint16_t> samples(10, 0);
    std::vector<uint8_t> r = request(10, 1000);
    g_items = {5};
    g_positions = {1};
    ASSERT_EQ(dsoAnalysis(kHooks, r.data(), samples.data()), 1);
    std::vector<uint8_t> faulty = request(10, 1000);
    g_throw = true;
    EXPECT_EQ(dsoAnalysis(kHooks, faulty.data(), samples.data()), 0);
    g_throw = false;
    EXPECT_EQ(dso::readI32(faulty.data(), dso::kPackedCount), 0);
    EXPECT_EQ(codesOf(r)[0], 10u); // the last results stay
    EXPECT_EQ(dsoAnalysis(kHooks, nullptr, samples.data()), 0);
    EXPECT_EQ(dsoFreeRes(nullptr), 1);
}

} // namespace

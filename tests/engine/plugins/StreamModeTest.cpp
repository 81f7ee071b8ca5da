// DecodeProc and InitProc: a fresh decoder whose arrays forward to the host's streams.
#include "FakeHost.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/paBuildReport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Runs vqplugin::initStreams and paDecodeProc against a host made of a map and a log. tableFor
// wires the callbacks to the Host passed as user, so what a decoder adds ends in Host::streams,
// while declarations and stream calls leave text in Host::log. TwoItems supplies two known items,
// and the tests compare both records with what those items must produce.
class TwoItems : public paBuildReport {
public:
    void decode(DecodeDataSetting*) override {
        addItem(10, 0xA);
        addItem(20, 0xB);
    }
};

struct Host {
    std::map<int, std::vector<int64_t>> streams;
    std::vector<std::string> log;
};

HostStreamTable tableFor(Host& h) {
    // The braces zero the table, so a callback not assigned below is null. The table keeps a bare
    // pointer to h, which must outlive it.
    HostStreamTable t{};
    t.user = &h;
    t.declare = [](void* u, int32_t s, int32_t size) {
        static_cast<Host*>(u)->log.push_back("declare" + std::to_string(s) + ":" + std::to_string(size));
        return 1;
    };
    t.streamCall = [](void* u, int32_t s) {
        static_cast<Host*>(u)->log.push_back("call" + std::to_string(s));
        return 1;
    };
    t.reset = [](void* u, int32_t s) {
        static_cast<Host*>(u)->streams[s].clear();
        return 1;
    };
    t.count = [](void* u, int32_t s) { return int64_t(static_cast<Host*>(u)->streams[s].size()); };
    t.append = [](void* u, int32_t s, const void* e) {
        // Stream 0 is declared with 8-byte elements and stream 1 with 4, so a code is read through
        // a 32-bit pointer; a 64-bit read would run past it.
        int64_t v = s == 0 ? *static_cast<const int64_t*>(e) : int64_t(*static_cast<const uint32_t*>(e));
        static_cast<Host*>(u)->streams[s].push_back(v);
        return 1;
    };
    return t;
}

TEST(StreamMode, InitDeclaresBothStreams) {
    Host h;
    const HostStreamTable t = tableFor(h);
    EXPECT_EQ(vqplugin::initStreams(&t), 1);
    EXPECT_EQ(h.log, (std::vector<std::string>{"declare0:8", "declare1:4", "call0", "call1"}));
    EXPECT_EQ(vqplugin::initStreams(nullptr), 0);
}

TEST(StreamMode, DecodeSendsPositionsToStreamZeroAndCodesToStreamOne) {
    fakehost::squareWave(0, 1, 10);
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    Host h;
    h.streams[0] = {99}; // left from an earlier decode: reset first
    const HostStreamTable t = tableFor(h);
    EXPECT_EQ(paDecodeProc<TwoItems>(&ctx, &t, false), 1);
    EXPECT_EQ(h.streams[0], (std::vector<int64_t>{10, 20}));
    EXPECT_EQ(h.streams[1], (std::vector<int64_t>{0xA, 0xB}));
    EXPECT_TRUE(h.log.empty()); // the streams stay the host's: not released with the decoder

    // Only the stop check is changed before this second call, which must now report 0.
    ctx.stopCheckCallback = fakehost::stopCheckNothing;
    EXPECT_EQ(paDecodeProc<TwoItems>(&ctx, &t, false), 0);
}

} // namespace

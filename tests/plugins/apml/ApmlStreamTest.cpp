// The stream-mode exports on a fake host stream table: InitProc's streams,
// DecodeProc giving the items of Analysis, and ReportProc on a live host
// whose streams grow as the pass reads them, ending at the items they hold.
#include "ApmlPlugin.h"

#include <cstring>
#include <map>
#include <utility>

namespace {

// Streams that show their items one at a time: each item shows once both
// streams' last elements have been read, as a live host's grow.
struct ApmlStreamHost {
    std::map<int, int> sizes;
    std::map<int, std::vector<int64_t>> streams;
    std::vector<int> resets;
    bool live = false;
    size_t shown = 1;
    bool read[2] = {};
    int64_t last8 = 0;
    uint32_t last4 = 0;

    int64_t count(int s) {
        const size_t n = streams[s].size();
        return int64_t(live ? std::min(n, shown) : n);
    }
};

HostStreamTable apmlStreamTable(ApmlStreamHost& h) {
    HostStreamTable t{};
    t.user = &h;
    t.declare = [](void* u, int32_t s, int32_t size) {
        static_cast<ApmlStreamHost*>(u)->sizes[s] = size;
        return 1;
    };
    t.streamCall = [](void*, int32_t) { return 1; };
    t.reset = [](void* u, int32_t s) {
        auto* h = static_cast<ApmlStreamHost*>(u);
        h->resets.push_back(s);
        h->streams[s].clear();
        return 1;
    };
    t.count = [](void* u, int32_t s) { return static_cast<ApmlStreamHost*>(u)->count(s); };
    t.append = [](void* u, int32_t s, const void* e) {
        auto* h = static_cast<ApmlStreamHost*>(u);
        h->streams[s].push_back(h->sizes[s] == 8 ? *static_cast<const int64_t*>(e)
                                                 : int64_t(*static_cast<const uint32_t*>(e)));
        return 1;
    };
    t.last = [](void* u, int32_t s) -> const void* {
        auto* h = static_cast<ApmlStreamHost*>(u);
        const int64_t n = h->count(s);
        if (n <= 0)
            return nullptr;
        h->last8 = h->streams[s][size_t(n - 1)];
        h->last4 = uint32_t(h->last8);
        if (h->live && s >= 0 && s < 2) {
            h->read[s] = true;
            if (h->read[0] && h->read[1]) {
                h->read[0] = h->read[1] = false;
                ++h->shown;
            }
        }
        return h->sizes[s] == 8 ? static_cast<const void*>(&h->last8) : &h->last4;
    };
    return t;
}

class ApmlStream : public ApmlPluginTest {};

TEST_F(ApmlStream, StreamsCarryTheItemsAndTheLiveReportMatches) {
    auto init = m_lib.fn<PFN_InitProc>("InitProc");
    auto decodeProc = m_lib.fn<PFN_DecodeProc>("DecodeProc");
    auto reportProc = m_lib.fn<PFN_ReportProc>("ReportProc");
    ASSERT_TRUE(init && decodeProc && reportProc);
    I2cBus b;
    b.start().byte(0x98, 0).byte(0x01, 0).start().byte(0x99, 0).byte(0x2D, 1).stop();
    b.start().byte(0x78, 0).byte(0x02, 0).start().byte(0x79, 0).byte(0x03, 1).stop();
    b.install();
    m_ctx.reportTextCallback = fakehost::reportText;
    strcpy(m_ctx.reportName, "ApmlStreamTest");
    const std::vector<Item> analysed = decode();
    ASSERT_FALSE(analysed.empty());
    const std::vector<ReportRow> wanted = rows();
    ASSERT_EQ(wanted.size(), 6u);

    ApmlStreamHost host;
    const HostStreamTable table = apmlStreamTable(host);
    host.streams[0] = {5};
    host.streams[1] = {5};
    ASSERT_EQ(init(&m_ctx, &table), 1);
    EXPECT_EQ(host.sizes, (std::map<int, int>{{0, 8}, {1, 4}}));
    EXPECT_EQ(host.resets, (std::vector<int>{0, 1}));
    EXPECT_TRUE(host.streams[0].empty() && host.streams[1].empty());

    ASSERT_EQ(decodeProc(&m_ctx, &table), 1);
    std::vector<std::pair<int64_t, uint32_t>> streamed, want;
    for (size_t i = 0; i < host.streams[0].size() && i < host.streams[1].size(); ++i)
        streamed.push_back({host.streams[0][i], uint32_t(host.streams[1][i])});
    for (const Item& i : analysed)
        want.push_back({i.pos, i.code});
    // Analysis counts the items before its closing one.
    ASSERT_GE(streamed.size(), want.size());
    streamed.resize(want.size());
    EXPECT_EQ(streamed, want);

    // Live: the pass runs to the newest item the streams hold, no abort flag needed.
    host.live = true;
    host.shown = 1;
    m_ctx.streamWord = 1;
    fakehost::reportPieces().clear();
    ASSERT_EQ(reportProc(&m_ctx, &table), 1);
    EXPECT_EQ(host.shown, host.streams[1].size() + 1) << "every item was read";
    const std::vector<ReportRow> got = rows();
    ASSERT_EQ(got.size(), wanted.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].cells, wanted[i].cells) << i;
        EXPECT_EQ(got[i].time, wanted[i].time) << i;
    }
    m_ctx.streamWord = 0;
}

} // namespace

// The decode core through Analysis: AUX transactions written with the
// DisplayPort coding rules (Manchester II, a "1" high then low, a preamble of
// 16 zeros, Sync End two bit times high then two low, Stop the same), HPD
// pulses around each limit and power states.
#include "DpAuxCodes.h"
#include "engine/plugins/PluginInterface.h"
#include "plugins/dpaux/VkDPAuxCh.h"
#include "tests/engine/plugins/display/DdcStream.h"
#include "tests/common/TestSupport.h"
#include "tests/plugins/PluginLibraryTest.h"
#include "tests/engine/plugins/FakeHost.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// One line on channel 0; every call moves time on.
class AuxLine {
public:
    explicit AuxLine(int64_t half = 10) : h(half) { changes.push_back({0, 0}); }

    AuxLine& hold(int level, int64_t samples) {
        set(level);
        t += samples;
        return *this;
    }
    AuxLine& idle(int64_t samples = 400) { return hold(0, samples); }
    AuxLine& preamble(int zeros = 16) {
        for (int i = 0; i < zeros; ++i)
            hold(0, h).hold(1, h);
        return *this;
    }
    // Two bit times high (after the preamble's last high half) then `lowHalves` low.
    AuxLine& syncEnd(int lowHalves = 4) { return hold(1, 4 * h).hold(0, lowHalves * h); }
    AuxLine& bits(uint32_t value, int count) {
        for (int i = count - 1; i >= 0; --i) {
            const int b = int(value >> i) & 1;
            hold(b, h).hold(!b, h);
        }
        return *this;
    }
    AuxLine& stop() { return hold(1, 4 * h).hold(0, 4 * h); }
    AuxLine& request(uint32_t comm, uint32_t address, int len) {
        preamble().syncEnd().bits(comm, 4).bits(address, 20).bits(uint32_t(len), 8);
        return stop();
    }
    void install(int64_t tail = 400) {
        fakehost::capture().changes = changes;
        fakehost::capture().tail = t + tail;
    }

    int64_t h;
    int64_t t = 0;

private:
    void set(int level) {
        if (level == m_level)
            return;
        m_level = level;
        if (!changes.empty() && changes.back().position == t)
            changes.back().levels = uint64_t(level);
        else
            changes.push_back({t, uint64_t(level)});
    }
    int m_level = 0;
    std::vector<fakehost::Change> changes;
};

struct Item {
    int64_t pos;
    uint32_t code;
};

class DpAux : public PluginLibraryTest {
protected:
    DpAux() : PluginLibraryTest("VqDPAuxCh64.so") {}
    void SetUp() override {
        PluginLibraryTest::SetUp();
        if (HasFatalFailure())
            return;
        analysis = fn<PFN_Analysis>("Analysis");
        info = fn<PFN_GetPluginInfo>("GetPluginInfo");
        ASSERT_TRUE(analysis && info);
        m_ctx.sampleRate = 20000000;        // 1 Mbit/s AUX: 10 samples a half bit
        m_ctx.settingWords[0] = 0x03000000; // settings format 3, DP_Aux, startup Request
    }

    std::vector<Item> decode() {
        m_ctx.sampleCount = int64_t(fakehost::capture().changes.size());
        m_ctx.PositionTable[0] = uint64_t(fakehost::capture().tail);
        m_ctx.captureEnd = fakehost::capture().tail;
        const int32_t n = analysis(&m_ctx);
        std::vector<Item> items;
        for (int32_t i = 0; i < n; ++i)
            items.push_back({m_ctx.resultPositions[i], m_ctx.resultCodes[i]});
        return items;
    }
    // The items other than Idle.
    std::vector<uint32_t> fields() {
        std::vector<uint32_t> out;
        for (const Item& i : decode())
            if (i.code != 1)
                out.push_back(i.code);
        return out;
    }
    void mode(int m) {
        m_ctx.settingWords[0] = int32_t((uint32_t(m_ctx.settingWords[0]) & ~0xF000u) | uint32_t(m) << 12);
    }

    PFN_Analysis analysis = nullptr;
    PFN_GetPluginInfo info = nullptr;
};

constexpr uint32_t kPeriod20 = 20 * 16; // a bit period of 20.0 samples

TEST_F(DpAux, TransactionsDecodeToTheirFields) {
    struct Case {
        const char* name;
        std::function<void(AuxLine&)> line;
        std::vector<uint32_t> expected;
    };
    const Case cases[] = {
        {"native read request, then its reply with two bytes",
         [](AuxLine& l) {
             l.idle().request(0x9, 0x00100, 1).idle();
             l.preamble().syncEnd().bits(0x0, 4).bits(0x0, 4).bits(0x0A, 8).bits(0x84, 8).stop().idle();
         },
         {f(3, REQ, 0), f(4, REQ, kPeriod20), f(6, REQ, 0x9), f(7, REQ, 0x00100), f(8, REQ, 1), 2 | REQ,
          f(3, 0, 0), f(4, 0, kPeriod20), f(6, 0, 0), byteItem(0, 0x0A), byteItem(1, 0x84), 2}},
        {"I2C-over-AUX write request: the first command half lengthens Sync End's low phase",
         [](AuxLine& l) {
             l.idle().preamble().syncEnd().bits(0x4, 4).bits(0x00050, 20).bits(0x00, 8).bits(0x00, 8).stop().idle();
             l.preamble().syncEnd().bits(0x0, 8).stop().idle();
         },
         {f(3, REQ | I2C, 0), f(4, REQ | I2C, kPeriod20), f(6, REQ | I2C, 0x4), f(7, REQ | I2C, 0x00050),
          f(8, REQ | I2C, 0), byteItem(0, 0x00), 2 | REQ, f(3, I2C, 0), f(4, I2C, kPeriod20), f(6, I2C, 0), 2}},
        {"I2C-over-AUX address-only request: the address and no length",
         [](AuxLine& l) {
             l.idle().preamble().syncEnd().bits(0x5, 4).bits(0x00050, 20).stop().idle();
         },
         {f(3, REQ | I2C, 0), f(4, REQ | I2C, kPeriod20), f(6, REQ | I2C, 0x5), f(7, REQ | I2C, 0x00050), 2 | REQ}},
        {"a field boundary inside a long pulse: bit 19 of the address from the command's last transition",
         [](AuxLine& l) { l.idle().request(0x8, 0xFFFFF, 0).idle(); },
         {f(3, REQ, 0), f(4, REQ, kPeriod20), f(6, REQ, 0x8), f(7, REQ, 0xFFFFF), f(8, REQ, 0), 2 | REQ}},
        {"a preamble pulse out of line within the first eight restarts the hunt",
         [](AuxLine& l) {
             l.idle()
                 .preamble(3)
                 .hold(0, 40)
                 .hold(1, 10)
                 .preamble(16)
                 .syncEnd()
                 .bits(0x9, 4)
                 .bits(0x00200, 20)
                 .bits(0, 8)
                 .stop()
                 .idle();
         },
         {f(3, REQ, 0), f(4, REQ, kPeriod20), f(6, REQ, 0x9), f(7, REQ, 0x00200), f(8, REQ, 0), 2 | REQ}},
        {"a gap past 400 us before a preamble makes its transaction a request again",
         [](AuxLine& l) { l.idle().request(0x9, 0x00100, 1).idle(9000).request(0x9, 0x00200, 0).idle(); },
         {f(3, REQ, 0), f(4, REQ, kPeriod20), f(6, REQ, 0x9), f(7, REQ, 0x00100), f(8, REQ, 1), 2 | REQ,
          f(3, REQ, 0), f(4, REQ, kPeriod20), f(6, REQ, 0x9), f(7, REQ, 0x00200), f(8, REQ, 0), 2 | REQ}},
        {"startup Reply",
         [](AuxLine& l) { l.idle().preamble().syncEnd().bits(0x0, 8).bits(0x33, 8).stop().idle(); },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AuxLine line;
        c.line(line);
        line.install();
        if (c.expected.empty()) {
            m_ctx.settingWords[0] |= 1 << 16;
            const std::vector<uint32_t> got = fields();
            m_ctx.settingWords[0] &= ~(1 << 16);
            EXPECT_EQ(got, (std::vector<uint32_t>{f(3, 0, 0), f(4, 0, kPeriod20), f(6, 0, 0),
                                                  byteItem(0, 0x33), 2}));
            continue;
        }
        EXPECT_EQ(fields(), c.expected);
    }
}

TEST_F(DpAux, WakeMarksTheNextTransactionAsItsAcknowledge) {
    AuxLine line;
    // A long low second phase of Sync End: AUX_PHY_WAKE.
    line.idle().preamble().syncEnd(8).bits(0x5, 3).stop().idle();
    line.preamble().syncEnd().bits(0x0, 8).stop().idle();
    line.install();
    const std::vector<uint32_t> got = fields();
    ASSERT_GE(got.size(), 4u);
    EXPECT_EQ(got[0], f(3, REQ, 2));
    EXPECT_EQ(got[1] & 0xF, 4u);
    // The acknowledge shows only its Sync.
    EXPECT_EQ(got[got.size() - 2], f(3, 0, 1));
    EXPECT_EQ(got.back(), 2u);
}

TEST_F(DpAux, ALongPulseAtAReplysCommandRunsOnIntoItsDataBytes) {
    AuxLine line;
    // 34 half bits high after Sync End: the command takes 16, the first data
    // byte the next 16 and the two left over start the byte after it.
    line.idle().preamble().syncEnd().hold(1, 34 * line.h);
    const int64_t longEnd = line.t;
    line.bits(0x0, 8).bits(0x5A, 8).stop().idle();
    m_ctx.settingWords[0] |= 1 << 16; // a Reply
    line.install();
    std::vector<Item> data;
    for (const Item& i : decode())
        if ((i.code & 0xF) == 9)
            data.push_back(i);
    // The first byte ends three half bits before the change that completes
    // it (its count ran past its end), each byte after it 16 half bits on.
    ASSERT_EQ(data.size(), 3u);
    const int64_t h = line.h;
    const int64_t ends[3] = {longEnd + h - 3 * h, longEnd - 2 * h + 16 * h, longEnd - 2 * h + 32 * h};
    const uint32_t codes[3] = {byteItem(0, 0x00), byteItem(1, 0x00), byteItem(2, 0x2D)};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(data[size_t(i)].pos, ends[i]) << i;
        EXPECT_EQ(data[size_t(i)].code, codes[i]) << i;
    }
}

TEST_F(DpAux, ATransactionEndsAfterItsByteLimit) {
    AuxLine line;
    line.idle().preamble().syncEnd().bits(0x0, 8);
    for (int i = 0; i < 300; ++i)
        line.bits(uint32_t(i & 0xFF), 8);
    line.stop().idle();
    m_ctx.settingWords[0] |= 1 << 16; // a Reply
    line.install();
    // The bits after the limit are hunted again; the transaction itself holds 256 bytes.
    int bytes = 0;
    bool stopped = false;
    for (uint32_t c : fields()) {
        if (c == 2) {
            stopped = true;
            break;
        }
        bytes += (c & 0xF) == 9;
    }
    EXPECT_TRUE(stopped);
    EXPECT_EQ(bytes, 256);
}

TEST_F(DpAux, HpdPulsesAroundEachLimit) {
    mode(1);
    m_ctx.sampleRate = 1000000; // 1 ms = 1000 samples
    struct Case {
        const char* name;
        int64_t width;
        std::vector<uint32_t> expected; // after the first idle item
    };
    const Case cases[] = {
        {"just under 0.25 ms: nothing", 249, {1}},
        {"0.25 ms: IRQ", 250, {0xF0000000u | 250, 1, 1}},
        {"1 ms: IRQ", 1000, {0xF0000000u | 1000, 1, 1}},
        {"1.2 ms: nothing", 1200, {1}},
        {"2 ms: nothing", 2000, {1}},
        {"2.5 ms: unplug 2 ms in, replug at the rise", 2500, {0xE0000000u, 0xD0000000u, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AuxLine line;
        line.hold(1, 5000).hold(0, c.width).hold(1, 5000);
        line.install(0);
        const std::vector<Item> items = decode();
        ASSERT_FALSE(items.empty());
        EXPECT_EQ(items[0].code, 1u);
        std::vector<uint32_t> rest;
        for (size_t i = 1; i < items.size(); ++i)
            rest.push_back(items[i].code);
        EXPECT_EQ(rest, c.expected);
        if (c.width == 2500) {
            EXPECT_EQ(items[1].pos, 5000 + 2000);
            EXPECT_EQ(items[2].pos, 5000 + 2500);
        }
    }
    // Low to the end of the capture: an unplug.
    AuxLine low;
    low.hold(1, 5000).hold(0, 10);
    low.install(5000);
    const std::vector<Item> items = decode();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[1].code, 0xE0000000u);
    EXPECT_EQ(items[1].pos, 5000 + 2000);
}

TEST_F(DpAux, PowerStatesAndSettingsErrors) {
    mode(2);
    AuxLine line;
    line.hold(1, 100).hold(0, 50).hold(1, 30);
    line.install(0);
    std::vector<uint32_t> codes;
    for (const Item& i : decode())
        codes.push_back(i.code);
    EXPECT_EQ(codes, (std::vector<uint32_t>{0xF0000000u, 0xE0000000u, 0xF0000000u, 0xF0000000u}));

    // A mode off the list and a missing sample rate: the single idle item.
    mode(5);
    std::vector<Item> items = decode();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].code, 1u);
    EXPECT_EQ(items[0].pos, 0);
    mode(1);
    m_ctx.sampleRate = 0;
    items = decode();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].code, 1u);
}

TEST_F(DpAux, AbortAndStopCheck) {
    AuxLine line;
    line.idle().request(0x9, 0x00100, 1).idle();
    line.install();
    m_abort = 1;
    std::vector<Item> items = decode();
    ASSERT_EQ(items.size(), 1u); // nothing decoded: the single idle item
    m_abort = 0;
    m_ctx.stopCheckCallback = fakehost::stopCheckNothing;
    EXPECT_TRUE(decode().empty());
    EXPECT_EQ(m_ctx.resultCodes, nullptr);
}

TEST_F(DpAux, OlderSettingsTakeTheChannelOfTheirMode) {
    AuxLine line;
    line.hold(1, 100).hold(0, 50);
    line.install(0);
    m_ctx.settingWords[0] = 0x01002000; // marker 1, PWR
    m_ctx.roleChannels[0] = 5;
    m_ctx.roleChannels[2] = 0;
    const std::vector<Item> items = decode();
    EXPECT_EQ(m_ctx.roleChannels[0], 0);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[0]) >> 24, 2u);
    EXPECT_EQ(m_ctx.roleCount, 1);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[1].code, 0xE0000000u);

    PluginInfo pi;
    ASSERT_EQ(info(&pi), 1);
    EXPECT_EQ(pi.flags, 0x4000009Cu);
    EXPECT_STREQ(pi.name, "DP_AuxCh");
    EXPECT_EQ(pi.columnWidths[0], 150u); // the width table of the mode decoded
    EXPECT_EQ(pi.columnWidths[1], 0u);
}

} // namespace

namespace {
std::vector<std::string> firstCells(const std::vector<fakehost::ReportRow>& rows) {
    std::vector<std::string> out;
    for (const auto& r : rows)
        out.push_back(r.cells.empty() ? std::string() : r.cells[0]);
    return out;
}
} // namespace

// An EDID read as a source sends it: the MOT write of offset 0 to address
// 50h, then eight MOT reads of 16 bytes, each with its ACK reply. The report
// shows address and length apart and finds the block in the read data.
TEST_F(DpAux, EdidReadOverI2cIsFoundInTheReport) {
    m_ctx.reportTextCallback = fakehost::reportText;
    strcpy(m_ctx.reportName, "DPAUXEDID");
    m_ctx.settingWords[0] = int32_t(uint32_t(m_ctx.settingWords[0]) | dpaux::kOptionShowEdid);
    (void)fakehost::takeReportRows();
    const std::vector<uint8_t> block = ddctest::baseBlock(ddctest::BaseFields());
    AuxLine l;
    auto ack = [&] { l.preamble().syncEnd().bits(0x0, 4).bits(0x0, 4); };
    l.idle().preamble().syncEnd().bits(0x4, 4).bits(0x00050, 20).bits(0x00, 8).bits(0x00, 8).stop().idle();
    ack();
    l.stop().idle();
    for (size_t k = 0; k < block.size(); k += 16) {
        l.preamble().syncEnd().bits(0x5, 4).bits(0x00050, 20).bits(0x0F, 8).stop().idle();
        ack();
        for (size_t i = k; i < k + 16; ++i)
            l.bits(block[i], 8);
        l.stop().idle();
    }
    l.install();
    decode();
    const std::vector<fakehost::ReportRow> rows = fakehost::takeReportRows();
    ASSERT_GT(rows.size(), 18u + 8u);
    auto cell = [&](size_t r, size_t c) { return c < rows[r].cells.size() ? rows[r].cells[c] : std::string(); };
    // Requests: address and length in their own cells, only written bytes as data.
    const std::vector<std::string> write = {"Request", "I2C Write MOT (4)", "00050", "1", "00"};
    const std::vector<std::string> read = {"Request", "I2C Read MOT (5)", "00050", "16", ""};
    for (size_t c = 0; c < write.size(); ++c) {
        EXPECT_EQ(write[c], cell(0, c)) << c;
        EXPECT_EQ(read[c], cell(2, c)) << c;
    }
    bool found = false;
    for (size_t r = 18; r < rows.size() && !found; ++r)
        found = cell(r, 5).rfind("00 FF FF FF FF FF FF 00", 0) == 0;
    EXPECT_TRUE(found);
}

TEST_F(DpAux, ReportOfEachModeThroughAnalysis) {
    m_ctx.reportTextCallback = fakehost::reportText;
    strcpy(m_ctx.reportName, "DPAUXMODES");
    (void)fakehost::takeReportRows();
    // Power: the closing state item gives no row.
    mode(2);
    AuxLine power;
    power.hold(1, 100).hold(0, 50).hold(1, 30);
    power.install(0);
    ASSERT_EQ(4u, decode().size());
    EXPECT_EQ(firstCells(fakehost::takeReportRows()),
              (std::vector<std::string>{"Power On", "Power Off", "Power On"}));
    // A host in stream mode: the walk ends at the last item, never past it.
    m_ctx.streamWord = 1;
    decode();
    EXPECT_LE(fakehost::takeReportRows().size(), 4u);
    m_ctx.streamWord = 0;

    mode(1);
    m_ctx.sampleRate = 1000000;
    AuxLine hpd;
    hpd.hold(1, 5000).hold(0, 500).hold(1, 5000).hold(0, 2500).hold(1, 5000);
    hpd.install(0);
    decode();
    const std::vector<fakehost::ReportRow> rows = fakehost::takeReportRows();
    EXPECT_EQ(firstCells(rows),
              (std::vector<std::string>{"HPD IRQ Event", "Hot Unplug Event", "Hot Plug/Replug Event"}));
    ASSERT_FALSE(rows.empty());
    ASSERT_GE(rows[0].cells.size(), 2u);
    // The unit goes by the width in samples: 500 samples read in ns.
    EXPECT_EQ("500000.000 ns", rows[0].cells[1]);

    // AUX mode over a quiet line: the single idle item, the header only.
    mode(0);
    m_ctx.sampleRate = 20000000;
    AuxLine quiet;
    quiet.idle();
    quiet.install();
    decode();
    EXPECT_TRUE(fakehost::takeReportRows().empty());
}

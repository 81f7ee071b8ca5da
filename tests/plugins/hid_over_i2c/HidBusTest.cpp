// The bus pass over crafted SCL (channel 0) and SDA (channel 1) edges.
#include "engine/plugins/DecodeParams.h"
#include "engine/plugins/Gen2Helpers.h"
#include "engine/plugins/PluginUtil.h"
#include "plugins/hid_over_i2c/HidMultiCursor.h"
#include "plugins/hid_over_i2c/HidOverI2cDecoder.h"
#include "tests/engine/plugins/FakeHost.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

using namespace hidi2c;

namespace {

// Every call moves time on; SDA changes 2 samples after SCL falls.
class Bus {
public:
    explicit Bus(int64_t half = 10) : m_h(half) { m_changes.push_back({0, 3}); }

    std::vector<int64_t> rises, sdaFalls, sdaRises;

    Bus& start() {
        if (!m_scl) { // repeated start: SDA up while SCL is low, then SCL up
            at(2, 0, 1);
            at(m_h, 1, 1);
        }
        at(m_h, 1, 0);
        return at(m_h, 0, 0);
    }
    Bus& stop() {
        at(2, 0, 0);
        at(m_h - 2, 1, 0);
        return at(m_h, 1, 1);
    }
    Bus& bit(int b) {
        at(2, 0, b);
        at(m_h - 2, 1, b);
        return at(m_h, 0, b);
    }
    Bus& byte(uint8_t v, int ack) {
        for (int i = 7; i >= 0; --i)
            bit((v >> i) & 1);
        return bit(ack);
    }
    // SDA alone for `width` samples at the other level.
    Bus& sdaPulse(int64_t width) {
        at(m_h, m_scl, !m_sda);
        return at(width, m_scl, !m_sda);
    }
    // SCL alone for `width` samples at the other level.
    Bus& sclPulse(int64_t width) {
        at(m_h, !m_scl, m_sda);
        return at(width, !m_scl, m_sda);
    }
    Bus& sda(int level) { return at(m_h, m_scl, level); }
    Bus& scl(int level) { return at(m_h, level, m_sda); }
    Bus& wait(int64_t n) {
        m_t += n;
        return *this;
    }
    const std::vector<fakehost::Change>& changes() const { return m_changes; }
    void install(int64_t tail = 40) const {
        fakehost::capture().changes = m_changes;
        fakehost::capture().tail = m_t + tail;
    }

private:
    Bus& at(int64_t dt, int scl, int sda) {
        m_t += dt;
        if (scl && !m_scl)
            rises.push_back(m_t);
        if (sda != m_sda)
            (sda ? sdaRises : sdaFalls).push_back(m_t);
        m_scl = scl;
        m_sda = sda;
        m_changes.push_back({m_t, uint64_t(scl) | uint64_t(sda) << 1});
        return *this;
    }
    int64_t m_t = 20;
    int64_t m_h;
    int m_scl = 1, m_sda = 1;
    std::vector<fakehost::Change> m_changes;
};

constexpr uint32_t I(uint32_t kind, uint32_t value = 0) {
    return item(kind, value);
}
constexpr uint32_t kF = item(kKindIdle);
constexpr uint32_t kE0 = item(kKindStart, 0);
constexpr uint32_t kE1 = item(kKindStart, 1);
constexpr uint32_t kP = item(kKindStop);

class HidBus : public ::testing::Test {
protected:
    void SetUp() override {
        vqplugin::resetMsgStore();
        m_abort = 0;
    }
    void TearDown() override { vqplugin::resetHelpers(); }

    // Decodes the installed capture; the analysis result.
    bool run(uint32_t mode, uint16_t flags = 0, uint32_t range = 0, int sclChannel = 0, int sdaChannel = 1) {
        fakehost::initContext(&m_ctx, &m_abort);
        vqplugin::fromContext(&m_ctx, &m_params);
        m_params.roles[0] = sclChannel;
        m_params.roles[1] = sdaChannel;
        m_params.settingWords[kWordRange] = int32_t(range);
        m_params.settingWords[kWordMode] = int32_t(mode);
        m_params.settingsFlags = flags;
        vqplugin::setCurrentContext(&m_ctx);
        return m_decoder.runAnalysis(&m_params);
    }
    std::vector<uint32_t> codes() const { return m_decoder.interCodes.values(); }
    std::vector<int64_t> positions() const { return m_decoder.interPositions.values(); }

    DecodeDataSetting m_ctx;
    vqplugin::DecodeParams m_params;
    int32_t m_abort = 0;
    HidOverI2cDecoder m_decoder;
};

struct BusCase {
    const char* what;
    std::function<void(Bus&)> build;
    uint32_t mode;
    std::vector<uint32_t> codes;
};

} // namespace

TEST_F(HidBus, EdgeTable) {
    const uint32_t k7 = 0x20000009;    // 7-bit, glitch filter 3 samples
    const uint32_t k7raw = 0x00000001; // 7-bit, no filter
    const uint32_t k8 = 0x2000000A;
    const uint32_t k10 = 0x2000000C;
    const std::vector<BusCase> cases = {
        {"7-bit write, stop after the data",
         [](Bus& b) { b.start().byte(0xA0, 0).byte(0x12, 0).stop().wait(20); },
         k7,
         {kF, kE0, I(0xD, 0x50), I(0xC, 0), I(0xB, 0), I(0x9, 0x12), I(0x1, 0), kP, kF, kF}},
        {"7-bit read ending in NACK",
         [](Bus& b) { b.start().byte(0xA1, 0).byte(0x34, 1).stop(); },
         k7raw,
         {kF, kE0, I(0xD, 0x50), I(0xC, 1), I(0xB, 0), I(0xA, 0x34), I(0x1, 1), kP, kF, kF}},
        {"repeated start makes no idle item",
         [](Bus& b) { b.start().byte(0xA0, 0).byte(0x01, 0).start().byte(0xA1, 0).byte(0x55, 1).stop(); },
         k7,
         {kF, kE0, I(0xD, 0x50), I(0xC, 0), I(0xB, 0), I(0x9, 0x01), I(0x1, 0), kE1, I(0xD, 0x50), I(0xC, 1),
          I(0xB, 0), I(0xA, 0x55), I(0x1, 1), kP, kF, kF}},
        {"address NACK then stop",
         [](Bus& b) { b.start().byte(0x20, 1).stop(); },
         k7,
         {kF, kE0, I(0xD, 0x10), I(0xC, 0), I(0xB, 1), kP, kF, kF}},
        {"stop before the address completed is idle",
         [](Bus& b) { b.start().bit(1).bit(0).bit(1).stop(); },
         k7,
         {kF, kF, kF, kF}},
        {"start and stop without a clock, a clock later",
         [](Bus& b) { b.sda(0).sda(1).scl(0).scl(1).scl(0).scl(1); },
         k7,
         {kF, kF, kF}},
        {"8-bit: the address holds R/W, no R/W item",
         [](Bus& b) { b.start().byte(0xA1, 0).byte(0x34, 1).stop(); },
         k8,
         {kF, kE0, I(0x7, 0xA1), I(0xB, 0), I(0xA, 0x34), I(0x1, 1), kP, kF, kF}},
        {"10-bit: two address bytes, each acknowledged",
         [](Bus& b) { b.start().byte(0xF4, 0).byte(0xA5, 0).byte(0x11, 0).stop(); },
         k10,
         {kF, kE0, I(0x6, 0x7A), I(0xC, 0), I(0xB, 0), I(0x5, 0xA5), I(0xB, 0), I(0x9, 0x11), I(0x1, 0), kP,
          kF, kF}},
        {"10-bit mode takes a 7-bit address outside the pattern",
         [](Bus& b) { b.start().byte(0xA0, 0).stop(); },
         k10,
         {kF, kE0, I(0xD, 0x50), I(0xC, 0), I(0xB, 0), kP, kF, kF}},
        {"one-sample SDA pulse with the filter is nothing",
         [](Bus& b) { b.sdaPulse(1).wait(20); },
         0x10000008,
         {kF}},
        {"one-sample SDA pulse without the filter is a start and a stop",
         [](Bus& b) { b.sdaPulse(1).wait(20); },
         k7raw,
         {kF, kF}},
        {"two-sample SDA pulse passes a filter of 2",
         [](Bus& b) { b.sdaPulse(2).wait(20); },
         0x10000008,
         {kF, kF}},
        {"silent bus", [](Bus& b) { b.wait(100); }, k7, {kF}},
    };
    for (const BusCase& c : cases) {
        SCOPED_TRACE(c.what);
        Bus b;
        c.build(b);
        b.install();
        EXPECT_TRUE(run(c.mode));
        EXPECT_EQ(codes(), c.codes);
        // One position per code, plus position 0 once a start was clocked.
        EXPECT_GE(positions().size(), codes().size());
        EXPECT_LE(positions().size(), codes().size() + 1);
        // Every decode ends with an idle item at the range end, three in the results.
        EXPECT_EQ(positions().back(), fakehost::capture().tail);
        const auto& rc = m_decoder.resultCodes.values();
        const auto& rp = m_decoder.resultPositions.values();
        ASSERT_GE(rc.size(), 3u);
        EXPECT_EQ(std::vector<uint32_t>(rc.end() - 3, rc.end()), std::vector<uint32_t>(3, kF));
        EXPECT_EQ(std::vector<int64_t>(rp.end() - 3, rp.end()),
                  std::vector<int64_t>(3, fakehost::capture().tail));
    }
}

TEST_F(HidBus, ItemPositionsMarkEnds) {
    Bus b;
    b.start().byte(0xA0, 0).byte(0x12, 0).stop();
    b.install();
    ASSERT_TRUE(run(0x20000009));
    const std::vector<int64_t> p = positions();
    ASSERT_EQ(p.size(), codes().size() + 1);
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(p[1], b.sdaFalls[0]); // idle up to the start condition
    EXPECT_EQ(p[2], b.rises[0]);    // start up to the first clock
    EXPECT_EQ(p[3], b.rises[7]);    // address
    EXPECT_EQ(p[4], b.rises[8]);    // R/W up to the acknowledge clock
    EXPECT_EQ(p[5], b.rises[9]);    // acknowledge
    EXPECT_EQ(p[6], b.rises[17]);   // data byte
    EXPECT_EQ(p[7], b.rises[18]);   // its acknowledge, closed by the stop's clock
    EXPECT_EQ(p[8], b.sdaRises.back());
}

TEST_F(HidBus, StartAndStopWithoutClockKeepPositions) {
    Bus b;
    b.sda(0).sda(1).scl(0).scl(1).scl(0).scl(1);
    b.install();
    ASSERT_TRUE(run(0x20000009));
    const std::vector<int64_t> expected = {0, b.sdaFalls[0], b.sdaRises[0], fakehost::capture().tail};
    EXPECT_EQ(positions(), expected);
}

// SDA falls, rises and falls again while SCL stays high: the stop waits
// behind the start until the clock, and both keep the edges they came from.
TEST_F(HidBus, StopHeldBehindAStartKeepsItsPlace) {
    Bus b;
    b.sda(0).sda(1).sda(0).byte(0xA0, 0).stop();
    b.install();
    ASSERT_TRUE(run(0x00000001)); // no glitch filter: SDA moves 2 samples after the last fall
    EXPECT_EQ(codes(), std::vector<uint32_t>(4, kF));
    const std::vector<int64_t> expected = {0, b.sdaFalls[0], b.sdaRises[0], b.sdaRises.back(),
                                           fakehost::capture().tail};
    EXPECT_EQ(positions(), expected);
    const auto& rp = m_decoder.resultPositions.values();
    ASSERT_GE(rp.size(), 6u);
    EXPECT_EQ(std::vector<int64_t>(rp.begin() + 3, rp.begin() + 6), std::vector<int64_t>(3, b.sdaFalls[0]));
    EXPECT_TRUE(std::is_sorted(rp.begin(), rp.end()));
}

TEST_F(HidBus, DurationModeRecordsLowTimesOnly) {
    Bus b;
    b.start().byte(0xA0, 0).stop();
    b.install();
    EXPECT_FALSE(run(0x20000009, kFlagDuration)); // no result items
    const std::vector<uint32_t> c = codes();
    // Nine bit clocks and the stop's clock, each after 10 samples low.
    ASSERT_EQ(c.size(), 21u);
    for (size_t i = 0; i + 1 < c.size(); i += 2) {
        EXPECT_EQ(c[i], 0u) << i;
        EXPECT_EQ(c[i + 1], 10u) << i;
    }
    EXPECT_EQ(c.back(), 0u);
    EXPECT_EQ(positions().back(), fakehost::capture().tail);
    EXPECT_TRUE(m_decoder.resultCodes.values().empty());
}

TEST_F(HidBus, RangeSelectorsAndHostRequests) {
    Bus b;
    b.start().byte(0xA0, 0).stop();
    b.install();
    fakehost::initContext(&m_ctx, &m_abort);

    // A selector past the seven positions reads as none: the whole capture.
    ASSERT_TRUE(run(0x20000009, 0, 0x9F));
    EXPECT_EQ(codes().size(), 8u);
    EXPECT_EQ(m_decoder.rangeEnd(), fakehost::capture().tail);

    // Cursor A (position 2) as the end: the decode stops inside the address.
    fakehost::initContext(&m_ctx, &m_abort);
    vqplugin::fromContext(&m_ctx, &m_params);
    const int64_t mid = b.rises[4];
    m_params.positions[2] = uint64_t(mid);
    m_params.settingWords[kWordRange] = 0x20;
    m_params.settingWords[kWordMode] = 0x20000009;
    m_params.roles[1] = 1;
    vqplugin::setCurrentContext(&m_ctx);
    ASSERT_TRUE(m_decoder.runAnalysis(&m_params));
    EXPECT_EQ(codes(), (std::vector<uint32_t>{kF, kF}));
    EXPECT_EQ(positions().back(), mid);

    // The host has nothing to decode: false, empty lists.
    fakehost::initContext(&m_ctx, &m_abort);
    m_ctx.stopCheckCallback = fakehost::stopCheckNothing;
    vqplugin::fromContext(&m_ctx, &m_params);
    vqplugin::setCurrentContext(&m_ctx);
    EXPECT_FALSE(m_decoder.runAnalysis(&m_params));
    EXPECT_TRUE(codes().empty());
    EXPECT_TRUE(m_decoder.resultCodes.values().empty());
}

TEST_F(HidBus, MissingFormatFileIsMadeOnceFromTheDefault) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string folder = dir.path().toStdString() + "/";
    vqplugin::setMsgInfo(VQ_MSG_WORKING_DIRECTORY, folder.c_str());
    Bus b;
    b.wait(50);
    b.install();
    ASSERT_TRUE(run(0x20000019));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(folder) + kFormatFileName));
    ASSERT_EQ(m_decoder.formats().records().size(), 3u);
    EXPECT_STREQ(m_decoder.formats().name(12).name, "Get_RPT_Length");
}

TEST_F(HidBus, MultiCursorErrors) {
    multiCursorClose();
    uint8_t st[16];
    EXPECT_EQ(multiCursorRangeStart(0), -1);
    EXPECT_EQ(multiCursorLastError(), kMcNoCursor);
    const int64_t s[17] = {}, e[17] = {};
    vqplugin::resetHelpers();
    vqplugin::setCurrentContext(nullptr);
    EXPECT_FALSE(multiCursorOpen(1, s, e));
    EXPECT_EQ(multiCursorLastError(), kMcNoContext);
    fakehost::initContext(&m_ctx, &m_abort);
    vqplugin::setCurrentContext(&m_ctx);
    EXPECT_FALSE(multiCursorOpen(17, s, e));
    EXPECT_EQ(multiCursorLastError(), kMcNoContext);
    ASSERT_TRUE(multiCursorOpen(1, s, e));
    EXPECT_FALSE(multiCursorNext(0, nullptr, nullptr));
    EXPECT_EQ(multiCursorLastError(), kMcNoState);
    EXPECT_FALSE(multiCursorSeek(1, nullptr, st));
    EXPECT_EQ(multiCursorLastError(), kMcNoCursor);
    multiCursorClose();
}

namespace {

// The capture as a VCD file of 1-ns samples.
void writeVcd(const QString& path, const std::vector<fakehost::Change>& changes, int64_t tail) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QTextStream out(&f);
    out << "$timescale 1 ns $end\n$scope module top $end\n$var wire 1 ! scl $end\n"
           "$var wire 1 \" sda $end\n$upscope $end\n$enddefinitions $end\n";
    for (const fakehost::Change& c : changes)
        out << "#" << c.position << "\n" << (c.levels & 1) << "!\n" << ((c.levels >> 1) & 1) << "\"\n";
    out << "#" << tail << "\n";
}

// Our items in the words of sigrok's i2c decoder.
std::vector<std::string> asSigrok(const std::vector<uint32_t>& codes) {
    std::vector<std::string> out;
    uint32_t address = 0;
    char hex[8];
    for (uint32_t c : codes) {
        const uint32_t v = c & 0xFF;
        snprintf(hex, sizeof hex, "%02X", v);
        switch (kindOf(c)) {
        case kKindStart:
            out.push_back(v ? "Start repeat" : "Start");
            break;
        case kKindStop:
            out.push_back("Stop");
            break;
        case kKindAddr7:
            address = v;
            break;
        case kKindRw:
            snprintf(hex, sizeof hex, "%02X", address);
            out.push_back(std::string(v ? "Address read: " : "Address write: ") + hex);
            break;
        case kKindAddrAck:
        case kKindDataAck:
            out.push_back(v ? "NACK" : "ACK");
            break;
        case kKindWriteData:
            out.push_back(std::string("Data write: ") + hex);
            break;
        case kKindReadData:
            out.push_back(std::string("Data read: ") + hex);
            break;
        default:
            break;
        }
    }
    return out;
}

} // namespace

// Bytes, conditions and acknowledges as an independent I2C decoder reads the
// same capture (it has no 10-bit or 8-bit address mode, so 7-bit only).
TEST_F(HidBus, AgreesWithSigrokOnTheSameCapture) {
    const QString tool = QStandardPaths::findExecutable("sigrok-cli");
    if (tool.isEmpty())
        GTEST_SKIP() << "sigrok-cli not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::vector<std::function<void(Bus&)>> builds = {
        [](Bus& b) { b.start().byte(0xA0, 0).byte(0x12, 0).byte(0xFE, 0).stop(); },
        [](Bus& b) {
            b.start().byte(0xA0, 0).byte(0x01, 0).start().byte(0xA1, 0).byte(0x55, 0).byte(0xAA, 1).stop();
        },
        [](Bus& b) { b.start().byte(0x20, 1).stop().wait(30).start().byte(0x7F, 0).byte(0x00, 1).stop(); },
    };
    int n = 0;
    for (const auto& build : builds) {
        SCOPED_TRACE(n);
        Bus b;
        build(b);
        b.install();
        ASSERT_TRUE(run(0x20000009));
        const QString vcd = dir.filePath(QString("bus%1.vcd").arg(n++));
        writeVcd(vcd, b.changes(), fakehost::capture().tail);
        QProcess p;
        p.start(tool,
                {"-I", "vcd", "-i", vcd, "-P", "i2c:scl=scl:sda=sda", "-A",
                 "i2c=start:repeat-start:stop:ack:nack:address-read:address-write:data-read:data-write"});
        ASSERT_TRUE(p.waitForFinished(30000));
        std::vector<std::string> theirs;
        for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
            const int colon = line.indexOf(": ");
            const std::string text = colon > 0 ? line.mid(colon + 2).trimmed().toStdString() : "";
            // Its R/W bit shows twice, alone and in the address; ours once.
            if (!text.empty() && text != "Write" && text != "Read")
                theirs.push_back(text);
        }
        EXPECT_EQ(asSigrok(codes()), theirs);
    }
}

// The glitch look-ahead reads the changes ahead of the current one in blocks;
// a glitch whose second edge lies in the next block is still one.
TEST_F(HidBus, GlitchAcrossTheChangeBlocks) {
    for (int toggles = 249; toggles <= 261; toggles += 2) {
        SCOPED_TRACE(toggles);
        Bus b;
        for (int i = 0; i < toggles; ++i)
            b.scl(i % 2);
        b.sda(0).scl(1).sdaPulse(1).wait(20);
        b.install();
        ASSERT_TRUE(run(0x10000008));
        EXPECT_EQ(codes(), std::vector<uint32_t>{kF});
        ASSERT_TRUE(run(0x00000001));
        EXPECT_EQ(codes(), (std::vector<uint32_t>{kF, kF}));
    }
}

// Long transfers put the ends of the change blocks at every point of a byte:
// its bits, its last clock and its acknowledge's. Each byte item ends at its
// acknowledge's clock and each acknowledge at the clock after it, with the
// filter and without it.
TEST_F(HidBus, LongTransfersKeepTheirBytesAcrossChangeBlocks) {
    for (unsigned seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        Bus b;
        std::vector<uint32_t> want = {kF, kE0, I(0xD, 0x50), I(0xC, 0), I(0xB, 0)};
        std::vector<std::pair<size_t, size_t>> onRise; // item, index of its clock's rise
        const auto data = [&](uint32_t kind, uint8_t v, int ack) {
            const size_t first = b.rises.size();
            b.byte(v, ack);
            onRise.push_back({want.size(), first + 8});
            want.push_back(I(kind, v));
            onRise.push_back({want.size(), first + 9});
            want.push_back(I(0x1, uint32_t(ack)));
        };
        b.start().byte(0xA0, 0);
        for (int i = 0; i < 60; ++i)
            data(0x9, uint8_t(rng()), 0);
        b.start().byte(0xA1, 0);
        want.insert(want.end(), {kE1, I(0xD, 0x50), I(0xC, 1), I(0xB, 0)});
        for (int i = 0; i < 60; ++i)
            data(0xA, uint8_t(rng()), i == 59 || rng() % 16 == 0);
        b.stop().wait(20);
        want.insert(want.end(), {kP, kF, kF});
        b.install();
        for (const uint32_t mode : {0x20000009u, 0x00000001u}) {
            SCOPED_TRACE(mode);
            ASSERT_TRUE(run(mode));
            EXPECT_EQ(codes(), want);
            const std::vector<int64_t> at = positions();
            ASSERT_EQ(at.size(), want.size() + 1);
            for (const auto& r : onRise) {
                ASSERT_LT(r.second, b.rises.size());
                EXPECT_EQ(at[r.first + 1], b.rises[r.second]) << "item " << r.first;
            }
        }
    }
}

// Inside a data byte a clock pulse shorter than the filter is no bit, also
// where the change blocks end between its edges (0x32's third bit moves SDA,
// so the two bytes put the pulse at odd and even changes).
TEST_F(HidBus, ClockGlitchInsideADataByte) {
    for (const uint8_t value : {uint8_t(0x12), uint8_t(0x32)}) {
        const std::vector<uint32_t> write = {
            kF, kE0, I(0xD, 0x50), I(0xC, 0), I(0xB, 0), I(0x9, value), I(0x1, 0), kP, kF, kF};
        for (int toggles = 200; toggles <= 264; ++toggles) {
            SCOPED_TRACE(testing::Message() << int(value) << " after " << toggles);
            Bus b;
            for (int i = 0; i < toggles; ++i)
                b.scl(i % 2);
            b.start().byte(0xA0, 0);
            for (int i = 7; i >= 0; --i) {
                b.bit((value >> i) & 1);
                if (i == 5)
                    b.sclPulse(1);
            }
            b.bit(0).stop().wait(20);
            b.install();
            ASSERT_TRUE(run(0x20000009));
            ASSERT_EQ(codes(), write);
        }
    }
}

// A stop request, asked once a change block, ends the walk: the changes
// walked before it, the last of their block among them, give the items that
// a capture ending after them gives (but for the closing idle at the end).
TEST_F(HidBus, StopRequestKeepsTheChangesWalkedBeforeIt) {
    static int checks, stopAt;
    static int32_t* word;
    // Clock toggles ahead move the blocks' ends through the bytes.
    for (int lead = 0; lead <= 40; lead += 2) {
        std::mt19937 rng(7);
        Bus b;
        for (int i = 0; i < lead; ++i)
            b.scl(i % 2);
        b.start().byte(0xA0, 0);
        for (int i = 0; i < 40; ++i)
            b.byte(uint8_t(rng()), 0);
        b.stop().wait(20);
        const std::vector<fakehost::Change> all = b.changes();
        for (const uint32_t mode : {0x20000009u, 0x00000001u}) {
            for (int blocks = 1; blocks <= 3; ++blocks) {
                SCOPED_TRACE(testing::Message() << mode << ", " << blocks << " blocks after " << lead);
                // One check when the decode begins, one a block.
                fakehost::capture().changes = all;
                fakehost::capture().tail = all.back().position + 40;
                fakehost::initContext(&m_ctx, &m_abort);
                checks = 0;
                stopAt = blocks + 2;
                word = &m_abort;
                m_ctx.stopCheckCallback = [](void*, DecodeDataSetting*, int32_t) {
                    if (++checks == stopAt)
                        *word = 1;
                    return 0;
                };
                vqplugin::fromContext(&m_ctx, &m_params);
                m_params.roles[0] = 0;
                m_params.roles[1] = 1;
                m_params.settingWords[kWordMode] = int32_t(mode);
                vqplugin::setCurrentContext(&m_ctx);
                m_decoder.runAnalysis(&m_params);
                std::vector<uint32_t> stopped = codes();
                std::vector<int64_t> stoppedAt = positions();
                m_abort = 0;

                // The writer repeats levels where SDA stays; the cursor passes those.
                size_t walked = 1;
                for (int moved = 0; moved < 256 * blocks; ++walked)
                    moved += all[walked].levels != all[walked - 1].levels;
                ASSERT_LT(walked, all.size());
                fakehost::capture().changes.assign(all.begin(), all.begin() + ptrdiff_t(walked));
                fakehost::capture().tail = all[walked - 1].position + 1;
                ASSERT_TRUE(run(mode));
                std::vector<uint32_t> want = codes();
                std::vector<int64_t> wantAt = positions();
                ASSERT_GT(want.size(), 5u);
                stopped.pop_back();
                stoppedAt.pop_back();
                want.pop_back();
                wantAt.pop_back();
                EXPECT_EQ(stopped, want);
                EXPECT_EQ(stoppedAt, wantAt);
            }
        }
    }
}

// A transfer cut off inside a data byte ends with an idle where SDA last
// rose when that came after the clock's last rise; none after an
// acknowledge's clock. Clock toggles ahead put the change blocks' ends at
// every point of the byte.
TEST_F(HidBus, CutTransferEndsAtTheLastDataRise) {
    for (int lead = 0; lead <= 60; lead += 2) {
        for (int clocks = 1; clocks <= 9; ++clocks) {
            for (const bool rise : {false, true}) {
                Bus b;
                for (int i = 0; i < lead; ++i)
                    b.scl(i % 2);
                b.start().byte(0xA0, 0).byte(0x5A, 0);
                for (int i = 0; i < clocks; ++i)
                    b.bit((0x96 >> (7 - i % 8)) & 1);
                if (rise)
                    b.sda(0).sda(1);
                b.wait(20);
                b.install();
                const bool idle = clocks <= 8 && b.sdaRises.back() > b.rises.back();
                for (const uint32_t mode : {0x20000009u, 0x00000001u}) {
                    SCOPED_TRACE(testing::Message() << lead << " toggles, " << clocks << " clocks, rise "
                                                    << rise << ", mode " << mode);
                    ASSERT_TRUE(run(mode));
                    const std::vector<uint32_t> c = codes();
                    const std::vector<int64_t> at = positions();
                    ASSERT_GE(c.size(), 3u);
                    EXPECT_EQ(c.back(), kF);
                    EXPECT_EQ(c[c.size() - 2] == kF, idle);
                    if (idle)
                        EXPECT_EQ(at[c.size() - 1], b.sdaRises.back());
                }
            }
        }
    }
}

// Each addressing mode's items and the address's end, with the change
// blocks' ends put at every point of the address bytes, with the filter and
// without it.
TEST_F(HidBus, AddressesAcrossChangeBlocks) {
    struct AddressCase {
        const char* what;
        std::vector<uint8_t> bytes; // after the start, the last one NACKed
        uint32_t mode;
        std::vector<uint32_t> codes;
        size_t addressRise; // the clock the address item ends at, from 0
    };
    const std::vector<AddressCase> cases = {
        {"7-bit read",
         {0xA5, 0x3C},
         0x1,
         {kF, kE0, I(0xD, 0x52), I(0xC, 1), I(0xB, 0), I(0xA, 0x3C), I(0x1, 1), kP, kF, kF},
         7},
        {"8-bit read",
         {0xA5, 0x3C},
         0x2,
         {kF, kE0, I(0x7, 0xA5), I(0xB, 0), I(0xA, 0x3C), I(0x1, 1), kP, kF, kF},
         8},
        {"10-bit write",
         {0xF4, 0xA5, 0x11},
         0x4,
         {kF, kE0, I(0x6, 0x7A), I(0xC, 0), I(0xB, 0), I(0x5, 0xA5), I(0xB, 0), I(0x9, 0x11), I(0x1, 1), kP,
          kF, kF},
         7},
    };
    for (const AddressCase& c : cases) {
        for (int lead = 200; lead <= 264; ++lead) {
            Bus b;
            for (int i = 0; i < lead; ++i)
                b.scl(i % 2);
            b.start();
            const size_t first = b.rises.size();
            for (size_t i = 0; i < c.bytes.size(); ++i)
                b.byte(c.bytes[i], i + 1 == c.bytes.size());
            b.stop().wait(20);
            b.install();
            for (const uint32_t filter : {0u, 0x20000008u}) {
                SCOPED_TRACE(testing::Message() << c.what << " after " << lead << ", filter " << filter);
                ASSERT_TRUE(run(c.mode | filter));
                ASSERT_EQ(codes(), c.codes);
                EXPECT_EQ(positions()[3], b.rises[first + c.addressRise]);
            }
        }
    }
}

// The lines may lie on any channels, in one state byte or in two.
TEST_F(HidBus, LinesOnOtherChannels) {
    Bus b;
    b.start().byte(0xA0, 0).byte(0x12, 0).start().byte(0xA1, 0).byte(0x55, 1).stop().wait(20);
    b.install();
    ASSERT_TRUE(run(0x20000009));
    const std::vector<uint32_t> wantCodes = codes();
    const std::vector<int64_t> wantPositions = positions();
    const std::vector<fakehost::Change> onZeroAndOne = b.changes();
    for (const auto& lines : {std::pair<int, int>{9, 2}, {2, 9}, {12, 13}, {7, 8}, {6, 3}}) {
        SCOPED_TRACE(testing::Message() << lines.first << ", " << lines.second);
        std::vector<fakehost::Change> moved = onZeroAndOne;
        for (fakehost::Change& c : moved)
            c.levels = (c.levels & 1) << lines.first | (c.levels >> 1 & 1) << lines.second | 1u << 14;
        fakehost::capture().changes = moved;
        ASSERT_TRUE(run(0x20000009, 0, 0, lines.first, lines.second));
        EXPECT_EQ(codes(), wantCodes);
        EXPECT_EQ(positions(), wantPositions);
    }
}

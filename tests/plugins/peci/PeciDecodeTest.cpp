// The PECI plug-in through its exports, loaded from plugin/x64 as the host
// loads it, over lines that tests/fixtures/plugins/peci/peci_vcd.py writes (its FCS
// from python3-crcmod): the bit-time estimate and the message loop as one
// table of named cases, the FCS checks, the rate guard and abort.
#include "PeciCodes.h"
#include "engine/plugins/PluginInterface.h"
#include "tests/common/TestSupport.h"
#include "tests/engine/plugins/FakeHost.h"
#include "tests/plugins/PluginLibraryTest.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// The top four bits of an item code give its kind and the rest hold its payload. These two kinds
// are compared as bare words with no payload, while the helpers below OR theirs into the low bits.
constexpr uint32_t IDLE = 0xF0000000u, SYNC = 0x90000000u;
uint32_t ADDR(uint32_t a) {
    return 0xE0000000u | a;
}
uint32_t WL(uint32_t n) {
    return 0xD0000000u | n;
}
uint32_t RL(uint32_t n) {
    return 0xC0000000u | n;
}
// Bit 8 carries the verdict of the check and the low byte the FCS as read from the line, so
// WFCS(false, 0x5A) is 0x8000005A and WFCS(true, 0x5A) is 0x8000015A. A bad FCS therefore keeps
// its received value.
uint32_t WFCS(bool good, uint32_t f) {
    return 0x80000000u | uint32_t(good) << 8 | f;
}
uint32_t RFCS(bool good, uint32_t f) {
    return 0x70000000u | uint32_t(good) << 8 | f;
}
// A message of write length 0 ends on this kind in place of the 0x8 one, and no read items follow
// it.
uint32_t PING(bool good, uint32_t f) {
    return 0x60000000u | uint32_t(good) << 8 | f;
}

// The FCS the encoder writes (CRC-8, x^8+x^2+x+1), for the expected codes.
uint32_t crc8(std::initializer_list<uint32_t> bytes) {
    // The register starts at zero, takes the high bit first and has no final XOR. For the single
    // byte 0x01, seven shifts give 0x80 and the eighth pushes the bit out, leaving 0x07.
    uint32_t c = 0;
    for (uint32_t b : bytes) {
        c ^= b;
        for (int i = 0; i < 8; ++i)
            c = (c & 0x80) ? ((c << 1) ^ 0x07) & 0xFF : (c << 1) & 0xFF;
    }
    return c;
}

// A python3 that has crcmod; empty when none does.
QString pythonWithCrcmod() {
    // The system interpreter comes first, so a python3 earlier on PATH that lacks crcmod does not
    // cause a skip. findExecutable returns an empty string when it finds nothing, which the check
    // below passes over.
    for (const QString& p : {QStringLiteral("/usr/bin/python3"), QStandardPaths::findExecutable("python3")}) {
        if (p.isEmpty() || !QFile::exists(p))
            continue;
        QProcess q;
        // The import is the probe: python exits with a non-zero code when the module is missing,
        // and waitForFinished returns false when the process cannot start.
        q.start(p, {"-c", "import crcmod.predefined"});
        if (q.waitForFinished(30000) && q.exitCode() == 0)
            return p;
    }
    return {};
}

// One decoded item: the entries of the result position and code arrays at the same index.
struct Item {
    int64_t position;
    uint32_t code;
};

class PeciDecode : public ::testing::Test {
protected:
    // After the skip or a failed assertion gtest does not run the test body, so the tests can call
    // analysis without checking it for null.
    void SetUp() override {
        m_python = pythonWithCrcmod();
        if (m_python.isEmpty())
            GTEST_SKIP() << "python3 with crcmod is not installed";
        ASSERT_TRUE(m_lib.load("VqPECI64.so")) << m_lib.error();
        analysis = m_lib.fn<PFN_Analysis>("Analysis");
        ASSERT_TRUE(analysis);
    }
    // gtest calls this after a skipped or failed SetUp too, so it can be reached with no library
    // loaded.
    void TearDown() override { m_lib.unload(); }

    // The line of `spec` as the fake host's capture.
    void line(const std::string& spec) {
        // The assertions leave this function only, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
        // Without that, a test would go on to decode the changes of an earlier capture.
        ASSERT_TRUE(m_dir.isValid());
        const QString specPath = m_dir.filePath("spec.txt"), vcd = m_dir.filePath("peci.vcd");
        {
            // The inner scope closes the file and so flushes the spec to disk before python opens
            // it.
            QFile f(specPath);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(spec.c_str());
        }
        QProcess p;
        p.start(m_python, {sxatest::fixturePath("plugins/peci/peci_vcd.py"), specPath, vcd});
        ASSERT_TRUE(p.waitForFinished(60000));
        ASSERT_EQ(0, p.exitCode()) << p.readAllStandardError().toStdString();
        QFile f(vcd);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The capture is shared state that the fake host serves to the plug-in. It is emptied
        // first, or the cases of one table would pile up on the same line.
        fakehost::Capture& c = fakehost::capture();
        c.changes.clear();
        int64_t t = 0;
        while (!f.atEnd()) {
            const QByteArray l = f.readLine().trimmed();
            // A "#" line sets the time for the value lines after it, and "1!" and "0!" are the
            // level changes of the signal with identifier "!". Header lines match neither form and
            // are ignored.
            if (l.startsWith('#'))
                t = l.mid(1).toLongLong();
            else if (l == "1!" || l == "0!")
                c.changes.push_back({t, uint64_t(l[0] == '1')});
        }
        // The last time stamp read becomes the end of the range, even when no level change belongs
        // to it.
        c.tail = t;
    }
    // Sets up a fresh context and runs Analysis over the current capture. m_ctx keeps the results
    // afterwards, and the position and stream tests go on using it. At the default rate, bits of
    // 100 samples make 1 MHz.
    std::vector<Item> decode(uint32_t option, int64_t sampleRate = 100000000) {
        fakehost::initContext(&m_ctx, &m_abort);
        m_ctx.settingWords[0] = int32_t(option);
        m_ctx.sampleRate = sampleRate;
        // This is the number of level changes, not a time span; the end time goes into
        // PositionTable[0] and captureEnd below.
        m_ctx.sampleCount = int64_t(fakehost::capture().changes.size());
        m_ctx.PositionTable[0] = uint64_t(fakehost::capture().tail);
        m_ctx.captureEnd = fakehost::capture().tail;
        const int32_t n = analysis(&m_ctx);
        std::vector<Item> items;
        for (int32_t i = 0; i < n; ++i)
            items.push_back({m_ctx.resultPositions[i], m_ctx.resultCodes[i]});
        return items;
    }
    static std::vector<uint32_t> codes(const std::vector<Item>& items) {
        std::vector<uint32_t> out;
        for (const Item& i : items)
            out.push_back(i.code);
        return out;
    }

    QString m_python;
    QTemporaryDir m_dir;
    PluginLibrary m_lib;
    PFN_Analysis analysis = nullptr;
    DecodeDataSetting m_ctx;
    int32_t m_abort = 0;
};

// Bits of the option word that decode stores in settingWords[0]. With the first, the expected
// items have no SYNC entries; with the second the SYNC items stay, but a first negotiation bit of
// 1 no longer shifts the message.
constexpr uint32_t kNoSync = 1u << 9, kNoCompare = 1u << 10;
// A message's own items before its write bytes.
std::vector<uint32_t> head(uint32_t wl, uint32_t rl, uint32_t addr = 0x30) {
    // The lengths are those sent on the line and need not match the items that follow, as in the
    // GetTemp of read length 1, which stops after its write byte.
    return {SYNC, ADDR(addr), SYNC, WL(wl), RL(rl)};
}
// The left list is a copy that grows and is returned, so ping can be appended in several cases
// unchanged. An operator cannot take a bare brace list as its right operand, hence the explicit
// std::vector in the cases.
std::vector<uint32_t> operator+(std::vector<uint32_t> a, const std::vector<uint32_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(PeciDecode, MessagesDecodeToTheirFields) {
    // The write FCS covers address, write length, read length and write bytes, here giving 0xEF.
    // The read FCS starts afresh and covers the read bytes alone.
    const uint32_t getTempFcs = crc8({0x30, 1, 2, 0x01});
    // With no write bytes the sum runs over the address and two zero lengths and comes to 0xE1.
    const uint32_t pingFcs = crc8({0x30, 0, 0});
    const std::vector<uint32_t> getTemp =
        head(1, 2) + std::vector<uint32_t>{WB(0, 1, 1),    WFCS(true, getTempFcs),         RB(0, 1, 0xC0),
                                           RB(1, 1, 0xFF), RFCS(true, crc8({0xC0, 0xFF})), IDLE};
    const std::vector<uint32_t> ping = head(0, 0) + std::vector<uint32_t>{PING(true, pingFcs), IDLE};
    // A message given up partway leaves the items it had already produced and no closing IDLE. The
    // expected lists of the length cases therefore run straight on from the partial message into
    // ping, which also shows that decoding recovers at the next message.
    struct Case {
        const char* name;
        std::string spec;
        uint32_t option;
        std::vector<uint32_t> want; // after the leading idle item
    } cases[] = {
        {"no rising edge", "flat=5000\n", 0, {}},
        {"Ping", "wl=0 rl=0\n", 0, ping},
        {"GetTemp with jittered edges", "w=01 rl=2 r=C0FF jitter=4\n", 0, getTemp},
        {"RdPkgConfig",
         "w=A10010 rl=5 w=A100100000 r=4011223344\n",
         0,
         head(5, 5) + std::vector<uint32_t>{WB(0, 0xA1, 0xA1), WB(1, 0xA1, 0x00), WB(2, 0xA1, 0x10), WB(3, 0xA1, 0),
                                            WB(4, 0xA1, 0), WFCS(true, crc8({0x30, 5, 5, 0xA1, 0, 0x10, 0, 0})),
                                            RB(0, 0xA1, 0x40), RB(1, 0xA1, 0x11), RB(2, 0xA1, 0x22),
                                            RB(3, 0xA1, 0x33), RB(4, 0xA1, 0x44),
                                            RFCS(true, crc8({0x40, 0x11, 0x22, 0x33, 0x44})), IDLE}},
        {"WrPkgConfig with a bad read FCS",
         "w=A5001A0001020304 rl=1 r=40 rfcs=00\n",
         0,
         head(8, 1) + std::vector<uint32_t>{WB(0, 0xA5, 0xA5), WB(1, 0xA5, 0), WB(2, 0xA5, 0x1A), WB(3, 0xA5, 0),
                                            WB(4, 0xA5, 1),    WB(5, 0xA5, 2), WB(6, 0xA5, 3),    WB(7, 0xA5, 4),
                                            WFCS(true, crc8({0x30, 8, 1, 0xA5, 0, 0x1A, 0, 1, 2, 3, 4})),
                                            RB(0, 0xA5, 0x40), RFCS(false, 0), IDLE}},
        {"a bad write FCS", "w=01 rl=2 r=C0FF wfcs=5A\n", 0,
         head(1, 2) + std::vector<uint32_t>{WB(0, 1, 1), WFCS(false, 0x5A), RB(0, 1, 0xC0), RB(1, 1, 0xFF),
                                            RFCS(true, crc8({0xC0, 0xFF})), IDLE}},
        {"a write length past the store, then a Ping", "wl=33 rl=255 cut=27\nwl=0 rl=0\n", 0,
         std::vector<uint32_t>{SYNC, ADDR(0x30), SYNC} + ping},
        {"a read length past the store, then a Ping", "wl=1 rl=33 w=01 cut=27 tail=1\nwl=0 rl=0\n", 0,
         std::vector<uint32_t>{SYNC, ADDR(0x30), SYNC, WL(1)} + ping},
        {"GetTemp of read length 1 is dropped after its write bytes", "w=01 rl=1 cut=35 tail=1\nwl=0 rl=0\n", 0,
         head(1, 1) + std::vector<uint32_t>{WB(0, 1, 1)} + ping},
        {"a client that does not answer: its last FCS bit before the idle line counts", "w=01 rl=2 answer=0\n", 0,
         head(1, 2) + std::vector<uint32_t>{WB(0, 1, 1), WFCS(true, getTempFcs), IDLE}},
        {"without SYNC detection", "sync=0 w=01 rl=2 r=C0FF\n", kNoSync,
         std::vector<uint32_t>{ADDR(0x30), WL(1), RL(2), WB(0, 1, 1), WFCS(true, getTempFcs), RB(0, 1, 0xC0),
                               RB(1, 1, 0xFF), RFCS(true, crc8({0xC0, 0xFF})), IDLE}},
        {"a first negotiation bit of 1, compared: the message is read one bit late, its FCS lost",
         "first=1 wl=0 rl=0\n", 0, std::vector<uint32_t>{SYNC, ADDR(0x60), SYNC, WL(0), RL(1)}},
        {"a first negotiation bit of 1, not compared", "first=1 wl=0 rl=0\n", kNoCompare, ping},
        {"0xC1 of write length 12 keeps its command field", "w=C10000000000000000000000 rl=1 r=40\n", 0,
         [] {
             // The list ends on a write byte on purpose: that kind tells the loop below to cut the
             // decoded items to the same length, 5 head items and 12 bytes.
             std::vector<uint32_t> v = head(12, 1);
             v.push_back(WB(0, 0xC1, 0xC1));
             for (uint32_t j = 1; j < 12; ++j)
                 v.push_back(WB(j, 0xC1, 0));
             return v;
         }()},
        {"0xC1 of write length 14 is labelled 0xC2, its reply 0xC1",
         "w=C100000000000000000000000000 rl=1 r=40\n", 0, [] {
             std::vector<uint32_t> v = head(14, 1);
             // The field holds 0xC2 while the data byte stays 0xC1, so this code is 0xB000C2C1.
             // The remaining bytes carry the same field.
             v.push_back(WB(0, 0xC2, 0xC1));
             for (uint32_t j = 1; j < 14; ++j)
                 v.push_back(WB(j, 0xC2, 0));
             return v;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A failed encoder run ends the whole table here, while a wrong decode below is recorded
        // and the next case still runs.
        ASSERT_NO_FATAL_FAILURE(line(c.spec));
        std::vector<uint32_t> got = codes(decode(c.option));
        // Even the flat line yields one idle item, so an empty list means Analysis gave nothing at
        // all. That item is checked and removed, which leaves the flat case with nothing to
        // compare.
        ASSERT_FALSE(got.empty());
        EXPECT_EQ(IDLE, got.front());
        got.erase(got.begin());
        // The 0xC1 cases compare their write phase only.
        if (!c.want.empty() && c.want.size() < got.size() && (c.want.back() & 0xF0000000u) == 0xB0000000u)
            got.resize(c.want.size());
        // Output shorter than the expected list was not resized above, so missing items still fail
        // here.
        EXPECT_EQ(c.want, got);
    }
}

TEST_F(PeciDecode, PositionsOfTheMessageEndTheSilentClientAndTheRangeEnd) {
    // 100-sample bits: the first message fixes the data rate (100 samples a
    // bit); a later one of 120-sample bits keeps it.
    ASSERT_NO_FATAL_FAILURE(line("w=01 rl=2 r=C0FF\nw=01 rl=2 answer=0 bit=120\n"));
    const std::vector<Item> items = decode(0);
    ASSERT_GE(items.size(), 2u);
    // The first message's end: its last bit's start plus the bit time.
    int firstEnd = -1, silent = -1;
    // The item before an IDLE tells the two ends apart: a read FCS means the reply was complete, a
    // write FCS directly before it means the client stayed silent.
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].code == IDLE && i > 0 && (items[i - 1].code & 0xF0000000u) == 0x70000000u &&
            firstEnd < 0)
            firstEnd = int(i);
        if (items[i].code == IDLE && i > 0 && (items[i - 1].code & 0xF0000000u) == 0x80000000u)
            silent = int(i);
    }
    // A search that found nothing left -1, so these two checks must come before the values serve
    // as indices.
    ASSERT_GE(firstEnd, 1);
    ASSERT_GE(silent, 1);
    // The end item lies one estimated bit time T after the start of the FCS's
    // last bit, 700 samples after the FCS item; T weighs both bit times.
    const int64_t t = items[firstEnd].position - (items[firstEnd - 1].position + 700);
    // Both bounds are strict: 100 or 120 would mean that one message alone had set the estimate.
    EXPECT_GT(t, 100);
    EXPECT_LT(t, 120);
    // The silent client's idle item: one bit of the first message's rate (100
    // samples, not T or 120) after the start of the last FCS bit.
    EXPECT_EQ(items[silent - 1].position + 7 * 120 + 100, items[silent].position);
    // The position array holds the range end past the last item.
    EXPECT_EQ(fakehost::capture().tail, m_ctx.resultPositions[items.size()]);
}

TEST_F(PeciDecode, NoSampleRateAndAbortGiveNothing) {
    ASSERT_NO_FATAL_FAILURE(line("w=01 rl=2 r=C0FF\n"));
    // The line holds a complete message, so the missing rate alone accounts for the empty result.
    EXPECT_EQ(0u, decode(0, 0).size());
    m_abort = 1;
    // The context is filled by hand because decode goes from initContext to Analysis with no
    // chance to raise the abort word in between.
    fakehost::initContext(&m_ctx, &m_abort);
    // Set again after initContext, so the word is 1 when Analysis starts whatever initContext did
    // with it.
    m_abort = 1;
    m_ctx.sampleRate = 100000000;
    m_ctx.sampleCount = int64_t(fakehost::capture().changes.size());
    m_ctx.PositionTable[0] = uint64_t(fakehost::capture().tail);
    m_ctx.captureEnd = fakehost::capture().tail;
    EXPECT_EQ(0, analysis(&m_ctx));
    m_abort = 0;
    // The same capture gives its items once the word is lowered, so the zero above came from the
    // abort and not from the line.
    EXPECT_GT(decode(0).size(), 10u);
}

// A host with three streams, each element kept in 8 bytes.
struct StreamHost {
    std::map<int, std::vector<int64_t>> streams;
    std::map<int, int> declared;
};
// The lambdas capture nothing, so they convert to plain function pointers and reach their state
// through the user pointer. The table keeps the address of h, which must outlive it.
HostStreamTable streamTable(StreamHost& h) {
    HostStreamTable t{};
    t.user = &h;
    t.declare = [](void* u, int32_t s, int32_t size) {
        static_cast<StreamHost*>(u)->declared[s] = size;
        return 1;
    };
    t.streamCall = [](void* u, int32_t s) {
        static_cast<StreamHost*>(u)->streams[s].clear();
        return 1;
    };
    t.reset = t.streamCall;
    t.count = [](void* u, int32_t s) { return int64_t(static_cast<StreamHost*>(u)->streams[s].size()); };
    t.append = [](void* u, int32_t s, const void* e) {
        int64_t v = 0;
        // Elements of stream 1 are 4 bytes and the others 8. Reading 8 bytes from stream 1 would
        // run past the caller's element; v starts at zero, so the unused half stays clear.
        memcpy(&v, e, s == 1 ? 4 : 8);
        static_cast<StreamHost*>(u)->streams[s].push_back(v);
        return 1;
    };
    t.last = [](void* u, int32_t s) -> const void* {
        auto& v = static_cast<StreamHost*>(u)->streams[s];
        // The pointer leads into the vector and holds only until that stream is next appended to
        // or cleared.
        return v.empty() ? nullptr : &v.back();
    };
    return t;
}

// Stream mode: the same items as Analysis on streams 0 and 1, the rate on
// stream 2, and a report over what the streams hold.
TEST_F(PeciDecode, StreamModeKeepsItemsRateAndReport) {
    ASSERT_NO_FATAL_FAILURE(line("w=01 rl=2 r=C0FF\nwl=0 rl=0\n"));
    // This call also prepares m_ctx, which InitProc and DecodeProc then use over the same capture.
    const std::vector<Item> analysed = decode(0);
    ASSERT_GT(analysed.size(), 5u);
    auto init = m_lib.fn<PFN_InitProc>("InitProc");
    auto decodeProc = m_lib.fn<PFN_DecodeProc>("DecodeProc");
    auto reportProc = m_lib.fn<PFN_ReportProc>("ReportProc");
    ASSERT_TRUE(init && decodeProc && reportProc);
    StreamHost host;
    const HostStreamTable table = streamTable(host);
    ASSERT_EQ(init(&m_ctx, &table), 1);
    // The sizes fit an int64_t position, a uint32_t code and a double for the rate.
    EXPECT_EQ(host.declared, (std::map<int, int>{{0, 8}, {1, 4}, {2, 8}}));
    ASSERT_EQ(decodeProc(&m_ctx, &table), 1);
    std::vector<uint32_t> streamed;
    for (size_t i = 0; i < host.streams[1].size(); ++i)
        streamed.push_back(uint32_t(host.streams[1][i]));
    EXPECT_EQ(streamed, codes(analysed));
    // The line has two messages, yet the rate is stored once.
    ASSERT_EQ(host.streams[2].size(), 1u);
    double rate = 0;
    // The stream holds the bit pattern of a double in an integer. Copying the bytes restores it,
    // where a cast would convert the integer's value.
    memcpy(&rate, &host.streams[2][0], sizeof rate);
    EXPECT_GT(rate, 1000);

    m_ctx.reportTextCallback = fakehost::reportText;
    strcpy(m_ctx.reportName, "PECILIVE");
    m_ctx.streamWord = 1;
    fakehost::reportPieces().clear();
    EXPECT_EQ(reportProc(&m_ctx, &table), 1);
    // The text arrives in pieces, so they are joined before the search; a wanted string may span
    // two of them.
    std::string report;
    for (const std::string& p : fakehost::reportPieces())
        report += p;
    // The pass ends at the items the streams hold (the abort flag is never
    // set here); the host streams give their newest element only, so of the
    // rows only the rate from stream 2 can be checked.
    EXPECT_NE(report.find("||Clock,Addr(h),WrLen,RdLen,Command(h)"), std::string::npos) << report;
    // 100,000,000 samples a second over 100 samples a bit is 1,000,000 bits a second, which the
    // text gives in KHz.
    EXPECT_NE(report.find("Data rate:1000KHz"), std::string::npos) << report;
}

} // namespace

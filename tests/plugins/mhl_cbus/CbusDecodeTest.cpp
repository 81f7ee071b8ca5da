// The CBUS decoder core over lines that tests/fixtures/plugins/mhl_cbus/cbus_vcd.py
// writes: the line decoder as one table of named lines, the transaction
// interpreter as one table of word sequences, a repeated decode, the settings
// error of a sample rate of 0, the bound of the candidate rows, abort, and the
// exports of the built plug-in.
#include "engine/plugins/PluginInterface.h"
#include "plugins/mhl_cbus/VkCBUS.h"
#include "tests/common/TestSupport.h"
#include "tests/engine/plugins/FakeHost.h"
#include "tests/plugins/PluginLibraryTest.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

using namespace cbus;

namespace {

// One decoded item, its start in samples and its code. The equality operator lets EXPECT_EQ
// compare whole vectors of items.
struct Item {
    int64_t position;
    uint32_t code;
    bool operator==(const Item& o) const { return position == o.position && code == o.code; }
};

using Codes = std::vector<uint32_t>;
// Joins expected sequences so that a table row can read character + character. The left side is
// taken by value and extended, so neither operand changes. A braced list can't be an operand,
// which is why rows that begin with single items spell out Codes{...}.
Codes operator+(Codes a, const Codes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Even parity over the 11 bits header (2), control (1) and byte (8): the result is the bit that
// makes the count of ones even. Header 1, control 0, byte 0x81 has three ones, so the parity bit
// is 1.
uint32_t parityOf(uint32_t header, uint32_t control, uint32_t byte) {
    return uint32_t(__builtin_popcount(header << 9 | control << 8 | byte) & 1);
}

// The seven items of a character; value kind 0 shows it raw.
Codes chr(uint32_t header, uint32_t control, uint32_t byte, uint32_t kind = 0, bool ack = true,
          bool flip = false) {
    // The item shows the bit as received, so a flipped parity changes both the base code and the
    // bit added to it. For header 1, byte 0x81 the right bit is 1; with flip the expected code is
    // kParityError + 0, not kParityGood + 1.
    const uint32_t p = parityOf(header, control, byte) ^ uint32_t(flip);
    return {kSyncCode,
            kHeaderCode + header,
            kPacketType + control,
            (kind      ? kind
             : control ? kRawControl
                       : kRawData) +
                byte,
            (flip ? kParityError : kParityGood) + p,
            ack ? kAckCode : kNack,
            kIdle};
}

// Tries the system path first, then whatever the search path offers. An empty result means neither
// exists, and the fixture then skips its tests instead of failing them.
QString python() {
    for (const QString& p : {QStringLiteral("/usr/bin/python3"), QStandardPaths::findExecutable("python3")})
        if (!p.isEmpty() && QFile::exists(p))
            return p;
    return {};
}

// A report row line as "<column>=<cell>" of its non-empty cells, " | " apart.
std::string rowText(const std::string& line) {
    // Column labels in cell order; cells past the fifth are dropped below.
    static const char* const names[5] = {"H", "C", "SRC", "SINK", "I"};
    // Only a piece that starts with "|@" and holds a second "|@" counts as a row. Other report
    // pieces give an empty string, which the caller filters out.
    const size_t second = line.find("|@", 2);
    if (line.compare(0, 2, "|@") != 0 || second == std::string::npos)
        return "";
    std::vector<std::string> cells;
    size_t p = line.find(",\"", second);
    // Here p stands on the comma before a cell, so the text starts two characters on, after the
    // opening quote. A quote preceded by a backslash doesn't end the cell. For an empty cell the
    // character before the closing quote is the opening quote, so the scan stops at once. The loop
    // goes on only if a comma follows the closing quote.
    while (p != std::string::npos && p < line.size()) {
        const size_t start = p + 2;
        size_t end = start;
        while (end < line.size() && !(line[end] == '"' && line[end - 1] != '\\'))
            ++end;
        cells.push_back(line.substr(start, end - start));
        p = line.compare(end, 2, "\",") == 0 ? end + 1 : std::string::npos;
    }
    std::string out;
    for (size_t c = 0; c < cells.size() && c < 5; ++c) {
        // A single space counts as an empty cell too. The column index still advances, so the
        // labels stay matched to their columns.
        if (cells[c] == " " || cells[c].empty())
            continue;
        out += (out.empty() ? "" : " | ") + std::string(names[c]) + "=" + cells[c];
    }
    return out;
}

// Runs a text spec through the Python generator into the shared fake capture, then decodes that
// capture. line() must come before decode(). Googletest builds a new fixture for each test, so the
// decoder starts fresh per test but is kept across several decodes within one, which the repeat
// and settings tests rely on.
class CbusDecode : public ::testing::Test {
protected:
    void SetUp() override {
        m_python = python();
        if (m_python.isEmpty())
            GTEST_SKIP() << "python3 is not installed";
    }

    // Replaces the shared capture with the line that the spec describes. The ASSERT macros need a
    // void function and leave only this helper, so a failure here doesn't by itself stop the
    // calling test.
    void line(const std::string& spec) {
        ASSERT_TRUE(m_dir.isValid());
        const QString specPath = m_dir.filePath("spec.txt"), vcd = m_dir.filePath("cbus.vcd");
        {
            // The inner scope closes the file, which flushes the spec to disk before the generator
            // process opens it.
            QFile f(specPath);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(spec.c_str());
        }
        QProcess p;
        p.start(m_python, {sxatest::fixturePath("plugins/mhl_cbus/cbus_vcd.py"), specPath, vcd});
        // Also false when the process couldn't be started, so a bad interpreter path fails here
        // before the exit code is read.
        ASSERT_TRUE(p.waitForFinished(60000));
        ASSERT_EQ(0, p.exitCode()) << p.readAllStandardError().toStdString();
        QFile f(vcd);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        fakehost::Capture& c = fakehost::capture();
        c.changes.clear();
        int64_t t = 0;
        // Reads just the parts of the VCD that matter: "#<time>" moves the clock, and "1!" or "0!"
        // records a level of the one signal at the current time. Header lines match neither form
        // and fall through.
        while (!f.atEnd()) {
            const QByteArray l = f.readLine().trimmed();
            if (l.startsWith('#'))
                t = l.mid(1).toLongLong();
            else if (l == "1!" || l == "0!")
                c.changes.push_back({t, uint64_t(l[0] == '1')});
        }
        // The last timestamp ends the capture even when no level change belongs to it, so the
        // trailing idle time is kept.
        c.tail = t;
    }
    // Decodes the current capture with the fixture's decoder. The context is initialised anew on
    // each call, so the sample rate has to be set after that. The results are copied into a vector
    // of their own, so one decode can be compared with a later one.
    std::vector<Item> decode(int64_t sampleRate = 100000000) {
        fakehost::initContext(&m_ctx, &m_abort);
        m_ctx.sampleRate = sampleRate;
        const int32_t n = m_decoder.analysis(&m_ctx);
        std::vector<Item> items;
        for (int32_t i = 0; i < n; ++i)
            items.push_back({m_ctx.resultPositions[i], m_ctx.resultCodes[i]});
        return items;
    }
    // Drops the positions for the tests that check only what was decoded, not where.
    static Codes codes(const std::vector<Item>& items) {
        Codes out;
        for (const Item& i : items)
            out.push_back(i.code);
        return out;
    }

    QString m_python;
    QTemporaryDir m_dir;
    VkCBUS m_decoder;
    DecodeDataSetting m_ctx;
    // Its address goes into the context, so the word has to live as long as the context does.
    int32_t m_abort = 0;
};

// Checks codes only; positions have their own test. The arbitration rows show how the width of a
// low decides its kind: 2 half-bits give the sink, 6 and 10 the source, while 4 fits neither and
// is unknown. Each row may set its own sample rate, since the last one needs 2 GHz.
TEST_F(CbusDecode, LineItems) {
    const Codes idle{kIdle};
    struct Case {
        const char* name;
        std::string spec;
        Codes want; // after the leading idle item
        int64_t rate = 100000000;
    } cases[] = {
        {"a DDC data character", "ch 0 0 A5\n", chr(0, 0, 0xA5)},
        {"a vendor control character", "ch 1 1 0F\n", chr(1, 1, 0x0F)},
        {"two characters back to back", "ch 1 0 FF\nch 3 0 00\n", chr(1, 0, 0xFF) + chr(3, 0, 0x00)},
        {"a parity error", "ch 1 0 81 flip\n", chr(1, 0, 0x81, 0, true, true)},
        {"a NACK after parity 0", "ch 1 0 00 nack\n", chr(1, 0, 0x00, 0, false)},
        {"a NACK after parity 1", "ch 1 0 01 nack\n", chr(1, 0, 0x01, 0, false)},
        {"a parity error followed by NACK", "ch 1 0 01 nack flip\n", chr(1, 0, 0x01, 0, false, true)},
        {"arbitration by the sink and the source",
         "arb 2\narb 6\narb 10\n",
         {kArbSink, kIdle, kArbSource, kIdle, kArbSource, kIdle}},
        {"a low of 4 half-bits is unknown", "arb 4\nch 1 0 11\n", Codes{kUnknown, kIdle} + chr(1, 0, 0x11)},
        {"a sync high of 2 half-bits is unknown",
         "pulse 1 1\npulse 0 3\npulse 1 2\nlow 100000\n",
         {kUnknown}},
        {"bad pulses in a row make one unknown item",
         "pulse 1 1\npulse 0 1\npulse 1 1\npulse 0 5\nch 1 0 22\n", Codes{kUnknown} + chr(1, 0, 0x22)},
        {"a wake train", "wake\n", {kWakePulse, kIdle}},
        {"a wake train with a short fourth pulse: one unknown item", "wake 20 0\n", {kUnknown}},
        {"a discovery train", "disc 5\n", {kDiscoveryPulse, kIdle}},
        {"a discovery train of two pulses", "disc 2\n", {kUnknown, kIdle}},
        {"above 1 GHz no wake train is seen", "hb=1000\nwake\nch 1 0 5A\n", Codes{kUnknown} + chr(1, 0, 0x5A),
         2000000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        line(c.spec);
        // Each decode opens with one idle item ahead of whatever the line holds, so it is added
        // here once instead of in each row.
        EXPECT_EQ(idle + c.want, codes(decode(c.rate)));
    }
}

TEST_F(CbusDecode, CharacterItemsSitAtTheirFieldStarts) {
    line("hb=40\nch 2 1 33\n");
    const std::vector<Item> items = decode();
    // The leading idle item plus the seven of one character. The check must stop the test, as the
    // loop below indexes want by the item number.
    ASSERT_EQ(8u, items.size());
    // After the 100 ms lead and one preamble half-bit: sync low of 3, sync high, header at 4.
    const int64_t s = 10000000 + 40;
    // Offsets are in half-bits of 40 samples, two per bit. From the sync start at s the header's 2
    // bits fill 4 to 8, the control bit 8 to 10, the 8 data bits 10 to 26, parity 26 to 28 and the
    // acknowledge 28 to 29, where idle begins. The header item therefore sits at 10000040 + 160 =
    // 10000200.
    const int64_t want[] = {0, s, s + 4 * 40, s + 8 * 40, s + 10 * 40, s + 26 * 40, s + 28 * 40, s + 29 * 40};
    for (size_t i = 0; i < items.size(); ++i)
        EXPECT_EQ(want[i], items[i].position) << i;
    EXPECT_EQ(40, m_decoder.halfBit);
}

// The decoder derives the half-bit width from the pulses themselves; nothing in the context
// carries it. Characters contain pulses of several widths and give 37 exactly. A line made only of
// single half-bit pulses is expected to leave the value at 1.
TEST_F(CbusDecode, HalfBitEstimate) {
    struct {
        const char* name;
        std::string spec;
        int64_t want;
    } cases[] = {
        {"characters", "hb=37\nch 2 0 55\nch 2 0 0F\n", 37},
        {"one pulse width only", "pulse 1 1\npulse 0 1\npulse 1 1\npulse 0 1\npulse 1 1\n", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        line(c.spec);
        // The items don't matter here; the call is made for the halfBit it leaves in the decoder.
        decode();
        EXPECT_EQ(c.want, m_decoder.halfBit);
    }
}

TEST_F(CbusDecode, RepeatedDecodeGivesEqualItems) {
    // A wake train leaves remembered widths behind; the next decode starts from none.
    line("ch 2 1 60\nwake\nch 2 0 25\narb 2\ndisc\npulse 1 20\n");
    const std::vector<Item> first = decode();
    // Without this, two empty results would also compare equal.
    ASSERT_GT(first.size(), 10u);
    EXPECT_EQ(first, decode());
}

// Compares the text of the report with the characters on the line. The sink's answer after "arb 2"
// moves from the SRC to the SINK column, and the arbitration itself has no row. Good parity and
// ACK leave the last column empty, while a parity error and a NACK share one cell.
TEST_F(CbusDecode, ReportRows) {
    struct Case {
        const char* name;
        std::string spec;
        std::vector<std::string> rows;
    } cases[] = {
        {"a command, then the sink answers after arbitration",
         "ch 2 1 61\nch 2 0 03\narb 2\nch 2 0 7F\n",
         {"H=MSC(10) | C=cPacket | SRC=READ_DEVCAP(61)", "H=MSC(10) | C=dPacket | SRC=Offset: 03",
          "H=MSC(10) | C=dPacket | SINK=Data: 7F"}},
        {"a parity error followed by NACK",
         "ch 1 0 01 nack flip\n",
         {"H=Vendor(01) | C=dPacket | SRC=Data: 01 | I=P: Error, NACK"}},
        {"wake, discovery and unknown rows",
         "wake\ndisc\narb 4\n",
         {"SRC=Wake Pulse", "SRC=Discovery Pulse", "I=unknown"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        line(c.spec);
        // The context is set up by hand because decode() initialises it right before the analysis
        // and leaves no point at which to add the report settings.
        fakehost::initContext(&m_ctx, &m_abort);
        m_ctx.displayRadix = VQ_RADIX_HEX;
        m_ctx.settingWords[1] = int32_t(kDefaultColours);
        m_ctx.reportTextCallback = fakehost::reportText;
        strcpy(m_ctx.reportName, "CBUSTEST");
        // The pieces are collected in shared storage, so the rows of the previous case must go
        // first.
        fakehost::reportPieces().clear();
        ASSERT_GT(m_decoder.analysis(&m_ctx), 0);
        std::vector<std::string> rows;
        for (const std::string& piece : fakehost::reportPieces()) {
            const std::string r = rowText(piece);
            if (!r.empty())
                rows.push_back(r);
        }
        EXPECT_EQ(c.rows, rows);
    }
}

TEST_F(CbusDecode, StoppedPassReturnsNothing) {
    // The host's check refuses: no items and no arrays, not the last decode's.
    line("ch 1 0 01\n");
    // A full decode comes first, so the decoder has already produced arrays when the refused pass
    // starts.
    ASSERT_FALSE(decode().empty());
    fakehost::initContext(&m_ctx, &m_abort);
    m_ctx.stopCheckCallback = [](void*, DecodeDataSetting*, int32_t) -> int32_t { return 1; };
    EXPECT_EQ(0, m_decoder.analysis(&m_ctx));
    EXPECT_EQ(nullptr, m_ctx.resultCodes);
    EXPECT_EQ(nullptr, m_ctx.resultPositions);
}

TEST_F(CbusDecode, ZeroSampleRateIsASettingsError) {
    line("ch 1 0 01\n");
    EXPECT_TRUE(decode(0).empty());
    EXPECT_TRUE(m_decoder.rateMissing);
    // The same decoder must recover: a decode at a valid rate yields items again and clears the
    // flag that the zero rate set.
    EXPECT_FALSE(decode().empty());
    EXPECT_FALSE(m_decoder.rateMissing);
}

TEST_F(CbusDecode, AbortPublishesNothing) {
    line("ch 1 0 01\nch 1 0 02\n");
    fakehost::initContext(&m_ctx, &m_abort);
    // Raised before the analysis starts but after initContext, which was given the address of this
    // word.
    m_abort = 1;
    EXPECT_EQ(0, m_decoder.analysis(&m_ctx));
    EXPECT_EQ(nullptr, m_ctx.resultCodes);
}

TEST_F(CbusDecode, HeldRowsStayBoundedOverLongRuns) {
    // A DDC SOF then hundreds of NACKs, bad pulses and arbitrations.
    std::string spec = "ch 0 1 30\n";
    // The 300 lines split evenly: 100 NACKed characters of 7 items, 100 arbitrations and 100
    // unknown lows of 2 items each. With the leading idle and the two outer characters that makes
    // about 1115 items, enough for the check above 1000 below.
    for (int i = 0; i < 300; ++i)
        spec += i % 3 == 0 ? "ch 0 0 11 nack\n" : i % 3 == 1 ? "arb 2\n" : "arb 4\n";
    spec += "ch 0 0 50\n";
    line(spec);
    const std::vector<Item> items = decode();
    // Only the rows held for the report are bounded; the item count grows with the line.
    EXPECT_LE(m_decoder.rowCount, kRowSize);
    ASSERT_GT(items.size(), 1000u);
    // Every item kept its position, in order.
    for (size_t i = 1; i < items.size(); ++i)
        EXPECT_LE(items[i - 1].position, items[i].position) << i;
}

// The line decoder fed pulse by pulse, its verdicts turned into items: what
// the decode must give however it reads a character's pulses.
std::vector<Item> pulseByPulse(const std::vector<fakehost::Change>& changes, int64_t halfBit, int64_t rate) {
    // Drives the decoder's parts directly and bypasses analysis(). The half-bit is handed in
    // instead of estimated, and the leading idle item is added by hand so that the result lines up
    // with a full decode.
    VkCBUS d;
    d.beginItems();
    d.addItem(0, kIdle);
    d.line.reset();
    d.line.halfBit = halfBit;
    d.line.sampleRate = rate;
    for (size_t i = 1; i < changes.size(); ++i) {
        // A pulse runs from one change to the next and has the level set by the earlier one. The
        // loop starts at 1 for that reason, and the stretch after the last change is never fed.
        d.line.pulseLevel = int32_t(changes[i - 1].levels & 1);
        const uint32_t verdict = d.line.feedPulse(changes[i - 1].position, changes[i].position);
        switch (verdict) {
        case kArbitrationSink:
        case kArbitrationSource:
            d.emitArbitration(verdict);
            break;
        case kCharacterDone:
            // The state returned for one character is the input for the next, which is how a
            // transaction spans several characters.
            d.transactionState = d.onCharacter(d.transactionState, d.line.word);
            break;
        case kWake:
            d.emitWake();
            break;
        case kDiscovery:
            d.emitDiscovery();
            break;
        case kError:
            d.emitUnknown();
            break;
        // Any other verdict means that this pulse adds no item yet.
        default:
            break;
        }
    }
    // Must come before the items are read, since characters of an unfinished transaction may still
    // be held back.
    d.endItems();
    std::vector<Item> items;
    for (int64_t i = 0; i < d.codes.count(); ++i)
        items.push_back({d.positions.at(i), d.codes.at(i)});
    return items;
}

// Builds a random line whose pulses often sit right at the rounding limits and expects analysis()
// to agree item by item with the pulse-by-pulse reference. The small half-bits of 7 and 3 leave
// the least room for rounding.
TEST(CbusPulseWidths, WidthsAtTheEdgesOfEachHalfBitCountDecodeAsPulseByPulse) {
    for (const int64_t hb : {40, 33, 7, 3}) {
        SCOPED_TRACE(hb);
        // Seeded with the half-bit, so each run repeats the same line.
        std::mt19937 rng{uint32_t(hb)};
        // A pulse of k half bits: mostly k * hb, else a width at either edge
        // of the widths counted as k, or just outside them.
        auto widthOf = [&](int k) -> int64_t {
            // Limits of the widths that round to k half-bits, with a tie going up. For hb = 7, one
            // half-bit covers 4 to 10 and two start at 11, so neighbouring ranges meet without a
            // gap. Even first - 1 stays positive: for hb = 3 and k = 1 it is 1, so no pulse
            // vanishes.
            const int64_t first = ((2 * k - 1) * hb + 1) / 2, last = ((2 * k + 1) * hb + 1) / 2 - 1;
            // Eight of twelve draws give the nominal width, which keeps hb dominant for the
            // decoder's estimate. The outside widths count as k - 1 or k + 1 and so produce broken
            // characters on purpose.
            switch (rng() % 12) {
            case 0:
                return first;
            case 1:
                return last;
            case 2:
                return first - 1;
            case 3:
                return last + 1;
            default:
                return k * hb;
            }
        };
        std::vector<fakehost::Change> changes{{0, 1}};
        int64_t t = 200 * hb;
        int level = 1, run = 0;
        // Adds one half-bit at level v. Equal levels only lengthen the run; its width is drawn
        // when the level changes, so a run of k halves becomes one pulse with one draw.
        auto half = [&](int v) {
            if (v != level) {
                // The run is zero only before the first half-bit, where the lead time in t already
                // stands for the pulse.
                if (run)
                    t += widthOf(run);
                changes.push_back({t, uint64_t(v)});
                level = v;
                run = 0;
            }
            ++run;
        };
        for (int c = 0; c < 400; ++c) {
            if (rng() % 8 == 0) {
                // An arbitration low or a stray pulse.
                half(1);
                // The low lasts 2 to 10 half-bits, which takes in sink and source arbitration as
                // well as widths that are neither.
                for (int i = 0, n = 2 + int(rng() % 9); i < n; ++i)
                    half(0);
                half(1);
            }
            half(1);
            // The sync: low for three half-bits, then high for one.
            for (int v : {0, 0, 0, 1})
                half(v);
            // Twelve bits: header 2, control 1, byte 8, parity 1. The parity bit is random as
            // well, so both good and bad parity turn up.
            const uint32_t bits = rng() & 0xFFF;
            for (int b = 11; b >= 0; --b) {
                // Each bit begins with a level change. A 1 changes again in the middle and gives
                // two pulses of one half-bit; a 0 holds and gives one pulse of two.
                const int l = level ^ 1;
                half(l);
                half((bits >> b) & 1 ? l ^ 1 : l);
            }
            // Three times in four the line toggles for one half-bit after the parity bit.
            // Otherwise it holds the last level for four more half-bits, which stretches the final
            // pulse.
            for (int i = 0, n = rng() % 4 ? 1 : 4; i < n; ++i)
                half(i == 0 && n == 1 ? level ^ 1 : level);
        }
        // One more change closes the last run; without it that pulse would never reach the list.
        half(level ^ 1);
        fakehost::Capture& cap = fakehost::capture();
        cap.changes = changes;
        cap.tail = t + 100 * hb;
        VkCBUS decoder;
        DecodeDataSetting ctx;
        int32_t abortWord = 0;
        fakehost::initContext(&ctx, &abortWord);
        ctx.sampleRate = 100000000;
        const int32_t n = decoder.analysis(&ctx);
        // The reference is given hb directly, so the two results are comparable only if the
        // decoder's own estimate is the same.
        ASSERT_EQ(hb, decoder.halfBit);
        std::vector<Item> items;
        for (int32_t i = 0; i < n; ++i)
            items.push_back({ctx.resultPositions[i], ctx.resultCodes[i]});
        const std::vector<Item> want = pulseByPulse(changes, hb, ctx.sampleRate);
        ASSERT_GT(want.size(), 1000u);
        EXPECT_EQ(want.size(), items.size());
        // Bounded by both sizes, since the size check above doesn't stop the test. The first
        // differing item does, because the later ones would only repeat the mismatch.
        for (size_t i = 0; i < want.size() && i < items.size(); ++i)
            ASSERT_EQ(want[i], items[i]) << i;
    }
}

// ---- the interpreter on word sequences ---------------------------------------

struct Word {
    uint32_t header, control, byte;
    bool ack;
};
// Short builders for the tables: D and DC give data and control characters with header 0, M and MC
// the same with header 2. All are acknowledged; nack() turns that off on a copy.
Word D(uint32_t v) {
    return {0, 0, v, true};
}
Word DC(uint32_t v) {
    return {0, 1, v, true};
}
Word M(uint32_t v) {
    return {2, 0, v, true};
}
Word MC(uint32_t v) {
    return {2, 1, v, true};
}
Word nack(Word w) {
    w.ack = false;
    return w;
}
// Packs a character as the line decoder leaves it: sync in bit 13, header in 12 and 11, control in
// 10, byte in 9 to 2, parity in 1 and acknowledge in 0. DC(0x30) becomes 0x2000 + 0x400 + 0xC0 + 2
// + 1 = 0x24C3.
uint32_t wordOf(const Word& w) {
    return 1u << 13 | w.header << 11 | w.control << 10 | w.byte << 2 |
           parityOf(w.header, w.control, w.byte) << 1 | uint32_t(w.ack);
}
// The items expected for a word with correct parity; kind replaces the raw base of the value item,
// as in kOffset + 0x08.
Codes shown(const Word& w, uint32_t kind = 0) {
    return chr(w.header, w.control, w.byte, kind, w.ack);
}

// Feeds finished words straight to the interpreter, with no pulses involved. No leading idle item
// is added here, so the result starts with the first character's sync.
Codes interpret(const std::vector<Word>& words) {
    VkCBUS d;
    d.resetArrays();
    d.beginItems();
    int32_t state = 0;
    int64_t at = 100;
    for (const Word& w : words) {
        // Made-up start positions for the seven items. The step of 10 per character keeps them
        // rising and free of overlap.
        for (int i = 0; i < 7; ++i)
            d.line.markers[i] = at + i;
        at += 10;
        d.line.word = wordOf(w);
        state = d.onCharacter(state, d.line.word);
    }
    // Settles what is still held: a transaction that never finished comes out raw at this point.
    // The arrays are finished after it and only then viewed.
    d.endItems();
    d.codes.finish();
    d.positions.finish();
    EXPECT_EQ(d.codes.count(), d.positions.count());
    Codes out;
    for (int64_t i = 0; i < d.codes.count(); ++i)
        out.push_back(d.codes.view()[i]);
    return out;
}

// The meaning of a character can depend on later ones, so it may be shown only once those arrive.
// The first SOF is a segment, read, write or short-read start according to what follows, and
// MC(0x60) becomes kSetInt before offset 0x25, kWriteState before 0x35 and stays raw before 0x45.
TEST(CbusInterpreter, WordSequences) {
    // The DDC control characters that the sequences share, all with header 0.
    const Word SOF = DC(0x30), ACK = DC(0x33), CONT = DC(0x50), STOP = DC(0x51), ABORT = DC(0x35);
    struct Case {
        const char* name;
        std::vector<Word> words;
        Codes want;
    } cases[] = {
        {"segment read",
         {SOF, D(0x60), ACK, D(0x01), ACK, SOF, D(0xA0), ACK, D(0x10), ACK, SOF, D(0xA1), ACK, CONT, D(0x11),
          CONT, D(0x22), STOP},
         shown(SOF, kSegmentSof) + shown(D(0x60), kDdcAddress) + shown(ACK) + shown(D(0x01), kSegmentValue) +
             shown(ACK) + shown(SOF) + shown(D(0xA0), kDdcAddress) + shown(ACK) + shown(D(0x10), kOffset) +
             shown(ACK) + shown(SOF) + shown(D(0xA1), kDdcAddress) + shown(ACK) + shown(CONT) +
             shown(D(0x11), kDataValue) + shown(CONT) + shown(D(0x22), kDataValue) + shown(STOP)},
        {"offset read",
         {SOF, D(0xA0), ACK, D(0x08), ACK, SOF, D(0xA1), ACK, CONT, D(0x33), STOP},
         shown(SOF, kReadSof) + shown(D(0xA0), kDdcAddress) + shown(ACK) + shown(D(0x08), kOffset) +
             shown(ACK) + shown(SOF) + shown(D(0xA1), kDdcAddress) + shown(ACK) + shown(CONT) +
             shown(D(0x33), kDataValue) + shown(STOP)},
        {"write: settled by the first data byte",
         {SOF, D(0xA0), ACK, D(0x08), ACK, D(0x44), ACK, D(0x55), ACK, STOP},
         shown(SOF, kWriteSof) + shown(D(0xA0), kDdcAddress) + shown(ACK) + shown(D(0x08), kOffset) +
             shown(ACK) + shown(D(0x44), kDataValue) + shown(ACK) + shown(D(0x55), kDataValue) + shown(ACK) +
             shown(STOP)},
        {"short read",
         {SOF, D(0xA1), ACK, CONT, D(0x01), CONT, D(0x02), STOP},
         shown(SOF, kShortSof) + shown(D(0xA1), kDdcAddress) + shown(ACK) + shown(CONT) +
             shown(D(0x01), kDataValue) + shown(CONT) + shown(D(0x02), kDataValue) + shown(STOP)},
        {"a NACKed address: all raw",
         {SOF, D(0xA0), nack(D(0x10)), ACK, STOP},
         shown(SOF) + shown(D(0xA0)) + shown(nack(D(0x10))) + shown(ACK) + shown(STOP)},
        {"a NACK inside a write leaves the state and shows raw",
         {SOF, D(0xA0), ACK, nack(D(0x77)), D(0x08), ACK, D(0x44)},
         shown(SOF, kWriteSof) + shown(D(0xA0), kDdcAddress) + shown(ACK) + shown(nack(D(0x77))) +
             shown(D(0x08), kOffset) + shown(ACK) + shown(D(0x44), kDataValue)},
        {"an unfinished transaction comes out raw",
         {SOF, D(0xA0), ACK},
         shown(SOF) + shown(D(0xA0)) + shown(ACK)},
        {"an abort ends the transaction raw",
         {SOF, D(0xA0), ABORT},
         shown(SOF) + shown(D(0xA0)) + shown(ABORT)},
        {"MSC commands",
         {MC(0x32), MC(0x33), MC(0x34), MC(0x35), MC(0x69), M(0x12)},
         shown(MC(0x32), kMscEof) + shown(MC(0x33), kMscAck) + shown(MC(0x34), kMscNack) +
             shown(MC(0x35), kMscAbort) + shown(MC(0x69), kReservedMsc) + shown(M(0x12))},
        {"MSC 0x60: SET_INT, WRITE_STATE, out of range",
         {MC(0x60), M(0x25), M(0x01), MC(0x60), M(0x35), M(0x02), MC(0x60), M(0x45)},
         shown(MC(0x60), kSetInt) + shown(M(0x25), kOffset) + shown(M(0x01)) + shown(MC(0x60), kWriteState) +
             shown(M(0x35), kOffset) + shown(M(0x02)) + shown(MC(0x60)) + shown(M(0x45), kOffsetOutOfRange)},
        {"READ_DEVCAP, GET_STATE, error codes, SET_HPD",
         {MC(0x61), M(0x03), MC(0x61), M(0x13), MC(0x62), M(0x07), MC(0x6B), M(0x08), MC(0x6A), M(0x08),
          MC(0x64), MC(0x33)},
         shown(MC(0x61), kReadDevcap) + shown(M(0x03), kOffset) + shown(MC(0x61), kReadDevcap) +
             shown(M(0x13), kOffsetOutOfRange) + shown(MC(0x62), kGetState) + shown(M(0x07)) +
             shown(MC(0x6B), kGetMscErrorCode) + shown(M(0x08), kErrorCode) +
             shown(MC(0x6A), kGetDdcErrorCode) + shown(M(0x08)) + shown(MC(0x64), kSetHpd) +
             shown(MC(0x33), kMscAck)},
        {"WRITE_BURST offsets",
         {MC(0x6C), M(0x40), MC(0x6C), M(0x80)},
         shown(MC(0x6C), kWriteBurst) + shown(M(0x40), kOffset) + shown(MC(0x6C), kWriteBurst) +
             shown(M(0x80), kOffsetOutOfRange)},
        {"MSC_MSG sub-commands and operands",
         {MC(0x68), M(0x10), M(0x41), MC(0x68), M(0x21), M(0x02), MC(0x68), M(0x20), M(0x05), MC(0x68),
          M(0x30), M(0x61), MC(0x68), M(0x02), M(0x01), MC(0x68), M(0x99)},
         shown(MC(0x68), kMscMsg) + shown(M(0x10), kRcp) + shown(M(0x41), kKeyCode) +
             shown(MC(0x68), kMscMsg) + shown(M(0x21), kRapk) + shown(M(0x02), kRapkStatus) +
             shown(MC(0x68), kMscMsg) + shown(M(0x20), kRap) + shown(M(0x05)) + shown(MC(0x68), kMscMsg) +
             shown(M(0x30), kUcp) + shown(M(0x61), kUcp) + shown(MC(0x68), kMscMsg) + shown(M(0x02), kMsge) +
             shown(M(0x01), kMsgeStatus) + shown(MC(0x68), kMscMsg) + shown(M(0x99))},
        {"vendor characters stay plain", {{1, 0, 0x42, true}}, shown({1, 0, 0x42, true})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each sequence gets a decoder of its own, so no state carries over between cases.
        EXPECT_EQ(c.want, interpret(c.words));
    }
}

TEST(CbusInterpreter, HeldCharactersKeepTheirOwnParity) {
    // A held SOF with a bad parity bit is shown with its own parity error
    // when the transaction settles, whatever the last character's bits.
    VkCBUS d;
    d.resetArrays();
    d.beginItems();
    // Bit 1 is the parity bit, so this turns 0x24C3 into 0x24C1 and leaves the rest of the
    // character as it was.
    const uint32_t sof = wordOf(DC(0x30)) ^ 2;
    int32_t s = d.onCharacter(0, sof);
    // Address, offset and their ACKs leave the kind of the SOF open; the data byte 0x44 settles it
    // as a write.
    for (const Word& w : {D(0xA0), DC(0x33), D(0x08), DC(0x33), D(0x44)})
        s = d.onCharacter(s, wordOf(w));
    d.endItems();
    d.codes.finish();
    ASSERT_GE(d.codes.count(), 7);
    // Items 3 and 4 are the value and parity of the first character. The right parity of the SOF
    // is 1, so the flipped bit gives kParityError + 0, although each later character has good
    // parity.
    EXPECT_EQ(kParityError + (parityOf(0, 1, 0x30) ^ 1), d.codes.view()[4]);
    EXPECT_EQ(kWriteSof + 0x30, d.codes.view()[3]);
}

// Calls the built library through its exported functions, which the other tests bypass by using
// the class directly.
TEST(CbusExports, InfoAndAnalysisThroughTheLibrary) {
    PluginLibrary lib("VqCBUS64.so");
    ASSERT_TRUE(lib.load()) << lib.error();
    auto info = lib.fn<PFN_GetPluginInfo>("GetPluginInfo");
    auto analysis = lib.fn<PFN_Analysis>("Analysis");
    ASSERT_TRUE(info && analysis);
    PluginInfo pi{};
    EXPECT_EQ(1, info(&pi));
    EXPECT_STREQ("MHL-CBUS", pi.name);
    EXPECT_EQ(0x4000009Cu, pi.flags);
    // A high of 50 samples and a low of 150, then high to the end. Only the presence of at least
    // one item is checked, not what it says.
    fakehost::capture().changes = {{0, 0}, {10000000, 1}, {10000050, 0}, {10000200, 1}};
    fakehost::capture().tail = 10001000;
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    EXPECT_GE(analysis(&ctx), 1);
    // Last, because info and analysis point into the library and can't be called once it is gone.
    lib.unload();
}

} // namespace

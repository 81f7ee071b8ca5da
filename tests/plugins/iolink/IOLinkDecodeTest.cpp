// The IO-Link decoder over C/Q traffic built character by character: the
// character pass as one table (the first character's mark, response and
// message gaps around both limits, a break start, a parity error inside a
// message, stop errors, a pulse inside a start bit, a stop bit cut at the
// range end and the range end inside a character, no rate, no edges), a
// line of many batches and an abort in the middle, the detection, and the
// report pass: M-sequences with each type's data split and both checksums,
// ISDUs (both index forms, extended length, Busy, No Service, a bad CHKPDU)
// and events of both status-code types.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/paReportWriter.h"
#include "engine/plugins/paSampleCursor.h"
#include "plugins/iolink/IOLinkOverview.h"
#include "plugins/iolink/VkIOLink.h"
#include "tests/engine/plugins/FakeHost.h"
#include "tests/plugins/iolink/IOLinkLine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace iolink;
using iolinktest::Line;

namespace {

constexpr double kBit = 2600;     // 38400 bit/s at 100 MHz, as the decoder times it
constexpr double kFirst = 200000; // more than 31 bit times after position 0
const UartFrameParams k8E1 = {38400, 1, 8, 2, 1, 0, 0};

uint32_t dataCode(uint8_t v, uint32_t marks, bool parityError = false, bool stopError = false) {
    return kData | uint32_t(v) << 4 | 4u << 20 | uint32_t(parityError) << 1 | uint32_t(stopError) | marks;
}

class IOLinkDecode : public ::testing::Test {
protected:
    void SetUp() override {
        fakehost::initContext(&m_ctx, &m_abort);
        m_ctx.reportTextCallback = fakehost::reportText;
        fakehost::reportPieces().clear();
    }
    void settings(uint32_t mode = kFrame) {
        m_ctx.settingWords[kModeWord] = int32_t(mode);
        m_ctx.settingWords[kTimingWord] = 30 | 10 << 16; // TT 30, RT 10
    }
    void run(const Line& line, const UartFrameParams& format = k8E1, uint32_t mode = kFrame) {
        line.install();
        fakehost::initContext(&m_ctx, &m_abort);
        m_ctx.reportTextCallback = fakehost::reportText;
        settings(mode);
        decode(format);
    }
    void decode(const UartFrameParams& format) {
        m_dec.itemCodes().reset();
        m_dec.itemPositions().reset();
        m_dec.characterPass(&m_ctx, &format);
        m_dec.itemCodes().finish();
        m_dec.itemPositions().finish();
    }
    std::vector<uint32_t> codes() {
        std::vector<uint32_t> c;
        for (int64_t i = 0; i < m_dec.itemCodes().count(); ++i)
            c.push_back(m_dec.itemCodes().at(i));
        return c;
    }
    std::vector<int64_t> positions() {
        std::vector<int64_t> p;
        for (int64_t i = 0; i < m_dec.itemPositions().count(); ++i)
            p.push_back(m_dec.itemPositions().at(i));
        return p;
    }
    // The report rows (header line first) after a report pass.
    std::vector<std::string> report(double bitRate = 38400) {
        fakehost::reportPieces().clear();
        m_dec.buildReport(&m_ctx, bitRate);
        return fakehost::reportLines();
    }
    // The row's cells after the time, without their quotes.
    static std::vector<std::string> cells(const std::string& row) {
        std::vector<std::string> c;
        const size_t at = row.find(",", row.rfind("|@"));
        std::string rest = row.substr(at + 1);
        for (size_t i = 0; i < rest.size();) {
            const size_t close = rest.find('"', i + 1);
            c.push_back(rest.substr(i + 1, close - i - 1));
            i = close + 2;
        }
        return c;
    }
    static std::string colours(const std::string& row) { return row.substr(2, row.find('|', 2) - 2); }

    DecodeDataSetting m_ctx;
    int32_t m_abort = 0;
    VkIOLink m_dec;
};

TEST_F(IOLinkDecode, CharacterPass) {
    struct Case {
        std::string name;
        std::function<void(Line&)> build;
        std::vector<uint32_t> expect; // after the first idle item, without the two closing ones
    };
    const uint32_t M = kMessageStart, R = kResponse;
    auto frame = [](uint8_t v, uint32_t marks, bool parityError = false, bool stopError = false) {
        return std::vector<uint32_t>{kStart | marks, dataCode(v, marks, parityError, stopError),
                                     kParity | uint32_t(parityError) << 1 | marks,
                                     kStop | uint32_t(stopError) | marks};
    };
    auto join = [](std::vector<std::vector<uint32_t>> parts) {
        std::vector<uint32_t> all;
        for (auto& p : parts)
            all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    const std::vector<Case> cases = {
        {"first character carries the message start", [](Line& l) { l.ch(0x5A); }, frame(0x5A, M)},
        {"back to back characters: the mark on the first only", [](Line& l) { l.ch(0x5A).ch(0x03); },
         join({frame(0x5A, M), {kIdleShort | M}, frame(0x03, 0)})},
        // Gaps from the stop sample point: 20.5 bits is a response, 10.5 keeps
        // it, 11.5 starts one, 30.5 keeps it, 31.5 starts a message.
        {"gaps around both limits",
         [](Line& l) {
             l.ch(1).gap(20).ch(2).gap(10).ch(3).gap(30).ch(4).gap(31).ch(5).gap(10).ch(6).gap(11).ch(7);
         },
         join({frame(1, M),
               {kIdleShort | M},
               frame(2, R),
               {kIdleShort | R},
               frame(3, R),
               {kIdleLong | R},
               frame(4, R),
               {kIdleLong | R},
               frame(5, M),
               {kIdleShort | M},
               frame(6, 0),
               {kIdleShort},
               frame(7, R)})},
        {"a parity error inside a message is bit 1 of its data code",
         [](Line& l) { l.ch(0x11).ch(0x22, true).ch(0x33); },
         join({frame(0x11, M), {kIdleShort | M}, frame(0x22, 0, true), {kIdleShort}, frame(0x33, 0)})},
        {"a low stop bit with data is a stop error", [](Line& l) { l.ch(0x81, false, true).gap(5); },
         join({frame(0x81, M, false, true)})},
        {"a break start and no data item", [](Line& l) { l.low(15).gap(5).ch(0x42); },
         join({{kBreakStart | M}, {kIdleShort | M}, frame(0x42, 0)})},
        // The pulse's end, before the start sample, passes unseen: the next
        // edge, past the stop sample, reads a break of idle bits.
        {"a pulse inside the first half of the start bit", [](Line& l) { l.low(0.3).gap(20).ch(0x42); },
         join({{kBreakStart | M, dataCode(0xFF, M, true), kParity | 2u | M, kStop | M, kIdleShort | M},
               frame(0x42, 0)})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Line line(kBit);
        line.t = kFirst;
        c.build(line);
        run(line);
        const auto got = codes();
        ASSERT_GE(got.size(), 3u);
        EXPECT_EQ(got.front() & 0xC0000000u, got.front() & 0xFFFFFFFDu); // an idle item
        EXPECT_EQ(std::vector<uint32_t>(got.begin() + 1, got.end() - 2), c.expect);
        EXPECT_EQ(got.back() & 0xDF000000u, kIdleLong);
    }
}

TEST_F(IOLinkDecode, ItemPositionsAndTheRangeEnd) {
    Line line(kBit);
    line.t = kFirst;
    line.ch(0x5A);
    run(line);
    const int64_t s = int64_t(kFirst);
    EXPECT_EQ(positions(), (std::vector<int64_t>{0, s, s + 2600, s + 9 * 2600, s + 10 * 2600, s + 27300,
                                                 fakehost::capture().tail}));
    EXPECT_EQ(codes().front(), kIdleLong); // 77 bit times after position 0

    // Cut in the middle of its stop bit: the data item without a stop error.
    line.installUntil(s + 27300);
    fakehost::initContext(&m_ctx, &m_abort);
    settings();
    decode(k8E1);
    const auto got = codes();
    ASSERT_EQ(got.size(), 7u);
    EXPECT_EQ(got[2], dataCode(0x5A, kMessageStart));
    EXPECT_EQ(got[4], kStop | kMessageStart);
}

// The range end inside a character: before the start sample no start item
// and no mark yet; past it the start item, and the open character closes at
// its start edge with the mark.
TEST_F(IOLinkDecode, TheRangeEndInsideACharacter) {
    const int64_t s = int64_t(kFirst);
    const uint32_t M = kMessageStart;
    const struct {
        double bits;
        std::vector<uint32_t> expect;
    } cases[] = {
        {0.3, {kIdleLong, kIdleLong, kIdleLong}},
        {5, {kIdleLong, kStart | M, kIdleLong | M, kIdleLong | M}},
        {9.7, {kIdleLong, kStart | M, kIdleLong | M, kIdleLong | M}}, // the parity bit sampled
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bits);
        Line line(kBit);
        line.t = kFirst;
        line.ch(0x5A).ch(0x03);
        const int64_t end = s + int64_t(c.bits * kBit);
        line.installUntil(end);
        fakehost::initContext(&m_ctx, &m_abort);
        settings();
        decode(k8E1);
        EXPECT_EQ(codes(), c.expect);
        const auto at = positions();
        ASSERT_EQ(at.size(), c.expect.size());
        EXPECT_EQ(at[at.size() - 2], s);
        EXPECT_EQ(at.back(), end);
    }
}

// A line of many of the walk's batches: every character's items, in order,
// whatever batch its changes and its end fall in.
TEST_F(IOLinkDecode, ALongLineKeepsEveryCharacterInOrder) {
    const uint32_t M = kMessageStart, R = kResponse;
    Line line(kBit);
    line.t = kFirst;
    std::vector<uint32_t> expect;
    uint32_t marks = 0;
    for (int i = 0; i < 1500; ++i) {
        const int gap = i % 23 == 22 ? 40 : i % 7 == 6 ? 12 : 0;
        const uint8_t v = uint8_t(i * 37 + i / 5);
        const bool parityError = i % 11 == 5;
        if (i) {
            line.gap(gap);
            expect.push_back((gap == 40 ? kIdleLong : kIdleShort) | marks);
        }
        marks = i == 0 || gap == 40 ? M : gap == 12 ? R : marks & R;
        line.ch(v, parityError);
        expect.insert(expect.end(), {kStart | marks, dataCode(v, marks, parityError),
                                     kParity | uint32_t(parityError) << 1 | marks, kStop | marks});
    }
    run(line);
    ASSERT_GT(fakehost::capture().changes.size(), 20u * 256);
    const auto got = codes();
    ASSERT_EQ(got.size(), expect.size() + 3);
    EXPECT_EQ(std::vector<uint32_t>(got.begin() + 1, got.end() - 2), expect);
    const auto at = positions();
    std::vector<int64_t> starts;
    for (size_t i = 0; i < got.size(); ++i)
        if ((got[i] & 0x1F000000u) == kStart)
            starts.push_back(at[i]);
    EXPECT_EQ(starts, line.starts);
}

namespace {

int64_t g_stateCalls = 0, g_abortAfter = 0;
int32_t* g_abortWord = nullptr;

// The fake host's answer that raises the abort word after so many calls.
int64_t abortingSampleState(int64_t position, uint8_t state[16]) {
    if (++g_stateCalls > g_abortAfter)
        *g_abortWord = 1;
    return fakehost::sampleState(position, state);
}

} // namespace

// An abort keeps every character the batches read before it closed, as the
// whole pass has them; Analysis offers them.
TEST_F(IOLinkDecode, AnAbortKeepsTheCharactersOfTheBatchesRead) {
    Line line(kBit);
    line.t = kFirst;
    for (int i = 0; i < 1000; ++i)
        line.gap(i % 9 == 8 ? 12 : 0).ch(uint8_t(i * 29 + 3));
    run(line);
    const auto whole = codes();

    // The batches as the pass reads them: the callbacks each takes and its last change.
    g_abortWord = &m_abort;
    g_abortAfter = INT64_MAX;
    g_stateCalls = 0;
    m_ctx.sampleStateCallback = abortingSampleState;
    int64_t start, end;
    rangeBounds(&m_ctx, &start, &end);
    std::vector<int64_t> callsAfter, lastChange;
    {
        paSampleCursor cur;
        cur.setRange(&m_ctx, start, end, 0, 0);
        cur.clearChannels();
        cur.addChannel(0);
        uint8_t st[16];
        cur.seek(start, st);
        int64_t batch[256];
        uint8_t states[256][16];
        for (int got; (got = cur.nextChanges(batch, states, 256)) > 0;) {
            callsAfter.push_back(g_stateCalls);
            lastChange.push_back(batch[got - 1]);
        }
    }
    ASSERT_GT(callsAfter.size(), 8u);
    for (size_t k : {size_t(3), callsAfter.size() / 2 + 1}) {
        SCOPED_TRACE(k);
        ASSERT_LT(callsAfter[k - 1], callsAfter[k]);
        g_abortAfter = callsAfter[k - 1]; // raised while batch k is read
        g_stateCalls = 0;
        m_abort = 0;
        decode(k8E1);
        m_abort = 0;
        const auto got = codes();
        ASSERT_LE(got.size(), whole.size());
        EXPECT_EQ(got, std::vector<uint32_t>(whole.begin(), whole.begin() + ptrdiff_t(got.size())));
        // A character closes at the next one's start edge.
        int64_t closed = 0;
        for (size_t i = 0; i + 1 < line.starts.size(); ++i)
            closed += line.starts[i + 1] <= lastChange[k - 1];
        int64_t data = 0;
        for (uint32_t c : got)
            data += (c & 0x1F000000u) == kData;
        EXPECT_EQ(data, closed);
    }
}

TEST_F(IOLinkDecode, NoRateOrNoEdgesGiveOnlyTheClosingIdles) {
    Line line(kBit);
    line.t = kFirst;
    line.ch(0x5A);
    run(line, UartFrameParams{0, 1, 8, 2, 1, 0, 0});
    EXPECT_EQ(codes(), (std::vector<uint32_t>{kIdleLong, kIdleLong}));
    Line quiet(kBit);
    run(quiet);
    EXPECT_EQ(codes(), (std::vector<uint32_t>{kIdleLong, kIdleLong}));
    // The report of a quiet line: the header alone.
    EXPECT_EQ(report().size(), 1u);
}

TEST_F(IOLinkDecode, DetectionFindsEightEvenOneOverTheRange) {
    Line line(2604.1667); // 38400 bit/s at 100 MHz
    line.t = kFirst;
    for (int i = 0; i < 20; ++i)
        line.ch(uint8_t(i * 37)).gap(3);
    line.install();
    fakehost::initContext(&m_ctx, &m_abort);
    settings();
    UartFrameParams f{};
    m_dec.detect(&m_ctx, &f);
    EXPECT_NEAR(f.baud, 38400, 400);
    EXPECT_EQ(f.idleHigh, 1);
    EXPECT_EQ(f.dataBits, 8);
    EXPECT_EQ(f.parity, 2);
    EXPECT_EQ(m_ctx.settingWords[1], 30 | 10 << 16); // the timing word is back
}

TEST_F(IOLinkDecode, FrameRows) {
    struct Case {
        std::string name;
        std::function<void(Line&)> build;
        std::vector<std::string> cells; // of the first row
        std::string colours;
    };
    const std::vector<uint8_t> one = {0x3C}, two = {0x12, 0x34}, none = {};
    const std::vector<Case> cases = {
        {"type 0 read: the device octet is OD",
         [&](Line& l) { l.mseq(0xA1, 0, {}, &one); },
         {"Access_Read", "Page", "1", "Type 0", "48", " ", "3C ", " ", "Valid", "No Event", "45", "Startup",
          "COM2", "A1 30 ", "3C 2D "},
         // CKT and CKS in pair 11, the rest in pair 7.
         "01GHGHGHGHOPGHGHGHGHGHOPGHGHGHGH"},
        {"a wrong CKT: the value and (Error)",
         [&](Line& l) { l.mseq(0xA1, 0, {}, &one, 0, true); },
         {"Access_Read", "Page", "1", "Type 0", "49(Error)", " ", "3C ", " ", "Valid", "No Event", "45",
          "Startup", "COM2", "A1 31 ", "3C 2D "},
         // The wrong CKT alone in pair 14.
         "01GHGHGHGHUVGHGHGHGHGHOPGHGHGHGH"},
        {"type 1 process write of two octets: PD Out",
         [&](Line& l) { l.mseq(0x01, 1, two, &none, 0xC0); },
         {"Access_Write", "Process", "1", "Type 1", "", "12 34 ", " ", " ", "Invalid", "Event", "",
          "Pre-Operate", "COM2", "", ""},
         ""},
        {"type 1 process read of two octets: PD In",
         [&](Line& l) { l.mseq(0x81, 1, {}, &two); },
         {"Access_Read", "Process", "1", "Type 1", "", " ", " ", "12 34 ", "Valid", "No Event", "",
          "Pre-Operate", "COM2", "", ""},
         ""},
        {"type 2 write: PD Out then OD; the device's octets PD In",
         [&](Line& l) {
             const std::vector<uint8_t> d = {0x55};
             l.mseq(0x02, 2, {0x01, 0x02, 0x03, 0x04}, &d);
         },
         {"Access_Write", "Process", "2", "Type 2", "", "01 02 ", "03 04 ", "55 ", "Valid", "No Event", "",
          "Operate", "COM2", "", ""},
         ""},
        {"type 2 read: the first two device octets OD, the rest PD In",
         [&](Line& l) {
             const std::vector<uint8_t> d = {0x0A, 0x0B, 0x0C};
             l.mseq(0x82, 2, {}, &d);
         },
         {"Access_Read", "Process", "2", "Type 2", "", " ", "0A 0B ", "0C ", "Valid", "No Event", "",
          "Operate", "COM2", "", ""},
         ""},
        {"a reply before the first master message goes with it",
         [&](Line& l) {
             // 20 bit times after position 0: a response, then the master message.
             l.t = 20 * kBit;
             l.chars({0x77}).gap(40);
             l.mseq(0xA1, 0, {}, &one);
         },
         {"Access_Read", "Page", "1", "Type 0", "48", " ", "77 3C ", " ", "Valid", "No Event", "", "Startup",
          "COM2", "A1 30 ", ""},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Line line(kBit);
        line.t = kFirst;
        c.build(line);
        run(line);
        const auto rows = report();
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_NE(rows[0].find("||Clock,Access Type,Channel,Address,Frame Type,CKT,PD Out,OD,PD In,PD Valid,"
                               "Event Flag,CKS,Operate State,COM Speed,Master Raw Data,Device Raw Data"),
                  std::string::npos);
        auto got = cells(rows[1]);
        // The columns this case leaves to others are not compared.
        for (size_t i = 0; i < c.cells.size() && i < got.size(); ++i) {
            if (!c.cells[i].empty()) {
                EXPECT_EQ(got[i], c.cells[i]) << "column " << i;
            }
        }
        if (!c.colours.empty()) {
            EXPECT_EQ(colours(rows[1]), c.colours);
        }
    }
}

// The report reads finished arrays in place and unfinished ones element by
// element: both give the same rows.
TEST_F(IOLinkDecode, FrameRowsAlikeBeforeAndAfterTheArraysFinish) {
    const std::vector<uint8_t> one = {0x3C}, two = {0x12, 0x34};
    Line line(kBit);
    line.t = kFirst;
    line.mseq(0xA1, 0, {}, &one);
    line.mseq(0xA1, 0, {}, &one, 0, true);
    line.mseq(0x81, 1, {}, &two);
    line.mseq(0x02, 2, {0x01, 0x02, 0x03, 0x04}, &one);
    line.install();
    fakehost::initContext(&m_ctx, &m_abort);
    m_ctx.reportTextCallback = fakehost::reportText;
    settings(kFrame);
    m_dec.itemCodes().reset();
    m_dec.itemPositions().reset();
    m_dec.characterPass(&m_ctx, &k8E1);
    const auto open = report();
    m_dec.itemCodes().finish();
    m_dec.itemPositions().finish();
    const auto finished = report();
    ASSERT_EQ(finished.size(), 5u);
    EXPECT_EQ(open, finished);
}

TEST_F(IOLinkDecode, ComSpeedByRate) {
    EXPECT_STREQ(comSpeed(4800), "COM1");
    EXPECT_STREQ(comSpeed(38400), "COM2");
    EXPECT_STREQ(comSpeed(230400), "COM3");
    EXPECT_STREQ(comSpeed(9600), "COMx");
}

// ISDU octets, one a type 0 M-sequence: the master's written on the ISDU
// channel, the device's read back.
void isduWrite(Line& l, const std::vector<uint8_t>& octets) {
    static const std::vector<uint8_t> none;
    for (uint8_t o : octets)
        l.mseq(0x70, 0, {o}, &none);
}
void isduRead(Line& l, const std::vector<uint8_t>& octets) {
    for (uint8_t o : octets) {
        const std::vector<uint8_t> d = {o};
        l.mseq(0xF0, 0, {}, &d);
    }
}

TEST_F(IOLinkDecode, IsduRows) {
    struct Case {
        std::string name;
        std::function<void(Line&)> build;
        std::vector<std::vector<std::string>> rows; // Type .. Raw Data
        std::vector<int> chkpduPair;
    };
    const std::vector<Case> cases = {
        {"8-bit index read request",
         [](Line& l) {
             isduWrite(l, {0x93, 0x10, 0x93 ^ 0x10});
         },
         {{"Master", "Read Requset(8_Index)", "3", "16", "", "", "", "", "131", "93 10 83 "}},
         {11}},
        {"16-bit index request takes one subindex octet",
         [](Line& l) {
             isduWrite(l, {0xB5, 0x01, 0x02, 0x07, 0xB5 ^ 0x01 ^ 0x02 ^ 0x07});
         },
         {{"Master", "Read Requset(16_Index_Subindex)", "5", "258", "7", "", "", "", "177",
           "B5 01 02 07 B1 "}},
         {11}},
        {"extended length write with payload",
         [](Line& l) {
             isduWrite(l, {0x11, 0x06, 0x20, 0xAA, 0xBB, 0x11 ^ 0x06 ^ 0x20 ^ 0xAA ^ 0xBB});
         },
         {{"Master", "Write Requset(8_Index)", "6", "32", "", "", "2", "AA BB ", "38", "11 06 20 AA BB 26 "}},
         {11}},
        {"a bad CHKPDU",
         [](Line& l) {
             isduWrite(l, {0x93, 0x10, 0x00});
         },
         {{"Master", "Read Requset(8_Index)", "3", "16", "", "", "", "", "0", "93 10 00 "}},
         {14}},
        {"Busy, then a read response after the request, No Service writes none",
         [](Line& l) {
             isduWrite(l, {0x93, 0x10, 0x83});
             isduRead(l, {0x01});
             isduRead(l, {0x00});
             isduRead(l, {0xD4, 0x41, 0x42, 0xD4 ^ 0x41 ^ 0x42});
         },
         {{"Master", "Read Requset(8_Index)", "3", "16", "", "", "", "", "131", "93 10 83 "},
          {"Device", "Busy", "2", "", "", "", "", "", "1", "01 "},
          {"Device", "Read Response+", "4", "", "", "", "2", "41 42 ", "215", "D4 41 42 D7 "}},
         {11, 7, 11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Line line(kBit);
        line.t = kFirst;
        c.build(line);
        run(line, k8E1, kIsdu);
        const auto rows = report();
        ASSERT_EQ(rows.size(), c.rows.size() + 1);
        EXPECT_NE(
            rows[0].find("||Clock,Type,IService,Length,Index,Subindex,Error Code,Payload Length,Payload,"
                         "Chkpdu,Raw Data"),
            std::string::npos);
        for (size_t r = 0; r < c.rows.size(); ++r) {
            auto got = cells(rows[r + 1]);
            for (std::string& g : got)
                if (g == " ")
                    g.clear();
            EXPECT_EQ(got, c.rows[r]) << "row " << r;
            // Column 8 of 10 after the clock: its pair's two code characters.
            const std::string pairs = colours(rows[r + 1]);
            const char* const digits = "0123456789ABCDEFGHIJKLMNOPQRSTUV";
            const int pair = c.chkpduPair[r];
            const std::string want = {digits[2 * pair + 2], digits[2 * pair + 3]};
            EXPECT_EQ(pairs.substr(2 * 9, 2), want);
        }
    }
}

TEST_F(IOLinkDecode, EventRows) {
    auto diagnosisRead = [](Line& l, std::vector<uint8_t> octets) {
        for (uint8_t o : octets) {
            const std::vector<uint8_t> d = {o};
            l.mseq(0xC0, 0, {}, &d);
        }
    };
    Line line(kBit);
    line.t = kFirst;
    diagnosisRead(line, {0x84, 0xD4 /* APPEARS, Notification, Application */, 0x18, 0x00});
    diagnosisRead(line, {0x05, 0x00, 0x00, 0x00});
    static const std::vector<uint8_t> none;
    line.mseq(0x40, 0, {0x00}, &none); // the master's confirmation
    run(line, k8E1, kEvent);
    const auto rows = report();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_NE(
        rows[0].find("||Clock,StatusCode,ActivatedEvents,EventCode,Type,Mode,Instance,Source,IsLegacyMode"),
        std::string::npos);
    EXPECT_EQ(cells(rows[1]), (std::vector<std::string>{"Type_2", "e3", "1800", "Notification", "APPEARS",
                                                        "Application", "DEVICE", "False"}));
    EXPECT_EQ(cells(rows[2]), (std::vector<std::string>{"Type_1", " ", "6320", "Notification", "SINGLE_SHOT",
                                                        "Application", " ", "True"}));
    EXPECT_EQ(cells(rows[3]), (std::vector<std::string>{"Confirm", " ", " ", " ", " ", " ", " ", " "}));
}

TEST_F(IOLinkDecode, ChecksumAgainstHandValues) {
    // 0x52 ^ 0xA1 ^ 0x00 = 0xF3: 110011 folded from 1111 0011 (python).
    const uint8_t a[2] = {0xA1, 0x00};
    EXPECT_EQ(checksum6(a, 2), 48u);
    EXPECT_EQ(iolinktest::check6({0xA1, 0x00}), 48u);
    const uint8_t b[2] = {0x80, 0x00};
    EXPECT_EQ(checksum6(b, 2), 5u);
}

TEST(IOLinkOverviewTexts, PageAndIsduInterpretations) {
    struct Page {
        int a;
        uint8_t v;
        const char* text;
    } pages[] = {
        {0, 0x99, "MasterCommand: DeviceOperate"},
        {0, 0x11, "MasterCommand: Reserved"},
        {1, 0x4A, "MasterCycleTime=10.4ms"},
        {2, 0x8A, "MinCycleTime=48.0ms"},
        {2, 0xC5, "MinCycleTime=0.0ms"},
        {3, 0x1B, "M-sequenceCapability:[ISDU=supported,MSeqOp=5,MSeqPreOp=1]"},
        {4, 0x11, "RevisionID=1.1"},
        {5, 0x48, "ProcessDataIn:[8 Bit, SIO=supported]"},
        {6, 0x83, "ProcessDataOut:[4 Bit]"},
        {6, 0x11, "ProcessDataOut:[0 Bit]"},
        {8, 7, "VendorID 2=7"},
        {11, 9, "DeviceID 3=9"},
        {13, 0, "FunctionID 2=Reserved"},
        {15, 0x82, "SystemCommand: Restore factory settings"},
        {15, 0x50, "SystemCommand: Reserved for profiles"},
        {15, 0xA0, "SystemCommand: Vendor specific"},
        {20, 0, "Vendor specific"},
    };
    for (const Page& c : pages)
        EXPECT_EQ(pageInterpretation(c.a, c.v), c.text) << c.a << " " << int(c.v);
    struct Isdu {
        uint32_t index, subindex;
        std::vector<uint8_t> p;
        const char* text;
    } isdus[] = {
        {0x10, 0, {'A', 'C', 'M', 'E'}, "VendorName=[A C M E ]"},
        {2, 0, {0x82}, "SystemCommand: Restore factory settings"},
        {2, 0, {0xA0}, "SystemCommand: Reserved"},
        {3, 1, {2}, "DS_Command=DS_UploadEnd"},
        {3, 1, {9}, "DS_Command:Reserved"},
        {3,
         2,
         {0x84},
         "State_Property=[State of Data Storage=Download, DS_UPLOAD_FLAG=DS_UPLOAD_REQ pending]"},
        {3, 3, {0, 0, 1, 2}, "Data_Storage_Size=258"},
        {3, 5, {0, 0, 0x18, 1, 0x40, 2}, "Index_List=[0.24, 64.2]"},
        {12, 0, {1, 2}, "DeviceAccessLocks=[01 02]"},
        {14, 0, {0x88}, "PDInputDescriptor=88 "},
        {32, 0, {1, 2}, "ErrorCount=258d"},
        {40, 0, {0xAB, 0xCD}, "ProcessDataInput=ab cd "},
        {100, 0, {1}, "Preferred Index=01 "},
        {0x4210, 0, {5, 6}, "Safety specific Index=05 06 "},
        {0x5000, 0, {7}, "Wireless specific Index=07 "},
        {1, 0, {1}, ""},
    };
    for (const Isdu& c : isdus)
        EXPECT_EQ(isduInterpretation(c.index, c.subindex, c.p), c.text) << c.index;
}

TEST_F(IOLinkDecode, OverviewRows) {
    static const std::vector<uint8_t> none;
    Line line(kBit);
    line.t = kFirst;
    line.mseq(0x20, 0, {0x99}, &none); // page 0: DeviceOperate
    const std::vector<uint8_t> v = {0x4A};
    line.mseq(0xA1, 0, {}, &v);              // page 1 read: 10.4 ms
    line.mseq(0x01, 1, {0x12, 0x34}, &none); // process data: no row
    line.mseq(0x3F, 0, {0x01}, &none);       // page 31: vendor specific, subindex 32
    isduWrite(line, {0x93, 0x10, 0x83});     // read index 0x10
    isduRead(line, {0x01});                  // Busy
    isduRead(line, {0xD5, 'A', 'C', 'M', 0xD5 ^ 'A' ^ 'C' ^ 'M'});
    isduWrite(line, {0xA4, 0x03, 0x02, 0xA4 ^ 0x03 ^ 0x02}); // read index 3 subindex 2
    isduRead(line, {0xD3, 0x84, 0xD3 ^ 0x84});
    for (uint8_t o : {0x84, 0xD4, 0x18, 0x00}) { // a device event
        const std::vector<uint8_t> d = {o};
        line.mseq(0xC0, 0, {}, &d);
    }
    run(line, k8E1, 0); // no mode bit: Overview
    m_ctx.settingWords[kColourWord] = 0x00086324;
    auto rows = report();
    ASSERT_EQ(rows.size(), 1u + 3 + 2 + 1);
    EXPECT_NE(rows[0].find(
                  "||Clock,Flags,State,Type,Index,Subindex,Success,Error Code,Speed,Interpretation,Payload"),
              std::string::npos);
    using Row = std::vector<std::string>;
    auto trimmed = [&](const std::string& r) {
        Row c = cells(r);
        for (std::string& x : c)
            if (x == " ")
                x.clear();
        return c;
    };
    EXPECT_EQ(trimmed(rows[1]), (Row{"[DP] [CMD]", "Startup", "WRITE_SUBINDEX", "0", "1(DP)", "O", "", "COM2",
                                     "MasterCommand: DeviceOperate", "99 "}));
    EXPECT_EQ(trimmed(rows[2]), (Row{"[DP] ", "Startup", "READ_SUBINDEX", "0", "2(DP)", "O", "", "COM2",
                                     "MasterCycleTime=10.4ms", "4A "}));
    EXPECT_EQ(trimmed(rows[3]), (Row{"[DP] ", "Startup", "WRITE_SUBINDEX", "0", "32(DP)", "O", "", "COM2",
                                     "Vendor specific", "01 "}));
    rows.erase(rows.begin() + 3);
    // The request's row, written when the data came after Busy.
    EXPECT_EQ(trimmed(rows[3]), (Row{"", "Startup", "READ_INDEX", "16", "", "O", "", "COM2",
                                     "VendorName=[A C M ]", "41 43 4D "}));
    EXPECT_EQ(trimmed(rows[4]),
              (Row{"[DS]", "Startup", "READ_SUBINDEX", "3", "2", "O", "", "COM2",
                   "State_Property=[State of Data Storage=Download, DS_UPLOAD_FLAG=DS_UPLOAD_REQ pending]",
                   "84 "}));
    // From the M-sequence that completes the event on, one row each.
    EXPECT_EQ(trimmed(rows[5]), (Row{"[EV]", "Startup", "APPEARS", "", "", "O", "", "COM2", "", ""}));
    // Colours: CMD (palette 2) for the command row, Data Storage (3), Event (6).
    EXPECT_EQ(colours(rows[1]).substr(2, 2), "67");
    EXPECT_EQ(colours(rows[2]).substr(2, 2), "AB");
    EXPECT_EQ(colours(rows[4]).substr(2, 2), "89");
    EXPECT_EQ(colours(rows[5]).substr(2, 2), "EF");
}

} // namespace

// The accelerometer report from crafted items, one table of row lists: the
// plain shape (a write, a read longer than a row), the advanced shape (the
// register running on and the axis column rotating, both signs), the
// averaged shape (small and zero windows, a transaction without data,
// advanced decode off), no data, the abort and the live-mode notice.
#include "engine/plugins/PluginInterface.h"
#include "plugins/accmeter/CGSensorDecoder.h"
#include "tests/engine/plugins/FakeHost.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// One SPI transaction as the decoder leaves it: R/W, M/S and Address a
// sample apart from `at`, the data bytes (SDO) 10 samples apart after them.
struct AccTx {
    // Sample of the R/W item, from which the other positions of the transaction are counted.
    int64_t at;
    bool read, multi;
    int address;
    std::vector<uint8_t> sdo;
};

// An item is two entries at the same position, the kind first and its value second, so codes and
// positions stay equally long and a pair can be read by index.
void accAppend(CGSensorDecoder& d, int64_t at, uint32_t kind, uint32_t value) {
    d.addItem(at, kind);
    d.addItem(at, value);
}

// The items of the transactions, closed by the lone End code.
void accItems(CGSensorDecoder& d, const std::vector<AccTx>& txs) {
    d.resetArrays();
    // The list opens with an End pair at sample 0, ahead of the first transaction.
    accAppend(d, 0, kGsEnd, 0);
    int64_t end = 0;
    for (const AccTx& t : txs) {
        accAppend(d, t.at, kGsRW, uint32_t(t.read) << 8);
        accAppend(d, t.at + 1, kGsMS, uint32_t(t.multi) << 8);
        accAppend(d, t.at + 2, kGsAddress, uint32_t(t.address) << 8);
        end = t.at + 8;
        for (size_t i = 0; i < t.sdo.size(); ++i) {
            // The high byte 0x55 is filler beside the SDO byte. No expected row contains it, so a
            // report that took the wrong byte would fail.
            accAppend(d, t.at + 10 + 10 * int64_t(i), kGsData, 0x5500u | t.sdo[i]);
            // The End pair lies 8 samples after the last data byte. With at = 100 and two bytes,
            // the data is at 110 and 120 and End at 128; without data, End is at 108.
            end = t.at + 18 + 10 * int64_t(i);
        }
        accAppend(d, end, kGsEnd, 0);
    }
    // The closing End is one entry with no value after it, which makes the item count odd.
    d.positions.append(end + 100);
    d.codes.append(kGsEnd);
    d.codes.finish();
    d.positions.finish();
}

// The defaults give the plain report with valid settings, no averaging, no abort and no live mode,
// so a case sets only what it changes.
struct AccReportSetUp {
    uint32_t mode = 0;
    uint16_t flags = accmeter::kFlagSettingsValid;
    int nMinus = 0, nPlus = 0;
    bool abort = false, live = false, curve = false;
};

// "time|cell|cell..." per row, trailing blank cells left out.
std::vector<std::string> accReport(const std::vector<AccTx>& txs, const AccReportSetUp& s,
                                   std::vector<std::string>* header = nullptr) {
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    // The defaults have to be written before the fields below, or they would overwrite the case's
    // mode, flags and range.
    accmeter::writeDefaults(&ctx);
    ctx.displayRadix = VQ_RADIX_HEX;
    ctx.settingsFlags = s.flags;
    ctx.settingWords[accmeter::kWordMode] = int32_t(s.mode);
    // N minus takes bits 8 to 15 and N plus the bits from 16 up, so 1 and 1 give 0x10100. N minus
    // has to stay below 256 or it would run into N plus.
    ctx.settingWords[accmeter::kWordRange] = s.nMinus << 8 | s.nPlus << 16;
    ctx.reportTextCallback = fakehost::reportText;
    ctx.streamWord = s.live ? 1 : 0;
    if (s.curve)
        ctx.displayFlags |= accmeter::kDisplayCurve;
    strcpy(ctx.reportName, "ACCTEST");
    // The collected pieces are shared between calls, so the text of an earlier report has to go
    // first.
    fakehost::reportPieces().clear();
    CGSensorDecoder d;
    accItems(d, txs);
    // The context holds the address of this word, so setting it here makes the abort pending
    // before the report starts.
    abortWord = s.abort ? 1 : 0;
    d.buildReport(&ctx, d.itemCount());
    if (header) {
        const std::vector<std::string> lines = fakehost::reportLines();
        *header = lines.empty() ? std::vector<std::string>() : std::vector<std::string>{lines[0]};
    }
    std::vector<std::string> rows;
    for (const fakehost::ReportRow& r : fakehost::takeReportRows()) {
        std::vector<std::string> cells = r.cells;
        // Only blanks at the end are dropped. Inner ones stay and show the column: "100||||09" has
        // three empty cells ahead of 09.
        while (!cells.empty() && cells.back().empty())
            cells.pop_back();
        std::string line = std::to_string(r.time);
        for (const std::string& c : cells)
            line += "|" + c;
        rows.push_back(line);
    }
    return rows;
}

constexpr uint32_t kAccLis3dh = 5u << 12, kAccAdvanced = accmeter::kModeAdvanced;

} // namespace

TEST(AccReport, Rows) {
    struct Case {
        const char* name;
        std::vector<AccTx> txs;
        AccReportSetUp setUp;
        std::vector<std::string> rows;
    };
    const AccReportSetUp plain, advanced{kAccLis3dh | kAccAdvanced};
    // These start as copies, and the average flag is or-ed in so that kFlagSettingsValid stays
    // set. averagedPlain keeps mode 0, which leaves advanced decode off.
    AccReportSetUp averaged = advanced, averagedOne = advanced, averagedPlain;
    averaged.flags |= accmeter::kFlagAverage;
    averagedOne.flags |= accmeter::kFlagAverage;
    averagedOne.nMinus = averagedOne.nPlus = 1;
    averagedPlain.flags |= accmeter::kFlagAverage;
    // A byte counts as the signed high half of a 16-bit value at a full scale of 2: 0x40 is 16384
    // / 32768 * 2 = 1.000G and 0xC0 is -1.000G. Averages carry an extra 0.0005, so a mean of zero
    // prints 0.001G. With N = 1 the X values are 1, 0 and 0.5: their means are (1 + 0) / 2, (1 + 0
    // + 0.5) / 3 and (0 + 0.5) / 2, the window being cut at both ends. The rows left at the end
    // come out slot by slot, X, Y, Z and round again, so their times are not ascending.
    const Case cases[] = {
        {"plain: a single-byte write to 0x20",
         {{100, false, false, 0x20, {0x47}}},
         plain,
         {"100|Write|00|20|47"}},
        {"plain: a ten-byte read, the ninth byte starts a row of data cells only",
         {{100, true, true, 0x28, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}},
         plain,
         {"100|Read|01|28|01|02|03|04|05|06|07|08", "100||||09|0A"}},
        {"advanced: the register runs on and the axis column rotates across transactions",
         {{100, true, true, 0x28, {0x40, 0xC0, 0x20, 0x00}}, {300, true, false, 0x2A, {0x40}}},
         advanced,
         {"100|Read|01|OUTX_L(28)|40|1.000G", "120|||OUTX_H(29)|C0||-1.000G", "130|||OUTY_L(2A)|20|||0.500G",
          "140|||OUTY_H(2B)|00|0.000G", "300|Read|00|OUTY_L(2A)|40||1.000G"}},
        {"advanced: a transaction without data",
         {{100, false, false, 0x20, {}}},
         advanced,
         {"100|Write|00|CTRL_REG1(20)"}},
        {"averaged, zero window: each transaction once its slot holds it",
         {{100, true, false, 0x29, {0x40}},
          {200, true, false, 0x2B, {0xC0}},
          {300, true, false, 0x2D, {0x20}},
          {400, true, false, 0x29, {0x00}}},
         averaged,
         {"110|Read|00|OUTX_H(29)|40|1.000G|||1.000G", "210|Read|00|OUTY_H(2B)|C0||-1.000G|||-1.000G",
          "310|Read|00|OUTZ_H(2D)|20|||0.500G|||0.500G", "410|Read|00|OUTX_H(29)|00|0.000G|||0.001G"}},
        {"averaged, N minus = N plus = 1: a slot's first record waits for two more, the rest at the end",
         {{100, true, false, 0x29, {0x40}},
          {200, true, false, 0x2B, {0x40}},
          {300, true, false, 0x2D, {0x40}},
          {400, true, false, 0x29, {0x00}},
          {500, true, false, 0x2B, {0x20}},
          {600, true, false, 0x2D, {0x20}},
          {700, true, false, 0x29, {0x20}},
          {800, true, false, 0x2B, {0x00}}},
         averagedOne,
         {"110|Read|00|OUTX_H(29)|40|1.000G|||0.500G", "210|Read|00|OUTY_H(2B)|40||1.000G|||0.750G",
          "410|Read|00|OUTX_H(29)|00|0.000G|||0.500G", "510|Read|00|OUTY_H(2B)|20||0.500G|||0.500G",
          "310|Read|00|OUTZ_H(2D)|40|||1.000G|||0.750G", "710|Read|00|OUTX_H(29)|20|0.500G|||0.251G",
          "810|Read|00|OUTY_H(2B)|00||0.000G|||0.251G", "610|Read|00|OUTZ_H(2D)|20|||0.500G|||0.750G"}},
        {"averaged: a transaction without data gives R/W, M/S and Address only",
         {{100, false, false, 0x20, {}}},
         averaged,
         {"100|Write|00|CTRL_REG1(20)"}},
        {"averaged without advanced decode: the bytes under the transaction's time, eight a row",
         {{100, true, true, 0x28, {1, 2, 3, 4, 5, 6, 7, 8, 9}}},
         averagedPlain,
         {"100|Read|01|OUTX_L(28)|01|02|03|04|05|06|07|08", "100||||09"}},
        {"no data", {}, plain, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(accReport(c.txs, c.setUp), c.rows) << c.name;
}

TEST(AccReport, HeaderColoursAbortAndLiveNotice) {
    std::vector<std::string> header;
    const std::vector<AccTx> one = {{100, false, false, 0x20, {0x47}}};
    accReport(one, AccReportSetUp{kAccAdvanced}, &header);
    ASSERT_EQ(header.size(), 1u);
    // Searched for rather than compared whole, so other text on the first line does not matter.
    EXPECT_NE(header[0].find("Clock,R/W,M/S,Address,Data,Acc. X,Acc. Y,Acc. Z"), std::string::npos)
        << header[0];
    EXPECT_EQ(header[0].find("Avr."), std::string::npos);
    AccReportSetUp average{kAccAdvanced, accmeter::kFlagSettingsValid | accmeter::kFlagAverage};
    accReport(one, average, &header);
    EXPECT_NE(header[0].find("Acc. Z,Avr. X,Avr. Y,Avr. Z"), std::string::npos) << header[0];

    // Column colours: R/W, M/S and Address their own pairs, the rest the data pair.
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    accmeter::writeDefaults(&ctx);
    ctx.reportTextCallback = fakehost::reportText;
    strcpy(ctx.reportName, "ACCTEST");
    fakehost::reportPieces().clear();
    CGSensorDecoder d;
    accItems(d, one);
    d.buildReport(&ctx, d.itemCount());
    const std::vector<fakehost::ReportRow> rows = fakehost::takeReportRows();
    ASSERT_EQ(rows.size(), 1u);
    // The transaction has one data byte, yet all eight data cells are there and carry pair 3.
    EXPECT_EQ(rows[0].pairs, (std::vector<int>{0, 1, 2, 3, 3, 3, 3, 3, 3, 3, 3}));

    AccReportSetUp aborted;
    aborted.abort = true;
    EXPECT_TRUE(accReport(one, aborted, &header).empty());
    // The header is written even when the abort is already pending; only the rows are missing.
    // accReport would have left an empty vector had there been no line at all.
    EXPECT_EQ(header.size(), 1u);
    // The averaged shape still writes what it holds.
    average.abort = true;
    EXPECT_TRUE(accReport(one, average).empty());

    AccReportSetUp live;
    // The notice needs both live mode and the curve display. It comes as a row of its own at time
    // 0, ahead of the normal rows, and goes away once curve is off.
    live.live = live.curve = true;
    const std::vector<std::string> notice = accReport(one, live);
    ASSERT_EQ(notice.size(), 2u);
    EXPECT_EQ(notice[0], std::string("0|") + vqplugin::liveModeNotice());
    EXPECT_EQ(notice[1], "100|Write|00|20|47");
    live.curve = false;
    EXPECT_EQ(accReport(one, live).size(), 1u);
}

// The report's own "%.3lf" against printf: acceleration values, averages
// with their half-thousandth, exact ties, zeros and large values.
TEST(AccReport, FixedPointTextsMatchPrintf) {
    // 2.0625 is exact in binary, so its third decimal is a true tie, which printf settles to the
    // even digit as 2.062. 0.0005 and its like are not exact and fall to one side. -0.0 and -1e-9
    // have to keep their sign and print as -0.000.
    std::vector<double> values = {0.0,   -0.0,   0.0005, 0.0015, 0.0025, -0.0025, 1.0005,     -0.9995,
                                  0.125, 2.0625, 399.99, -400.0, 1e-9,   -1e-9,   123456.7895};
    // The fixed seed gives the same values on every run, so a mismatch can be reproduced.
    std::mt19937 rng(3581);
    for (int i = 0; i < 20000; ++i) {
        // The low 16 bits taken as signed, -32768 to 32767. With fs from 1 to 400 the value stays
        // within 400 either way.
        const int raw = int(int16_t(uint16_t(rng())));
        const int fs = int(rng() % 400) + 1;
        values.push_back(double(raw) / 32768.0 * double(fs));
        // Shaped like an average: a signed sum over 1 to 7 samples, scaled, plus the 0.0005. The
        // cast to int64_t comes before the subtraction so that the sum can go negative.
        values.push_back(double(int64_t(rng() % 2000000) - 1000000) / double(rng() % 7 + 1) / 32768.0 +
                         0.0005);
    }
    for (double v : values) {
        char ours[64], theirs[64];
        accmeter::fixed3Text(v, "G", ours, int(sizeof ours));
        snprintf(theirs, sizeof theirs, "%.3lfG", v);
        // ASSERT ends the test at the first mismatch instead of reporting up to 40000 of them.
        ASSERT_STREQ(ours, theirs) << v;
    }
    char small[4];
    // As with snprintf, the result is the length of the full text, 7 for "12.500G", while the
    // 4-byte buffer keeps three characters and the terminator. A result not below the size means
    // the text was cut.
    EXPECT_EQ(accmeter::fixed3Text(12.5, "G", small, int(sizeof small)), 7);
    EXPECT_STREQ(small, "12.");
}

// The item texts and the report: DataConv as one table (each kind, "MSB
// First" and "Invert Bits", the radix), then report rows from hand-made
// items (an inverse-convention TS read with direct settings and the bytes up
// to the next reset, an invalid first byte, one and several parity errors,
// one item, no CLK) cell by cell with their colour pairs, and one whole
// report byte for byte.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paReportWriter.h"
#include "plugins/smartcard/VkSmartCard.h"
#include "tests/engine/plugins/FakeHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace smartcard;

namespace {

// Feeds decoded items, each a position and a 32-bit code, to the smart card decoder's text
// functions and report writer, so no waveform is involved. The first two tests call dataConv,
// reportColumnText and channelName on a context with default settings. The report tests share a
// fixture: character() builds the items of one byte, report() loads them into the decoder, runs
// writeReport and returns the rows that the fake host collected through its callback. The items
// must be in rising position, because the decode range is taken from the last one.
struct ConvCase {
    const char* name;
    uint32_t code;
    // These bits are added to the defaults and change only how a byte is read. 0x03 is 00000011:
    // turned end for end it is 0xC0, with its bits inverted 0xFC, and with both 0x3F.
    uint32_t options; // settings word 2 bits
    uint32_t radix;
    const char* text;
    int colour; // palette index, -1: colours left alone
    // 1 goes with a text to draw, even an empty one for a kind without a name; idle is the one
    // case that gives 0 and keeps the colours it found.
    int32_t result;
};

// Defaults: Start 1, Data 5, Parity 11, End 1, Error 14.
const ConvCase kConvCases[] = {
    {"parity correct", 0xC0000001u, 0, VQ_RADIX_HEX, "OK", 11, 1},
    {"parity error", 0xC0000000u, 0, VQ_RADIX_HEX, "NG", 14, 1},
    {"timeout", 0x90000014u, 0, VQ_RADIX_HEX, "T/O", 1, 1},
    {"reset", 0xA0000000u, 0, VQ_RADIX_HEX, "RST", 1, 1},
    {"end", 0xB0000000u, 0, VQ_RADIX_HEX, "E", 1, 1},
    {"start", 0xE0000000u, 0, VQ_RADIX_HEX, "S", 1, 1},
    {"idle", 0xF0000000u, 0, VQ_RADIX_HEX, "Idle", -1, 0},
    {"kind 8", 0x80000000u, 0, VQ_RADIX_HEX, "", 15, 1},
    {"kind 0", 0x00000012u, 0, VQ_RADIX_HEX, "", 15, 1},
    {"data as decoded", dataCode(372, 0x03), 0, VQ_RADIX_HEX, "03", 5, 1},
    {"data MSB first", dataCode(372, 0x03), kMsbFirst, VQ_RADIX_HEX, "C0", 5, 1},
    {"data inverted", dataCode(372, 0x03), kInvertBits, VQ_RADIX_HEX, "FC", 5, 1},
    {"data MSB first and inverted: the inverse TS", dataCode(0, 0x03), kMsbFirst | kInvertBits, VQ_RADIX_HEX,
     "3F", 5, 1},
    {"data in decimal", dataCode(0, 0x3B), 0, VQ_RADIX_DEC, "59", 5, 1},
};

} // namespace

TEST(SmartCardTexts, DataConvOfEachKind) {
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    writeDefaults(&ctx);
    for (const ConvCase& k : kConvCases) {
        SCOPED_TRACE(k.name);
        // The word is rebuilt from the default for each case, so options of one case cannot leak
        // into the next.
        ctx.settingWords[kOptionWord] = int32_t(uint32_t(kDefaultOptionWord) | k.options);
        ctx.displayRadix = k.radix;
        // Marker colours that a conversion has to replace; after the idle case the text colour
        // must still be 0x123456. colourValid starts at 24 because every case, idle included, must
        // bring it to 0.
        ctx.textColour = 0x123456;
        ctx.backColour = 0x654321;
        ctx.colourValid = 24;
        char text[32];
        memset(text, 0, sizeof text);
        char expected[32];
        snprintf(expected, sizeof expected, "%s", k.text);
        // For data bytes the table holds just the value. It is parsed in the case's radix and put
        // through the shared formatter, so the padding or prefix of that formatter is not fixed
        // here: "59" in decimal and "3B" in hex are the same byte.
        if (kindOf(k.code) == kDataByte)
            vqplugin::formatValueAscii(
                0, uint32_t(std::stoul(k.text, nullptr, k.radix == VQ_RADIX_DEC ? 10 : 16)), k.radix, 8,
                expected, sizeof expected);
        EXPECT_EQ(dataConv(&ctx, k.code, text, sizeof text), k.result);
        EXPECT_STREQ(text, expected);
        EXPECT_EQ(ctx.colourValid, 0u);
        if (k.colour >= 0) {
            EXPECT_EQ(ctx.textColour, vqplugin::textColour(k.colour));
            EXPECT_EQ(ctx.backColour, vqplugin::backgroundColour(k.colour));
        } else {
            EXPECT_EQ(ctx.textColour, 0x123456u);
        }
    }
    char text[64];
    EXPECT_EQ(reportColumnText(&ctx, text, sizeof text), 1);
    EXPECT_STREQ(text, "Clock,Raw,Description,Parity,ETU");
}

TEST(SmartCardTexts, ChannelNamesFollowTheLinesInUse) {
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    writeDefaults(&ctx);
    struct Names {
        // Option bits to clear from the default word. With 0 all three lines are named, so the
        // defaults have both the clock and the reset line in use.
        uint32_t off;
        std::vector<std::string> names;
    };
    const Names kNames[] = {{0, {"0 CLK", "1 DATA", "2 RST"}},
                            {kClkUsed, {"0 DATA", "1 RST"}},
                            {kRstUsed, {"0 CLK", "1 DATA"}},
                            {kClkUsed | kRstUsed, {"0 DATA"}}};
    for (const Names& n : kNames) {
        ctx.settingWords[kOptionWord] = int32_t(uint32_t(kDefaultOptionWord) & ~n.off);
        std::vector<std::string> got;
        char text[32];
        // Four calls for at most three names, so at least one call in each case has to be refused.
        for (int role = 0; role < 4; ++role) {
            // A refused role must leave the caller's buffer as it was, which the marker text
            // shows.
            strcpy(text, "kept");
            if (channelName(&ctx, role, text, sizeof text))
                got.push_back(text);
            else
                EXPECT_STREQ(text, "kept");
        }
        // The numbers close up when a line is off: without the clock, DATA takes 0 and RST takes
        // 1.
        EXPECT_EQ(got, n.names);
    }
}

namespace {

using Item = std::pair<int64_t, uint32_t>;

// The top nibble is the kind of item. For parity items the lowest bit tells the outcome, so kOk
// and kNg differ in that bit alone.
const uint32_t kS = 0xE0000000u, kE = 0xB0000000u, kRst = 0xA0000000u, kOk = 0xC0000001u, kNg = 0xC0000000u,
               kF = 0xF0000000u;

// A character: S at `at`, its data, parity and E.
void character(std::vector<Item>& items, int64_t at, uint32_t raw, bool parityOk, uint32_t clocks = 372) {
    items.push_back({at, kS});
    // The raw byte is what was read from the wire, before any convention is applied. The clock
    // count ends up in the ETU cell, which stays empty for 0.
    items.push_back({at + 10, dataCode(clocks, raw)});
    items.push_back({at + 90, parityOk ? kOk : kNg});
    items.push_back({at + 100, kE});
}

class SmartCardReport : public ::testing::Test {
protected:
    void SetUp() override {
        fakehost::initContext(&m_ctx, &m_abort);
        writeDefaults(&m_ctx);
        m_ctx.reportTextCallback = fakehost::reportText;
        fakehost::reportPieces().clear();
    }
    std::vector<fakehost::ReportRow> report(const std::vector<Item>& items) {
        // The same decoder serves several reports in one test, so the items of the last one are
        // dropped first.
        m_dec.cardCodes.reset();
        m_dec.cardPositions.reset();
        for (const Item& i : items) {
            // Positions and codes are parallel arrays: entry n of one belongs to entry n of the
            // other, so both are appended together.
            m_dec.cardPositions.append(i.first);
            m_dec.cardCodes.append(i.second);
        }
        m_dec.rangeStart = 0;
        // The end is exclusive, hence one past the last item. An empty list gets 1, which keeps
        // the range from being empty.
        m_dec.rangeEnd = items.empty() ? 1 : items.back().first + 1;
        paReportWriter w;
        EXPECT_TRUE(w.open(&m_ctx, 64, false));
        m_dec.writeReport(&w, &m_ctx);
        w.finish();
        return fakehost::takeReportRows();
    }
    DecodeDataSetting m_ctx;
    int32_t m_abort = 0;
    VkSmartCard m_dec;
};

// Pair 7 in all four cells is the uncoloured row; the clock cell is not among the pairs.
const std::vector<int> kPlain = {7, 7, 7, 7};

} // namespace

// Expects ten rows: reset, TS with two rows of advice, T0 with two rows of detail, the second
// reset, the new TS and the parity summary.
TEST_F(SmartCardReport, AnInverseTsReadWithDirectSettingsTurnsTheBytesUntilTheNextReset) {
    std::vector<Item> items = {{100, kRst}};
    character(items, 200, 0x03, false); // TS 3F
    // Turned end for end and inverted, 0xFF becomes 0x00. The settings are still direct, so the
    // turn can only come from the TS before it.
    character(items, 400, 0xFF, false); // T0 00
    items.push_back({600, kRst});
    character(items, 700, 0x3B, true); // a direct card now
    items.push_back({900, kF});
    const std::vector<fakehost::ReportRow> rows = report(items);
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[0].time, 100);
    // rfind with start 0 can match only at the beginning, so this tests a prefix and leaves the
    // rest of the long text open.
    EXPECT_EQ(rows[0].cells[1].rfind("Reset Deassertion (RST line transitioned low->high)", 0), 0u);
    EXPECT_EQ(rows[0].pairs, (std::vector<int>{7, 1, 7, 7}));

    EXPECT_EQ(rows[1].time, 200);
    EXPECT_EQ(rows[1].cells,
              (std::vector<std::string>{"3F ",
                                        "Initial Character TS=0x3F - Inverse Convention (logic 1 = "
                                        "low level, byte sent MSB first, even parity)",
                                        "NG", "372"}));
    EXPECT_EQ(rows[1].pairs, (std::vector<int>{5, 5, 14, 7}));
    // The advice line is longer than a cell: it goes on in the row after it.
    EXPECT_EQ(rows[2].time, 200);
    EXPECT_EQ(rows[2].cells[1].size(), 255u);
    EXPECT_EQ(rows[2].cells[1].rfind("  >> Auto-detected from raw 0x03 on the wire.", 0), 0u);
    // The text has 258 characters: 255 fill the cell above and these three are left over.
    EXPECT_EQ(rows[3].cells[1], "g).");
    EXPECT_EQ(rows[3].pairs, kPlain);

    EXPECT_EQ(rows[4].time, 400);
    EXPECT_EQ(rows[4].cells[0], "00 ");
    EXPECT_EQ(rows[4].cells[1],
              "Format Byte T0=0x00 - announces ATR interface bytes presence and historical-byte count");
    EXPECT_EQ(rows[4].pairs, (std::vector<int>{5, 5, 14, 7}));
    EXPECT_EQ(rows[6].cells[1], "[3:0] K=0 - 0 historical bytes follow the interface bytes");

    // After the reset the bytes are read as they come again.
    EXPECT_EQ(rows[7].time, 600);
    // If the inverse reading outlived the reset, 0x3B would show as 23 (reversed DC, then
    // inverted), and the card would not be recognised as direct.
    EXPECT_EQ(rows[8].cells,
              (std::vector<std::string>{"3B ",
                                        "Initial Character TS=0x3B - Direct Convention (logic 1 = "
                                        "high level, byte sent LSB first, even parity)",
                                        "OK", "372"}));
    EXPECT_EQ(rows[8].pairs, (std::vector<int>{5, 5, 11, 7}));
    // The closing idle item carries the summary, so this row has the idle position. It counts the
    // errors of the whole capture, across the reset.
    EXPECT_EQ(rows[9].time, 900);
    EXPECT_EQ(rows[9].cells, (std::vector<std::string>{
                                 "[!]",
                                 "*** 2 parity errors detected in this capture - check Invert Bits / baud "
                                 "rate / Fi-Di alignment if every byte is NG ***",
                                 "", ""}));
    EXPECT_EQ(rows[9].pairs, (std::vector<int>{7, 14, 14, 7}));
}

TEST_F(SmartCardReport, AnInvalidFirstByteOneParityErrorAndNoClock) {
    std::vector<Item> items;
    // 0xA4 is no convention byte either as it stands or turned and inverted (0xDA), so it is shown
    // unchanged.
    character(items, 200, 0xA4, false, 0);
    items.push_back({400, kF});
    const std::vector<fakehost::ReportRow> rows = report(items);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].cells,
              (std::vector<std::string>{"A4 ", "Initial Character TS=0xA4 - INVALID TS value", "NG", ""}));
    // An invalid TS takes the error colour 14 in the raw and description cells, where a valid one
    // has the data colour 5.
    EXPECT_EQ(rows[0].pairs, (std::vector<int>{14, 14, 14, 7}));
    EXPECT_EQ(rows[1].cells[1], "  Expected: 0x3B (Direct Convention) or 0x3F (Inverse Convention)");
    EXPECT_EQ(rows[2].cells[1].size(), 255u);
    EXPECT_EQ(rows[3].cells[1], "ligns.");
    // A single error has its own singular wording and puts "1 NG" in the parity cell, which is
    // empty for two errors.
    EXPECT_EQ(rows[4].cells,
              (std::vector<std::string>{"[!]",
                                        "*** 1 parity error detected in this capture - check Invert "
                                        "Bits / baud rate / Fi-Di alignment if every byte is NG ***",
                                        "1 NG", ""}));
}

TEST_F(SmartCardReport, OneItemWritesNoRowsAndTheInitialStateHolds) {
    // The range here is 0 to 11 and covers the item, so the missing rows do not come from an empty
    // range.
    EXPECT_TRUE(report({{10, kF}}).empty());
    EXPECT_TRUE(fakehost::reportPieces().empty());

    // From APDU.CLA the first byte is a class byte.
    m_ctx.settingWords[kOptionWord] |= int32_t(9u << 28);
    std::vector<Item> items;
    character(items, 200, 0x00, true);
    items.push_back({400, kF});
    const std::vector<fakehost::ReportRow> rows = report(items);
    ASSERT_GE(rows.size(), 1u);
    EXPECT_EQ(rows[0].cells[1], "Class Byte CLA=0x00 - start of a new APDU command header");
    EXPECT_EQ(rows[0].pairs, (std::vector<int>{5, 5, 11, 7}));
}

// A colour at palette index 15 has no report pair: its cells keep the plain one.
TEST_F(SmartCardReport, AColourWithoutAPairKeepsThePlainOne) {
    m_ctx.settingWords[kColourWord] = int32_t(0x1F1FF000); // Data 15, End 15, Error 15
    std::vector<Item> items = {{100, kRst}};
    // The wrong parity is needed so that the error colour is used too, in this row and in the
    // summary.
    character(items, 200, 0x3B, false);
    items.push_back({400, kF});
    const std::vector<fakehost::ReportRow> rows = report(items);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].pairs, kPlain);
    EXPECT_EQ(rows[1].pairs, kPlain);
    EXPECT_EQ(rows[2].pairs, kPlain);
}

// The whole text of a short report as the host receives it (its lines
// without their CR LF).
TEST_F(SmartCardReport, AShortReportByteForByte) {
    std::vector<Item> items = {{100, kRst}};
    character(items, 200, 0x3B, true);
    items.push_back({400, kF});
    // The rows are not used, but the call sets the decoder's range to 0..401, which the second
    // pass below relies on. That pass repeats the steps of report() without taking the rows, so
    // that the raw lines can be read.
    report(items);
    fakehost::reportPieces().clear();
    m_dec.cardCodes.reset();
    m_dec.cardPositions.reset();
    for (const Item& i : items) {
        m_dec.cardPositions.append(i.first);
        m_dec.cardCodes.append(i.second);
    }
    paReportWriter w;
    ASSERT_TRUE(w.open(&m_ctx, 64, false));
    m_dec.writeReport(&w, &m_ctx);
    w.finish();
    std::string header = "||000000FFFFFF";
    char pair[16];
    // The header gives the plain black on white first, then palette entries 0 to 14, each as text
    // and background in six hex digits. The mask removes the top byte, which would make a number
    // longer than six digits.
    for (int p = 0; p < 15; ++p) {
        snprintf(pair, sizeof pair, "%06X%06X", vqplugin::textColour(p) & 0xFFFFFF,
                 vqplugin::backgroundColour(p) & 0xFFFFFF);
        header += pair;
    }
    header += "||Clock,Raw,Description,Parity,ETU";
    // Each cell's colours are two characters counting 0-9, then A-Z, through the header's list.
    // The plain entry is 01, so palette index p gives 2p+2 and 2p+3: 1 is 45, 5 is CD, 7 is GH and
    // 11 is OP. The first two after the @ belong to the clock cell. The closing idle item adds no
    // line, as there was no parity error.
    const std::vector<std::string> expected = {
        header,
        "|@01GH45GHGH|@100,\" \",\"Reset Deassertion (RST line transitioned low->high): card is released "
        "from "
        "reset; the next bytes on I/O form the Answer-To-Reset (ATR) starting with TS\",\" \",\" \"",
        "|@01CDCDOPGH|@200,\"3B \",\"Initial Character TS=0x3B - Direct Convention (logic 1 = high level, "
        "byte "
        "sent LSB first, even parity)\",\"OK\",\"372\"",
    };
    EXPECT_EQ(fakehost::reportLines(), expected);
}

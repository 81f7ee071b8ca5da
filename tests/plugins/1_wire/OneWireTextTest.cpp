// Item texts and colours of both chip sets, and the report rows.
#include "OneWirePlugin.h"
#include "engine/plugins/PluginUtil.h"

using namespace onewiretest;

namespace {

// Checks the item texts and colours of the 1-wire plug-in against a table, then its report rows
// against lines built pulse by pulse. The text test hands codes straight to the conversion, while
// the report tests install a OneWireLine as the capture, decode it and compare cells, colour pairs
// and times. Settings travel in the words of m_ctx, so they are written before the call that reads
// them: word 14 picks Raw Data with 0 and DS2401 with 1.
struct TextCase {
    int chipSet;
    uint32_t code;
    const char* text;
    const char* shortText;
    int colour; // palette index; -1 none (idle)
    int shortColour = -2; // -2: as the long form
};

// Colours of the defaults: Reset 0, Presence 3, Data 6.
const TextCase kOneWireTexts[] = {
    {0, RESET, "Reset Pulse", "R", 0},
    {0, PRESENCE, "Presence Pulse", "P", 3},
    {0, data(0x3C), "Data: 3C", "3C", 6},
    {0, uncomplete(0x05), "Uncomplete Byte: 05", "05", 10},
    {0, UNKNOWN, "Unknown", "U", 14},
    {0, ds(2, 0x33, 0), "", "", 0}, // a DS2401 code under Raw Data
    {1, ds(0, 0), "Reset", "R", 0},
    {1, ds(1, 0), "Presence", "P", 3},
    {1, ds(2, 0x33, 0), "Read ROM Cmd: 33", "33", 10},
    {1, ds(2, 0xF0, 1), "Search ROM Cmd: F0", "F0", 10},
    {1, ds(2, 0xCC, 2), "Unknown Cmd: CC", "CC", 14, 10},
    {1, ds(3, 0x01), "Family Code: 01", "01", 4},
    {1, ds(4, 0x9A), "Data: 9A", "9A", 6},
    {1, ds(5, 0xA2, 1), "CRC: A2", "A2", 11},
    {1, ds(5, 0xA3, 0), "CRC: A3", "A3", 14},
    {1, ds(6, 0), "Match 0: 0", "0", 11},
    {1, ds(6, 1), "Match 0: 1", "1", 14},
    {1, ds(7, 1), "Match 1: 1", "1", 11},
    {1, ds(7, 0), "Match 1: 0", "0", 14},
    {1, ds(8, 0x63), "Match 63: 63", "63", 11},
    {1, ds(8, 0x62), "Match 63: 62", "62", 14},
    {1, uncomplete(0x05), "Uncomplete byte: 05", "UnComp: 05", 14},
    {1, UNKNOWN, "Unknown", "U", 14},
    {1, data(0x3C), "", "", 0}, // a Raw Data code under DS2401
};

// A code of the other chip set still returns 1 and sets colour 0, but its text is empty:
// data(0x3C) reads Data: 3C with word 14 at 0 and nothing with it at 1.
TEST_F(OneWirePluginTest, ItemTextsLongAndShortPerChipSet) {
    for (const TextCase& t : kOneWireTexts) {
        for (bool shortForm : {false, true}) {
            SCOPED_TRACE(std::string(t.text) + (shortForm ? " short" : " long"));
            m_ctx.settingWords[14] = t.chipSet;
            m_ctx.displayFlags = shortForm ? 0x400u : 0u;
            // Cleared in each pass, so that the 24 expected below cannot be left over from the
            // pass before.
            m_ctx.colourValid = 0;
            int32_t result = 0;
            EXPECT_EQ(text(t.code, &result), shortForm ? t.shortText : t.text);
            EXPECT_EQ(result, 1);
            const int colour = shortForm && t.shortColour != -2 ? t.shortColour : t.colour;
            EXPECT_EQ(m_ctx.colourValid, 24u);
            EXPECT_EQ(m_ctx.backColour, vqplugin::backgroundColour(colour));
            EXPECT_EQ(m_ctx.textColour, vqplugin::textColour(colour));
        }
    }
    // The idle item, in the display radix of the host.
    int32_t result = 1;
    // The loop leaves DS2401 and the short form set, so idle is asked under those. The result
    // starts at 1 because 0 is expected and a value left unwritten would show.
    text(IDLE, &result);
    EXPECT_EQ(result, 0);
    m_ctx.settingWords[14] = 0;
    m_ctx.displayFlags = 0;
    m_ctx.displayRadix = VQ_RADIX_BIN;
    EXPECT_EQ(text(data(0x05)), "Data: 00000101");
    // The colour word decides the Reset, Presence and Data colours.
    m_ctx.settingWords[2] = 0x9A5;
    // The word holds one colour a nibble with Reset lowest: 0x9A5 gives Reset 5 and Data, in bits
    // 8 to 11, 9. The A between them is not checked here.
    text(RESET);
    EXPECT_EQ(m_ctx.backColour, vqplugin::backgroundColour(5));
    text(data(1));
    EXPECT_EQ(m_ctx.backColour, vqplugin::backgroundColour(9));
}

// Twenty data bytes between two resets, in rows of 8, 16 or 32.
TEST_F(OneWirePluginTest, RawReportRowsFollowTheBytesPerRow) {
    OneWireLine l;
    l.resetPresence();
    for (int i = 0; i < 20; ++i)
        l.byte(uint8_t('A' + i));
    // Three bits are too few for a byte: 1, 0, 1 give an incomplete 05, the same read from either
    // end. The low pulse after them fits no known pulse and gives the Unknown row.
    l.resetPresence().bit(1).bit(0).bit(1).low(300, 100);
    l.install();
    const struct {
        int index;
        std::vector<int> rowBytes;
    } sizes[] = {{0, {8, 8, 4}}, {1, {16, 4}}, {2, {20}}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(s.index);
        // The row size is an index from bit 8 up; the one installed line is decoded anew for each
        // size.
        m_ctx.settingWords[1] = s.index << 8;
        decodeAll();
        const auto rows = fakehost::takeReportRows();
        // Two rows for the first reset and presence, four for the second pair, the incomplete byte
        // and the unknown pulse: at 8 bytes a row, 2 + 3 + 4 = 9. A wrong count stops here, before
        // the indexing below.
        ASSERT_EQ(rows.size(), 2 + s.rowBytes.size() + 4);
        EXPECT_EQ(rows[0].cells[0], "Reset Pulse");
        EXPECT_EQ(rows[0].pairs, (std::vector<int>{0, 3, 3, 3}));
        EXPECT_EQ(rows[0].time, l.falls[0]);
        EXPECT_EQ(rows[1].cells[0], "Presence Pulse");
        EXPECT_EQ(rows[1].pairs, (std::vector<int>{1, 3, 3, 3}));
        int first = 0;
        for (size_t r = 0; r < s.rowBytes.size(); ++r) {
            const auto& row = rows[2 + r];
            std::string hex, ascii;
            for (int b = first; b < first + s.rowBytes[r]; ++b) {
                char h[4];
                snprintf(h, sizeof h, "%02X", 'A' + b);
                hex += (hex.empty() ? "" : " ") + std::string(h);
                ascii += char('A' + b);
            }
            // A row carries the time of its first byte. Reset and presence take two falling edges
            // and each byte eight, so the second row of 8 starts at falls[2 + 64], that is
            // falls[66].
            EXPECT_EQ(row.time, l.falls[2 + 8 * first]) << r;
            EXPECT_EQ(row.cells[1], hex);
            EXPECT_EQ(row.cells[2], ascii);
            EXPECT_EQ(row.pairs, (std::vector<int>{3, 2, 3, 3}));
            first += s.rowBytes[r];
        }
        const auto& inc = rows[rows.size() - 2];
        EXPECT_EQ(inc.cells[1], "05");
        EXPECT_EQ(inc.cells[2], ".");
        EXPECT_EQ(inc.cells[3], "Uncomplete Byte");
        EXPECT_EQ(inc.pairs, (std::vector<int>{3, 4, 4, 4}));
        const auto& unknown = rows.back();
        EXPECT_EQ(unknown.cells[3], "Unknown");
        EXPECT_EQ(unknown.pairs, (std::vector<int>{3, 3, 3, 4}));
    }
}

TEST_F(OneWirePluginTest, Ds2401ReportRows) {
    m_ctx.settingWords[14] = 1;
    OneWireLine l;
    // The last byte does not fit as the CRC of the seven before it, so its row says CRC Fail. The
    // six serial bytes share one row.
    l.resetPresence().bytes({0x33, 0x02, 0x1C, 0xB8, 0x01, 0x00, 0x00, 0x00, 0xA3});
    // The first search ends at its third bit, a 1 where a 0 is due. The second gives the whole
    // answer: three zeros, three ones and the byte 63.
    l.resetPresence().byte(0xF0).bit(0).bit(0).bit(1).resetPresence().byte(0xF0);
    l.bit(0).bit(0).bit(0).bit(1).bit(1).bit(1).byte(0x63);
    l.resetPresence().bytes({0x33, 0x01, 0x41, 0x22}).low(300, 100);
    l.install();
    decodeAll();
    const auto rows = fakehost::takeReportRows();
    struct Row {
        std::vector<std::string> cells;
        std::vector<int> pairs;
    };
    // Pair 6 marks the cells without a colour of their own, where Raw Data uses 3. Failures and
    // unknown pulses share pair 7.
    const std::vector<Row> expected = {
        {{"Reset", "", "", ""}, {0, 6, 6, 6}},
        {{"Presence", "", "", ""}, {1, 6, 6, 6}},
        {{"", "33", "3", "Read Rom Command"}, {6, 3, 3, 3}},
        {{"", "02", ".", "Family Code"}, {6, 4, 4, 4}},
        {{"", "1C B8 01 00 00 00", "......", "Serial Number"}, {6, 2, 2, 2}},
        {{"", "A3", ".", "CRC Fail"}, {6, 7, 7, 7}},
        {{"Reset", "", "", ""}, {0, 6, 6, 6}},
        {{"Presence", "", "", ""}, {1, 6, 6, 6}},
        {{"", "F0", ".", "Search Rom Command"}, {6, 3, 3, 3}},
        {{"", "0", "", "Match"}, {6, 5, 5, 5}},
        {{"", "0", "", "Match"}, {6, 5, 5, 5}},
        {{"", "1", "", "Not Match"}, {6, 7, 7, 7}},
        {{"Reset", "", "", ""}, {0, 6, 6, 6}},
        {{"Presence", "", "", ""}, {1, 6, 6, 6}},
        {{"", "F0", ".", "Search Rom Command"}, {6, 3, 3, 3}},
        {{"", "0", "", "Match"}, {6, 5, 5, 5}},
        {{"", "0", "", "Match"}, {6, 5, 5, 5}},
        {{"", "0", "", "Match"}, {6, 5, 5, 5}},
        {{"", "1", "", "Match"}, {6, 5, 5, 5}},
        {{"", "1", "", "Match"}, {6, 5, 5, 5}},
        {{"", "1", "", "Match"}, {6, 5, 5, 5}},
        {{"", "63", "", "Match"}, {6, 5, 5, 5}},
        {{"Reset", "", "", ""}, {0, 6, 6, 6}},
        {{"Presence", "", "", ""}, {1, 6, 6, 6}},
        {{"", "33", "3", "Read Rom Command"}, {6, 3, 3, 3}},
        {{"", "01", ".", "Family Code"}, {6, 4, 4, 4}},
        {{"", "41 22", "A\"", "Serial Number"}, {6, 2, 2, 2}}, // cut short by the unknown pulse
        {{"", "00", ".", "Unknown"}, {6, 7, 7, 7}},
    };
    // Stops on a wrong count, since the loop indexes both lists with the same i.
    ASSERT_EQ(rows.size(), expected.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].cells, expected[i].cells);
        EXPECT_EQ(rows[i].pairs, expected[i].pairs);
    }
    // Rows but Reset, Presence, Unknown and incomplete bytes keep the time of the last that set one.
    EXPECT_EQ(rows[1].time, l.falls[1]);
    EXPECT_EQ(rows[2].time, l.falls[1]);
    EXPECT_EQ(rows.back().time, l.falls.back());
}

TEST_F(OneWirePluginTest, NoReportWhenTheHostAsksForNone) {
    OneWireLine l;
    l.resetPresence().byte(0x3C);
    l.install();
    m_ctx.displayFlags = 0x200;
    decodeAll();
    EXPECT_TRUE(fakehost::reportPieces().empty());
}

} // namespace

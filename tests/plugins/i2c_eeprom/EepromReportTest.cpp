// The I2C EEPROM report through Analysis and the host's report callback: the
// rows of each layout, a page write over two rows with their ASCII cells
// (escaped once on the line), the colour pairs, and no report when the host
// asks for none.
#include "EepromPlugin.h"

using namespace eepromtest;

namespace {

class EepromReport : public EepromPluginTest {
protected:
    // The row's cells by column, empty ones as "".
    static std::vector<std::string> cells(const ReportRow& r) { return r.cells; }
    static std::vector<std::string> blankRow(int columns) {
        return std::vector<std::string>(size_t(columns));
    }
};

const uint8_t kEepromPage[20] = {0x22, 0x5C, 0x1F, 0x80, 'A', 0x7F, 0x1E, '0', '1', '2',
                                 '3',  '4',  '5',  '6',  '7', '8',  'x',  'y', 'z', 0xFF};

TEST_F(EepromReport, PageWriteOverTwoRowsThenARandomRead) {
    I2cBus bus;
    bus.start();
    const int64_t first = bus.lastStart;
    bus.byte(0xA2, 0).byte(0x40, 0);
    for (uint8_t b : kEepromPage)
        bus.byte(b, 0);
    bus.stop().wait(20).start();
    const int64_t second = bus.lastStart;
    bus.byte(0xA2, 0).byte(0x10, 0).start();
    const int64_t repeated = bus.lastStart;
    bus.byte(0xA3, 0).byte(0x55, 0).byte(0x66, 1).stop();
    bus.install();
    ASSERT_FALSE(decodeAll().empty());

    const std::string head = header();
    EXPECT_NE(head.find("Control Code"), std::string::npos);
    EXPECT_NE(head.find("Word Address"), std::string::npos);
    const std::vector<ReportRow> r = rows();
    ASSERT_EQ(r.size(), 4u);
    const int columns = 21; // Control Code, Chip Select, Read/Write, Word Address, D0-D15, ASCII
    std::vector<std::string> row1 = blankRow(columns);
    row1[0] = "A";
    row1[1] = "1";
    row1[2] = "Write";
    row1[3] = "40";
    const char* const hex16[16] = {"22", "5C", "1F", "80", "41", "7F", "1E", "30",
                                   "31", "32", "33", "34", "35", "36", "37", "38"};
    for (int i = 0; i < 16; ++i)
        row1[size_t(4 + i)] = hex16[i];
    // Bytes below 30 or above 127 read "."; the quote and the backslash stand as
    // themselves once the line's one escape is read.
    row1[20] = "\"\\..A\x7F.012345678";
    EXPECT_EQ(r[0].time, first);
    EXPECT_EQ(cells(r[0]), row1);

    std::vector<std::string> row2 = blankRow(columns);
    row2[4] = "78";
    row2[5] = "79";
    row2[6] = "7A";
    row2[7] = "FF";
    row2[20] = "xyz.";
    EXPECT_EQ(r[1].time, bus.rises[18 + 9 * 16]) << "the continuation row starts at its first byte";
    EXPECT_EQ(cells(r[1]), row2);

    std::vector<std::string> row3 = blankRow(columns);
    row3[0] = "A";
    row3[1] = "1";
    row3[2] = "Write";
    row3[3] = "10";
    EXPECT_EQ(r[2].time, second);
    EXPECT_EQ(cells(r[2]), row3) << "no data bytes, no ASCII cell";

    std::vector<std::string> row4 = blankRow(columns);
    row4[0] = "A";
    row4[1] = "1";
    row4[2] = "Read";
    row4[4] = "55";
    row4[5] = "66";
    row4[20] = "Uf";
    EXPECT_EQ(r[3].time, repeated);
    EXPECT_EQ(cells(r[3]), row4);

    // Colour pairs: the control code 1, chip select 7, Write 4, Read 3, the
    // word address 2, data 11; the rest (the ASCII cell too) pair 13.
    const std::pair<int, int> pairs1[] = {{0, 1}, {1, 7}, {2, 4}, {3, 2}, {4, 11}, {19, 11}, {20, 13}};
    for (const auto& [column, pair] : pairs1)
        EXPECT_EQ(columnCode(r[0], column), pairCode(pair)) << "row 1 column " << column;
    const std::pair<int, int> pairs2[] = {{0, 13}, {2, 13}, {4, 11}, {7, 11}, {8, 13}, {20, 13}};
    for (const auto& [column, pair] : pairs2)
        EXPECT_EQ(columnCode(r[1], column), pairCode(pair)) << "row 2 column " << column;
    EXPECT_EQ(columnCode(r[3], 2), pairCode(3));
    EXPECT_EQ(columnCode(r[3], 3), pairCode(13));
}

TEST_F(EepromReport, RowsOfTheOtherLayouts) {
    struct LayoutCase {
        const char* name;
        uint32_t flags;
        void (*build)(I2cBus&);
        std::vector<std::vector<std::string>> rows; // cells up to the last non-empty one
        std::vector<std::pair<int, int>> pairs;     // (column, pair) of the first row
    };
    const LayoutCase cases[] = {
        {"24LCS61/62: output enable, command select text, device ID",
         kOk | kControl | kLcs | kWidth8,
         [](I2cBus& b) {
             b.start().byte(0xAC, 0).byte(0x5A, 0).byte(0x33, 0).stop();
             b.start().byte(0xA2, 0).byte(0x01, 0).stop();
             b.start().byte(0xA7, 0).byte(0x02, 1).stop();
         },
         // The output enable is a byte-wide value here, not a nibble.
         {{"A", "01", "Set Write Protection Fuse", "5A", "", "33"},
          {"A", "00", "Write", "01"},
          {"A", "00", "Assign Addr", "02"}},
         {{0, 1}, {1, 8}, {2, 10}, {3, 9}, {4, 13}, {5, 11}, {22, 13}}},
        {"8-bit slave address, two address bytes",
         kOk | kEight | kWidth16,
         [](I2cBus& b) { b.start().byte(0xA4, 0).byte(0x01, 0).byte(0x23, 0).byte(0x61, 0).stop(); },
         {{"A4", "Write", "01", "23", "61"}},
         {{0, 1}, {1, 4}, {2, 2}, {3, 2}, {4, 11}}},
        {"7-bit slave address, one address byte, a read",
         kOk | kSeven | kWidth8,
         [](I2cBus& b) { b.start().byte(0xA1, 0).byte(0x62, 1).stop(); },
         {{"50", "Read", "", "62"}},
         {{0, 1}, {1, 3}, {2, 13}, {3, 11}}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        I2cBus bus;
        c.build(bus);
        bus.install();
        m_ctx.settingsFlags = uint16_t(c.flags);
        ASSERT_FALSE(decodeAll().empty());
        char names[512];
        ASSERT_EQ(columns(&m_ctx, names, sizeof names), 1);
        const size_t columnCount = size_t(std::count(names, names + strlen(names), ','));
        const std::vector<ReportRow> r = rows();
        ASSERT_EQ(r.size(), c.rows.size());
        for (size_t i = 0; i < r.size(); ++i) {
            ASSERT_EQ(r[i].cells.size(), columnCount) << "row " << i;
            std::vector<std::string> head(r[i].cells.begin(), r[i].cells.begin() + long(c.rows[i].size()));
            EXPECT_EQ(head, c.rows[i]) << "row " << i;
        }
        for (const auto& [column, pair] : c.pairs)
            EXPECT_EQ(columnCode(r[0], column), pairCode(pair)) << "column " << column;
    }
}

TEST_F(EepromReport, NoReportWhenTheHostAsksForNone) {
    I2cBus bus;
    bus.start().byte(0xA0, 0).byte(0x12, 0).byte(0x34, 0).stop();
    bus.install();
    m_ctx.displayFlags = 0x200;
    EXPECT_FALSE(decodeAll().empty());
    EXPECT_TRUE(fakehost::reportPieces().empty());
    m_ctx.displayFlags = 0;
    EXPECT_FALSE(decodeAll().empty());
    EXPECT_EQ(rows().size(), 1u);
}

} // namespace

// Item texts and colours, column lists, the report text and the small exports.
#include "I2cPlugin.h"

#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Palette entries the default colours use (background, text), 0x00BBGGRR.
struct Pal {
    uint32_t back, text;
};
// Expected colours for the palette indices these tests use. In 0x3099FF the red part is the low
// byte FF, green is 99 and blue is 30.
Pal palette(int i) {
    switch (i) {
    case 0:
        return {0x3099FF, 0};
    case 4:
        return {0xFFFFCC, 0};
    case 5:
        return {0xFFCC99, 0};
    case 6:
        return {0xFF99CC, 0};
    case 8:
        return {0xFF00FF, 0};
    case 10:
        return {0x00FFFF, 0};
    case 11:
        return {0x00FF00, 0};
    case 12:
        return {0xFFFF00, 0};
    case 14:
        return {0x3333E1, 0xFFFFFF};
    case 15:
        return {0x000000, 0xFFFFFF};
    }
    // An index without an entry yields a value that is no 24-bit palette colour of this table, so
    // a comparison with it stands out.
    return {0xDEAD, 0xDEAD};
}

class I2cTexts : public I2cPluginTest {};

TEST_F(I2cTexts, ItemTextsAndColoursFollowTheKind) {
    struct Row {
        uint32_t code;
        const char* text;
        int colour;
        int32_t result;
    };
    // The top four bits of a code are the item kind and the low bits its value. Data shows the low
    // byte alone, so 0x90000312 reads "12". The first byte of a 10-bit address is split into
    // prefix and high address bits: 0x7A is 1111010 in binary, shown as 11110 + 10.
    const Row rows[] = {
        {0xE0000000u, "S", 12, 1},
        {0xE0000001u, "Sr", 8, 1},
        {0xD0000050u, "Addr(7b):50", 5, 1},
        {0x700000A1u, "Addr(8b):A1", 5, 1},
        {0x6000007Au, "Addr(10b):11110 + 10", 5, 1},
        {0x50000033u, "Addr(10b):33", 5, 1},
        {0xC0000000u, "Wr", 4, 1},
        {0xC0000001u, "Rd", 6, 1},
        {0xB0000000u, "A", 10, 1},
        {0xB0000001u, "N", 14, 1},
        {0x90000312u, "12", 4, 1},
        {0xA00000FFu, "FF", 6, 1},
        {0x80000000u, "P", 11, 1},
        {0x10000000u, "Debug", 6, 1},
        {0x20000000u, "UNKNOWN", 0, 1},
        {0xF0000000u, "IDLE", 15, 0},
        {0x00000000u, "IDLE", 15, 0},
        {0x40000000u, "IDLE", 15, 0},
    };
    for (const Row& r : rows) {
        // Values outside the palette are planted before each call, so matching colours prove that
        // this call set them and not the previous one.
        m_ctx.textColour = 0x123456;
        m_ctx.backColour = 0x654321;
        m_ctx.colourValid = 0;
        // Neither 0 nor 1, so the check also proves that a result was returned.
        int32_t result = -1;
        EXPECT_EQ(text(r.code, &result), r.text) << std::hex << r.code;
        EXPECT_EQ(result, r.result) << std::hex << r.code;
        EXPECT_EQ(m_ctx.backColour, palette(r.colour).back) << std::hex << r.code;
        EXPECT_EQ(m_ctx.textColour, palette(r.colour).text) << std::hex << r.code;
        EXPECT_EQ(m_ctx.colourValid, 24u);
    }
}

TEST_F(I2cTexts, ValueTextsFollowRadixAndPrefixFlag) {
    m_ctx.displayRadix = VQ_RADIX_DEC;
    EXPECT_EQ(text(0xD0000050u), "Addr(7b):80");
    m_ctx.displayRadix = VQ_RADIX_BIN;
    EXPECT_EQ(text(0x90000005u), "00000101");
    m_ctx.displayRadix = VQ_RADIX_ASCII;
    EXPECT_EQ(text(0xA0000041u), "'A'");
    m_ctx.displayRadix = VQ_RADIX_HEX;
    // The flag removes the "Addr(7b):" part but keeps the split form of the 10-bit first byte.
    m_ctx.displayFlags = VQ_DISPLAY_NO_ADDRESS_PREFIX;
    EXPECT_EQ(text(0xD0000050u), "50");
    EXPECT_EQ(text(0x6000007Bu), "11110 + 11");
    // The text is appended to what the buffer holds.
    char buf[16] = "x";
    dataConv(&m_ctx, 0x90000012u, buf, sizeof buf);
    EXPECT_STREQ(buf, "x12");
    // A small buffer is never overrun.
    char tiny[5] = {};
    m_ctx.displayFlags = 0;
    dataConv(&m_ctx, 0xD0000050u, tiny, sizeof tiny);
    // Five bytes hold four characters and the terminator, so the text is cut after "Addr".
    EXPECT_STREQ(tiny, "Addr");
    EXPECT_EQ(dataConv(&m_ctx, 0xD0000050u, nullptr, 128), 0);
}

TEST_F(I2cTexts, DurationTextsInTheirUnits) {
    // With bit 8 set, a code is a length in samples and its top bits are no longer a kind. At 50
    // MHz, 600 samples are 12.00 us.
    m_ctx.settingsFlags |= 8;
    struct Row {
        int64_t rate;
        uint64_t code;
        const char* text;
    } rows[] = {
        {50000000, 600, "12.00 us"},    {200000000, 100, "500.00 ns"},         {50000000, 100000, "2.00 ms"},
        {50000000, 50000000, "1.00 s"}, {50000000, 0xFFFFFFFFu, ">= 85.90 s"},
    };
    for (const Row& r : rows) {
        m_ctx.sampleRate = r.rate;
        int32_t result = 0;
        // The largest 32-bit count stands for "this long or longer": 4294967295 / 50 MHz is 85.90
        // s, shown with ">=".
        EXPECT_EQ(text(uint32_t(r.code), &result), r.text);
        EXPECT_EQ(result, 1);
        EXPECT_EQ(m_ctx.backColour, palette(14).back);
    }
    // Starts at 1, the value the rows above returned, so the 0 below must come from the call.
    int32_t result = 1;
    EXPECT_EQ(text(0, &result), "");
    EXPECT_EQ(result, 0);
    // The IDLE gaps of duration mode stay IDLE.
    EXPECT_EQ(text(0xF0000000u, &result), "IDLE");
    EXPECT_EQ(result, 0);
}

TEST_F(I2cTexts, ReportColumnsFollowTheSettings) {
    struct Row {
        uint32_t rangeWord, optionWord;
        uint16_t flags;
        const char* columns;
    } rows[] = {
        {0x80000000u, 1, 1, "Clock,Status,Address,D0,D1,D2,D3,D4,D5,D6,D7,ASCII,Information"},
        {0x80000000u, 0x101, 1,
         "Clock,Status,Address,D0,D1,D2,D3,D4,D5,D6,D7,D8,D9,D10,D11,D12,D13,D14,D15,ASCII,Information"},
        {0x40000000u, 1, 1, "Clock,Status,Address(8b),D0,D1,D2,D3,D4,D5,D6,D7,ASCII,Information"},
        {0xA0000000u, 1, 1, "Clock,Status,Address(10b),D0,D1,D2,D3,D4,D5,D6,D7,ASCII,Information"},
        {0x60000000u, 1, 1, "Clock,Status,Address(8b),D0,D1,D2,D3,D4,D5,D6,D7,ASCII,Information"},
        {0x80000000u, 1, 1 | 8, "Clock,Duration"},
    };
    // Word 2 selects sixteen data columns with 0x100. In word 0, 0x20000000 adds "(10b)" to the
    // address heading, but 0x40000000 takes precedence and gives "(8b)" when both are set, as in
    // 0x60000000. Flag 8 replaces the whole list with the duration columns.
    for (const Row& r : rows) {
        m_ctx.settingWords[0] = int32_t(r.rangeWord);
        m_ctx.settingWords[2] = int32_t(r.optionWord);
        m_ctx.settingsFlags = r.flags;
        char buf[1024];
        // Filling the buffer with 'x' shows that the export writes from the start of the buffer
        // and terminates its text itself.
        memset(buf, 'x', sizeof buf);
        EXPECT_EQ(columns(&m_ctx, buf, sizeof buf), 1);
        EXPECT_STREQ(buf, r.columns);
    }
}

TEST_F(I2cTexts, InfoExportsAndDefaults) {
    // A raw array filled with 0xAA lets the test look at all 176 bytes, not only the named fields.
    unsigned char info[176];
    memset(info, 0xAA, sizeof info);
    ASSERT_EQ(getPluginInfo(reinterpret_cast<PluginInfo*>(info)), 1);
    PluginInfo pi;
    memcpy(&pi, info, sizeof pi);
    EXPECT_EQ(pi.size, 176u);
    EXPECT_EQ(pi.version, 0x200u);
    EXPECT_EQ(pi.flags, 0x400000DCu);
    EXPECT_EQ(pi.roleCount, 2u);
    EXPECT_EQ(pi.channelCount2, 2);
    EXPECT_STREQ(pi.name, "I2C");
    ASSERT_NE(pi.columnWidths, nullptr);
    // The bytes from 48 on must be zeroed by the plug-in; any it left untouched would still be
    // 0xAA.
    for (int i = 48; i < 176; ++i)
        ASSERT_EQ(info[i], 0) << i;
    EXPECT_EQ(getPluginInfo(nullptr), 0);

    QuickSetInfo q;
    memset(&q, 0, sizeof q);
    // A preset value that the export has to replace with its own count of 2.
    q.channelCount = 0x96940000u;
    ASSERT_EQ(quickSet(&q), 1);
    EXPECT_EQ(q.channelCount, 2u);
    EXPECT_EQ(q.level, 1600u);
    EXPECT_EQ(q.sampleRate, 50000000u);
    char name[32];
    ASSERT_EQ(displayName(name), 1);
    EXPECT_STREQ(name, "I2C");

    char ch[128];
    // The name starts with the channel assigned to the role, not the role number: role 1 on
    // channel 5 gives "5 DATA".
    m_ctx.roleChannels[1] = 5;
    ASSERT_EQ(channelName(&m_ctx, 0, ch, sizeof ch), 1);
    EXPECT_STREQ(ch, "0 CLK");
    ASSERT_EQ(channelName(&m_ctx, 1, ch, sizeof ch), 1);
    EXPECT_STREQ(ch, "5 DATA");
    EXPECT_EQ(deleteNotify(&m_ctx), 1);
    EXPECT_EQ(drawIt(&m_ctx, nullptr, nullptr, 0, 0), 1);

    // Defaults write the settings words and the role table, not the flags.
    DecodeDataSetting fresh;
    memset(&fresh, 0, sizeof fresh);
    fresh.settingsFlags = 0x10;
    // Planted in the first timeout word, which the defaults must leave alone; they write words 0
    // to 2.
    fresh.settingWords[3] = 7;
    ASSERT_EQ(defaultSettings(&fresh), 1);
    EXPECT_EQ(fresh.roleCount, 2);
    EXPECT_EQ(fresh.roleChannels[0], 0);
    EXPECT_EQ(fresh.roleChannels[1], 1);
    EXPECT_EQ(uint32_t(fresh.settingWords[0]), 0x80000000u);
    EXPECT_EQ(uint32_t(fresh.settingWords[1]), 0x0B8C0645u);
    EXPECT_EQ(fresh.settingWords[2], 1);
    EXPECT_EQ(fresh.settingWords[3], 7);
    EXPECT_EQ(fresh.settingsFlags, 0x10);
    EXPECT_EQ(fresh.dialogResult, 1);
}

TEST_F(I2cTexts, ColumnWidthsFollowTheLastDecode) {
    I2cBus bus;
    bus.start().byte(0xA0, 0).stop();
    bus.install();
    PluginInfo pi;
    // The structure is fetched once, before any decode. Its columnWidths pointer refers to a table
    // that the plug-in updates, so later decodes show through the same pointer.
    getPluginInfo(&pi);
    decode();
    // One width for each cell after Clock: status, address, eight data bytes, ASCII and
    // information. A zero ends the list.
    const uint32_t eight[] = {90, 100, 40, 40, 40, 40, 40, 40, 40, 40, 100, 150, 0};
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(pi.columnWidths[i], eight[i]) << i;
    // With sixteen data columns the 40s fill entries 2 to 17, so the last two widths and the
    // closing zero move up by eight.
    m_ctx.settingWords[2] = 0x101;
    decode();
    for (int i = 2; i < 18; ++i)
        EXPECT_EQ(pi.columnWidths[i], 40u) << i;
    EXPECT_EQ(pi.columnWidths[18], 150u);
    EXPECT_EQ(pi.columnWidths[19], 150u);
    EXPECT_EQ(pi.columnWidths[20], 0u);
}

// ---- report ----

class I2cReport : public I2cPluginTest {
protected:
    static std::string names(const std::string& header) {
        // The colour table comes first in the header, so the column names begin behind the second
        // "||", which the offset of 2 skips.
        const size_t at = header.find("||Clock,");
        return at == std::string::npos ? std::string() : header.substr(at + 2);
    }
    // The two colour-code characters of column `c` in a row.
    static std::string colourOf(const ReportRow& r, int c) { return r.colours.substr(2 + 2 * size_t(c), 2); }
};

TEST_F(I2cReport, LongWriteIsSplitIntoRowsOfEightBytes) {
    I2cBus bus;
    bus.start().byte(0xA0, 0);
    // Twenty data bytes make rows of 8, 8 and 4.
    for (int i = 0; i < 20; ++i)
        bus.byte(uint8_t(i), 0);
    bus.stop().wait(40);
    bus.install();
    const std::vector<Item> items = decode();
    const std::string h = header();
    // Colours are written as text then background: black on white first, then palette entry 0,
    // black on 3099FF.
    EXPECT_EQ(h.rfind("||000000FFFFFF0000003099FF", 0), 0u) << h;
    // The "||" and the first pair take 14 characters. Fifteen palette pairs of 12 follow, so the
    // column names begin at 194.
    EXPECT_EQ(h.find("||Clock,"), 14u + 15u * 12u);
    // The heading between D7 and Information is blank because the ASCII choice is off.
    EXPECT_EQ(names(h), "Clock,Status,Address,D0,D1,D2,D3,D4,D5,D6,D7,,Information\r\n");
    const std::vector<ReportRow> r = rows();
    ASSERT_EQ(r.size(), 3u);
    const std::vector<std::string> first = {"Start", "Wr 50", "00", "01", "02", "03",
                                            "04",    "05",    "06", "07", "",   ""};
    EXPECT_EQ(r[0].cells, first);
    EXPECT_EQ(r[0].time, items[0].pos);
    // Rows that continue a frame leave status and address blank; only the first row has them.
    EXPECT_EQ(r[1].cells[0], "");
    EXPECT_EQ(r[1].cells[1], "");
    EXPECT_EQ(r[1].cells[2], "08");
    EXPECT_EQ(r[1].cells[9], "0F");
    // Four items precede the first data byte and each data byte takes two, so byte 8 is item 20.
    EXPECT_EQ(r[1].time, items[4 + 2 * 8].pos); // data byte 8
    EXPECT_EQ(r[2].cells[2], "10");
    EXPECT_EQ(r[2].cells[5], "13");
    EXPECT_EQ(r[2].cells[6], "");
    EXPECT_EQ(r[2].cells[11], "");      // the STOP was seen
    EXPECT_EQ(colourOf(r[0], 2), "AB"); // written-data colour 4: codes 2 + 8, 3 + 8
    EXPECT_EQ(fakehost::reportPieces().back(), "<end>");
}

TEST_F(I2cReport, NackAsciiAndSixteenColumns) {
    m_ctx.settingsFlags = 1 | 2 | 16; // Show NACK, ASCII
    m_ctx.settingWords[2] = 0x101;
    I2cBus bus;
    bus.start().byte(0xA0, 1).stop();
    // 0xA2 is address 51 with the write bit. Of the data, 01 and 80 are not printable and appear
    // as dots in the ASCII cell.
    bus.start().byte(0xA2, 0).byte('H', 0).byte('i', 0).byte(0x01, 0).byte(0x80, 1).stop();
    bus.install();
    decode();
    EXPECT_EQ(
        names(header()),
        "Clock,Status,Address,D0,D1,D2,D3,D4,D5,D6,D7,D8,D9,D10,D11,D12,D13,D14,D15,ASCII,Information\r\n");
    const std::vector<ReportRow> r = rows();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].cells[1], "Wr 50*");
    EXPECT_EQ(r[1].cells[1], "Wr 51");
    EXPECT_EQ(r[1].cells[2], "48");
    EXPECT_EQ(r[1].cells[5], "80*");
    EXPECT_EQ(r[1].cells[18], "Hi..");
    // Without Show NACK no mark.
    m_ctx.settingsFlags = 1;
    // The same capture is decoded again; decode() clears the old report pieces, so row 0 comes
    // from this run.
    decode();
    EXPECT_EQ(rows()[0].cells[1], "Wr 50");
}

TEST_F(I2cReport, NoStopOnlyWhenTheFrameWasNotEndedOrRestarted) {
    I2cBus bus;
    // Ended by a repeated START: no remark.
    bus.start().byte(0xA0, 0).byte(0x01, 0).start().byte(0xA1, 0).byte(0x02, 1).stop();
    // Ended by a long SCL high phase, then a plain START: "No Stop".
    bus.start().byte(0xA0, 0).byte(0x03, 0).sda(1).sclHigh().wait(6000).start().byte(0xA0, 0).stop();
    // In the last chain SDA is raised while SCL is still low, so no STOP occurs. SCL then stays
    // high for over 6000 samples, past the 5000-sample idle limit at 1 MHz, which ends the frame
    // and makes the next START a plain one.
    bus.install();
    decode();
    const std::vector<ReportRow> r = rows();
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0].cells[0], "Start");
    EXPECT_EQ(r[0].cells[11], "");
    EXPECT_EQ(r[1].cells[0], "Repeat Start");
    EXPECT_EQ(r[1].cells[1], "Rd 50");
    EXPECT_EQ(r[1].cells[2], "02");
    EXPECT_EQ(r[2].cells[2], "03");
    EXPECT_EQ(r[2].cells[11], "No Stop");
    // Palette pair n uses colour codes 2n + 2 and 2n + 3, written as digits that go on with A for
    // 10. Pair 14 gives 30 and 31, which are U and V.
    EXPECT_EQ(colourOf(r[2], 11), "UV"); // pair 14
    EXPECT_EQ(r[3].cells[0], "Start");
}

TEST_F(I2cReport, TenBitAddressRow) {
    I2cBus bus;
    bus.start().byte(0xF4, 0).byte(0x33, 0).byte(0x44, 0).start().byte(0xF5, 0).byte(0x55, 1).stop();
    bus.install();
    decode();
    const std::vector<ReportRow> r = rows();
    ASSERT_EQ(r.size(), 2u);
    // 0xF4 is 11110 10 0: the prefix, the high address bits 2 and the write bit. With the second
    // byte 33 the address is 233.
    EXPECT_EQ(r[0].cells[1], "10b(11110) Wr  233 ");
    EXPECT_EQ(r[0].cells[2], "44"); // data starts in D0
    // After the repeated START only the first address byte is sent, so the low part 33 has to be
    // carried over from the write.
    EXPECT_EQ(r[1].cells[1], "10b(11110) Rd  233 ");
    EXPECT_EQ(r[1].cells[2], "55");
}

TEST_F(I2cReport, DurationReportListsOnlyDurations) {
    I2cBus bus;
    bus.start().bit(1).stretchLow(600).stop().wait(30).start().stretchLow(700).stop();
    bus.install();
    // At 50 MHz the stretches of 600 and 700 samples last 12 us and 14 us, while an ordinary low
    // phase of 10 samples lasts 0.20 us and is not reported.
    m_ctx.sampleRate = 50000000;
    m_ctx.settingsFlags |= 8;
    m_ctx.settingWords[3] = 10;
    m_ctx.settingWords[5] = 2;
    const std::vector<Item> items = decode();
    // Four items but two rows: the items that are not durations stay out of the report.
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(names(header()), "Clock,Duration\r\n");
    const std::vector<ReportRow> r = rows();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].cells, std::vector<std::string>{"12.00 us"});
    EXPECT_EQ(r[0].time, items[0].pos);
    EXPECT_EQ(r[1].cells, std::vector<std::string>{"14.00 us"});
    EXPECT_EQ(colourOf(r[0], 0), "UV");
}

TEST_F(I2cReport, ReportIntoANamedSectionWithoutCallback) {
    // Without a callback the plug-in writes its report to a shared memory section named after
    // reportName.
    m_ctx.reportTextCallback = nullptr;
    I2cBus bus;
    bus.start().byte(0xA0, 0).stop();
    bus.install();
    // The process id keeps test processes running at the same time from sharing a section.
    const std::string name = "/VqI2cTest" + std::to_string(getpid());
    // shm_open() takes the name with its leading slash, while reportName holds it without.
    strcpy(m_ctx.reportName, name.c_str() + 1);
    ASSERT_EQ(decode().size(), 7u);
    const int fd = shm_open(name.c_str(), O_RDONLY, 0);
    ASSERT_GE(fd, 0);
    struct stat st;
    fstat(fd, &st);
    void* p = mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_SHARED, fd, 0);
    ASSERT_NE(p, MAP_FAILED);
    // Copies up to the terminating zero, so the text outlives the unmapping below.
    const std::string textOut(static_cast<const char*>(p));
    munmap(p, size_t(st.st_size));
    close(fd);
    // A shared memory object persists until it is unlinked, even after the process ends.
    shm_unlink(name.c_str());
    EXPECT_NE(textOut.find("||Clock,Status,Address,"), std::string::npos);
    EXPECT_NE(textOut.find(",\"Start\",\"Wr 50\","), std::string::npos) << textOut;
}

} // namespace

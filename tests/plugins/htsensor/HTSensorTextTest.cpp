// The sensor's values, item texts with their colours, and report rows.
#include "HTSensorTestKit.h"

#include "engine/plugins/PluginUtil.h"

#include <cstring>

namespace {

using namespace htsensor;

// Checks how item codes become texts, colours and report cells, calling dataConv and VkHTSensor
// directly instead of through the library's exports. The first test converts single codes, each
// with a fresh context. The second generates one set of readings, decodes it again for each
// options value and compares the rows gathered by the report callback. In both, the options word
// holds the unit in its low two bits and the calculation type in the next, so 0 to 2 and 4 to 6
// are the same units on two scales, and 3 gives a value of zero with no unit.
TEST(HTSensorText, ValuesAndItemTexts) {
    struct Case {
        // The kind ORed with the 16-bit raw value. 0x028C is 652, or 65.20 in tenths; with type 4
        // the bytes are read apart, 2 + 140 / 100 = 3.40.
        uint32_t code;
        // Units are applied after the sign: 0x8065 is -10.10, and -10.10 * 1.8 + 32 = 13.82.
        uint32_t options; // unit, calculation type
        // 0x400 drops the leading label and keeps the value with its unit.
        uint32_t flags;   // display flags
        const char* text;
        // Index into the plug-in colour table, used for both the background and the text colour.
        int palette;
    } cases[] = {
        {kHumidity | 0x028C, 0, 0, "Humidity: 65.20%", 5},
        {kHumidity | 0x028C, 4, 0, "Humidity: 3.40%", 5},
        {kHumidity | 0x028C, 0, 0x400, "65.20%", 5},
        {kTemperature | 0x8065, 0, 0, "Temperature: -10.10 (degC)", 1},
        {kTemperature | 0x00FA, 1, 0, "Temperature: 77.00 (degF)", 1},
        {kTemperature | 0x0000, 2, 0, "Temperature: 273.15 (K)", 1},
        {kTemperature | 0x0123, 3, 0, "Temperature: 0.00", 1},
        {kTemperature | 0x1A05, 4, 0, "Temperature: 26.05 (degC)", 1},
        {kTemperature | 0x9A05, 4, 0x400, "-26.05 (degC)", 1},
        {kTemperature | 0x8065, 1, 0, "Temperature: 13.82 (degF)", 1},
        {kStart, 0, 0, "Start", 0},
        {kEcho, 0, 0, "Echo", 9},
        {kEnd, 0, 0, "End", 13},
        {kChecksumOk | 0xEE, 0, 0, "OK", 11},
        {kChecksumError | 0xEF, 0, 0, "Error", 14},
        {kTimingError | 0x12, 0, 0, "Time Range Error", 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        DecodeDataSetting ctx;
        int32_t abortWord = 0;
        fakehost::initContext(&ctx, &abortWord);
        writeDefaultWords(&ctx);
        ctx.settingWords[kWordOptions] = int32_t(c.options | kSettingsValid);
        ctx.displayFlags = c.flags;
        char text[64];
        strcpy(text, "stale text"); // never kept in front of the value
        ASSERT_EQ(dataConv(&ctx, c.code, text, sizeof text), 1);
        EXPECT_STREQ(text, c.text);
        EXPECT_EQ(ctx.colourValid, 24u);
        EXPECT_EQ(ctx.backColour, vqplugin::backgroundColour(c.palette));
        EXPECT_EQ(ctx.textColour, vqplugin::textColour(c.palette));
    }
    // The separator and unlisted codes have no text.
    for (uint32_t code : {uint32_t(kIdle), 0x10000000u, 0x00000000u}) {
        DecodeDataSetting ctx;
        int32_t abortWord = 0;
        fakehost::initContext(&ctx, &abortWord);
        // Set beforehand so that the 0 expected below proves dataConv cleared it and did not just
        // leave it alone.
        ctx.colourValid = 24;
        char text[64] = "";
        EXPECT_EQ(dataConv(&ctx, code, text, sizeof text), 0);
        EXPECT_EQ(ctx.colourValid, 0u);
    }
}

TEST(HTSensorText, ReportRowsPerReading) {
    if (httest::python().isEmpty())
        GTEST_SKIP() << "python3 is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Good; End Low too long; Start Low too short; checksum wrong; negative;
    // a signed zero.
    const httest::Traffic t = httest::generate(dir, R"({"rate":1000000,"readings":[{"hum":652,"temp":101},
            {"hum":652,"temp":101,"t":{"endlow":70}},
            {"hum":652,"temp":101,"t":{"startlow":500}},
            {"hum":652,"temp":101,"chk":244},
            {"hum":999,"temp":32869},
            {"hum":6661,"temp":32768}]})");
    ASSERT_TRUE(t.ok);
    // Tenths and hundredths, each unit; printf's "-0.00" for the signed zero
    // in Celsius, and thousandths rounded in Fahrenheit.
    struct Case {
        uint32_t options; // unit, calculation type
        // The first pair serves readings one and four, the second the fifth and the third the
        // sixth. 32869 is 0x8065 and 32768 is 0x8000, a sign bit with no magnitude.
        const char *humidity, *temperature, *negativeHumidity, *negative, *zeroHumidity, *zero;
    } cases[] = {
        {0, "65.20% (028Ch)", "10.10 Celsius degree (0065h)", "99.90% (03E7h)", "-10.10 Celsius degree (8065h)",
         "666.10% (1A05h)", "-0.00 Celsius degree (8000h)"},
        {1, "65.20% (028Ch)", "50.18 Fahrenheit degree (0065h)", "99.90% (03E7h)",
         "13.82 Fahrenheit degree (8065h)", "666.10% (1A05h)", "32.00 Fahrenheit degree (8000h)"},
        {2, "65.20% (028Ch)", "283.25 Kelvin degree (0065h)", "99.90% (03E7h)", "263.05 Kelvin degree (8065h)",
         "666.10% (1A05h)", "273.15 Kelvin degree (8000h)"},
        {3, "65.20% (028Ch)", "0.00  (0065h)", "99.90% (03E7h)", "0.00  (8065h)", "666.10% (1A05h)",
         "0.00  (8000h)"},
        {4, "3.40% (028Ch)", "1.01 Celsius degree (0065h)", "5.31% (03E7h)", "-1.01 Celsius degree (8065h)",
         "26.05% (1A05h)", "-0.00 Celsius degree (8000h)"},
        {5, "3.40% (028Ch)", "33.82 Fahrenheit degree (0065h)", "5.31% (03E7h)",
         "30.18 Fahrenheit degree (8065h)", "26.05% (1A05h)", "32.00 Fahrenheit degree (8000h)"},
        {6, "3.40% (028Ch)", "274.16 Kelvin degree (0065h)", "5.31% (03E7h)", "272.14 Kelvin degree (8065h)",
         "26.05% (1A05h)", "273.15 Kelvin degree (8000h)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        httest::install(t);
        DecodeDataSetting ctx;
        int32_t abortWord = 0;
        // The options go in with kSettingsValid, so the decode keeps them and does not fall back
        // to the defaults.
        httest::initHtContext(&ctx, &abortWord, 1000000, kSettingsValid | c.options);
        ctx.reportTextCallback = fakehost::reportText;
        strcpy(ctx.reportName, "HTTEST");
        fakehost::reportPieces().clear();
        VkHTSensor d;
        // Six readings of seven items and one more. The options change only how values are shown,
        // so the count holds for each case, timing errors included.
        ASSERT_EQ(d.analysis(&ctx), 43);
        const std::vector<std::string> lines = fakehost::reportLines();
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines[0].find("Humidity(RH)"), std::string::npos);
        const std::vector<fakehost::ReportRow> rows = fakehost::takeReportRows();
        // A reading with a timing error still gets its row.
        ASSERT_EQ(rows.size(), 6u);
        EXPECT_EQ(rows[0].time, t.mark("start", 0));
        // The checksum is the low byte of the sum of the four data bytes: 02 + 8C + 00 + 65 = F3.
        EXPECT_EQ(rows[0].cells, (std::vector<std::string>{c.humidity, c.temperature, "OK: (F3h)"}));
        // One colour pair for each cell. Pair 3 goes with error texts, here and in the rows below,
        // and pair 4 with empty cells.
        EXPECT_EQ(rows[0].pairs, (std::vector<int>{0, 1, 2}));
        // A timing error anywhere empties the row but for the humidity column.
        for (int r : {1, 2}) {
            EXPECT_EQ(rows[size_t(r)].time, t.mark("start", size_t(r)));
            EXPECT_EQ(rows[size_t(r)].cells, (std::vector<std::string>{"Time Range Error", "", ""}));
            EXPECT_EQ(rows[size_t(r)].pairs, (std::vector<int>{3, 4, 4}));
        }
        // Unlike a timing error, a wrong checksum leaves the values in the row. The cell shows the
        // received F4, not the computed F3.
        EXPECT_EQ(rows[3].cells, (std::vector<std::string>{c.humidity, c.temperature, "Error: (F4h)"}));
        EXPECT_EQ(rows[3].pairs, (std::vector<int>{0, 1, 3}));
        // 03 + E7 + 80 + 65 is 1CF, of which CF remains.
        EXPECT_EQ(rows[4].cells, (std::vector<std::string>{c.negativeHumidity, c.negative, "OK: (CFh)"}));
        EXPECT_EQ(rows[5].cells, (std::vector<std::string>{c.zeroHumidity, c.zero, "OK: (9Fh)"}));
    }
}

} // namespace

// Records crossing the plug-in boundary, checked byte by byte against the
// offsets and widths the host and plug-ins agree on (sizes and offsets are
// also asserted at compile time in the header).
#include "engine/plugins/PluginInterface.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Fills plug-in records through their member names, then reads the raw bytes back at fixed offsets
// and compares them as hex text, so a member that moves or changes width shows up as a mismatch.
// The expected strings are in memory order, which is little-endian: a size of 1952 (0x7A0) reads
// a0070000. bytesAt copies the bytes without knowing the record's size, so the caller keeps offset
// plus width inside it.
QByteArray bytesAt(const void* record, int offset, int width) {
    return QByteArray(static_cast<const char*>(record) + offset, width);
}

TEST(PluginInterface, DecodeDataSettingFieldsLandOnTheirBytes) {
    static DecodeDataSetting ctx; // zero
    ctx.size = VQ_DECODE_DATA_SETTING_SIZE;
    ctx.channelCount = 32;
    // Eight different byte values make a swapped or shifted byte visible.
    ctx.sampleCount = 0x0102030405060708;
    // Found at offset 144 with eight-byte entries, so entry 0 lies at 144 - 6 * 8 = 96.
    ctx.PositionTable[6] = 0x1122334455667788;
    ctx.displayFlags = VQ_DISPLAY_UTF8_TEXT | VQ_DISPLAY_PLUGIN_DRAWS;
    // A negative value checks the full width: -2 must give fe and then seven ff bytes.
    ctx.captureEnd = -2;
    ctx.dialogResult = VQ_DIALOG_CANCELLED;
    ctx.sampleRate = 50000000;
    strcpy(ctx.reportName, "TMP0000ABCD_VqI2C64.so");
    ctx.textColour = 0x00332211;
    ctx.settingsFlags = 0x8001;
    ctx.roleChannels[1] = 7;
    ctx.settingWords[31] = -1;
    ctx.progress = 1000;
    struct Case {
        int offset, width;
        const char* hex;
    } cases[] = {
        {0, 4, "a0070000"},
        {80, 4, "20000000"},
        {88, 8, "0807060504030201"},
        {144, 8, "8877665544332211"},
        {156, 4, "00800200"},
        {192, 8, "feffffffffffffff"},
        {248, 4, "02000000"},
        {256, 8, "80f0fa0200000000"},
        {264, 4, "544d5030"},
        {324, 4, "11223300"},
        {404, 2, "0180"},
        {412, 4, "07000000"},
        {1812, 4, "ffffffff"},
        {1848, 4, "e8030000"},
    };
    // EXPECT rather than ASSERT, so one run lists all the offsets that disagree.
    for (const Case& c : cases)
        EXPECT_EQ(bytesAt(&ctx, c.offset, c.width).toHex(), QByteArray(c.hex)) << "offset " << c.offset;
}

TEST(PluginInterface, SmallRecordsMatchTheirLayouts) {
    QuickSetInfo q{};
    q.channelCount = 2;
    q.level = 1600;
    q.sampleRate = 50000000;
    q.extCount = 1;
    strcpy(q.extNames[0], "SPEED");
    // One compare over the first 32 bytes covers the gaps too: extNames starts at 24, and SPEED is
    // padded with zeros to byte 32.
    EXPECT_EQ(
        QByteArray(reinterpret_cast<const char*>(&q), 32).toHex(),
        sxatest::hexBytes("02000000 40060000 80f0fa0200000000 01000000 00000000 5350454544000000").toHex());

    ChannelLabelTable table{};
    table.rows[0].channel = 3;
    strcpy(table.rows[0].name, "SDA");
    table.rows[0].kind = VQ_LABEL_BUS_LAST;
    const unsigned char* row = reinterpret_cast<const unsigned char*>(&table);
    EXPECT_EQ(bytesAt(row, 0, 4).toHex(), QByteArray("03000000"));
    EXPECT_EQ(bytesAt(row, 12, 4).toHex(), QByteArray("53444100"));
    EXPECT_EQ(bytesAt(row, 88, 4).toHex(), QByteArray("0f270000"));
    EXPECT_EQ(bytesAt(row, 112, 4).toHex(), QByteArray("00000000")); // second row

    CaptureTimeInfo t{};
    // 20000 ps is the period of a 50 MHz sample rate; 0x4E20 is stored as 204e.
    t.psPerSample = 20000;
    t.lastPosition = 5;
    EXPECT_EQ(bytesAt(&t, 16, 8).toHex(), QByteArray("204e000000000000"));
    EXPECT_EQ(bytesAt(&t, 88, 8).toHex(), QByteArray("0500000000000000"));
}

} // namespace

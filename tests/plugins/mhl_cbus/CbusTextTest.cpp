// The CBUS plug-in's item texts and colours through its DataConv export (one
// table), the channel label, the report columns, the column widths after a
// decode and the default settings.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "tests/common/TestSupport.h"
#include "tests/plugins/PluginLibraryTest.h"
#include "tests/engine/plugins/FakeHost.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Checks what the plug-in's exports write into buffers and contexts supplied by the caller. SetUp
// gives each colour role its own palette index in settingWords[1], one hex digit per role from the
// lowest up, so an item painted with another role's colour cannot pass. The text tests share the
// dataConv pointer; the last test looks up the remaining exports itself and sets the context up
// again before it decodes.
class CbusText : public PluginLibraryTest {
protected:
    CbusText() : PluginLibraryTest("VqCBUS64.so") {}
    void SetUp() override {
        PluginLibraryTest::SetUp();
        if (HasFatalFailure())
            return;
        dataConv = m_lib.fn<PFN_DataConv>("DataConv");
        ASSERT_TRUE(dataConv);
        // SYNC 8, header 1, cPacket 2, dPacket 3, values 4, parity 5, ACK 6, arbitration 7.
        m_ctx.settingWords[1] = int32_t(0x76543218);
    }
    PFN_DataConv dataConv = nullptr;
};

// Runs DataConv over one table of item codes. The low byte carries the value and the upper bits
// choose the wording: 0x25F00044 is key 44 pressed, and 0x25F000C4, the same key with bit 7 set,
// is its release. A reserved key prints the whole byte, so a released 0x8E reads 8E and not 0E.
TEST_F(CbusText, TextsAndColours) {
    struct Case {
        const char* name;
        // The radix applies to the printed digits: 0x41 becomes 65 under VQ_RADIX_DEC, which one
        // row uses.
        uint32_t code, radix;
        const char* text;
        // A palette index, not a colour value. It is a digit of settingWords[1] for the known
        // kinds, and 14 for parity errors and unknown codes, an index that no digit of that word
        // holds.
        int colour;
    } cases[] = {
        {"discovery", 0x00020000u, VQ_RADIX_HEX, "Discovery Pulse", 7},
        {"wake", 0x00040000u, VQ_RADIX_HEX, "Wake Pulse", 7},
        {"arbitration by the sink", 0x00080000u, VQ_RADIX_HEX, "ARB_SINK", 7},
        {"arbitration by the source", 0x00100000u, VQ_RADIX_HEX, "ARB_SRC", 7},
        {"NACK", 0x00200000u, VQ_RADIX_HEX, "NACK", 6},
        {"parity error: palette 14", 0x00400001u, VQ_RADIX_HEX, "P: Error", 14},
        {"ACK", 0x01000000u, VQ_RADIX_HEX, "ACK", 6},
        {"parity correct", 0x02000001u, VQ_RADIX_HEX, "P: OK", 5},
        {"data packet", 0x04000000u, VQ_RADIX_HEX, "dPacket", 3},
        {"control packet", 0x04000001u, VQ_RADIX_HEX, "cPacket", 2},
        {"header DDC", 0x08000000u, VQ_RADIX_HEX, "DDC(00)", 1},
        {"header reserved", 0x08000003u, VQ_RADIX_HEX, "Reserved(03)", 1},
        {"SYNC", 0x10000000u, VQ_RADIX_HEX, "SYNC", 8},
        {"unknown", 0x40000000u, VQ_RADIX_HEX, "unknown", 14},
        {"raw SOF", 0x20000030u, VQ_RADIX_HEX, "SOF(30)", 4},
        {"raw GET_SC3_ERRORCODE", 0x2000006Du, VQ_RADIX_HEX, "GET_SC3_ERRORCODE(6D)", 4},
        {"raw control byte without a name: the digits", 0x20000047u, VQ_RADIX_HEX, "47", 4},
        {"raw data, decimal", 0x29000041u, VQ_RADIX_DEC, "Data: 65", 4},
        {"read SOF", 0x2D000030u, VQ_RADIX_HEX, "Read SOF(30)", 4},
        {"segment read SOF", 0x2F000030u, VQ_RADIX_HEX, "Segment Read SOF(30)", 4},
        {"DDC address", 0x2B0000A0u, VQ_RADIX_HEX, "Address: A0", 4},
        {"offset out of range", 0x26000045u, VQ_RADIX_HEX, "Offset: 45", 4},
        {"segment value", 0x28000001u, VQ_RADIX_HEX, "Segval: 01", 4},
        {"MSC EOF", 0x10E00032u, VQ_RADIX_HEX, "EOF(32)", 4},
        {"reserved MSC command", 0x10D00069u, VQ_RADIX_HEX, "Reserved: 69", 4},
        {"SET_INT", 0x1B000060u, VQ_RADIX_HEX, "SET_INT(60)", 4},
        {"RAPK sub-command", 0x20F00021u, VQ_RADIX_HEX, "RAPK(21)", 4},
        {"MSGE status 1", 0x20B00001u, VQ_RADIX_HEX, "Invalid Sub-command(01)", 4},
        {"MSGE status above 1", 0x20B00005u, VQ_RADIX_HEX, "Status: 05", 4},
        {"RCPE status 2", 0x20A00002u, VQ_RADIX_HEX, "Responder busy(02)", 4},
        {"RAP action CONTENT_OFF", 0x20900011u, VQ_RADIX_HEX, "CONTENT_OFF(11)", 4},
        {"RAP action other", 0x20900005u, VQ_RADIX_HEX, "Action code(05)", 4},
        {"RAPK status above 3", 0x20800009u, VQ_RADIX_HEX, "Error code: 09", 4},
        {"UCPE status 1", 0x20700001u, VQ_RADIX_HEX, "Ineffective Key code(01)", 4},
        {"error code 0x10", 0x27000010u, VQ_RADIX_HEX, "Bad offset(10)", 4},
        {"error code 0x00", 0x27000000u, VQ_RADIX_HEX, "No Err(00)", 4},
        {"key pressed", 0x25F00044u, VQ_RADIX_HEX, "Press Play(44)", 4},
        {"key released", 0x25F000C4u, VQ_RADIX_HEX, "Release Play(C4)", 4},
        {"key with a parenthesis in its name", 0x25F00071u, VQ_RADIX_HEX, "Press F1(Blue)(71)", 4},
        {"reserved key", 0x25F0007Fu, VQ_RADIX_HEX, "Press Reserved: 7F", 4},
        {"reserved key released", 0x25F0008Eu, VQ_RADIX_HEX, "Release Reserved: 8E", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_ctx.displayRadix = c.radix;
        char text[96];
        // Non-zero filler, so the terminator that EXPECT_STREQ depends on has to come from
        // dataConv and not from a buffer that happened to be zero.
        memset(text, 'x', sizeof text);
        EXPECT_EQ(1, dataConv(&m_ctx, c.code, text, sizeof text));
        EXPECT_STREQ(c.text, text);
        // Every row gets a colour and so the same 24; the idle code, which gets none, is expected
        // to give 0.
        EXPECT_EQ(24u, m_ctx.colourValid);
        // The expected colours go through the vqplugin helpers, so the check is that the right
        // index was chosen.
        EXPECT_EQ(vqplugin::textColour(c.colour), m_ctx.textColour);
        EXPECT_EQ(vqplugin::backgroundColour(c.colour), m_ctx.backColour);
    }
}

// Separates two special outcomes: idle returns 0 but still writes its text, while a code that
// matches no kind returns 1, sets the colours and leaves the buffer alone. The table's 0x40000000
// differs from both, since it prints the word unknown.
TEST_F(CbusText, IdleAndUnknownCodes) {
    char text[32] = "before";
    EXPECT_EQ(0, dataConv(&m_ctx, 0x00010000u, text, sizeof text));
    EXPECT_STREQ("Idle", text);
    EXPECT_EQ(0u, m_ctx.colourValid);
    // A code of no kind: palette 14, the text left as it was.
    strcpy(text, "before");
    EXPECT_EQ(1, dataConv(&m_ctx, 0x30000000u, text, sizeof text));
    EXPECT_STREQ("before", text);
    EXPECT_EQ(vqplugin::textColour(14), m_ctx.textColour);
}

TEST_F(CbusText, ChannelColumnsWidthsAndDefaults) {
    auto channelName = m_lib.fn<PFN_ChannelName>("ChannelName");
    auto columns = m_lib.fn<PFN_GetReportColumnStr>("GetReportColumnStr");
    auto defaults = m_lib.fn<PFN_DefaultSettings>("DefaultSettings");
    auto info = m_lib.fn<PFN_GetPluginInfo>("GetPluginInfo");
    auto analysis = m_lib.fn<PFN_Analysis>("Analysis");
    ASSERT_TRUE(channelName && columns && defaults && info && analysis);
    char text[128];
    m_ctx.roleChannels[0] = 3;
    EXPECT_TRUE(channelName(&m_ctx, 0, text, sizeof text));
    EXPECT_STREQ("3 MHL-CBUS", text);
    EXPECT_EQ(1, columns(&m_ctx, text, sizeof text));
    EXPECT_STREQ("Clock,Header,Ctrl,SRC Packet,SINK Packet,Information", text);

    DecodeDataSetting d;
    // Filling with 0x5A makes a field that DefaultSettings fails to write show up as garbage
    // instead of passing as a lucky 0.
    memset(&d, 0x5A, sizeof d);
    EXPECT_EQ(1, defaults(&d));
    EXPECT_EQ(1, d.settingsFlags);
    EXPECT_EQ(1, d.roleCount);
    EXPECT_EQ(0, d.roleChannels[0]);
    EXPECT_EQ(0, d.settingWords[0]);
    // From the lowest digit, SYNC to ACK get 0 to 6, and arbitration at the top gets 0 again.
    EXPECT_EQ(0x06543210, d.settingWords[1]);
    EXPECT_EQ(0, d.settingWords[2]);
    EXPECT_EQ(1, d.dialogResult);

    PluginInfo pi{};
    ASSERT_EQ(1, info(&pi));
    // Only the pointer is taken here. The widths behind it are read after the decode below, so the
    // array must outlive this call.
    ASSERT_TRUE(pi.columnWidths);
    // Filled by the first decode that finds items.
    fakehost::capture().changes = {{0, 0}, {10000000, 1}, {10000050, 0}, {10000200, 1}};
    fakehost::capture().tail = 10001000;
    fakehost::initContext(&m_ctx, &m_abort);
    ASSERT_GE(analysis(&m_ctx), 1);
    // Six widths, as many as the comma-separated column titles checked above.
    const uint32_t want[6] = {80, 100, 200, 200, 200, 0};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(want[i], pi.columnWidths[i]) << i;
}

} // namespace

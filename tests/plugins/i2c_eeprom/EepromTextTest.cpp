// The I2C EEPROM plug-in's identity and item texts through its exports:
// GetPluginInfo byte for byte, DefaultSettings, ChannelName, the export list,
// DataConv as one table, and the column texts of each layout.
#include "EepromPlugin.h"
#include "engine/plugins/PluginUtil.h"

#include <cstring>

using namespace eepromtest;

namespace {

class EepromText : public EepromPluginTest {};

// Checks the plug-in's fixed answers, those that need no capture: exported names, the info block,
// the default settings and the channel names.
TEST_F(EepromText, InfoDefaultsAndExports) {
    for (const char* name :
         {"GetPluginInfo", "SetMsgInfo", "DefaultSettings", "ConfigDialog", "Analysis", "DataConv",
          "ChannelName", "GetReportColumnStr", "DrawIt", "DeleteNotify", "SearchPattern"})
        EXPECT_NE(m_lib.resolve(name), nullptr) << name;
    for (const char* name : {"GetQuickSetInfo", "GetDisplayName", "DrawItQ"})
        EXPECT_EQ(m_lib.resolve(name), nullptr) << name << ": the host's fall-back applies";

    // Filled with a non-zero pattern, so a byte that GetPluginInfo leaves unwritten fails the zero
    // checks below.
    unsigned char bytes[176];
    memset(bytes, 0xAA, sizeof bytes);
    ASSERT_EQ(getPluginInfo(reinterpret_cast<PluginInfo*>(bytes)), 1);
    // Five little-endian 32-bit values; the first, 176, equals the size of the buffer.
    const unsigned char head[] = {176, 0, 0, 0, 0x00, 0x02, 0, 0, 0x9C, 0, 0, 0x40, 2, 0, 0, 0, 64, 0, 0, 0};
    EXPECT_EQ(memcmp(bytes, head, sizeof head), 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes + 20), "I2C(EEPROM)");
    // The name takes 11 characters from byte 20; its terminator and the rest up to byte 39 must be
    // zero.
    for (int i = 20 + 11; i < 40; ++i)
        EXPECT_EQ(bytes[i], 0) << i;
    // Bytes 40 to 47 are in neither loop, as the block also carries a pointer, whose value is not
    // fixed; it is only checked for null through the struct.
    for (int i = 48; i < 176; ++i)
        ASSERT_EQ(bytes[i], 0) << i;
    PluginInfo info;
    memcpy(&info, bytes, sizeof info);
    ASSERT_NE(info.columnWidths, nullptr);
    EXPECT_EQ(getPluginInfo(nullptr), 0);

    // Every field checked after the call first gets a value other than its default, so a default
    // that was never written shows up.
    memset(&m_ctx.settingWords, 0x55, sizeof m_ctx.settingWords);
    m_ctx.settingsFlags = 0xFFFF;
    m_ctx.roleChannels[0] = m_ctx.roleChannels[1] = 7;
    m_ctx.dialogResult = 0;
    EXPECT_EQ(defaultSettings(&m_ctx), 1);
    EXPECT_EQ(m_ctx.roleCount, 2);
    EXPECT_EQ(m_ctx.settingsFlags, 0);
    EXPECT_EQ(m_ctx.roleChannels[0], 0);
    EXPECT_EQ(m_ctx.roleChannels[1], 1);
    EXPECT_EQ(m_ctx.settingWords[0], 0);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[1]), 0x98543216u);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[2]), 0x16DCABu);
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_ACCEPTED);

    char name[32];
    // The channels differ from the role numbers 0 and 1, so the texts prove that the number comes
    // from roleChannels and the name from the role.
    m_ctx.roleChannels[0] = 3;
    m_ctx.roleChannels[1] = 12;
    ASSERT_EQ(channelName(&m_ctx, 0, name, sizeof name), 1);
    EXPECT_STREQ(name, "3 SCL");
    ASSERT_EQ(channelName(&m_ctx, 1, name, sizeof name), 1);
    EXPECT_STREQ(name, "12 SDA");
    EXPECT_EQ(deleteNotify(&m_ctx), 1);
    EXPECT_EQ(drawIt(&m_ctx, nullptr, nullptr, 0, 0), 1);
}

// One DataConv call: the item code, the context fields it depends on, and the text and colour
// expected back.
struct EepromTextCase {
    uint32_t code;
    uint32_t flags; // settings flags (the width index for the high address byte)
    uint32_t radix; // display radix
    bool noPrefix;  // display flag 0x400
    const char* text;
    int colour; // palette index; -1: idle, nothing set
};

TEST_F(EepromText, DataConvTexts) {
    // Palette indexes of the defaults: Start 6, Control 1, Address 2, Read 3, Write 4,
    // ACK 5, NACK 8, Chip 9, Output Enable 11, Device ID 10, Command Select 12, Data 13, Stop 6.
    const uint32_t f = kOk | kControl | kWidth8;
    // Several cases fix a mask or an exception. A chip select keeps three bits, so 0xFF reads 7.
    // The high address byte keeps one bit more than the width index: index 3 turns 0xFF into 0F,
    // index 4 into 1F, and from 7 on the whole byte stays. The no-prefix flag strips most
    // headings, but "Addr(7b)" and "Command Select" keep theirs. Data in the ASCII radix still
    // reads as hex. Code 0x400 has no text, yet it returns 1 and sets colour 0.
    const EepromTextCase cases[] = {
        {S, f, VQ_RADIX_HEX, false, "S", 6},
        {Sr, f, VQ_RADIX_HEX, false, "Sr", 6},
        {cc(5), f, VQ_RADIX_HEX, false, "Control Code: 5", 1},
        {cc(0xA), f, VQ_RADIX_DEC, true, "10", 1},
        {cs(2), f, VQ_RADIX_BIN, false, "Chip Select: 010", 9},
        {cs(0xFF), f, VQ_RADIX_HEX, true, "7", 9},
        {a7(0x52), f, VQ_RADIX_HEX, false, "Addr(7b): 52", 1},
        {a7(0x52), f, VQ_RADIX_HEX, true, "Addr(7b): 52", 1},
        {rd8(0xA5), f, VQ_RADIX_HEX, false, "Rd(8b): A5", 1},
        {wr8(0xA4), f, VQ_RADIX_HEX, true, "A4", 1},
        {Rd, f, VQ_RADIX_HEX, false, "Rd", 3},
        {Wr, f, VQ_RADIX_HEX, false, "Wr", 4},
        {A, f, VQ_RADIX_HEX, false, "A", 5},
        {N, f, VQ_RADIX_HEX, false, "N", 8},
        {oe(1), f, VQ_RADIX_HEX, false, "OE: 1", 11},
        {cmd(0), f, VQ_RADIX_HEX, false, "Command Select: Set Write Protection Fuse", 12},
        {cmd(1), f, VQ_RADIX_HEX, false, "Command Select: Read", 12},
        {cmd(2), f, VQ_RADIX_HEX, false, "Command Select: Write", 12},
        {cmd(3), f, VQ_RADIX_HEX, false, "Command Select: 03", 12},
        {cmd(4), f, VQ_RADIX_HEX, false, "Command Select: Assign Addr", 12},
        {cmd(6), f, VQ_RADIX_HEX, true, "Command Select: Clear Addr", 12},
        {id(0x5A), f, VQ_RADIX_HEX, false, "Device ID: 5A", 10},
        {wa(0x12), f, VQ_RADIX_DEC, false, "Word Address: 18", 2},
        {hi(0xFF), kOk | kControl | kWidth12, VQ_RADIX_HEX, false, "Address(Hi): 0F", 2},
        {hi(0xFF), kOk | kControl | 4, VQ_RADIX_HEX, false, "Address(Hi): 1F", 2},
        {hi(0xFF), kOk | kControl | kWidth16, VQ_RADIX_HEX, true, "Address(Hi): FF", 2},
        {hi(0xFF), kOk | kControl | 0xF, VQ_RADIX_HEX, false, "Address(Hi): FF", 2},
        {lo(0x23), f, VQ_RADIX_HEX, false, "Address(Lo): 23", 2},
        {lo(0x23), f, VQ_RADIX_HEX, true, "23", 2},
        {dat(0x41), f, VQ_RADIX_ASCII, false, "Data: 41", 13},
        {dat(0x41), f, VQ_RADIX_OCT, false, "Data: 101", 13},
        {P, f, VQ_RADIX_HEX, false, "P", 6},
        {0x00040000u, f, VQ_RADIX_HEX, false, "P", 6},
        {U, f, VQ_RADIX_HEX, false, "Unknown", 14},
        {U, f, VQ_RADIX_HEX, true, "U", 14},
        {0x00000400u, f, VQ_RADIX_HEX, false, "", 0},
        {IDLE, f, VQ_RADIX_HEX, false, "", -1},
    };
    for (const EepromTextCase& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.code << " radix " << c.radix);
        m_ctx.settingsFlags = uint16_t(c.flags);
        m_ctx.displayRadix = c.radix;
        m_ctx.displayFlags = c.noPrefix ? VQ_DISPLAY_NO_ADDRESS_PREFIX : 0;
        // Reset for each case, so colours left by the case before cannot pass for this one's, and
        // the idle item can be seen to leave them alone.
        m_ctx.colourValid = 0;
        m_ctx.textColour = m_ctx.backColour = 0xDEAD;
        int32_t result = -1;
        // This call also fills `result`, which the checks below depend on.
        EXPECT_EQ(text(c.code, &result), c.text);
        if (c.colour < 0) {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(m_ctx.colourValid, 0u);
            EXPECT_EQ(m_ctx.backColour, 0xDEADu);
        } else {
            EXPECT_EQ(result, 1);
            EXPECT_EQ(m_ctx.colourValid, 24u);
            EXPECT_EQ(m_ctx.backColour, vqplugin::backgroundColour(c.colour));
            EXPECT_EQ(m_ctx.textColour, vqplugin::textColour(c.colour));
        }
    }
    // The first code of a list, and no text for an empty one or no room.
    m_ctx.displayRadix = VQ_RADIX_HEX;
    // With this flag the value passed to DataConv is the address of a code list, not an item code.
    m_ctx.displayFlags = VQ_DISPLAY_CODE_LIST;
    DataConvCodeList list{};
    list.count = 2;
    list.codes[0] = id(0x01);
    list.codes[1] = S;
    char buf[64];
    EXPECT_EQ(dataConv(&m_ctx, uint64_t(uintptr_t(&list)), buf, sizeof buf), 1);
    EXPECT_STREQ(buf, "Device ID: 01");
    // The codes are still in the array; the count alone decides that the list is empty.
    list.count = 0;
    EXPECT_EQ(dataConv(&m_ctx, uint64_t(uintptr_t(&list)), buf, sizeof buf), 0);
    m_ctx.displayFlags = 0;
    EXPECT_EQ(dataConv(&m_ctx, S, buf, 0), 0);
    EXPECT_EQ(dataConv(nullptr, S, buf, sizeof buf), 0);
    // Room for five characters and the terminator: "Data: 41" is cut to "Data:" and the call still
    // returns 1.
    char tight[6];
    EXPECT_EQ(dataConv(&m_ctx, dat(0x41), tight, sizeof tight), 1);
    EXPECT_STREQ(tight, "Data:");
}

// The header text follows the settings flags alone; no capture is decoded. Width index 2 gives one
// address column, 3 and 7 give a high and a low one. The kLcs layout has its own columns and a
// closing "Information".
TEST_F(EepromText, ColumnTextsPerLayout) {
    // Starts with a comma so that it can be appended to each layout's own columns.
    const std::string data = ",D0,D1,D2,D3,D4,D5,D6,D7,D8,D9,D10,D11,D12,D13,D14,D15,ASCII";
    const struct {
        uint32_t flags;
        std::string columns;
    } cases[] = {
        {kOk | kControl | kWidth8, "Clock,Control Code,Chip Select,Read/Write,Word Address" + data},
        {kOk | kControl | kWidth16,
         "Clock,Control Code,Chip Select,Read/Write,High Address,Low Address" + data},
        {kOk | kControl | kLcs | kWidth8,
         "Clock,Control Code,Output Enable,Command Select,Device ID,Address" + data + ",Information"},
        {kOk | kSeven | kWidth8, "Clock,Slave Address(7b),Read/Write,Word Address" + data},
        {kOk | kEight | kWidth12, "Clock,Slave Address(8b),Read/Write,High Address,Low Address" + data},
        {kSeven, "Clock,Control Code,Chip Select,Read/Write,Word Address" + data}, // never stored
    };
    // The last case has kSeven without the kOk bits and gets the control code layout, so the
    // address style counts only along with those bits.
    for (const auto& c : cases) {
        m_ctx.settingsFlags = uint16_t(c.flags);
        char text[512];
        ASSERT_EQ(columns(&m_ctx, text, sizeof text), 1);
        EXPECT_EQ(std::string(text), c.columns) << std::hex << c.flags;
    }
}

} // namespace

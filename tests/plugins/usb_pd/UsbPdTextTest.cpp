// The USB PD item texts and colours as one table of codes, and the exports
// the host reads before any decode, from the plug-in loaded as it loads it.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "plugins/usb_pd/UsbPdCodes.h"
#include "plugins/usb_pd/UsbPdSettings.h"
#include "tests/engine/plugins/FakeHost.h"
#include "tests/plugins/PluginLibraryTest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Colour roles 0..6 on palette indexes 1..7, so that a role's index shows.
constexpr uint32_t kPdTextColours = 0x7654321;

} // namespace

// Each row feeds one code, or a list of codes, to dataConv on a fresh context and checks the
// return value, the text and the colours. The palette indexes 1 to 7 come from the role colours
// set below, where role r holds r + 1, so a header at index 3 shows role 2. Indexes 0, 8 and 14
// can't come from that word.
TEST(UsbPdText, CodesBecomeTextsAndColours) {
    struct Case {
        const char* name;
        uint32_t code;
        // 0 passes the bare code as the argument. The rows with a count also set
        // VQ_DISPLAY_CODE_LIST, which has to agree with the kind of argument passed.
        int count; // >0: the codes at one position, code and then `second`
        // Supplies the upper 16 bits when two halves make one value: 0x04001234 followed by
        // 0x0403ABCD reads as ABCD1234.
        uint32_t second;
        uint32_t flags, radix;
        bool show5b;
        const char* text;
        int result;
        // Any other value is a palette index, checked for both the text and the background colour.
        int index; // -1: the colours stay as they were
    } cases[] = {
        {"Hard Reset is palette 8 whatever the SOP colour", 0x10000005, 0, 0, 0, 0, false, "Hard Reset", 1,
         8},
        {"Cable Reset too", 0x10000006, 0, 0, 0, 0, false, "Cable Reset", 1, 8},
        {"SOP'' in the SOP colour", 0x10000002, 0, 0, 0, 0, false, "SOP''", 1, 2},
        {"preamble", 0x20000000, 0, 0, 0, 0, false, "Preamble", 1, 1},
        {"EOP", 0x01000000, 0, 0, 0, 0, false, "EOP", 1, 2},
        {"idle gives no text and keeps the colours", 0x40000000, 0, 0, 0, 0, false, "Idle", 0, -1},
        {"unknown", 0x80000000, 0, 0, 0, 0, false, "Unknown", 1, 14},
        {"header", 0x08002161, 0, 0, 0, 0, false, "Header (2161)", 1, 3},
        {"header in decimal", 0x08002161, 0, 0, 0, VQ_RADIX_DEC, false, "Header (8545)", 1, 3},
        {"ASCII shows hexadecimal", 0x08002161, 0, 0, 0, VQ_RADIX_ASCII, false, "Header (2161)", 1, 3},
        {"extended header", 0x00408005, 0, 0, 0, 0, false, "Extended Header (8005)", 1, 6},
        {"a data object from its two halves", 0x04001234, 2, 0x0403ABCD, VQ_DISPLAY_CODE_LIST, 0, false,
         "Data (ABCD1234)", 1, 4},
        {"the same in 5b symbols without the name", 0x04001234, 2, 0x0403ABCD,
         VQ_DISPLAY_CODE_LIST | VQ_DISPLAY_NO_ADDRESS_PREFIX, 0, true, "16 17 1A 1B 09 14 15 0A", 1, 4},
        {"a header in 5b symbols", 0x08000041, 0, 0, 0, 0, true, "Header (1E 1E 0A 09)", 1, 3},
        {"a byte in 5b symbols", 0x0020003C, 0, 0, 0, 0, true, "Data (15 1A)", 1, 4},
        {"a lone code of a list", 0x02006CBB, 1, 0, VQ_DISPLAY_CODE_LIST, 0, false, "CRC (02006CBB)", 1, 5},
        {"a CRC that failed, both halves", 0x00806CBB, 2, 0x0081A8BB, VQ_DISPLAY_CODE_LIST, 0, false,
         "InValid CRC (A8BB6CBB)", 1, 14},
        {"a payload byte", 0x00200042, 0, 0, 0, 0, false, "Data (42)", 1, 4},
        {"a padding byte in role 6's colour", 0x00100042, 0, 0, 0, 0, false, "Padding (42)", 1, 7},
        {"no known kind: no text, palette 0", 0x00000007, 0, 0, 0, 0, false, "", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DecodeDataSetting ctx;
        int32_t abortWord = 0;
        fakehost::initContext(&ctx, &abortWord);
        // One hexadecimal digit per role, lowest digit first: role 0 gets 1 and role 6 gets 7, the
        // colour the padding row expects.
        ctx.settingWords[usb_pd::kWordColours] = int32_t(kPdTextColours);
        // The settings object is a temporary, and dataConv is handed only the context, so the
        // option has to reach it through ctx.
        usb_pd::UsbPdSettings(&ctx).setOption(usb_pd::kOptionShow5b, c.show5b);
        ctx.displayFlags = c.flags;
        ctx.displayRadix = c.radix;
        // A marker value that no row expects as a colour. With colourValid at 0 it proves that the
        // idle row leaves both fields untouched.
        ctx.textColour = 0x12345678;
        ctx.colourValid = 0;
        DataConvCodeList list;
        memset(&list, 0, sizeof list);
        list.count = c.count;
        list.codes[0] = c.code;
        list.codes[1] = c.second;
        // The argument is either the code itself or the address of the list, which must stay alive
        // until dataConv returns.
        const uint64_t argument = c.count ? uint64_t(uintptr_t(&list)) : c.code;
        char text[64] = "";
        // Result and text are checked separately: idle returns 0, yet "Idle" is still expected in
        // the buffer.
        EXPECT_EQ(usb_pd::dataConv(&ctx, argument, text, sizeof text), c.result);
        EXPECT_STREQ(text, c.text);
        if (c.index < 0) {
            EXPECT_EQ(ctx.textColour, 0x12345678u);
            EXPECT_EQ(ctx.colourValid, 0u);
        } else {
            EXPECT_EQ(ctx.textColour, vqplugin::textColour(c.index));
            EXPECT_EQ(ctx.backColour, vqplugin::backgroundColour(c.index));
            EXPECT_EQ(ctx.colourValid, 24u);
        }
    }
}

TEST(UsbPdText, ExportsDescribeThePlugin) {
    PluginLibrary lib("VqUSB_PD64.so");
    ASSERT_TRUE(lib.load()) << lib.error();
    auto info = lib.fn<PFN_GetPluginInfo>("GetPluginInfo");
    auto columns = lib.fn<PFN_GetReportColumnStr>("GetReportColumnStr");
    auto name = lib.fn<PFN_GetDisplayName>("GetDisplayName");
    auto quick = lib.fn<PFN_GetQuickSetInfo>("GetQuickSetInfo");
    auto channel = lib.fn<PFN_ChannelName>("ChannelName");
    // Stops here if a symbol is absent, since calling a null pointer further down would crash the
    // whole test program.
    ASSERT_TRUE(info && columns && name && quick && channel);
    // These three are only looked up by name here; none of them is called.
    ASSERT_TRUE(lib.resolve("ClearDataArray") && lib.resolve("DataConv") && lib.resolve("Analysis"));

    PluginInfo pi;
    // Filling with 0xEE keeps a field that the export forgets to write from passing by chance as
    // zero.
    memset(&pi, 0xEE, sizeof pi);
    ASSERT_EQ(info(&pi), 1);
    EXPECT_EQ(pi.size, 176u);
    EXPECT_EQ(pi.version, 0x200u);
    EXPECT_EQ(pi.flags, 0x4000009Cu);
    EXPECT_EQ(pi.roleCount, 2u);
    EXPECT_EQ(pi.channelCount2, 64);
    EXPECT_STREQ(pi.name, "USB PD 2.0");
    // Thirteen values, in the same order as the thirteen column names checked below; the last, for
    // Information, is 0.
    const uint32_t widths[] = {100, 65, 145, 155, 85, 40, 60, 75, 75, 120, 600, 170, 0};
    ASSERT_TRUE(pi.columnWidths);
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(pi.columnWidths[i], widths[i]) << i;
    // A null pointer has to be answered with 0 instead of being written through.
    EXPECT_EQ(info(nullptr), 0);

    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    char text[512];
    ASSERT_EQ(columns(&ctx, text, sizeof text), 1);
    EXPECT_STREQ(text,
                 "Clock,SOP_Sequence,Header(h),Message Type,Port Data/Power Role,Cable Plug,Rev.,Msg ID,"
                 "Obj(s) Cnt,Extended,Extended Msg Hdr(h),Data Obj(s)(h),Information");
    char display[32];
    ASSERT_EQ(name(display), 1);
    EXPECT_STREQ(display, "USB PD");
    QuickSetInfo q;
    memset(&q, 0, sizeof q);
    ASSERT_EQ(quick(&q), 1);
    EXPECT_EQ(q.channelCount, 2u);
    EXPECT_EQ(q.level, 500u);
    EXPECT_EQ(q.sampleRate, 50000000u);
    // Channel numbers that differ from the role numbers show which one is printed: role 1 sits on
    // channel 4, so the name must be "4 CC2" and not "1 CC2".
    ctx.roleChannels[0] = 3;
    ctx.roleChannels[1] = 4;
    ASSERT_EQ(channel(&ctx, 1, text, sizeof text), 1);
    EXPECT_STREQ(text, "4 CC2");
    // Comes last because the function pointers and the strings and widths reached through pi may
    // point into the library, and are not to be used after it is unloaded.
    lib.unload();
}

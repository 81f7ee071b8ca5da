// Item texts and colours (one code and grouped codes), the report column
// header and widths of each mode.
#include "Ps2Kit.h"

#include "engine/plugins/PluginUtil.h"

#include <cstring>
#include <string>

using namespace ps2test;

namespace {

// Renders single item codes and bracketed groups of codes through the plug-in's DataConv and
// compares string, result and palette colour, then checks the report header and column widths. The
// fixture resolves the two exports and starts in Other mode with a hex radix. text() makes the
// call for one argument, and group() goes through it with the address of a code list in place of a
// code. They share m_ctx, which carries options, radix and display flags from one call to the
// next, so a test that changes mode or radix affects its later checks.
constexpr uint32_t kTextOther = 0x240046u, kKeyboardMode = 0x210046u, kMouseMode = 0x220046u;
constexpr int kH = 6, kD = 4; // the colours of the options above

// What one code must give in both display forms. The colours are palette indices as text()
// recovers them, kept apart because the two forms can differ: 0x1F1000FA is colour 14 in full but
// 0 as a bare value.
struct TextCase {
    uint32_t code;
    const char* full;
    int fullColour;
    const char* valueOnly;
    int valueColour;
};

// The kind sits in the top 12 bits and the byte shown in the low 8: 0x1C000007 is kind 0x1C0 with
// byte 07, giving "Set LED Parameter: 07" in full and "07" alone.
const TextCase kTextCases[] = {
    {0xE0000000u, "Unknown", 14, "U", 14},
    {0xD000001Cu, "Device to Host: 1C", kD, "1C", kD},
    {0xC00000EDu, "Host to Device: ED", kH, "ED", kH},
    {0xB0000000u, "Start", 0, "S", 0},
    {0xA0000001u, "End", 0, "E", 0},
    {0xA1000000u, "End Bit Err", 14, "E", 14},
    {0x80000001u, "Parity: 1", 11, "1", 11},
    {0x70000000u, "Parity Err: 0", 14, "0", 14},
    {0x60000000u, "Ack: 0", 5, "0", 5},
    {0x50000001u, "Ack Err: 1", 14, "1", 14},
    {0x630000FCu, "Response Error (FC)", 14, "FC", 14},
    {0x62000000u, "Missing ACK (00)", 14, "00", 14},
    {0x610000FAu, "ACK (FA)", kD, "FA", kD},
    {0x400000ABu, "Unknown Byte (AB)", 14, "AB", 14},
    {0x310000FCu, "Self-test fail (FC)", 14, "FC", 0},
    {0x300000AAu, "Self-test pass (AA)", 11, "AA", 0},
    {0x22000083u, "Device ID Byte 2: 83", kD, "83", kD},
    {0x210000ABu, "Device ID Byte 1: AB", kD, "AB", kD},
    {0x20000003u, "Device ID (03): 03", kD, "03", kD},
    {0x1F1000FAu, "Echo Missing(FA)", 14, "FA", 0},
    {0x1F0000EEu, "Echo(EE)", kD, "EE", 0},
    {0x1E100080u, "Invalid Typematic Rate and Delay Parameter: 80", 14, "80", 0},
    {0x1E00002Bu, "Set Typematic Rate and Delay: 2B", kH, "2B", 0},
    {0x1D400007u, "Invalid Scan Code Set: 07", 14, "07", 0},
    {0x1D300002u, "Current Scan Code Set: 02", kD, "02", 0},
    {0x1D200004u, "Invalid Get/Set Current Scan Code Set: 04", 14, "04", 0},
    {0x1D100003u, "Set Current Scan Code Set: 03", kH, "03", 0},
    {0x1D000000u, "Get Current Scan Code Set: 00", kH, "00", 0},
    {0x1C100008u, "Invalid Set LED Parameter: 08", 14, "08", 0},
    {0x1C000007u, "Set LED Parameter: 07", kH, "07", 0},
    {0x1B0000FEu, "Resend Request: FE", kD, "FE", kD},
    {0x1A00001Cu, "Resend: 1C", kD, "1C", kD},
    {0x15000003u, "Resolution: 03", kH, "03", kH},
    {0x1400000Au, "Sample Rate: 0A", kH, "0A", kH},
};

} // namespace

class Ps2TextTest : public Ps2PluginTest {
protected:
    void SetUp() override {
        Ps2PluginTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be asked
        // for here before m_lib is used.
        ASSERT_FALSE(HasFatalFailure());
        dataConv = m_lib.fn<PFN_DataConv>("DataConv");
        columns = m_lib.fn<PFN_GetReportColumnStr>("GetReportColumnStr");
        ASSERT_TRUE(dataConv && columns);
        setOptions(kTextOther);
        // The expected strings in the tables are hexadecimal, so the radix has to be set before
        // the first conversion.
        m_ctx.displayRadix = VQ_RADIX_HEX;
    }
    // The text of `argument`, its result and colour index (-1: colours not set).
    std::string text(uint64_t argument, bool valueOnly, int32_t* result, int* colour) {
        // The flags are assigned afresh on every call, so neither the form nor the list flag of an
        // earlier call carries over.
        m_ctx.displayFlags = valueOnly ? VQ_DISPLAY_NO_ADDRESS_PREFIX : 0;
        if (m_list)
            m_ctx.displayFlags |= VQ_DISPLAY_CODE_LIST;
        // Clearing colourValid and planting a marker colour keeps the colours of the previous call
        // from passing as the result of this one.
        m_ctx.colourValid = 0;
        m_ctx.textColour = m_ctx.backColour = 0x123456;
        char buf[128];
        // This marker text comes back unchanged when DataConv writes nothing, which some tests
        // expect.
        strcpy(buf, "untouched");
        *result = dataConv(&m_ctx, argument, buf, sizeof buf);
        *colour = -1;
        // A palette index counts only when both background and text colour match it and
        // colourValid has become 24. Otherwise the colour stays -1, and if several entries
        // matched, the last would win.
        for (int i = 0; i < 16 && m_ctx.colourValid == 24; ++i)
            if (m_ctx.backColour == vqplugin::backgroundColour(i) &&
                m_ctx.textColour == vqplugin::textColour(i))
                *colour = i;
        return buf;
    }
    // Packs the codes into a list on the stack and passes its address as the 64-bit argument, so
    // the list only has to live until text() returns. The result is checked here, since callers
    // receive just the text and the colour.
    std::string group(std::initializer_list<uint32_t> codes, bool valueOnly, int* colour) {
        DataConvCodeList list{};
        for (uint32_t c : codes)
            list.codes[list.count++] = c;
        // Makes text() add the code list flag. It has to be cleared again after the call, or a
        // later plain code would be announced as a list address.
        m_list = true;
        int32_t result = 0;
        const std::string t = text(uint64_t(uintptr_t(&list)), valueOnly, &result, colour);
        m_list = false;
        EXPECT_EQ(result, 1);
        return t;
    }

    PFN_DataConv dataConv = nullptr;
    PFN_GetReportColumnStr columns = nullptr;
    bool m_list = false;
};

// The result is compared for the full form only; the value-only call is judged by its text and
// colour.
TEST_F(Ps2TextTest, EveryKindInBothForms) {
    for (const TextCase& c : kTextCases) {
        SCOPED_TRACE(c.full);
        int32_t result = 0;
        int colour = 0;
        EXPECT_EQ(text(c.code, false, &result, &colour), c.full);
        EXPECT_EQ(result, 1);
        EXPECT_EQ(colour, c.fullColour);
        EXPECT_EQ(text(c.code, true, &result, &colour), c.valueOnly);
        EXPECT_EQ(colour, c.valueColour);
    }
    int32_t result = 0;
    int colour = 0;
    // An idle code does write its text, but returns 0 and leaves the colours alone. The kind 0x900
    // below behaves the other way round: the buffer keeps its marker while colour 0 is set.
    EXPECT_EQ(text(0xF0000000u, false, &result, &colour), "Idle");
    EXPECT_EQ(result, 0);
    EXPECT_EQ(colour, -1) << "an idle code sets no colours";
    EXPECT_EQ(text(0x90000012u, false, &result, &colour), "untouched");
    EXPECT_EQ(colour, 0);
    // A command names itself so in Keyboard and Mouse mode.
    for (uint32_t mode : {kKeyboardMode, kMouseMode}) {
        setOptions(mode);
        EXPECT_EQ(text(0xC00000EDu, false, &result, &colour), "Host to Device Cmd: ED");
    }
    // The byte text follows the display radix.
    m_ctx.displayRadix = VQ_RADIX_DEC;
    EXPECT_EQ(text(0x610000FAu, false, &result, &colour), "ACK (250)");
}

// Codes 0x180 and 0x190 bracket the bytes of a key, 0x160 and 0x170 those of a mouse packet.
// Between them the kind selects the table: 0x130, 0x131 and 0x132 stand for scan code sets 1, 2
// and 3. So E0 75 under 0x131 reads "Up Arrow pressed", and E0 F0 75 reads "Up Arrow released".
TEST_F(Ps2TextTest, GroupedKeySequencesAndMousePackets) {
    int colour = 0;
    const struct {
        const char* name;
        std::initializer_list<uint32_t> codes;
        const char* full;
        const char* valueOnly;
        int colour;
    } kGroups[] = {
        {"set 2 pressed",
         {0x18000000u, 0x131000E0u, 0x13100075u, 0x19000000u},
         "Up Arrow pressed",
         "Up Arrow pressed",
         kD},
        {"set 2 released",
         {0x18000000u, 0x131000E0u, 0x131000F0u, 0x13100075u, 0x19000000u},
         "Up Arrow released",
         "Up Arrow released",
         kD},
        {"set 1 released", {0x18000000u, 0x13000081u, 0x19000000u}, "Escape released", "Escape released", kD},
        {"set 3 pressed",
         {0x18000000u, 0x1320008Bu, 0x19000000u},
         "Left Windows pressed",
         "Left Windows pressed",
         kD},
        {"set 1, no row", {0x18000000u, 0x1300005Au, 0x19000000u}, "Not in Table", "Not in Table", kD},
        {"more than 8 bytes",
         {0x18000000u, 0x131000E0u, 0x131000E0u, 0x131000E0u, 0x131000E0u, 0x131000E0u, 0x131000E0u,
          0x131000E0u, 0x131000E0u, 0x131000E0u, 0x19000000u},
         "Unknown Key Code",
         "Unknown Key Code",
         14},
        {"standard packet",
         {0x16000000u, 0x10000009u, 0x10000003u, 0x100000FDu, 0x17000000u},
         "Standard Mouse: 09 03 FD",
         "09 03 FD",
         kD},
        {"wheel packet",
         {0x16000000u, 0x11000008u, 0x11000001u, 0x11000002u, 0x110000FFu, 0x17000000u},
         "Scroll Wheel Mouse: 08 01 02 FF",
         "08 01 02 FF",
         kD},
        {"five-button packet",
         {0x16000000u, 0x12000008u, 0x12000001u, 0x12000002u, 0x12000010u, 0x17000000u},
         "Five Button Mouse: 08 01 02 10",
         "08 01 02 10",
         kD},
        {"cut packet", {0x16000000u, 0xD1000012u, 0xD1000034u, 0x17000000u}, "12 34", "12 34", 14},
        {"unknown mouse", {0x16000000u, 0xD0000008u, 0x17000000u}, "08", "08", kD},
    };
    for (const auto& g : kGroups) {
        SCOPED_TRACE(g.name);
        EXPECT_EQ(group(g.codes, false, &colour), g.full);
        EXPECT_EQ(colour, g.colour);
        EXPECT_EQ(group(g.codes, true, &colour), g.valueOnly);
    }
    // Without an opening bracket code in front, the list produces no text, yet the call still
    // returns 1 and sets colour 0.
    EXPECT_EQ(group({0x300000AAu, 0x20000000u}, false, &colour), "untouched");
    EXPECT_EQ(colour, 0);
}

TEST_F(Ps2TextTest, ColumnHeaderAndWidthsPerMode) {
    const struct {
        uint32_t options;
        const char* header;
        uint32_t widths[6];
    } kModes[] = {
        {kTextOther, "Clock,Description,Data,Parity,ACK,ASCII,Information", {120, 80, 80, 80, 80, 120}},
        {kKeyboardMode, "Clock,Description,Data,Information", {200, 170, 240, 120, 120, 240}},
        {kMouseMode, "Clock,Description,Data,Information", {200, 170, 240, 120, 120, 240}},
    };
    // One device byte is enough to make every decode() below yield items.
    Ps2Line line;
    line.device(0x1C);
    line.install();
    PluginInfo info{};
    // The info is fetched once, before the loop, yet its widths are compared after each mode's
    // decode(). The test therefore relies on columnWidths showing the latest decode.
    ASSERT_EQ(getPluginInfo(&info), 1);
    for (const auto& m : kModes) {
        SCOPED_TRACE(m.header);
        setOptions(m.options);
        char buf[128];
        EXPECT_EQ(columns(&m_ctx, buf, sizeof buf), 1);
        EXPECT_STREQ(buf, m.header);
        ASSERT_GT(decode().size(), 0u);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(info.columnWidths[i], m.widths[i]) << i;
        // A zero follows the sixth width in each mode, even where the header names only four
        // columns.
        EXPECT_EQ(info.columnWidths[6], 0u);
    }
}

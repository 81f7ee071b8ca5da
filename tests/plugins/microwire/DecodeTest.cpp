// The Microwire decoder over hand-made buses: every instruction, parts with
// and without the don't-care address bit, 8- and 16-bit words, cuts in every
// field, and the settings it takes from older layouts and capture files.
#include "MicrowireDecode.h"

#include <functional>

namespace {

using namespace mwtest;
namespace mw = microwire;

// Builds the mode word that most cases share: CS active high, both data lines sampled on the
// rising edge, and the part id shifted into its field. The low byte stays 0; its two digits select
// the ends of the range, and zeros cover the whole capture.
uint32_t modeFor(int part) {
    return mw::kCsActiveHigh | mw::kDiRising | mw::kDoRising | uint32_t(part) << mw::kPartShift;
}

// One hand-made bus and its expected items. The build function draws the transactions and then
// gives the item positions as indices into the bus's recorded rises, so an added cycle shifts the
// indices after it.
struct DecodeCase {
    const char* name;
    // Decides the field widths. In these cases 0 has 7 address bits and 8-bit words, 1 has 6
    // address bits and 16-bit words, 2 puts a don't-care bit before 8 address bits, and 6 puts one
    // before 10.
    int part;
    // Builds the bus; returns the items between the opening and the closing idle.
    std::function<std::vector<MwItem>(MicrowireBus&)> build;
    // Starts the bus with CS already active, so the first cycles have no opening CS edge.
    bool csAtStart = false;
};

constexpr uint32_t IDLE = 0xF0000000u;
// Three times the half of 10 used below. After a last rise at r, CLK falls at r+10, the cycle ends
// at r+20 and transaction() waits 10 more, so CS is released at r+30, exactly one period after
// that rise.
constexpr int64_t kPeriod = 30; // the bus's clock period

// In the expected codes the upper digits give the instruction and field, the low ones the bits
// read: 0xD0000002 is the READ opcode 10, 0xDF000055 its address and 0xDE0000A5 a data word. 0x5
// at the top marks a cut without its bits, 0x4 a data cut that keeps them.
TEST(MicrowireDecode, InstructionsFieldsAndCuts) {
    const DecodeCase cases[] = {
        {"sequential READ, 8-bit words", 0,
         [](MicrowireBus& b) {
             const auto r = b.rises.size();
             // 27 cycles: start bit and opcode on rises 0 to 2, address on 3 to 9, the dummy bit
             // on 10, and the two words from 11 and 19. DO is padded with ten zeros to line its
             // dummy bit up with rise 10.
             b.transaction("110" + bitText(0x55, 7) + zeros(17), zeros(10) + "0" + bitText(0xA5, 8) + bitText(0x3C, 8));
             const auto& x = b.rises;
             return std::vector<MwItem>{{x[r], 0xD0000002}, {x[r + 3], 0xDF000055}, {x[r + 10], 0x6F000000},
                                        {x[r + 11], 0xDE0000A5}, {x[r + 19], 0xDE00003C}, {x[r + 26] + kPeriod, IDLE}};
         }},
        {"READ on a part with the don't-care bit", 2,
         [](MicrowireBus& b) {
             // The don't-care bit takes rise 3 and gets an item of its own, which moves the
             // address to rise 4 and the dummy bit to rise 12.
             b.transaction("110" "1" + bitText(0xC3, 8) + zeros(9), zeros(12) + "0" + bitText(0x81, 8));
             const auto& x = b.rises;
             return std::vector<MwItem>{{x[0], 0xD0000002}, {x[3], 0x6E000001}, {x[4], 0xDF0000C3},
                                        {x[12], 0x6F000000}, {x[13], 0xDE000081}, {x[20] + kPeriod, IDLE}};
         }},
        {"WRITE, two 8-bit words", 0,
         [](MicrowireBus& b) {
             b.transaction("101" + bitText(0x12, 7) + bitText(0xF0, 8) + bitText(0x0F, 8));
             const auto& x = b.rises;
             return std::vector<MwItem>{{x[0], 0xC0000001}, {x[3], 0xCF000012}, {x[10], 0xCE0000F0},
                                        {x[18], 0xCE00000F}, {x[25] + kPeriod, IDLE}};
         }},
        {"WRITE, a 16-bit word", 1,
         [](MicrowireBus& b) {
             b.transaction("101" + bitText(0x2A, 6) + bitText(0xBEEF, 16));
             const auto& x = b.rises;
             return std::vector<MwItem>{{x[0], 0xC0000001}, {x[3], 0xCF00002A}, {x[9], 0xCE00BEEF},
                                        {x[24] + kPeriod, IDLE}};
         }},
        {"ERASE (no frame-end item), then EWEN after zeros", 0,
         [](MicrowireBus& b) {
             b.transaction("111" + bitText(0x7F, 7));
             // ERASE used rises 0 to 9. The two zeros on 10 and 11 come before the start bit and
             // are skipped, so EWEN begins at rise 12.
             b.transaction("00" "100" "11" + zeros(5));
             const auto& x = b.rises;
             return std::vector<MwItem>{{x[0], 0xB0000003}, {x[3], 0xBF00007F}, {x[12], 0x70000003},
                                        {x[17], 0x60000000}, {x[21] + kPeriod, IDLE}};
         }},
        {"EWEN on a 10-bit part with the don't-care bit: 9 dummy bits", 6,
         [](MicrowireBus& b) {
             // Ten address bits plus the don't-care bit make 11; the two that select EWEN leave 9,
             // and 101010101 reads as 0x155.
             b.transaction("100" "11" "101010101");
             const auto& x = b.rises;
             return std::vector<MwItem>{{x[0], 0x70000003}, {x[5], 0x60000155}, {x[13] + kPeriod, IDLE}};
         }},
        {"WRAL: its first word is WRALDI, the next WriteDI", 0,
         [](MicrowireBus& b) {
             b.transaction("100" "01" + zeros(5) + bitText(0x5A, 8) + bitText(0x77, 8));
             const auto& x = b.rises;
             return std::vector<MwItem>{{x[0], 0xA0000001}, {x[5], 0x60000000}, {x[10], 0xAF00005A},
                                        {x[18], 0xCE000077}, {x[25] + kPeriod, IDLE}};
         }},
        {"ERAL and EWDS", 0,
         [](MicrowireBus& b) {
             b.transaction("100" "10" + zeros(5));
             b.transaction("100" "00" + zeros(5));
             const auto& x = b.rises;
             return std::vector<MwItem>{{x[0], 0x90000002},  {x[5], 0x60000000},  {x[9] + kPeriod, IDLE},
                                        {x[10], 0x80000000}, {x[15], 0x60000000}, {x[19] + kPeriod, IDLE}};
         }},
        {"cuts: after the start bit, in the opcode, in the address", 0,
         [](MicrowireBus& b) {
             // The lone start bit gives just an idle item at its own rise. The cut opcode ends one
             // period after its start bit, x[1], and not after its last rise.
             b.transaction("1");
             b.transaction("11");
             b.transaction("110" "101");
             const auto& x = b.rises;
             // One cycle measures no period; two do.
             return std::vector<MwItem>{{x[0], IDLE},        {x[1], 0x50000000}, {x[1] + kPeriod, IDLE},
                                        {x[3], 0xD0000002}, {x[6], 0x50000000}, {x[8] + kPeriod, IDLE}};
         }},
        {"cuts: in WRITE data, in the dummy field, in READ data", 0,
         [](MicrowireBus& b) {
             // The four data bits that arrived, 1101, are kept as 0xD in the cut item; the same
             // happens to 10110, 0x16, in the READ below.
             b.transaction("101" + bitText(0x01, 7) + "1101");
             b.transaction("100" "11" "00");
             b.transaction("110" + bitText(0x02, 7) + zeros(6), zeros(10) + "0" "10110");
             const auto& x = b.rises;
             return std::vector<MwItem>{{x[0], 0xC0000001},  {x[3], 0xCF000001},  {x[10], 0x4000000D},
                                        {x[13] + kPeriod, IDLE}, {x[14], 0x70000003}, {x[19], 0x50000000},
                                        {x[20] + kPeriod, IDLE}, {x[21], 0xD0000002}, {x[24], 0xDF000002},
                                        {x[31], 0x6F000000}, {x[32], 0x40000016}, {x[36] + kPeriod, IDLE}};
         }},
        {"a READ cut before its dummy bit takes a later DO bit as that bit", 0,
         [](MicrowireBus& b) {
             // The address is complete, so the decoder still waits for the dummy bit when CS goes
             // away. It takes the 1 on rise 10, and the whole WRITE that follows is read from DO
             // as two zero words and one leftover bit.
             b.transaction("110" + bitText(0x03, 7));
             b.transaction("101" + bitText(0x04, 7) + bitText(0xFF, 8), "1");
             const auto& x = b.rises;
             return std::vector<MwItem>{{x[0], 0xD0000002},  {x[3], 0xDF000003},  {x[10], 0x6F000001},
                                        {x[11], 0xDE000000}, {x[19], 0xDE000000}, {x[27], 0x40000000},
                                        {x[27] + kPeriod, IDLE}};
         }},
        {"a capture starting inside a transaction", 0,
         [](MicrowireBus& b) {
             // These ten cycles would be a WRITE opcode and address, but they yield no items
             // because CS was active from the first sample. Decoding begins with the next CS
             // activation, at rise 10.
             b.cycles("101" + bitText(0x05, 7)).wait(10).cs(false);
             b.transaction("111" + bitText(0x06, 7));
             const auto& x = b.rises;
             return std::vector<MwItem>{{x[10], 0xB0000003}, {x[13], 0xBF000006}};
         },
         true},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        MicrowireBus bus(10, true, c.csAtStart);
        bus.wait(20);
        std::vector<MwItem> expected = c.build(bus);
        bus.install();
        MicrowireRun run;
        run.ctx.settingWords[mw::kModeWord] = int32_t(modeFor(c.part));
        expected.insert(expected.begin(), {0, IDLE});
        // Reads the tail that install() has just set, so this has to come after it.
        expected.push_back({fakehost::capture().tail - 1, IDLE});
        EXPECT_EQ(run.decode(), expected);
    }
}

// Sampling edges and polarity come from modeWord: DI on the falling edge, DO
// on the falling edge, CS active low.
TEST(MicrowireDecode, LineSettingsOfTheModeWord) {
    MicrowireBus bus(10, false);
    bus.wait(20);
    // DI changes only while CLK is low, so the falling edge sees the same bits as the rising one
    // and just the positions move from rises to falls.
    bus.transaction("101" + bitText(0x09, 7) + bitText(0x99, 8));
    bus.install();
    MicrowireRun run;
    run.ctx.settingWords[mw::kModeWord] = 0; // CS active low, both lines on the falling edge
    // The release, 20 samples after the last edge, comes before a clock period has passed.
    const auto& f = bus.falls;
    const std::vector<MwItem> expected = {{0, IDLE},           {f[0], 0xC0000001},
                                          {f[3], 0xCF000009},  {f[10], 0xCE000099},
                                          {f[17] + 20, IDLE}, {fakehost::capture().tail - 1, IDLE}};
    EXPECT_EQ(run.decode(), expected);
}

// The block of layouts 0 and 1 is rewritten once to the current one.
TEST(MicrowireDecode, OlderLayoutsConvert) {
    // The low digit of the flags is the layout number and the rest is kept: 0x1001 becomes 0x1002.
    // Layout 1 turns into part = 2 x family + 1 if bit 15 marks 16-bit words, so family 4 with 16
    // bits gives 9. Layout 0 holds the part in the mode's bits from 12 up and the line settings in
    // the flags. Family 5 becomes 10, which the decoder then reports as a settings error.
    const struct {
        const char* name;
        uint16_t flags;
        uint32_t mode;
        uint16_t flagsAfter;
        uint32_t modeAfter;
    } cases[] = {
        {"layout 1: family 56, 8-bit", 0x1001, 0x80007021u | 1u << 18, 0x1002, 0x80007021u | 2u << 15},
        {"layout 1: family 86, 16-bit", 0x0001, 0x00008000u | 4u << 18, 0x0002, 9u << 15},
        {"layout 1: a family past the table", 0x0001, 5u << 18, 0x0002, 10u << 15},
        {"layout 0: CS high, DI rising, DO rising, part 2", 0x0200, 0x2000u | 0x21u, 0x0202,
         0x7021u | 2u << 15},
        {"layout 0: CS low, DI falling, DO falling, part 9", 0x0110, 0x9000u, 0x0112, 9u << 15},
        {"layout 0: a part above 9 becomes 0", 0x0000, 0xC000u, 0x0002, 0x3000u},
        {"current layout stays", 0x1002, 0x12345678u, 0x1002, 0x12345678u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DecodeDataSetting ctx{};
        ctx.settingsFlags = c.flags;
        ctx.settingWords[mw::kModeWord] = int32_t(c.mode);
        mw::convertOlderLayout(&ctx);
        EXPECT_EQ(ctx.settingsFlags, c.flagsAfter);
        EXPECT_EQ(uint32_t(ctx.settingWords[mw::kModeWord]), c.modeAfter);
    }
}

// A decode under layout 1 and layout 0 settings gives what the current layout gives.
TEST(MicrowireDecode, OlderLayoutsDecode) {
    MicrowireBus bus(10);
    bus.wait(20);
    bus.transaction("110" "0" + bitText(0x3C, 8) + zeros(9), zeros(12) + "0" + bitText(0x42, 8));
    bus.install();
    MicrowireRun current;
    current.ctx.settingWords[mw::kModeWord] = int32_t(modeFor(2));
    const std::vector<MwItem> expected = current.decode();
    // Opening idle, opcode, don't-care bit, address, dummy bit, data word, frame-end idle and
    // closing idle. The fixed count keeps the comparisons below from passing on two empty results.
    ASSERT_EQ(expected.size(), 8u);
    MicrowireRun v1;
    v1.ctx.settingsFlags = 0x1001;
    // Family 1 with bit 15 clear converts to part 2, the part that the current settings name.
    v1.ctx.settingWords[mw::kModeWord] = int32_t(0x7000u | 1u << 18);
    EXPECT_EQ(v1.decode(), expected);
    // The decode itself converts the context, so the caller's flags are already in the current
    // layout afterwards.
    EXPECT_EQ(v1.ctx.settingsFlags, 0x1002);
    MicrowireRun v0;
    v0.ctx.settingsFlags = 0x0200;
    // Part 2 sits in bits 12 and up; flags 0x0200 mean CS high with both lines rising.
    v0.ctx.settingWords[mw::kModeWord] = int32_t(0x2000u);
    EXPECT_EQ(v0.decode(), expected);
}

// Ranges and settings from capture files: equal selectors, selectors past
// the table, a part past the table, a channel past the capture.
TEST(MicrowireDecode, RangesAndSettingsErrors) {
    MicrowireBus bus(10);
    bus.wait(20);
    bus.transaction("111" + bitText(0x11, 7));
    bus.install();
    const int64_t tail = fakehost::capture().tail;
    // ERASE adds no frame-end item, so the closing idle follows its address directly.
    const std::vector<MwItem> whole = {{0, IDLE}, {bus.rises[0], 0xB0000003}, {bus.rises[3], 0xBF000011},
                                       {tail - 1, IDLE}};
    const struct {
        const char* name;
        uint32_t mode;
        int channel; // DO's channel
        std::vector<MwItem> expected;
    } cases[] = {
        {"equal selectors: the two idle items", modeFor(0) | 0x22, 3, {{40, IDLE}, {40, IDLE}}},
        {"selectors above 6 take head and tail", modeFor(0) | 0x9F, 3, whole},
        {"a part id past the table", modeFor(10), 3, {{0, 0x30000000}, {tail - 1, IDLE}}},
        {"a part id of 255", modeFor(255), 3, {{0, 0x30000000}, {tail - 1, IDLE}}},
        {"a channel past the capture", modeFor(0), 16, {{0, 0x30000000}, {tail - 1, IDLE}}},
        {"a negative channel", modeFor(0), -1, {{0, 0x30000000}, {tail - 1, IDLE}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MicrowireRun run;
        // Selector 2 picks this position, so 0x22 makes both ends 40 and leaves an empty range
        // with two idle items there.
        run.ctx.PositionTable[VQ_POS_CURSOR_A] = 40;
        run.ctx.settingWords[mw::kModeWord] = int32_t(c.mode);
        // ERASE takes nothing from DO, yet a channel outside the capture still replaces the whole
        // decode with the error item and the closing idle.
        run.ctx.roleChannels[mw::kRoleDo] = c.channel;
        EXPECT_EQ(run.decode(), c.expected);
    }
}

} // namespace

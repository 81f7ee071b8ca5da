// The frame parser over hand-made blocks: roles, indexes, frame types, the
// FCS look-ahead, 16-bit fields (information bytes after the first keep
// its index); the settings migration and the item texts.
#include "engine/plugins/PluginInterface.h"
#include "plugins/hdlc/VkHDLC.h"
#include "tests/engine/plugins/FakeHost.h"

#include <gtest/gtest.h>

#include <vector>

using namespace hdlc;

namespace {

// One hand-made block and what the parser must make of it: entry i of the result is checked
// against roles[i] and, where given, indexes[i].
struct HdlcParseCase {
    const char* name;
    // Becomes settingWords[2]: 0 gives 8-bit fields and FCS-16, 2 gives FCS-32, 9 gives 16-bit
    // address and control. The baud rate sits from bit 4 up and plays no part, as no line is
    // decoded here.
    uint32_t word2;
    std::vector<uint32_t> bytes; // 0x100 an idle marker, 0x200 a SYNC marker
    std::vector<uint32_t> roles;
    std::vector<uint32_t> indexes; // empty: not checked
    uint32_t frameOfLast;
};

// Runs only the parser: entries go in through appendEntry as a line decoder would add them, and
// parseBlock moves them to dec.codes with role, index and frame type filled in.
std::vector<uint32_t> parsedCodes(const HdlcParseCase& t) {
    static int32_t abortWord = 0;
    static DecodeDataSetting ctx;
    fakehost::initContext(&ctx, &abortWord);
    ctx.settingWords[2] = int32_t(t.word2);
    VkHDLC dec;
    // decode() is not called, so the context has to be set by hand; it is the only way word2
    // reaches the parser.
    dec.context = &ctx;
    int64_t pos = 0;
    for (uint32_t b : t.bytes) {
        const uint32_t kind = b == 0x100 ? kEntryIdle : b == 0x200 ? kEntrySync : kEntryData;
        dec.appendEntry(kind, b & 0xFF, ++pos);
    }
    dec.parseBlock();
    // Parsing must leave the block empty, or its entries would run into the next one.
    EXPECT_EQ(dec.blockCount(), 0);
    std::vector<uint32_t> codes;
    for (int64_t i = 0; i < dec.codes.count(); ++i)
        codes.push_back(dec.codes.at(i));
    return codes;
}

TEST(HdlcParser, RolesIndexesAndFrameTypes) {
    // Indexes run on from the opening flags into the address and from the FCS into the closing
    // flag, so the flag gets 3 after FCS-16 and 5 after FCS-32. In the long FCS-32 case the 7E at
    // entry 12 closes the frame and entries 8 to 11 are the FCS. In the short one five data bytes
    // follow the control byte: the last, an FF, takes the closing role and the four before it, the
    // 7E among them, count as FCS.
    const HdlcParseCase cases[] = {
        {"8-bit fields, FCS-16",
         0,
         {0x7E, 0x03, 0x10, 0x11, 0x22, 0xA1, 0xA2, 0x7E},
         {0xF, 0xE, 0xB, 0x8, 0x8, 0x7, 0x7, 0x3},
         {1, 2, 1, 1, 1, 1, 2, 3},
         kFrameI},
        {"repeated opening flags",
         0,
         {0x7E, 0x7E, 0x7E, 0x03, 0x10, 0xA1, 0xA2, 0x7E},
         {0xF, 0xF, 0xF, 0xE, 0xB, 0x7, 0x7, 0x3},
         {1, 2, 3, 4, 1, 1, 2, 3},
         kFrameI},
        {"FCS-32 found by the closing flag, FF after it",
         2,
         {0x7E, 0x03, 0x10, 1, 2, 3, 4, 5, 0xC1, 0xC2, 0xC3, 0xC4, 0x7E, 0xFF, 0xFF},
         {0xF, 0xE, 0xB, 8, 8, 8, 8, 8, 6, 6, 6, 6, 3, 1, 1},
         {1, 2, 1, 1, 1, 1, 1, 1, 1, 2, 3, 4, 5, 5, 5},
         kFrameI},
        {"short FCS-32 frame: FCS counted from the data left",
         2,
         {0x7E, 0x03, 0x10, 0xC1, 0xC2, 0x7E, 0xFF, 0xFF},
         {0xF, 0xE, 0xB, 6, 6, 6, 6, 3},
         {},
         kFrameI},
        {"16-bit address and control",
         9,
         {0x7E, 0x01, 0x02, 0x80, 0x00, 0x55, 0xA1, 0xA2, 0x7E},
         {0xF, 0xD, 0xC, 0xA, 0x9, 0x8, 0x7, 0x7, 0x3},
         {1, 2, 0, 1, 0, 1, 1, 2, 3},
         kFrameS},
        {"SYNC restarts the frame; idle markers keep the role",
         0,
         {0x7E, 0x03, 0x100, 0x200, 0x7E, 0x01, 0xF4, 0xA1, 0xA2, 0x7E},
         {0xF, 0xE, 0xE, 0xF, 0xF, 0xE, 0xB, 0x7, 0x7, 0x3},
         {},
         kFrameU},
    };
    for (const HdlcParseCase& t : cases) {
        SCOPED_TRACE(t.name);
        const std::vector<uint32_t> codes = parsedCodes(t);
        // Stops here on a wrong count, because the loop below indexes roles by entry.
        ASSERT_EQ(codes.size(), t.roles.size());
        for (size_t i = 0; i < codes.size(); ++i) {
            EXPECT_EQ(codeRole(codes[i]), t.roles[i]) << "entry " << i;
            if (i < t.indexes.size()) {
                EXPECT_EQ(codeIndex(codes[i]), t.indexes[i]) << "entry " << i;
            }
        }
        EXPECT_EQ(codeFrame(codes.back()), t.frameOfLast);
    }
}

TEST(HdlcParser, FrameTypeOfControlBytes) {
    // Control bytes hold the first bit sent in bit 7, so the type shows at the top: 0x7F starts
    // with 0 (I), 0xBF with 10 (S), 0xF4 with 11 (U). 0xFF also starts with 11 but counts as no
    // frame.
    EXPECT_EQ(frameTypeOf(0xFF), kFrameNone);
    EXPECT_EQ(frameTypeOf(0xF4), kFrameU);
    // 0xF4 is 11 11 0 100: without the two type bits and the P/F bit, 11 and 100 join to 11100,
    // which is 28.
    EXPECT_EQ(modifierCode(0xF4), 28);
    EXPECT_STREQ(uModifier(28)->command, "SABM");
    EXPECT_EQ(frameTypeOf(0x7F), kFrameI);
    EXPECT_EQ(frameTypeOf(0xBF), kFrameS);
}

TEST(HdlcParser, BlockPastFiveHundredEntriesKeepsAll) {
    HdlcParseCase t{"long", 0, {0x7E, 0x03, 0x10}, {}, {}, 0};
    // The values pass 0x7E five times (first at i = 126), and none of these may end the frame.
    for (int i = 0; i < 700; ++i)
        t.bytes.push_back(uint32_t(i & 0x7F));
    t.bytes.insert(t.bytes.end(), {0xA1, 0xA2, 0x7E});
    const std::vector<uint32_t> codes = parsedCodes(t);
    ASSERT_EQ(codes.size(), t.bytes.size());
    EXPECT_EQ(codeRole(codes.back()), kRoleClosing);
    // Entry 702 is the last of the 700 information bytes (3 + 699); 703 and 704 are the FCS and
    // 705 the closing flag.
    EXPECT_EQ(codeRole(codes[702]), kRoleInfo);
    EXPECT_EQ(codeIndex(codes.back()), 3u);
}

// A block past its limit keeps its first entries; the FCS is still counted
// from all the data bytes received, so lost data bytes leave none.
TEST(HdlcParser, BlockPastItsLimitCountsTheLostBytes) {
    static int32_t abortWord = 0;
    static DecodeDataSetting ctx;
    for (const uint32_t lostKind : {kEntryIdle, kEntryData}) {
        SCOPED_TRACE(lostKind == kEntryIdle ? "idle markers lost" : "data bytes lost");
        fakehost::initContext(&ctx, &abortWord);
        ctx.settingWords[2] = 0;
        VkHDLC dec;
        dec.context = &ctx;
        dec.appendEntry(kEntryData, 0x7E, 1);
        dec.appendEntry(kEntryData, 0x03, 2);
        dec.appendEntry(kEntryData, 0x10, 3);
        // With the three entries above this fills the block to exactly kBlockLimit, so the five
        // that follow are lost.
        for (int64_t i = 3; i < kBlockLimit; ++i)
            dec.appendEntry(kEntryData, 0x11, i + 1);
        for (int i = 0; i < 5; ++i)
            dec.appendEntry(lostKind, 0, kBlockLimit + i + 1);
        dec.parseBlock();
        ASSERT_EQ(dec.codes.count(), kBlockLimit);
        // Lost idle markers do not count as data, so the last three kept entries are FCS, FCS and
        // closing flag. With five data bytes lost, those three places fall among the lost ones and
        // the kept tail is all information.
        const uint32_t expected[2][4] = {{kRoleInfo, kRoleFcs16, kRoleFcs16, kRoleClosing},
                                         {kRoleInfo, kRoleInfo, kRoleInfo, kRoleInfo}};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(codeRole(dec.codes.at(kBlockLimit - 4 + i)), expected[lostKind == kEntryData][i])
                << "entry " << i;
    }
}

TEST(HdlcSettings, MigrationOfOldBlocks) {
    struct {
        uint32_t word0;
        int channel;
        int baud;
    } cases[] = {{0x00000000u, 0, 9600}, {0x010000A0u, 3, 115200}, {0x010000E0u, 3, 9600}};
    for (const auto& t : cases) {
        int32_t abortWord = 0;
        DecodeDataSetting ctx;
        fakehost::initContext(&ctx, &abortWord);
        // A channel other than 0, so that a reset to 0 can be told from a channel that was kept.
        ctx.roleChannels[0] = 3;
        ctx.settingWords[0] = int32_t(t.word0);
        migrateSettings(&ctx);
        EXPECT_EQ(uint32_t(ctx.settingWords[0]), 0x02000000u);
        EXPECT_EQ(uint32_t(ctx.settingWords[1]), kDefaultColours);
        // The baud rate is stored above four option bits, which migration leaves 0: 9600 becomes
        // 0x25800.
        EXPECT_EQ(uint32_t(ctx.settingWords[2]), uint32_t(t.baud) << 4);
        EXPECT_EQ(ctx.roleChannels[0], t.channel);
    }
    // A current block stays as it is.
    int32_t abortWord = 0;
    DecodeDataSetting ctx;
    fakehost::initContext(&ctx, &abortWord);
    ctx.settingWords[0] = 0x03004000;
    ctx.settingWords[2] = 7;
    migrateSettings(&ctx);
    EXPECT_EQ(ctx.settingWords[0], 0x03004000);
    // 7 holds a baud rate of 0 (7 >> 4), and even that is not replaced by a default.
    EXPECT_EQ(ctx.settingWords[2], 7);
}

TEST(HdlcTexts, DataConv) {
    int32_t abortWord = 0;
    DecodeDataSetting ctx;
    fakehost::initContext(&ctx, &abortWord);
    ctx.settingWords[1] = int32_t(kDefaultColours);
    struct {
        // Bit 2 shows the value as assembled; without it the bits are reversed, so 0x01 reads 80.
        // 7E is the same both ways.
        uint32_t word2;
        uint32_t code;
        const char* text;
        int32_t result;
    } cases[] = {
        {0, kEntryIdle | kRoleFlag << 24, "Idle", 0},
        {0, kEntryData | kRoleClosing << 24 | 0x7F, "Flag error", 1},
        {0, kEntryData | kRoleFlag << 24 | 0x7E, "Flag: 7E", 1},
        {4, kEntryData | kRoleInfo << 24 | 0x01, "01", 1},
        {0, kEntryData | kRoleInfo << 24 | 0x01, "80", 1},
        {4, kEntryData | kRoleAddress << 24 | 0x03, "Addr:03", 1},
        {4, kEntryData | kRoleControl << 24 | kFrameU << 20 | 0xF4, "Ctrl:F4", 1},
        {4, kEntryData | kRoleFcs16 << 24 | 0xA1, "FCS:A1", 1},
        {4, kEntrySync | kRoleFlag << 24, "SYNC", 1},
        {4, kEntryData | kRoleAfterEnd << 24 | 0xFF, "FF", 1},
    };
    for (const auto& t : cases) {
        ctx.settingWords[2] = int32_t(t.word2);
        // Filled beforehand, so a call that writes no text fails the comparison.
        char text[64] = "x";
        EXPECT_EQ(dataConv(&ctx, t.code, text, sizeof text), t.result) << t.text;
        EXPECT_STREQ(text, t.text);
    }
}

} // namespace

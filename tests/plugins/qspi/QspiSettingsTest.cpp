// The settings words: the built-in format block and both checksum words
// byte for byte against hand-made fixtures, when a stored block counts, and
// DefaultSettings over valid and invalid stored blocks.
#include "plugins/qspi/QspiImage.h"
#include "plugins/qspi/VkQSPI.h"
#include "tests/engine/plugins/FakeHost.h"

#include <gtest/gtest.h>

#include <cstring>

namespace qspi {
namespace {

// Words 3..31 of the built-in block as the settings file holds them.
const uint32_t kBuiltInFixture[29] = {0x51535001, 0x1190,   368,      448,      2, 50, 4, 0, 0x404004, 0x40C009,
                                      0x40020E,   0xBFC013, 0,        0,        0, 0,  0, 0, 0,        0,
                                      0,          0,        0,        0,        0x6C17AC44, 0, 0, 0, 0};

// Checks how the settings words are built, validated and read. writeBuiltInBlock() supplies a
// valid block, which the tests compare with the fixture or alter word by word before they ask
// blockValid() or imageSettingsFromWords() about it. A covered word that changes needs a new
// blockChecksum() in the word that checksumIndex() names, or the block stops being valid. The last
// test uses fill() to put whole blocks into a host context and lets writeDefaults() replace them.
void fill(DecodeDataSetting* ctx, const uint32_t* words) {
    for (int i = 0; i < kWordCount; ++i)
        ctx->settingWords[i] = int32_t(words[i]);
}

TEST(QspiSettings, BuiltInBlockIsTheFixture) {
    uint32_t words[kWordCount];
    // The fill pattern shows that the block writes its zero words too, instead of relying on a
    // cleared array.
    memset(words, 0xA5, sizeof words);
    writeBuiltInBlock(words);
    EXPECT_EQ(memcmp(words + 3, kBuiltInFixture, sizeof kBuiltInFixture), 0);
    EXPECT_EQ(words[0], 0xA5A5A5A5u); // words 0..2 are the options', not the block's
    EXPECT_EQ(checksumIndex(words), 27);
    EXPECT_TRUE(blockValid(words));
}

TEST(QspiSettings, ChecksumInWord31WhenTheHeaderSaysSo) {
    uint32_t words[kWordCount] = {};
    writeBuiltInBlock(words);
    words[kFormatHeaderWord] = 0x40000004; // bit 30: the checksum moves to word 31
    words[27] = 0x12345678;                // now a word the checksum covers
    words[30] = 0xCAFE;
    EXPECT_EQ(checksumIndex(words), 31);
    EXPECT_EQ(blockChecksum(words, 31), 0xEF7A021Eu);
    // Word 31 still holds the 0 of the built-in block, so the checksum does not match until it is
    // stored below.
    EXPECT_FALSE(blockValid(words));
    words[31] = 0xEF7A021E;
    EXPECT_TRUE(blockValid(words));
}

TEST(QspiSettings, AStoredBlockCountsOnlyWithMagicAndChecksum) {
    struct Case {
        const char* name;
        // Alters a fresh valid block, so the changes of different cases do not add up. The lambdas
        // capture nothing, which lets them convert to this plain function pointer.
        void (*spoil)(uint32_t* w);
        bool valid;
    } const cases[] = {
        {"as built", [](uint32_t*) {}, true},
        {"magic off by one", [](uint32_t* w) { w[3] ^= 1; }, false},
        {"a covered word changed", [](uint32_t* w) { w[5] = 369; }, false},
        {"checksum off by one", [](uint32_t* w) { w[27] ^= 0x80000000u; }, false},
        {"a word past the checksum changed", [](uint32_t* w) { w[29] = 7; }, true},
        {"top nibble 8 still means word 27", [](uint32_t* w) { w[9] |= 0x80000000u; w[27] = blockChecksum(w, 27); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        uint32_t w[kWordCount] = {};
        writeBuiltInBlock(w);
        c.spoil(w);
        EXPECT_EQ(blockValid(w), c.valid);
    }
}

TEST(QspiSettings, ImageParametersOfAValidBlock) {
    uint32_t w[kWordCount] = {};
    writeBuiltInBlock(w);
    ImageSettings s;
    // The same ImageSettings serves all three reads, so each read has to replace what the one
    // before left: commandCount goes from 2 to 1 to 0. The words are read without regard to the
    // checksum, which is why the edits below do not renew it.
    imageSettingsFromWords(w, &s);
    EXPECT_FALSE(s.displayStream);
    EXPECT_EQ(s.width, 368);
    EXPECT_EQ(s.height, 448);
    EXPECT_EQ(s.addressBytes, 3);
    EXPECT_EQ(s.order, 1); // "RBG"
    ASSERT_EQ(s.commandCount, 2);
    EXPECT_EQ(s.commands[0], 2u);
    EXPECT_EQ(s.commands[1], 50u);
    EXPECT_EQ(s.name, "VqQSPI");
    EXPECT_EQ(s.folder, "");
    // One pixel command without bit 12; a format and an order past their
    // ranges read as RGB888 and "RGB".
    w[kImageFlagsWord] = 3u << 2 | 7u << 4 | 4u << 7;
    w[kImageWidthWord] = 240;
    imageSettingsFromWords(w, &s);
    EXPECT_EQ(s.commandCount, 1);
    EXPECT_EQ(s.width, 240);
    // Bits 2 and 3 of the flags word give the address length: 3 means four bytes, while the 0 of
    // the built-in block means three.
    EXPECT_EQ(s.addressBytes, 4);
    EXPECT_EQ(s.format, kRgb888);
    EXPECT_EQ(s.order, 0);
    // The display stream: commands 1 and 2 are VSYNC and HSYNC.
    w[kImageFlagsWord] = 1u | 2u | 0x1000u;
    w[kImageCommand1Word] = 0x2C000000;
    w[kImageCommand2Word] = 0x3C000000;
    imageSettingsFromWords(w, &s);
    EXPECT_TRUE(s.displayStream);
    EXPECT_TRUE(s.autoLine);
    EXPECT_EQ(s.vsync, 0x2C000000u);
    EXPECT_EQ(s.hsync, 0x3C000000u);
    // Bit 12 is set here as in the built-in block, but both command words now serve as sync
    // commands, so no pixel command is left.
    EXPECT_EQ(s.commandCount, 0);
}

TEST(QspiSettings, DefaultsReplaceAnyStoredBlock) {
    uint32_t valid[kWordCount] = {};
    writeBuiltInBlock(valid);
    valid[kImageHeightWord] = 100;
    // With the checksum renewed this block is valid and differs from the built-in one in its
    // height, so finding the fixture afterwards proves that a valid block is replaced as well.
    valid[27] = blockChecksum(valid, 27);
    uint32_t invalid[kWordCount];
    memset(invalid, 0x5A, sizeof invalid);
    const uint32_t* const stored_blocks[] = {valid, invalid};
    for (const uint32_t* stored : stored_blocks) {
        DecodeDataSetting ctx;
        int32_t abortWord = 0;
        fakehost::initContext(&ctx, &abortWord);
        fill(&ctx, stored);
        // For roles 0 to 9 the value 20 - r never equals r, so a role left untouched would fail
        // the check below.
        for (int r = 0; r < 10; ++r)
            ctx.roleChannels[r] = 20 - r;
        ctx.roleCount = 3;
        ctx.settingsFlags = 0x77;
        writeDefaults(&ctx);
        EXPECT_EQ(ctx.roleCount, 10);
        for (int r = 0; r < 10; ++r)
            EXPECT_EQ(ctx.roleChannels[r], r);
        EXPECT_EQ(uint32_t(ctx.settingWords[kRangeWord]), 0x08000000u);
        EXPECT_EQ(uint32_t(ctx.settingWords[kOptionWord]), 0x1220u);
        EXPECT_EQ(uint32_t(ctx.settingWords[kColourWord]), 0x452u);
        EXPECT_EQ(memcmp(ctx.settingWords + 3, kBuiltInFixture, sizeof kBuiltInFixture), 0);
        // This field lies outside the settings words and keeps its value through the reset.
        EXPECT_EQ(ctx.settingsFlags, 0x77);
        EXPECT_EQ(ctx.dialogResult, VQ_DIALOG_ACCEPTED);
    }
}

} // namespace
} // namespace qspi

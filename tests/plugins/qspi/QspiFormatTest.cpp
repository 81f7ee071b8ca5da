// The user-defined format: a profile into the compact words byte for byte,
// the profiles that do not convert, the load of each form into the tables
// with each bound that fails it, labels from a kept profile, and the
// QSPI_Params.csv fallback for words without a valid block.
#include "engine/plugins/PluginInterface.h"
#include "plugins/qspi/QspiFiles.h"
#include "plugins/qspi/QspiFormat.h"
#include "plugins/qspi/VkQSPI.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cstring>
#include <functional>
#include <memory>
#include <sys/stat.h>

namespace qspi {
namespace {

// Builds the starting context the load tests share: value-initialised, then filled by
// writeDefaults, whose words hold a format block that loads. Each call returns a fresh object
// owned by the caller, so a test can damage its words without touching another test.
std::unique_ptr<DecodeDataSetting> defaultContext() {
    std::unique_ptr<DecodeDataSetting> ctx(new DecodeDataSetting());
    writeDefaults(ctx.get());
    return ctx;
}

// Copies all kWordCount words, so w must point at a full image and not at the format block alone.
// The cast is there because the context keeps its words signed while the tests build them
// unsigned.
void setWords(DecodeDataSetting* ctx, const uint32_t* w) {
    for (int i = 0; i < kWordCount; ++i)
        ctx->settingWords[i] = int32_t(w[i]);
}

// Stage words the standard four stages may carry: kind k, cycle field 8 / lines.
uint32_t standardStage(uint32_t kind, uint32_t lines) {
    // The colour is kind + 1, which keeps the four stages distinct. With 4 lines the cycle field
    // is 8 / 4 = 2, with 1 line it is 8; the load test that puts 8 beside 4 lines breaks exactly
    // this relation.
    return makeStageWord(kind, kind + 1, 8 / lines, 0, lines, false, false, false);
}

// The built-in image words, the header and words from 10, sealed with the
// checksum the header puts in place.
void block(uint32_t* w, uint32_t header, std::initializer_list<uint32_t> from10) {
    // Words below the header keep their built-in values; everything from the header up is cleared,
    // so nothing of the built-in format leaks into the case under test.
    memset(w, 0, sizeof(uint32_t) * kWordCount);
    writeBuiltInBlock(w);
    for (int i = kFormatHeaderWord; i < kWordCount; ++i)
        w[i] = 0;
    w[kFormatHeaderWord] = header;
    int i = 10;
    for (uint32_t v : from10)
        w[i++] = v;
    // The header and payload must be in place first: checksumIndex reads the header to find the
    // slot, and the checksum covers what has been written. A word changed after this makes the
    // block invalid.
    const int at = checksumIndex(w);
    w[at] = blockChecksum(w, at);
}

// A compact command word: value (with has-value) and the four byte counts.
uint32_t compactCommand(int value, uint32_t c, uint32_t a, uint32_t d, uint32_t data) {
    // A negative value leaves bit 9 clear, which marks the fallback command. The counts are five
    // bits each from bits 10, 15, 20 and 25, with 31 meaning End. For example (0x9F, 1, 3, 1, 31)
    // gives 0x29F + 0x400 + 0x18000 + 0x100000 + 0x3E000000 = 0x3E11869F.
    return (value >= 0 ? uint32_t(value & 0xFF) | 0x200u : 0u) | c << 10 | a << 15 | d << 20 | data << 25;
}

TEST(QspiFormat, BuiltInBlockLoads) {
    auto ctx = defaultContext();
    FormatTables t;
    // The empty folder rules out the QSPI_Params.csv fallback, so success here has to come from
    // the words.
    ASSERT_TRUE(loadFormat(ctx.get(), "", &t));
    EXPECT_EQ(t.commandCount, 1);
    EXPECT_EQ(t.stageCount, 4);
    EXPECT_FALSE(t.hasValue[0]);
    EXPECT_STREQ(t.commandLabels[0], "label_0");
    const struct {
        int bytes;
        bool end;
        int lines, colour;
    } stages[4] = {{1, false, 1, 1}, {3, false, 1, 2}, {0, false, 1, 3}, {0, true, 2, 4}};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const StageCell& c = t.cells[0][k];
        EXPECT_EQ(c.bytes, stages[k].bytes);
        EXPECT_EQ(c.end, stages[k].end);
        EXPECT_FALSE(c.skip); // the single-command form skips nothing for a count of 0
        EXPECT_EQ(c.lines, stages[k].lines);
        // Edges are what one byte takes on the stage's lines: 8 on one line, 4 on the two-line
        // last stage.
        EXPECT_EQ(c.edges, 8 / stages[k].lines);
        EXPECT_EQ(t.stageColours[k], stages[k].colour);
        char label[16];
        snprintf(label, sizeof label, "stage_%d", k);
        EXPECT_STREQ(t.stageLabels[k], label);
    }
}

TEST(QspiFormat, DefaultProfileConvertsToTheFixture) {
    QSPIUserProfile p;
    setProfileDefaults(&p, 0);
    uint32_t words[kWordCount];
    memset(words, 0, sizeof words); // no valid block: the built-in one comes in first
    // Sits outside the format block and must survive the conversion, even though the built-in
    // block is brought in around it.
    words[1] = 0x1220;
    ASSERT_TRUE(convertProfile(p, words));
    // The header 0xE0000024 is the compact form with 4 stages in its low five bits and 1 command
    // from bit 5 (1 << 5 = 0x20). Four stage words follow, then the command word 0x3E000400: no
    // value, one command byte, Data to End.
    const uint32_t fixture[23] = {0xE0000024, 0x400204, 0x400209, 0x40020E, 0x19000093, 0x3E000400};
    // Compares words 9 to 30, so the unused words must be zero as well. Word 31 holds the checksum
    // and is tested separately below.
    EXPECT_EQ(memcmp(words + 9, fixture, sizeof(uint32_t) * 22), 0);
    EXPECT_EQ(words[1], 0x1220u);
    EXPECT_EQ(words[kImageWidthWord], 368u); // the built-in image words
    EXPECT_EQ(words[31], blockChecksum(words, 31));
    EXPECT_TRUE(isFormatBlockValid(words));
}

TEST(QspiFormat, WideCommandValueKeepsItsLowByte) {
    QSPIUserProfile p;
    setProfileDefaults(&p, 7);
    strcpy(p.commands[0].commandValue, "1234");
    // The trailing blank is deliberate: it is accepted, while a leading blank makes the conversion
    // fail in the next test.
    strcpy(p.commands[0].commandBits, "16 ");
    uint32_t words[kWordCount] = {};
    ASSERT_TRUE(convertProfile(p, words));
    EXPECT_EQ(words[kFormatHeaderWord], 0xE0000024u | 7u << 10);
    // The compact word has eight bits for the value, so 0x1234 is cut to 0x34, yet the count stays
    // at 2 bytes. The header carries profile id 7 from bit 10.
    EXPECT_EQ(words[14], compactCommand(0x34, 2, 0, 0, 31));
    auto ctx = defaultContext();
    setWords(ctx.get(), words);
    FormatTables t;
    ASSERT_TRUE(loadFormat(ctx.get(), "", &t));
    EXPECT_TRUE(t.hasValue[0]);
    EXPECT_EQ(t.commandValues[0], 0x34u);
    EXPECT_EQ(t.cells[0][0].bytes, 2);
}

TEST(QspiFormat, ProfilesThatDoNotConvert) {
    // Each edit spoils one thing in a default profile that would otherwise convert. Lengths are
    // given in bits and stored as bytes in five bits: 240 gives 30, the largest count, while 248
    // would give 31, the code for End. The value "100" needs nine bits and so does not fit the
    // default 8-bit command.
    const struct {
        const char* name;
        std::function<void(QSPIUserProfile&)> edit;
    } cases[] = {
        {"id 16", [](QSPIUserProfile& p) { p.profileId = 16; }},
        {"no commands", [](QSPIUserProfile& p) { p.commandCount = 0; }},
        {"bits not a multiple of 8", [](QSPIUserProfile& p) { strcpy(p.commands[0].addressBits, "12"); }},
        {"bits past 240", [](QSPIUserProfile& p) { strcpy(p.commands[0].dataBits, "248"); }},
        {"a leading blank", [](QSPIUserProfile& p) { strcpy(p.commands[0].dummyBits, " 8"); }},
        {"command length End", [](QSPIUserProfile& p) { strcpy(p.commands[0].commandBits, "end"); }},
        {"command length 40", [](QSPIUserProfile& p) { strcpy(p.commands[0].commandBits, "40"); }},
        {"command length 0", [](QSPIUserProfile& p) { strcpy(p.commands[0].commandBits, "0"); }},
        {"value wider than its length", [](QSPIUserProfile& p) { strcpy(p.commands[0].commandValue, "100"); }},
        {"value not hexadecimal", [](QSPIUserProfile& p) { strcpy(p.commands[0].commandValue, "0x3B"); }},
        {"fallback not last",
         [](QSPIUserProfile& p) {
             // The first command keeps its default lack of a value and so is the fallback; giving
             // the second one a value puts the fallback ahead of it.
             p.commandCount = 2;
             strcpy(p.commands[1].commandValue, "3B");
         }},
        {"two equal commands",
         [](QSPIUserProfile& p) {
             // The two texts differ in case but parse to the same number at the same length, so
             // they count as one command given twice.
             p.commandCount = 2;
             strcpy(p.commands[0].commandValue, "3b");
             strcpy(p.commands[1].commandValue, "3B");
         }},
        {"three I/O lines", [](QSPIUserProfile& p) { p.stageIoLines[1] = 3; }},
        {"colour 16", [](QSPIUserProfile& p) { p.stageColorIds[2] = 16; }},
        {"mapping 5", [](QSPIUserProfile& p) { p.stageMappings[3] = 5; }},
        {"rate QDR", [](QSPIUserProfile& p) { strcpy(p.stageRates[0], "QDR"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QSPIUserProfile p;
        setProfileDefaults(&p, 1);
        c.edit(p);
        uint32_t words[kWordCount];
        // The fill pattern shows whether a failed conversion has touched the header word: it must
        // still read 0x77777777 afterwards.
        memset(words, 0x77, sizeof words);
        EXPECT_FALSE(convertProfile(p, words));
        EXPECT_EQ(words[9], 0x77777777u);
    }
    // The same value under another length is another command.
    QSPIUserProfile p;
    setProfileDefaults(&p, 1);
    p.commandCount = 3;
    strcpy(p.commands[0].commandValue, "3B");
    strcpy(p.commands[1].commandValue, "3B");
    strcpy(p.commands[1].commandBits, "16");
    // The rate is accepted in lower case. It appears as bit 26 of word 13, the word of stage 3,
    // since the stage words start at word 10.
    strcpy(p.stageRates[3], "ddr");
    uint32_t words[kWordCount] = {};
    ASSERT_TRUE(convertProfile(p, words));
    EXPECT_EQ(words[13] >> 26 & 1u, 1u);
}

TEST(QspiFormat, FormsAndTheBoundsThatFailALoad) {
    const uint32_t s0 = standardStage(0, 1), s1 = standardStage(1, 4), s2 = standardStage(2, 4),
                   s3 = standardStage(3, 4);
    const uint32_t good = compactCommand(0x9F, 1, 3, 1, 31);
    // Four Data stages: the bounds alone decide, the standard checks stay out.
    const uint32_t x = makeStageWord(3, 1, 2, 0, 4, false, false, false);
    // The top bits of the header pick the form: 0xE compact, 0x4 three-word, 0x8 two-word, 0
    // single-command. The low five bits count stages and the next five count commands, so 17u << 5
    // asks for seventeen. The pairs on either side of a limit show the last accepted count: 16
    // compact commands, 5 three-word, 6 two-word, and 16 stages in the single form.
    const struct {
        const char* name;
        uint32_t header;
        std::initializer_list<uint32_t> from10;
        bool ok;
    } cases[] = {
        {"compact", 0xE0000004u | 2u << 5, {s0, s1, s2, s3, good, compactCommand(-1, 1, 0, 0, 31)}, true},
        {"compact with five stages", 0xE0000005u, {s0, s1, s2, s3, s3, good}, false},
        {"compact, seventeen commands", 0xE0000004u | 17u << 5, {x, x, x, x}, false},
        {"compact, sixteen commands", 0xE0000004u | 16u << 5, {x, x, x, x}, true},
        {"three-word, five commands", 0x40000004u | 5u << 5, {x, x, x, x}, true},
        {"three-word, six commands", 0x40000004u | 6u << 5, {x, x, x, x}, false},
        {"two-word, six commands", 0x80000004u | 6u << 5, {}, true},
        {"two-word, seven commands", 0x80000004u | 7u << 5, {}, false},
        {"single, sixteen stages", 0x00000010u, {}, true},
        {"single, seventeen stages", 0x00000011u, {}, false},
        {"cycle field not 8 / lines", 0xE0000024u, {s0, s1, s2, makeStageWord(3, 4, 8, 0, 4, 0, 0, 0), good}, false},
        {"a stage after End", 0xE0000024u, {s0, s1, s2, s3, compactCommand(0x9F, 1, 31, 1, 31)}, false},
        {"command stage skipped", 0xE0000024u, {s0, s1, s2, s3, compactCommand(0x9F, 0, 3, 1, 31)}, false},
        {"command of five bytes", 0xE0000024u, {s0, s1, s2, s3, compactCommand(0x9F, 5, 3, 1, 31)}, false},
        {"fallback first", 0xE0000044u, {s0, s1, s2, s3, compactCommand(-1, 1, 3, 0, 31), good}, false},
        {"two equal commands", 0xE0000044u, {s0, s1, s2, s3, good, good}, false},
        {"checks only the four standard stages", 0xE0000024u,
         {s1, s0, s2, s3, compactCommand(0x9F, 0, 3, 1, 31)}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        uint32_t w[kWordCount];
        // Every case gets a correct checksum, so a load that fails does so for the named reason
        // and not for a broken seal. The empty folder below keeps the file fallback from rescuing
        // it.
        block(w, c.header, c.from10);
        auto ctx = defaultContext();
        setWords(ctx.get(), w);
        FormatTables t;
        EXPECT_EQ(loadFormat(ctx.get(), "", &t), c.ok);
    }
}

TEST(QspiFormat, ByteCountsPerForm) {
    const uint32_t s0 = standardStage(0, 1), s1 = standardStage(1, 4), s2 = standardStage(2, 4),
                   s3 = standardStage(3, 4);
    // The context and the tables are reused for all three loads, so each load must replace what
    // the one before it left behind.
    auto ctx = defaultContext();
    FormatTables t;
    uint32_t w[kWordCount];
    // Three-word form: command 0x0B with counts 1, 3, 0 (skipped), 0xFF (End).
    block(w, 0x40000004u | 1u << 5, {s0, s1, s2, s3, 0x200, 0x0B, 0xFF000301u});
    // The third command word holds one count per byte, lowest first: 0xFF000301 reads as 1, 3, 0
    // and 0xFF for stages 0 to 3. In this form the stage words come before the commands.
    setWords(ctx.get(), w);
    ASSERT_TRUE(loadFormat(ctx.get(), "", &t));
    EXPECT_EQ(t.commandValues[0], 0x0Bu);
    EXPECT_EQ(t.cells[0][1].bytes, 3);
    EXPECT_TRUE(t.cells[0][2].skip);
    EXPECT_TRUE(t.cells[0][3].end);
    EXPECT_EQ(t.cells[0][1].edges, 2);
    // Single-command form: counts from the stage words; 254 in either field skips, bit 7 counts by the rest.
    block(w, 0x4000u | 3u, {0x66, makeStageWord(0, 1, 8, 0, 1, 0, 0, 0), makeStageWord(1, 2, 254, 3, 1, 1, 1, 0),
                            makeStageWord(3, 3, 2, 130, 4, 0, 0, 1)});
    // Here the command value comes first, at word 10, and the stage words follow. Header bit
    // 0x4000 accompanies the value.
    setWords(ctx.get(), w);
    ASSERT_TRUE(loadFormat(ctx.get(), "", &t));
    EXPECT_TRUE(t.hasValue[0]);
    EXPECT_EQ(t.commandValues[0], 0x66u);
    EXPECT_FALSE(t.cells[0][0].skip);
    // A count of 0 is kept as zero bytes in this form, whereas the three-word form above turns it
    // into a skipped stage.
    EXPECT_EQ(t.cells[0][0].bytes, 0);
    EXPECT_TRUE(t.cells[0][1].skip);
    EXPECT_TRUE(t.cells[0][1].ddr);
    EXPECT_TRUE(t.cells[0][1].mapA);
    // The field is 130 = 128 + 2, so with bit 7 taken off the count is 2.
    EXPECT_EQ(t.cells[0][2].bytes, 2);
    EXPECT_TRUE(t.cells[0][2].mapB);
    // Two-word form: values from the second word, the has-value flag from the first.
    block(w, 0x80000001u | 2u << 5, {0x200, 0x1234, 0x00, 0x99, makeStageWord(3, 5, 0, 255, 8, 0, 0, 0)});
    // In this form the commands come before the stages: words 10 to 13 hold two commands and word
    // 14 the one stage. The second command's flag word is 0, so it has no value despite the 0x99
    // beside it.
    setWords(ctx.get(), w);
    ASSERT_TRUE(loadFormat(ctx.get(), "", &t));
    EXPECT_EQ(t.commandCount, 2);
    EXPECT_TRUE(t.hasValue[0]);
    // All of 0x1234 survives here, unlike in the compact form, because the value has a word of its
    // own.
    EXPECT_EQ(t.commandValues[0], 0x1234u);
    EXPECT_FALSE(t.hasValue[1]);
    // The counts come from the shared stage word, so the second command ends in the same stage as
    // the first. The count 255 means End, even though it also has bit 7 set.
    EXPECT_TRUE(t.cells[1][0].end);
    EXPECT_EQ(t.cells[1][0].edges, 1);
    EXPECT_EQ(t.stageColours[0], 5);
    EXPECT_STREQ(t.commandLabels[1], "label_1");
}

// Writes a set whose profile in the given slot has labels and a command value the built-in format
// lacks, so a test can tell which source was used. A profile made non-convertible, by three I/O
// lines, is still written; it is the later conversion that refuses it.
bool writeSet(const QString& path, int slot, int commands, bool convertible) {
    std::unique_ptr<QSPIProfileSet> set(new QSPIProfileSet);
    setProfileSetDefaults(set.get());
    set->present[slot] = 1;
    set->activeProfileId = slot;
    QSPIUserProfile& p = set->profiles[slot];
    p.commandCount = commands;
    strcpy(p.commands[0].reportLabel, "Fast read");
    strcpy(p.commands[0].commandValue, "0B");
    strcpy(p.stageLabels[3], "Payload");
    if (!convertible)
        p.stageIoLines[0] = 3;
    return writeProfileSetFile(path.toUtf8().constData(), set.get(), nullptr, 0);
}

TEST(QspiFormat, LabelsFromAKeptProfile) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/set.json";
    const struct {
        const char* name;
        int slot, commands;
        bool convertible, fileThere;
        uint32_t active;
        bool fromProfile;
    } cases[] = {
        {"the active profile", 2, 2, true, true, 2, true},
        {"an id the set lacks", 2, 2, true, true, 5, false},
        {"a profile that does not convert", 2, 2, false, true, 2, false},
        {"no such file", 2, 2, true, false, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the file of the previous case, without which "no such file" would still find one.
        QFile::remove(path);
        if (c.fileThere) {
            ASSERT_TRUE(writeSet(path, c.slot, c.commands, c.convertible));
        }
        auto ctx = defaultContext();
        // The load picks the profile by the id from bit 22 of the option word, not by the set's
        // activeProfileId: id 5 finds nothing although the set names 2 as active. The OR works as
        // long as the default word has those bits clear.
        ctx->settingWords[kOptionWord] = int32_t(kDefaultOptionWord | c.active << 22);
        setProfilePath(ctx.get(), path.toUtf8().constData());
        int32_t before[kWordCount];
        memcpy(before, ctx->settingWords, sizeof before);
        FormatTables t;
        // The load must succeed in every case. When the profile cannot be used, the words' own
        // built-in format stands, with one command and the generated labels.
        ASSERT_TRUE(loadFormat(ctx.get(), "", &t));
        EXPECT_EQ(memcmp(before, ctx->settingWords, sizeof before), 0); // the profile goes into a copy
        EXPECT_EQ(t.commandCount, c.fromProfile ? 2 : 1);
        EXPECT_STREQ(t.commandLabels[0], c.fromProfile ? "Fast read" : "label_0");
        EXPECT_STREQ(t.stageLabels[3], c.fromProfile ? "Payload" : "stage_3");
        EXPECT_EQ(t.hasValue[0], c.fromProfile);
    }
    char out[kProfilePathSize];
    auto ctx = defaultContext();
    // A path of 300 characters is longer than the field. It must come back cut to kProfilePathSize
    // - 1 characters with its terminator, or strlen would run past out.
    setProfilePath(ctx.get(), std::string(300, 'p').c_str());
    profilePath(ctx.get(), out);
    EXPECT_EQ(strlen(out), size_t(kProfilePathSize - 1));
}

// A capture file names the path: a pipe, a folder or a file past the limit
// is not read (a pipe would block the decode) and the words stand.
TEST(QspiFormat, ProfilePathsThatAreNotSetFiles) {
    QTemporaryDir dir;
    const QByteArray fifo = (dir.path() + "/pipe.json").toUtf8();
    // Nothing ever opens this pipe for writing, so a plain blocking open for reading would hang
    // the test rather than fail it.
    ASSERT_EQ(mkfifo(fifo.constData(), 0600), 0);
    const QString big = dir.path() + "/big.json";
    ASSERT_TRUE(writeSet(big, 0, 2, true));
    QFile f(big);
    ASSERT_TRUE(f.open(QIODevice::Append));
    // Blanks after the JSON leave the content as it was, so size is the reason to turn the file
    // down. Adding kSetFileLimit bytes to a file that is not empty always passes the limit.
    f.write(QByteArray(kSetFileLimit, ' '));
    f.close();
    for (const QByteArray& path : {fifo, dir.path().toUtf8(), big.toUtf8()}) {
        SCOPED_TRACE(path.constData());
        auto ctx = defaultContext();
        setProfilePath(ctx.get(), path.constData());
        FormatTables t;
        ASSERT_TRUE(loadFormat(ctx.get(), "", &t));
        // The set in the big file has two commands and the label "Fast read"; one command and
        // "label_0" show that it was not used.
        EXPECT_EQ(t.commandCount, 1);
        EXPECT_STREQ(t.commandLabels[0], "label_0");
    }
}

TEST(QspiFormat, ParamsFileStandsInForInvalidWords) {
    QTemporaryDir dir;
    const QByteArray folder = dir.path().toUtf8();
    auto ctx = defaultContext();
    // One flipped bit in a word under the checksum is enough to make the block invalid and send
    // the load to the file.
    ctx->settingWords[27] ^= 1;
    FormatTables t;
    EXPECT_FALSE(loadFormat(ctx.get(), folder.constData(), &t)); // no file there
    EXPECT_FALSE(loadFormat(ctx.get(), "", &t));                 // no folder
    ASSERT_TRUE(writeDefaultParamsFile(folder.constData()));
    QFile f(dir.path() + "/QSPI_Params.csv");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray(kDefaultParamsText));
    // The same QFile is opened again later in other modes, so it has to be closed after each use.
    f.close();
    ASSERT_TRUE(loadFormat(ctx.get(), folder.constData(), &t));
    EXPECT_EQ(t.stageCount, 4);
    // The file's format now stands in the context's words.
    auto builtIn = defaultContext();
    // The whole array is compared, so the load must have repaired word 27 along with the rest of
    // the block.
    EXPECT_EQ(memcmp(ctx->settingWords, builtIn->settingWords, sizeof builtIn->settingWords), 0);
    // A file the user keeps there is never overwritten; one that does not read fails the load.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Table],Nothing\n");
    f.close();
    // Finding a file already there counts as success; the read below shows its text is unchanged.
    EXPECT_TRUE(writeDefaultParamsFile(folder.constData()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("[Table],Nothing\n"));
    // The earlier load left valid words behind. Without breaking them again, the next load would
    // succeed from the words and never reach the unreadable file.
    ctx->settingWords[27] ^= 1;
    EXPECT_FALSE(loadFormat(ctx.get(), folder.constData(), &t));
}

} // namespace
} // namespace qspi

// The configuration files: the profile-set writer byte for byte against a
// hand-made fixture, its read-back and the readers' refusals (messages, the
// output untouched), the version-1 file, QSPI_Params.csv and VqQSPI.txt as
// tables, and the image-restoration page's checks and words.
#include "engine/foundation/SafeSaveFile.h"
#include "plugins/qspi/QspiFiles.h"
#include "plugins/qspi/QspiSettings.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace qspi {
namespace {

// True only if all the bytes were taken. WriteOnly truncates, so a test can write the same path
// again for each row of its table.
bool putFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A file that cannot be opened reads as empty; the callers compare with text that is not empty, so
// a missing file still fails.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Profiles 0 (defaults) and 3 present, 3 active; profile 3 with two commands
// and texts that need escapes.
std::unique_ptr<QSPIProfileSet> sampleSet() {
    std::unique_ptr<QSPIProfileSet> s(new QSPIProfileSet);
    setProfileSetDefaults(s.get());
    // The present flags decide which slots are written: two here, hence the profileCount of 2 in
    // the fixture.
    s->present[0] = s->present[3] = 1;
    s->activeProfileId = 3;
    QSPIUserProfile& p = s->profiles[3];
    p.commandCount = 2;
    strcpy(p.commands[0].reportLabel, "Read\t\"Fast\"");
    strcpy(p.commands[0].commandValue, "EB");
    strcpy(p.commands[0].addressBits, "24");
    strcpy(p.commands[0].dummyBits, "8");
    // A C++ hex escape takes in every hex digit that follows it, so \x01 stands last in the
    // string. In the stage label further down, the "t" after \xA4 ends the escape for the same
    // reason.
    strcpy(p.commands[1].reportLabel, "Wr\\ite\x01");
    strcpy(p.commands[1].addressBits, "24");
    strcpy(p.stageLabels[3], "D\xC3\xA4ta");
    p.stageIoLines[3] = 2;
    strcpy(p.stageRates[2], "DDR");
    return s;
}

const char kSetFixture[] =
    "{\r\n"
    "  \"format\": \"VqQSPI.UserDefineFormat\",\r\n"
    "  \"version\": 2,\r\n"
    "  \"activeProfileId\": 3,\r\n"
    "  \"profileCount\": 2,\r\n"
    "  \"profiles\": {\r\n"
    "    \"profile_0\": {\r\n"
    "  \"profileId\": 0,\r\n"
    "  \"commandCount\": 1,\r\n"
    "  \"reportLabels\": [\"label_0\"],\r\n"
    "  \"commandValues\": [\"\"],\r\n"
    "  \"commandBits\": [\"8\"],\r\n"
    "  \"addressBits\": [\"0\"],\r\n"
    "  \"dummyBits\": [\"0\"],\r\n"
    "  \"dataBits\": [\"End\"],\r\n"
    "  \"stageLabels\": [\"stage_0\", \"stage_1\", \"stage_2\", \"stage_3\"],\r\n"
    "  \"stageColorIds\": [1, 2, 3, 4],\r\n"
    "  \"stageIoLines\": [1, 1, 1, 4],\r\n"
    "  \"stageRates\": [\"SDR\", \"SDR\", \"SDR\", \"SDR\"],\r\n"
    "  \"stageMappings\": [2, 2, 2, 1]\r\n"
    "},\r\n"
    "    \"profile_3\": {\r\n"
    "  \"profileId\": 3,\r\n"
    "  \"commandCount\": 2,\r\n"
    "  \"reportLabels\": [\"Read\\t\\\"Fast\\\"\", \"Wr\\\\ite\\u0001\"],\r\n"
    "  \"commandValues\": [\"EB\", \"\"],\r\n"
    "  \"commandBits\": [\"8\", \"8\"],\r\n"
    "  \"addressBits\": [\"24\", \"24\"],\r\n"
    "  \"dummyBits\": [\"8\", \"0\"],\r\n"
    "  \"dataBits\": [\"End\", \"End\"],\r\n"
    "  \"stageLabels\": [\"stage_0\", \"stage_1\", \"stage_2\", \"D\xC3\xA4ta\"],\r\n"
    "  \"stageColorIds\": [1, 2, 3, 4],\r\n"
    "  \"stageIoLines\": [1, 1, 1, 2],\r\n"
    "  \"stageRates\": [\"SDR\", \"SDR\", \"DDR\", \"SDR\"],\r\n"
    "  \"stageMappings\": [2, 2, 2, 1]\r\n"
    "}\r\n"
    "  }\r\n"
    "}\r\n";

TEST(QspiFiles, SetWriterIsTheFixtureAndValidJson) {
    QTemporaryDir dir;
    const QByteArray path = (dir.path() + "/set.json").toUtf8();
    // The stale text shows that a successful call empties the buffer, so a caller can print it
    // without looking at the result first.
    char error[64] = "stale";
    ASSERT_TRUE(writeProfileSetFile(path.constData(), sampleSet().get(), error, sizeof error));
    EXPECT_STREQ(error, "");
    EXPECT_EQ(fileBytes(QString::fromUtf8(path)), QByteArray(kSetFixture));
    // The second opinion on the JSON needs python3. Where it is not installed the step is skipped,
    // and the byte comparison stands alone.
    if (std::system("python3 -c '' >/dev/null 2>&1") == 0) {
        const std::string cmd = "python3 -m json.tool '" + path.toStdString() + "' >/dev/null";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
    }
}

TEST(QspiFiles, SetWriterRefusesAndKeepsThePreviousFile) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/set.json";
    ASSERT_TRUE(putFile(path, "previous"));
    const QByteArray p = path.toUtf8();
    std::unique_ptr<QSPIProfileSet> set = sampleSet();
    char error[64];
    // Ids run from 0 to 15, so 16 is the first one outside.
    set->activeProfileId = 16;
    EXPECT_FALSE(writeProfileSetFile(p.constData(), set.get(), error, sizeof error));
    EXPECT_STREQ(error, "Invalid JSON profile set or path.");
    // The id goes back into range first; otherwise the earlier check would answer and the one for
    // an empty set would not be reached.
    set->activeProfileId = 0;
    memset(set->present, 0, sizeof set->present);
    EXPECT_FALSE(writeProfileSetFile(p.constData(), set.get(), error, sizeof error));
    EXPECT_STREQ(error, "At least one profile is required.");
    set = sampleSet();
    // The folder "none" does not exist, so the write fails before any byte of the set is written.
    EXPECT_FALSE(writeProfileSetFile((dir.path() + "/none/set.json").toUtf8().constData(), set.get(), error, 64));
    EXPECT_STREQ(error, "Cannot create the JSON file.");
    // A disk that fills up halfway through.
    SafeSaveFile::setWriteFailHook([](const QString&, qint64, qint64) { return false; });
    EXPECT_FALSE(writeProfileSetFile(p.constData(), set.get(), error, sizeof error));
    SafeSaveFile::setWriteFailHook(nullptr);
    EXPECT_STREQ(error, "Cannot finish writing the JSON file.");
    // Still the old text after all the refusals, the failed write included: a new set replaces the
    // file only when it has been written completely.
    EXPECT_EQ(fileBytes(path), QByteArray("previous"));
    // A short buffer takes the message cut and terminated.
    char tiny[8];
    EXPECT_FALSE(writeProfileSetFile("", set.get(), tiny, sizeof tiny));
    // Seven letters and the terminator fill the eight bytes.
    EXPECT_STREQ(tiny, "Invalid");
}

TEST(QspiFiles, SetReadsBackAsWritten) {
    QTemporaryDir dir;
    const QByteArray path = (dir.path() + "/set.json").toUtf8();
    std::unique_ptr<QSPIProfileSet> set = sampleSet();
    // The error buffer is optional: null with size 0 is accepted.
    ASSERT_TRUE(writeProfileSetFile(path.constData(), set.get(), nullptr, 0));
    std::unique_ptr<QSPIProfileSet> back(new QSPIProfileSet);
    setProfileSetDefaults(back.get());
    char error[64] = "stale";
    ASSERT_TRUE(readProfileSetFile(path.constData(), back.get(), error, sizeof error));
    EXPECT_STREQ(error, "");
    EXPECT_EQ(back->activeProfileId, 3);
    EXPECT_EQ(memcmp(back->present, set->present, sizeof set->present), 0);
    // The profiles are compared as written text and not as memory, so bytes behind the end of a
    // string cannot make equal sets look different.
    EXPECT_EQ(profileSetText(*back), profileSetText(*set));
    EXPECT_STREQ(back->profiles[3].commands[0].reportLabel, "Read\t\"Fast\"");
    EXPECT_STREQ(back->profiles[3].commands[1].reportLabel, "Wr\\ite\x01");
}

// One edit of the written fixture per row, and what the reader makes of it.
struct SetCase {
    const char* name;
    const char* from;
    const char* to;
    const char* error; // nullptr: accepted
};

TEST(QspiFiles, SetReaderTable) {
    // 63 characters are the longest label the reader takes; 64 are refused and not cut.
    const std::string label63(63, 'L'), label64(64, 'L');
    // These strings have to outlive the table, which keeps bare pointers into them.
    const std::string at63 = "[\"" + label63 + "\"]", at64 = "[\"" + label64 + "\"]";
    // Any fault in the content gives one and the same message, so the row name in the trace is
    // what tells failures apart. Counts, ids, array lengths, types and label sizes are all checked
    // before the set is accepted.
    const SetCase cases[] = {
        {"wrong profile count", "\"profileCount\": 2", "\"profileCount\": 3", "JSON profile set is invalid or incomplete."},
        {"active id absent", "\"activeProfileId\": 3", "\"activeProfileId\": 1", "JSON profile set is invalid or incomplete."},
        {"slot whose id differs", "\"profileId\": 3", "\"profileId\": 5", "JSON profile set is invalid or incomplete."},
        {"label at the limit", "[\"label_0\"]", at63.c_str(), nullptr},
        {"label past the limit", "[\"label_0\"]", at64.c_str(), "JSON profile set is invalid or incomplete."},
        {"empty stage label", "\"stage_1\", \"stage_2\", \"D", "\"\", \"stage_2\", \"D", "JSON profile set is invalid or incomplete."},
        {"array one short", "[\"8\", \"8\"]", "[\"8\"]", "JSON profile set is invalid or incomplete."},
        {"command count 17", "\"commandCount\": 2", "\"commandCount\": 17", "JSON profile set is invalid or incomplete."},
        {"other format", "UserDefineFormat", "UserFormat", "JSON profile set is invalid or incomplete."},
        {"version 3", "\"version\": 2", "\"version\": 3", "JSON profile set is invalid or incomplete."},
        {"number as text", "[1, 2, 3, 4]", "[1, \"2\", 3, 4]", "JSON profile set is invalid or incomplete."},
        {"truncated", "  }\r\n}\r\n", "  }\r\n", "JSON profile set is invalid or incomplete."},
        {"escape of U+00E9", "\"stage_0\", \"stage_1\", \"stage_2\", \"D", "\"\\u00e9\", \"stage_1\", \"stage_2\", \"D",
         nullptr},
    };
    QTemporaryDir dir;
    const QString path = dir.path() + "/set.json";
    const QByteArray p = path.toUtf8();
    for (const SetCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = kSetFixture;
        // The edit goes into profile 3 where both profiles carry the text.
        size_t at = text.find(c.from, text.find("profile_3"));
        // Texts that stand before profile 3, such as the active id or label_0, are not found by
        // the first search and are taken from the start of the file.
        if (at == std::string::npos)
            at = text.find(c.from);
        // If the fixture changes and a row's text is gone, the test stops here and does not pass
        // off the unedited file as the edited one.
        ASSERT_NE(at, std::string::npos);
        text.replace(at, strlen(c.from), c.to);
        ASSERT_TRUE(putFile(path, QByteArray(text.data(), int(text.size()))));
        std::unique_ptr<QSPIProfileSet> out(new QSPIProfileSet);
        // A filled pattern makes a partial result visible: after a refusal the active id must
        // still read 0x5A5A5A5A.
        memset(out.get(), 0x5A, sizeof *out);
        char error[64] = "stale";
        const bool ok = readProfileSetFile(p.constData(), out.get(), error, sizeof error);
        EXPECT_EQ(ok, c.error == nullptr);
        EXPECT_STREQ(error, c.error ? c.error : "");
        if (!ok) {
            EXPECT_EQ(out->activeProfileId, 0x5A5A5A5A); // untouched
        }
    }
    std::unique_ptr<QSPIProfileSet> out(new QSPIProfileSet);
    std::string text = kSetFixture;
    // 9 is the length of "stage_0" with its quotes. The long search text ends in the D of profile
    // 3's last label, so the edit cannot hit profile 0.
    text.replace(text.find("\"stage_0\", \"stage_1\", \"stage_2\", \"D"), 9, "\"\\u00e9\"");
    ASSERT_TRUE(putFile(path, QByteArray(text.data(), int(text.size()))));
    ASSERT_TRUE(readProfileSetFile(p.constData(), out.get(), nullptr, 0));
    // The escape is turned into UTF-8: U+00E9 becomes the two bytes C3 A9.
    EXPECT_STREQ(out->profiles[3].stageLabels[0], "\xC3\xA9");
    text = kSetFixture;
    // 11 is the length of the one-element array with brackets and quotes; it occurs in profile 0,
    // which has a single command.
    text.replace(text.find("[\"label_0\"]"), 11, at63);
    ASSERT_TRUE(putFile(path, QByteArray(text.data(), int(text.size()))));
    ASSERT_TRUE(readProfileSetFile(p.constData(), out.get(), nullptr, 0));
    EXPECT_EQ(std::string(out->profiles[0].commands[0].reportLabel), label63);
}

TEST(QspiFiles, SetReaderSizesAndPaths) {
    QTemporaryDir dir;
    std::unique_ptr<QSPIProfileSet> out(new QSPIProfileSet);
    char error[64];
    EXPECT_FALSE(readProfileSetFile("", out.get(), error, sizeof error));
    EXPECT_STREQ(error, "Invalid JSON profile set or path.");
    EXPECT_FALSE(readProfileSetFile((dir.path() + "/missing.json").toUtf8().constData(), out.get(), error, 64));
    EXPECT_STREQ(error, "Cannot open the JSON file.");
    // A folder exists but does not open as a file, so it gets the same message as a missing file.
    EXPECT_FALSE(readProfileSetFile(dir.path().toUtf8().constData(), out.get(), error, 64)); // a folder
    EXPECT_STREQ(error, "Cannot open the JSON file.");
    const QString path = dir.path() + "/set.json";
    const struct {
        // The limit itself is accepted and one byte more is refused. An empty file counts as a
        // wrong size and not as broken JSON.
        int bytes;
        bool sizeOk;
    } sizes[] = {{0, false}, {kSetFileLimit, true}, {kSetFileLimit + 1, false}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(s.bytes);
        // The fixture padded with blanks up to the size.
        QByteArray text = s.bytes ? QByteArray(kSetFixture) : QByteArray();
        // Blanks after the closing brace are allowed by the reader, which lets the padding change
        // the size without changing the content.
        if (s.bytes)
            text.append(QByteArray(s.bytes - text.size(), ' '));
        ASSERT_TRUE(putFile(path, text));
        const bool ok = readProfileSetFile(path.toUtf8().constData(), out.get(), error, sizeof error);
        EXPECT_EQ(ok, s.sizeOk);
        EXPECT_STREQ(error, s.sizeOk ? "" : "JSON file size is invalid.");
    }
}

// The version-1 form is one profile without the outer set. Its id of 20 lies past the 15 a set can
// hold, and "enabled" is a field the set fixture does not have.
const char kVersion1[] = "{\n\"format\": \"VqQSPI.UserDefineFormat\", \"version\": 1, \"enabled\": false,\n"
                         "\"profileId\": 20, \"commandCount\": 1, \"reportLabels\": [\"Fast read\"],\n"
                         "\"commandValues\": [\"0B\"], \"commandBits\": [\"8\"], \"addressBits\": [\"24\"],\n"
                         "\"dummyBits\": [\"8\"], \"dataBits\": [\"End\"],\n"
                         "\"stageLabels\": [\"C\", \"A\", \"D\", \"Data\"], \"stageColorIds\": [5, 6, 7, 8],\n"
                         "\"stageIoLines\": [1, 1, 1, 1], \"stageRates\": [\"SDR\", \"SDR\", \"SDR\", \"SDR\"],\n"
                         "\"stageMappings\": [2, 2, 2, 2]}\n";

TEST(QspiFiles, VersionOneFile) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/v1.json";
    ASSERT_TRUE(putFile(path, kVersion1));
    const QByteArray p = path.toUtf8();
    std::unique_ptr<QSPIProfileSet> set(new QSPIProfileSet);
    ASSERT_TRUE(readProfileSetFile(p.constData(), set.get(), nullptr, 0));
    // The set reader takes the old file too and turns it into a set of one. Id 20 is brought down
    // to 15, which then is the slot, the active id and the profile's own id.
    EXPECT_EQ(set->activeProfileId, 15);
    for (int k = 0; k < kMaxProfiles; ++k)
        EXPECT_EQ(set->present[k], k == 15 ? 1 : 0) << k;
    EXPECT_STREQ(set->profiles[15].commands[0].reportLabel, "Fast read");
    EXPECT_EQ(set->profiles[15].profileId, 15);
    EXPECT_EQ(set->profiles[15].enabled, 0);
    EXPECT_EQ(set->profiles[15].stageColorIds[3], 8);

    QSPIUserProfile one;
    char error[64];
    ASSERT_TRUE(readProfileFile(p.constData(), &one, error, sizeof error));
    // The single-profile reader keeps 20 as it stands, so the limit of 15 belongs to the set
    // reader alone.
    EXPECT_EQ(one.profileId, 20);
    // The empty labels have messages of their own; other faults share the general one. "enabled"
    // must be a JSON boolean, so 0 is refused, and id 256 is refused where 20 passed.
    const struct {
        const char* from;
        const char* to;
        const char* error;
    } bad[] = {{"\"Fast read\"", "\"\"", "Report Label cannot be empty."},
               {"\"Data\"]", "\"\"]", "Stage Label cannot be empty."},
               {"\"enabled\": false", "\"enabled\": 0", "JSON profile is invalid or incomplete."},
               {"\"profileId\": 20", "\"profileId\": 256", "JSON profile is invalid or incomplete."}};
    for (const auto& b : bad) {
        SCOPED_TRACE(b.to);
        std::string text = kVersion1;
        text.replace(text.find(b.from), strlen(b.from), b.to);
        ASSERT_TRUE(putFile(path, QByteArray(text.data(), int(text.size()))));
        EXPECT_FALSE(readProfileFile(p.constData(), &one, error, sizeof error));
        EXPECT_STREQ(error, b.error);
        // The 20 comes from the good read before the loop, so each refused file has left the
        // profile alone.
        EXPECT_EQ(one.profileId, 20);
    }
    EXPECT_FALSE(readProfileFile(nullptr, &one, error, sizeof error));
    EXPECT_STREQ(error, "Invalid JSON profile or path.");
    // The text is still good JSON with blanks behind it, so the refusal comes from the size check.
    ASSERT_TRUE(putFile(path, QByteArray(kVersion1) + QByteArray(kProfileFileLimit, ' ')));
    EXPECT_FALSE(readProfileFile(p.constData(), &one, error, sizeof error));
    EXPECT_STREQ(error, "JSON file size is invalid.");
}

// --- QSPI_Params.csv ---

struct CsvCase {
    const char* name;
    const char* text;
    bool ok;
    uint32_t header;
    // Word 11 with one command. With several commands the stages follow two words per command: 10
    // + 2 x 3 = 16 for three.
    int stageWord; // first stage word
    // A stage3 of 0 means that the row does not check the fourth stage word.
    uint32_t stage0, stage3;
    uint32_t word10;
};

TEST(QspiFiles, ParamsFileTable) {
    // Seven commands take 14 words from word 10 and four stages take 4 more, which would end at
    // word 27, where the checksum is. Six commands would end at word 25. With several commands
    // [Type] goes to word 10, since the header bits from 5 up hold the count; with one command it
    // stays in the header, as in 5 << 5.
    const CsvCase cases[] = {
        {"the default file gives the built-in block", kDefaultParamsText, true, 4, 11, 0x404004, 0xBFC013, 0},
        {"three commands, stage words from word 16",
         "[Table],Command,Address,Dummy,Data,\n[Color],1,2,3,4\n[Cycle],0,0,8,0\n[Byte Size],1,3,0,End\n"
         "[Width],1,1,1,4\n[SDR/DDR],SDR,SDR,SDR,DDR\n[Type],3\n[Name],Read,\n[Name],Read,\n[Name],Read,\n",
         true, 0x80000000u | 3u << 5 | 4u, 16, 0x404004, makeStageWord(3, 4, 0, 255, 4, true, false, false), 3},
        {"byte sizes 1, 3, -2 and End",
         "[Table],Command,Address,Dummy,Data\n[Color],0,0,0,0\n[Cycle],x,0,-1,127\n[Byte Size],1,3,-2,End\n"
         "[Width],1,2,4,8\n[SDR/DDR],sdr,SDR,SDR,SDR\n",
         true, 4, 11, makeStageWord(0, 0, 254, 1, 1, false, false, false),
         makeStageWord(3, 0, 127, 255, 8, false, false, false), 0},
        {"a written command with its value; ignored lines",
         "// a comment,\n\n   \n[Type],5\n[Table],Data\n[Color],2\n[Cycle],0\n[Byte Size],End\n[Width],4\n"
         "[SDR/DDR],DDR\n[MSB/LSB],LSB\n[SignificantBit],LSB\n[Name],Write\n[Value],1A\n[Bogus],1\n",
         true, 5u << 5 | 1u | 0x2000u | 0x4000u, 11, makeStageWord(3, 2, 0, 255, 4, true, true, true), 0, 0x1A},
        {"an unknown stage kind", "[Table],Command,Wait\n[Color],1,2\n[Cycle],0,0\n[Byte Size],1,1\n[Width],1,1\n"
                                  "[SDR/DDR],SDR,SDR\n", false, 0, 0, 0, 0, 0},
        {"a stage without its colour", "[Table],Command,Data\n[Color],1\n[Cycle],0,0\n[Byte Size],1,1\n"
                                       "[Width],1,1\n[SDR/DDR],SDR,SDR\n", false, 0, 0, 0, 0, 0},
        {"a colour past 15", "[Table],Data\n[Color],16\n[Cycle],0\n[Byte Size],1\n[Width],1\n[SDR/DDR],SDR\n",
         false, 0, 0, 0, 0, 0},
        {"a byte size past 127", "[Table],Data\n[Color],1\n[Cycle],0\n[Byte Size],128\n[Width],1\n[SDR/DDR],SDR\n",
         false, 0, 0, 0, 0, 0},
        {"a rate neither SDR nor DDR", "[Table],Data\n[Color],1\n[Cycle],0\n[Byte Size],1\n[Width],1\n[SDR/DDR],QDR\n",
         false, 0, 0, 0, 0, 0},
        {"no stage table", "[Color],1\n[Name],Read\n", false, 0, 0, 0, 0, 0},
        {"more commands than words",
         "[Table],Command,Address,Dummy,Data\n[Color],1,2,3,4\n[Cycle],0,0,0,0\n[Byte Size],1,1,1,1\n"
         "[Width],1,1,1,1\n[SDR/DDR],SDR,SDR,SDR,SDR\n[Name],Read\n[Name],Read\n[Name],Read\n[Name],Read\n"
         "[Name],Read\n[Name],Read\n[Name],Read\n",
         false, 0, 0, 0, 0, 0},
    };
    QTemporaryDir dir;
    const QString path = dir.path() + "/" + kParamsFileName;
    for (const CsvCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(putFile(path, c.text));
        uint32_t words[kWordCount];
        // The pattern is no valid block, so an accepted file must bring a whole block with it,
        // while word 0 keeps its 0x11 bytes.
        memset(words, 0x11, sizeof words);
        uint32_t before[kWordCount];
        memcpy(before, words, sizeof words);
        EXPECT_EQ(readParamsFile(path.toUtf8().constData(), words), c.ok);
        if (!c.ok) {
            // A file with one bad cell changes no word at all, even when the rows before it were
            // good.
            EXPECT_EQ(memcmp(words, before, sizeof words), 0);
            continue;
        }
        EXPECT_EQ(words[0], 0x11111111u); // the options stay
        EXPECT_TRUE(isFormatBlockValid(words));
        EXPECT_EQ(words[kFormatHeaderWord], c.header);
        // makeStageWord takes kind, colour, cycle, byte size and lines, then the flags. The cycle
        // "x" is stored as 254 and the size End as 255.
        EXPECT_EQ(words[c.stageWord], c.stage0);
        if (c.stage3) {
            EXPECT_EQ(words[c.stageWord + 3], c.stage3);
        }
        EXPECT_EQ(words[10], c.word10);
    }
    // The built-in block exactly, checksum included.
    uint32_t words[kWordCount] = {}, builtIn[kWordCount] = {};
    writeBuiltInBlock(builtIn);
    ASSERT_TRUE(putFile(path, kDefaultParamsText));
    ASSERT_TRUE(readParamsFile(path.toUtf8().constData(), words));
    // Words 3 to 31, that is 29 words. The first three hold range, options and colours and are not
    // part of the block.
    EXPECT_EQ(memcmp(words + 3, builtIn + 3, sizeof(uint32_t) * 29), 0);
    EXPECT_FALSE(readParamsFile((dir.path() + "/none.csv").toUtf8().constData(), words));
}

TEST(QspiFiles, ParamFieldsSplit) {
    char f[16][32];
    // The bracketed name is not counted and a comma at the end adds no field, but an empty field
    // between two commas does count. That gives "1", "2", "" and "3", with the blanks around 1
    // removed.
    EXPECT_EQ(splitParamFields("[Color], 1 ,2,,3,", f), 4);
    EXPECT_STREQ(f[0], "1");
    EXPECT_STREQ(f[2], "");
    EXPECT_STREQ(f[3], "3");
    EXPECT_EQ(splitParamFields("[Width]", f), 0);
    const std::string longField = "[Name]," + std::string(40, 'n');
    EXPECT_EQ(splitParamFields(longField.c_str(), f), 1);
    // A field holds 31 characters and the terminator; the rest of the forty is cut.
    EXPECT_EQ(strlen(f[0]), 31u);
    // Eighteen values are given and the array has 16 rows, so the splitter stops at 16 and does
    // not write past the end.
    EXPECT_EQ(splitParamFields("[Color],1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18", f), 16);
}

// --- VqQSPI.txt ---

struct TxtCase {
    const char* name;
    const char* text;
    // Whether the reader used at least one line of the file, which is also what it returns.
    bool taken;
    uint32_t flags, width, height, command1, command2;
};

// 0x1190 is bit 12 for a second command, 3 address bytes from bit 7 and RGB order 1 from bit 4. A
// single #CMD clears bit 12 and sets the second word to 0. An address count of 32 would not fit in
// bits 7 to 11 and is ignored. "#RGB565" must be upper case, while the order's value may be lower
// case, and a last line without a line end is still read.
TEST(QspiFiles, ImageRestorationFileTable) {
    // The built-in image words: flags 0x1190, 368 x 448, commands 0x02 and 0x32.
    const TxtCase cases[] = {
        {"VSYNC without HSYNC keeps CMD mode", "#VSYNC:A1\n", true, 0x1190, 368, 448, 2, 50},
        {"VSYNC with HSYNC", "#HSYNC:0x?\n#VSYNC:A1\n#HSYNC:B2\n", true, 0x1191, 368, 448, 0xA1, 0xB2},
        {"one command", "#CMD:2C\n", true, 0x0190, 368, 448, 0x2C, 0},
        {"the first two commands count", "#CMD:2C\n#CMD:3C\n#CMD:4C\n", true, 0x1190, 368, 448, 0x2C, 0x3C},
        {"sizes, format, order, address bytes",
         "  #WIDTH: 240 \n#HEIGHT:320\n#RGB565\n#RGB_ORDER:bgr\n#ADDR_BYTE_COUNT:4\n#HSYNC_AUTO_LINE:1\n", true,
         0x1000 | 4u << 7 | 5u << 4 | 1u << 2 | 2u, 240, 320, 2, 50},
        {"ignored lines", "## #WIDTH:10\n// #HEIGHT:10\n#WIDTH:0\n#HEIGHT:abc\n#ADDR_BYTE_COUNT:32\n#rgb565\n"
                          "#RGB_ORDER:XYZ\n#WIDTH:12",
         true, 0x1190, 12, 448, 2, 50},
        {"nothing taken", "#WIDTH:-5\n\n", false, 0, 0, 0, 0, 0},
    };
    QTemporaryDir dir;
    const QString path = dir.path() + "/VqQSPI.txt";
    for (const TxtCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(putFile(path, c.text));
        uint32_t words[kWordCount] = {};
        // The file changes only what it names, so the expected values of the other words are those
        // of the built-in block.
        writeBuiltInBlock(words);
        uint32_t before[kWordCount];
        memcpy(before, words, sizeof words);
        EXPECT_EQ(readImageRestorationFile(path.toUtf8().constData(), words), c.taken);
        if (!c.taken) {
            EXPECT_EQ(memcmp(words, before, sizeof words), 0);
            continue;
        }
        EXPECT_TRUE(isFormatBlockValid(words));
        EXPECT_EQ(words[kImageFlagsWord], c.flags);
        EXPECT_EQ(words[kImageWidthWord], c.width);
        EXPECT_EQ(words[kImageHeightWord], c.height);
        EXPECT_EQ(words[kImageCommand1Word], c.command1);
        EXPECT_EQ(words[kImageCommand2Word], c.command2);
    }
}

TEST(QspiFiles, LoadFormatFilesOnlyIntoAnInvalidBlock) {
    QTemporaryDir dir;
    const QByteArray txt = (dir.path() + "/VqQSPI.txt").toUtf8(), csv = (dir.path() + "/p.csv").toUtf8();
    ASSERT_TRUE(putFile(QString::fromUtf8(txt), "#WIDTH:100\n"));
    ASSERT_TRUE(putFile(QString::fromUtf8(csv), "[Table],Data\n[Color],9\n[Cycle],0\n[Byte Size],End\n[Width],8\n"
                                                "[SDR/DDR],SDR\n"));
    uint32_t words[kWordCount] = {};
    writeBuiltInBlock(words);
    uint32_t before[kWordCount];
    memcpy(before, words, sizeof words);
    // Both files are readable, yet the result is false: a valid stored block wins, and the files
    // are not applied.
    EXPECT_FALSE(loadFormatFiles(txt.constData(), csv.constData(), words));
    EXPECT_EQ(memcmp(words, before, sizeof words), 0);
    // Word 27 is the checksum, so flipping one bit of it is enough to make the block invalid and
    // let the files in.
    words[27] ^= 1; // a stored block gone bad
    ASSERT_TRUE(loadFormatFiles(txt.constData(), csv.constData(), words));
    EXPECT_TRUE(isFormatBlockValid(words));
    EXPECT_EQ(words[kImageWidthWord], 100u);
    // One stage, and neither a value nor a profile id, as the CSV has no [Type], [Name] or [Value]
    // row.
    EXPECT_EQ(words[kFormatHeaderWord], 1u);
    EXPECT_EQ(words[11], makeStageWord(3, 9, 0, 255, 8, false, false, false));
    // Neither file: the built-in block all the same, and false.
    memset(words, 0, sizeof words);
    EXPECT_FALSE(loadFormatFiles("", "", words));
    // The copy in before was taken ahead of the flipped bit, so it is still the built-in block
    // with its right checksum.
    EXPECT_EQ(memcmp(words + 3, before + 3, sizeof(uint32_t) * 29), 0);
}

// --- the image-restoration page ---

TEST(QspiFiles, StoreImageSettingsTable) {
    // cmdMode keeps its default, which is CMD mode. CMD 2 is left empty as well, and that is
    // allowed, unlike an empty HSYNC in the other mode.
    ImagePage cmd;
    cmd.cmd1 = "2C";
    cmd.width = "240";
    cmd.height = "320";
    cmd.addressBytes = "3";
    cmd.rgbFormat = 2;
    cmd.rgbOrder = 1;
    ImagePage sync = cmd;
    sync.cmdMode = false;
    sync.vsync = "A1";
    sync.hsync = "B2";
    sync.hsyncAuto = true;
    const char* const hexError = "CMD, VSYNC and HSYNC must contain 1 to 8 hexadecimal digits.";
    const char* const sizeError = "Width and Height must be greater than zero.";
    struct Row {
        const char* name;
        ImagePage page;
        bool enabled;
        const char* message;
    };
    std::vector<Row> rows = {{"CMD mode", cmd, true, nullptr}, {"VSYNC/HSYNC mode", sync, true, nullptr}};
    // The page is taken by value, so each row keeps its own copy and p can be changed further for
    // the next one.
    const auto with = [&](const char* name, ImagePage p, const char* message, bool enabled = true) {
        rows.push_back({name, p, enabled, message});
    };
    ImagePage p = cmd;
    p.cmd1 = "123456789";
    with("nine digits", p, hexError);
    p = cmd;
    p.cmd2 = "G1";
    with("CMD 2 not hexadecimal", p, hexError);
    p = sync;
    p.hsync = "";
    with("HSYNC empty", p, hexError);
    p = cmd;
    p.width = "0";
    with("width 0", p, sizeError);
    // Text that is not a number gets the same message as 0.
    p.width = "x";
    with("width not a number", p, sizeError);
    p = cmd;
    // 32768 x 21846 x 3 = 2,147,549,184, just over the limit of 2,147,483,647. With a height of
    // 21845 it is 2,147,450,880 and passes. The first product already shows why the size must not
    // be computed in a signed 32-bit integer.
    p.width = "32768";
    p.height = "21846";
    with("image past 2^31 bytes", p, "Width x Height x 3 must not exceed 2,147,483,647 bytes.");
    p.height = "21845";
    with("image just inside", p, nullptr);
    p = cmd;
    p.cmd1 = "";
    p.width = "0";
    // When image restoration is off, the empty command and the width of 0 are not checked, and a
    // valid block is still written.
    with("no checks when not enabled", p, nullptr, false);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        uint32_t words[kWordCount] = {};
        words[0] = 0xAB;
        uint32_t before[kWordCount];
        memcpy(before, words, sizeof words);
        // The message is set on both ways out: to the text on a refusal and to null on success, so
        // the old pointer does not survive.
        const char* message = "stale";
        EXPECT_EQ(storeImageSettings(r.page, r.enabled, words, &message), r.message == nullptr);
        if (r.message) {
            EXPECT_STREQ(message, r.message);
            EXPECT_EQ(memcmp(words, before, sizeof words), 0);
        } else {
            EXPECT_EQ(message, nullptr);
            EXPECT_TRUE(isFormatBlockValid(words));
            EXPECT_EQ(words[0], 0xABu);
        }
    }
    uint32_t words[kWordCount] = {};
    ASSERT_TRUE(storeImageSettings(sync, true, words, nullptr));
    // Three address bytes, order 1 and format 2, then bit 0 for VSYNC / HSYNC mode and bit 1 for
    // the auto line. Bit 12 is set too, since HSYNC fills the second command word.
    EXPECT_EQ(words[kImageFlagsWord], 3u << 7 | 1u << 4 | 2u << 2 | 1u | 2u | 0x1000u);
    EXPECT_EQ(words[kImageCommand1Word], 0xA1u);
    EXPECT_EQ(words[kImageCommand2Word], 0xB2u);
    ASSERT_TRUE(storeImageSettings(cmd, true, words, nullptr));
    // Stored over the block of the other mode: bits 0, 1 and 12 are cleared again and the old
    // HSYNC value is wiped, so no trace of the earlier page stays in these words.
    EXPECT_EQ(words[kImageFlagsWord], 3u << 7 | 1u << 4 | 2u << 2);
    EXPECT_EQ(words[kImageWidthWord], 240u);
    EXPECT_EQ(words[kImageHeightWord], 320u);
    EXPECT_EQ(words[kImageCommand1Word], 0x2Cu);
    EXPECT_EQ(words[kImageCommand2Word], 0u);
}

} // namespace
} // namespace qspi

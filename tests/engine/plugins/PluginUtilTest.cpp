/*
 * Checks the helpers that plug-ins share against known results, from value formatting and colours
 * to temporary files and channel labels. The message store is state common to the whole process,
 * so the MsgStore fixture resets it before and after its tests. The temporary file tests use the
 * same store, because the working directory set there decides where files go, and they reset it by
 * hand. The last test sends report cells through the writer and a fake host, then has Python's csv
 * reader parse them back.
 */
#include "FakeHost.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paReportWriter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <cstring>
#include <string>

using namespace vqplugin;

namespace {

std::string fmt(uint32_t flags, uint32_t value, uint32_t radix, int width) {
    char text[64];
    const int n = formatValueAscii(flags, value, radix, width, text, sizeof text);
    EXPECT_EQ(n, int(strlen(text)));
    return text;
}

// Padding follows the width: hex 12 gives 12 / 4 = 3 digits, and octal 8 rounds 8 / 3 up to 3.
// Gray encoding turns 2 into 2 ^ (2 >> 1) = 3, shown as 11, and decoding turns 3 back into 2,
// shown as 10.
TEST(PluginFormat, ValuesInEachRadix) {
    struct Case {
        uint32_t flags, value, radix;
        int width;
        const char* text;
    } cases[] = {
        {0, 0x5, VQ_RADIX_HEX, 8, "05"},
        {0, 0x5, VQ_RADIX_HEX, 12, "005"},
        {0, 0x1FF, VQ_RADIX_HEX, 8, "FF"},             // masked to the width
        {0, 0xDEADBEEF, VQ_RADIX_HEX, 40, "DEADBEEF"}, // 32 bits and more print all 32
        {0, 0x5, VQ_RADIX_BIN, 4, "0101"},
        {0, 0x5, VQ_RADIX_OCT, 8, "005"},
        {0, 0xFFFFFFFF, VQ_RADIX_DEC, 4, "4294967295"}, // decimal is neither masked nor padded
        {0, 0x41, VQ_RADIX_ASCII, 8, "'A'"},
        {0, 0x0A, VQ_RADIX_ASCII, 8, "<LF>"},
        {0, 0x20, VQ_RADIX_ASCII, 8, "<Space>"},
        {0, 0x7F, VQ_RADIX_ASCII, 8, "<DEL>"},
        {0, 0x9B, VQ_RADIX_ASCII, 8, "<9Bh>"},
        {VQ_DISPLAY_GRAY_ENCODE, 2, VQ_RADIX_BIN, 2, "11"},
        {VQ_DISPLAY_GRAY_DECODE, 3, VQ_RADIX_BIN, 2, "10"},
        {0, 0x5, 9, 8, ""}, // unknown radix
    };
    for (const Case& c : cases)
        EXPECT_EQ(fmt(c.flags, c.value, c.radix, c.width), c.text) << c.text;
}

TEST(PluginFormat, TextIsCutToTheCallersBuffer) {
    char text[3] = {'x', 'x', 'x'};
    // The full text 'A' with its quotes takes three characters and a NUL. Three bytes leave room
    // for two characters, and the result counts what was written, not what was wanted.
    EXPECT_EQ(formatValueAscii(0, 0x41, VQ_RADIX_ASCII, 8, text, sizeof text), 2);
    EXPECT_STREQ(text, "'A");
}

TEST(PluginFormat, GrayCodesRoundTripOverThirtyBits) {
    // The values stay within bits 0 to 29 because decoding clears the two above, so a larger one
    // would not come back. As an example, 0x155 encodes to 0x155 ^ 0xAA = 0x1FF and decodes to
    // 0x155 again.
    for (uint32_t v : {0u, 1u, 2u, 0x155u, 0x3FFFFFFFu, 0x12345678u & 0x3FFFFFFFu})
        EXPECT_EQ(grayToBinary(binaryToGray(v)), v) << v;
    EXPECT_EQ(grayToBinary(0xC0000000u), 0u); // bits 30 and 31 of the result are 0
}

// toBinaryText doesn't pad, unlike the binary radix of formatValueAscii: 5 in 8 bits is 101. It
// does drop bits above the width, so 0x3F in 4 bits is 1111.
TEST(PluginFormat, BinaryTextAndUpperCase) {
    char text[80];
    toBinaryText(text, 8, 5);
    EXPECT_STREQ(text, "101");
    toBinaryText(text, 4, 0x3F);
    EXPECT_STREQ(text, "1111");
    char word[] = "ab-Cz9";
    toUpperAscii(word);
    EXPECT_STREQ(word, "AB-CZ9");
}

// Index 15 is still an entry, with white text on black, while 16 and -1 answer 0. A background of
// 0 therefore doesn't tell an entry from an index out of range.
TEST(PluginPalette, ColoursAndOutOfRangeIndexes) {
    EXPECT_EQ(backgroundColour(0), 0x3099FFu);
    EXPECT_EQ(textColour(0), 0u);
    EXPECT_EQ(backgroundColour(14), 0x3333E1u);
    EXPECT_EQ(textColour(14), 0xFFFFFFu);
    EXPECT_EQ(backgroundColour(15), 0u);
    EXPECT_EQ(textColour(15), 0xFFFFFFu);
    EXPECT_EQ(backgroundColour(16), 0u);
    EXPECT_EQ(textColour(-1), 0u);
}

// Resetting on both sides keeps out values set by other tests, and keeps this test's values,
// including pointers to its locals, from reaching the next one.
class MsgStore : public ::testing::Test {
protected:
    void SetUp() override { resetMsgStore(); }
    void TearDown() override { resetMsgStore(); }
};

// The channel sits in the type word from bit 16 up, so channel 24 adds 0x180000. Channel 25 is
// dropped when set and refused when read, while channel 3, never set, reads as 0 with success.
TEST_F(MsgStore, ChannelValuesKeepChannelsUpTo24) {
    const int32_t a = 11, b = 22;
    setMsgInfo(VQ_MSG_CHANNEL_VALUE | (24u << 16), &a);
    setMsgInfo(VQ_MSG_CHANNEL_VALUE | (25u << 16), &b);
    int32_t out = -1;
    EXPECT_TRUE(getMsgInfo(VQ_MSG_CHANNEL_VALUE | (24u << 16), &out));
    EXPECT_EQ(out, 11);
    EXPECT_FALSE(getMsgInfo(VQ_MSG_CHANNEL_VALUE | (25u << 16), &out));
    EXPECT_TRUE(getMsgInfo(VQ_MSG_CHANNEL_VALUE | (3u << 16), &out));
    EXPECT_EQ(out, 0);
}

TEST_F(MsgStore, ViewerFlagNeedsTheWholeTextWithItsNul) {
    const char wrong[10] = {'Z', 'e', 'p', 'r', 'a', 'n', 'o', 's', 't', 'X'};
    setMsgInfo(VQ_MSG_VIEWER, wrong);
    EXPECT_FALSE(getMsgInfo(VQ_MSG_VIEWER, nullptr));
    setMsgInfo(VQ_MSG_VIEWER, nullptr);
    EXPECT_FALSE(getMsgInfo(VQ_MSG_VIEWER, nullptr));
    setMsgInfo(VQ_MSG_VIEWER, "Zepranost");
    EXPECT_TRUE(getMsgInfo(VQ_MSG_VIEWER, nullptr));
    setMsgInfo(VQ_MSG_VIEWER, wrong); // never cleared
    EXPECT_TRUE(getMsgInfo(VQ_MSG_VIEWER, nullptr));
    EXPECT_FALSE(getMsgInfo(VQ_MSG_DEVICE_FAMILY, nullptr));
    // Here null data is enough to raise the flag, whereas the viewer flag ignores it.
    setMsgInfo(VQ_MSG_DEVICE_FAMILY, nullptr);
    EXPECT_TRUE(getMsgInfo(VQ_MSG_DEVICE_FAMILY, nullptr));
}

// The first word of the record gives its size: 0 or a number above 88 counts as 88, and a smaller
// one such as 40 copies that much. The 40 case runs after full copies, so its zeros from byte 40
// on show that the store clears what the earlier record left there.
TEST_F(MsgStore, CaptureTimeCopiesTheGivenLengthAndSays88) {
    struct Case {
        uint32_t sizeWord;
        size_t copied;
    } cases[] = {{0, 88}, {1000, 88}, {96, 88}, {40, 40}};
    for (const Case& c : cases) {
        unsigned char in[96];
        // Bytes 0x80 to 0xDF are never 0, so a copied byte can't be taken for a cleared one.
        for (int i = 0; i < 96; ++i)
            in[i] = uint8_t(0x80 + i);
        memcpy(in, &c.sizeWord, 4);
        setMsgInfo(VQ_MSG_CAPTURE_TIME, in);
        unsigned char out[96];
        memset(out, 0xEE, sizeof out);
        memset(out, 0, 4); // read back all 88
        ASSERT_TRUE(getMsgInfo(VQ_MSG_CAPTURE_TIME, out));
        uint32_t size;
        memcpy(&size, out, 4);
        EXPECT_EQ(size, 88u) << c.sizeWord;
        for (size_t i = 4; i < 88; ++i)
            EXPECT_EQ(out[i], i < c.copied ? in[i] : 0) << "byte " << i << " of size " << c.sizeWord;
        EXPECT_EQ(out[88], 0xEE); // the 89th byte is not the plug-in's
    }
    setMsgInfo(VQ_MSG_CAPTURE_TIME, nullptr); // ignored
    unsigned char out[88] = {40};
    ASSERT_TRUE(getMsgInfo(VQ_MSG_CAPTURE_TIME, out));
    EXPECT_EQ(out[0], 88); // the reader's first word 40 copies 40 bytes and says 88
    EXPECT_EQ(out[39], 0x80 + 39);
    EXPECT_EQ(out[40], 0);
}

TEST_F(MsgStore, ListsValuesPointersAndUnknownTypes) {
    const int32_t list[] = {3, 4, -1, 9};
    setMsgInfo(VQ_MSG_VALUE_LIST, list);
    int32_t out[16] = {};
    // The -1 is copied out too, but makes the read answer false although the values before it
    // arrived. A caller must not take false for an untouched buffer.
    EXPECT_FALSE(getMsgInfo(VQ_MSG_VALUE_LIST, out)); // met the -1
    EXPECT_EQ(out[0], 3);
    EXPECT_EQ(out[2], -1);
    int32_t full[20];
    for (int i = 0; i < 20; ++i)
        full[i] = i;
    setMsgInfo(VQ_MSG_VALUE_LIST, full); // only 16 are read
    EXPECT_TRUE(getMsgInfo(VQ_MSG_VALUE_LIST, out));
    EXPECT_EQ(out[15], 15);

    ChannelLabelTable table{};
    ChannelLabelTable* tablePtr = &table;
    // The data is the address of a pointer, and the store keeps that pointer, not the table. The
    // table has to outlive any use of what is read back.
    setMsgInfo(VQ_MSG_CHANNEL_LABEL_TABLE, &tablePtr);
    void* kept = nullptr;
    EXPECT_TRUE(getMsgInfo(VQ_MSG_CHANNEL_LABEL_TABLE, &kept));
    EXPECT_EQ(kept, &table);

    const uint64_t four[4] = {1, 2, 3, 4};
    setMsgInfo(VQ_MSG_FOUR_VALUES, four);
    uint64_t fourOut[4] = {};
    EXPECT_TRUE(getMsgInfo(VQ_MSG_FOUR_VALUES, fourOut));
    EXPECT_EQ(fourOut[3], 4u);

    const int32_t anything = 5;
    for (uint32_t type : {1u, 3u, 4u, 9u, 13u, 200u})
        setMsgInfo(type, &anything); // ignored, no crash
    EXPECT_FALSE(getMsgInfo(13, out));
    EXPECT_FALSE(getMsgInfo(VQ_MSG_VALUE, nullptr));
}

// The text is 258 + 2 + 1 = 261 bytes, and a buffer of 260 with its NUL leaves 259. A plain cut
// there would keep the first byte of the two-byte character alone, so the cut moves back to 258.
TEST_F(MsgStore, OverLongWorkingDirectoryIsCutOnACharacterBoundary) {
    std::string dir(258, 'd');
    dir += "\xC3\xA9/"; // "é" would end at byte 260
    setMsgInfo(VQ_MSG_WORKING_DIRECTORY, dir.c_str());
    char out[260];
    ASSERT_TRUE(getMsgInfo(VQ_MSG_WORKING_DIRECTORY, out));
    EXPECT_EQ(strlen(out), 258u);
    EXPECT_EQ(std::string(out), std::string(258, 'd'));
}

// Some bad cases, such as E0 80 80, have a proper lead and the right number of continuation bytes.
// Only a range check on the second byte finds them, so counting bytes is not enough.
TEST(PluginUtf8, WellFormedSequences) {
    struct Case {
        const char* bytes;
        size_t length;
        bool valid;
    } cases[] = {
        {"", 0, true},
        {"abc", 3, true},
        {"\xC3\xA9", 2, true},
        {"\xE4\xB8\xAD", 3, true},
        {"\xF0\x9F\x98\x80", 4, true},
        {"\xC0\x80", 2, false},         // overlong lead
        {"\xC3", 1, false},             // cut short
        {"\xE0\x80\x80", 3, false},     // below U+0800
        {"\xED\xA0\x80", 3, false},     // surrogate
        {"\xF4\x90\x80\x80", 4, false}, // above U+10FFFF
        {"\xC3\x28", 2, false},         // bad continuation
        {"\xFF", 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isValidUtf8(c.bytes, c.length), c.valid) << c.length;
}

TEST(PluginFiles, TempNamesComeFromTheWorkingDirectoryAndAreFresh) {
    resetMsgStore();
    QTemporaryDir dir;
    const std::string wd = QDir(dir.path()).absolutePath().toStdString() + "/";
    setMsgInfo(VQ_MSG_WORKING_DIRECTORY, wd.c_str());
    char first[300], second[300];
    // In the program's "Temp" folder, made when missing.
    ASSERT_TRUE(makeTempFileName(first, sizeof first));
    EXPECT_EQ(std::string(first).rfind(wd + "Temp/Vq", 0), 0u) << first;
    EXPECT_EQ(std::string(first).substr(strlen(first) - 4), ".tmp");
    FILE* f = createTempFile(second, sizeof second);
    ASSERT_NE(f, nullptr);
    EXPECT_NE(std::string(first), std::string(second));
    EXPECT_EQ(getFileAttributesUtf8(second), kFileAttributeNormal);
    fclose(f);
    EXPECT_TRUE(deleteFileUtf8(second));
    EXPECT_EQ(getFileAttributesUtf8(second), kInvalidFileAttributes);

    // Without a slash at its end, and where no "Temp" can be made: the
    // working directory itself.
    const std::string plain = QDir(dir.path()).absolutePath().toStdString() + "/plain";
    ASSERT_TRUE(QDir().mkdir(QString::fromStdString(plain)));
    setMsgInfo(VQ_MSG_WORKING_DIRECTORY, plain.c_str());
    ASSERT_TRUE(makeTempFileName(first, sizeof first));
    EXPECT_EQ(std::string(first).rfind(plain + "/Temp/Vq", 0), 0u) << first;
    // A plain file named Temp stops the folder from being made. The && below makes the parent
    // folder first, which open needs.
    QFile blocker(QString::fromStdString(wd + "blocked/Temp"));
    ASSERT_TRUE(QDir().mkdir(QString::fromStdString(wd + "blocked")) && blocker.open(QIODevice::WriteOnly));
    blocker.close();
    setMsgInfo(VQ_MSG_WORKING_DIRECTORY, (wd + "blocked/").c_str());
    ASSERT_TRUE(makeTempFileName(first, sizeof first));
    EXPECT_EQ(std::string(first).rfind(wd + "blocked/Vq", 0), 0u) << first;

    setMsgInfo(VQ_MSG_WORKING_DIRECTORY, "/no/such/folder/");
    char path[300];
    EXPECT_EQ(createTempFile(path, sizeof path), nullptr); // bounded, no endless retry
    EXPECT_FALSE(makeTempFileName(path, sizeof path));
    resetMsgStore();
}

TEST(PluginFiles, TempNameIsCreatedExclusivelyAndSkipsATakenName) {
    resetMsgStore();
    QTemporaryDir dir;
    const std::string wd = QDir(dir.path()).absolutePath().toStdString() + "/";
    setMsgInfo(VQ_MSG_WORKING_DIRECTORY, wd.c_str());
    char first[300];
    ASSERT_TRUE(makeTempFileName(first, sizeof first));
    EXPECT_EQ(QFile(first).size(), 0); // made, empty, ours
    // "Vq<ms>_<n>.tmp": plant the next counter's name (for this second and the
    // next), as another process or a link would.
    const std::string name(first + wd.size() + 5); // after "Temp/"
    const long long ms = std::stoll(name.substr(2, name.find('_') - 2));
    const long n = std::stol(name.substr(name.find('_') + 1));
    // The second call may fall in the same second or the next, so n + 1 is taken for both. If n is
    // 4, both _5 names exist and the new file must be _6.
    for (long long t : {ms, ms + 1000}) {
        QFile planted(QString::fromStdString(wd + "Temp/Vq" + std::to_string(t) + "_" +
                                             std::to_string(n + 1) + ".tmp"));
        ASSERT_TRUE(planted.open(QIODevice::WriteOnly));
        planted.write("theirs");
    }
    char second[300];
    ASSERT_TRUE(makeTempFileName(second, sizeof second));
    EXPECT_NE(std::string(second).find("_" + std::to_string(n + 2) + ".tmp"), std::string::npos) << second;
    EXPECT_EQ(QFile(second).size(), 0);
    char tiny[8];
    EXPECT_FALSE(makeTempFileName(tiny, sizeof tiny)); // the name does not fit
    resetMsgStore();
}

// Bit 12 selects group letters, 32 channels to a letter: 33 is 1 * 32 + 1, so B1. Bit 11 moves the
// letters up by one, which makes 33 C1, and 127, which is 3 * 32 + 31, E31 in place of D31. Bit 8
// gives DSO numbers that count from 1, so channel 0 is DSO 1.
TEST(PluginUtil, ChannelLabelsFollowTheDisplayFlags) {
    struct Row {
        uint32_t flags;
        int channel;
        const char* text;
    } rows[] = {
        {0, 5, " CH 5"},
        {1u << 8, 0, " DSO 1"},
        {1u << 12, 33, " B1"},
        {1u << 12, 31, " A31"},
        {(1u << 12) | (1u << 11), 33, " C1"},
        {(1u << 12) | (1u << 8), 2, " A2"}, // group letters win over DSO
        {1u << 11, 5, " CH 5"},             // the letter base alone changes nothing
        {(1u << 11) | (1u << 8), 0, " DSO 1"},
        {(1u << 12) | (1u << 11), 127, " E31"},
    };
    for (const Row& r : rows) {
        char text[16];
        channelLabel(r.flags, r.channel, text, sizeof text);
        EXPECT_STREQ(text, r.text) << r.flags << " " << r.channel;
    }
    char small[4];
    channelLabel(0, 123, small, sizeof small);
    EXPECT_STREQ(small, " CH");
}

// Only two names are passed, so role 2 shows its channel 3 with nothing after the blank. Roles -1
// and 256 answer channel 0, still with success, while a null record or buffer fails.
TEST(PluginUtil, ChannelNameTextIsTheRolesChannelAndName) {
    DecodeDataSetting ctx;
    memset(&ctx, 0, sizeof ctx);
    ctx.roleChannels[0] = 7;
    ctx.roleChannels[1] = 12;
    ctx.roleChannels[2] = 3;
    static const char* const roles[] = {"CLK", "DATA"};
    struct Row {
        int role;
        const char* text;
    } rows[] = {{0, "7 CLK"}, {1, "12 DATA"}, {2, "3 "}, {-1, "0 "}, {256, "0 "}};
    for (const Row& r : rows) {
        char text[32];
        EXPECT_EQ(channelNameText(&ctx, r.role, roles, 2, text, sizeof text), 1);
        EXPECT_STREQ(text, r.text) << r.role;
    }
    char text[4];
    EXPECT_EQ(channelNameText(&ctx, 1, roles, 2, text, sizeof text), 1);
    EXPECT_STREQ(text, "12 "); // cut to the host's buffer
    EXPECT_EQ(channelNameText(nullptr, 0, roles, 2, text, sizeof text), 0);
    EXPECT_EQ(channelNameText(&ctx, 0, roles, 2, nullptr, 4), 0);
}

// liveModeNoticeNeeded only looks, while takePendingFlags also clears what it finds, so a second
// take would answer false.
TEST(PluginUtil, LiveModeGuardActsOnlyInStreamMode) {
    DecodeDataSetting batch, live;
    memset(&batch, 0, sizeof batch);
    memset(&live, 0, sizeof live);
    // Bit 40 would be lost if the word were narrowed to 32 bits before it is compared with zero.
    live.streamWord = uint64_t(1) << 40; // any bit of the 64-bit word
    struct Row {
        const DecodeDataSetting* context;
        bool a, b, c;
        bool needed;
    } rows[] = {
        {nullptr, true, true, true, false},  {&batch, true, true, true, false},
        {&live, false, false, false, false}, {&live, true, false, false, true},
        {&live, false, true, false, true},   {&live, false, false, true, true},
    };
    for (const Row& r : rows) {
        const int line = int(&r - rows);
        EXPECT_EQ(liveModeNoticeNeeded(r.context, r.a, r.b, r.c), r.needed) << line;
        bool a = r.a, b = r.b, c = r.c;
        EXPECT_EQ(takePendingFlags(r.context, &a, &b, &c), r.needed) << line;
        if (r.context == &live) // taken: every flag is clear afterwards
            EXPECT_FALSE(a || b || c) << line;
        else // left for the whole-capture decode
            EXPECT_TRUE(a == r.a && b == r.b && c == r.c) << line;
    }
    // Null stands for a flag the caller doesn't have. With no flags at all, live mode alone gives
    // false.
    bool only = true;
    EXPECT_TRUE(takePendingFlags(&live, nullptr, &only, nullptr));
    EXPECT_FALSE(only);
    EXPECT_FALSE(takePendingFlags(&live, nullptr, nullptr, nullptr));
    EXPECT_STREQ(
        liveModeNotice(),
        "Live mode does not support waveform drawing or audio output (both need the whole capture, and "
        "a live capture has no \"whole\"). The decode is shown as text instead. To use drawing or audio, "
        "turn Live mode off and decode the saved capture.");
}

} // namespace

// The ASCII cells of the plug-ins' reports (1-Wire, CEC, i80, LCD1602, PS/2,
// UNI/O, USB 1.1, the I2C EEPROM and RC6 build them with asciiCellText): the
// writer escapes the line once, so python3's csv reader, told the writer's
// escape character, gives back the shown bytes, a control byte as '.'.
TEST(PluginReportCells, AsciiCellsReadBackAsTheirBytes) {
    const struct {
        const char* name;
        std::string bytes;
        std::string shown;
    } cases[] = {
        {"quote", "\"", "\""},
        {"backslash", "\\", "\\"},
        {"comma", "a,b", "a,b"},
        {"control bytes", std::string("\x01\x1D\x00\x7F", 4), "...\x7F"},
        {"beyond ASCII", "\x80\xFF", ".."},
        {"all of them", std::string("\"\\,\r\n\\\"", 7), "\"\\,..\\\""},
        {"a backslash before the closing quote", "x\\", "x\\"},
    };
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    ctx.reportTextCallback = fakehost::reportText;
    std::string lines;
    {
        paReportWriter w;
        ASSERT_TRUE(w.open(&ctx, int64_t(std::size(cases)), false));
        ASSERT_TRUE(w.setColumnName(0, "ASCII"));
        w.writeHeader();
        // Drops what the header wrote, so that the pieces read below are rows.
        fakehost::reportPieces().clear();
        for (const auto& c : cases) {
            char cell[64];
            asciiCellText(cell, int(sizeof cell), reinterpret_cast<const uint8_t*>(c.bytes.data()),
                          int(c.bytes.size()));
            w.setTime(1);
            ASSERT_TRUE(w.setCell(0, cell));
            w.writeRow();
        }
        // A row piece starts with |@, and a second |@ ends its colour codes. The search from
        // position 2 steps over the first, and + 2 steps over the second.
        w.finish();
        // Each row without its colour codes: "time,cell".
        for (const std::string& piece : fakehost::reportPieces())
            if (piece.rfind("|@", 0) == 0)
                lines += piece.substr(piece.find("|@", 2) + 2);
    }
    // The script decodes latin-1, one character to each byte, and r[1] is the cell after the time
    // column. Its splitlines also breaks at 0x1D, so that byte let through unchanged would split
    // its row in two.
    QProcess py;
    py.start("python3", {"-c", "import csv, json, sys\n"
                               "rows = csv.reader(sys.stdin.buffer.read().decode('latin-1').splitlines(),"
                               " escapechar='\\\\')\n"
                               "print(json.dumps([r[1] for r in rows]))\n"});
    if (!py.waitForStarted(10000))
        GTEST_SKIP() << "python3 is not installed";
    py.write(QByteArray::fromStdString(lines));
    // Python reads its input to the end before parsing, so without this it would wait until the
    // timeout.
    py.closeWriteChannel();
    ASSERT_TRUE(py.waitForFinished(30000) && py.exitCode() == 0) << py.readAllStandardError().toStdString();
    const QJsonArray cells = QJsonDocument::fromJson(py.readAllStandardOutput()).array();
    ASSERT_EQ(cells.size(), int(std::size(cases))) << lines;
    for (int i = 0; i < cells.size(); ++i)
        EXPECT_EQ(cells[i].toString().toLatin1().toStdString(), cases[i].shown) << cases[i].name;
}

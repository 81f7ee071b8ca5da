// Where a decode takes its image parameters: the words' block when it is
// valid, else "VqQSPI.txt" of the working folder as the decoder reads it;
// pictures written where the file says; a picture that cannot be written
// fails the decode and is told through the decode message hook; pictures
// restored in stream mode too.
#include "engine/plugins/DecodeMessage.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/qspi/QspiImage.h"
#include "plugins/qspi/VkQSPI.h"
#include "tests/plugins/qspi/QspiTraffic.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace qspi {
namespace {

using qspitest::Traffic;

// Holds the last message the decode hook got. The hook is a plain function with no access to a
// test object, so the text goes through this global. It is overwritten, not appended to, and has
// to be cleared before a decode whose silence is to be checked.
std::string g_imageMessage;
// Joins both parts as "title: text", which is why the expected messages below begin with "QSPI: ".
void keepImageMessage(const char* title, const char* text) {
    g_imageMessage = std::string(title) + ": " + text;
}

// Truncates first, so a shorter text leaves no tail of the one before. No text mode is used, so
// "\r\n" and "\n" reach the parser as written. The file is closed when f leaves scope, before a
// caller goes on to read it.
bool writeImageText(const QString& path, const QByteArray& text) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text) == text.size();
}

TEST(QspiImageSettings, TheDecoderReadsTheTextFileKeys) {
    // Each case pairs a file text with its own check, since the cases look at different fields.
    struct Case {
        const char* name;
        const char* text;
        // Returns void because the ASSERT macros need it. A failed ASSERT leaves only this check,
        // and the loop goes on with the next case.
        std::function<void(const ImageSettings&)> check;
    } const cases[] = {
        {"the default file", kDefaultImageText,
         [](const ImageSettings& s) {
             EXPECT_FALSE(s.displayStream);
             ASSERT_EQ(s.commandCount, 2);
             EXPECT_EQ(s.commands[0], 0x02u);
             EXPECT_EQ(s.commands[1], 0x32u);
             EXPECT_EQ(s.width, 368);
             EXPECT_EQ(s.height, 448);
             // The order is an index: 1 stands for "RBG" and 5 for "BGR".
             EXPECT_EQ(s.order, 1);
             EXPECT_EQ(s.format, kRgb888);
             EXPECT_EQ(s.addressBytes, 3);
             EXPECT_EQ(s.name, "VqQSPI");
             EXPECT_EQ(s.folder, "");
         }},
        {"no width or height: both stay 0", "#CMD:02\n",
         [](const ImageSettings& s) {
             // Keys that are absent do not take the 368 x 448 of the default file. The 0 survives
             // parsing and is refused later, when a picture has to be restored.
             EXPECT_EQ(s.width, 0);
             EXPECT_EQ(s.height, 0);
         }},
        {"more than 16 commands keep the first 16",
         "#CMD:1\n#CMD:2\n#CMD:3\n#CMD:4\n#CMD:5\n#CMD:6\n#CMD:7\n#CMD:8\n#CMD:9\n#CMD:A\n#CMD:B\n#CMD:C\n#"
         "CMD:D\n"
         "#CMD:E\n#CMD:F\n#CMD:10\n#CMD:11\n#CMD:12\n",
         [](const ImageSettings& s) {
             // Eighteen lines are given and the last two are dropped. The values are hexadecimal,
             // so the sixteenth line, "10", is 0x10 and not ten.
             ASSERT_EQ(s.commandCount, 16);
             EXPECT_EQ(s.commands[15], 0x10u);
         }},
        {"comment lines and keys anywhere in a line",
         "## #WIDTH:9\n// #HEIGHT:9\nsize #WIDTH:12\r\nthen #HEIGHT: 7\n",
         [](const ImageSettings& s) {
             // The two 9s stand on lines that begin with "##" and "//" and are ignored. Text
             // before a key, the carriage return after 12 and the blank before 7 do no harm.
             EXPECT_EQ(s.width, 12);
             EXPECT_EQ(s.height, 7);
         }},
        {"VSYNC and HSYNC select the display stream; a CMD on their line counts not",
         "#VSYNC:2C000000 #CMD:5\n#HSYNC:3C000000\n#HSYNC_AUTO_LINE:1\n",
         [](const ImageSettings& s) {
             EXPECT_TRUE(s.displayStream);
             EXPECT_TRUE(s.autoLine);
             // Sync values are hexadecimal and use all 32 bits, so they need an unsigned field.
             EXPECT_EQ(s.vsync, 0x2C000000u);
             EXPECT_EQ(s.hsync, 0x3C000000u);
             EXPECT_EQ(s.commandCount, 0);
         }},
        {"a VSYNC line takes no HSYNC", "#VSYNC:1 #HSYNC:2\n",
         [](const ImageSettings& s) {
             EXPECT_EQ(s.vsync, 1u);
             EXPECT_EQ(s.hsync, 0u);
         }},
        {"the last format of a line wins; later lines win", "#RGB666 #RGB565\n",
         [](const ImageSettings& s) { EXPECT_EQ(s.format, kRgb666); }},
        {"RGB565 alone", "#RGB565\n", [](const ImageSettings& s) { EXPECT_EQ(s.format, kRgb565); }},
        {"orders match exactly, case counting", "#RGB_ORDER:BGR\n#RGB_ORDER:grb\n",
         [](const ImageSettings& s) { EXPECT_EQ(s.order, 5); }},
        {"output folder with either separator, output name and address bytes",
         "#OUTPUT_PATH:C:\\temp\\shots\n#OUTPUT_NAME: frame\n#ADDR_BYTE_COUNT:4\n",
         [](const ImageSettings& s) {
             // Backslashes come back as forward slashes, and the colon after the drive letter does
             // not end the value.
             EXPECT_EQ(s.folder, "C:/temp/shots");
             EXPECT_EQ(s.name, "frame");
             EXPECT_EQ(s.addressBytes, 4);
         }},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.path() + "/VqQSPI.txt";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(writeImageText(path, c.text));
        // Fresh for each case, so nothing parsed from the previous text can satisfy a check.
        ImageSettings s;
        ASSERT_TRUE(readImageDecodeFile(path.toUtf8().constData(), &s));
        c.check(s);
    }
    // A file that cannot be opened returns false and leaves the caller's settings alone: the 5 set
    // here is neither reset to 0 nor replaced by a default.
    ImageSettings untouched;
    untouched.width = 5;
    EXPECT_FALSE(readImageDecodeFile((dir.path() + "/none.txt").toUtf8().constData(), &untouched));
    EXPECT_EQ(untouched.width, 5);
}

TEST(QspiImageSettings, AValidBlockWinsElseTheFileIsReadAndItsDefaultWritten) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray folder = dir.path().toUtf8();
    int32_t abortWord = 0;
    DecodeDataSetting ctx;
    fakehost::initContext(&ctx, &abortWord);
    // Fills the setting words with a valid block. The file written next says 5 on purpose, so the
    // width tells which source was used.
    writeDefaults(&ctx);
    ASSERT_TRUE(writeImageText(dir.path() + "/VqQSPI.txt", "#WIDTH:5\n"));
    ImageSettings s;
    char error[160] = {};
    ASSERT_TRUE(loadImageSettings(&ctx, folder.constData(), &s, error, sizeof error));
    EXPECT_EQ(s.width, 368) << "a valid block reads no file";
    ASSERT_EQ(s.commandCount, 2);
    EXPECT_EQ(s.commands[1], 0x32u);

    // An invalid block reads the user's file as it stands...
    ctx.settingWords[kBlockMagicWord] = 0;
    ASSERT_TRUE(loadImageSettings(&ctx, folder.constData(), &s, error, sizeof error));
    EXPECT_EQ(s.width, 5);
    // The same s still held 448 lines and two commands from the block. Zeros here show that a load
    // starts from cleared settings and does not lay the file over the old values.
    EXPECT_EQ(s.height, 0);
    EXPECT_EQ(s.commandCount, 0);
    // ...and writes the default one where there is none.
    ASSERT_TRUE(QFile::remove(dir.path() + "/VqQSPI.txt"));
    // One call both writes the missing file and returns its values.
    ASSERT_TRUE(loadImageSettings(&ctx, folder.constData(), &s, error, sizeof error));
    QFile written(dir.path() + "/VqQSPI.txt");
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("#CMD:02\n#CMD:32\n#WIDTH:368\n#HEIGHT:448\n#RGB_ORDER:RBG\n"));
    EXPECT_EQ(s.height, 448);

    // With an empty working folder the load fails and fills error; it does not fall back to the
    // default values.
    EXPECT_FALSE(loadImageSettings(&ctx, "", &s, error, sizeof error));
    EXPECT_STREQ(error, "The image settings file VqQSPI.txt cannot be opened.");
}

// Runs whole decodes of one small capture and looks at the pictures left on disk. Every test has
// its own temporary folder, but the working directory and the message hook are set outside the
// fixture, so SetUp and TearDown must stay a pair.
class QspiImageDecode : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_folder = m_dir.path().toUtf8();
        // Pictures get a folder of their own, so a listing of it never includes VqQSPI.txt.
        ASSERT_TRUE(QDir(m_dir.path()).mkdir("out"));
        vqplugin::setMsgInfo(VQ_MSG_WORKING_DIRECTORY, m_folder.constData());
        vqplugin::setDecodeMessageHook(keepImageMessage);
        g_imageMessage.clear();
        // 0xEB, one address byte, two pixels of RGB888 on four lines.
        m_t.cs(true);
        m_t.byteOnOne(0xEB, false);
        for (uint32_t b : {0xA0u, 0x11u, 0x22u, 0x33u, 0x44u, 0x55u, 0x66u})
            m_t.byteOnLines(b, 4, false);
        m_t.cs(false);
        // Makes this traffic the capture that the decoder reads. A test that installs other
        // traffic afterwards replaces it.
        m_t.install();
    }
    // The hook and the message store outlive the fixture, and the store names a folder that is
    // deleted with m_dir, so both are put back for the tests that follow.
    void TearDown() override {
        vqplugin::setDecodeMessageHook(nullptr);
        vqplugin::resetMsgStore();
    }
    // Words without a valid block, so that "VqQSPI.txt" gives the parameters.
    int32_t decode(const QByteArray& text, bool restore = true) {
        // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(writeImageText(m_dir.path() + "/VqQSPI.txt", text));
        fakehost::initContext(&m_ctx, &m_abort);
        writeDefaults(&m_ctx);
        // Must come after writeDefaults, which makes the block valid; in the other order the file
        // would not be read.
        m_ctx.settingWords[kBlockMagicWord] = 0;
        m_ctx.settingWords[kOptionWord] = int32_t(qspitest::options(
            qspitest::kRisingEdge, 2, kUseCS | (restore ? kImageRestoration : 0), kCmdAddr));
        return m_decoder.analysis(&m_ctx);
    }
    // Keys are read line by line, so a text put in front of this must end with a newline.
    QByteArray outText() const { return "#OUTPUT_PATH:" + m_folder + "/out\n#OUTPUT_NAME:frame\n"; }
    // Folders are listed as well as files, so a folder that bars a picture's name shows up too.
    // The names come sorted, so the comparisons can rely on their order.
    QStringList outFiles() const {
        return QDir(m_dir.path() + "/out").entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    }

    QTemporaryDir m_dir;
    QByteArray m_folder;
    Traffic m_t;
    VkQSPI m_decoder;
    DecodeDataSetting m_ctx;
    int32_t m_abort = 0;
};

TEST_F(QspiImageDecode, ThePicturesGoWhereTheFileSays) {
    // The result 10 is the index of the last of the eleven items listed below. ADDR_BYTE_COUNT:1
    // matters: with the default of 3, the address would also take 0x11 and 0x22, the first bytes
    // of the picture.
    ASSERT_EQ(decode("#CMD:EB\n#WIDTH:2\n#HEIGHT:1\n#ADDR_BYTE_COUNT:1\n#RGB_ORDER:BGR\n" + outText()), 10);
    std::vector<uint32_t> kinds;
    for (int64_t i = 0; i < m_decoder.itemCount(); ++i)
        kinds.push_back(m_decoder.codes.at(i) >> 28);
    EXPECT_EQ(kinds, (std::vector<uint32_t>{0xF, 0xD, 0xC, 0xE, 0xE, 0xE, 0xE, 0xE, 0xE, 0xF, 0xF}));
    EXPECT_EQ(outFiles(), QStringList({"frame_0.bmp"}));
    QFile f(m_dir.path() + "/out/frame_0.bmp");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bmp = f.readAll();
    // A 54-byte header and one row: two pixels of three bytes make 6, padded to a multiple of
    // four, which is 8.
    ASSERT_EQ(bmp.size(), 54 + 8);
    EXPECT_EQ(bmp.mid(54), QByteArray("\x11\x22\x33\x44\x55\x66\x00\x00", 8)); // "BGR": blue first
    EXPECT_EQ(g_imageMessage, "");
}

TEST_F(QspiImageDecode, APictureThatCannotBeWrittenFailsTheDecodeAndIsTold) {
    const QByteArray base = "#CMD:EB\n#WIDTH:2\n#HEIGHT:1\n#ADDR_BYTE_COUNT:1\n";
    struct Case {
        const char* name;
        QByteArray text;
        // Runs just before the decode of its case. What the last case creates stays in the folder
        // and is expected by the listing after the loop.
        std::function<void()> prepare;
        const char* message;
    } const cases[] = {
        {"a name that leaves the folder", base + "#OUTPUT_PATH:" + m_folder + "/out\n#OUTPUT_NAME:../frame\n",
         [] {}, "QSPI: The image output name must be a plain file name."},
        {"a folder that is not there", base + "#OUTPUT_PATH:" + m_folder + "/gone\n", [] {},
         "QSPI: The image output folder does not exist."},
        {"buffers past 2 GiB", "#CMD:EB\n#WIDTH:65536\n#HEIGHT:65536\n" + outText(), [] {},
         "QSPI: The image size is not valid."},
        {"no height", "#CMD:EB\n#WIDTH:2\n" + outText(), [] {}, "QSPI: The image size is not valid."},
        {"the name taken by a folder: the rename fails", base + outText(),
         [this] { ASSERT_TRUE(QDir(m_dir.path() + "/out").mkdir("frame_0.bmp")); },
         "QSPI: The image file cannot be written."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        g_imageMessage.clear();
        // The traffic itself decodes well, giving 10 without restoration further down, so the 0
        // comes from the picture alone.
        EXPECT_EQ(decode(c.text), 0);
        EXPECT_TRUE(m_decoder.failed());
        EXPECT_EQ(g_imageMessage, c.message);
    }
    // No file and no temporary one is left: only the folder in the way.
    EXPECT_EQ(outFiles(), QStringList({"frame_0.bmp"}));
    // The listing gives only names, so this tells the folder made by the test from a picture of
    // that name.
    EXPECT_TRUE(QFileInfo(m_dir.path() + "/out/frame_0.bmp").isDir());

    // Without restoration the output is never looked at.
    g_imageMessage.clear();
    // The same decoder object has just failed in every case above, so this also shows that a
    // failure does not carry over into the next analysis.
    EXPECT_EQ(decode(base + "#OUTPUT_NAME:../frame\n", false), 10);
    EXPECT_EQ(g_imageMessage, "");
    // Nor is the size of a picture it does not make.
    EXPECT_GT(decode("#CMD:EB\n#WIDTH:2\n#ADDR_BYTE_COUNT:1\n", false), 0);
    EXPECT_EQ(g_imageMessage, "");
}

// A display stream from the file, HSYNC auto line, 2 x 2 pictures: each CS
// end starts the next line, a short line keeps its zeros, the second VSYNC
// ends the frame and the rest of its transaction is the next one's line 0.
TEST_F(QspiImageDecode, AutoLinesOfADisplayStream) {
    // Replaces the traffic that SetUp installed, as a display stream starts each transaction with
    // a four-byte command.
    Traffic t;
    const auto transaction = [&](uint32_t command, std::vector<uint32_t> data) {
        t.cs(true);
        // Sends the command's highest byte first on one line: 0x11223344 goes out as 11, 22, 33,
        // 44.
        for (int i = 0; i < 4; ++i)
            t.byteOnOne(command >> (24 - 8 * i) & 0xFF, false);
        // The data bytes go out with true as the last argument, where SetUp passes false for its
        // four-line bytes. Keep the two apart when copying traffic.
        for (uint32_t b : data)
            t.byteOnLines(b, 4, true);
        t.cs(false);
    };
    transaction(0x11223344, {1, 2, 3, 4, 5, 6});
    transaction(0x55667788, {7, 8, 9, 10});
    transaction(0x11223344, {11, 12, 13, 14, 15, 16});
    t.install();
    ASSERT_GT(decode("#VSYNC:11223344\n#HSYNC:55667788\n#HSYNC_AUTO_LINE:1\n#WIDTH:2\n#HEIGHT:2\n"
                     "#RGB_ORDER:BGR\n" +
                     outText()),
              0);
    // Keeps only the sync items: bit 16 is set for the VSYNC command and bit 17 for HSYNC. The low
    // byte is the last byte of the command, 0x44 or 0x88.
    std::vector<uint32_t> syncs;
    for (int64_t i = 0; i < m_decoder.itemCount(); ++i)
        if ((m_decoder.codes.at(i) >> 28) == 0xB && (m_decoder.codes.at(i) & 0x30000u))
            syncs.push_back(m_decoder.codes.at(i));
    EXPECT_EQ(syncs, (std::vector<uint32_t>{0xB0010344, 0xB0020388, 0xB0010344}));
    EXPECT_EQ(outFiles(), QStringList({"frame_0.bmp", "frame_1.bmp"}));
    QFile first(m_dir.path() + "/out/frame_0.bmp"), second(m_dir.path() + "/out/frame_1.bmp");
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    ASSERT_TRUE(second.open(QIODevice::ReadOnly));
    const QByteArray a = first.readAll(), b = second.readAll();
    ASSERT_EQ(a.size(), 54 + 16);
    // "BGR" keeps the bytes as sent. The second row is 07 08 09 0A, two zeros for the pixel bytes
    // that never came and two of padding.
    EXPECT_EQ(a.mid(54), QByteArray("\x01\x02\x03\x04\x05\x06\x00\x00\x07\x08\x09\x0A\x00\x00\x00\x00", 16));
    // The capture ends after one line of the second picture, so its file has one row and not the
    // two asked for.
    ASSERT_EQ(b.size(), 54 + 8);
    EXPECT_EQ(b.mid(54), QByteArray("\x0B\x0C\x0D\x0E\x0F\x10\x00\x00", 8));
}

// The pixels are collected while the decode walks, so a live host's
// streams, which hold only their newest item for the plug-in, lose nothing.
TEST_F(QspiImageDecode, StreamModeRestoresThePicturesToo) {
    // decode() is not used here because it runs analysis() directly; this test repeats its setup
    // and goes through the stream calls instead.
    ASSERT_TRUE(writeImageText(m_dir.path() + "/VqQSPI.txt",
                               "#CMD:EB\n#WIDTH:2\n#HEIGHT:1\n#ADDR_BYTE_COUNT:1\n" + outText()));
    fakehost::initContext(&m_ctx, &m_abort);
    writeDefaults(&m_ctx);
    m_ctx.settingWords[kBlockMagicWord] = 0;
    m_ctx.settingWords[kOptionWord] =
        int32_t(qspitest::options(qspitest::kRisingEdge, 2, kUseCS | kImageRestoration, kCmdAddr));
    fakehost::StreamHost host;
    const HostStreamTable table = fakehost::streamTable(host);
    ASSERT_EQ(vqplugin::initStreams(&table), 1);
    VkQSPI live;
    ASSERT_EQ(vqplugin::runStreamDecode(&live, &m_ctx, &table, false), 1);
    // As many items as the direct decode of the same traffic gives.
    EXPECT_EQ(host.streams[1].size(), 11u);
    QFile f(m_dir.path() + "/out/frame_0.bmp");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Without an RGB_ORDER key each pixel is turned round: 11 22 33 is stored as 33 22 11.
    EXPECT_EQ(f.readAll().mid(54), QByteArray("\x33\x22\x11\x66\x55\x44\x00\x00", 8)); // "RGB" by default
}

} // namespace
} // namespace qspi

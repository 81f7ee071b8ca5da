// The CAN decode report: the CSV report through the plug-in's Analysis into
// the named report section, the record report, colours and item texts.
#include "CanBus.h"
#include "CanOracle.h"
#include "CanPlugin.h"
#include "plugins/can/WqtaSdk.h"
#include "plugins/can/canBinaryReport.h"
#include "plugins/can/VkCan.h"
#include "engine/plugins/PluginUtil.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <ostream>
#include <random>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace cantest;

std::string takeSection(const std::string& reportName) {
    const std::string name = "/" + reportName;
    const int fd = shm_open(name.c_str(), O_RDONLY, 0);
    if (fd < 0)
        return "<none>";
    struct stat st;
    fstat(fd, &st);
    std::string text;
    void* p = mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_SHARED, fd, 0);
    if (p != MAP_FAILED) {
        text.assign(static_cast<const char*>(p), strnlen(static_cast<const char*>(p), size_t(st.st_size)));
        munmap(p, size_t(st.st_size));
    }
    close(fd);
    shm_unlink(name.c_str());
    return text;
}

// Report options in setting word 3: row width code, data limit.
int32_t reportWord(int widthCode, int limit) {
    return int32_t(80u | uint32_t(widthCode) << 8 | (limit > 0 ? 1u << 16 | uint32_t(limit) << 17 : 0u));
}

class CanReport : public CanPluginTest {
protected:
    void SetUp() override {
        CanPluginTest::SetUp();
        m_name = "VqCanReport" + std::to_string(getpid());
        strcpy(m_ctx.reportName, m_name.c_str());
        // The colours of the settings dialog's defaults: nibble i = palette i, nibble 13 = 14.
        m_ctx.settingWords[1] = int32_t(0x76543210u);
        m_ctx.settingWords[2] = int32_t(0x00ECBA98u);
    }
    void TearDown() override {
        shm_unlink(("/" + m_name).c_str());
        CanPluginTest::TearDown();
    }
    std::string report(uint16_t flags) {
        decode(flags);
        return takeSection(m_name);
    }
    // The rows of a report without the header, each line without its CR LF.
    static std::vector<std::string> rows(const std::string& text) {
        std::vector<std::string> out;
        size_t at = text.find("\r\n");
        while (at != std::string::npos) {
            const size_t next = text.find("\r\n", at + 2);
            if (next == std::string::npos)
                break;
            out.push_back(text.substr(at + 2, next - at - 2));
            at = next;
        }
        return out;
    }
    std::string m_name;
};

} // namespace

// A few frames, an error flag that cuts a frame and an overload frame, byte by
// byte: colours, identifiers in both forms, continuation rows, errors, times.
TEST_F(CanReport, CsvReportIsByteExact) {
    CanBus bus(kT, kTd);
    Frame a; // a quote in the data: the cell escapes it once
    a.id = 0x123;
    a.dlc = 2;
    a.data = {0x41, 0x22};
    Frame b; // CRC error and no ACK
    b.ext = true;
    b.id = 0x12345678;
    b.dlc = 1;
    b.data = {0x5C};
    b.crcFlip = 2;
    b.ack = 1;
    Frame c; // 20 bytes, 8 a row: three rows
    c.fd = true;
    c.brs = true;
    c.dlc = 11;
    for (int i = 0; i < 20; ++i)
        c.data.push_back(uint8_t(0x30 + i));
    Frame d; // remote frame
    d.id = 0x7F0;
    d.rtr = true;
    d.dlc = 3;
    bus.idle(20).frame(a).idle(3).frame(b).idle(3).frame(c).idle(3).frame(d).idle(3);
    // SOF, two identifier bits, an active error flag and its delimiter.
    bus.bits(0, 1).bits(1, 2).bits(0, 7).bits(1, 12);
    // An overload frame.
    bus.bits(0, 6).bits(1, 10).idle(20).install();
    m_ctx.settingWords[3] = reportWord(0, 0);
    const std::string got = report(kModeCanH | kFd | kDataRate2M);
    // Times in samples (20 a bit); CRCs checked once with python3-crcmod.
    const std::string expected =
        "||000000FFFFFF000000FFFFFF00000099CCFF00000099FFFF000000CCFFCC000000FFFFCC000000FFFFFF3333E1FFFFFF"
        "000000FFFFFF||Clock,Frame Type,ID(h),DLC,Data,CRC(h),ASCII(Data),Information,Frame Duration\r\n"
        "|@0123456789ABCDEFGH|@400,\"Std Data  \",\"123\",\"2\",\"41 22\",\"2ED5\",\"A\\\"\","
        "\"Data Rate: 500 Kbps\",\"124.00 us\"\r\n"
        "|@0123456789ABCDEFGH|@1700,\"Ext Data  \",\"12345678(48D;05678)\",\"1\",\"5C\",\"7C63\",\"\\\\\","
        "\"CRC Error/ACK Error\",\"148.00 us\"\r\n"
        "|@0123456789ABCDEFGH|@3240,\"FD Std Data  \",\"123\",\"20\",\"30 31 32 33 34 35 36 37 \","
        "\" \",\"01234567\",\" \",\" \"\r\n"
        "|@0123456789ABCDEFGH|@3240,\" \",\" \",\" \",\"38 39 3A 3B 3C 3D 3E 3F \",\" \",\"89:;<=>?\",\" \","
        "\" \"\r\n"
        "|@0123456789ABCDEFGH|@3240,\" \",\" \",\" \",\"40 41 42 43\",\"116935\",\"@ABC\",\" \",\"155.10 "
        "us\"\r\n"
        "|@0123456789ABCDEFGH|@4851,\"Std Remote\",\"7F0\",\"3\",\" \",\"2A0B\",\" \",\" \",\"92.00 us\"\r\n"
        // The cut frame notes the Unknown word once; the flag's value word is no second one.
        "|@0123456789ABCDEFGH|@5831,\" \",\" \",\" \",\" \",\" \",\" \",\"Break by Unknown\",\" \"\r\n"
        "|@0123456789ABCDEFGH|@5891,\"Error     \",\" \",\" \",\" \",\" \",\" \",\"Active Error Frame\",\" "
        "\"\r\n"
        "|@0123456789ABCDEFGH|@6271,\"Overload  \",\" \",\" \",\" \",\" \",\" \",\"Overload Frame\",\" "
        "\"\r\n";
    EXPECT_EQ(got, expected);
    // The host learns the same columns from GetReportColumnStr.
    auto columns = m_lib.fn<PFN_GetReportColumnStr>("GetReportColumnStr");
    ASSERT_TRUE(columns);
    char text[256];
    ASSERT_EQ(columns(&m_ctx, text, sizeof text), 1);
    EXPECT_STREQ(text, "Clock,Frame Type,ID(h),DLC,Data,CRC(h),ASCII(Data),Information,Frame Duration");
}

// Row width and data limit: the data cells of each row.
TEST_F(CanReport, RowWidthAndDataLimit) {
    struct Case {
        const char* name;
        int widthCode, limit, bytes;
        std::vector<std::string> data;
    } const cases[] = {
        {"20 bytes, 16 a row",
         1,
         0,
         20,
         {"\"00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F \"", "\"10 11 12 13\""}},
        {"20 bytes, 32 a row", 2, 0, 20, {"\"00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 11 12 13\""}},
        {"8 bytes, limit 4", 0, 4, 8, {"\"00 01 02 03 \""}},
        {"20 bytes, limit 9, 8 a row", 0, 9, 20, {"\"00 01 02 03 04 05 06 07 \"", "\"08 \""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Frame f;
        f.fd = c.bytes > 8;
        f.dlc = c.bytes > 8 ? 11 : 8;
        for (int i = 0; i < c.bytes; ++i)
            f.data.push_back(uint8_t(i));
        CanBus bus(kT, kTd);
        bus.idle(20).frame(f).idle(20).install();
        m_ctx.settingWords[3] = reportWord(c.widthCode, c.limit);
        const std::vector<std::string> r = rows(report(kModeCanH | kFd | kDataRate2M));
        ASSERT_EQ(r.size(), c.data.size());
        for (size_t i = 0; i < r.size(); ++i) {
            // The data cell is the fourth after the time.
            size_t at = r[i].find(",\"");
            for (int k = 0; k < 3; ++k)
                at = r[i].find(",\"", at + 1);
            const size_t end = r[i].find("\",\"", at + 2);
            EXPECT_EQ(r[i].substr(at + 1, end - at), c.data[i]) << r[i];
        }
    }
}

// Identifier, DLC and frame-length texts are made once and then reused: frames
// that repeat an identifier and a length show the same cells, and every other
// identifier or length its own, in a radix other than hex too.
TEST_F(CanReport, RepeatedIdentifiersAndLengthsKeepTheirCells) {
    const uint32_t ids[] = {0x000, 0x7FF, 0x123};
    CanBus bus(kT, kTd);
    bus.idle(20);
    for (int round = 0; round < 2; ++round)
        for (uint32_t id : ids)
            for (int dlc = 0; dlc <= 8; ++dlc) {
                Frame f;
                f.id = id;
                f.dlc = dlc;
                bus.frame(f).idle(3);
            }
    bus.idle(20).install();
    m_ctx.settingWords[3] = reportWord(0, 0);
    m_ctx.displayRadix = VQ_RADIX_DEC;
    const std::vector<std::string> r = rows(report(kModeCanH));
    ASSERT_EQ(r.size(), 2u * 3u * 9u);
    // The cells after the time, split at their quotes.
    auto cells = [](const std::string& row) {
        std::vector<std::string> out;
        size_t at = row.find(",\"");
        while (at != std::string::npos) {
            const size_t end = row.find('"', at + 2);
            out.push_back(row.substr(at + 2, end - at - 2));
            at = row.find(",\"", end);
        }
        return out;
    };
    std::map<std::pair<uint32_t, int>, std::vector<std::string>> seen;
    std::map<int, std::string> durationOfDlc[3];
    for (size_t k = 0; k < r.size(); ++k) {
        const uint32_t id = ids[(k / 9) % 3];
        const int dlc = int(k % 9);
        SCOPED_TRACE(r[k]);
        std::vector<std::string> c = cells(r[k]);
        ASSERT_EQ(c.size(), 8u);
        c[6].clear(); // the first row alone notes the data rate
        char idText[48];
        vqplugin::formatValueAscii(m_ctx.displayFlags, id, VQ_RADIX_DEC, 11, idText, sizeof idText);
        EXPECT_EQ(c[1], idText);
        EXPECT_EQ(c[2], std::to_string(dlc));
        const auto key = std::make_pair(id, dlc);
        if (seen.count(key))
            EXPECT_EQ(c, seen[key]) << "the same frame again";
        else
            seen[key] = c;
        durationOfDlc[(k / 9) % 3][dlc] = c[7];
    }
    // Longer frames take longer: no length shows another's text.
    for (const auto& lengths : durationOfDlc)
        for (int dlc = 1; dlc <= 8; ++dlc)
            EXPECT_NE(lengths.at(dlc), lengths.at(dlc - 1)) << "DLC " << dlc;
}

// The CRC cell is the CRC item's value in hex, every digit of its field
// width kept: 15, 17 and 21 bits, a wrong CRC too.
TEST_F(CanReport, CrcCellsKeepTheFieldWidth) {
    CanBus bus(kT, kTd);
    bus.idle(20);
    for (int k = 0; k < 4; ++k) {
        Frame f;
        f.id = 0x10 + uint32_t(k);
        f.fd = k > 0;
        f.dlc = k == 0 ? 8 : k == 1 ? 10 : 15;
        for (int i = 0; i < 64; ++i)
            f.data.push_back(uint8_t(k * 37 + i * 11));
        f.crcFlip = k == 3 ? 0 : -1;
        bus.frame(f).idle(3);
    }
    bus.idle(20).install();
    m_ctx.settingWords[3] = reportWord(2, 0);
    const std::vector<Word> items = decode(kModeCanH | kFd | kDataRate2M);
    const std::vector<std::string> r = rows(takeSection(m_name));
    std::vector<std::string> expected;
    // Field codes and their value words, walked as the report walks them.
    for (size_t i = 0; i + 1 < items.size(); ++i) {
        const uint32_t code = items[i].word;
        if (code == can::kIdle || code == can::kStuffBit || code == can::kSof || code == can::kEofFinish ||
            code == can::kBitStuffing || code >= 32)
            continue;
        const uint32_t v = items[++i].word, kind = (v >> 29) & 3;
        if (code != can::kCrc15 && code != can::kCrc17 && code != can::kCrc21)
            continue;
        const int digits = kind == 0 ? 4 : kind == 1 ? 5 : 6;
        char hex[16];
        snprintf(hex, sizeof hex, "%0*X", digits, v & 0x1FFFFFFFu);
        expected.push_back(hex);
    }
    ASSERT_EQ(expected.size(), 4u);
    std::vector<std::string> got;
    for (const std::string& row : r) {
        // The CRC is the fifth cell after the time (the cells before it hold
        // no quote); continuation rows leave it blank.
        size_t at = row.find(",\"");
        for (int k = 0; k < 4; ++k)
            at = row.find(",\"", row.find('"', at + 2));
        const std::string cell = row.substr(at + 2, row.find('"', at + 2) - at - 2);
        if (cell != " ")
            got.push_back(cell);
    }
    EXPECT_EQ(got, expected);
}

// A bit time of 0 shows in the report as a settings error.
TEST_F(CanReport, SettingsErrorRow) {
    CanBus bus(kT);
    bus.idle(20).install();
    m_ctx.sampleRate = 1000;
    const std::vector<std::string> r = rows(report(kModeCanH));
    ASSERT_EQ(r.size(), 1u);
    EXPECT_NE(r[0].find(can::settingsErrorText()), std::string::npos) << r[0];
}

// The record report: one record per frame from SOF to the Idle that ends it
// (which opens the next), values only for fields with a size.
TEST(CanBinaryReportWalk, FramesOfTwoCanFrames) {
    CanBus bus(kT);
    Frame f;
    f.id = 0x7F0;
    f.rtr = true;
    f.dlc = 0;
    bus.idle(20).frame(f).idle(3).frame(f).idle(20).install();
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    ctx.sampleRate = kRate;
    ctx.settingsFlags = uint16_t(kModeCanH | (1u << 5));
    ctx.settingWords[0] = int32_t(500u << 16);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string folder = QDir(dir.path()).absolutePath().toStdString() + "/";
    vqplugin::setMsgInfo(VQ_MSG_WORKING_DIRECTORY, folder.c_str());
    wqtaSDKInit(); // no capture path: a name of its own
    VkCan vk;
    ASSERT_GT(vk.analysis(&ctx), 0);
    canBinaryReport w;
    ASSERT_TRUE(vk.writeBinaryReport(&w, &ctx));
    vqplugin::resetMsgStore();

    EXPECT_EQ(w.fieldCount(), 32);
    EXPECT_STREQ(w.fieldName(19), "CRC17");
    EXPECT_EQ(w.fieldSize(4), 4u);
    EXPECT_EQ(w.fieldSize(3), 0u);
    EXPECT_EQ(w.frameCount(), 2u);
    // The second frame: its time, 12 items, Idle first.
    const std::vector<Word>& e = bus.expected;
    size_t sof2 = 0;
    for (size_t i = 1; i < e.size(); ++i)
        if (e[i].word == 3 && e[i - 1].word == 1)
            sof2 = i;
    ASSERT_GT(sof2, 0u);
    std::vector<uint8_t> want;
    for (int i = 0; i < 8; ++i)
        want.push_back(uint8_t(uint64_t(e[sof2].pos) >> (8 * i)));
    want.push_back(12);
    auto field = [&](uint8_t id, bool sized, uint64_t v) {
        want.push_back(id);
        if (sized)
            for (int i = 0; i < 8; ++i)
                want.push_back(uint8_t(v >> (8 * i)));
    };
    field(1, false, 0);
    field(3, false, 0);
    for (size_t i = sof2 + 1; i + 1 < e.size() && e[i].word != 1; i += 2)
        field(uint8_t(e[i].word), true, e[i + 1].word);
    const std::vector<uint8_t> bytes = w.fileBytes();
    ASSERT_GE(bytes.size(), want.size());
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - long(want.size()), bytes.end()), want);
    // "<folder>VqCAN_yyyymmddhhmmss.bin", holding those bytes
    char fileName[400];
    w.fileName("", fileName, sizeof fileName);
    const std::string name = fileName;
    QFile file(QString::fromStdString(name));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    const QByteArray onDisk = file.readAll();
    EXPECT_EQ(std::vector<uint8_t>(onDisk.begin(), onDisk.end()), bytes);
    EXPECT_EQ(name.rfind(folder + "VqCAN_", 0), 0u) << name;
    EXPECT_EQ(name.size(), folder.size() + 6 + 14 + 4) << name;
}

// Colour of each code: the palette index held in its nibble of the settings.
TEST(CanColours, CodesTakeTheirNibble) {
    DecodeDataSetting ctx;
    memset(&ctx, 0, sizeof ctx);
    ctx.settingsFlags = 0x22;
    for (int i = 0; i < 16; ++i)
        can::setColourNibble(&ctx, i, uint32_t(15 - i)); // palette 15 - nibble
    // Nibble of codes 0..31, -1 for none.
    const int nibbles[32] = {-1, -1, -1, 0, 1, 1,  8, 9,  7, 10, 10, 2,  3,  3,  4,  10,
                             10, 10, 10, 4, 4, 11, 5, 11, 6, -1, 13, 12, 12, 12, 12, 12};
    for (int code = 0; code < 32; ++code)
        EXPECT_EQ(can::codeColour(&ctx, code), nibbles[code] < 0 ? -1 : 15 - nibbles[code]) << code;
    EXPECT_EQ(can::codeColour(&ctx, -1), -1);
    EXPECT_EQ(can::codeColour(&ctx, 40), -1);
}

// DataConv takes the colours from a migrated copy and leaves the host's block as it is.
TEST_F(CanReport, DataConvColoursFromAMigratedCopy) {
    auto dataConv = m_lib.fn<PFN_DataConv>("DataConv");
    ASSERT_TRUE(dataConv);
    m_ctx.settingsFlags = 0x10; // older layout
    m_ctx.settingWords[1] = 0;
    m_ctx.settingWords[2] = 0;
    DecodeDataSetting before;
    memcpy(&before, &m_ctx, sizeof before);
    char text[128];
    // One code alone, then a code with its value as the host groups them.
    ASSERT_EQ(dataConv(&m_ctx, 3, text, sizeof text), 1);
    EXPECT_STREQ(text, "SOF");
    EXPECT_EQ(m_ctx.backColour, vqplugin::backgroundColour(0));
    DataConvCodeList list = {2, {11, 8}};
    m_ctx.displayFlags |= VQ_DISPLAY_CODE_LIST;
    ASSERT_EQ(dataConv(&m_ctx, uint64_t(reinterpret_cast<uintptr_t>(&list)), text, sizeof text), 1);
    EXPECT_STREQ(text, "DLC:8");
    EXPECT_EQ(m_ctx.backColour, vqplugin::backgroundColour(2));
    EXPECT_EQ(m_ctx.colourValid, 24u);
    m_ctx.displayFlags &= ~uint32_t(VQ_DISPLAY_CODE_LIST);
    ASSERT_EQ(dataConv(&m_ctx, can::kSettingsError, text, sizeof text), 1);
    EXPECT_STREQ(text, can::settingsErrorText());
    EXPECT_EQ(m_ctx.settingsFlags, before.settingsFlags);
    EXPECT_EQ(m_ctx.settingWords[1], before.settingWords[1]);
    EXPECT_EQ(m_ctx.settingWords[2], before.settingWords[2]);
}

// Classic frames of a VCD scene, read by sigrok-cli's CAN decoder and by ours:
// the same frame kinds, identifiers, DLCs and data.
TEST_F(CanReport, ClassicFramesAgreeWithSigrok) {
    if (sigrokCli().isEmpty())
        GTEST_SKIP() << "sigrok-cli is not installed (Debian package sigrok-cli)";
    CanBus bus(kT, 0, 80, true); // the logical line, recessive high
    bus.idle(20);
    addRandomClassicFrames(bus, 79, 40);
    bus.idle(20).install();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString vcd = dir.path() + "/scene.vcd";
    ASSERT_TRUE(bus.writeVcd(vcd.toLocal8Bit().constData(), kRate));

    // Ours: the CAN_L line kind takes the level as it is.
    const std::vector<FrameContent> ours = framesOfWords(decode(uint16_t(2u << 1)));
    std::vector<FrameContent> theirs;
    ASSERT_TRUE(sigrokFrames(vcd, 500000, &theirs));
    ASSERT_EQ(ours.size(), 40u);
    ASSERT_EQ(theirs.size(), ours.size());
    for (size_t i = 0; i < ours.size(); ++i)
        EXPECT_EQ(ours[i], theirs[i]) << "frame " << i;
}

// The report's frame duration written by hand gives durationText's text: the
// unit boundaries, exact halves of a hundredth (left to printf's rounding),
// huge counts, short buffers and no rate, and every count up to 20000 samples
// at rates of exact and of inexact sample times.
TEST(CanFrameDuration, SameTextAsDurationText) {
    struct Case {
        uint64_t samples;
        int64_t rate;
        int size;
    };
    const Case cases[] = {
        {0, 1000000, 96},          {1, 1000000000, 96},       {1125, 1000000000, 96},  {1135, 1000000000, 96},
        {999999, 1000000000, 96},  {1000000, 1000000000, 96}, {999, 1000000, 96},       {1000, 1000000, 96},
        {999999, 1000000, 96},     {1000000, 1000000, 96},    {12345, 2500000, 96},     {5, 3, 96},
        {uint64_t(1) << 62, 1, 96}, {~uint64_t(0), 7, 96},    {1, 1, 96},               {125, 1000000, 4},
        {125, 1000000, 1},         {125, 1000000, 0},         {125, 0, 96},             {125, -5, 96},
    };
    for (const Case& c : cases) {
        char ours[96] = "x", theirs[96] = "x";
        can::frameDurationText(c.samples, c.rate, ours, c.size);
        vqplugin::durationText(c.samples, c.rate, theirs, c.size);
        EXPECT_STREQ(ours, theirs) << c.samples << " samples at " << c.rate;
    }
    for (int64_t rate : {int64_t(2500000), int64_t(10000000), int64_t(3000000), int64_t(1234567), int64_t(7)}) {
        for (uint64_t samples = 0; samples <= 20000; ++samples) {
            char ours[96], theirs[96];
            can::frameDurationText(samples, rate, ours, sizeof ours);
            vqplugin::durationText(samples, rate, theirs, sizeof theirs);
            ASSERT_STREQ(ours, theirs) << samples << " samples at " << rate;
        }
    }
}

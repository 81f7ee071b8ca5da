// The Microwire plug-in loaded from plugin/x64 as the host loads it: its
// records, defaults and role names byte for byte, stream mode, and its
// decoding beside sigrok-cli's on generated traffic.
#include "MicrowireDecode.h"
#include "tests/common/TestSupport.h"
#include "tests/plugins/PluginLibraryTest.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstring>
#include <random>

namespace {

using namespace mwtest;
namespace mw = microwire;

// Calls the exports of the built plug-in as a host would and compares records byte by byte and
// decoded items with independent expectations. Transactions are put on a MicrowireBus, install()
// makes them the fake host's capture, and after that the context is initialised and given the
// default settings. analyse() then runs Analysis and copies the items out of the context. The
// stream test sends the same capture through InitProc and DecodeProc, and the sigrok test also
// writes the bus to a VCD file so that a second decoder can read it.
class MicrowirePlugin : public PluginLibraryTest {
protected:
    MicrowirePlugin() : PluginLibraryTest("VqMicrowire64.so") {}
    std::vector<MwItem> analyse() {
        std::vector<MwItem> items;
        // The return value is the number of items, and the two result arrays in the context run in
        // parallel over that count.
        const int32_t n = required<PFN_Analysis>("Analysis")(&m_ctx);
        for (int32_t i = 0; i < n; ++i)
            items.push_back({m_ctx.resultPositions[i], m_ctx.resultCodes[i]});
        return items;
    }
};

TEST_F(MicrowirePlugin, PluginInfoRecord) {
    EXPECT_EQ(required<PFN_GetPluginInfo>("GetPluginInfo")(nullptr), 0);
    PluginInfo info;
    // A non-zero fill, so that a byte GetPluginInfo leaves unwritten shows up against the mostly
    // zero expected record.
    memset(&info, 0xA5, sizeof info);
    ASSERT_EQ(required<PFN_GetPluginInfo>("GetPluginInfo")(&info), 1);
    // Five 32-bit words fill bytes 0 to 19, the first being the record's size of 176; the name
    // starts at 20 and the width table's pointer at 40. The remaining bytes must be zero.
    uint8_t expected[176] = {};
    const uint32_t head[] = {176, 0x200, 0x4000009C, 4, 64};
    memcpy(expected, head, sizeof head);
    memcpy(expected + 20, "MICROWIRE", 9);
    // The pointer's value is not known before the library is loaded, so it is copied from the
    // answer and checked for null on its own.
    memcpy(expected + 40, &info.columnWidths, 8);
    EXPECT_NE(info.columnWidths, nullptr);
    EXPECT_EQ(memcmp(&info, expected, sizeof expected), 0);
    // The exports this plug-in does not have.
    for (const char* absent : {"GetQuickSetInfo", "GetDisplayName", "DrawItQ"})
        EXPECT_EQ(m_lib.resolve(absent), nullptr) << absent;
}

// DefaultSettings writes exactly its fields: the words' unused bits are kept.
TEST_F(MicrowirePlugin, DefaultSettingsRecord) {
    // Starting from all ones shows which bits are written: the mode word ends as 0xFF803000, with
    // bits 0-11 and 14-22 cleared, 12 and 13 set, and 23-31 as they were. The colour word keeps
    // its top four bits.
    m_ctx.settingWords[mw::kModeWord] = int32_t(0xFFFFFFFFu);
    m_ctx.settingWords[mw::kColourWord] = int32_t(0xFFFFFFFFu);
    // The second mode word and the fifth role channel are not among the fields written, so these
    // values must still be there afterwards.
    m_ctx.settingWords[mw::kModeWord2] = 77;
    m_ctx.roleChannels[4] = 9;
    DecodeDataSetting expected = m_ctx;
    expected.roleCount = 4;
    expected.settingsFlags = 4098;
    for (int r = 0; r < 4; ++r)
        expected.roleChannels[r] = r;
    expected.settingWords[mw::kModeWord] = int32_t(0xFF803000u);
    expected.settingWords[mw::kColourWord] = int32_t(0xF0CA5364u);
    expected.dialogResult = 1;
    ASSERT_EQ(required<PFN_DefaultSettings>("DefaultSettings")(&m_ctx), 1);
    EXPECT_EQ(memcmp(&m_ctx, &expected, sizeof m_ctx), 0);

    // Without a GUI to ask in, the dialog is cancelled and nothing else changes.
    expected.dialogResult = VQ_DIALOG_CANCELLED;
    required<PFN_ConfigDialog>("ConfigDialog")(&m_ctx);
    EXPECT_EQ(memcmp(&m_ctx, &expected, sizeof m_ctx), 0);
}

// The text is the channel number followed by the role's name, so role 2 on channel 12 reads "12
// Data In". Channels that differ from the role numbers show that the number comes from
// roleChannels.
TEST_F(MicrowirePlugin, ChannelNames) {
    const int32_t channels[] = {5, 6, 12, 13};
    memcpy(m_ctx.roleChannels, channels, sizeof channels);
    const char* names[] = {"5 Chip Select", "6 CLK", "12 Data In", "13 Data Out"};
    for (int role = 0; role < 4; ++role) {
        char text[64];
        ASSERT_EQ(required<PFN_ChannelName>("ChannelName")(&m_ctx, role, text, sizeof text), 1);
        EXPECT_STREQ(text, names[role]);
    }
}

// The host check refuses: nothing decoded. Stream mode gives what Analysis gives.
TEST_F(MicrowirePlugin, RefusedCheckAndStreamMode) {
    MicrowireBus bus;
    bus.wait(20);
    // READ: the dummy zero read at the last address bit's falling edge, as a 93xx gives it.
    bus.transaction("110" + bitText(0x21, 7) + zeros(8), zeros(10) + bitText(0x6B, 8));
    bus.transaction("101" + bitText(0x22, 7) + bitText(0x44, 8));
    bus.install();
    // The context made in SetUp is older than this bus, and a context takes the capture's extent
    // when it is made, so it is made again after install().
    fakehost::initContext(&m_ctx, &m_abort);
    ASSERT_EQ(required<PFN_DefaultSettings>("DefaultSettings")(&m_ctx), 1);
    m_ctx.stopCheckCallback = fakehost::stopCheckNothing;
    EXPECT_TRUE(analyse().empty());
    m_ctx.stopCheckCallback = fakehost::stopCheck;
    const std::vector<MwItem> analysed = analyse();
    ASSERT_EQ(analysed.size(), 11u);

    fakehost::StreamHost host;
    const HostStreamTable table = fakehost::streamTable(host);
    ASSERT_EQ(required<PFN_InitProc>("InitProc")(&m_ctx, &table), 1);
    // Stream 0 holds 8-byte positions and stream 1 holds 4-byte codes; element i of both together
    // is one item, which the loop below relies on.
    EXPECT_EQ(host.sizes, (std::map<int, int>{{0, 8}, {1, 4}}));
    ASSERT_EQ(required<PFN_DecodeProc>("DecodeProc")(&m_ctx, &table), 1);
    std::vector<MwItem> streamed;
    for (size_t i = 0; i < host.streams[0].size() && i < host.streams[1].size(); ++i)
        streamed.push_back({host.streams[0][i], uint32_t(host.streams[1][i])});
    EXPECT_EQ(streamed, analysed);
    m_ctx.streamWord = 1;
    fakehost::reportPieces().clear();
    m_ctx.reportTextCallback = fakehost::reportText;
    strcpy(m_ctx.reportName, "MWSTREAM");
    EXPECT_EQ(required<PFN_ReportProc>("ReportProc")(&m_ctx, &table), 1);
    // A live host's stream offers its newest element only: the header is what shows.
    const std::vector<std::string> lines = fakehost::reportLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find("Command,Address,D0,D1,D2,D3,D4,D5,D6,D7,ASCII (D0 - D7),Information"),
              std::string::npos)
        << lines[0];
}

// The bus written as a VCD file for sigrok-cli (1 us a sample).
bool writeMicrowireVcd(const MicrowireBus& bus, const QString& path, int64_t tail) {
    FILE* f = fopen(path.toLocal8Bit().constData(), "w");
    if (!f)
        return false;
    fprintf(f, "$timescale 1 us $end\n$scope module mw $end\n$var wire 1 ! cs $end\n$var wire 1 \" sk $end\n"
               "$var wire 1 # si $end\n$var wire 1 $ so $end\n$upscope $end\n$enddefinitions $end\n");
    // The order must match both the $var lines above and the bits of levels: bit 0 is cs, 1 sk, 2
    // si, 3 so. Levels of binary 0101 are written as 1!, 0", 1# and 0$.
    const char ids[] = "!\"#$";
    for (const fakehost::Change& c : bus.changes()) {
        fprintf(f, "#%lld\n", (long long)c.position);
        for (int ch = 0; ch < 4; ++ch)
            fprintf(f, "%d%c\n", int((c.levels >> ch) & 1), ids[ch]);
    }
    // A last time stamp without changes gives the final levels a duration up to the end of the
    // capture.
    fprintf(f, "#%lld\n", (long long)tail);
    // Buffered text may not reach the disk before fclose, so its result decides whether the file
    // was written.
    return fclose(f) == 0;
}

// Random READ (one to three words), WRITE, ERASE, EWEN and EWDS traffic on
// parts with and without the don't-care bit, 8- and 16-bit, DO driven just
// after the rising edge as a 93xx drives it: on the defaults, the same
// instructions, addresses and words as sigrok's 93xx decoder reads (DI on the
// rising edge, DO on the falling one, as both take them).
TEST_F(MicrowirePlugin, AgreesWithSigrokOnGeneratedTraffic) {
    const QString sigrok = QStandardPaths::findExecutable(QStringLiteral("sigrok-cli"));
    if (sigrok.isEmpty())
        GTEST_SKIP() << "sigrok-cli is not installed (Debian package sigrok-cli)";
    for (int part : {0, 1, 2, 3}) {
        SCOPED_TRACE("part " + std::to_string(part));
        const mw::EepromPart& p = *mw::partById(part);
        // On the wire a part's don't-care bit lengthens the address, so it counts in the
        // transaction and in sigrok's addresssize, while random addresses below are drawn from the
        // real address bits.
        const int addressBits = int(p.addressBits + p.dummyBit), dataBits = int(p.dataBits);
        // A fixed seed for a part repeats the same traffic on each run, so a failure can be
        // reproduced.
        std::mt19937 rng(9346 + part);
        MicrowireBus bus(10);
        bus.doAfterRise(2).wait(50);
        std::vector<std::string> sent;
        char line[64];
        for (int t = 0; t < 40; ++t) {
            const uint32_t address = rng() & ((1u << p.addressBits) - 1);
            const int kind = int(rng() % 5);
            const std::string a = bitText(address, addressBits); // the don't-care bit sent as 0
            snprintf(line, sizeof line, "Address: 0x%04x", address);
            const std::string addressText = line;
            if (kind == 0) {
                const int words = 1 + int(rng() % 3);
                std::string dout = zeros(2 + addressBits);
                sent.insert(sent.end(), {"Read word", addressText});
                for (int w = 0; w < words; ++w) {
                    const uint32_t v = rng() & ((1u << dataBits) - 1);
                    dout += bitText(v, dataBits);
                    snprintf(line, sizeof line, "Data: 0x%04x", v);
                    sent.push_back(line);
                }
                // Both strings must span the same clocks. With 7 address bits and two 8-bit words,
                // dout is 2 + 7 + 16 = 25 long and the leading 0 makes 26; DI has 3 + 7 bits and
                // 25 - 2 - 7 = 16 zeros, again 26. DO changes after the rise, so the zero sent
                // with the last address bit is the dummy bit at that clock's falling edge.
                bus.transaction("1" "10" + a + zeros(int(dout.size()) - 2 - addressBits), "0" + dout);
            } else if (kind == 1) {
                const uint32_t v = rng() & ((1u << dataBits) - 1);
                bus.transaction("1" "01" + a + bitText(v, dataBits));
                snprintf(line, sizeof line, "Data: 0x%04x", v);
                sent.insert(sent.end(), {"Write word", addressText, line});
            } else if (kind == 2) {
                bus.transaction("1" "11" + a);
                sent.insert(sent.end(), {"Erase word", addressText});
            } else {
                const bool enable = kind == 3;
                // EWEN and EWDS share opcode 00 and differ in the top two address bits, 11 or 00;
                // the zeros fill the address up to its full length.
                bus.transaction(std::string("1" "00") + (enable ? "11" : "00") + zeros(addressBits - 2));
                sent.push_back(enable ? "Write enable" : "Write disable");
            }
        }
        bus.install();
        fakehost::initContext(&m_ctx, &m_abort);
        ASSERT_EQ(required<PFN_DefaultSettings>("DefaultSettings")(&m_ctx), 1);
        // OR is enough to set the part, because the defaults leave the part field at 0.
        m_ctx.settingWords[mw::kModeWord] |= int32_t(uint32_t(part) << mw::kPartShift);
        std::vector<std::string> ours;
        for (const MwItem& item : analyse()) {
            // The top byte is the item's kind and the low 24 bits its value. Kinds that the chain
            // below does not name, such as the start bit, add no line, since the sent list has no
            // entry for them.
            const uint32_t kind = item.code >> 24, value = item.code & 0xFFFFFF;
            if (kind == mw::kRead || kind == mw::kWrite || kind == mw::kErase) {
                ours.push_back(kind == mw::kRead ? "Read word" : kind == mw::kWrite ? "Write word" : "Erase word");
            } else if (kind == mw::kEwen || kind == mw::kEwds) {
                ours.push_back(kind == mw::kEwen ? "Write enable" : "Write disable");
            } else if (kind == mw::kReadAddr || kind == mw::kWriteAddr || kind == mw::kEraseAddr) {
                snprintf(line, sizeof line, "Address: 0x%04x", value);
                ours.push_back(line);
            } else if (kind == mw::kReadDo || kind == mw::kWriteDi) {
                snprintf(line, sizeof line, "Data: 0x%04x", value);
                ours.push_back(line);
            } else if (kind == mw::kReadDummy) {
                EXPECT_EQ(value, 0u) << "the dummy zero at " << item.pos;
            }
        }
        EXPECT_EQ(ours, sent);

        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString vcd = dir.path() + "/microwire.vcd";
        ASSERT_TRUE(writeMicrowireVcd(bus, vcd, fakehost::capture().tail));
        QProcess proc;
        proc.start(sigrok, {"-i", vcd, "-I", "vcd", "-P",
                            QString("microwire:cs=cs:sk=sk:si=si:so=so,eeprom93xx:addresssize=%1:wordsize=%2")
                                .arg(addressBits)
                                .arg(dataBits),
                            "-A", "eeprom93xx=si-data:so-data"});
        ASSERT_TRUE(proc.waitForFinished(120000));
        ASSERT_EQ(proc.exitCode(), 0) << proc.readAllStandardError().toStdString();
        std::vector<std::string> theirs;
        // Drops the decoder instance in front of the text: "eeprom93xx-1: Read word" becomes "Read
        // word".
        const QRegularExpression annotation(QStringLiteral("^eeprom93xx-\\d+: (.*)$"));
        for (const QString& l : QString::fromUtf8(proc.readAllStandardOutput()).split('\n')) {
            const QRegularExpressionMatch m = annotation.match(l.trimmed());
            if (m.hasMatch())
                theirs.push_back(m.captured(1).toStdString());
        }
        // Each decoder is compared with the sent list and not with the other, so a failure tells
        // which of the two departs from the traffic.
        EXPECT_EQ(theirs, sent);
    }
}

} // namespace

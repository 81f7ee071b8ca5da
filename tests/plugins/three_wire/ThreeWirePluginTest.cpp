// The 3-wire plug-in through its exports, loaded from plugin/x64 as the host
// loads it: what it tells the host, its defaults, column texts and widths,
// the stream-mode calls, and generated EEPROM traffic read alike by the
// plug-in and by sigrok-cli's 93xx decoder.
#include "ThreeWireTestKit.h"
#include "tests/plugins/PluginLibraryTest.h"
#include "tests/common/TestSupport.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstring>

namespace {

using namespace threewire;
using threewiretest::Item;
using threewiretest::Traffic;

// Checks the 3-wire plug-in as a host would call it: functions are looked up by name in the loaded
// library and given the shared record m_ctx, so a setting written in one step still holds in the
// next. Where a decode is needed, a script writes the line, changescript::install makes it the
// capture, captureChanged() follows, and only then does Analysis run. Results come back in m_ctx
// or through the fake host's streams. The comparison with sigrok-cli differs: it decodes with the
// test kit's own Vq3WireAnalysis, not through the exports.
class ThreeWirePluginTest : public PluginLibraryTest {
protected:
    ThreeWirePluginTest() : PluginLibraryTest("Vq3Wire64.so") {}
};

TEST_F(ThreeWirePluginTest, WhatTheHostIsTold) {
    auto info = fn<PFN_GetPluginInfo>("GetPluginInfo");
    ASSERT_TRUE(info);
    EXPECT_EQ(info(nullptr), 0);
    PluginInfo p;
    // Filled with 0xAB first, so a field that GetPluginInfo leaves unwritten cannot pass as a
    // zero.
    memset(&p, 0xAB, sizeof p);
    ASSERT_EQ(info(&p), 1);
    EXPECT_EQ(p.size, 176u);
    EXPECT_EQ(p.version, 0x200u);
    EXPECT_EQ(p.flags, 0x400000DCu);
    EXPECT_EQ(p.roleCount, 4u);
    EXPECT_EQ(p.channelCount2, 64);
    EXPECT_STREQ(p.name, "3-Wire");
    ASSERT_TRUE(p.columnWidths);
    // Four widths and a closing 0: one for each driver column after Clock (Operation, Command,
    // Address, Data).
    EXPECT_EQ(std::vector<uint32_t>(p.columnWidths, p.columnWidths + 5),
              (std::vector<uint32_t>{180, 250, 80, 80, 0}));
    EXPECT_EQ(m_lib.resolve("GetDisplayName"), nullptr);
    EXPECT_EQ(m_lib.resolve("GetQuickSetInfo"), nullptr);
    EXPECT_EQ(fn<PFN_SearchPattern>("SearchPattern")(&m_ctx), 1);

    char text[64];
    auto channelName = fn<PFN_ChannelName>("ChannelName");
    // Channels 10 to 13 differ from the role numbers 0 to 3, so the texts prove that a name
    // carries the assigned channel.
    for (int r = 0; r < 4; ++r)
        m_ctx.roleChannels[r] = 10 + r;
    const char* const driver[] = {"10 CS", "11 WR", "12 DATA", "13 RD"};
    const char* const eeprom[] = {"10 CS", "11 SK", "12 DI", "13 DO"};
    // The device word changes between the two calls for a role, so a name kept from the call
    // before would fail: role 1 must read WR, then SK.
    for (int r = 0; r < 4; ++r) {
        m_ctx.settingWords[kWordDevice] = int32_t(kAppLed);
        ASSERT_EQ(channelName(&m_ctx, r, text, sizeof text), 1);
        EXPECT_STREQ(text, driver[r]);
        m_ctx.settingWords[kWordDevice] = int32_t(kAppEeprom);
        ASSERT_EQ(channelName(&m_ctx, r, text, sizeof text), 1);
        EXPECT_STREQ(text, eeprom[r]);
    }
    m_ctx.dialogResult = 0;
    fn<PFN_ConfigDialog>("ConfigDialog")(&m_ctx); // no widgets: cancelled
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_CANCELLED);
}

TEST_F(ThreeWirePluginTest, DefaultsColumnsAndWidths) {
    // Cleared so that the 4 below can only come from DefaultSettings.
    m_ctx.roleCount = 0;
    ASSERT_EQ(fn<PFN_DefaultSettings>("DefaultSettings")(&m_ctx), 1);
    EXPECT_EQ(m_ctx.roleCount, 4);
    EXPECT_EQ(std::vector<int>(m_ctx.roleChannels, m_ctx.roleChannels + 4), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(uint32_t(m_ctx.settingWords[kWordDevice]), 0x100u);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[kWordColour]), 0x602345u);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[kWordLine]), 13u);
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_ACCEPTED);

    auto columns = fn<PFN_GetReportColumnStr>("GetReportColumnStr");
    char text[256];
    ASSERT_EQ(columns(&m_ctx, text, sizeof text), 1);
    EXPECT_STREQ(text, "Clock,Operation,Command,Address,Data");
    m_ctx.settingWords[kWordDevice] = int32_t(kAppEeprom);
    ASSERT_EQ(columns(&m_ctx, text, sizeof text), 1);
    EXPECT_STREQ(text, "Clock,Instruction,Address,D0,D1,D2,D3,D4,D5,D6,D7,ASCII(D0-D7)");
    // Differs from the default 0x602345 only in bits 16 to 19, which hold the organisation: with
    // 1, 16-bit words, the ASCII column goes.
    m_ctx.settingWords[kWordColour] = int32_t(0x612345u);
    ASSERT_EQ(columns(&m_ctx, text, sizeof text), 1);
    EXPECT_STREQ(text, "Clock,Instruction,Address,D0,D1,D2,D3,D4,D5,D6,D7");
    // Twenty bytes cannot hold the heading, and the call answers 0.
    EXPECT_EQ(columns(&m_ctx, text, 20), 0);

    // Each decode with items puts its application's widths into the table.
    const Traffic t = threewiretest::line({"cs:high", "ee:op=write,addr=3,ab=6,wb=16,words=1234"});
    if (!t.ok)
        GTEST_SKIP() << "python3 is not installed";
    changescript::install(t);
    captureChanged();
    // The record still holds the EEPROM device and organisation 1 from above, so 1234 is read as
    // one 16-bit word. Only the line word must still be matched to the script's active-high chip
    // select.
    m_ctx.settingWords[kWordLine] = int32_t(threewiretest::kEepromLine);
    EXPECT_GT(fn<PFN_Analysis>("Analysis")(&m_ctx), 0);
    // Asked again after the decode, since the widths change with it: 120 for Instruction, 80 for
    // Address and for each of D0 to D7, then the closing 0.
    PluginInfo p;
    fn<PFN_GetPluginInfo>("GetPluginInfo")(&p);
    EXPECT_EQ(std::vector<uint32_t>(p.columnWidths, p.columnWidths + 11),
              (std::vector<uint32_t>{120, 80, 80, 80, 80, 80, 80, 80, 80, 80, 0}));
    EXPECT_EQ(m_ctx.progress, 1000);
}

TEST_F(ThreeWirePluginTest, StreamCallsGiveTheItemsOfAnalysis) {
    const Traffic t = threewiretest::line({"drv:mode=101,addr=5,nibbles=1.2", "drv:mode=100,cmds=003"});
    if (!t.ok)
        GTEST_SKIP() << "python3 is not installed";
    changescript::install(t);
    captureChanged();
    fn<PFN_DefaultSettings>("DefaultSettings")(&m_ctx);
    // The default device is already a driver IC, so only the line word needs setting.
    m_ctx.settingWords[kWordLine] = int32_t(threewiretest::kDriverLine);
    const int32_t n = fn<PFN_Analysis>("Analysis")(&m_ctx);
    ASSERT_EQ(n, 9);
    // Copied out before the stream calls, which work on the same m_ctx.
    std::vector<Item> analysed;
    for (int i = 0; i < n; ++i)
        analysed.push_back({m_ctx.resultPositions[i], m_ctx.resultCodes[i]});

    fakehost::StreamHost host;
    const HostStreamTable table = fakehost::streamTable(host);
    // InitProc comes first and sets up the streams that DecodeProc fills: stream 0 takes the
    // 8-byte positions, stream 1 the 4-byte codes.
    ASSERT_EQ(fn<PFN_InitProc>("InitProc")(&m_ctx, &table), 1);
    EXPECT_EQ(host.sizes, (std::map<int, int>{{0, 8}, {1, 4}}));
    ASSERT_EQ(fn<PFN_DecodeProc>("DecodeProc")(&m_ctx, &table), 1);
    std::vector<Item> streamed;
    // Positions and codes are paired by index up to the shorter stream, so a stream that lacks
    // items gives a shorter list and fails the comparison.
    for (size_t i = 0; i < host.streams[0].size() && i < host.streams[1].size(); ++i)
        streamed.push_back({host.streams[0][i], uint32_t(host.streams[1][i])});
    EXPECT_EQ(streamed, analysed);
    m_ctx.reportTextCallback = fakehost::reportText;
    // The pieces live outside this test, so ones left from an earlier report could satisfy the
    // search for the heading.
    fakehost::reportPieces().clear();
    m_ctx.streamWord = 1;
    EXPECT_EQ(fn<PFN_ReportProc>("ReportProc")(&m_ctx, &table), 1);
    m_ctx.streamWord = 0;
    EXPECT_NE(fakehost::joinedReport().find("Operation"), std::string::npos);
}

// The addresses and words of generated EEPROM traffic, as sigrok-cli's 93xx
// decoder reads the same VCD and as the plug-in decodes it.
TEST_F(ThreeWirePluginTest, EepromTrafficAgreesWithSigrok) {
    const QString sigrok = QStandardPaths::findExecutable(QStringLiteral("sigrok-cli"));
    if (sigrok.isEmpty())
        GTEST_SKIP() << "sigrok-cli is not installed (Debian package sigrok-cli)";
    struct Chip {
        int chip, organisation, addressBits, wordBits;
    };
    // The two organisations of a chip cover the same memory: chip 0 has 2^7 bytes or 2^6 words of
    // 16 bits, both 1024 bits. Chip 1 has 4096 bits either way.
    for (const Chip& c : {Chip{0, 0, 7, 8}, Chip{0, 1, 6, 16}, Chip{1, 0, 9, 8}, Chip{1, 1, 8, 16}}) {
        SCOPED_TRACE(c.addressBits);
        QProcess gen;
        gen.start(changescript::python(), {THREE_WIRE_TRAFFIC_SCRIPT, "traffic", "17", "40",
                                           QString::number(c.chip), QString::number(c.organisation)});
        ASSERT_TRUE(gen.waitForFinished(60000));
        // The same tokens go into the VCD for sigrok-cli and into the line the plug-in decodes, so
        // both read one traffic.
        const QStringList tokens =
            QString::fromUtf8(gen.readAllStandardOutput()).trimmed().split(' ', Qt::SkipEmptyParts);
        ASSERT_FALSE(tokens.isEmpty());
        // Removed with its contents at the end of each pass, after sigrok-cli has finished reading
        // the VCD.
        QTemporaryDir dir;
        const QString vcd = dir.filePath("eeprom.vcd");
        QProcess w;
        w.start(changescript::python(),
                QStringList{THREE_WIRE_TRAFFIC_SCRIPT, "vcd", "1000000", vcd} + tokens);
        ASSERT_TRUE(w.waitForFinished(60000));
        ASSERT_EQ(w.exitCode(), 0);
        QProcess s;
        s.start(sigrok,
                {"-I", "vcd", "-i", vcd, "-P",
                 QStringLiteral("microwire:cs=cs:sk=sk:si=di:so=do,eeprom93xx:addresssize=%1:wordsize=%2")
                     .arg(c.addressBits)
                     .arg(c.wordBits),
                 "-A", "eeprom93xx"});
        ASSERT_TRUE(s.waitForFinished(120000));
        std::vector<std::string> theirs;
        const QRegularExpression re(QStringLiteral("(Address|Data): 0x([0-9a-f]+)"));
        // Values are parsed and printed again without leading zeros, so that 0x0041 becomes "Data
        // 41" as on our side. Lines that name neither an address nor data are passed over.
        for (const QString& l : QString::fromUtf8(s.readAllStandardOutput()).split('\n')) {
            const QRegularExpressionMatch m = re.match(l);
            if (m.hasMatch())
                theirs.push_back(m.captured(1).toStdString() + " " +
                                 QString::number(m.captured(2).toUInt(nullptr, 16), 16).toStdString());
        }

        // The script has already run for this chip, so a failure here is an error and no reason to
        // skip.
        const Traffic t = threewiretest::line(tokens);
        ASSERT_TRUE(t.ok);
        changescript::install(t);
        std::vector<std::string> ours;
        for (const Item& i : threewiretest::decode(threewiretest::eepromDevice(c.chip),
                                                   threewiretest::kEepromLine, c.organisation)) {
            // The top byte of a code is the item's kind and the low bits its value: 0x020001C3
            // becomes "Address 1c3". Start bits, instructions and idle items are left out, as they
            // are from the other list.
            if ((i.code & 0xFF000000u) == kAddress)
                ours.push_back("Address " + QString::number(i.code & 0x3FF, 16).toStdString());
            else if ((i.code & 0xFF000000u) == kData)
                ours.push_back("Data " + QString::number(i.code & 0xFFFF, 16).toStdString());
        }
        // Two empty lists would compare equal, so a minimum number of items is required first.
        EXPECT_GT(ours.size(), 40u);
        EXPECT_EQ(ours, theirs);
    }
}

} // namespace

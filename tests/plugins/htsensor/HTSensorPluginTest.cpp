// The sensor plug-in through its exports, loaded from plugin/x64 as the host
// loads it: what it tells the host, names and columns, the stream-mode calls,
// and its readings against sigrok-cli's am230x decoder on the same VCDs.
#include "HTSensorTestKit.h"
#include "tests/plugins/PluginLibraryTest.h"
#include "tests/common/TestSupport.h"

#include <QRegularExpression>
#include <cmath>
#include <random>

namespace {

using namespace htsensor;

// Calls the library's exports through function pointers looked up by name and checks their answers
// against fixed values, against each other and against an outside decoder. The tests share the
// fixture's m_ctx as the host record: settings and channels go in, and Analysis leaves item
// positions and codes there. The first test needs no capture. The other two generate a VCD,
// install it as the fake host's capture, call captureChanged() and only then run Analysis.
// DecodeProc must reproduce what Analysis stored, and InitProc has to come before it because it
// sets up the streams that DecodeProc fills.
class HTSensorPluginTest : public PluginLibraryTest {
protected:
    HTSensorPluginTest() : PluginLibraryTest("VqHTSensor64.so", 1000000) {}
};

TEST_F(HTSensorPluginTest, WhatTheHostIsTold) {
    auto info = fn<PFN_GetPluginInfo>("GetPluginInfo");
    ASSERT_TRUE(info);
    EXPECT_EQ(info(nullptr), 0);
    PluginInfo p;
    // The record starts as 0xAB bytes, so a field the export leaves unwritten fails its check
    // instead of passing as a lucky zero.
    memset(&p, 0xAB, sizeof p);
    ASSERT_EQ(info(&p), 1);
    EXPECT_EQ(p.size, 176u);
    EXPECT_EQ(p.version, 0x200u);
    EXPECT_EQ(p.flags, 0x400000DCu);
    EXPECT_EQ(p.roleCount, 1u);
    EXPECT_EQ(p.channelCount2, 1);
    EXPECT_STREQ(p.name, "HTSensor");
    ASSERT_TRUE(p.columnWidths);
    // The widths belong to a decode: after Analysis the next test reads 150, 200, 120 and so on
    // from the same field.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(p.columnWidths[i], 0u) << "no widths before a decode";

    QuickSetInfo q{};
    ASSERT_EQ(fn<PFN_GetQuickSetInfo>("GetQuickSetInfo")(&q), 1);
    EXPECT_EQ(q.channelCount, 1u);
    EXPECT_EQ(q.level, 1000u);
    EXPECT_EQ(q.sampleRate, 500000ull);
    char name[32];
    ASSERT_EQ(fn<PFN_GetDisplayName>("GetDisplayName")(name), 1);
    EXPECT_STREQ(name, "HTSensor");

    char text[128];
    m_ctx.roleChannels[0] = 7;
    // There is one role, yet index 5 gives the same text as index 0, so an index past the last
    // role must still be answered. The 7 comes from roleChannels.
    for (int index : {0, 5}) {
        ASSERT_EQ(fn<PFN_ChannelName>("ChannelName")(&m_ctx, index, text, sizeof text), 1);
        EXPECT_STREQ(text, "7 DATA");
    }
    ASSERT_EQ(fn<PFN_GetReportColumnStr>("GetReportColumnStr")(&m_ctx, text, sizeof text), 1);
    EXPECT_STREQ(text, "Clock,Humidity(RH),Temperature,Checksum");

    // DefaultSettings leaves the block alone.
    m_ctx.settingWords[kWordOptions] = 0x1234;
    // The call reports success but writes nothing: the marker 0x1234 survives and the colours stay
    // 0. It is Analysis that fills in defaults, as the next test checks.
    EXPECT_EQ(fn<PFN_DefaultSettings>("DefaultSettings")(&m_ctx), 1);
    EXPECT_EQ(m_ctx.settingWords[kWordOptions], 0x1234);
    EXPECT_EQ(m_ctx.settingWords[kWordColours], 0);
}

TEST_F(HTSensorPluginTest, AnalysisWidthsAndStreamMode) {
    QTemporaryDir dir;
    const httest::Traffic t =
        httest::generate(dir, R"({"rate":1000000,"readings":[{"hum":652,"temp":101},{"hum":5,"temp":6}]})");
    // If the script ran but failed, generate() has already added a failure, and the test then
    // counts as failed despite the skip.
    if (!t.ok)
        GTEST_SKIP() << "python3 is not installed";
    httest::install(t);
    captureChanged();
    const int32_t n = fn<PFN_Analysis>("Analysis")(&m_ctx);
    // Seven items a reading and one more: 2 * 7 + 1 = 15. The six readings of the text test give
    // 43 by the same sum.
    ASSERT_EQ(n, 15);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[kWordColours]), kDefaultColours) << "defaults written";
    PluginInfo p;
    ASSERT_EQ(fn<PFN_GetPluginInfo>("GetPluginInfo")(&p), 1);
    EXPECT_EQ(std::vector<uint32_t>(p.columnWidths, p.columnWidths + 8),
              (std::vector<uint32_t>{150, 200, 120, 150, 150, 100, 100, 100}));
    std::vector<httest::Item> analysed;
    // The loop runs to n inclusive because the arrays hold one entry past the counted items, whose
    // position closes the last one. The streams carry that entry too, so leaving it out would make
    // the comparison fail.
    for (int i = 0; i <= n; ++i)
        analysed.push_back({m_ctx.resultPositions[i], m_ctx.resultCodes[i]});

    fakehost::StreamHost host;
    const HostStreamTable table = fakehost::streamTable(host);
    ASSERT_EQ(fn<PFN_InitProc>("InitProc")(&m_ctx, &table), 1);
    // Stream 0 has 8-byte elements for positions and stream 1 has 4-byte elements for codes; equal
    // indexes form one item.
    EXPECT_EQ(host.sizes, (std::map<int, int>{{0, 8}, {1, 4}}));
    ASSERT_EQ(fn<PFN_DecodeProc>("DecodeProc")(&m_ctx, &table), 1);
    std::vector<httest::Item> streamed;
    for (size_t i = 0; i < host.streams[0].size() && i < host.streams[1].size(); ++i)
        streamed.push_back({host.streams[0][i], uint32_t(host.streams[1][i])});
    EXPECT_EQ(streamed, analysed);
    // The live report ends at the streams' items, with no abort flag set:
    // it returns with its header.
    m_ctx.reportTextCallback = fakehost::reportText;
    fakehost::reportPieces().clear();
    m_ctx.streamWord = 1;
    EXPECT_EQ(fn<PFN_ReportProc>("ReportProc")(&m_ctx, &table), 1);
    m_ctx.streamWord = 0;
    EXPECT_NE(fakehost::joinedReport().find("Clock,Humidity(RH),Temperature,Checksum"), std::string::npos);

    // A stop asked by the host's check: 0 from DecodeProc.
    m_ctx.stopCheckCallback = [](void*, DecodeDataSetting*, int32_t) -> int32_t { return 1; };
    EXPECT_EQ(fn<PFN_DecodeProc>("DecodeProc")(&m_ctx, &table), 0);
}

// The same VCD read by sigrok-cli's am230x decoder: humidity, temperature and
// checksum verdicts agree, in AM230x and DHT11 modes.
TEST_F(HTSensorPluginTest, GeneratedReadingsAgreeWithSigrok) {
    const QString sigrok = QStandardPaths::findExecutable(QStringLiteral("sigrok-cli"));
    if (sigrok.isEmpty())
        GTEST_SKIP() << "sigrok-cli is not installed (Debian package sigrok-cli)";
    if (httest::python().isEmpty())
        GTEST_SKIP() << "python3 is not installed";
    // A fixed seed repeats the same readings from run to run, so a mismatch can be reproduced.
    std::mt19937 rng(359);
    for (const bool dht : {false, true}) {
        SCOPED_TRACE(dht ? "DHT11" : "AM2120");
        QByteArray json = R"({"rate":1000000,"readings":[)";
        for (int i = 0; i < 24; ++i) {
            // Tenths: at most 99.9 % and 79.9 degrees. For DHT11 both values are replaced below.
            uint32_t hum = rng() % 1000, temp = rng() % 800;
            if (dht) {
                // DHT11 keeps the whole part in the high byte and the fraction in the low one, so
                // 45 % is sent as 45 << 8 plus the fraction.
                hum = (rng() % 96) << 8 | rng() % 100;
                temp = (rng() % 60) << 8 | rng() % 100;
            } else if (i % 4 == 1) {
                // Bit 15 is the sign, not two's complement: 0x8065 is -10.1. The drawn value stays
                // below 800, so the bit is free.
                temp |= 0x8000;
            }
            json += QByteArray(i ? "," : "") + "{\"model\":\"" + (dht ? "DHT11" : "AM2120") +
                    "\",\"hum\":" + QByteArray::number(hum) + ",\"temp\":" + QByteArray::number(temp);
            // Five of the 24 readings get a random checksum. It may match by chance, which does no
            // harm as both decoders judge the same wire.
            if (i % 5 == 3)
                json += ",\"chk\":" + QByteArray::number(int(rng() % 256));
            json += "}";
        }
        json += "]}";
        QTemporaryDir dir;
        const httest::Traffic t = httest::generate(dir, json);
        ASSERT_TRUE(t.ok);
        httest::install(t);
        captureChanged();
        writeDefaultWords(&m_ctx);
        // Set after writeDefaultWords(), which would overwrite it. kSettingsValid makes Analysis
        // keep the word as it stands; the 4 picks the calculation type that reads the two bytes
        // separately.
        m_ctx.settingWords[kWordOptions] = int32_t(kSettingsValid | (dht ? 3u << 4 | 4u : 0u));
        const int32_t n = fn<PFN_Analysis>("Analysis")(&m_ctx);
        ASSERT_GT(n, 0);
        std::vector<std::string> ours;
        for (int i = 0; i < n; ++i) {
            // The top four bits give the kind and the low 16 the raw value: 0xC000028C is humidity
            // 652, printed as "H 65.2".
            const uint32_t c = m_ctx.resultCodes[i], v = c & 0xFFFF;
            char cell[64];
            switch (c >> 28) {
            case 0xC: // sigrok: whole percent for DHT11, tenths otherwise
                if (dht)
                    snprintf(cell, sizeof cell, "H %u", v >> 8);
                else
                    snprintf(cell, sizeof cell, "H %.1f", humidityValue(v, 0));
                break;
            case 0xD:
                if (dht)
                    snprintf(cell, sizeof cell, "T %u", v >> 8);
                else
                    snprintf(cell, sizeof cell, "T %.1f", temperatureValue(v, 0, 0));
                break;
            case 0xE:
                snprintf(cell, sizeof cell, "C OK");
                break;
            case 0xF:
                snprintf(cell, sizeof cell, "C not OK");
                break;
            case 0x7:
                // The failure is recorded and the loop goes on, so each timing error in the
                // capture is listed.
                ADD_FAILURE() << "timing error at " << m_ctx.resultPositions[i];
                continue;
            default:
                continue;
            }
            ours.push_back(cell);
        }
        // 24 readings with three cells each. The check also keeps two empty lists from passing as
        // agreement.
        EXPECT_EQ(ours.size(), 72u);

        QProcess p;
        // The decoder's sda input is tied to the VCD signal named data, and the output is limited
        // to the three annotation kinds that the expression below matches.
        p.start(sigrok, {"-i", t.vcd, "-I", "vcd", "-P",
                         QStringLiteral("am230x:sda=data:device=") + (dht ? "dht11" : "am230x"), "-A",
                         "am230x=humidity:temperature:checksum"});
        ASSERT_TRUE(p.waitForFinished(120000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        std::vector<std::string> theirs;
        const QRegularExpression re(
            QStringLiteral("am230x-1: (Humidity|Temperature|Checksum): ([-0-9.]+|OK|not OK)"));
        for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split('\n')) {
            const QRegularExpressionMatch m = re.match(l);
            if (!m.hasMatch())
                continue;
            QString v = m.captured(2);
            // Our DHT11 cells hold only the high byte, so the other side's number is rounded to a
            // whole one. Checksum verdicts are words and stay as they are.
            if (dht && m.captured(1) != QLatin1String("Checksum"))
                v = QString::number(int(std::lround(v.toDouble())));
            theirs.push_back((m.captured(1).left(1) + " " + v).toStdString());
        }
        // Both lists are in bus order, so a lost or extra cell shows up as well as a wrong value.
        EXPECT_EQ(theirs, ours);
    }
}

} // namespace

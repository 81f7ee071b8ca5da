// SPI captures in a real PA window on the simulated instrument, for every
// word width in both bit orders: the report shows exactly the records the
// fixture lists between the window's start and stop rows, the statistics
// count the scene's packets and words, and sigrok-cli's SPI decoder reads
// the same bytes from the same frames written as a VCD.
#include "SPIWordsSupport.h"

#include "engine/pa/protocols/spi/cPASPI_FWData.h"
#include "engine/pa/protocols/spi/cSPIParam.h"
#include "tests/windows/pa/PAWindowKit.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <map>
#include <sstream>

namespace {

struct SceneFrame {
    int atPeriod; // the chip select's edge, in clock periods
    bool framed;
    std::vector<std::pair<int, int>> words; // SDI, SDO as the bus sends them MSB first
};

std::vector<SceneFrame> sceneFrames() {
    std::vector<SceneFrame> out;
    for (const std::string& line : sxatest::fixtureRows("pa/spi/sim_frames.txt")) {
        std::istringstream in(line);
        SceneFrame f;
        int framed = 0;
        in >> f.atPeriod >> framed;
        f.framed = framed != 0;
        for (std::string pair; in >> pair;)
            f.words.push_back(
                {std::stoi(pair.substr(0, 2), nullptr, 16), std::stoi(pair.substr(3, 2), nullptr, 16)});
        out.push_back(f);
    }
    return out;
}

// The fixture's sections: "[bits=N msb|lsb]" to its records.
std::map<std::string, std::vector<std::string>> expectedSections() {
    std::map<std::string, std::vector<std::string>> out;
    std::string section;
    for (const std::string& line : sxatest::fixtureRows("pa/spi/sim_bus_records.txt")) {
        if (line.front() == '[')
            section = line;
        else
            out[section].push_back(line);
    }
    return out;
}

// The scene as a VCD, 100 ns a unit, a clock of 1 us (mode 0): the word's
// bits MSB first as the instrument shifts them, the chip select low over
// each frame; words outside a frame are clocked with it high.
QByteArray sceneVcd(const std::vector<SceneFrame>& frames, int bits) {
    QByteArray v = "$timescale 100 ns $end\n$scope module spi $end\n$var wire 1 ! clk $end\n"
                   "$var wire 1 \" cs $end\n$var wire 1 # mosi $end\n$var wire 1 $ miso $end\n"
                   "$upscope $end\n$enddefinitions $end\n#0\n0!\n1\"\n0#\n0$\n";
    const auto at = [&v](long t, const QByteArray& changes) {
        v += "#" + QByteArray::number(qlonglong(t)) + "\n" + changes;
    };
    long last = 0;
    for (const SceneFrame& f : frames) {
        long t = long(f.atPeriod) * 10;
        if (f.framed)
            at(t, "0\"\n");
        for (const auto& w : f.words)
            for (int b = bits - 1; b >= 0; --b) {
                at(t + 2, QByteArray("0!\n") + ((w.first >> b) & 1 ? "1#\n" : "0#\n") +
                              ((w.second >> b) & 1 ? "1$\n" : "0$\n"));
                at(t + 7, "1!\n");
                t += 10;
            }
        at(t + 2, "0!\n");
        if (f.framed)
            at(t + 10, "1\"\n");
        last = t + 10;
    }
    at(last + 100, "0!\n");
    return v;
}

// The data values sigrok-cli's SPI decoder reads on one line of the VCD.
std::vector<int> sigrokValues(const QString& sigrok, const QString& vcd, int bits, bool lsb,
                              const char* line) {
    QProcess p;
    p.start(sigrok, {"-i", vcd, "-I", "vcd", "-P",
                     QStringLiteral("spi:clk=clk:cs=cs:mosi=mosi:miso=miso:wordsize=%1:bitorder=%2")
                         .arg(bits)
                         .arg(lsb ? "lsb-first" : "msb-first"),
                     "-A", QStringLiteral("spi=%1-data").arg(QLatin1String(line))});
    std::vector<int> out;
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        ADD_FAILURE() << p.readAllStandardError().toStdString();
        return out;
    }
    const QRegularExpression value(QStringLiteral(":\\s*([0-9a-fA-F]+)\\s*$"));
    for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split('\n')) {
        const QRegularExpressionMatch m = value.match(l);
        if (m.hasMatch())
            out.push_back(int(m.captured(1).toUInt(nullptr, 16)));
    }
    return out;
}

class SPIWindowCapture : public pawindowkit::Fixture {};

TEST_F(SPIWindowCapture, EveryWidthInBothBitOrdersShowsTheScene) {
    ASSERT_NO_FATAL_FAILURE(openProtocolWindow(kSPIProtocolCode));
    PAProtocolInstance* instance = window->protocolInstance();
    const std::map<std::string, std::vector<std::string>> sections = expectedSections();
    ASSERT_EQ(10u, sections.size());
    const std::vector<SceneFrame> frames = sceneFrames();
    const QString sigrok = QStandardPaths::findExecutable(QStringLiteral("sigrok-cli"));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());

    for (int bits = 4; bits <= 8; ++bits)
        for (bool lsb : {false, true}) {
            const std::string name = "[bits=" + std::to_string(bits) + (lsb ? " lsb]" : " msb]");
            SCOPED_TRACE(name);
            const std::vector<std::string>& expected = sections.at(name);
            ASSERT_EQ(12u, expected.size());
            SPISettingsBlob& s = spitest::settingsOf(*instance);
            s.dataBits = bits;
            s.bitOrder = lsb ? 1 : 0;
            ASSERT_NO_FATAL_FAILURE(pawindowkit::captureToEnd(window, 1 + expected.size(), false));
            ASSERT_NO_FATAL_FAILURE(pawindowkit::expectRowsBetweenStartAndStop(
                window, expected, [](const PAReportRecord& r) { return spitest::describeRecord(r); }));

            // Six packets of 24 words on each line.
            QList<PTC_STAT>* tree = instance->statList(0);
            ASSERT_TRUE(tree);
            ASSERT_EQ(2, tree->size());
            EXPECT_EQ(6, tree->at(0).count);
            EXPECT_EQ(24, tree->at(0).bytes);
            EXPECT_EQ(6, tree->at(1).count);
            EXPECT_EQ(24, tree->at(1).bytes);

            if (sigrok.isEmpty())
                continue;
            std::vector<int> ours[2];
            const PARecordList* list = window->reportModel(0)->recordList();
            for (quint64 i = 1; i <= expected.size(); ++i) {
                const PAReportRecord& r = *list->at(i);
                const QByteArray d = r.cells.value(kSPICellData).toByteArray();
                for (int k = 1; k < d.size(); ++k)
                    ours[r.cells.toInt(kSPICellType)].push_back(uchar(d.at(k)));
            }
            const QString vcd = dir.filePath(QStringLiteral("scene%1.vcd").arg(bits));
            QFile f(vcd);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(sceneVcd(frames, bits));
            f.close();
            EXPECT_EQ(ours[kSPISdi], sigrokValues(sigrok, vcd, bits, lsb, "mosi"));
            EXPECT_EQ(ours[kSPISdo], sigrokValues(sigrok, vcd, bits, lsb, "miso"));
        }
    if (sigrok.isEmpty())
        GTEST_SKIP() << "records checked; sigrok-cli is not installed (Debian package sigrok-cli)";
}

} // namespace

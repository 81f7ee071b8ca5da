// An MDIO capture in a real PA window on the simulated instrument: the
// report shows exactly the records the fixture lists between the window's
// start and stop rows, the statistics group them by PHY, and sigrok-cli's
// MDIO decoder reads the same fields from the scene's plain frames written
// as a VCD.
#include "MDIOWordsSupport.h"

#include "engine/pa/framework/PAReportColumns.h"
#include "engine/pa/protocols/mdio/cMDIOParam.h"
#include "engine/pa/protocols/mdio/cPAMDIO_FWData.h"
#include "tests/windows/pa/PAWindowKit.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <set>
#include <sstream>

namespace {

struct SceneFrame {
    long at;
    int st, op, phy, reg, data;
    std::string kind;
};

std::vector<SceneFrame> sceneFrames() {
    std::vector<SceneFrame> out;
    for (const std::string& line : sxatest::fixtureRows("pa/mdio/sim_frames.txt")) {
        std::istringstream in(line);
        SceneFrame f;
        std::string phy, reg, data;
        in >> f.at >> f.st >> f.op >> phy >> reg >> data >> f.kind;
        f.phy = std::stoi(phy, nullptr, 16);
        f.reg = std::stoi(reg, nullptr, 16);
        f.data = std::stoi(data, nullptr, 16);
        out.push_back(f);
    }
    return out;
}

bool plain(const SceneFrame& f) {
    return f.kind.empty() && (f.st == 0 || f.st == 1);
}

// The plain frames, 10 ns a unit, MDC at 2.5 MHz: the 32-bit preamble, ST,
// OP, the addresses, turnaround "10" and the data word, MDIO set while MDC
// is low; MDIO idles high with MDC stopped between frames.
QByteArray sceneVcd(const std::vector<SceneFrame>& frames) {
    QByteArray v = "$timescale 10 ns $end\n$scope module mdio $end\n$var wire 1 ! mdc $end\n"
                   "$var wire 1 \" mdio $end\n$upscope $end\n$enddefinitions $end\n#0\n0!\n1\"\n";
    for (const SceneFrame& f : frames) {
        if (!plain(f))
            continue;
        std::vector<int> bits(32, 1);
        bits.push_back(0);
        bits.push_back(f.st == 1 ? 1 : 0);
        for (int b = 1; b >= 0; --b)
            bits.push_back((f.op >> b) & 1);
        for (int b = 4; b >= 0; --b)
            bits.push_back((f.phy >> b) & 1);
        for (int b = 4; b >= 0; --b)
            bits.push_back((f.reg >> b) & 1);
        bits.push_back(1);
        bits.push_back(0);
        for (int b = 15; b >= 0; --b)
            bits.push_back((f.data >> b) & 1);
        long t = f.at * 40;
        for (int b : bits) {
            v += "#" + QByteArray::number(qlonglong(t + 5)) + "\n0!\n" + (b ? "1\"\n" : "0\"\n");
            v += "#" + QByteArray::number(qlonglong(t + 25)) + "\n1!\n";
            t += 40;
        }
        v += "#" + QByteArray::number(qlonglong(t + 5)) + "\n0!\n1\"\n";
    }
    return v;
}

// "C22 READ 01 02 0141" per frame sigrok-cli's MDIO decoder reads (its
// addresses are decimal: device 0x1E reads "DEVAD: 30").
std::vector<std::string> sigrokFrames(const QString& sigrok, const QString& vcd) {
    QProcess p;
    p.start(sigrok, {"-i", vcd, "-I", "vcd", "-P", "mdio", "-A", "mdio=frame"});
    std::vector<std::string> out;
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        ADD_FAILURE() << p.readAllStandardError().toStdString();
        return out;
    }
    std::string cur;
    const QRegularExpression field(
        QStringLiteral("^mdio-1: (ST \\(Clause (\\d+)\\)|OP: (\\w+)|"
                       "(PHYAD|PRTAD|REGAD|DEVAD): ([0-9A-Fa-f]+)|DATA: ([0-9A-Fa-f]+))"));
    for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split('\n')) {
        const QRegularExpressionMatch m = field.match(l);
        if (!m.hasMatch())
            continue;
        if (!m.captured(2).isEmpty())
            cur = "C" + m.captured(2).toStdString();
        else if (!m.captured(3).isEmpty())
            cur += " " + m.captured(3).toStdString();
        else if (!m.captured(5).isEmpty())
            // Addresses come in decimal, the data word in hex.
            cur += " " + QStringLiteral("%1")
                             .arg(m.captured(5).toInt(), 2, 16, QLatin1Char('0'))
                             .toUpper()
                             .toStdString();
        else {
            out.push_back(cur + " " + m.captured(6).toUpper().toStdString());
            cur.clear();
        }
    }
    return out;
}

// Our record in the same form, from its texts and numbers.
std::string ourFrame(const PAReportRecord& r) {
    const PARecordCells& c = r.cells;
    const std::string st = c.value(kMDIOCellSt).toString().toStdString();
    const QString op = c.value(kMDIOCellOp).toString();
    const std::string opName = op == "Address"     ? "ADDR"
                               : op == "Read Inc." ? "READINC"
                                                   : op.toUpper().toStdString();
    char b[32];
    std::snprintf(b, sizeof b, " %02X %02X %04X", unsigned(c.toInt(kMDIOCellPhy)),
                  unsigned(c.toInt(kMDIOCellRegValue)), unsigned(c.toInt(kMDIOCellDataValue)));
    return (st == "Clause 22" ? "C22 " : "C45 ") + opName + b;
}

class MDIOWindowCapture : public pawindowkit::Fixture {};

TEST_F(MDIOWindowCapture, ModelRowsAreTheSimulatedFrames) {
    ASSERT_NO_FATAL_FAILURE(openProtocolWindow(kMDIOProtocolCode));
    PAProtocolInstance* instance = window->protocolInstance();
    // A numeric layout loaded before: the capture returns to the text one.
    mdiotest::settingsOf(*instance).header.layoutSelector = 0;
    const std::vector<std::string> expected = sxatest::fixtureRows("pa/mdio/sim_bus_records.txt");
    ASSERT_EQ(16u, expected.size());
    ASSERT_NO_FATAL_FAILURE(pawindowkit::captureToEnd(window, 1 + expected.size(), false));
    ASSERT_NO_FATAL_FAILURE(pawindowkit::expectRowsBetweenStartAndStop(
        window, expected, [](const PAReportRecord& r) { return mdiotest::describeRecord(r); }));
    EXPECT_EQ(kMDIOTextLayoutMark, mdiotest::settingsOf(*instance).header.layoutSelector);
    EXPECT_EQ(360, instance->mainColumns->entryWidth(5));

    // The root, then a group of five per PHY: 01 03 02 04 05 06 07 08.
    QList<PTC_STAT>* tree = instance->statList(0);
    ASSERT_TRUE(tree);
    ASSERT_EQ(1 + 8 * 5, tree->size());
    EXPECT_EQ(8, tree->at(0).subCount);
    const char* const phys[] = {"01", "03", "02", "04", "05", "06", "07", "08"};
    for (int g = 0; g < 8; ++g)
        EXPECT_EQ(std::string("PHYADDR: ") + phys[g], tree->at(1 + 5 * g).caption);
    EXPECT_EQ(3, tree->at(1).count);  // PHY 01: two reads and a write
    EXPECT_EQ(4, tree->at(11).count); // PHY 02

    const QString sigrok = QStandardPaths::findExecutable(QStringLiteral("sigrok-cli"));
    if (sigrok.isEmpty())
        GTEST_SKIP() << "records checked; sigrok-cli is not installed (Debian package sigrok-cli)";
    const std::vector<SceneFrame> frames = sceneFrames();
    std::set<quint64> plainTimes;
    for (const SceneFrame& f : frames)
        if (plain(f))
            plainTimes.insert(quint64(f.at + 32) * 400000);
    std::vector<std::string> ours;
    const PARecordList* list = window->reportModel(0)->recordList();
    for (quint64 i = 1; i <= expected.size(); ++i)
        if (plainTimes.count(list->at(i)->timestamp))
            ours.push_back(ourFrame(*list->at(i)));
    ASSERT_EQ(11u, ours.size());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString vcd = dir.filePath(QStringLiteral("scene.vcd"));
    QFile f(vcd);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(sceneVcd(frames));
    f.close();
    EXPECT_EQ(ours, sigrokFrames(sigrok, vcd));
}

} // namespace

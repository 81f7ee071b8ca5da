// Random SWD traffic of one VCD scene, with idle cycles, stopped clocks and
// requests at once between the transactions, read by sigrok-cli's SWD
// decoder and by ours at the quick set-up's sample rate: the same
// acknowledges and the same data words in the same order.
#include "SwdPlugin.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <random>

namespace {

TEST_F(SwdPluginTest, RandomTrafficAgreesWithSigrok) {
    const QString sigrok = QStandardPaths::findExecutable(QStringLiteral("sigrok-cli"));
    if (sigrok.isEmpty())
        GTEST_SKIP() << "sigrok-cli is not installed (Debian package sigrok-cli)";
    std::mt19937 rng(290);
    swdtest::SwdLine line;
    line.rest(100).lineReset().idle(2);
    std::vector<std::string> sent;
    for (int i = 0; i < 120; ++i) {
        const int ap = int(rng() & 1), rnw = int(rng() & 1), offset = int(rng() & 3) * 4;
        // OK only: after a WAIT sigrok's decoder may take the turnaround for
        // request bits (the table tests check WAIT and FAULT).
        const bool wait = false;
        const uint32_t data = uint32_t(rng());
        line.transaction(ap, rnw, offset, wait ? 2 : 4, data);
        // Idle cycles, SWCLK stopped high or low for 100 periods, or the
        // next request at once.
        switch (rng() % 4) {
        case 0:
            line.idle(2 + int(rng() % 3));
            break;
        case 1:
            line.rest(100 * 2 * swdtest::kHalf);
            break;
        case 2:
            line.park(100 * 2 * swdtest::kHalf);
            break;
        default:
            break;
        }
        char text[16];
        snprintf(text, sizeof text, "0x%08x", data);
        sent.push_back(wait ? "WAIT" : "OK");
        if (!wait)
            sent.push_back(text);
    }
    line.install();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString vcd = dir.path() + "/scene.vcd";
    ASSERT_TRUE(line.writeVcd(vcd.toLocal8Bit().constData(), swdtest::kRate));

    // Ours, on the defaults at the quick set-up's 10 MHz.
    QuickSetInfo q = {};
    quickSet(&q);
    m_ctx.sampleRate = int64_t(q.sampleRate);
    std::vector<std::string> ours;
    for (const SwdItem& item : decodeItems()) {
        if (item.kind == 7)
            ours.push_back(item.second == 4 ? "OK" : item.second == 2 ? "WAIT" : item.second == 1 ? "FAULT" : "?");
        if (item.kind == 8) {
            char text[16];
            snprintf(text, sizeof text, "0x%04x%04x", item.first, item.second);
            ours.push_back(text);
        }
    }

    QProcess p;
    p.start(sigrok, {"-i", vcd, "-I", "vcd", "-P", "swd:swclk=swclk:swdio=swdio", "-A", "swd=ack:data"});
    ASSERT_TRUE(p.waitForFinished(120000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    std::vector<std::string> theirs;
    const QRegularExpression value(QStringLiteral("^swd-1: (OK|WAIT|FAULT|0x[0-9a-f]{8})$"));
    for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split('\n')) {
        const QRegularExpressionMatch m = value.match(l.trimmed());
        if (m.hasMatch())
            theirs.push_back(m.captured(1).toStdString());
    }
    EXPECT_EQ(ours, sent);
    EXPECT_EQ(theirs.size(), ours.size());
    for (size_t i = 0; i < theirs.size() && i < ours.size(); ++i)
        if (theirs[i] != ours[i]) {
            ADD_FAILURE() << "first difference at " << i << ": sigrok " << theirs[i] << ", ours " << ours[i];
            break;
        }
}

} // namespace

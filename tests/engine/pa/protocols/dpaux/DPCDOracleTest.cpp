// The DPCD field values of registers 00000h-00004h against Debian's tshark:
// the same replies, written as a DPAUXMON capture by the fixture script,
// dissected by tshark's dpaux dissector and interpreted by ours on the
// program's table. Skipped where python3 or tshark is missing.
#include "engine/pa/protocols/dpaux/DpcdInterpreter.h"
#include "tests/common/TestSupport.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace {

// Field name to value of every field row our text form gives, keyed
// "<register>_<name>", plus the register value of 00000h (one field there).
std::map<QString, int> ourValues(const std::vector<quint8>& reply) {
    // State is local to the call, so nothing gathered while interpreting one reply can colour the
    // values read from the next.
    DpcdInterpretState state;
    const QString text = dpcdDetailText(true, 0, reply.data(), int(reply.size()), state, dpcdFindRow);
    // A title line starts with five hex digits and "h ", for example "00002h ". Field lines are
    // indented by three spaces, so they cannot match it.
    static const QRegularExpression title(QStringLiteral("^([0-9A-F]{5})h "));
    // Takes a line shaped like "   [4:0]MAX_LANE_COUNT: 4", capturing name and value. The name
    // match is lazy but may run past a colon, since the value must be followed by " (" or the end
    // of the text.
    static const QRegularExpression field(QStringLiteral("^   \\[[0-9:]+\\](.+?): ([0-9A-F]+)h?( \\(|$)"));
    std::map<QString, int> out;
    QString reg;
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // Cutting at the first " = " is what lets the field pattern's end-of-text alternative
        // match a value that has an explanation after it. A line without " = " is kept whole.
        const QString head = line.section(QStringLiteral(" = "), 0, 0);
        QRegularExpressionMatch m = title.match(head);
        if (m.hasMatch()) {
            // Field lines carry no register address, so the last title seen supplies the key's
            // prefix. This depends on the text giving a title before its fields.
            reg = m.captured(1);
            continue;
        }
        m = field.match(head);
        if (m.hasMatch())
            out[reg + QLatin1Char('_') + m.captured(1)] = m.captured(2).toInt(nullptr, 16);
    }
    return out;
}

// The two sides share no code, so agreement rests on the bytes alone. In the first reply C4h sits
// at 00002h and gives lane count 4 whether bits 3:0 or 4:0 are taken; D4h would give 4 on one side
// and 14h on the other.
TEST(DpcdOracle, TsharkFieldValuesOfTheReceiverCapabilities) {
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    const QString tshark = QStandardPaths::findExecutable(QStringLiteral("tshark"));
    if (python.isEmpty() || tshark.isEmpty())
        GTEST_SKIP() << "python3 or tshark is not installed";

    // 00002h bit 4 stays clear: tshark takes MAX_LANE_COUNT as bits 3:0,
    // the table as bits 4:0.
    const std::vector<std::vector<quint8>> replies = {
        {0x00, 0x14, 0x1E, 0xC4, 0x81, 0x21},
        {0x00, 0x12, 0x0A, 0x82, 0x40, 0xC0},
        {0x00, 0x11, 0x06, 0x61, 0x01, 0xE1},
        {0x00, 0x13, 0x14, 0x0F, 0xFF, 0x00},
    };
    // The directory and the capture in it are deleted when this object goes out of scope, so it
    // has to outlive both processes.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString capture = dir.filePath(QStringLiteral("dpcd.pcap"));
    QStringList args = {sxatest::fixturePath(QStringLiteral("pa/dpaux/dpauxmon_capture.py")), capture};
    // Two arguments go out per reply, the request and then the reply bytes as padded hex. The
    // first pair is "S90000004" and "K00141ec48121"; without the padding 00h would shrink to one
    // digit and shift the rest.
    for (const auto& r : replies) {
        args << QStringLiteral("S90000004");
        QString k = QStringLiteral("K");
        for (quint8 b : r)
            k += QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0'));
        args << k;
    }
    QProcess writer;
    writer.start(python, args);
    // waitForFinished also returns false when the process could not start, so the exit code is
    // read only after a completed run.
    ASSERT_TRUE(writer.waitForFinished(30000));
    ASSERT_EQ(0, writer.exitCode()) << writer.readAllStandardError().toStdString();

    // The fields both sides name: tshark's field, our "<register>_<name>".
    const std::vector<std::pair<QString, QString>> fields = {
        {QStringLiteral("dpaux.00000"), QStringLiteral("00000_Revision Number")},
        {QStringLiteral("dpaux.00001_MAX_LINK_RATE"), QStringLiteral("00001_MAX_LINK_RATE")},
        {QStringLiteral("dpaux.00002_MAX_LANE_COUNT"), QStringLiteral("00002_MAX_LANE_COUNT")},
        {QStringLiteral("dpaux.00002_POST_LT_ADJ_REQ_SUPPORTED"),
         QStringLiteral("00002_POST_LT_ADJ_REQ_SUPPORTED")},
        {QStringLiteral("dpaux.00002_TPS3_SUPPORTED"), QStringLiteral("00002_TPS3_SUPPORTED")},
        {QStringLiteral("dpaux.00002_ENHANCED_FRAME_CAP"), QStringLiteral("00002_ENHANCED_FRAME_CAP")},
        {QStringLiteral("dpaux.00003_MAX_DOWNSPREAD"), QStringLiteral("00003_MAX_DOWNSPREAD")},
        {QStringLiteral("dpaux.00003_NO_AUX_TRANSACTION_LINK_TRAINING"),
         QStringLiteral("00003_NO_AUX_TRANSACTION_LINK_TRAINING")},
        {QStringLiteral("dpaux.00003_TPS4_SUPPORTED"), QStringLiteral("00003_TPS4_SUPPORTED")},
        {QStringLiteral("dpaux.00004_NORP"), QStringLiteral("00004_NORP")},
        {QStringLiteral("dpaux.00004_5V_DP_PWR_CAP"), QStringLiteral("00004_5V_DP_PWR_CAP")},
        {QStringLiteral("dpaux.00004_12V_DP_PWR_CAP"), QStringLiteral("00004_12V_DP_PWR_CAP")},
        {QStringLiteral("dpaux.00004_18V_DP_PWR_CAP"), QStringLiteral("00004_18V_DP_PWR_CAP")},
    };
    // The filter has to leave one packet per request and reply pair, because lines are matched to
    // replies by index below. With ";" as separator an empty last column survives trimmed(), which
    // would strip a trailing tab.
    QStringList targs = {QStringLiteral("-r"), capture,
                         QStringLiteral("-Y"), QStringLiteral("dpauxmon.origin == 0"),
                         QStringLiteral("-T"), QStringLiteral("fields"),
                         QStringLiteral("-E"), QStringLiteral("separator=;")};
    // tshark prints columns in the order of the -e options, so column k belongs to fields[k].
    for (const auto& f : fields)
        targs << QStringLiteral("-e") << f.first;
    QProcess dissector;
    dissector.start(tshark, targs);
    ASSERT_TRUE(dissector.waitForFinished(60000));
    ASSERT_EQ(0, dissector.exitCode()) << dissector.readAllStandardError().toStdString();
    const QStringList lines =
        QString::fromUtf8(dissector.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Both size checks are fatal because the loops index lines and columns without further bounds
    // checks.
    ASSERT_EQ(int(replies.size()), lines.size());
    for (size_t i = 0; i < replies.size(); ++i) {
        const QStringList theirs = lines[int(i)].trimmed().split(QLatin1Char(';'));
        ASSERT_EQ(int(fields.size()), theirs.size()) << lines[int(i)].toStdString();
        const std::map<QString, int> ours = ourValues(replies[i]);
        for (size_t k = 0; k < fields.size(); ++k) {
            bool ok = false;
            // Base 0 follows the prefix, so "0x14" and "20" both read as 20. An empty column or a
            // word leaves ok false and ends the test instead of passing as 0.
            const int value = theirs[int(k)].toInt(&ok, 0);
            ASSERT_TRUE(ok) << fields[k].first.toStdString() << " " << theirs[int(k)].toStdString();
            // find() keeps an absent field distinct from one whose value is 0, which operator[]
            // would blur.
            const auto it = ours.find(fields[k].second);
            ASSERT_NE(ours.end(), it) << fields[k].second.toStdString();
            EXPECT_EQ(value, it->second) << "reply " << i << " " << fields[k].second.toStdString();
        }
    }
}

} // namespace

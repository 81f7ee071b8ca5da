// The content decoders of the USB PD power-negotiation objects against the
// texts of a hand-checked fixture: one case per (kind, flags, message code,
// object), run in file order with one avsSelected state, so that a
// Programmable RDO follows the source APDO described before it.
#include "engine/pa/protocols/usb_pd/USB_PDObjectTexts.h"

#include "USBPDWordsSupport.h"

#include "engine/pa/framework/PARecordList.h"
#include "engine/pa/protocols/usb_pd/cPAUSB_PD_FWData.h"
#include "tests/common/TestSupport.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cmath>
#include <gtest/gtest.h>

namespace {

TEST(USBPDObjectTexts, DecodersMatchTheFixture) {
    const std::vector<usbpdtest::TextCase> cases = usbpdtest::readTextCases("pa/usb_pd/object_texts.txt");
    ASSERT_FALSE(cases.empty());
    bool avsSelected = false;
    for (const usbpdtest::TextCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "fixture line " << c.line);
        // "@ kind flags message-code object-hex".
        ASSERT_EQ(4, c.head.size());
        const quint32 value = c.head[3].toUInt(nullptr, 16);
        const quint8 bytes[4] = {quint8(value >> 24), quint8(value >> 16), quint8(value >> 8), quint8(value)};
        QStringList out{QStringLiteral("before")};
        ASSERT_TRUE(describePowerObject(c.head[0].toInt(), c.head[1].toInt(), c.head[2].toInt(), bytes, 4,
                                        out, avsSelected));
        ASSERT_EQ(2, out.size());
        EXPECT_EQ(c.text.toStdString(), out[1].toStdString());
    }
}

// A decoder given fewer than four bytes appends nothing and leaves the APDO
// choice; the VDO kinds are not these decoders'.
TEST(USBPDObjectTexts, ShortObjectsAndOtherKindsAppendNothing) {
    const quint8 bytes[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    for (int kind = 0; kind < 40; ++kind) {
        SCOPED_TRACE(kind);
        QStringList out;
        bool avs = true;
        describePowerObject(kind, 1, 49, bytes, 3, out, avs);
        describePowerObject(kind, 1, 49, nullptr, 4, out, avs);
        EXPECT_TRUE(out.isEmpty());
        EXPECT_TRUE(avs);
        const bool known = kind <= 10 || kind == 16 || (kind >= 18 && kind <= 20);
        EXPECT_EQ(known, describePowerObject(kind, 1, 49, bytes, 4, out, avs));
        EXPECT_EQ(known ? 1 : 0, out.size());
    }
}

// The oracle's messages: Source_Capabilities of revision 2 (fixed 5 V 3 A,
// fixed 9 V 3 A, variable 5-12 V 2 A, battery 5-20 V 60 W), then a Request
// of each PDO. Header, then objects, in hexadecimal.
const char* const kOracleMessages[] = {"4161 0801912C 0002D12C 8F0190C8 590190F0", "1042 1304B12C",
                                       "1242 230320B4", "1442 330258C8", "1642 430280F0"};

std::vector<usbpdtest::Packet> oraclePackets() {
    std::vector<usbpdtest::Packet> packets;
    for (const char* m : kOracleMessages) {
        const QStringList v = QString::fromLatin1(m).split(' ');
        std::vector<quint32> objects;
        for (int i = 1; i < v.size(); ++i)
            objects.push_back(v[i].toUInt(nullptr, 16));
        packets.push_back({usbpdtest::message(0, v[0].toUInt(nullptr, 16), objects, 0)});
    }
    return packets;
}

// Each decoded row's text, made from its raw data cell by the cell's kind.
QStringList textsOfDecodedRows(const std::vector<usbpdtest::Packet>& packets) {
    using namespace usbpdtest;
    PAProtocolInstance instance;
    createUSBPD(instance);
    PARecordList list;
    decodeInto(instance, wordsOf(packets), list);
    QStringList out;
    for (quint64 i = 0; i < list.count(); ++i) {
        const QByteArray cell = list.at(i)->cells.value(kUSBPDCellData).toByteArray();
        if (cell.size() != 10)
            return {};
        const auto* c = reinterpret_cast<const quint8*>(cell.constData());
        // PDOs of Sink_Capabilities are described with code 0.
        if (!describePowerObject(c[4], c[1], c[2] == 52 ? 0 : c[2], c + 6, 4, out,
                                 decoderOf(instance)->avsSelected()))
            return {};
    }
    return out;
}

std::vector<double> numbersOf(const QString& text, const QRegularExpression& re) {
    std::vector<double> out;
    for (auto it = re.globalMatch(text); it.hasNext();)
        out.push_back(it.next().captured(1).toDouble());
    return out;
}

// From the words to the texts: each row's raw data cell read back and
// described by its kind.
TEST(USBPDObjectTexts, CellsOfDecodedMessagesReadBack) {
    const QStringList texts = textsOfDecodedRows(oraclePackets());
    const std::vector<std::vector<const char*>> expected = {
        {"Fixed Supply PDO-Source", "Voltage(5.00 V)", "Maximum Current(3.00 A)"},
        {"Fixed Supply PDO-Source", "Voltage(9.00 V)", "Maximum Current(3.00 A)"},
        {"Variable Supply(non-Battery) PDO-Source", "Maximum Voltage(12.00 V)", "Minimum Voltage(5.00 V)",
         "Maximum Current(2.00 W)"},
        {"Battery Supply PDO-Source", "Maximum Voltage(20.00 V)", "Minimum Voltage(5.00 V)",
         "Maximum Allowable Power(60.00 W)"},
        {"Type = Fixed and Variable", "Object position(1)", "Operating current(3.00 A)",
         "Maximum Operating Current(3.00 A)"},
        {"Type = Fixed and Variable", "Object position(2)", "Operating current(2.00 A)",
         "Maximum Operating Current(1.80 A)"},
        {"Type = Fixed and Variable", "Object position(3)", "Operating current(1.50 A)",
         "Maximum Operating Current(2.00 A)"},
        {"Type = Battery", "Object position(4)", "Operating Power(40.00 W)",
         "Maximum Operating Power(60.00 W)"},
    };
    ASSERT_EQ(int(expected.size()), texts.size());
    for (size_t i = 0; i < expected.size(); ++i)
        for (const char* part : expected[i])
            EXPECT_TRUE(texts[int(i)].contains(QLatin1String(part))) << part << "\n"
                                                                     << texts[int(i)].toStdString();
}

// The same messages BMC-encoded on a CC line (by python3) and read by
// sigrok-cli's USB PD decoder give the same volts, amps and watts. sigrok
// reads the Requests of a variable and of a battery PDO in each other's
// layout (watts and amps); those are compared by their raw fields, 10 mA and
// 250 mW units.
TEST(USBPDObjectTexts, PowerValuesAgreeWithSigrok) {
    const QString sigrok = QStandardPaths::findExecutable(QStringLiteral("sigrok-cli"));
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (sigrok.isEmpty() || python.isEmpty())
        GTEST_SKIP() << "sigrok-cli or python3 is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    {
        QFile f(dir.filePath("messages.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (const char* m : kOracleMessages)
            f.write(QByteArray(m) + "\n");
    }
    QProcess encode;
    encode.start(python, {sxatest::fixturePath("pa/usb_pd/bmc_vcd.py"), dir.filePath("messages.txt"),
                          dir.filePath("pd.vcd")});
    ASSERT_TRUE(encode.waitForFinished(60000));
    ASSERT_EQ(0, encode.exitCode()) << encode.readAllStandardError().toStdString();
    QProcess p;
    p.start(sigrok, {"-I", "vcd", "-i", dir.filePath("pd.vcd"), "-P", "usb_power_delivery:cc1=cc1", "-A",
                     "usb_power_delivery=payload"});
    ASSERT_TRUE(p.waitForFinished(120000));
    ASSERT_EQ(0, p.exitCode()) << p.readAllStandardError().toStdString();
    QStringList theirs = QString::fromUtf8(p.readAllStandardOutput()).split('\n', QString::SkipEmptyParts);

    const QStringList ours = textsOfDecodedRows(oraclePackets());
    ASSERT_EQ(8, ours.size());
    ASSERT_EQ(ours.size(), theirs.size()) << p.readAllStandardOutput().toStdString();
    const QRegularExpression ourValue(QStringLiteral("\\((\\d+\\.\\d+) [VAW]\\)"));
    // "[1] [Fixed] 5V 3A (15W)", "(PDO #3: Variable 5/12V) 37.5W (operating)".
    const QRegularExpression pdoPart(QStringLiteral("\\] \\[\\w+\\] ([^(\\[]*)"));
    const QRegularExpression requestPart(QStringLiteral("\\(PDO #\\d+: [^)]*\\) (.*)"));
    const QRegularExpression theirValue(QStringLiteral("(\\d+(?:\\.\\d+)?)(?:/|V|A|W)"));
    // Which of our values each of theirs is, and the units of both.
    const struct {
        std::vector<int> order;
        double ourUnit, theirUnit;
    } rows[] = {{{0, 1}, 1, 1}, {{0, 1}, 1, 1}, {{1, 0, 2}, 1, 1}, {{1, 0, 2}, 1, 1},
                {{0, 1}, 1, 1}, {{0, 1}, 1, 1}, {{0}, 0.01, 0.25}, {{0, 1}, 0.25, 0.01}};
    for (int i = 0; i < ours.size(); ++i) {
        SCOPED_TRACE(theirs[i].toStdString());
        const std::vector<double> our = numbersOf(ours[i], ourValue);
        QRegularExpressionMatch m = pdoPart.match(theirs[i]);
        if (!m.hasMatch())
            m = requestPart.match(theirs[i]);
        ASSERT_TRUE(m.hasMatch());
        const QString line = m.captured(1);
        const std::vector<double> their = numbersOf(line, theirValue);
        ASSERT_EQ(rows[i].order.size(), their.size()) << line.toStdString();
        for (size_t k = 0; k < their.size(); ++k)
            EXPECT_EQ(std::lround(our[size_t(rows[i].order[k])] / rows[i].ourUnit * 100),
                      std::lround(their[k] / rows[i].theirUnit * 100))
                << k;
    }
}

} // namespace

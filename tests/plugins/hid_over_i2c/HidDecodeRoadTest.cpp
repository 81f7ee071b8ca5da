// The whole road of a HID over I2C row: the simulated instrument plays a scene
// of HID over I2C transfers, an LA capture takes it, the row bound to the
// plug-in decodes it. The addresses and bytes of its items are those that
// sigrok-cli's i2c decoder reads from the same scene, and the report names
// the transfers.
#include "engine/la/decode/DecoderPluginLists.h"
#include "engine/la/decode/LaCaptureSession.h"
#include "engine/la/decode/LaDecodeHandler.h"
#include "engine/la/decode/LaDecodeReport.h"
#include "tests/app/MainWindowTestKit.h"
#include "tests/common/TestSupport.h"
#include "tests/engine/la/LaViewKit.h"
#include "widgets/waveform/WaveformArea.h"
#include "windows/la/LaSubWindow.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

using sxatest::waitFor;

// A capture and its decode on a loaded machine.
constexpr int kHidSlowMs = 120000;

class HidDecodeRoad : public MainWindowFixture {
protected:
    void SetUp() override {
        setDecoderPluginLists(DecoderPluginLists());
        qputenv("VQ_SIM_SCENE", scene().toUtf8());
        MainWindowFixture::SetUp();
    }
    void TearDown() override {
        MainWindowFixture::TearDown();
        qunsetenv("VQ_SIM_SCENE");
    }
    static QString scene() { return sxatest::fixturePath("plugins/hid_over_i2c/hid_scene.vcd"); }
};

// "AW 2C", "AR 2C", "W 01", "R 1E": one scene period as sigrok-cli reads it.
QStringList sigrokTokens(const QString& sigrok, const QString& vcd) {
    QProcess p;
    p.start(sigrok, {"-i", vcd, "-I", "vcd", "-P", "i2c:scl=scl:sda=sda", "-A",
                     "i2c=address-read:address-write:data-read:data-write"});
    QStringList out;
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        ADD_FAILURE() << p.readAllStandardError().toStdString();
        return out;
    }
    const QRegularExpression line(QStringLiteral("(Address|Data) (read|write): ([0-9A-Fa-f]{2})\\s*$"));
    for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split('\n')) {
        const QRegularExpressionMatch m = line.match(l);
        if (m.hasMatch())
            out << QStringLiteral("%1%2 %3")
                       .arg(m.captured(1) == "Address" ? "A" : "")
                       .arg(m.captured(2) == "read" ? "R" : "W")
                       .arg(m.captured(3).toUpper());
    }
    return out;
}

// The same tokens from the decoder's three-word result groups: the 7-bit
// address with the R/W group after it, and every byte-carrying group.
QStringList itemTokens(const LaDecodeHandler& host) {
    QStringList out;
    const quint32* codes = host.resultCodes();
    const quint32 n = host.results();
    int address = -1;
    for (quint32 g = 0; g + 2 < n; g += 3) {
        const quint32 w1 = codes[g];
        const quint32 byte = codes[g + 2] & 0xFF;
        switch (w1 >> 28) {
        case 0xD: // 7-bit address
            address = int(w1 & 0xFF);
            break;
        case 0xC: // R/W after it
            if (address >= 0)
                out << QStringLiteral("A%1 %2")
                           .arg(w1 & 1 ? "R" : "W")
                           .arg(address, 2, 16, QLatin1Char('0'))
                           .toUpper();
            address = -1;
            break;
        case 0x9: // written bytes, command-register fields among them
            out << QStringLiteral("W %1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
            break;
        case 0xA: // read bytes, input reports among them
            out << QStringLiteral("R %1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
            break;
        case 0x2: // HID descriptor
        case 0x3: // report descriptor: indices 0 and 1 are the register written
            out << QStringLiteral("%1 %2")
                       .arg(((codes[g + 1] >> 8) & 0xFFFF) < 2 ? "W" : "R")
                       .arg(byte, 2, 16, QLatin1Char('0'))
                       .toUpper();
            break;
        default:
            break;
        }
    }
    return out;
}

} // namespace

TEST_F(HidDecodeRoad, SceneDecodesIntoTheBytesAnotherDecoderReads) {
    const QString sigrok = QStandardPaths::findExecutable(QStringLiteral("sigrok-cli"));
    if (sigrok.isEmpty())
        GTEST_SKIP() << "sigrok-cli is not installed";
    const QStringList expected = sigrokTokens(sigrok, scene());
    ASSERT_EQ(expected.size(), 79) << qPrintable(expected.join(' '));

    main->show();
    LaSubWindow* w = latk::addLaPage(*main);
    ASSERT_TRUE(w);
    ASSERT_TRUE(latk::useSmallestMemory(w));
    WaveformArea* v = w->waveform;
    const int idx = findDecoderIndex("HIDoverI2C");
    ASSERT_GE(idx, 0);
    const int row = v->labelTable().count();
    ASSERT_TRUE(latk::addProtocolRow(*v, {0, 1, 2}, idx, "HID", QRect(0, 200, 100, 30)));

    ASSERT_TRUE(latk::captureOnce(w, kHidSlowMs));
    LaDecodeHandler* host = v->labelTable().decoder(row);
    ASSERT_TRUE(host);
    ASSERT_TRUE(waitFor([&] { return !v->isDecoding() && host->isDecoded(); }, kHidSlowMs));
    EXPECT_TRUE(boxes.filter("Decoder").isEmpty()) << qPrintable(boxes.join('|'));

    // The scene repeats through the capture: wherever its first address
    // stands, the period follows, unless the capture's end cuts it.
    const QStringList got = itemTokens(*host);
    int whole = 0;
    for (int r = got.indexOf(expected.first()); r >= 0; r = got.indexOf(expected.first(), r + 1)) {
        if (r + expected.size() > got.size())
            break;
        if (got.mid(r, expected.size()) == expected)
            ++whole;
    }
    EXPECT_GE(whole, 2) << qPrintable(got.mid(0, 120).join(' '));

    LaDecodeReport* report = v->session().decodeReportModel(row);
    ASSERT_TRUE(report);
    const QStringList cols = report->columnNames();
    const int first = cols.indexOf("Status");
    ASSERT_GE(first, 0) << qPrintable(cols.join('|'));
    EXPECT_EQ(cols.mid(first).join('|'), "Status|Address(7b)|Field|Information");
    QStringList rows;
    for (int r = 0; r < report->rowCount() && r < 200; ++r) {
        QStringList cells;
        for (int c = first; c < report->columnCount(); ++c)
            cells << report->data(report->index(r, c)).toString().trimmed();
        rows << cells.join('|');
    }
    const QString text = rows.join('\n');
    for (const char* part :
         {"30 bytes HID Descriptor", "OPCode:SET_REPORT(3), ReportType:Feature(3), ReportID:3",
          "OPCode:GET_REPORT(2), ReportType:Input(1), ReportID:1", "USAGE_PAGE(Generic Desktop)", "Rd 2C"})
        EXPECT_TRUE(text.contains(QLatin1String(part))) << part << "\n"
                                                        << qPrintable(rows.mid(0, 60).join('\n'));
}

// The whole road of an MCTP row: the simulated instrument plays an SMBus MCTP
// scene, an LA capture takes it, the row bound to the MCTP plug-in decodes it
// and the decode report gives the fixture's rows for every whole packet.
#include "engine/la/decode/DecoderPluginLists.h"
#include "engine/la/decode/LaCaptureSession.h"
#include "engine/la/decode/LaDecodeHandler.h"
#include "engine/la/decode/LaDecodeReport.h"
#include "widgets/waveform/WaveformArea.h"
#include "windows/la/LaSubWindow.h"
#include "tests/common/TestSupport.h"
#include "tests/engine/la/LaViewKit.h"
#include "tests/app/MainWindowTestKit.h"

#include <QDir>
#include <QFile>

namespace {

using sxatest::waitFor;

// A capture and its decode: bounded generously, as a loaded machine takes
// several times longer than an idle one.
constexpr int kSlowMs = 120000;

class MctpDecodeRoad : public MainWindowFixture {
protected:
    void SetUp() override {
        setDecoderPluginLists(DecoderPluginLists());
        qputenv("VQ_SIM_SCENE", sxatest::fixturePath("plugins/mctp/smbus_scene.vcd").toUtf8());
        MainWindowFixture::SetUp();
    }
    void TearDown() override {
        MainWindowFixture::TearDown();
        qunsetenv("VQ_SIM_SCENE");
    }
};

// The cells of one report row after the time column, trimmed, joined by '|'.
QString rowText(QAbstractItemModel* m, int row, int first) {
    QStringList cells;
    for (int c = first; c < m->columnCount(); ++c)
        cells << m->data(m->index(row, c)).toString().trimmed();
    return cells.join('|');
}

} // namespace

TEST_F(MctpDecodeRoad, SceneDecodesIntoTheFixtureReport) {
    // A rule of the user's OEM file names a field of the vendor packet's body.
    ASSERT_TRUE(QDir().mkpath(workDir));
    QFile oem(workDir + "mctp_oem.txt");
    ASSERT_TRUE(oem.open(QIODevice::WriteOnly));
    oem.write("VPCI:0x8086, Flags, 2, 4, 4\r\n");
    oem.close();

    QFile fx(sxatest::fixturePath("plugins/mctp/smbus_report.txt"));
    ASSERT_TRUE(fx.open(QIODevice::ReadOnly));
    QStringList expected;
    for (const QByteArray& line : fx.readAll().split('\n'))
        if (!line.trimmed().isEmpty() && !line.startsWith('#'))
            expected << QString::fromUtf8(line.trimmed());
    ASSERT_FALSE(expected.isEmpty());

    main->show();
    LaSubWindow* w = latk::addLaPage(*main);
    ASSERT_TRUE(w);
    // The smallest memory still holds the scene many times over.
    ASSERT_TRUE(latk::useSmallestMemory(w));
    WaveformArea* v = w->waveform;
    const int idx = findDecoderIndex("MCTPoverI2C");
    ASSERT_GE(idx, 0);
    const int row = v->labelTable().count();
    ASSERT_TRUE(latk::addProtocolRow(*v, {0, 1}, idx, "MCTP", QRect(0, 200, 100, 30)));

    ASSERT_TRUE(latk::captureOnce(w, kSlowMs));
    LaDecodeHandler* host = v->labelTable().decoder(row);
    ASSERT_TRUE(host);
    ASSERT_TRUE(waitFor([&] { return !v->isDecoding() && host->isDecoded(); }, kSlowMs));
    EXPECT_TRUE(boxes.filter("Decoder").isEmpty()) << qPrintable(boxes.join('|'));
    LaDecodeReport* report = v->session().decodeReportModel(row);
    ASSERT_TRUE(report);
    const QStringList cols = report->columnNames();
    const int first = cols.indexOf("Address");
    ASSERT_GE(first, 0) << qPrintable(cols.join('|'));
    EXPECT_EQ(cols.mid(first).join('|'), "Address|CMD code|ByteCount|SlaveAddr|HeaderVer|DEID|SEID|SOM|EOM|"
                                         "PktSeq.|TO|MsgTag|IC|MsgType|MsgBody|PEC");

    // The scene repeats through the capture: wherever the fixture's first row
    // stands, the fixture follows, unless the capture's end cuts it.
    QStringList got;
    for (int r = 0; r < report->rowCount(); ++r)
        got << rowText(report, r, first);
    int whole = 0;
    for (int r = got.indexOf(expected.first()); r >= 0; r = got.indexOf(expected.first(), r + 1)) {
        if (r + expected.size() > got.size())
            break;
        EXPECT_EQ(got.mid(r, expected.size()), expected) << "from row " << r;
        ++whole;
    }
    EXPECT_GE(whole, 1) << qPrintable(got.mid(0, 40).join('\n'));
}

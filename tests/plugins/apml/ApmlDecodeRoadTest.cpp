// The whole road of an APML row: the simulated instrument plays a scene of
// SB-TSI and SB-RMI transactions, an LA capture takes it, the row bound to
// the APML plug-in decodes it and the decode report gives the scene's rows.
#include "engine/la/decode/DecoderPluginLists.h"
#include "engine/la/decode/LaCaptureSession.h"
#include "engine/la/decode/LaDecodeHandler.h"
#include "engine/la/decode/LaDecodeReport.h"
#include "tests/app/MainWindowTestKit.h"
#include "tests/common/TestSupport.h"
#include "tests/engine/la/LaViewKit.h"
#include "widgets/waveform/WaveformArea.h"
#include "windows/la/LaSubWindow.h"

namespace {

using sxatest::waitFor;

// A capture and its decode on a loaded machine.
constexpr int kApmlSlowMs = 120000;

class ApmlDecodeRoad : public MainWindowFixture {
protected:
    void SetUp() override {
        setDecoderPluginLists(DecoderPluginLists());
        qputenv("VQ_SIM_SCENE", sxatest::fixturePath("plugins/apml/apml_scene.vcd").toUtf8());
        MainWindowFixture::SetUp();
    }
    void TearDown() override {
        MainWindowFixture::TearDown();
        qunsetenv("VQ_SIM_SCENE");
    }
};

} // namespace

TEST_F(ApmlDecodeRoad, SceneDecodesIntoItsReportRows) {
    main->show();
    LaSubWindow* w = latk::addLaPage(*main);
    ASSERT_TRUE(w);
    ASSERT_TRUE(latk::useSmallestMemory(w));
    WaveformArea* v = w->waveform;
    const int idx = findDecoderIndex("APML");
    ASSERT_GE(idx, 0);
    const int row = v->labelTable().count();
    ASSERT_TRUE(latk::addProtocolRow(*v, {0, 1}, idx, "APML", QRect(0, 200, 100, 30)));

    ASSERT_TRUE(latk::captureOnce(w, kApmlSlowMs));
    LaDecodeHandler* host = v->labelTable().decoder(row);
    ASSERT_TRUE(host);
    ASSERT_TRUE(waitFor([&] { return !v->isDecoding() && host->isDecoded(); }, kApmlSlowMs));
    EXPECT_TRUE(boxes.filter("Decoder").isEmpty()) << qPrintable(boxes.join('|'));
    LaDecodeReport* report = v->session().decodeReportModel(row);
    ASSERT_TRUE(report);
    const QStringList cols = report->columnNames();
    const int first = cols.indexOf("Address");
    ASSERT_GE(first, 0) << qPrintable(cols.join('|'));
    EXPECT_EQ(cols.mid(first).join('|'), "Address|Value|Description");

    QStringList got;
    for (int r = 0; r < report->rowCount(); ++r) {
        QStringList cells;
        for (int c = first; c < first + 3 && c < report->columnCount(); ++c)
            cells << report->data(report->index(r, c)).toString().trimmed();
        got << cells.join('|');
    }
    // One period of the scene (make_scene.py), which repeats through the capture.
    const QStringList expected = {
        "SB-TSI(4C)|SBTSI_x01(01)|CPU Temperature High Byte Register",
        "SB-TSI(4C)|CpuTempInt(2D)|CPU Integer temp. 45",
        "SB-TSI(4C)|SBTSI_x07(07)|High Temperature Threshold High Byte Register",
        "|HiTempInt(50)|High temperature integer threshold 80",
        "SB-RMI(3C)||Write Address",
        "|x02 Stat Reg.(02)|SB-RMI 02 Status Register",
        "SB-RMI(3C)||Read Address",
        "|Data Byte(03)|AlertSts:Alert event present in one of the SB-RMI 1[F:0];SwAlertSts:Software "
        "generated "
        "alert event",
        "SB-RMI(3C)||Write Address",
        "|Rd CPUID/Read Reg. Command Fmt.(73)|Read CPUID/Read Register Command Format",
        "|Write Data Length(07)|07 byte(s) returned",
        "|WrData1(08)|08 byte(s) to read from register",
        "|WrData2(86)|Read Register Command",
        "|WrData3(00)|Core 0 to access",
        "|WrData4(10)|Register Address[7:0]",
        "|WrData5(00)|Register Address[15:8]",
        "|WrData6(00)|Register Address[23:16]",
        "|WrData7(00)|Register Address[31:24]",
        "SB-RMI(3C)||Read Address",
        "|Read Data Length(05)|05 byte(s) returned",
        "|Status(00)|Success",
        "|RdData1(11)|Register Data[7:0]",
        "|RdData2(22)|Register Data[15:8] Optional",
        "|RdData3(33)|Register Data[23:16] Optional",
        "|RdData4(44)|Register Data[31:24] Optional",
    };
    int whole = 0;
    for (int r = got.indexOf(expected.first()); r >= 0; r = got.indexOf(expected.first(), r + 1)) {
        if (r + expected.size() > got.size())
            break;
        if (got.mid(r, expected.size()) == expected)
            ++whole;
    }
    EXPECT_GE(whole, 2) << qPrintable(got.mid(0, 40).join('\n'));
}

// The whole road of a USB 1.1 row: the simulated instrument plays full-speed
// traffic (SOF, a SETUP with its data packet, IN and OUT transactions), an LA
// capture takes it, the row bound to the plug-in on D+ 0 and D- 1 decodes it
// at its defaults and the decode report lists one row per packet.
#include "engine/la/decode/DecoderPluginLists.h"
#include "engine/la/decode/LaCaptureSession.h"
#include "engine/la/decode/LaDecodeHandler.h"
#include "engine/la/decode/LaDecodeReport.h"
#include "tests/app/MainWindowTestKit.h"
#include "tests/common/TestSupport.h"
#include "tests/engine/la/LaViewKit.h"
#include "tests/plugins/PluginRoadKit.h"
#include "widgets/waveform/WaveformArea.h"
#include "windows/la/LaSubWindow.h"

namespace {

// A capture and its decode on a loaded machine.
constexpr int kUsbSlowMs = 120000;

class UsbDecodeRoad : public MainWindowFixture {
protected:
    void SetUp() override {
        setDecoderPluginLists(DecoderPluginLists());
        qputenv("VQ_SIM_SCENE", sxatest::fixturePath("plugins/usb11/usb11_scene.vcd").toUtf8());
        MainWindowFixture::SetUp();
    }
    void TearDown() override {
        MainWindowFixture::TearDown();
        qunsetenv("VQ_SIM_SCENE");
    }
};

} // namespace

TEST_F(UsbDecodeRoad, SceneDecodesIntoItsPackets) {
    main->show();
    LaSubWindow* w = latk::addLaPage(*main);
    ASSERT_TRUE(w);
    ASSERT_TRUE(latk::useSmallestMemory(w));
    WaveformArea* v = w->waveform;
    const int idx = findDecoderIndex("USB1.1");
    ASSERT_GE(idx, 0);
    const int row = v->labelTable().count();
    ASSERT_TRUE(latk::addProtocolRow(*v, {0, 1}, idx, "USB1.1", QRect(0, 200, 100, 30)));

    ASSERT_TRUE(latk::captureOnce(w, kUsbSlowMs));
    LaDecodeHandler* host = v->labelTable().decoder(row);
    ASSERT_TRUE(host);
    ASSERT_TRUE(sxatest::waitFor([&] { return !v->isDecoding() && host->isDecoded(); }, kUsbSlowMs));
    EXPECT_TRUE(boxes.filter("Decoder").isEmpty()) << qPrintable(boxes.join('|'));
    LaDecodeReport* report = v->session().decodeReportModel(row);
    ASSERT_TRUE(report);
    const QStringList cols = report->columnNames();
    const int first = cols.indexOf("PID");
    ASSERT_GE(first, 0) << qPrintable(cols.join('|'));
    EXPECT_EQ(cols.mid(first).join('|'),
              "PID|Frame Number/Variable|Address|Endpoint|CRC5|DATA|ASCII|CRC16|Packet Duration|Information");
    // The cells but the duration, which depends on where the samples fall.
    QStringList got;
    for (const QString& r : roadkit::reportRows(*report, first)) {
        QStringList cells = r.split('|');
        if (cells.size() > 8)
            cells.removeAt(8);
        got << cells.join('|');
    }
    const QStringList expected = {"SOF(TOKEN)|0123|||1E||||",
                                  "SETUP(TOKEN)||00|00|02||||",
                                  "DATA0(DATA)|||||80 06 00 01 00 00 12 00|........|F4E0|",
                                  "ACK(HANDSHAKE)||||||||",
                                  "IN(TOKEN)||15|03|15||||",
                                  "DATA1(DATA)|||||FF FF FF FF FF FF FF FF|........||",
                                  "|||||FF 00 7F 3C|..\x7F<|DDDF|",
                                  "NAK(HANDSHAKE)||||||||",
                                  "OUT(TOKEN)||7F|0F|08||||",
                                  "DATA0(DATA)|||||||0000|",
                                  "STALL(HANDSHAKE)||||||||"};
    EXPECT_GE(roadkit::expectEveryPass(got, expected), 2) << qPrintable(got.mid(0, 14).join('\n'));
}

// The whole road of a UFCS row: the simulated instrument plays a scene of a
// Ping on Tx and an Accept on Rx, an LA capture takes it, the row bound to
// the plug-in on channels 0 and 1 decodes it at its defaults and the decode
// report lists both messages with their detail rows.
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
constexpr int kUfcsSlowMs = 120000;

class UfcsDecodeRoad : public MainWindowFixture {
protected:
    void SetUp() override {
        setDecoderPluginLists(DecoderPluginLists());
        qputenv("VQ_SIM_SCENE", sxatest::fixturePath("plugins/ufcs/ufcs_scene.vcd").toUtf8());
        MainWindowFixture::SetUp();
    }
    void TearDown() override {
        MainWindowFixture::TearDown();
        qunsetenv("VQ_SIM_SCENE");
    }
};

} // namespace

TEST_F(UfcsDecodeRoad, SceneDecodesBothDirections) {
    main->show();
    LaSubWindow* w = latk::addLaPage(*main);
    ASSERT_TRUE(w);
    ASSERT_TRUE(latk::useSmallestMemory(w));
    WaveformArea* v = w->waveform;
    const int idx = findDecoderIndex("UFCS");
    ASSERT_GE(idx, 0);
    const int row = v->labelTable().count();
    ASSERT_TRUE(latk::addProtocolRow(*v, {0, 1}, idx, "UFCS", QRect(0, 200, 100, 30)));

    ASSERT_TRUE(latk::captureOnce(w, kUfcsSlowMs));
    LaDecodeHandler* host = v->labelTable().decoder(row);
    ASSERT_TRUE(host);
    ASSERT_TRUE(sxatest::waitFor([&] { return !v->isDecoding() && host->isDecoded(); }, kUfcsSlowMs));
    EXPECT_TRUE(boxes.filter("Decoder").isEmpty()) << qPrintable(boxes.join('|'));
    LaDecodeReport* report = v->session().decodeReportModel(row);
    ASSERT_TRUE(report);
    const QStringList cols = report->columnNames();
    const int first = cols.indexOf("State");
    ASSERT_GE(first, 0) << qPrintable(cols.join('|'));
    EXPECT_EQ(cols.mid(first).join('|'), "State|Header Info|CMD/DataMsg/Vendor|No|Data|CRC|Information");
    const QStringList expected = {"Tx|00 08|00|||5C|",
                                  "|[15-13]Addr:Power supply equipment(000)|Control CMD:Ping(0)||||",
                                  "|[12-9]MsgSN:0|||||",
                                  "|[8-3]Version:1|||||",
                                  "|[2-0]MsgType:Control Message(000)|||||",
                                  "Rx|20 08|03|||C3|",
                                  "|[15-13]Addr:Charging equipment(001)|Control CMD:Accept(3)||||"};
    const QStringList got = roadkit::reportRows(*report, first);
    EXPECT_GE(roadkit::expectEveryPass(got, expected), 2) << qPrintable(got.mid(0, 14).join('\n'));
}

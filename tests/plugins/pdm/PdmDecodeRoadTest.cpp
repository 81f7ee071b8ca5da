// The whole road of a PDM row: the simulated instrument plays a microphone's
// bit stream, an LA capture takes it, the row bound to the plug-in on
// channels 0 and 1 decodes it, the report lists its samples, and with the
// waveform asked the plug-in draws them into the row.
#include "engine/la/decode/DecoderPluginLists.h"
#include "engine/la/decode/LaCaptureSession.h"
#include "engine/la/decode/LaDecodeHandler.h"
#include "engine/la/decode/LaDecodeReport.h"
#include "tests/app/MainWindowTestKit.h"
#include "tests/common/TestSupport.h"
#include "tests/engine/la/LaViewKit.h"
#include "widgets/waveform/VqGReplay.h"
#include "widgets/waveform/WaveformArea.h"
#include "windows/la/LaSubWindow.h"

#include <QImage>
#include <QPainter>

namespace {

constexpr int kPdmRoadMs = 120000;

class PdmDecodeRoad : public MainWindowFixture {
protected:
    void SetUp() override {
        setDecoderPluginLists(DecoderPluginLists());
        qputenv("VQ_SIM_SCENE", sxatest::fixturePath("plugins/pdm/pdm_scene.vcd").toUtf8());
        MainWindowFixture::SetUp();
    }
    void TearDown() override {
        MainWindowFixture::TearDown();
        qunsetenv("VQ_SIM_SCENE");
    }
};

} // namespace

TEST_F(PdmDecodeRoad, ReportListsTheSamplesAndTheRowDrawsThem) {
    main->show();
    LaSubWindow* w = latk::addLaPage(*main);
    ASSERT_TRUE(w);
    ASSERT_TRUE(latk::useSmallestMemory(w));
    WaveformArea* v = w->waveform;
    const int idx = findDecoderIndex("PDM");
    ASSERT_GE(idx, 0);
    const int row = v->labelTable().count();
    ASSERT_TRUE(latk::addProtocolRow(*v, {0, 1}, idx, "PDM", QRect(0, 200, 100, 30)));
    ASSERT_TRUE(latk::captureOnce(w, kPdmRoadMs));
    LaDecodeHandler* host = v->labelTable().decoder(row);
    ASSERT_TRUE(host);
    ASSERT_TRUE(sxatest::waitFor([&] { return !v->isDecoding() && host->isDecoded(); }, kPdmRoadMs));
    EXPECT_TRUE(boxes.filter("Decoder").isEmpty()) << qPrintable(boxes.join('|'));
    ASSERT_GT(host->results(), 384u) << "every bit of a pass is an item";
    // The items the host shows end at the last bit, not at the closing marker.
    EXPECT_GT(host->itemTime(host->results() - 1), host->itemTime(1));

    LaDecodeReport* report = v->session().decodeReportModel(row);
    ASSERT_TRUE(report);
    const QStringList cols = report->columnNames();
    const int left = cols.indexOf("L");
    ASSERT_GE(left, 0) << qPrintable(cols.join('|'));
    EXPECT_EQ(cols.mid(left).join('|'), "L|R|Information");
    int samples = 0, info = 0;
    for (int r = 0; r < report->rowCount(); ++r) {
        samples += !report->data(report->index(r, left)).toString().trimmed().isEmpty();
        info += report->data(report->index(r, left + 2)).toString().startsWith("Baseband Sampling Rate:");
    }
    EXPECT_EQ(info, 1);
    EXPECT_GE(samples, 20) << "a sample every 16 bits";

    host->decodeSetting().displayFlags |= 0x8000u; // the waveform asked for
    bool ready = false;
    QObject::connect(host, &LaDecodeHandler::sig_resultReady, host, [&] { ready = true; });
    ASSERT_TRUE(host->startDecode());
    ASSERT_TRUE(sxatest::waitFor([&] { return ready && !v->isDecoding() && host->isDecoded(); }, kPdmRoadMs));
    EXPECT_TRUE(host->pluginDrawsRow());
    QImage image(400, 120, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    EXPECT_TRUE(host->drawPluginItems(&vqg::drawPluginItems, &painter, 0, 0, 400, 120, 0,
                                      host->itemTime(host->results() - 1)));
}

// The whole road of an I2S row: the simulated instrument plays a stereo
// stream of 16-bit words, an LA capture takes it, the row bound to the
// plug-in on channels 0 to 2 decodes it, the report lists the words with the
// measured rate, and with the waveform asked the plug-in draws them.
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

// The limit in milliseconds for the capture and for each decode wait, two minutes apiece.
constexpr int kI2sRoadMs = 120000;

class I2sDecodeRoad : public MainWindowFixture {
protected:
    // The plug-in lists are reset and the scene is named before the base SetUp, so both are in
    // place when the main window is set up. TearDown goes the other way round.
    void SetUp() override {
        setDecoderPluginLists(DecoderPluginLists());
        qputenv("VQ_SIM_SCENE", sxatest::fixturePath("plugins/i2s/i2s_scene.vcd").toUtf8());
        MainWindowFixture::SetUp();
    }
    void TearDown() override {
        MainWindowFixture::TearDown();
        qunsetenv("VQ_SIM_SCENE");
    }
};

} // namespace

TEST_F(I2sDecodeRoad, ReportListsTheWordsAndTheRowDrawsThem) {
    main->show();
    LaSubWindow* w = latk::addLaPage(*main);
    ASSERT_TRUE(w);
    ASSERT_TRUE(latk::useSmallestMemory(w));
    WaveformArea* v = w->waveform;
    const int idx = findDecoderIndex("I2S");
    ASSERT_GE(idx, 0);
    // Taken before the row is added: the old count is the index of the new row.
    const int row = v->labelTable().count();
    ASSERT_TRUE(latk::addProtocolRow(*v, {0, 1, 2}, idx, "I2S", QRect(0, 200, 100, 30)));
    ASSERT_TRUE(latk::captureOnce(w, kI2sRoadMs));
    LaDecodeHandler* host = v->labelTable().decoder(row);
    ASSERT_TRUE(host);
    // Both conditions are needed: the view has stopped decoding, and this row has a result.
    ASSERT_TRUE(sxatest::waitFor([&] { return !v->isDecoding() && host->isDecoded(); }, kI2sRoadMs));
    EXPECT_TRUE(boxes.filter("Decoder").isEmpty()) << qPrintable(boxes.join('|'));
    ASSERT_GT(host->results(), 40u) << "the scene's 48 words a pass";

    LaDecodeReport* report = v->session().decodeReportModel(row);
    ASSERT_TRUE(report);
    const QStringList cols = report->columnNames();
    const int first = cols.indexOf("D0");
    ASSERT_GE(first, 0) << qPrintable(cols.join('|'));
    // Fixes the layout the loop below relies on: eight word cells from `first`, then Information
    // at `first + 8`.
    EXPECT_EQ(cols.mid(first).join('|'), "D0|D1|D2|D3|D4|D5|D6|D7|Information");
    int words = 0, rate = 0;
    for (int r = 0; r < report->rowCount(); ++r) {
        // Each cell with a colon adds one, so blank cells in a partly filled row do not count.
        for (int k = 0; k < 8; ++k)
            words += report->data(report->index(r, first + k)).toString().contains(':');
        rate += report->data(report->index(r, first + 8)).toString().startsWith("Sample Rate: ");
    }
    EXPECT_EQ(rate, 1);
    EXPECT_GE(words, 40);

    // The flag is set after the first decode, so the row has to be decoded again for the plug-in
    // to see it.
    host->decodeSetting().displayFlags |= 0x8000u; // the waveform asked for
    // isDecoded() was already true after the first run; the signal shows that the second one has
    // delivered its result.
    bool ready = false;
    QObject::connect(host, &LaDecodeHandler::sig_resultReady, host, [&] { ready = true; });
    ASSERT_TRUE(host->startDecode());
    ASSERT_TRUE(sxatest::waitFor([&] { return ready && !v->isDecoding() && host->isDecoded(); }, kI2sRoadMs));
    EXPECT_TRUE(host->pluginDrawsRow());
    QImage image(400, 120, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    // Draws from time 0 to the time of the last item, so the whole decoded row falls in the 400 by
    // 120 image.
    EXPECT_TRUE(host->drawPluginItems(&vqg::drawPluginItems, &painter, 0, 0, 400, 120, 0,
                                      host->itemTime(host->results() - 1)));
}

// The whole road of an SGPIO row: the simulated instrument plays a scene of
// 3-bit driver frames, an LA capture takes it, the row bound to the SGPIO
// plug-in decodes it on its defaults and the decode report lists the drives.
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
constexpr int kSgpioSlowMs = 120000;

class SgpioDecodeRoad : public MainWindowFixture {
protected:
    void SetUp() override {
        setDecoderPluginLists(DecoderPluginLists());
        qputenv("VQ_SIM_SCENE", sxatest::fixturePath("plugins/sgpio/sgpio_scene.vcd").toUtf8());
        MainWindowFixture::SetUp();
    }
    void TearDown() override {
        MainWindowFixture::TearDown();
        qunsetenv("VQ_SIM_SCENE");
    }
};

} // namespace

TEST_F(SgpioDecodeRoad, SceneDecodesIntoItsDrives) {
    main->show();
    LaSubWindow* w = latk::addLaPage(*main);
    ASSERT_TRUE(w);
    ASSERT_TRUE(latk::useSmallestMemory(w));
    WaveformArea* v = w->waveform;
    const int idx = findDecoderIndex("SGPIO");
    ASSERT_GE(idx, 0);
    const int row = v->labelTable().count();
    ASSERT_TRUE(latk::addProtocolRow(*v, {0, 1, 2, 3}, idx, "SGPIO", QRect(0, 200, 100, 30)));

    ASSERT_TRUE(latk::captureOnce(w, kSgpioSlowMs));
    LaDecodeHandler* host = v->labelTable().decoder(row);
    ASSERT_TRUE(host);
    ASSERT_TRUE(waitFor([&] { return !v->isDecoding() && host->isDecoded(); }, kSgpioSlowMs));
    EXPECT_TRUE(boxes.filter("Decoder").isEmpty()) << qPrintable(boxes.join('|'));
    LaDecodeReport* report = v->session().decodeReportModel(row);
    ASSERT_TRUE(report);
    const QStringList cols = report->columnNames();
    const int first = cols.indexOf("Device");
    ASSERT_GE(first, 0) << qPrintable(cols.join('|'));
    EXPECT_EQ(cols.mid(first).join('|'),
              "Device|LOAD|Activity(ODn.0)|Locate/Vender Specific(ODn.1)|Locate/Vender "
              "Specific(ODn.2)|Vender Specific(IDn.0)|Vender Specific(IDn.1)|Vender "
              "Specific(IDn.2)");
    QStringList got;
    for (int r = 0; r < report->rowCount(); ++r) {
        QStringList cells;
        for (int c = first; c < first + 8 && c < report->columnCount(); ++c)
            cells << report->data(report->index(r, c)).toString().trimmed();
        got << cells.join('|');
    }
    // The scene's frame (SLoad bits 0xB; drives 5/6, 2/1, 7/0, 0/7 on SDataOut
    // and SDataIn), frame after frame as the scene repeats.
    const QStringList frame = {"Device 0|B|Activity|No locate|Fail|No Activity|Locate|Fail",
                               "Device 1||No Activity|Locate|OK|Activity|No locate|OK",
                               "Device 2||Activity|Locate|Fail|No Activity|No locate|OK",
                               "Device 3||No Activity|No locate|OK|Activity|Locate|Fail"};
    int whole = 0;
    for (int r = got.indexOf(frame.first()); r >= 0; r = got.indexOf(frame.first(), r + 1))
        if (r + frame.size() <= got.size() && got.mid(r, frame.size()) == frame)
            ++whole;
    EXPECT_GE(whole, 3) << qPrintable(got.mid(0, 12).join('\n'));
    // Every row is one of the frame's: nothing decodes out of step.
    for (const QString& g : got)
        EXPECT_TRUE(frame.contains(g)) << qPrintable(g);
}

// The whole road of a UNI/O row: the simulated instrument plays a scene of READ
// frames, an LA capture takes it, the row bound to the UNI/O plug-in decodes it
// on its defaults and the decode report lists the frames.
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
constexpr int kUnioSlowMs = 120000;

class UnioDecodeRoad : public MainWindowFixture {
protected:
    void SetUp() override {
        setDecoderPluginLists(DecoderPluginLists());
        qputenv("VQ_SIM_SCENE", sxatest::fixturePath("plugins/unio/unio_scene.vcd").toUtf8());
        MainWindowFixture::SetUp();
    }
    void TearDown() override {
        MainWindowFixture::TearDown();
        qunsetenv("VQ_SIM_SCENE");
    }
};

} // namespace

TEST_F(UnioDecodeRoad, SceneDecodesIntoItsReadFrames) {
    main->show();
    LaSubWindow* w = latk::addLaPage(*main);
    ASSERT_TRUE(w);
    ASSERT_TRUE(latk::useSmallestMemory(w));
    WaveformArea* v = w->waveform;
    const int idx = findDecoderIndex("UNI/O");
    ASSERT_GE(idx, 0);
    const int row = v->labelTable().count();
    ASSERT_TRUE(latk::addProtocolRow(*v, {0}, idx, "UNI/O", QRect(0, 200, 100, 30)));

    ASSERT_TRUE(latk::captureOnce(w, kUnioSlowMs));
    LaDecodeHandler* host = v->labelTable().decoder(row);
    ASSERT_TRUE(host);
    ASSERT_TRUE(waitFor([&] { return !v->isDecoding() && host->isDecoded(); }, kUnioSlowMs));
    EXPECT_TRUE(boxes.filter("Decoder").isEmpty()) << qPrintable(boxes.join('|'));
    LaDecodeReport* report = v->session().decodeReportModel(row);
    ASSERT_TRUE(report);
    const QStringList cols = report->columnNames();
    const int first = cols.indexOf("Device Address");
    ASSERT_GE(first, 0) << qPrintable(cols.join('|'));
    EXPECT_EQ(cols.mid(first).join('|'),
              "Device Address|Command|Word Address MSB|Word Address LSB|D0|D1|D2|D3|D4|D5|D6|D7|ASCII(D0-D7)");
    QStringList got;
    for (int r = 0; r < report->rowCount(); ++r) {
        QStringList cells;
        for (int c = first; c < first + 13 && c < report->columnCount(); ++c)
            cells << report->data(report->index(r, c)).toString().trimmed();
        got << cells.join('|');
    }
    // Every whole frame of the scene is one row: device 0xA0, READ of word
    // address 0x0010, the bytes "UNI/O"; a frame cut by the capture's ends may
    // stand at either end.
    int whole = 0;
    for (int r = 0; r < got.size(); ++r) {
        const QStringList cells = got[r].split('|');
        ASSERT_EQ(cells.size(), 13) << qPrintable(got[r]);
        if (cells[12] == "UNI/O") {
            ++whole;
            EXPECT_TRUE(cells[0].contains("A0")) << qPrintable(got[r]);
            EXPECT_TRUE(cells[1].contains("READ")) << qPrintable(got[r]);
            EXPECT_TRUE(cells[3].contains("10")) << qPrintable(got[r]);
            EXPECT_TRUE(cells[4].contains("55")) << qPrintable(got[r]);
            EXPECT_TRUE(cells[9].isEmpty()) << qPrintable(got[r]);
        } else {
            EXPECT_TRUE(r == 0 || r == got.size() - 1) << qPrintable(got[r]);
        }
    }
    EXPECT_GE(whole, 3) << qPrintable(got.mid(0, 12).join('\n'));
}

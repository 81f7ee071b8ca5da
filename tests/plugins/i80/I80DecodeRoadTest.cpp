// The whole road of an 8080 bus row: the simulated instrument plays the bus
// scene, an LA capture takes it, the row bound to the I80 plug-in with its
// defaults decodes it and the decode report lists the transfers.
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
constexpr int kBusSlowMs = 120000;

class I80DecodeRoad : public MainWindowFixture {
protected:
    void SetUp() override {
        setDecoderPluginLists(DecoderPluginLists());
        qputenv("VQ_SIM_SCENE", sxatest::fixturePath("plugins/i80/i80_scene.vcd").toUtf8());
        MainWindowFixture::SetUp();
    }
    void TearDown() override {
        MainWindowFixture::TearDown();
        qunsetenv("VQ_SIM_SCENE");
    }
};

} // namespace

TEST_F(I80DecodeRoad, SceneDecodesIntoItsTransfers) {
    main->show();
    LaSubWindow* w = latk::addLaPage(*main);
    ASSERT_TRUE(w);
    ASSERT_TRUE(latk::useSmallestMemory(w));
    WaveformArea* v = w->waveform;
    const int idx = findDecoderIndex("I80");
    ASSERT_GE(idx, 0);
    const int row = v->labelTable().count();
    ASSERT_TRUE(
        latk::addProtocolRow(*v, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, idx, "I80", QRect(0, 200, 100, 30)));

    ASSERT_TRUE(latk::captureOnce(w, kBusSlowMs));
    LaDecodeHandler* host = v->labelTable().decoder(row);
    ASSERT_TRUE(host);
    ASSERT_TRUE(waitFor([&] { return !v->isDecoding() && host->isDecoded(); }, kBusSlowMs));
    EXPECT_TRUE(boxes.filter("Decoder").isEmpty()) << qPrintable(boxes.join('|'));
    LaDecodeReport* report = v->session().decodeReportModel(row);
    ASSERT_TRUE(report);
    const QStringList cols = report->columnNames();
    const int first = cols.indexOf("Data/Command");
    ASSERT_GE(first, 0) << qPrintable(cols.join('|'));
    EXPECT_EQ(cols.mid(first).join('|'), "Data/Command|Write/Read|Data|ASCII");

    // D/C is not in use by default: every transfer is data; the write with
    // CS high latches nothing, so each period shows its six transfers.
    QStringList rows;
    for (int r = 0; r < report->rowCount(); ++r) {
        QStringList cells;
        for (int c = first; c < first + 4; ++c)
            cells << report->data(report->index(r, c)).toString().trimmed();
        rows << cells.join(',');
    }
    const QString period = QStringLiteral("Data,Write,2A,*;Data,Write,49,I;Data,Write,38,8;Data,Write,30,0;"
                                          "Data,Write,21,!;Data,Read,5A,Z");
    const QString all = rows.join(';');
    EXPECT_GE(all.count(period), 2) << qPrintable(all.left(300));
}

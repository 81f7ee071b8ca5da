// The whole road of an MDIO row: the simulated instrument plays a scene of
// MDIO frames, an LA capture takes it, the row bound to the MDIO plug-in
// decodes it and the decode report lists the frames with their names.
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
constexpr int kMdioSlowMs = 120000;

class MdioDecodeRoad : public MainWindowFixture {
protected:
    void SetUp() override {
        setDecoderPluginLists(DecoderPluginLists());
        qputenv("VQ_SIM_SCENE", sxatest::fixturePath("plugins/mdio/mdio_scene.vcd").toUtf8());
        MainWindowFixture::SetUp();
    }
    void TearDown() override {
        MainWindowFixture::TearDown();
        qunsetenv("VQ_SIM_SCENE");
    }
};

} // namespace

TEST_F(MdioDecodeRoad, SceneDecodesIntoItsFrames) {
    main->show();
    LaSubWindow* w = latk::addLaPage(*main);
    ASSERT_TRUE(w);
    ASSERT_TRUE(latk::useSmallestMemory(w));
    WaveformArea* v = w->waveform;
    const int idx = findDecoderIndex("MDIO");
    ASSERT_GE(idx, 0);
    const int row = v->labelTable().count();
    ASSERT_TRUE(latk::addProtocolRow(*v, {0, 1}, idx, "MDIO", QRect(0, 200, 100, 30)));

    ASSERT_TRUE(latk::captureOnce(w, kMdioSlowMs));
    LaDecodeHandler* host = v->labelTable().decoder(row);
    ASSERT_TRUE(host);
    ASSERT_TRUE(waitFor([&] { return !v->isDecoding() && host->isDecoded(); }, kMdioSlowMs));
    EXPECT_TRUE(boxes.filter("Decoder").isEmpty()) << qPrintable(boxes.join('|'));
    LaDecodeReport* report = v->session().decodeReportModel(row);
    ASSERT_TRUE(report);
    const QStringList cols = report->columnNames();
    const int first = cols.indexOf("ST");
    ASSERT_GE(first, 0) << qPrintable(cols.join('|'));
    EXPECT_EQ(cols.mid(first).join('|'), "ST|OP|PHYADR|REGADR/DEVTYPE|ADDR/DATA");

    QStringList got;
    for (int r = 0; r < report->rowCount(); ++r) {
        QStringList cells;
        for (int c = first; c < first + 5 && c < report->columnCount(); ++c)
            cells << report->data(report->index(r, c)).toString().trimmed();
        got << cells.join('|');
    }
    // The scene repeats through the capture; a frame the capture's start or
    // end cuts gives no row.
    const QStringList expected = {"Clause 22|Read|03|01|796D", "Clause 22|Write|03|00|1140",
                                  "Clause 45|Address|02|PMD/PMA (01)|PMA/PMD control 1(0000)",
                                  "Clause 45|Read|02|PMD/PMA (01)|2040"};
    int whole = 0;
    for (int r = got.indexOf(expected.first()); r >= 0; r = got.indexOf(expected.first(), r + 1)) {
        if (r + expected.size() > got.size())
            break;
        if (got.mid(r, expected.size()) == expected)
            ++whole;
    }
    EXPECT_GE(whole, 2) << qPrintable(got.mid(0, 12).join('\n'));
}

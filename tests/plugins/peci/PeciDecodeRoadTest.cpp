// The whole road of a PECI row: the simulated instrument plays a scene of PECI
// messages, an LA capture takes it, the row bound to the PECI plug-in decodes
// it and the decode report lists the messages.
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
constexpr int kPeciSlowMs = 120000;

class PeciDecodeRoad : public MainWindowFixture {
protected:
    void SetUp() override {
        setDecoderPluginLists(DecoderPluginLists());
        qputenv("VQ_SIM_SCENE", sxatest::fixturePath("plugins/peci/peci_scene.vcd").toUtf8());
        MainWindowFixture::SetUp();
    }
    void TearDown() override {
        MainWindowFixture::TearDown();
        qunsetenv("VQ_SIM_SCENE");
    }
};

} // namespace

TEST_F(PeciDecodeRoad, SceneDecodesIntoItsMessages) {
    main->show();
    LaSubWindow* w = latk::addLaPage(*main);
    ASSERT_TRUE(w);
    ASSERT_TRUE(latk::useSmallestMemory(w));
    WaveformArea* v = w->waveform;
    const int idx = findDecoderIndex("PECI");
    ASSERT_GE(idx, 0);
    const int row = v->labelTable().count();
    ASSERT_TRUE(latk::addProtocolRow(*v, {0}, idx, "PECI", QRect(0, 200, 100, 30)));

    ASSERT_TRUE(latk::captureOnce(w, kPeciSlowMs));
    LaDecodeHandler* host = v->labelTable().decoder(row);
    ASSERT_TRUE(host);
    ASSERT_TRUE(waitFor([&] { return !v->isDecoding() && host->isDecoded(); }, kPeciSlowMs));
    EXPECT_TRUE(boxes.filter("Decoder").isEmpty()) << qPrintable(boxes.join('|'));
    LaDecodeReport* report = v->session().decodeReportModel(row);
    ASSERT_TRUE(report);
    const QStringList cols = report->columnNames();
    const int first = cols.indexOf("Addr(h)");
    ASSERT_GE(first, 0) << qPrintable(cols.join('|'));
    EXPECT_EQ(cols.mid(first).join('|'),
              "Addr(h)|WrLen|RdLen|Command(h)|Write Data(h)|FCS(Wr)(h)|Read Data(h)|FCS(Rd)(h)|Information");

    QStringList got;
    for (int r = 0; r < report->rowCount(); ++r) {
        QStringList cells;
        for (int c = first; c < first + 4 && c < report->columnCount(); ++c)
            cells << report->data(report->index(r, c)).toString().trimmed();
        cells << report->data(report->index(r, first + 6)).toString().trimmed();
        cells << report->data(report->index(r, first + 8)).toString().trimmed();
        got << cells.join('|');
    }
    // The first GetTemp reads against the default base of 100 and carries the
    // rate; the RdPkgConfig of Index 16 moves the base to 90 for every later
    // GetTemp. The scene repeats through the capture.
    ASSERT_FALSE(got.isEmpty());
    EXPECT_EQ(got.first(), "30|1|2|GetTemp(01)|C0 FF|Data rate:200KHz; Temp.:99");
    const QStringList expected = {"30|1|2|GetTemp(01)|C0 FF|Temp.:89", "30|0|0|||",
                                  "30|5|5|RdPkgConfig(A1)|40 00 00 5A 00|",
                                  "30|1|2|GetTemp(01)|00 00|Temp.:90"};
    int whole = 0;
    for (int r = got.indexOf(expected.first()); r >= 0; r = got.indexOf(expected.first(), r + 1)) {
        if (r + expected.size() > got.size())
            break;
        if (got.mid(r, expected.size()) == expected)
            ++whole;
    }
    EXPECT_GE(whole, 2) << qPrintable(got.mid(0, 20).join('\n'));
}

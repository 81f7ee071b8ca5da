// The whole road of an I2C EEPROM row: the simulated instrument plays a scene
// of EEPROM transfers, an LA capture takes it, the row bound to the plug-in
// decodes it on its defaults and the decode report lists the transfers.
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
constexpr int kEepromSlowMs = 120000;

class EepromDecodeRoad : public MainWindowFixture {
protected:
    void SetUp() override {
        setDecoderPluginLists(DecoderPluginLists());
        qputenv("VQ_SIM_SCENE", sxatest::fixturePath("plugins/i2c_eeprom/eeprom_scene.vcd").toUtf8());
        MainWindowFixture::SetUp();
    }
    void TearDown() override {
        MainWindowFixture::TearDown();
        qunsetenv("VQ_SIM_SCENE");
    }
};

} // namespace

TEST_F(EepromDecodeRoad, SceneDecodesIntoItsTransfers) {
    main->show();
    LaSubWindow* w = latk::addLaPage(*main);
    ASSERT_TRUE(w);
    ASSERT_TRUE(latk::useSmallestMemory(w));
    WaveformArea* v = w->waveform;
    const int idx = findDecoderIndex("I2C(EEPROM)");
    ASSERT_GE(idx, 0);
    const int row = v->labelTable().count();
    ASSERT_TRUE(latk::addProtocolRow(*v, {0, 1}, idx, "EEPROM", QRect(0, 200, 100, 30)));

    ASSERT_TRUE(latk::captureOnce(w, kEepromSlowMs));
    LaDecodeHandler* host = v->labelTable().decoder(row);
    ASSERT_TRUE(host);
    ASSERT_TRUE(waitFor([&] { return !v->isDecoding() && host->isDecoded(); }, kEepromSlowMs));
    EXPECT_TRUE(boxes.filter("Decoder").isEmpty()) << qPrintable(boxes.join('|'));
    LaDecodeReport* report = v->session().decodeReportModel(row);
    ASSERT_TRUE(report);
    const QStringList cols = report->columnNames();
    const int first = cols.indexOf("Control Code");
    ASSERT_GE(first, 0) << qPrintable(cols.join('|'));
    EXPECT_EQ(cols.mid(first, 5).join('|'), "Control Code|Chip Select|Read/Write|Word Address|D0");
    EXPECT_EQ(cols.mid(first).last(), "ASCII");

    // A row: the four address cells, the data bytes that are there, the ASCII cell.
    QStringList got;
    for (int r = 0; r < report->rowCount(); ++r) {
        QStringList cells, data;
        for (int c = first; c < first + 4; ++c)
            cells << report->data(report->index(r, c)).toString().trimmed();
        for (int c = first + 4; c < first + 20; ++c) {
            const QString d = report->data(report->index(r, c)).toString().trimmed();
            if (!d.isEmpty())
                data << d;
        }
        // An empty cell reads as one blank; the ASCII cell keeps its own blanks.
        const QString ascii = report->data(report->index(r, first + 20)).toString();
        cells << data.join(' ') << (ascii == " " ? QString() : ascii);
        got << cells.join('|');
    }
    // One period of the scene (make_scene.py); it repeats through the capture.
    const QStringList expected = {
        "A|0|Write|10|48 65 6C 6C 6F 2C 20 22 45 45 50 52 4F 4D 22 20|Hello, \"EEPROM\" ",
        "||||5C 32 34 21|\\24!",
        "A|0|Write|10||",
        "A|0|Read||48 65 6C 6C|Hell",
        "A|0|Read||6F|o",
        "A|2|Write|||",
    };
    int whole = 0;
    for (int r = got.indexOf(expected.first()); r >= 0; r = got.indexOf(expected.first(), r + 1)) {
        if (r + expected.size() > got.size())
            break;
        if (got.mid(r, expected.size()) == expected)
            ++whole;
    }
    EXPECT_GE(whole, 2) << qPrintable(got.mid(0, 20).join('\n'));
}

// The whole road of a UART row: an LA window captures the simulated
// instrument's scene, a row on its UART line bound to the UART plug-in decodes
// it after the capture, and the report lists the scene's bytes.
#include "engine/la/decode/DecoderPluginLists.h"
#include "engine/la/decode/LaCaptureSession.h"
#include "engine/la/decode/LaDecodeHandler.h"
#include "engine/la/decode/LaDecodeReport.h"
#include "widgets/waveform/WaveformArea.h"
#include "widgets/waveform/WaveformDecodeControls.h"
#include "windows/la/LaSubWindow.h"
#include "tests/engine/la/LaViewKit.h"
#include "tests/app/MainWindowTestKit.h"

namespace {

using sxatest::waitFor;

class UartDecodeRoad : public MainWindowFixture {
protected:
    void SetUp() override {
        setDecoderPluginLists(DecoderPluginLists()); // the program's own catalogue
        MainWindowFixture::SetUp();
    }
};

QString uartCell(QAbstractItemModel* m, int row, int column) {
    return m->data(m->index(row, column)).toString().trimmed();
}

} // namespace

TEST_F(UartDecodeRoad, CaptureDecodesTheSceneUartIntoRowAndReport) {
    main->show();
    LaSubWindow* w = latk::addLaPage(*main);
    ASSERT_TRUE(w);
    // The smallest memory still holds the scene's text many times over.
    ASSERT_TRUE(latk::useSmallestMemory(w));
    WaveformArea* v = w->waveform;
    const int idx = findDecoderIndex("UART(RS232)");
    ASSERT_GE(idx, 0) << "the UART plug-in is in the catalogue";
    const int row = v->labelTable().count();
    // The scene's UART line: channel 2, 115200 baud 8N1, idle high.
    ASSERT_TRUE(latk::addProtocolRow(*v, {2}, idx, "UART", QRect(0, 200, 100, 30)));

    // The first decode runs on the plug-in's defaults (9600 baud); the row's
    // settings then take the scene's 115200 baud and the decode is refreshed.
    ASSERT_TRUE(latk::captureOnce(w));
    LaDecodeHandler* host = v->labelTable().decoder(row);
    ASSERT_TRUE(host) << "the capture's end decodes the protocol row";
    ASSERT_TRUE(waitFor([&] { return !v->isDecoding() && host->isDecoded(); }));
    DecodeDataSetting& s = host->decodeSetting();
    ASSERT_EQ(s.settingWords[1], 0x01200000) << "the plug-in's defaults are bound";
    s.settingWords[0] = 115200;
    const qint32 line = 2;
    host->setRoleChannels(&line, 1);
    v->decodeControls().onRefreshDecode();
    EXPECT_FALSE(host->isDecoded()) << "the refresh decodes again";
    ASSERT_TRUE(waitFor([&] { return !v->isDecoding() && host->isDecoded(); }));
    EXPECT_TRUE(boxes.filter("Decoder").isEmpty()) << qPrintable(boxes.join('|'));
    ASSERT_TRUE(host->hasResults());

    // The report: Tx rows whose ASCII cells spell the scene's text.
    LaDecodeReport* report = v->session().decodeReportModel(row);
    ASSERT_TRUE(report);
    ASSERT_GE(report->rowCount(), 1);
    const QStringList cols = report->columnNames();
    const int state = cols.indexOf("State"), d0 = cols.indexOf("D0"), ascii = cols.indexOf("ASCII");
    ASSERT_TRUE(state >= 0 && d0 >= 0 && ascii >= 0) << qPrintable(cols.join('|'));
    QString text, bytes;
    for (int r = 0; r < report->rowCount(); ++r) {
        EXPECT_EQ(uartCell(report, r, state), "Tx") << r;
        text += uartCell(report, r, ascii);
        for (int k = 0; k < 16; ++k)
            bytes += uartCell(report, r, d0 + k) + " ";
    }
    EXPECT_TRUE(text.contains("Hello, Strandix..")) << qPrintable(text.left(200));
    EXPECT_TRUE(bytes.contains("48 65 6C 6C 6F 2C 20 53")) << qPrintable(bytes.left(300));
    EXPECT_TRUE(uartCell(report, 0, cols.indexOf("Information")).startsWith("Baud rate: 115200bps, N-8-1"));

    // The row's items carry the same bytes.
    QString texts;
    for (quint32 i = 0; i < host->results() && i < 64; ++i) {
        QString t;
        if (host->itemText(qint32(i), &t))
            texts += t + "|";
    }
    EXPECT_TRUE(texts.contains("48|") && texts.contains("65|")) << qPrintable(texts.left(300));
}

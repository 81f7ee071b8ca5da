// The whole road of a protocol row: an LA window captures the simulated
// instrument's scene, the I2C row bound to the I2C plug-in decodes it after
// the capture, and the report lists the scene's transfers.
#include "engine/la/decode/DecoderPluginLists.h"
#include "engine/la/decode/LaCaptureSession.h"
#include "engine/la/decode/LaDecodeHandler.h"
#include "engine/la/decode/LaDecodeReport.h"
#include "widgets/waveform/WaveformArea.h"
#include "windows/la/LaSubWindow.h"
#include "tests/engine/la/LaViewKit.h"
#include "tests/app/MainWindowTestKit.h"

#include <QImage>
#include <QPainter>
#include <QRegularExpression>

namespace {

using sxatest::waitFor;

class DecodeRoad : public MainWindowFixture {
protected:
    void SetUp() override {
        setDecoderPluginLists(DecoderPluginLists()); // the program's own catalogue
        MainWindowFixture::SetUp();
    }
};

QString cell(QAbstractItemModel* m, int row, int column) {
    return m->data(m->index(row, column)).toString().trimmed();
}

} // namespace

TEST_F(DecodeRoad, CaptureDecodesTheSceneI2cIntoRowAndReport) {
    main->show();
    LaSubWindow* w = latk::addLaPage(*main);
    ASSERT_TRUE(w);
    // The smallest memory still holds the scene's transfers many times over.
    ASSERT_TRUE(latk::useSmallestMemory(w));
    WaveformArea* v = w->waveform;
    const int protocolRow = latk::addI2cRow(*v);
    ASSERT_GE(protocolRow, 0);
    const int idx = findDecoderIndex("I2C");

    QStringList reports;
    QObject::connect(v, &WaveformArea::sig_UpdateDecodeReport,
                     [&](QString name, QAbstractTableModel*, int*) { reports << name; });
    QList<bool> toolbar;
    QObject::connect(v, &WaveformArea::sig_SetToolbarDisable, [&](bool f) { toolbar << f; });

    ASSERT_TRUE(latk::captureOnce(w));
    LaDecodeHandler* host = v->labelTable().decoder(protocolRow);
    ASSERT_TRUE(host) << "the capture's end decodes the protocol row";
    ASSERT_TRUE(waitFor([&] { return !v->isDecoding() && host->isDecoded(); }));
    EXPECT_TRUE(boxes.filter("Decoder").isEmpty()) << qPrintable(boxes.join('|'));
    ASSERT_TRUE(host->hasResults());
    EXPECT_EQ(reports, QStringList{"I2C(" + decoderPluginLists().displayNames[idx] + ")"});
    ASSERT_FALSE(toolbar.isEmpty());
    EXPECT_TRUE(toolbar.first());
    EXPECT_FALSE(toolbar.last());

    // The report: the scene writes 00 12 34 to 0x50, then reads 12 34 back,
    // once per period; every transfer of the capture is one of the two.
    LaDecodeReport* report = v->session().decodeReportModel(protocolRow);
    ASSERT_TRUE(report);
    ASSERT_GE(report->rowCount(), 2);
    const QStringList cols = report->columnNames();
    const int addr = cols.indexOf(QRegularExpression("Address.*"));
    const int d0 = cols.indexOf("D0");
    ASSERT_GE(addr, 0) << qPrintable(cols.join('|'));
    ASSERT_GE(d0, 0);
    int writes = 0, reads = 0;
    for (int r = 0; r < report->rowCount(); ++r) {
        QStringList data;
        for (int k = 0; k < 3; ++k)
            data << cell(report, r, d0 + k);
        const QString a = cell(report, r, addr);
        const QString all = a + " " + data.join(' ');
        if (data == QStringList{"00", "12", "34"}) {
            ++writes;
            EXPECT_EQ(a, "Wr 50") << qPrintable(all);
        } else if (data.mid(0, 2) == QStringList{"12", "34"}) {
            ++reads;
            EXPECT_EQ(a, "Rd 50") << qPrintable(all);
        } else {
            // A transfer cut by the capture's start or end.
            EXPECT_TRUE(r == 0 || r == report->rowCount() - 1) << r << ": " << qPrintable(all);
        }
    }
    EXPECT_GE(writes, 1);
    EXPECT_LE(qAbs(writes - reads), 1); // they alternate
    EXPECT_GE(writes + reads, report->rowCount() - 2);

    // The row shows the items: their texts name the bytes of the scene.
    QString texts;
    for (quint32 i = 0; i < host->results() && i < 64; ++i) {
        QString t;
        ASSERT_TRUE(host->itemText(qint32(i), &t));
        texts += t + "|";
    }
    EXPECT_TRUE(texts.contains("12") && texts.contains("34")) << qPrintable(texts);
    // One paint of the decoded row draws without the state boxes.
    QImage bg(v->size(), QImage::Format_RGB32), ov(v->size(), QImage::Format_ARGB32);
    QPainter pb(&bg), po(&ov);
    v->drawWaveformLayers(&pb, &po);
}

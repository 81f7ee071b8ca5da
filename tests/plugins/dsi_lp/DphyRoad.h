#pragma once
// The whole road of a D-PHY link row (MIPI DSI, MIPI CSI): the simulated
// instrument plays a scene on the LP lines, an LA capture takes it, the row
// bound to the plug-in decodes it with its default settings and the decode
// report gives the fixture's rows for every whole period.
#include "engine/la/decode/DecoderPluginLists.h"
#include "engine/la/decode/LaCaptureSession.h"
#include "engine/la/decode/LaDecodeHandler.h"
#include "engine/la/decode/LaDecodeReport.h"
#include "widgets/waveform/WaveformArea.h"
#include "windows/la/LaSubWindow.h"
#include "tests/common/TestSupport.h"
#include "tests/engine/la/LaViewKit.h"
#include "tests/app/MainWindowTestKit.h"

#include <QFile>

namespace dphytest {

class RoadTest : public MainWindowFixture {
protected:
    // `scene` and `report` are fixture paths; `decoder` the plug-in list's
    // name, `label` the row's.
    RoadTest(const char* scene, const char* decoder, const char* label, const char* report)
        : m_scene(scene), m_decoder(decoder), m_label(label), m_report(report) {}

    void SetUp() override {
        setDecoderPluginLists(DecoderPluginLists());
        qputenv("VQ_SIM_SCENE", sxatest::fixturePath(QLatin1String(m_scene)).toUtf8());
        MainWindowFixture::SetUp();
    }
    void TearDown() override {
        MainWindowFixture::TearDown();
        qunsetenv("VQ_SIM_SCENE");
    }

    static QString rowText(QAbstractItemModel* m, int row, int first) {
        QStringList cells;
        for (int c = first; c < m->columnCount(); ++c)
            cells << m->data(m->index(row, c)).toString().trimmed();
        return cells.join('|');
    }

    // The capture and decode; `rows` is the number of rows the fixture holds.
    void sceneDecodesIntoTheFixtureReport(int rows) {
        // Bounded generously, as a loaded machine takes several times longer than an idle one.
        constexpr int kSlowMs = 120000;
        QFile fx(sxatest::fixturePath(QLatin1String(m_report)));
        ASSERT_TRUE(fx.open(QIODevice::ReadOnly));
        QStringList expected;
        for (const QByteArray& line : fx.readAll().split('\n'))
            if (!line.trimmed().isEmpty() && !line.startsWith('#'))
                expected << QString::fromUtf8(line.trimmed());
        ASSERT_EQ(expected.size(), rows);

        main->show();
        LaSubWindow* w = latk::addLaPage(*main);
        ASSERT_TRUE(w);
        ASSERT_TRUE(latk::useSmallestMemory(w));
        WaveformArea* v = w->waveform;
        const int idx = findDecoderIndex(QLatin1String(m_decoder));
        ASSERT_GE(idx, 0);
        const int row = v->labelTable().count();
        ASSERT_TRUE(latk::addProtocolRow(*v, {0, 1}, idx, m_label, QRect(0, 200, 100, 30)));

        ASSERT_TRUE(latk::captureOnce(w, kSlowMs));
        LaDecodeHandler* host = v->labelTable().decoder(row);
        ASSERT_TRUE(host);
        ASSERT_TRUE(sxatest::waitFor([&] { return !v->isDecoding() && host->isDecoded(); }, kSlowMs));
        EXPECT_TRUE(boxes.filter("Decoder").isEmpty()) << qPrintable(boxes.join('|'));
        LaDecodeReport* report = v->session().decodeReportModel(row);
        ASSERT_TRUE(report);
        const QStringList cols = report->columnNames();
        const int first = cols.indexOf("Mode");
        ASSERT_GE(first, 0) << qPrintable(cols.join('|'));
        EXPECT_EQ(cols.mid(first).join('|'),
                  "Mode|Action|VC|DT|WC|DCS|D0|D1|D2|D3|D4|D5|D6|D7|ECC|CRC|Transaction Type|STOP");

        QStringList got;
        for (int r = 0; r < report->rowCount(); ++r)
            got << rowText(report, r, first);
        int whole = 0;
        for (int r = got.indexOf(expected.first()); r >= 0; r = got.indexOf(expected.first(), r + 1)) {
            if (r + expected.size() > got.size())
                break;
            EXPECT_EQ(got.mid(r, expected.size()).join(QLatin1Char('\n')).toStdString(),
                      expected.join(QLatin1Char('\n')).toStdString())
                << "from row " << r;
            ++whole;
        }
        EXPECT_GE(whole, 1) << qPrintable(got.mid(0, 20).join('\n'));
    }

    const char* m_scene;
    const char* m_decoder;
    const char* m_label;
    const char* m_report;
};

} // namespace dphytest

// The whole road of an IO-Link row: the simulated instrument plays a scene
// of COM2 M-sequences, an LA capture takes it, the row bound to the IO-Link
// plug-in decodes it in a report mode and the report gives the fixture's
// rows (the characters themselves are checked against sigrok-cli's uart
// decoder in the oracle test).
#include "engine/la/decode/DecoderPluginLists.h"
#include "engine/la/decode/LaCaptureSession.h"
#include "engine/la/decode/LaDecodeHandler.h"
#include "engine/la/decode/LaDecodeReport.h"
#include "tests/app/MainWindowTestKit.h"
#include "tests/common/TestSupport.h"
#include "tests/engine/la/LaViewKit.h"
#include "widgets/waveform/WaveformArea.h"
#include "windows/la/LaSubWindow.h"

#include <QFile>

#include <cstring>

namespace {

using sxatest::waitFor;

constexpr int kIOLinkSlowMs = 120000;

class IOLinkDecodeRoad : public MainWindowFixture {
protected:
    void SetUp() override {
        setDecoderPluginLists(DecoderPluginLists());
        qputenv("VQ_SIM_SCENE", sxatest::fixturePath("plugins/iolink/iolink_scene.vcd").toUtf8());
        MainWindowFixture::SetUp();
    }
    void TearDown() override {
        MainWindowFixture::TearDown();
        qunsetenv("VQ_SIM_SCENE");
    }

    // Captures the scene on a row in report mode `mode` and compares the
    // report with the fixture from the column `first` on.
    void road(int mode, const char* fixture, const char* first) {
        QFile fx(sxatest::fixturePath(QStringLiteral("plugins/iolink/") + fixture));
        ASSERT_TRUE(fx.open(QIODevice::ReadOnly));
        QStringList expected;
        for (const QByteArray& line : fx.readAll().split('\n'))
            if (!line.trimmed().isEmpty() && !line.startsWith('#'))
                expected << QString::fromUtf8(line.trimmed());
        ASSERT_FALSE(expected.isEmpty());

        main->show();
        LaSubWindow* w = latk::addLaPage(*main);
        ASSERT_TRUE(w);
        ASSERT_TRUE(latk::useSmallestMemory(w));
        WaveformArea* v = w->waveform;
        const int idx = findDecoderIndex("IOLink");
        ASSERT_GE(idx, 0);
        const int row = v->labelTable().count();
        ASSERT_TRUE(latk::addProtocolRow(*v, {0}, idx, "IOLink", QRect(0, 200, 100, 30)));
        ASSERT_TRUE(latk::captureOnce(w, kIOLinkSlowMs));
        LaDecodeHandler* host = v->labelTable().decoder(row);
        ASSERT_TRUE(host);
        QuickSetting q;
        std::memset(&q, 0, sizeof q);
        q.hasSettingWords = 1;
        q.settingWords[0] = mode;
        q.settingWords[1] = 0x000A001E;
        q.settingWords[2] = 0x00086324;
        q.flagsMode = 1;
        q.flags = 1;
        q.roleChannels[0] = 0;
        q.roleCount = 1;
        host->applyQuickSetting(q, false);

        ASSERT_TRUE(waitFor([&] { return !v->isDecoding() && host->isDecoded(); }, kIOLinkSlowMs));
        // The row decoded with the defaults (Overview); again in the mode asked for.
        ASSERT_TRUE(host->decodeNow(true));
        ASSERT_TRUE(waitFor([&] { return !v->isDecoding() && host->isDecoded(); }, kIOLinkSlowMs));
        EXPECT_TRUE(boxes.filter("Decoder").isEmpty()) << qPrintable(boxes.join('|'));
        LaDecodeReport* report = v->session().decodeReportModel(row);
        ASSERT_TRUE(report);
        const int at = report->columnNames().indexOf(first);
        ASSERT_GE(at, 0) << qPrintable(report->columnNames().join('|'));
        QStringList got;
        for (int r = 0; r < report->rowCount(); ++r) {
            QStringList cells;
            for (int c = at; c < report->columnCount(); ++c)
                cells << report->data(report->index(r, c)).toString().trimmed();
            got << cells.join('|');
        }
        // The scene repeats through the capture: wherever the fixture's first
        // row stands, the fixture follows, unless the capture's end cuts it
        // (the last row is the M-sequence the range end closes).
        int whole = 0;
        for (int r = got.indexOf(expected.first()); r >= 0; r = got.indexOf(expected.first(), r + 1)) {
            if (r + expected.size() >= got.size())
                break;
            EXPECT_EQ(got.mid(r, expected.size()), expected) << "from row " << r;
            ++whole;
        }
        EXPECT_GE(whole, 2) << qPrintable(got.mid(0, 20).join('\n'));
    }
};

} // namespace

TEST_F(IOLinkDecodeRoad, OverviewReportMatchesTheFixture) {
    road(8, "overview_report.txt", "Flags");
}

TEST_F(IOLinkDecodeRoad, IsduReportMatchesTheFixture) {
    road(2, "isdu_report.txt", "Type");
}

TEST_F(IOLinkDecodeRoad, FrameReportMatchesTheFixture) {
    road(4, "frame_report.txt", "Access Type");
}

TEST_F(IOLinkDecodeRoad, EventReportMatchesTheFixture) {
    road(1, "event_report.txt", "StatusCode");
}

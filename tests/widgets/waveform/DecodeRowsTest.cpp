// The view's decoding of its protocol rows: runs of all rows after a
// capture, the running count with the tool bar, the report offered at each
// end, suspended rows, the embedded view's Decode button and the settings
// copy, with the test decoder plug-in.
#include "engine/foundation/SampleStore.h"
#include "engine/la/decode/LaCaptureSession.h"
#include "engine/la/decode/DecoderPluginLists.h"
#include "engine/la/decode/LaDecodeHandler.h"
#include "engine/waveform/ChInfo.h"
#include "widgets/waveform/WaveformArea.h"
#include "widgets/waveform/WaveformDecodeControls.h"
#include "widgets/waveform/WaveformRowPainter.h"
#include "tests/common/TestSupport.h"
#include "tests/engine/foundation/EnvFixture.h"
#include "tests/engine/la/LaViewKit.h"
#include "tests/common/ViewKit.h"

#include <QAbstractTableModel>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QToolButton>

#include <cstring>
#include <memory>

namespace {

constexpr quint64 kRate = 200000000;

class DecodeRows : public EnvFixture {
protected:
    void SetUp() override {
        EnvFixture::SetUp();
        latk::useTestDecoderOnly();
    }
    void TearDown() override {
        setDecoderPluginLists(DecoderPluginLists());
        EnvFixture::TearDown();
    }
    std::unique_ptr<WaveformArea> makeView(bool embedded = false) {
        auto v = std::make_unique<sxatest::SessionView>(embedded, 16, 1, nullptr);
        v->resize(900, 400);
        v->relayout(true);
        v->session().setDecodeParameters(kRate, 0);
        latk::fillCountingStore(*v->sampleStore());
        QObject::connect(v.get(), &WaveformArea::sig_SetToolbarDisable, [this](bool f) { toolbar << f; });
        QObject::connect(v.get(), &WaveformArea::sig_UpdateDecodeProgress,
                         [this](double p, int flag) { progress << qMakePair(p, flag); });
        QObject::connect(v.get(), &WaveformArea::sig_UpdateDecodeReport,
                         [this](QString name, QAbstractTableModel*, int*) { reports << name; });
        return v;
    }
    void addProtocolRow(WaveformArea& v, const char* name, quint32 flags = 0) {
        ASSERT_TRUE(
            latk::addProtocolRow(v, {0}, 0, name, QRect(0, 30 * v.labelTable().count(), 100, 30), flags));
    }
    static bool waitIdle(WaveformArea& v) {
        QElapsedTimer t;
        t.start();
        do {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            if (t.elapsed() > 10000)
                return false;
        } while (v.isDecoding());
        return true;
    }

    QList<bool> toolbar;
    QList<QPair<double, int>> progress;
    QStringList reports;
};

} // namespace

TEST_F(DecodeRows, AllRowRunWithoutProtocolRowsEndsAtOnce) {
    auto v = makeView();
    v->session().runDecode(-1);
    EXPECT_FALSE(v->isDecoding());
    EXPECT_EQ(toolbar, QList<bool>{false});
    EXPECT_EQ(progress, (QList<QPair<double, int>>{{1.0, 6}}));
    EXPECT_FALSE(v->session().hasDecoders());
    // Without a rate (no owning window) nothing runs at all.
    toolbar.clear();
    v->session().setDecodeParameters(0, 0);
    v->session().runDecode(-1);
    EXPECT_TRUE(toolbar.isEmpty());
}

TEST_F(DecodeRows, CaptureEndDecodesEveryRowAndOffersTheSelectedReport) {
    auto v = makeView();
    addProtocolRow(*v, "P1");
    addProtocolRow(*v, "P2");
    addProtocolRow(*v, "P3", CHF_SUSPEND_DECODE);
    v->onStopCaptureEx(true);
    EXPECT_EQ(v->session().decodeRunCount(), 2); // the suspended row never counts
    EXPECT_TRUE(v->session().decodeProgressTimer()->isActive());
    ASSERT_TRUE(waitIdle(*v));
    // No report chosen: both ends offer theirs; the tool bar comes back once,
    // after the second end. The rows may end in either order.
    reports.sort();
    EXPECT_EQ(reports, (QStringList{"P1(Test decoder)", "P2(Test decoder)"}));
    EXPECT_EQ(toolbar, (QList<bool>{true, false}));
    EXPECT_FALSE(v->session().decodeProgressTimer()->isActive());
    EXPECT_TRUE(v->labelTable().decoder(0)->hasResults());
    EXPECT_TRUE(v->labelTable().decoder(1)->hasResults());
    ASSERT_TRUE(v->labelTable().decoder(2));
    EXPECT_FALSE(v->labelTable().decoder(2)->hasResults());
    EXPECT_EQ(v->session().decodeLabelNames(),
              (QStringList{"P1(Test decoder)", "P2(Test decoder)", "P3(Test decoder)"}));

    // Choosing P2's report decodes it again; the next all-row run offers only it.
    reports.clear();
    v->session().selectDecodeReport("P2(Test decoder)");
    ASSERT_TRUE(waitIdle(*v));
    EXPECT_EQ(v->session().selectedDecodeReport(), 1);
    reports.clear();
    v->session().runDecode(-1);
    ASSERT_TRUE(waitIdle(*v));
    EXPECT_EQ(reports, QStringList{"P2(Test decoder)"});
    EXPECT_EQ(v->session().decodeReportModel(1), v->labelTable().decoder(1)->decodeReport());
    EXPECT_EQ(v->session().decodeReportModel(7), nullptr);

    // A paint of the decoded rows goes through every row painter.
    QImage bg(v->size(), QImage::Format_RGB32), ov(v->size(), QImage::Format_ARGB32);
    QPainter pb(&bg), po(&ov);
    v->drawWaveformLayers(&pb, &po);

    // Clearing the waveform drops the results and the count.
    v->onClearWaveform();
    EXPECT_FALSE(v->isDecoding());
    EXPECT_FALSE(v->labelTable().decoder(0)->hasResults());
}

TEST_F(DecodeRows, SettingCopiesAndTheEmbeddedDecodeButton) {
    auto v = makeView();
    CHINFO ch;
    zeroChInfo(ch);
    initChannelLabel(ch, 0, 30);
    ASSERT_TRUE(v->addPendingRow(ch, QRect(0, 0, 100, 30)));
    freeChInfo(ch);
    addProtocolRow(*v, "P1");
    v->session().runDecode(1);
    ASSERT_TRUE(waitIdle(*v));
    DecodeDataSetting s;
    std::memset(&s, 0xAB, sizeof s);
    v->session().decodeSetting(0, &s); // a channel row: all zero, size 0
    EXPECT_EQ(s.size, 0u);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(&s), sizeof s).count('\0'), int(sizeof s));
    v->session().decodeSetting(1, &s);
    EXPECT_EQ(s.size, quint32(VQ_DECODE_DATA_SETTING_SIZE));
    int n = 0;
    EXPECT_EQ(v->session().decoderChannels(0, &n), nullptr);
    EXPECT_EQ(n, 0);
    ASSERT_NE(v->session().decoderChannels(1, &n), nullptr);
    EXPECT_GT(n, 0);

    // The plug-in's settings dialog (the test plug-in accepts at once) stops
    // the runs, selects the row's report and decodes it.
    v->labelTable().setCurrentRow(1);
    toolbar.clear();
    reports.clear();
    v->decodeControls().onbnProtocolSettingClicked();
    EXPECT_EQ(v->session().selectedDecodeReport(), 1);
    ASSERT_TRUE(waitIdle(*v));
    EXPECT_EQ(reports, QStringList{"P1(Test decoder)"});
    EXPECT_EQ(toolbar.last(), false);
    EXPECT_TRUE(v->labelTable().decoder(1)->hasResults());

    // The expanded row paints its roles below the items.
    v->labelTable().row(1).dwFlags |= CHF_EXPANDED;
    v->labelTable().row(1).iHeight = 90;
    QImage bg(v->size(), QImage::Format_RGB32), ov(v->size(), QImage::Format_ARGB32);
    QPainter pb(&bg), po(&ov);
    v->drawWaveformLayers(&pb, &po);

    // The embedded view decodes only with quick-setup records.
    auto e = makeView(true);
    addProtocolRow(*e, "P1");
    ASSERT_TRUE(e->viewState().pDecodeBtn);
    e->viewState().pDecodeBtn->click();
    EXPECT_EQ(e->labelTable().decoder(0), nullptr);
    EXPECT_FALSE(e->isDecoding());
}

// Zoomed out, the data end inside the area: nothing of the row, neither
// its last item nor its idle line, is drawn right of the data's end.
TEST_F(DecodeRows, ARowEndsWhereTheDataEnd) {
    auto v = makeView();
    addProtocolRow(*v, "P1");
    v->session().runDecode(0);
    ASSERT_TRUE(waitIdle(*v));
    ASSERT_TRUE(v->labelTable().decoder(0)->hasResults());
    v->mapping().i64ViewLeft = 0;
    v->mapping().i64ViewSpan = 2 * v->session().lastSampleTime();
    const QRect a = v->waveRect();
    const int xE = v->timeToX(v->session().lastSampleTime());
    ASSERT_LT(xE, a.left() + a.width() - 50);
    QPicture bg, ov;
    {
        QPainter pb(&bg), po(&ov);
        v->rowPainter().drawDecodeRow(&pb, &po, v->labelTable().row(0), a.left(), 10, a.width(), 30, 0);
    }
    ASSERT_FALSE(ov.boundingRect().isEmpty());
    EXPECT_LE(ov.boundingRect().right(), xE);
}

// The whole road of a PWM row: the simulated instrument plays a 10 kHz
// signal at 25 % high, an LA capture takes it, the row bound to the PWM
// plug-in decodes it and the decode report lists its periods.
#include "engine/la/decode/DecoderPluginLists.h"
#include "engine/la/decode/LaCaptureSession.h"
#include "engine/la/decode/LaDecodeHandler.h"
#include "engine/la/decode/LaDecodeReport.h"
#include "engine/plugins/VqG_Recorder.h"
#include "tests/app/MainWindowTestKit.h"
#include "tests/common/TestSupport.h"
#include "tests/engine/la/LaViewKit.h"
#include "tests/plugins/PluginLibraryTest.h"
#include "widgets/waveform/VqGReplay.h"
#include "widgets/waveform/WaveformArea.h"
#include "windows/la/LaSubWindow.h"

#include <QImage>
#include <QPainter>

#include <vector>

namespace {

using sxatest::waitFor;

// A capture and its decode on a loaded machine.
constexpr int kPwmSlowMs = 120000;

class PwmDecodeRoad : public MainWindowFixture {
protected:
    void SetUp() override {
        setDecoderPluginLists(DecoderPluginLists());
        qputenv("VQ_SIM_SCENE", sxatest::fixturePath("plugins/pwm/pwm_scene.vcd").toUtf8());
        MainWindowFixture::SetUp();
    }
    void TearDown() override {
        MainWindowFixture::TearDown();
        qunsetenv("VQ_SIM_SCENE");
    }
};

} // namespace

TEST_F(PwmDecodeRoad, SceneDecodesIntoItsPeriods) {
    main->show();
    LaSubWindow* w = latk::addLaPage(*main);
    ASSERT_TRUE(w);
    ASSERT_TRUE(latk::useSmallestMemory(w));
    WaveformArea* v = w->waveform;
    const int idx = findDecoderIndex("PWM");
    ASSERT_GE(idx, 0);
    const int row = v->labelTable().count();
    ASSERT_TRUE(latk::addProtocolRow(*v, {0}, idx, "PWM", QRect(0, 200, 100, 30)));

    ASSERT_TRUE(latk::captureOnce(w, kPwmSlowMs));
    LaDecodeHandler* host = v->labelTable().decoder(row);
    ASSERT_TRUE(host);
    ASSERT_TRUE(waitFor([&] { return !v->isDecoding() && host->isDecoded(); }, kPwmSlowMs));
    EXPECT_TRUE(boxes.filter("Decoder").isEmpty()) << qPrintable(boxes.join('|'));
    LaDecodeReport* report = v->session().decodeReportModel(row);
    ASSERT_TRUE(report);
    const QStringList cols = report->columnNames();
    const int first = cols.indexOf("Frequency");
    ASSERT_GE(first, 0) << qPrintable(cols.join('|'));
    EXPECT_EQ(cols.mid(first).join('|'), "Frequency|Duty Cycle|Period|RPM");
    int periods = 0;
    for (int r = 0; r < report->rowCount(); ++r) {
        const QString f = report->data(report->index(r, first)).toString().trimmed();
        if (f.isEmpty())
            continue;
        EXPECT_EQ(f, "10.000 KHz") << r;
        EXPECT_EQ(report->data(report->index(r, first + 1)).toString().trimmed(), "25.000") << r;
        ++periods;
    }
    EXPECT_GE(periods, 5);

    // "Draw PWM curve": the duty view of the decode, recorded by the plug-in
    // and replayed by the host. 25 % lies at 2 + 36 - 9 = 29 of a 60-pixel row.
    DecodeDataSetting& setting = host->decodeSetting();
    setting.settingWords[0] |= int32_t(1u << 15);
    ASSERT_GT(host->results(), 4u);
    const int64_t last = host->resultPositions()[host->results() - 1];
    QImage image(400, 60, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    EXPECT_TRUE(
        host->drawPluginItems(&vqg::drawPluginItems, &painter, 0, 0, 400, 60, 0, quint64(last) * host->ps()));
    painter.end();
    const QRgb curve = qRgb(0xE1, 0x33, 0x33); // palette entry 14, the default curve colour
    int onCurve = 0;
    for (int x = 0; x < 400; ++x)
        onCurve += image.pixel(x, 29) == curve;
    EXPECT_GT(onCurve, 200);
    EXPECT_EQ(image.pixel(200, 0), qRgb(0, 0x60, 0)); // the top grid line

    // DrawIt paints the decoder's own last decode onto a painter; DrawItQ
    // without a context only empties the host's recorder.
    PluginLibrary lib("VqPWM64.so");
    ASSERT_TRUE(lib.load()) << lib.error();
    auto drawIt = lib.fn<PFN_DrawIt>("DrawIt");
    auto drawItQ = lib.fn<PFN_DrawItQ>("DrawItQ");
    ASSERT_TRUE(drawIt && drawItQ);
    QImage own(400, 60, QImage::Format_RGB32);
    own.fill(Qt::black);
    QPainter ownPainter(&own);
    const PluginRect rect = {0, 0, 400, 60};
    EXPECT_EQ(drawIt(&setting, &ownPainter, &rect, 0, last), 1);
    ownPainter.end();
    EXPECT_EQ(own.pixel(200, 0), qRgb(0, 0x60, 0));
    std::vector<VqG_Object*> table(VQG_MAX_OBJECTS);
    VqG_Recorder rec = {};
    rec.objects = table.data();
    EXPECT_EQ(drawItQ(&setting, &rec, &rect, 0, last, int32_t(host->results())), 1);
    EXPECT_GT(rec.count, 11);
    EXPECT_EQ(drawItQ(nullptr, &rec, nullptr, 0, 0, 0), 1);
    EXPECT_EQ(rec.count, 0);
}

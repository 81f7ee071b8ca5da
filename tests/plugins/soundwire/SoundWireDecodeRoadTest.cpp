// The whole road of a SoundWire row: the simulated instrument plays a bus of
// frames with a register write and one data port, an LA capture takes it, the
// row bound to the plug-in on channels 0 and 1 decodes it and the report
// lists the write; with "Display Audio" the row shows the port's samples and
// the plug-in draws them.
#include "engine/la/decode/DecoderPluginLists.h"
#include "engine/la/decode/LaCaptureSession.h"
#include "engine/la/decode/LaDecodeHandler.h"
#include "engine/la/decode/LaDecodeReport.h"
#include "plugins/soundwire/SoundWireSettings.h"
#include "tests/app/MainWindowTestKit.h"
#include "tests/common/TestSupport.h"
#include "tests/engine/la/LaViewKit.h"
#include "widgets/waveform/VqGReplay.h"
#include "widgets/waveform/WaveformArea.h"
#include "windows/la/LaSubWindow.h"

#include <QImage>
#include <QPainter>

#include <cstring>

namespace {

constexpr int kSoundWireSlowMs = 120000;

class SoundWireDecodeRoad : public MainWindowFixture {
protected:
    void SetUp() override {
        setDecoderPluginLists(DecoderPluginLists());
        qputenv("VQ_SIM_SCENE", sxatest::fixturePath("plugins/soundwire/soundwire_scene.vcd").toUtf8());
        MainWindowFixture::SetUp();
    }
    void TearDown() override {
        MainWindowFixture::TearDown();
        qunsetenv("VQ_SIM_SCENE");
    }
};

} // namespace

TEST_F(SoundWireDecodeRoad, ReportListsTheWriteAndDisplayAudioDrawsThePort) {
    main->show();
    LaSubWindow* w = latk::addLaPage(*main);
    ASSERT_TRUE(w);
    ASSERT_TRUE(latk::useSmallestMemory(w));
    WaveformArea* v = w->waveform;
    const int idx = findDecoderIndex("Soundwire");
    ASSERT_GE(idx, 0);
    const int row = v->labelTable().count();
    ASSERT_TRUE(latk::addProtocolRow(*v, {0, 1}, idx, "Soundwire", QRect(0, 200, 100, 30)));
    ASSERT_TRUE(latk::captureOnce(w, kSoundWireSlowMs));
    LaDecodeHandler* host = v->labelTable().decoder(row);
    ASSERT_TRUE(host);
    ASSERT_TRUE(sxatest::waitFor([&] { return !v->isDecoding() && host->isDecoded(); }, kSoundWireSlowMs));
    EXPECT_TRUE(boxes.filter("Decoder").isEmpty()) << qPrintable(boxes.join('|'));
    LaDecodeReport* report = v->session().decodeReportModel(row);
    ASSERT_TRUE(report);
    const QStringList cols = report->columnNames();
    const int first = cols.indexOf("OPCode");
    ASSERT_GE(first, 0) << qPrintable(cols.join('|'));
    EXPECT_EQ(cols.mid(first).join('|'),
              "OPCode|Sync|Control Word Information|Slave State|Reg. Data|Payload Data|Information");
    int writes = 0;
    for (int r = 0; r < report->rowCount(); ++r)
        writes += report->data(report->index(r, first)).toString().trimmed() == "Write(3h)";
    EXPECT_GE(writes, 2) << "the scene repeats through the capture";

    // The port of the scene (device 0, port 1, 16 bits, channel 0) displayed.
    QuickSetting q;
    std::memset(&q, 0, sizeof q);
    q.hasSettingWords = 1;
    const DecodeDataSetting& s = host->decodeSetting();
    for (int i = 0; i < 32; ++i)
        q.settingWords[i] = s.settingWords[i];
    q.settingWords[soundwire::kOptions] |= int32_t(soundwire::kPayload);
    q.settingWords[soundwire::kPdmRateAndPort] =
        int32_t((uint32_t(q.settingWords[soundwire::kPdmRateAndPort]) & ~0xF0000u) | 1u << 16);
    q.settingWords[soundwire::kAudioSelection] = int32_t(soundwire::kDisplayAudio);
    q.settingWords[soundwire::kPortTiming] = int32_t(1u << 4 | 1u << 8 | 96u << 12);
    q.settingWords[soundwire::kPortLayout] = int32_t(1u << 16 | 16u << 24);
    q.flagsMode = 2;
    q.flags = 1;
    q.roleChannels[0] = 0;
    q.roleChannels[1] = 1;
    q.roleCount = 2;
    host->applyQuickSetting(q, false);
    host->decodeSetting().displayFlags |= 0x8000u; // what the dialog's OK sets with "Display Audio"
    bool ready = false;
    // Told on the GUI thread, where the wait reads it.
    QObject::connect(host, &LaDecodeHandler::sig_resultReady, host, [&] { ready = true; });
    ASSERT_TRUE(host->startDecode());
    ASSERT_TRUE(
        sxatest::waitFor([&] { return ready && !v->isDecoding() && host->isDecoded(); }, kSoundWireSlowMs));
    ASSERT_GT(host->results(), 13u) << "the port's samples, a dozen a pass";
    EXPECT_TRUE(host->pluginDrawsRow());
    QStringList errors;
    QObject::connect(host, &LaDecodeHandler::sig_Exception, [&](const QString& e) { errors << e; });
    EXPECT_TRUE(host->hasResults());
    QImage image(400, 120, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    EXPECT_TRUE(host->drawPluginItems(&vqg::drawPluginItems, &painter, 0, 0, 400, 120, 0,
                                      host->itemTime(host->results() - 1)))
        << qPrintable(errors.join('|'));
}

// The whole road of a USB PD row: the simulated instrument plays a scene of
// PD messages on CC1 and CC2, an LA capture takes it, and the row bound to
// the plug-in decodes it into the items the view shows.
#include "engine/la/decode/DecoderPluginLists.h"
#include "engine/la/decode/LaCaptureSession.h"
#include "engine/la/decode/LaDecodeHandler.h"
#include "tests/app/MainWindowTestKit.h"
#include "tests/common/TestSupport.h"
#include "tests/engine/la/LaViewKit.h"
#include "widgets/waveform/WaveformArea.h"
#include "windows/la/LaSubWindow.h"

namespace {

using sxatest::waitFor;

// A capture and its decode on a loaded machine.
constexpr int kPdSlowMs = 120000;

class UsbPdDecodeRoad : public MainWindowFixture {
protected:
    void SetUp() override {
        setDecoderPluginLists(DecoderPluginLists());
        qputenv("VQ_SIM_SCENE", sxatest::fixturePath("plugins/usb_pd/pd_scene.vcd").toUtf8());
        MainWindowFixture::SetUp();
    }
    void TearDown() override {
        MainWindowFixture::TearDown();
        qunsetenv("VQ_SIM_SCENE");
    }
};

} // namespace

TEST_F(UsbPdDecodeRoad, SceneDecodesIntoItsMessages) {
    main->show();
    LaSubWindow* w = latk::addLaPage(*main);
    ASSERT_TRUE(w);
    ASSERT_TRUE(latk::useSmallestMemory(w));
    WaveformArea* v = w->waveform;
    const int idx = findDecoderIndex("USB PD");
    ASSERT_GE(idx, 0);
    const int row = v->labelTable().count();
    ASSERT_TRUE(latk::addProtocolRow(*v, {0, 1}, idx, "USB PD", QRect(0, 200, 100, 30)));

    ASSERT_TRUE(latk::captureOnce(w, kPdSlowMs));
    LaDecodeHandler* host = v->labelTable().decoder(row);
    ASSERT_TRUE(host);
    ASSERT_TRUE(waitFor([&] { return !v->isDecoding() && host->isDecoded(); }, kPdSlowMs));
    EXPECT_TRUE(boxes.filter("Decoder").isEmpty()) << qPrintable(boxes.join('|'));

    QStringList texts;
    ASSERT_TRUE(host->nextResultText(nullptr));
    DecodeExportRecord rec;
    while (host->nextResultText(&rec))
        if (rec.text[0])
            texts << QString::fromUtf8(rec.text);
    // The scene repeats through the capture: each message with its fields.
    const QStringList capabilities = {
        "Preamble", "SOP", "Header (2161)", "Data (0801912C)", "Data (0002D12C)", "CRC (00F62E2E)", "EOP"};
    int whole = 0;
    for (int r = texts.indexOf(capabilities.first()); r >= 0 && r + capabilities.size() <= texts.size();
         r = texts.indexOf(capabilities.first(), r + 1))
        if (texts.mid(r, capabilities.size()) == capabilities)
            ++whole;
    EXPECT_GE(whole, 2) << qPrintable(texts.mid(0, 40).join('\n'));
    EXPECT_GE(texts.indexOf("Header (1042)"), 0);
    EXPECT_GE(texts.indexOf("Header (0221)"), 0);
    EXPECT_LT(texts.indexOf("Unknown"), 0) << qPrintable(texts.mid(0, 40).join('\n'));
}

// The PCM plug-in through its exports, loaded from plugin/x64 as the host
// loads it: its records, defaults, stream calls and drawing, and its settings
// dialog driven offscreen while it runs modally.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/VqG_Recorder.h"
#include "plugins/pcm/VkPCM.h"
#include "tests/common/TestSupport.h"
#include "tests/plugins/PluginLibraryTest.h"
#include "tests/engine/plugins/FakeHost.h"
#include "tests/plugins/PluginDialogKit.h"
#include "tests/plugins/pcm/PcmTestKit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <utility>
#include <vector>

namespace {

// Calls the plug-in through exports looked up by name and checks what they leave in the context
// m_ctx. The fixture resolves ConfigDialog; run() opens it on m_ctx and hands it to a lambda that
// works the widgets and closes it, after which the test reads the setting words back. The analysis
// test decodes a capture, draws the result, then repeats the decode through the stream exports and
// compares. Order matters there: DefaultSettings overwrites settings, so the test writes its own
// words after it.
class PcmPlugin : public PluginLibraryTest {
protected:
    PcmPlugin() : PluginLibraryTest("VqPCM64.so") {}
    void SetUp() override {
        PluginLibraryTest::SetUp();
        // An ASSERT that fails in the base SetUp returns from that function alone, so the failure
        // has to be tested here before an export is looked up.
        if (HasFatalFailure())
            return;
        dialog = fn<PFN_ConfigDialog>("ConfigDialog");
        ASSERT_TRUE(dialog);
        m_ctx.channelCount = 16;
    }

    // Runs ConfigDialog; `act` gets the open dialog and must close it.
    void run(const std::function<void(QDialog*)>& act) { sxatest::runConfigDialog(dialog, &m_ctx, act); }
    template <class T> static T* child(QDialog* d, const char* name) {
        T* w = d->findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    uint32_t word(int i) const { return uint32_t(m_ctx.settingWords[i]); }

    PFN_ConfigDialog dialog = nullptr;
};

} // namespace

TEST_F(PcmPlugin, InfoNamesAndTheDefaultsRoutine) {
    PluginInfo info;
    ASSERT_EQ(fn<PFN_GetPluginInfo>("GetPluginInfo")(&info), 1);
    EXPECT_EQ(info.size, 176u);
    EXPECT_EQ(info.flags, 0x4000009Cu);
    EXPECT_EQ(info.roleCount, 3u);
    EXPECT_EQ(info.channelCount2, -1);
    EXPECT_STREQ(info.name, "PCM");
    EXPECT_EQ(fn<PFN_GetPluginInfo>("GetPluginInfo")(nullptr), 0);
    QuickSetInfo q;
    ASSERT_EQ(fn<PFN_GetQuickSetInfo>("GetQuickSetInfo")(&q), 1);
    EXPECT_EQ(q.channelCount, 3u);
    EXPECT_EQ(q.level, 1600u);
    EXPECT_EQ(q.sampleRate, 200000000u);
    char name[32];
    ASSERT_EQ(fn<int32_t (*)(char*)>("GetDisplayName")(name), 1);
    EXPECT_STREQ(name, "PCM");

    // Without the dialog: 15-bit words and Playback on.
    EXPECT_EQ(fn<PFN_DefaultSettings>("DefaultSettings")(&m_ctx), 1);
    EXPECT_EQ(word(pcm::kFormatWord), 0x100Fu);
    EXPECT_EQ(word(pcm::kColourWord), 0x1324509Du);
    EXPECT_EQ(word(pcm::kOptionWord), 0u);
    EXPECT_EQ(m_ctx.settingsFlags & 0xFF, 3);
    EXPECT_EQ(m_ctx.roleCount, 3u);
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_ACCEPTED);
    char text[64];
    ASSERT_EQ(fn<PFN_ChannelName>("ChannelName")(&m_ctx, 1, text, sizeof text), 1);
    EXPECT_STREQ(text, "1 CS");
}

TEST_F(PcmPlugin, AnalysisDrawingStreamsAndLiveMode) {
    PluginInfo info;
    // The info is fetched once, before the analysis. The widths checked after the decode are read
    // through this same record, so the plug-in has to update them in place.
    fn<PFN_GetPluginInfo>("GetPluginInfo")(&info);
    EXPECT_EQ(info.columnWidths[0], 0u) << "no decode with items yet";
    pcmOutCapture(16, {{{0x1234, 0x5678}, 2}, {{0x1111, 0x2222}, 2}});
    fakehost::initContext(&m_ctx, &m_abort);
    fn<PFN_DefaultSettings>("DefaultSettings")(&m_ctx);
    // Replaces the flags DefaultSettings stored, which had Playback on, so the decode below makes
    // no sound. The format word then asks for 16-bit words, the width the capture was built with.
    m_ctx.settingsFlags = pcm::kSettingsValid; // no playback
    m_ctx.settingWords[pcm::kFormatWord] = int32_t(0x1010);
    m_ctx.settingWords[pcm::kOptionWord] = int32_t(pcm::kLatchRising);
    auto analysis = fn<PFN_Analysis>("Analysis");
    const int32_t n = analysis(&m_ctx);
    ASSERT_EQ(n, 13);
    EXPECT_EQ(m_ctx.resultCodes[n], pcm::kRangeMarker) << "the end marker is not counted";
    EXPECT_EQ(info.columnWidths[7], 70u);
    EXPECT_EQ(info.columnWidths[8], 240u);

    // The drawing gets the decode's own arrays as the host's. They hold n + 1 entries with the end
    // marker at index n, so the call below passes n + 1 and takes the marker's position as the end
    // of the span.
    m_ctx.hostResultCodes = m_ctx.resultCodes;
    m_ctx.hostResultPositions = m_ctx.resultPositions;
    VqG_Recorder rec;
    ASSERT_EQ(VqG_RecorderInit(&rec), 1);
    const PluginRect rect = {0, 0, 300, 200};
    ASSERT_EQ(fn<PFN_DrawItQ>("DrawItQ")(&m_ctx, &rec, &rect, 0, m_ctx.resultPositions[n], n + 1), 1);
    int maxTexts = 0;
    // The kind is tested before the cast, since only a text object can be read as VqG_TextOut. The
    // first channel's words are 0x1234 = 4660 and 0x1111 = 4369, so its largest is 4660, drawn
    // once.
    for (int i = 0; i < rec.count; ++i)
        maxTexts += rec.objects[i]->kind == VQG_TEXT_OUT &&
                    !strcmp(reinterpret_cast<const VqG_TextOut*>(rec.objects[i])->text, "Max: 4660(CH1)");
    EXPECT_EQ(maxTexts, 1);
    VqG_RecorderRelease(&rec);

    // The stream calls give the items Analysis gives.
    std::vector<std::pair<int64_t, uint32_t>> analysed, streamed;
    for (int i = 0; i <= n; ++i)
        analysed.push_back({m_ctx.resultPositions[i], m_ctx.resultCodes[i]});
    fakehost::StreamHost host;
    const HostStreamTable table = fakehost::streamTable(host);
    ASSERT_EQ(fn<PFN_InitProc>("InitProc")(&m_ctx, &table), 1);
    // Stream 0 carries 8-byte positions and stream 1 4-byte codes, in step with the pairs built
    // above.
    EXPECT_EQ(host.sizes, (std::map<int, int>{{0, 8}, {1, 4}}));
    ASSERT_EQ(fn<PFN_DecodeProc>("DecodeProc")(&m_ctx, &table), 1);
    for (size_t i = 0; i < host.streams[0].size() && i < host.streams[1].size(); ++i)
        streamed.push_back({host.streams[0][i], uint32_t(host.streams[1][i])});
    EXPECT_EQ(streamed, analysed);
    m_ctx.reportTextCallback = fakehost::reportText;
    fakehost::reportPieces().clear();
    EXPECT_EQ(fn<PFN_ReportProc>("ReportProc")(&m_ctx, &table), 1);
    EXPECT_NE(fakehost::joinedReport().find("CH 8"), std::string::npos);

    // A live host gets nothing published; a refused decode counts 0, not -1.
    m_ctx.reportTextCallback = nullptr;
    m_ctx.streamWord = 1;
    EXPECT_EQ(analysis(&m_ctx), 0);
    EXPECT_EQ(m_ctx.resultCodes, nullptr);
    // Live mode is switched off first; otherwise the 0 expected below could come from the live
    // path and not from the refused word length.
    m_ctx.streamWord = 0;
    m_ctx.settingWords[pcm::kFormatWord] = int32_t(0x1000); // 0-bit words
    EXPECT_EQ(analysis(&m_ctx), 0);
}

TEST_F(PcmPlugin, DefaultButtonDiffersFromTheDefaultsRoutine) {
    // Without the valid flag the dialog shows its own start values. OK then stores 0x1010, whose
    // low byte is 16 bits, where DefaultSettings stores 0x100F, 15 bits.
    m_ctx.settingsFlags = 0;
    run([&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "PCM Settings");
        EXPECT_EQ(child<QSpinBox>(d, "dataBits")->text(), " 16 Bits");
        EXPECT_TRUE(child<QCheckBox>(d, "playback")->isChecked());
        EXPECT_TRUE(child<QRadioButton>(d, "playAll")->isChecked());
        EXPECT_EQ(child<QComboBox>(d, "startPulse")->currentText(), "High");
        child<QPushButton>(d, "okButton")->click();
    });
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_ACCEPTED);
    EXPECT_EQ(word(pcm::kFormatWord), 0x1010u);
    EXPECT_EQ(word(pcm::kColourWord), 0x1324509Du);
    EXPECT_EQ(word(pcm::kOptionWord), 0u);
    EXPECT_EQ(m_ctx.settingsFlags & 0xFF, 3);
}

TEST_F(PcmPlugin, DialogUnlimitLengthsWidthsAndCancel) {
    m_ctx.settingsFlags = pcm::kSettingsValid | pcm::kPlayback | pcm::kDisplayWave;
    m_ctx.settingWords[pcm::kFormatWord] = int32_t(0x00321000); // 0-bit words, From 2, To 3
    m_ctx.settingWords[pcm::kColourWord] = int32_t(0x12345678);
    // 7 matches none of the three playback lengths, so no radio button starts checked. The click
    // on playFive below puts 1 in the same bits.
    m_ctx.settingWords[pcm::kOptionWord] = int32_t(7u << 24 | pcm::kStartPulseLow);
    run([&](QDialog* d) {
        EXPECT_EQ(child<QSpinBox>(d, "dataBits")->value(), 16);
        EXPECT_EQ(child<QComboBox>(d, "rangeFrom")->currentIndex(), 2);
        EXPECT_EQ(child<QComboBox>(d, "rangeTo")->currentIndex(), 3);
        EXPECT_EQ(child<QComboBox>(d, "colour3")->currentIndex(), 3);
        EXPECT_EQ(child<QComboBox>(d, "startPulse")->currentText(), "Low");
        for (const char* r : {"playAll", "playFive", "playThree"})
            EXPECT_FALSE(child<QRadioButton>(d, r)->isChecked()) << r;
        child<QRadioButton>(d, "playFive")->click();
        EXPECT_TRUE(child<QRadioButton>(d, "playFive")->isChecked());
        child<QComboBox>(d, "channelCount")->setCurrentIndex(pcm::kUnlimitField);
        for (const char* b : {"waveform", "playback", "fullScale", "saveWav", "align"})
            EXPECT_FALSE(child<QCheckBox>(d, b)->isEnabled()) << b;
        child<QPushButton>(d, "okButton")->click();
    });
    // Traced from 0x00321000: the range digits 3 and 2 stay, the channel digit goes from 1 to 8
    // for Unlimit, and the length of 0, shown as 16, is stored as 0x10.
    EXPECT_EQ(word(pcm::kFormatWord), 0x00328010u);
    EXPECT_EQ(word(pcm::kColourWord), 0x12345678u);
    EXPECT_EQ(word(pcm::kOptionWord), 1u << 24 | pcm::kStartPulseLow);
    EXPECT_EQ(m_ctx.settingsFlags & 0xFF, 1) << "Unlimit stores no audio choice";
    EXPECT_EQ(m_ctx.displayFlags & VQ_DISPLAY_PLUGIN_DRAWS, 0u);

    const uint32_t before = word(pcm::kFormatWord);
    run([&](QDialog* d) {
        child<QComboBox>(d, "mode")->setCurrentIndex(2);
        child<QPushButton>(d, "cancelButton")->click();
    });
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_CANCELLED);
    EXPECT_EQ(word(pcm::kFormatWord), before);

    // This display flag takes the audio boxes out of the dialog. isHidden asks for the widget's
    // own state, and the lambda still has to close the dialog, here by reject().
    m_ctx.displayFlags |= 0x2000u;
    run([&](QDialog* d) {
        EXPECT_TRUE(child<QCheckBox>(d, "saveWav")->isHidden());
        EXPECT_TRUE(child<QCheckBox>(d, "waveform")->isHidden());
        d->reject();
    });
}

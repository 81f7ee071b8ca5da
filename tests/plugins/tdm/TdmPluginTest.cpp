// The TDM plug-in through its exports, loaded from plugin/x64 as the host
// loads it: its records, defaults, stream calls and drawing, and its settings
// dialog driven offscreen while it runs modally.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/VqG_Recorder.h"
#include "plugins/tdm/VkTDM.h"
#include "tests/common/TestSupport.h"
#include "tests/plugins/PluginLibraryTest.h"
#include "tests/engine/plugins/FakeHost.h"
#include "tests/plugins/PluginDialogKit.h"
#include "tests/plugins/tdm/TdmTestKit.h"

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

namespace {

// Drives the TDM plug-in only through the functions its library exports, looked up by name, with
// one context as the state that passes between calls. The defaults or hand-set words go in,
// analysis or the stream calls decode the fake capture, and drawing and report calls read what
// came out. In the stream calls, InitProc sets the streams up, DecodeProc fills them and
// ReportProc reads them back, in that order. The dialog tests open the real settings dialog, work
// its widgets by object name and then check the words it stored.
class TdmPlugin : public PluginLibraryTest {
protected:
    TdmPlugin() : PluginLibraryTest("VqTDM64.so") {}
    void SetUp() override {
        PluginLibraryTest::SetUp();
        // A failed ASSERT in the base only returns from the base's SetUp, so the failure has to be
        // asked for here; otherwise exports would be looked up in a library that did not load.
        if (HasFatalFailure())
            return;
        dialog = fn<PFN_ConfigDialog>("ConfigDialog");
        ASSERT_TRUE(dialog);
        m_ctx.channelCount = 16;
    }

    // Runs ConfigDialog; `act` gets the open dialog and must close it.
    void run(const std::function<void(QDialog*)>& act) { sxatest::runConfigDialog(dialog, &m_ctx, act); }
    // ASSERT cannot be used in a function that returns a value, so a missing widget is reported by
    // name with EXPECT. The names are the widgets' object names and must match those in the
    // dialog.
    template <class T> static T* child(QDialog* d, const char* name) {
        T* w = d->findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Setting words are stored signed; unsigned, a word with its top bit set compares as plain
    // hex.
    uint32_t word(int i) const { return uint32_t(m_ctx.settingWords[i]); }

    PFN_ConfigDialog dialog = nullptr;
};

} // namespace

// The records hold fixed values that a host reads, so they are compared as literals and not
// through the plug-in's own constants.
TEST_F(TdmPlugin, InfoNamesAndDefaults) {
    PluginInfo info;
    ASSERT_EQ(fn<PFN_GetPluginInfo>("GetPluginInfo")(&info), 1);
    EXPECT_EQ(info.size, 176u);
    EXPECT_EQ(info.version, 0x200u);
    EXPECT_EQ(info.flags, 0x4000009Cu);
    EXPECT_EQ(info.roleCount, 3u);
    EXPECT_EQ(info.channelCount2, -1);
    EXPECT_STREQ(info.name, "TDM");
    EXPECT_EQ(fn<PFN_GetPluginInfo>("GetPluginInfo")(nullptr), 0);
    QuickSetInfo q;
    ASSERT_EQ(fn<PFN_GetQuickSetInfo>("GetQuickSetInfo")(&q), 1);
    EXPECT_EQ(q.channelCount, 3u);
    EXPECT_EQ(q.level, 1600u);
    EXPECT_EQ(q.sampleRate, 200000000u);
    char name[32];
    ASSERT_EQ(fn<int32_t (*)(char*)>("GetDisplayName")(name), 1);
    EXPECT_STREQ(name, "TDM");

    EXPECT_EQ(fn<PFN_DefaultSettings>("DefaultSettings")(&m_ctx), 1);
    // 16-bit slots (0x10), mode 0 and two channels, stored as 1 from bit 12.
    EXPECT_EQ(word(tdm::kFrameWord), 0x1010u);
    EXPECT_EQ(word(tdm::kAudioWord), 0x10000000u);
    EXPECT_EQ(word(tdm::kOptionWord), 0x10000000u);
    EXPECT_EQ(m_ctx.settingsFlags, 0);
    EXPECT_EQ(m_ctx.roleCount, 3u);
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_ACCEPTED);
    // A name is the assigned channel number and the role's label, so moving role 2 to channel 5
    // must turn its text into "5 DATA".
    m_ctx.roleChannels[2] = 5;
    char text[64];
    auto channelName = fn<PFN_ChannelName>("ChannelName");
    ASSERT_EQ(channelName(&m_ctx, 0, text, sizeof text), 1);
    EXPECT_STREQ(text, "0 SCK");
    ASSERT_EQ(channelName(&m_ctx, 2, text, sizeof text), 1);
    EXPECT_STREQ(text, "5 DATA");
}

// One context goes through decode, drawing, a live decode and a refused decode, in an order that
// matters: drawing needs the first decode's results, and the last width check needs a decode with
// items before the refused one.
TEST_F(TdmPlugin, AnalysisDrawingAndLiveMode) {
    PluginInfo info;
    // Asked for once only: columnWidths leads to the plug-in's own table, so later decodes show
    // through this same record. The first check relies on the table still being untouched.
    fn<PFN_GetPluginInfo>("GetPluginInfo")(&info);
    EXPECT_EQ(info.columnWidths[0], 0u) << "no decode with items yet";
    tdmOutCapture({16, {{0x1234, 0x5678}, {0x1111, 0x2222}}});
    fakehost::initContext(&m_ctx, &m_abort);
    fn<PFN_DefaultSettings>("DefaultSettings")(&m_ctx);
    // Must follow DefaultSettings, which leaves the flags at 0. The frame and option words are
    // replaced as well, while the default audio width of 16 bits stays.
    m_ctx.settingsFlags = tdm::kSettingsValid;
    m_ctx.settingWords[tdm::kFrameWord] = int32_t(0x1310); // middle align, two 16-bit channels
    m_ctx.settingWords[tdm::kOptionWord] = int32_t(tdm::kLatchRising | tdm::kStartPulseHigh);
    auto analysis = fn<PFN_Analysis>("Analysis");
    const int32_t n = analysis(&m_ctx);
    ASSERT_GT(n, 0);
    ASSERT_NE(m_ctx.resultCodes, nullptr);
    EXPECT_EQ(m_ctx.resultCodes[0], tdm::kRangeMarker);
    EXPECT_EQ(m_ctx.resultCodes[n], tdm::kRangeMarker) << "the end marker is not counted";
    for (int c = 0; c < 16; ++c)
        EXPECT_EQ(info.columnWidths[c], 81u);
    EXPECT_EQ(info.columnWidths[16], 240u);

    // DrawItQ over the host's copy: lanes above the ruler.
    m_ctx.hostResultCodes = m_ctx.resultCodes;
    m_ctx.hostResultPositions = m_ctx.resultPositions;
    VqG_Recorder rec;
    ASSERT_EQ(VqG_RecorderInit(&rec), 1);
    const PluginRect rect = {0, 0, 300, 200};
    // The end marker is at index n, so its position closes the range and the item count passed is
    // n + 1.
    ASSERT_EQ(fn<PFN_DrawItQ>("DrawItQ")(&m_ctx, &rec, &rect, 0, m_ctx.resultPositions[n], n + 1), 1);
    int texts = 0;
    for (int i = 0; i < rec.count; ++i)
        texts += rec.objects[i]->kind == VQG_TEXT_OUT &&
                 !strncmp(reinterpret_cast<const VqG_TextOut*>(rec.objects[i])->text, "Max: 4660(CH1)", 14);
    // 0x1234 is 4660, the larger of channel 1's two samples. Comparing 14 characters covers the
    // text up to the closing bracket and leaves out the rest.
    EXPECT_EQ(texts, 1);
    // The recorder still holds the drawing above, so a count of 0 shows that the call empties it
    // even without a context.
    EXPECT_EQ(fn<PFN_DrawItQ>("DrawItQ")(nullptr, &rec, &rect, 0, 10, 0), 1);
    EXPECT_EQ(rec.count, 0);
    VqG_RecorderRelease(&rec);

    // A live host gets nothing published; a decode that gives nothing counts 0.
    m_ctx.streamWord = 1;
    EXPECT_EQ(analysis(&m_ctx), 0);
    EXPECT_EQ(m_ctx.resultCodes, nullptr);
    m_ctx.streamWord = 0;
    // The low byte is 0x28, which is 40.
    m_ctx.settingWords[tdm::kFrameWord] = int32_t(0x1328); // 40-bit slots: refused
    EXPECT_EQ(analysis(&m_ctx), 0);
    EXPECT_EQ(info.columnWidths[0], 81u) << "kept from the last decode with items";
}

// The frame rate does not travel in the context but in a third stream of one value, beside the
// positions and the codes. The test checks that stream, compares the other two with a plain
// analysis, and then reports with and without the rate.
TEST_F(TdmPlugin, StreamCallsKeepTheRateInItsStream) {
    tdmOutCapture({16, {{0x1234, 0x5678}, {0x1111, 0x2222}, {0x3333, 0x4444}}});
    fakehost::initContext(&m_ctx, &m_abort);
    m_ctx.roleChannels[1] = 1;
    m_ctx.roleChannels[2] = 2;
    m_ctx.sampleRate = 6336000; // frames of 33 bits, 132 samples: 48000 Hz
    m_ctx.settingsFlags = tdm::kSettingsValid;
    m_ctx.settingWords[tdm::kFrameWord] = int32_t(0x1310);
    m_ctx.settingWords[tdm::kAudioWord] = int32_t(0x10000000);
    m_ctx.settingWords[tdm::kOptionWord] = int32_t(tdm::kLatchRising | tdm::kStartPulseHigh);
    fakehost::StreamHost host;
    const HostStreamTable table = fakehost::streamTable(host);
    ASSERT_EQ(fn<PFN_InitProc>("InitProc")(&m_ctx, &table), 1);
    // Element sizes in bytes: 64-bit positions, 32-bit codes and the 64-bit rate.
    EXPECT_EQ(host.sizes[0], 8);
    EXPECT_EQ(host.sizes[1], 4);
    EXPECT_EQ(host.sizes[2], 8);
    ASSERT_EQ(fn<PFN_DecodeProc>("DecodeProc")(&m_ctx, &table), 1);
    ASSERT_EQ(host.streams[2].size(), 1u);
    EXPECT_EQ(host.streams[2][0], 48000);
    // The streams hold what Analysis publishes, its end marker too.
    std::vector<std::pair<int64_t, uint32_t>> streamed, analysed;
    for (size_t i = 0; i < host.streams[0].size() && i < host.streams[1].size(); ++i)
        streamed.push_back({host.streams[0][i], uint32_t(host.streams[1][i])});
    // Analysis publishes its results in the context it is given, so it works on a copy and the
    // streaming context stays as DecodeProc left it.
    DecodeDataSetting plain = m_ctx;
    const int32_t n = fn<PFN_Analysis>("Analysis")(&plain);
    ASSERT_GT(n, 10);
    // Runs to n inclusive, because the returned count leaves out the end marker while the streams
    // contain it.
    for (int i = 0; i <= n; ++i)
        analysed.push_back({plain.resultPositions[i], plain.resultCodes[i]});
    EXPECT_EQ(streamed, analysed);

    // The report's rate comes back from its stream.
    m_ctx.reportTextCallback = fakehost::reportText;
    // This fixture does not clear the global pieces in SetUp, so rows of other tests are dropped
    // here.
    fakehost::reportPieces().clear();
    ASSERT_EQ(fn<PFN_ReportProc>("ReportProc")(&m_ctx, &table), 1);
    std::vector<fakehost::ReportRow> rows = fakehost::takeReportRows();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0].cells[16], "Sample Rate: 48.00 KHz - Slot 16 bit - Audio 16 bit ");

    // Without a rate in its stream the report shows none and reads nothing past it.
    host.streams[2].clear();
    // The context still has its sample rate, so 0.00 Hz shows that the report does not work the
    // rate out again from there.
    ASSERT_EQ(fn<PFN_ReportProc>("ReportProc")(&m_ctx, &table), 1);
    rows = fakehost::takeReportRows();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0].cells[16], "Sample Rate: 0.00 Hz - Slot 16 bit - Audio 16 bit ");
}

// With no valid flag the dialog ignores the stored words and starts from 8-bit slots, a high start
// pulse and the falling edge, whereas the DefaultSettings export gives 16-bit slots.
TEST_F(TdmPlugin, DialogDefaultsDifferFromTheDefaultButton) {
    m_ctx.settingsFlags = 0; // never saved: the dialog opens on its Default routine
    run([&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "TDM Settings");
        EXPECT_EQ(child<QSpinBox>(d, "slotBits")->text(), " 8 Bits");
        EXPECT_EQ(child<QSpinBox>(d, "audioBits")->value(), 8);
        EXPECT_EQ(child<QComboBox>(d, "channelCount")->currentText(), "2");
        EXPECT_EQ(child<QComboBox>(d, "startPulse")->currentText(), "High");
        EXPECT_EQ(child<QComboBox>(d, "latchEdge")->currentText(), "Falling");
        // The length choices are enabled only while playback is ticked, but one is already
        // selected, so ticking it leaves a valid choice.
        EXPECT_FALSE(child<QRadioButton>(d, "playAll")->isEnabled());
        EXPECT_TRUE(child<QRadioButton>(d, "playAll")->isChecked());
        child<QCheckBox>(d, "playback")->click();
        EXPECT_TRUE(child<QRadioButton>(d, "playFive")->isEnabled());
        child<QRadioButton>(d, "playThree")->click();
        EXPECT_FALSE(child<QRadioButton>(d, "playAll")->isChecked());
        // The dialog runs modally, so run returns only after a button closes it.
        child<QPushButton>(d, "okButton")->click();
    });
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_ACCEPTED);
    EXPECT_EQ(word(tdm::kFrameWord), 0x1008u);
    EXPECT_EQ(word(tdm::kAudioWord), 0x08000000u);
    // The falling edge is the absence of kLatchRising, so only the pulse level and the playback
    // length remain.
    EXPECT_EQ(word(tdm::kOptionWord), tdm::kStartPulseHigh | uint32_t(tdm::kPlayThree) << 24);
    EXPECT_EQ(m_ctx.settingsFlags, tdm::kSettingsValid | tdm::kPlayback);
}

// Opens on stored settings, changes them in steps that disable and enable other widgets, and
// checks what OK stores. Two further runs on the same context check Cancel and a host without
// audio saving.
TEST_F(TdmPlugin, DialogChannelCountsModesAndWidths) {
    m_ctx.settingsFlags = tdm::kSettingsValid | tdm::kDisplayWave;
    m_ctx.settingWords[tdm::kFrameWord] = int32_t(0x30011010); // offset 3, From 1, two 16-bit channels
    m_ctx.settingWords[tdm::kAudioWord] = int32_t(0);          // shown as 16
    m_ctx.settingWords[tdm::kOptionWord] = int32_t(tdm::kMeetFullScale | 7u << 24);
    m_ctx.roleChannels[0] = 3;
    run([&](QDialog* d) {
        EXPECT_EQ(child<QSpinBox>(d, "audioBits")->value(), 16);
        EXPECT_EQ(child<QSpinBox>(d, "dataOffset")->value(), 3);
        EXPECT_EQ(child<QComboBox>(d, "rangeFrom")->currentIndex(), 1);
        EXPECT_EQ(child<QSpinBox>(d, "sckChannel")->value(), 3);
        // An unknown stored playback length leaves all three clear.
        for (const char* r : {"playAll", "playFive", "playThree"})
            EXPECT_FALSE(child<QRadioButton>(d, r)->isChecked()) << r;
        // I2S standard has no use for a data offset, so the box is disabled; its stored value is
        // still written back.
        child<QComboBox>(d, "mode")->setCurrentIndex(tdm::kI2sStandard);
        EXPECT_FALSE(child<QSpinBox>(d, "dataOffset")->isEnabled());
        child<QSpinBox>(d, "slotBits")->setValue(16);
        child<QSpinBox>(d, "audioBits")->setValue(24);
        // 17 channels do not fit the frame word: OK stays disabled.
        child<QComboBox>(d, "channelCount")->setCurrentIndex(16);
        // The count is stored less one in four bits, so 16 channels is the most that fits.
        EXPECT_FALSE(child<QPushButton>(d, "okButton")->isEnabled());
        // 9 channels: no waveform, no full scale (their checks stay shown).
        child<QComboBox>(d, "channelCount")->setCurrentIndex(8);
        EXPECT_TRUE(child<QPushButton>(d, "okButton")->isEnabled());
        EXPECT_FALSE(child<QCheckBox>(d, "waveform")->isEnabled());
        EXPECT_TRUE(child<QCheckBox>(d, "waveform")->isChecked());
        EXPECT_FALSE(child<QCheckBox>(d, "fullScale")->isEnabled());
        child<QPushButton>(d, "okButton")->click();
    });
    // Read from the top: offset 3, From 1, 9 - 1 = 8 channels, mode 4 and 0x18 = 24 slot bits. The
    // slot was set to 16, but it cannot be narrower than the 24 audio bits and is widened to them.
    EXPECT_EQ(word(tdm::kFrameWord), 0x30018418u); // offset kept, S = max(16, 24)
    EXPECT_EQ(word(tdm::kAudioWord), 0x18000000u);
    // Both boxes are still ticked but disabled, so OK must go by what the channel count allows and
    // not by the ticks alone.
    EXPECT_EQ(word(tdm::kOptionWord) & tdm::kMeetFullScale, 0u);
    EXPECT_EQ(m_ctx.settingsFlags & tdm::kDisplayWave, 0);
    EXPECT_EQ(m_ctx.displayFlags & VQ_DISPLAY_PLUGIN_DRAWS, 0u);

    // Cancel leaves result 2 and the settings as they were.
    const uint32_t before = word(tdm::kFrameWord);
    // The mode is changed before cancelling, so an unchanged frame word shows that edits reach the
    // context only through OK.
    run([&](QDialog* d) {
        child<QComboBox>(d, "mode")->setCurrentIndex(1);
        child<QPushButton>(d, "cancelButton")->click();
    });
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_CANCELLED);
    EXPECT_EQ(word(tdm::kFrameWord), before);

    // A host that saves no audio shows neither the WAV nor the waveform option.
    m_ctx.displayFlags |= 0x2000u;
    run([&](QDialog* d) {
        // isHidden is true for a widget that was itself hidden, whatever the state of the dialog
        // around it.
        EXPECT_TRUE(child<QCheckBox>(d, "saveWav")->isHidden());
        EXPECT_TRUE(child<QCheckBox>(d, "waveform")->isHidden());
        d->reject();
    });
}

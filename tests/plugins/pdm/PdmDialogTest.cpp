// The PDM settings dialog through ConfigDialog, driven offscreen: channel
// texts and limits, stored words shown and stored again, the mode, rate and
// playback rules, Default, a host that saves no audio, and every way of
// leaving it without OK.
#include "plugins/pdm/VkPDM.h"
#include "tests/plugins/PluginDialogKit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <functional>
#include <utility>

namespace {

using namespace pdm;

// Drives the dialog from inside. A test fills the shared ctx, and run opens the dialog and hands
// it to a callback, which looks up widgets by name, checks them and clicks. Leaving by okButton
// writes the choices back to ctx, so the checks after run read the packed mode and rate words and
// the flags. Several tests call run again on the same ctx, so a later dialog starts from what the
// earlier one stored, and the order of those blocks matters.
class PdmDialog : public sxatest::PluginDialogKit {
protected:
    void SetUp() override { load("VqPDM64"); }
    // QAbstractButton is the common base of check boxes, radio buttons and push buttons, so one
    // helper serves them all and a test need not know which kind a name belongs to.
    bool checked(QDialog* d, const char* name) { return child<QAbstractButton>(d, name)->isChecked(); }
    bool enabled(QDialog* d, const char* name) { return child<QWidget>(d, name)->isEnabled(); }
    // Goes through the button's own click, so its signals fire and the dialog's enabling rules run
    // as they would for a user. Qt ignores click on a disabled button.
    void click(QDialog* d, const char* name) { child<QAbstractButton>(d, name)->click(); }
};

// Stereo, left on falling, From cursor B, To cursor C, colours 7 and 9, the
// whole stream, drawn full scale, the rate by frequency, bit stream only.
constexpr uint32_t kPdmStoredMode = 0x7 | 0x9 << 4 | kLeftOnFalling | 3u << 12 | 4u << 16 | 1u << 20 |
                                    uint32_t(kWholeStream) << 24 | kDisplayFullScale | kRateMode |
                                    kBitStreamReport;
// The PDM rate takes the low 16 bits, the audio rate the next eight, and the ratio list's index
// starts at bit 24. Index 7 is the entry shown as x192.
constexpr uint32_t kPdmStoredRate = 3000 | 48u << 16 | 7u << 24;

} // namespace

TEST_F(PdmDialog, ChannelTextsAndLimits) {
    const struct {
        const char* name;
        int channels;
        uint32_t flags;
        int channel;
        const char* text;
    } cases[] = {
        {"plain", 16, 0, 5, " CH 5"},
        {"no oscilloscope form", 16, 0x100, 5, " CH 5"},
        {"group letters", 64, 0x1000, 33, " B1"},
        {"letters from B", 64, 0x1800, 33, " C1"},
        {"past the capture's last", 16, 0, 40, " CH 15"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ctx.channelCount = c.channels;
        ctx.displayFlags = c.flags;
        ctx.settingsFlags = kSettingsValid;
        ctx.roleChannels[0] = c.channel;
        ctx.roleChannels[1] = 1;
        run([&](QDialog* d) {
            EXPECT_EQ(d->windowTitle(), "PDM Settings");
            EXPECT_TRUE(paintsRuleAboveButtons(d));
            auto* clock = child<QSpinBox>(d, "clockChannel");
            EXPECT_EQ(clock->maximum(), c.channels - 1);
            EXPECT_EQ(child<QSpinBox>(d, "dataChannel")->maximum(), c.channels - 1);
            EXPECT_EQ(child<QLabel>(d, "clockChannelLabel")->text(), c.text);
            // Stepping down and up again leaves the value where it began, so the channel stored by
            // OK can still be compared with the one put in. For channel 40 the steps run 15, 14,
            // 15.
            clock->stepBy(-1);
            EXPECT_EQ(clock->value(), qMin(c.channel, c.channels - 1) - 1);
            clock->stepBy(1);
            click(d, "okButton");
        });
        EXPECT_EQ(ctx.roleChannels[0], qMin(c.channel, c.channels - 1));
    }
}

TEST_F(PdmDialog, StoredWordsShownAndStoredAgain) {
    ctx.settingsFlags = kSettingsValid | kDrawWave | kPlayback | kSaveWav;
    ctx.settingWords[kModeWord] = int32_t(kPdmStoredMode);
    ctx.settingWords[kRateWord] = int32_t(kPdmStoredRate);
    // A nonzero spare word going in makes the later check for 0 mean that OK really clears it.
    ctx.settingWords[kSpareWord] = 5;
    run([&](QDialog* d) {
        EXPECT_TRUE(checked(d, "stereo"));
        EXPECT_FALSE(checked(d, "mono"));
        EXPECT_FALSE(enabled(d, "monoEdge"));
        EXPECT_TRUE(enabled(d, "stereoEdge"));
        EXPECT_EQ(child<QComboBox>(d, "stereoEdge")->currentIndex(), 1);
        EXPECT_EQ(child<QComboBox>(d, "rangeFrom")->currentIndex(), 3);
        EXPECT_EQ(child<QComboBox>(d, "rangeTo")->currentIndex(), 4);
        EXPECT_EQ(child<QComboBox>(d, "colourLeft")->currentIndex(), 7);
        EXPECT_EQ(child<QComboBox>(d, "colourRight")->currentIndex(), 9);
        EXPECT_TRUE(checked(d, "playAll"));
        EXPECT_FALSE(checked(d, "playThree") || checked(d, "playFive"));
        EXPECT_TRUE(checked(d, "drawFullScale"));
        EXPECT_TRUE(checked(d, "byFrequency"));
        EXPECT_FALSE(checked(d, "byRatio"));
        EXPECT_TRUE(enabled(d, "audioRate"));
        EXPECT_FALSE(enabled(d, "ratio"));
        // The ratio list is disabled while the rate goes by frequency, yet it still shows its
        // stored index, which is why the rate word can come back unchanged.
        EXPECT_EQ(child<QComboBox>(d, "ratio")->currentText(), "x192");
        EXPECT_EQ(child<QSpinBox>(d, "pdmRate")->value(), 3000);
        EXPECT_TRUE(enabled(d, "pdmRate")) << "no clock detection";
        EXPECT_EQ(child<QSpinBox>(d, "audioRate")->value(), 48);
        EXPECT_TRUE(checked(d, "bitStream"));
        EXPECT_TRUE(child<QRadioButton>(d, "wavFullScale")->isHidden());
        EXPECT_TRUE(child<QRadioButton>(d, "wavOriginal")->isHidden());
        click(d, "okButton");
    });
    EXPECT_EQ(word(kModeWord), kPdmStoredMode);
    EXPECT_EQ(word(kRateWord), kPdmStoredRate);
    EXPECT_EQ(word(kSpareWord), 0u);
    EXPECT_EQ(ctx.settingsFlags, kSettingsValid | kDrawWave | kPlayback | kSaveWav);
    // The stored kDrawWave keeps the waveform box checked, and OK turns that into the display
    // flag. The Default case below covers the opposite direction.
    EXPECT_NE(ctx.displayFlags & VQ_DISPLAY_PLUGIN_DRAWS, 0u);

    // Numbers outside their up-downs and a ratio the list lacks are brought
    // within them; a play length of 3 checks no length.
    ctx.settingWords[kModeWord] = int32_t(3u << 24 | kDetectClock);
    // PDM rate 100, audio rate 0 and ratio index 20 each lie outside what their widget accepts.
    // The settings flags kept from the first OK are still valid, so these words are read rather
    // than replaced by defaults.
    ctx.settingWords[kRateWord] = int32_t(100 | 0u << 16 | 20u << 24);
    run([&](QDialog* d) {
        for (const char* r : {"playAll", "playFive", "playThree"})
            EXPECT_FALSE(checked(d, r)) << r;
        EXPECT_FALSE(enabled(d, "pdmRate"));
        EXPECT_EQ(child<QComboBox>(d, "ratio")->currentIndex(), 0);
        click(d, "okButton");
    });
    // 100 rises to 512, 0 rises to 4, and index 20 falls back to 0, leaving the top byte empty.
    // The PDM rate is stored although its box was disabled by clock detection.
    EXPECT_EQ(word(kRateWord), 512u | 4u << 16);
    // With no length button checked, OK falls back to the whole stream instead of keeping the 3.
    EXPECT_EQ(word(kModeWord), kDetectClock | uint32_t(kWholeStream) << 24);
}

TEST_F(PdmDialog, ModeRateAndPlaybackRules) {
    ctx.settingsFlags = 0; // never stored: the Default handler's choices
    // Set beforehand so that the last check can show OK clearing it when the waveform box is off.
    ctx.displayFlags = VQ_DISPLAY_PLUGIN_DRAWS;
    run([&](QDialog* d) {
        EXPECT_TRUE(checked(d, "mono"));
        EXPECT_TRUE(checked(d, "autoDetect"));
        EXPECT_FALSE(enabled(d, "pdmRate"));
        EXPECT_TRUE(enabled(d, "playThree"));
        EXPECT_FALSE(enabled(d, "drawFullScale"));
        EXPECT_EQ(child<QComboBox>(d, "ratio")->currentText(), "x64");
        EXPECT_FALSE(enabled(d, "audioRate"));
        click(d, "stereo");
        EXPECT_FALSE(checked(d, "mono"));
        EXPECT_TRUE(enabled(d, "stereoEdge"));
        // Playback starts checked, so this click turns it off and the play lengths go grey with
        // it. Default has to undo this, the stereo choice and the waveform box together.
        click(d, "playback");
        EXPECT_FALSE(enabled(d, "playAll"));
        click(d, "waveform");
        EXPECT_TRUE(enabled(d, "drawOriginal"));
        click(d, "defaultButton");
        EXPECT_TRUE(checked(d, "mono"));
        EXPECT_FALSE(checked(d, "stereo"));
        EXPECT_FALSE(checked(d, "waveform"));
        EXPECT_TRUE(enabled(d, "playAll"));
        click(d, "okButton");
    });
    // The low byte 0x31 is colour 1 for left and colour 3 for right, in the same places as 7 and 9
    // in kPdmStoredMode. The From and To fields are both 0.
    EXPECT_EQ(word(kModeWord), 0x5000031u);
    EXPECT_EQ(word(kRateWord), 4800u | 192u << 16 | 4u << 24);
    EXPECT_EQ(ctx.settingsFlags, kSettingsValid | kPlayback);
    EXPECT_EQ(ctx.displayFlags & VQ_DISPLAY_PLUGIN_DRAWS, 0u);

    // Choosing the audio frequency keeps the ratio list's index.
    run([&](QDialog* d) {
        // The index must be set while the ratio is still the active choice, because the next click
        // disables the list. Index 9 then has to survive in the top byte of the rate word.
        child<QComboBox>(d, "ratio")->setCurrentIndex(9);
        click(d, "byFrequency");
        EXPECT_FALSE(checked(d, "byRatio"));
        EXPECT_FALSE(enabled(d, "ratio"));
        EXPECT_TRUE(enabled(d, "audioRate"));
        click(d, "okButton");
    });
    EXPECT_NE(word(kModeWord) & kRateMode, 0u);
    EXPECT_EQ(word(kRateWord) >> 24, 9u);
}

TEST_F(PdmDialog, HostWithoutAudioFilesAndLeavingWithoutOk) {
    ctx.settingsFlags = kSettingsValid | kDrawWave | kSaveWav;
    ctx.settingWords[kModeWord] = int32_t(kPdmStoredMode);
    ctx.settingWords[kRateWord] = int32_t(kPdmStoredRate);
    ctx.displayFlags = 0x2000;
    run([&](QDialog* d) {
        for (const char* b : {"saveWav", "waveform"}) {
            EXPECT_TRUE(child<QCheckBox>(d, b)->isHidden()) << b;
            // The stored flags ask for both boxes, so hiding them is not enough: they must be
            // unchecked too, or OK would store the bits again.
            EXPECT_FALSE(checked(d, b)) << b;
        }
        click(d, "okButton");
    });
    EXPECT_EQ(ctx.settingsFlags & (kDrawWave | kSaveWav), 0);

    // A record never stored stays as it is too: the dialog writes nothing
    // before OK.
    for (uint16_t flags : {uint16_t(kSettingsValid | kPlayback), uint16_t(0)}) {
        // The casts give both list entries one type, which a braced list in a range-for needs. The
        // value 0 stands for a record without kSettingsValid.
        ctx.settingsFlags = flags;
        ctx.settingWords[kModeWord] = int32_t(kPdmStoredMode);
        ctx.roleChannels[0] = 7;
        // Copied after the fields above are set, so it is the state that each way of leaving must
        // preserve.
        const DecodeDataSetting before = ctx;
        const std::pair<const char*, std::function<void(QDialog*)>> leaving[] = {
            {"Cancel", [this](QDialog* d) { click(d, "cancelButton"); }},
            {"the close box", [](QDialog* d) { d->close(); }},
            {"Escape",
             [](QDialog* d) {
                 QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                 // Delivered straight to the dialog, so the key arrives without the window needing
                 // keyboard focus offscreen.
                 QApplication::sendEvent(d, &escape);
             }},
        };
        for (const auto& way : leaving) {
            SCOPED_TRACE(way.first);
            // Cleared for each way, or the result left by the previous one would satisfy the
            // check.
            ctx.dialogResult = 0;
            run([&](QDialog* d) {
                // Changes the dialog's state first, so that leaving it has edits to discard.
                click(d, "stereo");
                click(d, "defaultButton");
                way.second(d);
            });
            EXPECT_EQ(ctx.dialogResult, VQ_DIALOG_CANCELLED);
            EXPECT_TRUE(settingsAsIn(before));
        }
    }

    // DefaultSettings keeps the decoder's routine.
    ctx.settingsFlags = 0;
    // The mode word still holds kPdmStoredMode and the first channel is 7 at this point, so the
    // matches below show that both were overwritten.
    ASSERT_EQ(fn<PFN_DefaultSettings>("DefaultSettings")(&ctx), 1);
    EXPECT_EQ(word(kModeWord), kDialogMode);
    EXPECT_EQ(word(kRateWord), kDefaultRate);
    EXPECT_EQ(ctx.roleChannels[0], 0);
}

TEST_F(PdmDialog, TextsInTheHostsLanguage) {
    // A default-constructed QLocale takes the current default, which is put back at the end
    // because setDefault acts on the whole process.
    const QLocale before;
    for (const auto& l : {std::make_pair(QLocale(QLocale::Chinese, QLocale::Taiwan), "PDM 設定"),
                          std::make_pair(QLocale(QLocale::Chinese, QLocale::China), "PDM 设置"),
                          std::make_pair(QLocale(QLocale::English, QLocale::UnitedStates), "PDM Settings")}) {
        QLocale::setDefault(l.first);
        run([&](QDialog* d) {
            EXPECT_EQ(d->windowTitle(), QString::fromUtf8(l.second));
            d->reject();
        });
    }
    QLocale::setDefault(before);
}

// The I2S settings dialog through ConfigDialog, driven offscreen: channel
// texts and limits, stored words shown and stored again (the hidden frame
// group's too), data bits out of range, the report width, Default, a host
// that saves no audio, and every way of leaving it without OK.
#include "plugins/i2s/VkI2S.h"
#include "tests/plugins/PluginDialogKit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>

#include <functional>
#include <string>
#include <utility>

namespace {

using namespace i2s;

// Loads the plugin for each test and wraps the kit's lookup by object name. Looking up
// QAbstractButton lets the same helpers serve check boxes and push buttons.
class I2sDialog : public sxatest::PluginDialogKit {
protected:
    void SetUp() override { load("VqI2S64"); }
    bool checked(QDialog* d, const char* name) { return child<QAbstractButton>(d, name)->isChecked(); }
    void click(QDialog* d, const char* name) { child<QAbstractButton>(d, name)->click(); }
    int spin(QDialog* d, const char* name) { return child<QSpinBox>(d, name)->value(); }
};

// 24 bits, From cursor A, To cursor D, right colour 5, left colour 9, right
// justified, full scale and aligned rates.
constexpr uint32_t kI2sStoredMode =
    24 | 2u << 8 | 5u << 12 | 5u << 16 | 9u << 20 | uint32_t(kRightJustified) << 24 | kFullScale | kAlignRate;

} // namespace

TEST_F(I2sDialog, ChannelTextsAndDataBits) {
    // Oscilloscope names count from 1, so channel 0 reads "DSO 1". Group letters take 32 channels
    // each, so channel 33 is the second group's number 1, "B1". Data bits of 0 or above 32 are
    // shown as 16.
    const struct {
        const char* name;
        int channels;
        uint32_t flags;
        int channel;
        int bits;
        const char* text;
        int shownBits;
    } cases[] = {
        {"plain", 16, 0, 2, 24, " CH 2", 24},
        {"oscilloscope form", 16, 0x100, 0, 8, " DSO 1", 8},
        {"group letters win over the oscilloscope form", 64, 0x1100, 33, 32, " B1", 32},
        {"no data bits stored", 16, 0, 3, 0, " CH 3", 16},
        {"data bits past 32", 16, 0, 3, 40, " CH 3", 16},
        {"a channel past the capture's last", 8, 0, 12, 16, " CH 7", 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ctx.channelCount = c.channels;
        ctx.displayFlags = c.flags;
        // Without this flag the dialog would take the defaults and ignore the channel and word
        // stored below.
        ctx.settingsFlags = kSettingsValid;
        ctx.roleChannels[0] = c.channel;
        ctx.settingWords[kModeWord] = int32_t(uint32_t(c.bits));
        // `run` drives the dialog through the function it is given. Checks on widgets belong
        // inside it, checks on the stored context after it.
        run([&](QDialog* d) {
            EXPECT_EQ(d->windowTitle(), "I2S Settings");
            EXPECT_TRUE(paintsRuleAboveButtons(d));
            for (const char* s : {"sckChannel", "wsChannel", "dataChannel"})
                EXPECT_EQ(child<QSpinBox>(d, s)->maximum(), c.channels - 1) << s;
            EXPECT_EQ(child<QLabel>(d, "sckLabel")->text(), c.text);
            EXPECT_EQ(spin(d, "dataBits"), c.shownBits);
            EXPECT_EQ(child<QSpinBox>(d, "dataBits")->text(), QStringLiteral(" %1 Bits").arg(c.shownBits));
            click(d, "okButton");
        });
        // OK stores what was shown, not what was read: 40 data bits come back as 16, and channel
        // 12 of an 8-channel capture comes back as 7.
        EXPECT_EQ(word(kModeWord) & 0xFF, uint32_t(c.shownBits));
        EXPECT_EQ(ctx.roleChannels[0], qMin(c.channel, c.channels - 1));
    }
}

TEST_F(I2sDialog, StoredWordsAndTheHiddenGroup) {
    ctx.roleChannels[0] = 4;
    ctx.roleChannels[1] = 5;
    ctx.roleChannels[2] = 6;
    ctx.settingsFlags = kSettingsValid | kSixteenColumns | kDrawWave | kPlayback | kSaveWav;
    ctx.settingWords[kModeWord] = int32_t(kI2sStoredMode);
    // Channels of 24 bits holding 20-bit words, 8 channels, latched on falling.
    ctx.settingWords[kHiddenLengths] = int32_t(23 | 19u << 16);
    // The low bits hold the channel count less one, so 7 means 8 channels, and bit 10 selects the
    // falling edge. 0x10000000 marks words that a dialog has stored.
    ctx.settingWords[kHiddenSize] = int32_t(0x10000000u | 7 | 1u << 10);
    run([&](QDialog* d) {
        EXPECT_EQ(child<QComboBox>(d, "mode")->currentText(), "Right Justified Mode");
        EXPECT_EQ(child<QComboBox>(d, "report")->currentText(), "16 Column");
        EXPECT_EQ(child<QComboBox>(d, "rangeFrom")->currentIndex(), 2);
        EXPECT_EQ(child<QComboBox>(d, "rangeTo")->currentIndex(), 5);
        EXPECT_EQ(child<QComboBox>(d, "colourRight")->currentIndex(), 5);
        EXPECT_EQ(child<QComboBox>(d, "colourLeft")->currentIndex(), 9);
        for (const char* b : {"fullScale", "align", "waveform", "playback", "saveWav"})
            EXPECT_TRUE(checked(d, b)) << b;
        // The group is hidden and disabled, but its values are still loaded and written back on
        // OK, so losing them here would change stored settings that the user cannot see.
        auto* tdm = child<QGroupBox>(d, "tdmGroup");
        EXPECT_TRUE(tdm->isHidden());
        EXPECT_FALSE(tdm->isEnabled());
        EXPECT_EQ(spin(d, "channelSize"), 8);
        EXPECT_EQ(spin(d, "channelLength"), 24);
        EXPECT_EQ(spin(d, "wordLength"), 20);
        // The offset is worked out from the other two fields, 24 - 20 = 4, which is why it is not
        // editable.
        EXPECT_EQ(spin(d, "channelOffset"), 4);
        EXPECT_FALSE(child<QSpinBox>(d, "channelOffset")->isEnabled());
        EXPECT_EQ(child<QComboBox>(d, "latch")->currentIndex(), 1);
        // The word never outgrows its channel.
        child<QSpinBox>(d, "channelLength")->setValue(16);
        EXPECT_EQ(spin(d, "wordLength"), 16);
        EXPECT_EQ(spin(d, "channelOffset"), 0);
        // The earlier lengths are put back, channel first so that 20 bits fit again, because the
        // checks after OK expect the stored words unchanged.
        child<QSpinBox>(d, "channelLength")->setValue(24);
        child<QSpinBox>(d, "wordLength")->setValue(20);
        click(d, "okButton");
    });
    EXPECT_EQ(word(kModeWord), kI2sStoredMode);
    EXPECT_EQ(ctx.settingsFlags, kSettingsValid | kSixteenColumns | kDrawWave | kPlayback | kSaveWav);
    EXPECT_EQ(word(kHiddenLengths), 23u | 19u << 16);
    EXPECT_EQ(word(kHiddenSize), 0x10000000u | 7 | 1u << 10);
    // Storing the waveform option also sets the display flag that says the plugin draws.
    EXPECT_NE(ctx.displayFlags & VQ_DISPLAY_PLUGIN_DRAWS, 0u);
    EXPECT_EQ(ctx.roleChannels[2], 6);

    // 16 columns: the report's header lists D0 to D15.
    char header[512] = {};
    ASSERT_EQ(fn<PFN_GetReportColumnStr>("GetReportColumnStr")(&ctx, header, sizeof header), 1);
    std::string expected = "Clock,";
    for (int i = 0; i < 16; ++i)
        expected += "D" + std::to_string(i) + ",";
    EXPECT_EQ(std::string(header), expected + "Information");

    // Hidden words no dialog stored show and store the 16-bit channel of 8-bit words.
    ctx.settingWords[kHiddenLengths] = 0;
    // The 3 would mean 4 channels, but the stored mark is absent, so the dialog must ignore it and
    // show 16.
    ctx.settingWords[kHiddenSize] = 3;
    run([&](QDialog* d) {
        EXPECT_EQ(spin(d, "channelSize"), 16);
        EXPECT_EQ(spin(d, "channelLength"), 16);
        EXPECT_EQ(spin(d, "wordLength"), 8);
        EXPECT_EQ(spin(d, "channelOffset"), 8);
        child<QComboBox>(d, "report")->setCurrentIndex(0);
        click(d, "okButton");
    });
    EXPECT_EQ(word(kHiddenLengths), kDefaultLengths);
    EXPECT_EQ(word(kHiddenSize), 0x10000000u | kDefaultSize);
    EXPECT_EQ(ctx.settingsFlags & kSixteenColumns, 0);
}

TEST_F(I2sDialog, DefaultHostWithoutAudioFilesAndLeavingWithoutOk) {
    ctx.settingsFlags = 0; // never stored: the Default handler's choices
    // With no valid settings the stored channel is ignored, and the dialog opens on clock channel
    // 0.
    ctx.roleChannels[0] = 9;
    ctx.displayFlags = VQ_DISPLAY_PLUGIN_DRAWS;
    run([&](QDialog* d) {
        EXPECT_EQ(spin(d, "sckChannel"), 0);
        EXPECT_EQ(spin(d, "dataChannel"), 2);
        // Two fields are changed first, so Default has something to undo.
        click(d, "saveWav");
        child<QComboBox>(d, "mode")->setCurrentIndex(1);
        click(d, "defaultButton");
        EXPECT_FALSE(checked(d, "saveWav"));
        EXPECT_EQ(child<QComboBox>(d, "mode")->currentIndex(), 0);
        click(d, "okButton");
    });
    EXPECT_EQ(word(kModeWord), kDefaultMode);
    EXPECT_EQ(ctx.settingsFlags, kSettingsValid);
    // These are the Default button's choices, 16-bit words in 16-bit channels. They differ from
    // kDefaultLengths, whose word is 8 bits.
    EXPECT_EQ(word(kHiddenLengths), 15u | 15u << 16);
    EXPECT_EQ(word(kHiddenSize), 0x10000000u | 15);
    EXPECT_EQ(ctx.displayFlags & VQ_DISPLAY_PLUGIN_DRAWS, 0u);

    ctx.settingsFlags = kSettingsValid | kDrawWave | kSaveWav | kPlayback;
    // Under this display flag the save and waveform boxes are hidden and cleared, so OK drops both
    // stored options while playback survives.
    ctx.displayFlags = 0x2000;
    run([&](QDialog* d) {
        for (const char* b : {"saveWav", "waveform"}) {
            EXPECT_TRUE(child<QCheckBox>(d, b)->isHidden()) << b;
            EXPECT_FALSE(checked(d, b)) << b;
        }
        click(d, "okButton");
    });
    EXPECT_EQ(ctx.settingsFlags, kSettingsValid | kPlayback);

    // Leaving without OK must keep the context as it was both with valid settings and with
    // settings that were never stored, where the dialog shows values different from those in the
    // context.
    for (uint16_t flags : {uint16_t(kSettingsValid), uint16_t(0)}) {
        ctx.settingsFlags = flags;
        ctx.settingWords[kModeWord] = int32_t(kI2sStoredMode);
        ctx.settingWords[kHiddenLengths] = 0;
        ctx.settingWords[kHiddenSize] = 0;
        ctx.roleChannels[1] = 7;
        const DecodeDataSetting before = ctx;
        const std::pair<const char*, std::function<void(QDialog*)>> leaving[] = {
            {"Cancel", [this](QDialog* d) { click(d, "cancelButton"); }},
            {"the close box", [](QDialog* d) { d->close(); }},
            {"Escape",
             [](QDialog* d) {
                 QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                 QApplication::sendEvent(d, &escape);
             }},
        };
        for (const auto& way : leaving) {
            SCOPED_TRACE(way.first);
            // Cleared on each pass, so the cancelled result checked below comes from this way of
            // leaving.
            ctx.dialogResult = 0;
            run([&](QDialog* d) {
                // Default moves the widgets away from the stored values first, so anything written
                // before OK would show in the comparison with `before`.
                click(d, "defaultButton");
                way.second(d);
            });
            EXPECT_EQ(ctx.dialogResult, VQ_DIALOG_CANCELLED);
            EXPECT_TRUE(settingsAsIn(before));
        }
    }

    // DefaultSettings keeps the decoder's routine.
    ASSERT_EQ(fn<PFN_DefaultSettings>("DefaultSettings")(&ctx), 1);
    EXPECT_EQ(word(kModeWord), kDefaultMode);
    EXPECT_EQ(word(kHiddenLengths), kDefaultLengths);
}

TEST_F(I2sDialog, TextsInTheHostsLanguage) {
    // The default locale belongs to the whole process, so it is kept here and put back at the end
    // for the tests that follow.
    const QLocale before;
    for (const auto& l : {std::make_pair(QLocale(QLocale::Chinese, QLocale::Taiwan), "I2S 設定"),
                          std::make_pair(QLocale(QLocale::Chinese, QLocale::China), "I2S 设置"),
                          std::make_pair(QLocale(QLocale::English, QLocale::UnitedStates), "I2S Settings")}) {
        QLocale::setDefault(l.first);
        run([&](QDialog* d) {
            EXPECT_EQ(d->windowTitle(), QString::fromUtf8(l.second));
            d->reject();
        });
    }
    QLocale::setDefault(before);
}

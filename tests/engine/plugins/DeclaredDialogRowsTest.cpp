// The declared dialogs' row shapes and hooks: a check box over a channel
// row's caption, named channel texts, lists with a unit or kept hidden,
// typed channels, left-column numbers with their up-down text, right-column
// boxes, a hook that moves values before OK stores them, a sectioned
// dialog's button names, and the audio dialog's "Sound reduction" rules.
#include "FakeHost.h"
#include "engine/plugins/AudioSettings.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "widgets/plugins/DeclaredAudioDlg.h"
#include "widgets/plugins/DeclaredSettingsDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <utility>

namespace {

using namespace vqplugin;

// The record stores an item's index, not its text: choosing "10" stores 1 in the low four bits of
// word 0.
const SettingChoice kRowsWidths[] = {{"8", nullptr}, {"10", nullptr}};
const SettingChoice kRowsModes[] = {{"One", nullptr}, {"Four", nullptr}};
// Row order matters here, because SwappingDlg::adjustStored finds lineA, lineB and useB by their
// positions 0, 1 and 2. A row inserted before them would make the hook swap the wrong values.
const Setting kRowsSettings[] = {
    withTextName(channelSetting("lineA", "A", 0, 0), "textA"),
    channelSetting("lineB", "", 1, 1),
    checkSetting("useB", "B", flagBits(1), false, SettingSlot::RowCaption),
    withUnit(choiceSetting("width", "Width", wordBits(0, 0, 4), 0, kRowsWidths, 2), "Bits"),
    choiceSetting("hiddenMode", "Mode", wordBits(0, 4, 4), 0, kRowsModes, 2, SettingSlot::None),
    asChannelEntry(channelSetting("typed", "Typed", 2, 2), "typedUpDown"),
    withSpinText(numberSetting("bits", "Bits", wordBits(1, 0, 8), 16, 8, 32, nullptr, SettingSlot::Left), " ",
                 " Bits", 8),
    choiceSetting("alone", nullptr, wordBits(1, 8, 4), 0, kRowsModes, 2, SettingSlot::Left),
    checkSetting("rightBox", "Right", wordBits(1, 12, 1), false, SettingSlot::Right),
    checkSetting("ownBox", "Own", wordBits(1, 13, 1), false, SettingSlot::Own),
    rangeFromSetting(2, 0),
    rangeToSetting(2, 4),
};
const SettingsDeclaration kRows = {"Rows",
                                   kRowsSettings,
                                   int(std::size(kRowsSettings)),
                                   0,
                                   1,
                                   1u << 0 | 1u << 1 | 1u << 2,
                                   flagBits(0),
                                   1,
                                   {0, 1, 2, 3},
                                   "Channel"};

// Lines A and B trade places when B is in use.
class SwappingDlg : public DeclaredSettingsDlg {
public:
    explicit SwappingDlg(DecodeDataSetting* c) : DeclaredSettingsDlg(c, kRows) {}

protected:
    // Gets one value per row, in the order of kRowsSettings, and changes them before OK writes
    // them to the record. The widgets keep what the user entered: with useB checked, 5 in lineA
    // and 9 in lineB are stored as 9 for role 0 and 5 for role 1.
    void adjustStored(std::vector<int32_t>& values) const override {
        if (values[2])
            std::swap(values[0], values[1]);
    }
};

class DeclaredRows : public ::testing::Test {
protected:
    void SetUp() override {
        fakehost::initContext(&ctx, &m_abort);
        // 64 channels give the typed channel's up-down a maximum of 63 and leave room for "B3",
        // which is channel 35.
        ctx.channelCount = 64;
    }
    // Looks through all descendants by object name and type. A missing widget fails the test with
    // its name printed, and null is returned.
    template <class T> static T* child(QWidget* d, const char* name) {
        T* w = d->findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Row and column of `w` in the grid of its group box.
    static std::pair<int, int> gridPlace(QWidget* w) {
        // A parent without a grid layout leaves the cast null, and the result is then {-1, -1}.
        auto* grid = qobject_cast<QGridLayout*>(w->parentWidget()->layout());
        int row = -1, column = -1, rows = 0, columns = 0;
        if (grid)
            grid->getItemPosition(grid->indexOf(w), &row, &column, &rows, &columns);
        return {row, column};
    }
    DecodeDataSetting ctx;

private:
    // A member, so that the address given to initContext stays valid for the whole test.
    int32_t m_abort = 0;
};

TEST_F(DeclaredRows, RowShapesInTheirPlaces) {
    // The dialog shows what the record holds, so the defaults go in first. The 2 in "typed" and
    // the 16 in "bits" checked below come from them.
    writeDeclaredDefaults(kRows, &ctx);
    SwappingDlg d(&ctx);
    // The box stands over B's caption, made after it so that it takes the clicks.
    QCheckBox* useB = child<QCheckBox>(&d, "useB");
    EXPECT_EQ(gridPlace(useB), std::make_pair(gridPlace(child<QSpinBox>(&d, "lineB")).first, 0));
    const QList<QObject*> siblings = useB->parentWidget()->children();
    // Qt stacks later siblings above earlier ones, so a higher index in children() means lying on
    // top.
    EXPECT_GT(siblings.indexOf(useB), siblings.indexOf(child<QSpinBox>(&d, "lineB")));
    EXPECT_EQ(child<QLabel>(&d, "textA")->text(), " CH 0");
    EXPECT_NE(child<QLabel>(&d, "lineBLabel"), nullptr);
    // The unit after the list; the list not offered is made but hidden.
    auto* width = child<QComboBox>(&d, "width");
    auto* grid = qobject_cast<QGridLayout*>(width->parentWidget()->layout());
    const int row = gridPlace(width).first;
    // The unit stands in column 2 of the list's own row. This has to be an ASSERT, since the next
    // line dereferences the item.
    ASSERT_NE(grid->itemAtPosition(row, 2), nullptr);
    EXPECT_EQ(qobject_cast<QLabel*>(grid->itemAtPosition(row, 2)->widget())->text(), "Bits");
    // The dialog is not shown in this test, so isVisible() would be false for every list.
    // isHidden() is true just for a child that was hidden itself.
    EXPECT_TRUE(child<QComboBox>(&d, "hiddenMode")->isHidden());
    // The typed channel with its up-down; the number's text and step.
    EXPECT_EQ(child<QLineEdit>(&d, "typed")->text(), "2");
    EXPECT_EQ(child<QSpinBox>(&d, "typedUpDown")->maximum(), 63);
    auto* bits = child<QSpinBox>(&d, "bits");
    EXPECT_EQ(bits->text(), " 16 Bits");
    // The step is the last argument of withSpinText, so the arrows move through 8, 16, 24 and 32.
    EXPECT_EQ(bits->singleStep(), 8);
    // Left-column rows and the right column's box lie outside the "Channel" box.
    EXPECT_EQ(bits->parentWidget(), &d);
    EXPECT_EQ(child<QComboBox>(&d, "alone")->parentWidget(), &d);
    EXPECT_EQ(child<QCheckBox>(&d, "rightBox")->parentWidget(), &d);
    EXPECT_EQ(d.findChild<QCheckBox*>(QStringLiteral("ownBox")), nullptr) << "made by the dialog's own code";
}

TEST_F(DeclaredRows, OkStoresThroughTheHookAndTheTypedChannel) {
    writeDeclaredDefaults(kRows, &ctx);
    // Bits 4 to 7 hold the hidden mode, here 1, and bits 0 to 3 the width, here 0. Picking the
    // second width may change the low four bits alone, which gives 0x11.
    ctx.settingWords[0] = 0x10;  // a stored mode the list does not offer
    ctx.displayFlags = 1u << 12; // channels named by group letters
    {
        SwappingDlg d(&ctx);
        child<QSpinBox>(&d, "lineA")->setValue(5);
        child<QSpinBox>(&d, "lineB")->setValue(9);
        child<QCheckBox>(&d, "useB")->setChecked(true);
        // With group letters a channel is typed as a letter and a number within a group of 32, so
        // "B3" is 32 + 3 = 35.
        child<QLineEdit>(&d, "typed")->setText("B3");
        child<QComboBox>(&d, "width")->setCurrentIndex(1);
        child<QPushButton>(&d, "okButton")->click();
    }
    EXPECT_EQ(ctx.roleChannels[0], 9);
    EXPECT_EQ(ctx.roleChannels[1], 5);
    EXPECT_EQ(ctx.roleChannels[2], 35);
    // Bit 0 marks the settings as stored and bit 1 is useB, together 3.
    EXPECT_EQ(ctx.settingsFlags, 3);
    EXPECT_EQ(ctx.settingWords[0], 0x11) << "the hidden list keeps the stored mode";

    const DecodeDataSetting before = ctx;
    {
        SwappingDlg d(&ctx);
        EXPECT_EQ(child<QLineEdit>(&d, "typed")->text(), "B3");
        // An edit that OK would have stored, so that Cancel has something to discard.
        child<QSpinBox>(&d, "lineA")->setValue(1);
        child<QPushButton>(&d, "cancelButton")->click();
    }
    // Cancel may change dialogResult and nothing else. Comparing the whole record also catches a
    // write to a field that no other check names.
    DecodeDataSetting expected = before;
    expected.dialogResult = VQ_DIALOG_CANCELLED;
    EXPECT_EQ(memcmp(&ctx, &expected, sizeof ctx), 0);
}

TEST_F(DeclaredRows, SectionedButtonsTakeTheLayoutsSuffix) {
    const SectionLayout layout = {{"Parameters", "Color", "Range"},
                                  {4017, 4018, 4019},
                                  {0, 1, 2, 3},
                                  nullptr,
                                  nullptr,
                                  1,
                                  false,
                                  {nullptr, nullptr},
                                  nullptr,
                                  false,
                                  false,
                                  nullptr,
                                  0,
                                  "Button"};
    // The count 3 in the declaration below is written by hand and must follow the length of this
    // array.
    const Setting rows[] = {channelSetting("line", "Line", 0), rangeFromSetting(0, 0), rangeToSetting(0, 4)};
    const SettingsDeclaration tiny = {"Tiny", rows, 3, 0, 1, 1, flagBits(0), 1, {0, 1, 2, 3}, nullptr};
    DeclaredSectionDlg d(&ctx, tiny, layout, nullptr, "TinyDlg");
    for (const char* name : {"defaultButton", "okButton", "cancelButton"})
        EXPECT_NE(d.findChild<QPushButton*>(QLatin1String(name)), nullptr) << name;
}

// The audio rows: option word 2, waveform drawn, the channel count limited below 8.
const SettingChoice kAudioCounts[] = {{"1", nullptr}, {"2", nullptr}, {"3", nullptr},
                                      {"4", nullptr}, {"5", nullptr}, {"6", nullptr},
                                      {"7", nullptr}, {"8", nullptr}, {"Unlimit", nullptr}};
const Setting kAudioSettings[] = {
    audioClockSetting(),
    choiceSetting("channelCount", "Channel Count", wordBits(0, 12, 4), 1, kAudioCounts, 9, SettingSlot::Left),
    audioFullScaleSetting(2, SettingSlot::Left),
    audioWaveformSetting("Display the audio waveform", SettingSlot::Own),
    audioSaveWavSetting(),
    audioAlignSetting(2),
    audioPlaybackSetting(true),
    audioPlayLengthSetting(2),
    rangeFromSetting(0, 16),
    rangeToSetting(0, 20),
};
// 0xFF00 covers the high byte of settingsFlags, which OK leaves as it was: 0x0100 survives both
// stores in the test below.
const SettingsDeclaration kAudio = {"Audio",
                                    kAudioSettings,
                                    int(std::size(kAudioSettings)),
                                    0xFF00,
                                    1,
                                    1u << 0 | 1u << 2,
                                    flagBits(0),
                                    1,
                                    {0, 1, 2, 3},
                                    "Channel"};
// The braced numbers are row positions in kAudioSettings: 3, 6, 2, 4 and 5 are waveform, playback,
// fullScale, saveWav and align, the boxes that "Unlimit" disables. Moving or inserting a row there
// means renumbering here.
const AudioRows kAudioRows = {3, 4, 5, 6, 7, 3, 1, 8, {3, 6, 2, 4, 5}, 5, false};

// Three dialogs run in turn over one record, and the second starts from what the first stored, so
// the order of the blocks matters.
TEST_F(DeclaredRows, AudioGroupRules) {
    writeDeclaredDefaults(kAudio, &ctx);
    EXPECT_EQ(ctx.settingsFlags, 3) << "valid, playback on";
    // The playback length starts at bit 24. None of the three radio buttons stands for 3, so none
    // is checked when the dialog opens.
    ctx.settingWords[2] = int32_t(3u << 24 | 1u << 30); // an unknown playback length, align
    // Bit 0 marks stored settings and bit 2 is the waveform. Bit 1, playback, is clear, which is
    // why the radio buttons start disabled.
    ctx.settingsFlags = 0x0105;                         // a kept high byte, waveform
    {
        DeclaredAudioDlg d(&ctx, kAudio, kAudioRows);
        EXPECT_EQ(child<QGroupBox>(&d, "soundGroup")->title(), "Sound reduction");
        // The waveform row has the slot Own. DeclaredSettingsDlg makes no widget for such a row,
        // as "ownBox" shows above, while the audio dialog places the box in its sound group.
        EXPECT_EQ(child<QCheckBox>(&d, "waveform")->parentWidget(), child<QGroupBox>(&d, "soundGroup"));
        EXPECT_TRUE(child<QCheckBox>(&d, "waveform")->isChecked());
        EXPECT_TRUE(child<QCheckBox>(&d, "align")->isChecked());
        for (const char* r : {"playAll", "playFive", "playThree"}) {
            EXPECT_FALSE(child<QRadioButton>(&d, r)->isChecked()) << r;
            EXPECT_FALSE(child<QRadioButton>(&d, r)->isEnabled()) << r << ": playback is off";
        }
        child<QCheckBox>(&d, "playback")->setChecked(true);
        EXPECT_TRUE(child<QRadioButton>(&d, "playFive")->isEnabled());
        // click() does nothing on a disabled button, so playback has to be switched on first.
        child<QRadioButton>(&d, "playThree")->click();
        child<QPushButton>(&d, "okButton")->click();
    }
    // 0x0105 with the playback bit 0x0002 added. In word 2 the length goes from 3 to 2 while the
    // align bit 30 stays.
    EXPECT_EQ(ctx.settingsFlags, 0x0107);
    EXPECT_EQ(uint32_t(ctx.settingWords[2]), 2u << 24 | 1u << 30);
    EXPECT_NE(ctx.displayFlags & VQ_DISPLAY_PLUGIN_DRAWS, 0u);

    {
        // No channel limit: the limited rows disabled and not stored.
        DeclaredAudioDlg d(&ctx, kAudio, kAudioRows);
        // Item 8 is "Unlimit". The disabled boxes are stored as clear instead of keeping their old
        // bits: 0x0107 loses playback and waveform and becomes 0x0101, and word 2 loses align. The
        // playback length is not among those rows and stays 2.
        child<QComboBox>(&d, "channelCount")->setCurrentIndex(8);
        for (const char* b : {"waveform", "playback", "fullScale", "saveWav", "align"})
            EXPECT_FALSE(child<QCheckBox>(&d, b)->isEnabled()) << b;
        child<QPushButton>(&d, "okButton")->click();
    }
    EXPECT_EQ(ctx.settingsFlags, 0x0101);
    EXPECT_EQ(uint32_t(ctx.settingWords[2]), 2u << 24);
    EXPECT_EQ(ctx.displayFlags & VQ_DISPLAY_PLUGIN_DRAWS, 0u);

    // A host that saves no audio: the WAV and waveform boxes cleared and hidden.
    ctx.displayFlags |= 0x2000u;
    // The waveform bit is set in the record, so an unchecked box below shows that the dialog
    // cleared it.
    ctx.settingsFlags = 0x000D;
    DeclaredAudioDlg d(&ctx, kAudio, kAudioRows);
    for (const char* b : {"waveform", "saveWav"}) {
        EXPECT_TRUE(child<QCheckBox>(&d, b)->isHidden()) << b;
        EXPECT_FALSE(child<QCheckBox>(&d, b)->isChecked()) << b;
    }
}

} // namespace

// The codec SSI settings dialog through ConfigDialog, driven offscreen: the
// channel edits' texts, limits and read-back, Default, stored and never-stored
// settings, and every way of leaving it without OK.
#include "plugins/codec_ssi/VkCODEC_SSI.h"
#include "tests/plugins/PluginDialogKit.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>

#include <functional>
#include <utility>

namespace {

using namespace codec_ssi;

class CodecSsiDialog : public sxatest::PluginDialogKit {
protected:
    void SetUp() override { load("VqCODEC_SSI64"); }
};

// One round through the dialog: the record as it stands before opening, the texts the edits must
// show, an optional action by the user and the channels the record must hold after OK.
struct SsiDialogCase {
    const char* name;
    int channels;
    uint32_t displayFlags;
    int32_t stored[2];  // role channels in the record
    uint32_t rangeWord; // 0x1000000 marks settings the dialog stored
    const char* shown[2];
    std::function<void(QDialog*)> act; // before OK
    int32_t kept[2];
};

} // namespace

// Runs a full open, edit and OK cycle for each case, so that the way from channel number to text
// and the way back are tested as a pair.
TEST_F(CodecSsiDialog, ChannelTextsLimitsAndReadBack) {
    // A group letter stands for 32 channels: 40 is 32 + 8 and shows as B8, and a typed b12 reads
    // back as 32 + 12 = 44. Display flags 0x1800 start the letters at B, so channel 8 is B8 there.
    // The range word 0x130000 lacks the 0x1000000 mark, so the stored 4 and 9 are ignored and 0
    // and 1 appear. Typing 40 into a 16-channel capture ends at its last channel, 15.
    const SsiDialogCase cases[] = {
        {"plain numbers", 16, 0, {4, 9}, kDefaultRange, {"4", "9"}, nullptr, {4, 9}},
        {"the DSO flag keeps plain numbers", 16, 0x100, {4, 9}, kDefaultRange, {"4", "9"}, nullptr, {4, 9}},
        {"group letters", 64, 0x1000, {40, 3}, kDefaultRange, {"B8", "A3"}, nullptr, {40, 3}},
        {"letters from B", 32, 0x1800, {8, 0}, kDefaultRange, {"B8", "B0"}, nullptr, {8, 0}},
        {"never stored: the defaults", 16, 0, {4, 9}, 0x130000, {"0", "1"}, nullptr, {0, 1}},
        {"a typed channel past the capture's last",
         16,
         0,
         {4, 9},
         kDefaultRange,
         {"4", "9"},
         [](QDialog* d) { d->findChild<QLineEdit*>("role0")->setText("40"); },
         {15, 9}},
        {"a typed group and index",
         64,
         0x1000,
         {0, 1},
         kDefaultRange,
         {"A0", "A1"},
         [](QDialog* d) { d->findChild<QLineEdit*>("role1")->setText("b12"); },
         {0, 44}},
        {"the up-down steps and rewrites its edit",
         16,
         0,
         {4, 9},
         kDefaultRange,
         {"4", "9"},
         [](QDialog* d) {
             // Stepping from 9 gives 10 in the edit at once; three steps down then leave 7, the
             // value that OK stores.
             auto* spin = d->findChild<QSpinBox*>("roleSpin1");
             spin->stepBy(1);
             EXPECT_EQ(d->findChild<QLineEdit*>("role1")->text(), "10");
             spin->stepBy(-3);
         },
         {4, 7}},
    };
    for (const SsiDialogCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The record is filled before run, because the dialog takes its texts and limits from it.
        ctx.channelCount = c.channels;
        ctx.displayFlags = c.displayFlags;
        ctx.roleChannels[0] = c.stored[0];
        ctx.roleChannels[1] = c.stored[1];
        ctx.settingWords[kWordRange] = int32_t(c.rangeWord);
        run([&](QDialog* d) {
            EXPECT_EQ(d->windowTitle(), "CODEC_SSI Settings");
            EXPECT_TRUE(paintsRuleAboveButtons(d));
            for (int r = 0; r < 2; ++r) {
                auto* spin = child<QSpinBox>(d, r ? "roleSpin1" : "roleSpin0");
                EXPECT_EQ(spin->minimum(), 0);
                // The limit follows the capture's channel count, not a fixed maximum: 15 for 16
                // channels.
                EXPECT_EQ(spin->maximum(), c.channels - 1);
                EXPECT_EQ(child<QLineEdit>(d, r ? "role1" : "role0")->text(), c.shown[r]);
            }
            if (c.act)
                c.act(d);
            // Leaving an edit tidies it: what stays names the same channel.
            auto* edit = child<QLineEdit>(d, "role0");
            // Focus goes into the edit and out again to trigger its leave handling before OK reads
            // the value.
            edit->setFocus();
            child<QPushButton>(d, "okButton")->setFocus();
            child<QPushButton>(d, "okButton")->click();
        });
        EXPECT_EQ(ctx.dialogResult, VQ_DIALOG_ACCEPTED);
        EXPECT_EQ(ctx.roleChannels[0], c.kept[0]);
        EXPECT_EQ(ctx.roleChannels[1], c.kept[1]);
        EXPECT_EQ(ctx.roleCount, 2);
        // OK sets the flags to the same value in all cases, whatever the record's range word said
        // before.
        EXPECT_EQ(ctx.settingsFlags, 0x2001);
    }
}

TEST_F(CodecSsiDialog, DefaultStoredWordsAndLeavingWithoutOk) {
    // Stored: Start cursor A, End cursor C, and its own colours.
    ctx.roleChannels[0] = 3;
    ctx.roleChannels[1] = 5;
    ctx.settingsFlags = 0x2001;
    // Start is the nibble at bit 16 and End the one at bit 20: 0x1420000 holds 2 and 4 beside the
    // stored mark 0x1000000, and the combo indexes below match them.
    ctx.settingWords[kWordRange] = int32_t(0x1420000);
    ctx.settingWords[kWordZero] = 7;
    ctx.settingWords[kWordColour] = int32_t(0xABCDEF);
    // A full copy of the record, to prove after each way out that nothing leaked into it.
    const DecodeDataSetting stored = ctx;
    const std::pair<const char*, std::function<void(QDialog*)>> leaving[] = {
        {"Cancel", [](QDialog* d) { child<QPushButton>(d, "cancelButton")->click(); }},
        {"the close box", [](QDialog* d) { d->close(); }},
        {"Escape",
         [](QDialog* d) {
             QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(d, &escape);
         }},
    };
    for (const auto& way : leaving) {
        SCOPED_TRACE(way.first);
        // Cleared so that a result left by the previous round cannot pass for this one's.
        ctx.dialogResult = 0;
        run([&](QDialog* d) {
            EXPECT_EQ(child<QComboBox>(d, "rangeFrom")->currentIndex(), 2);
            EXPECT_EQ(child<QComboBox>(d, "rangeTo")->currentIndex(), 4);
            // Listed from the highest nibble of the colour word down, so 0xABCDEF gives Sync 0xA,
            // Read 0xB and so on to Data 0xF.
            const char* const pickers[6] = {"colourSync",    "colourRead", "colourWrite",
                                            "colourAddress", "colourZ",    "colourData"};
            for (int i = 0; i < 6; ++i)
                EXPECT_EQ(child<QComboBox>(d, pickers[i])->currentIndex(), 0xA + i) << pickers[i];
            // Default is pressed first, so the widgets differ from the record when the dialog is
            // left; the record must still keep the stored values.
            child<QPushButton>(d, "defaultButton")->click();
            way.second(d);
        });
        EXPECT_EQ(ctx.dialogResult, VQ_DIALOG_CANCELLED);
        EXPECT_TRUE(settingsAsIn(stored));
    }

    run([&](QDialog* d) {
        child<QPushButton>(d, "defaultButton")->click();
        EXPECT_EQ(child<QLineEdit>(d, "role0")->text(), "0");
        EXPECT_EQ(child<QSpinBox>(d, "roleSpin1")->value(), 1);
        child<QPushButton>(d, "okButton")->click();
    });
    EXPECT_EQ(ctx.dialogResult, VQ_DIALOG_ACCEPTED);
    // Default takes both range nibbles back to 0 and keeps the mark, so the settings still count
    // as stored.
    EXPECT_EQ(word(kWordRange), 0x1000000u);
    EXPECT_EQ(word(kWordZero), 0u);
    // Sync 8, Read 1, Write 2, Address 3, Z 6 and Data 5, again from the highest nibble down.
    EXPECT_EQ(word(kWordColour), 0x812365u);
    EXPECT_EQ(ctx.roleChannels[0], 0);
    EXPECT_EQ(ctx.roleChannels[1], 1);
    EXPECT_EQ(ctx.settingsFlags, 0x2001);

    // Start and End land in their nibbles.
    run([&](QDialog* d) {
        child<QComboBox>(d, "rangeFrom")->setCurrentIndex(1);
        child<QComboBox>(d, "rangeTo")->setCurrentIndex(6);
        child<QPushButton>(d, "okButton")->click();
    });
    // 0x1000000 with 1 at bit 16 and 6 at bit 20.
    EXPECT_EQ(word(kWordRange), 0x1610000u);

    // DefaultSettings keeps the decoder's routine and leaves the flags.
    ctx.settingsFlags = 0;
    ctx.roleChannels[0] = 9;
    ASSERT_EQ(fn<PFN_DefaultSettings>("DefaultSettings")(&ctx), 1);
    EXPECT_EQ(word(kWordRange), kDefaultRange);
    EXPECT_EQ(word(kWordColour), kDefaultColours);
    EXPECT_EQ(ctx.roleChannels[0], 0);
    EXPECT_EQ(ctx.settingsFlags, 0);
}

TEST_F(CodecSsiDialog, TextsInTheHostsLanguage) {
    // A default-constructed QLocale takes on the current default, so this keeps the locale to
    // restore at the end.
    const QLocale before;
    for (const auto& l :
         {std::make_pair(QLocale(QLocale::Chinese, QLocale::Taiwan), "CODEC_SSI 設定"),
          std::make_pair(QLocale(QLocale::Chinese, QLocale::China), "CODEC_SSI 设置"),
          std::make_pair(QLocale(QLocale::English, QLocale::UnitedStates), "CODEC_SSI Settings")}) {
        // Set before run, as the dialog picks its texts when it is built.
        QLocale::setDefault(l.first);
        run([&](QDialog* d) {
            EXPECT_EQ(d->windowTitle(), QString::fromUtf8(l.second));
            d->reject();
        });
    }
    // The default locale is process-wide; left changed, it would alter the texts that later tests
    // compare.
    QLocale::setDefault(before);
}

// A settings declaration over the second-generation parameter block and the
// dialog built from it: the block's fields written as on the record with the
// rest of the block untouched, stored values outside a control's range shown
// the way the plug-in asks, and only OK storing.
#include "engine/plugins/DeclaredParams.h"
#include "engine/plugins/DecodeParams.h"
#include "widgets/plugins/CColorPicker.h"
#include "widgets/plugins/DeclaredGen2Dlg.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <cstring>
#include <iterator>

namespace {

using vqplugin::wordBits;

// Runs one declaration both without a dialog, through loadDeclaredDefaults, and with one, through
// DeclaredGen2Dlg. Each test starts from freshBlock, whose fill pattern makes stray writes and
// stray reads visible. The dialog's controls are reached by row index, except for the channel,
// colour and range controls, which have accessors of their own. Clicking a button is enough to
// finish a dialog, so none is run modally, and the block is then checked field by field.
const vqplugin::SettingChoice kModes[] = {{"Slow", nullptr}, {"Mid", nullptr}, {"Fast", nullptr}};
const vqplugin::SettingChoice kWidths[] = {{"4", nullptr}, {"8", nullptr}};

// The row order matters: control(2), control(3) and control(4) in the tests are mode, rate and
// width. Word 0 is shared by the range ends in bits 0-3 and 4-7, mode in bits 8-11 and a fixed
// zero in bits 16-31. The last two rows differ in who writes them, the defaults or the dialog.
const vqplugin::Setting kGen2Rows[] = {
    vqplugin::channelSetting("channel", "Channel", 0, 2),
    vqplugin::colourSetting("colour0", "Data", 1, 0, 0x7),
    vqplugin::choiceSetting("mode", "Mode", wordBits(0, 8, 4), 2, kModes, 3),
    vqplugin::numberSetting("rate", "Rate", wordBits(3), 500, 0, 1000, "bps"),
    vqplugin::numberChoices(vqplugin::numberSetting("width", "Width", wordBits(4, 0, 6), 8, 0, 63, "bits"),
                            kWidths, 2),
    vqplugin::rangeFromSetting(0, 0),
    vqplugin::rangeToSetting(0, 4),
    vqplugin::fixedSetting(wordBits(0, 16, 16), 0, vqplugin::kWrittenByDefaults),
    vqplugin::fixedSetting(vqplugin::flagBits(0, 16), 1, vqplugin::kWrittenByDialog),
};
const vqplugin::SettingsDeclaration kGen2Declaration = {
    "Test Settings",       kGen2Rows, int(std::size(kGen2Rows)), 0xFFFF,   0, 0,
    vqplugin::flagBits(0), 1,     {0, 1, 2, 3},          "Channel"};

// Gives a block with nothing marked as stored. The setting words still hold the fill, so a test
// that sets settingsFlags to 1 loads the defaults first to have known values.
vqplugin::DecodeParams freshBlock() {
    vqplugin::DecodeParams b;
    memset(&b, 0x5A, sizeof b); // what the defaults must not touch shows
    b.size = vqplugin::kDecodeParamsSize;
    b.channelCount = 8;
    b.settingsFlags = 0;
    b.dialogAccepted = 0;
    return b;
}

TEST(DeclaredParams, DefaultsWriteTheFieldsAndLeaveTheRestOfTheBlock) {
    vqplugin::DecodeParams b = freshBlock();
    const vqplugin::DecodeParams before = b;
    vqplugin::loadDeclaredDefaults(kGen2Declaration, &b);
    EXPECT_EQ(b.roles[0], 2);
    // The fill leaves 0x5A5A5A5A in word 0. The range ends become 0, mode becomes 2 and the upper
    // half 0, while bits 12-15 keep their 5, giving 0x5200.
    EXPECT_EQ(uint32_t(b.settingWords[0]), (5u << 12) | (2u << 8)); // bits 12-15 no setting's
    EXPECT_EQ(uint32_t(b.settingWords[1]) & 0xF, 7u);
    EXPECT_EQ(b.settingWords[3], 500);
    EXPECT_EQ(uint32_t(b.settingWords[4]) & 0x3F, 8u);
    EXPECT_EQ(b.settingsFlags, 0); // the dialog's fixed flags are not the defaults'
    EXPECT_EQ(b.dialogAccepted, 0);
    EXPECT_EQ(memcmp(b.positions, before.positions, sizeof b.positions), 0);
    EXPECT_EQ(b.roles[1], before.roles[1]);
    EXPECT_EQ(b.settingWords[5], before.settingWords[5]);
    EXPECT_EQ(b.sampleRate, before.sampleRate);
}

// The mode field holds 0 to 15 but its list has three entries, and width holds 0 to 63 but lists
// only 4 and 8. So 9 and 5 fit the block yet match no entry, and the group's last member decides
// whether an unknown mode shows the first entry or the default, 2.
TEST(DeclaredGen2Dialog, StoredValuesOutsideTheControlsAreShownAsAsked) {
    struct Case {
        const char* name;
        bool unknownShowsDefault;
        uint32_t mode;
        int32_t rate, width;
        int shownMode;
        const char* shownWidth;
    } cases[] = {
        {"in range", false, 1, 700, 4, 1, "4"},
        {"choice past the list: first", false, 9, 700, 8, 0, "8"},
        {"choice past the list: default", true, 9, 700, 8, 2, "8"},
        {"number not in its list: first", false, 0, 700, 5, 0, "4"},
    };
    for (const Case& c : cases) {
        vqplugin::DecodeParams b = freshBlock();
        vqplugin::loadDeclaredDefaults(kGen2Declaration, &b);
        b.settingsFlags = 1;
        // Assigning the whole word also sets both range ends to 0.
        b.settingWords[0] = int32_t(c.mode << 8);
        b.settingWords[3] = c.rate;
        b.settingWords[4] = c.width;
        const Gen2Groups groups = {{"Startup", nullptr, nullptr}, {2, 0, 0}, c.unknownShowsDefault};
        DeclaredGen2Dlg dlg(&b, kGen2Declaration, groups, nullptr);
        // The casts are unchecked, so each index must belong to a row whose control has that type.
        EXPECT_EQ(static_cast<QComboBox*>(dlg.control(2))->currentIndex(), c.shownMode) << c.name;
        EXPECT_EQ(static_cast<QLineEdit*>(dlg.control(3))->text(), QString::number(c.rate)) << c.name;
        EXPECT_EQ(static_cast<QComboBox*>(dlg.control(4))->currentText(), QLatin1String(c.shownWidth))
            << c.name;
    }
}

TEST(DeclaredGen2Dialog, OkStoresTheControlsAndCancelLeavesTheBlock) {
    const Gen2Groups groups = {{"Startup", nullptr, nullptr}, {2, 0, 0}, false};
    vqplugin::DecodeParams b = freshBlock();
    vqplugin::loadDeclaredDefaults(kGen2Declaration, &b);
    b.settingsFlags = 1;
    b.dialogAccepted = 1;
    {
        const vqplugin::DecodeParams before = b;
        DeclaredGen2Dlg dlg(&b, kGen2Declaration, groups, nullptr);
        static_cast<QComboBox*>(dlg.control(2))->setCurrentIndex(0);
        dlg.findChild<QPushButton*>(QStringLiteral("cancel"))->click();
        // The block held 1 here before the dialog opened, so restoring it leaves only unwanted
        // writes for memcmp to find.
        b.dialogAccepted = 1; // Cancel says so in the result only
        EXPECT_EQ(memcmp(&b, &before, sizeof b), 0);
    }
    // Text is trimmed and then held to the row's 0 to 1000: 5000 becomes 1000 and -3 becomes 0.
    // Text without a number stores 0, not the default of 500.
    struct Entry {
        const char* text;
        int32_t stored;
    } entries[] = {{"250", 250}, {" 900 ", 900}, {"5000", 1000}, {"-3", 0}, {"fast", 0}};
    // The block is carried from one entry to the next, so each pass sets every control whose field
    // is checked.
    for (const Entry& e : entries) {
        DeclaredGen2Dlg dlg(&b, kGen2Declaration, groups, nullptr);
        dlg.channelSpin()->setValue(5);
        static_cast<QComboBox*>(dlg.control(2))->setCurrentIndex(1);
        static_cast<QLineEdit*>(dlg.control(3))->setText(QLatin1String(e.text));
        static_cast<QComboBox*>(dlg.control(4))->setCurrentIndex(0);
        dlg.colourPicker(0)->setCurrentIndex(11);
        dlg.rangeTo()->setCurrentIndex(3);
        dlg.findChild<QPushButton*>(QStringLiteral("ok"))->click();
        EXPECT_EQ(b.settingWords[3], e.stored) << e.text;
        EXPECT_EQ(b.roles[0], 5);
        // Mode 1 at bit 8 and range end 3 at bit 4 give 0x130; the range start stays 0.
        EXPECT_EQ(uint32_t(b.settingWords[0]) & 0xFFF, (1u << 8) | (3u << 4));
        EXPECT_EQ(uint32_t(b.settingWords[1]) & 0xF, 11u);
        // A number with choices stores the number itself, so the first entry gives 4, whereas mode
        // stores its index.
        EXPECT_EQ(uint32_t(b.settingWords[4]) & 0x3F, 4u);
        EXPECT_EQ(b.settingsFlags, 1);
    }
}

TEST(DeclaredGen2Dialog, AFreshBlockOpensOnTheDefaults) {
    vqplugin::DecodeParams b = freshBlock();
    // Mode 0 would read as Slow, so seeing Fast proves that the default was shown and not the
    // word. The other fields still hold the fill.
    b.settingWords[0] = 0;
    const Gen2Groups groups = {{"Startup", nullptr, nullptr}, {2, 0, 0}, false};
    DeclaredGen2Dlg dlg(&b, kGen2Declaration, groups, nullptr);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Test Settings"));
    EXPECT_EQ(dlg.channelSpin()->value(), 2);
    EXPECT_EQ(static_cast<QComboBox*>(dlg.control(2))->currentText(), QStringLiteral("Fast"));
    EXPECT_EQ(static_cast<QLineEdit*>(dlg.control(3))->text(), QStringLiteral("500"));
    EXPECT_EQ(static_cast<QComboBox*>(dlg.control(4))->currentText(), QStringLiteral("8"));
    EXPECT_EQ(dlg.colourPicker(0)->currentIndex(), 7);
    EXPECT_EQ(dlg.control(0), nullptr); // the frame's channel
}

} // namespace

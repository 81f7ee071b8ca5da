// "PS/2 Settings" through its object: the dialog's defaults beside the
// decode's, the words OK writes, the radio buttons' effect and Cancel.
#include "plugins/ps2/PS2Analysis.h"
#include "plugins/ps2/PS2Dlg.h"
#include "tests/engine/plugins/FakeHost.h"
#include "widgets/plugins/CColorPicker.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <functional>

namespace {

DecodeDataSetting ps2DialogContext() {
    DecodeDataSetting ctx;
    // Static, because the context is returned by value while initContext is given the word's
    // address: a local would be gone by the time a test uses the context.
    static int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    // The tests choose channels up to 7, which lie below this count.
    ctx.channelCount = 16;
    return ctx;
}

} // namespace

TEST(Ps2Dialog, DefaultsBesideTheDecodes) {
    DecodeDataSetting ctx = ps2DialogContext();
    ps2dec::writeDefaults(&ctx);
    ASSERT_EQ(ctx.settingsFlags, 0xA000); // not yet valid: the dialog opens on its own defaults
    PS2Dlg dlg(&ctx);
    EXPECT_EQ(dlg.clockChannel()->value(), 0);
    EXPECT_EQ(dlg.dataChannel()->value(), 1);
    EXPECT_EQ(dlg.deviceColour()->currentIndex(), 6);
    EXPECT_EQ(dlg.hostColour()->currentIndex(), 4);
    EXPECT_TRUE(dlg.other()->isChecked());
    EXPECT_FALSE(dlg.keyboard()->isChecked() || dlg.mouse()->isChecked());
    // The text "2" is the entry at index 1; the options word stores the index, not the number
    // shown.
    EXPECT_EQ(dlg.scanCodeSet()->currentText(), "2");
    EXPECT_EQ(dlg.mouseType()->currentText(), "Standard PS/2 Mouse");
    EXPECT_EQ(dlg.from()->currentText(), "Buffer Head");
    EXPECT_EQ(dlg.to()->currentText(), "Buffer Tail");
    // The B is the full-width character, so the plain letter would not match.
    EXPECT_EQ(dlg.to()->itemText(3), QString::fromUtf8("CursorＢ"));
    EXPECT_FALSE(dlg.exportMatlab()->isChecked());
    // The Matlab box goes with the "other" choice, while the two lists below belong to keyboard
    // and mouse and start disabled.
    EXPECT_TRUE(dlg.exportMatlab()->isEnabled());
    EXPECT_FALSE(dlg.scanCodeSet()->isEnabled());
    EXPECT_FALSE(dlg.mouseType()->isEnabled());
    EXPECT_FALSE(dlg.clockLabel()->text().isEmpty());
}

TEST(Ps2Dialog, OkWritesTheCurrentLayout) {
    DecodeDataSetting ctx = ps2DialogContext();
    ps2dec::writeDefaults(&ctx);
    const struct {
        const char* name;
        std::function<void(PS2Dlg&)> choose;
        // From the low nibble up, the word holds the host colour, device colour, from and to.
        // Above them come bits 16 to 18 for keyboard, mouse or other, bit 19 for Matlab, bits 20
        // and 21 for the scan code set and two bits for the mouse type. 0x523253 is thus host 3,
        // device 5, from 2, to 3, mouse, set index 1, type 1.
        uint32_t words;
    } kChoices[] = {
        {"mouse, scroll wheel, cursors A to B, colours 3 and 5",
         [](PS2Dlg& d) {
             d.mouse()->click();
             d.mouseType()->setCurrentIndex(1);
             d.scanCodeSet()->setCurrentIndex(1);
             d.from()->setCurrentIndex(2);
             d.to()->setCurrentIndex(3);
             d.hostColour()->setCurrentIndex(3);
             d.deviceColour()->setCurrentIndex(5);
         },
         0x523253u},
        {"keyboard, set 3",
         [](PS2Dlg& d) {
             d.keyboard()->click();
             d.scanCodeSet()->setCurrentIndex(2);
         },
         0x210046u},
        {"other with the Matlab file", [](PS2Dlg& d) { d.exportMatlab()->setChecked(true); }, 0x1C0046u},
    };
    for (const auto& c : kChoices) {
        SCOPED_TRACE(c.name);
        // Without bit 0 the dialog ignores the stored words, so each case starts from the defaults
        // and not from what the case before it accepted.
        ctx.settingsFlags = 0xA000;
        // A value other than zero makes it visible that OK clears this word.
        ctx.settingWords[1] = 0x77;
        ctx.dialogResult = 0;
        PS2Dlg dlg(&ctx);
        // The two colours swap their defaults of 6 and 4, so an untouched default would show in
        // the low byte. This comes before choose, which may override it.
        dlg.deviceColour()->setCurrentIndex(4);
        dlg.hostColour()->setCurrentIndex(6);
        dlg.dataChannel()->setValue(7);
        c.choose(dlg);
        dlg.accept();
        EXPECT_EQ(ctx.settingsFlags, 0xA001);
        EXPECT_EQ(uint32_t(ctx.settingWords[0]), c.words);
        EXPECT_EQ(ctx.settingWords[1], 0);
        EXPECT_EQ(ctx.roleChannels[1], 7);
        EXPECT_EQ(ctx.dialogResult, VQ_DIALOG_ACCEPTED);

        // The stored words open the dialog as they were chosen.
        PS2Dlg again(&ctx);
        // Accepting without a change must give the same word again, which fails if reading and
        // writing disagree on any bit.
        again.accept();
        EXPECT_EQ(uint32_t(ctx.settingWords[0]), c.words);
    }
}

TEST(Ps2Dialog, RadiosEnableTheirSettings) {
    DecodeDataSetting ctx = ps2DialogContext();
    ps2dec::writeDefaults(&ctx);
    PS2Dlg dlg(&ctx);
    // Checked while "other" is still chosen, so the test can see that choosing the keyboard both
    // disables the box and clears it.
    dlg.exportMatlab()->setChecked(true);
    dlg.keyboard()->click();
    EXPECT_TRUE(dlg.scanCodeSet()->isEnabled());
    EXPECT_FALSE(dlg.mouseType()->isEnabled());
    EXPECT_FALSE(dlg.exportMatlab()->isEnabled());
    EXPECT_FALSE(dlg.exportMatlab()->isChecked());
    dlg.mouse()->click();
    EXPECT_FALSE(dlg.scanCodeSet()->isEnabled());
    EXPECT_TRUE(dlg.mouseType()->isEnabled());
    dlg.other()->click();
    EXPECT_FALSE(dlg.scanCodeSet()->isEnabled() || dlg.mouseType()->isEnabled());
    EXPECT_TRUE(dlg.exportMatlab()->isEnabled());
}

TEST(Ps2Dialog, CancelStoresNothing) {
    DecodeDataSetting ctx = ps2DialogContext();
    ps2dec::writeDefaults(&ctx);
    // A copy taken before the dialog exists, so changes made on opening would be noticed as well
    // as those made on closing.
    const DecodeDataSetting before = ctx;
    PS2Dlg dlg(&ctx);
    dlg.keyboard()->click();
    dlg.clockChannel()->setValue(5);
    dlg.reject();
    EXPECT_EQ(ctx.dialogResult, VQ_DIALOG_CANCELLED);
    EXPECT_EQ(ctx.settingsFlags, before.settingsFlags);
    EXPECT_EQ(ctx.settingWords[0], before.settingWords[0]);
    EXPECT_EQ(ctx.roleChannels[0], before.roleChannels[0]);
}

TEST(Ps2Dialog, OpensEachStoredLayout) {
    const struct {
        const char* name;
        uint16_t flags;
        // The older layouts store the colour pair the other way round, with the device in the low
        // nibble: 0x64 in the first layout means host 6 and device 4 and is stored as 0x46.
        uint32_t w0, w1, w2;
        int from, to, host, device;
        bool matlab;
        // With -1 bits 16 to 18 are all clear, and OK must keep them so rather than choose a
        // device.
        int radio; // 0 keyboard, 1 mouse, 2 other, -1 none
        // Older layouts have no place for the device or the scan code set, so they gain "other"
        // and set index 1: 0x14, or 0x1C with Matlab.
        uint32_t stored; // the options word OK writes
    } kCases[] = {
        {"first layout: range in words 0 and 1, colours in word 2, Matlab in the flags", 0x0005, 2, 3, 0x64, 2, 3,
         6, 4, true, 2, 0x1C3246u},
        {"second layout: range and colours in word 1, Matlab in word 0", 0x8001, 0x2, 0x2146, 0, 1, 2, 4, 6, true,
         2, 0x1C2164u},
        {"current layout naming no device: none chosen, none stored", 0xA001, 0x3046, 0, 0, 0, 3, 6, 4, false, -1,
         0x3046u},
        {"unknown layout: the dialog's defaults", 0x5001, 0x10046, 0x77, 0x9, 0, 0, 4, 6, false, 2, 0x140064u},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        DecodeDataSetting ctx = ps2DialogContext();
        ctx.settingsFlags = c.flags;
        ctx.settingWords[0] = int32_t(c.w0);
        ctx.settingWords[1] = int32_t(c.w1);
        ctx.settingWords[2] = int32_t(c.w2);
        PS2Dlg dlg(&ctx);
        EXPECT_EQ(dlg.from()->currentIndex(), c.from);
        EXPECT_EQ(dlg.to()->currentIndex(), c.to);
        EXPECT_EQ(dlg.hostColour()->currentIndex(), c.host);
        EXPECT_EQ(dlg.deviceColour()->currentIndex(), c.device);
        EXPECT_EQ(dlg.exportMatlab()->isChecked(), c.matlab);
        QRadioButton* const radios[3] = {dlg.keyboard(), dlg.mouse(), dlg.other()};
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(radios[i]->isChecked(), i == c.radio) << i;
        dlg.accept();
        EXPECT_EQ(ctx.settingsFlags, 0xA001);
        EXPECT_EQ(uint32_t(ctx.settingWords[0]), c.stored);
        EXPECT_EQ(ctx.settingWords[1], 0);
        EXPECT_EQ(uint32_t(ctx.settingWords[2]), c.w2); // the older layouts' word stays
    }
}

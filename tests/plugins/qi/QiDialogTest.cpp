// "QI Parameter Settings" through its object: the defaults shown for a
// record without valid settings, a stored record shown, OK writing every
// word, Default storing nothing, Cancel none.
#include "QiKit.h"
#include "plugins/qi/VkQi.h"
#include "plugins/qi/cVqQIDlg.h"
#include "widgets/plugins/CColorPicker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSpinBox>
#include <gtest/gtest.h>

using namespace qi;

namespace {

// The lookup needs both the object name and the widget type to match, so renaming a control of the
// dialog or changing its class fails here with the name in the message.
template <class T> T* qiChild(QWidget* d, const char* name) {
    T* w = d->findChild<T*>(QLatin1String(name));
    EXPECT_TRUE(w) << name;
    return w;
}

// The order is that of the nibbles in the colour word, lowest first, so picker i shows (word >> 4
// * i) & 15.
const char* const kQiPickerNames[7] = {"colourPreamble", "colourHead",   "colourMessage", "colourCheckSum",
                                       "colourStart",    "colourParity", "colourStop"};

} // namespace

TEST(QiDialog, DefaultsStoredAndOk) {
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    ctx.channelCount = 16;
    // With bit 0 of settingsFlags clear the record counts as unset: the colour word below, 15 in
    // the nibble of every picker, must not reach the pickers.
    ctx.settingsFlags = 0;
    ctx.settingWords[kWordColours] = int32_t(0x0FFFFFFFu);
    {
        cVqQIDlg d(&ctx);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("QI Parameter Settings"));
        // No picker starts at 4: the default word 0x07653210 gives start, parity and stop the
        // values 5, 6 and 7.
        const int defaults[7] = {0, 1, 2, 3, 5, 6, 7};
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(qiChild<QComboBox>(&d, kQiPickerNames[i])->currentIndex(), defaults[i]) << i;
        EXPECT_FALSE(qiChild<QCheckBox>(&d, "advancedDecode")->isChecked());
        QComboBox* to = qiChild<QComboBox>(&d, "rangeTo");
        EXPECT_EQ(to->itemText(0), QStringLiteral("Buffer End"));
        EXPECT_EQ(to->count(), 7);
        d.reject();
        EXPECT_EQ(ctx.settingsFlags, 0);
        EXPECT_EQ(ctx.dialogResult, VQ_DIALOG_CANCELLED);
    }
    ctx.settingsFlags = 1;
    ctx.roleChannels[0] = 5;
    // Preamble is the lowest nibble, A or 10; stop is the seventh, 1. In the range word 0x32 From
    // is the low nibble, 2, and To the next one, 3.
    ctx.settingWords[kWordColours] = int32_t(0x0123456Au);
    ctx.settingWords[kWordRange] = 0x32;
    ctx.settingWords[kWordOptions] = 1;
    cVqQIDlg d(&ctx);
    QSpinBox* channel = qiChild<QSpinBox>(&d, "channel");
    EXPECT_EQ(channel->value(), 5);
    EXPECT_EQ(channel->maximum(), 15);
    EXPECT_EQ(qiChild<QLabel>(&d, "channelLabel")->text().trimmed(), QStringLiteral("CH 5"));
    EXPECT_EQ(qiChild<QComboBox>(&d, "colourPreamble")->currentIndex(), 10);
    EXPECT_EQ(qiChild<QComboBox>(&d, "colourStop")->currentIndex(), 1);
    EXPECT_TRUE(qiChild<QCheckBox>(&d, "advancedDecode")->isChecked());
    EXPECT_EQ(qiChild<QComboBox>(&d, "rangeFrom")->currentIndex(), 2);
    EXPECT_EQ(qiChild<QComboBox>(&d, "rangeTo")->currentIndex(), 3);
    channel->setValue(7);
    EXPECT_EQ(qiChild<QLabel>(&d, "channelLabel")->text().trimmed(), QStringLiteral("CH 7"));
    qiChild<QComboBox>(&d, "colourHead")->setCurrentIndex(9);
    qiChild<QCheckBox>(&d, "advancedDecode")->setChecked(false);
    d.accept();
    // Head is nibble 1, so choosing 9 turns 0x0123456A into 0x0123459A and leaves the other six as
    // they were.
    EXPECT_EQ(uint32_t(ctx.settingWords[kWordColours]), 0x0123459Au);
    EXPECT_EQ(ctx.settingWords[kWordRange], 0x32);
    EXPECT_EQ(ctx.settingWords[kWordOptions], 0);
    EXPECT_EQ(ctx.roleChannels[0], 7);
    EXPECT_EQ(ctx.settingsFlags & 1, 1);
    EXPECT_EQ(ctx.dialogResult, VQ_DIALOG_ACCEPTED);
    // Default puts the default choices back; only OK stores them.
    d.onDefault();
    // Had onDefault() written to the record, this would already read 0.
    EXPECT_EQ(ctx.roleChannels[0], 7);
    d.accept();
    EXPECT_EQ(uint32_t(ctx.settingWords[kWordColours]), kDefaultColours);
    EXPECT_EQ(ctx.settingWords[kWordRange], 0);
    EXPECT_EQ(ctx.roleChannels[0], 0);
}

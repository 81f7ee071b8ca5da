// "CEC Settings" through its object: the defaults shown for a record without
// valid settings, a stored record shown, OK writing every word, Cancel none.
#include "CecKit.h"
#include "plugins/cec/CECDlg.h"
#include "plugins/cec/VqCEC_Analysis.h"
#include "widgets/plugins/CColorPicker.h"

#include <QComboBox>
#include <QRadioButton>
#include <QSpinBox>
#include <gtest/gtest.h>

using namespace cec;

namespace {

template <class T> T* cecChild(QWidget* d, const char* name) {
    T* w = d->findChild<T*>(QLatin1String(name));
    EXPECT_TRUE(w) << name;
    return w;
}

} // namespace

TEST(CecDialog, DefaultsStoredAndOk) {
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    ctx.channelCount = 16;
    ctx.settingsFlags = 0;
    {
        CECDlg d(&ctx);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("CEC Settings"));
        EXPECT_EQ(cecChild<QComboBox>(&d, "colourHeader")->currentIndex(), 3);
        EXPECT_EQ(cecChild<QComboBox>(&d, "colourOpcode")->currentIndex(), 1);
        EXPECT_TRUE(cecChild<QRadioButton>(&d, "formatDefault")->isChecked());
        d.reject();
        EXPECT_EQ(ctx.settingsFlags, 0);
        EXPECT_EQ(ctx.dialogResult, VQ_DIALOG_CANCELLED);
    }
    ctx.settingsFlags = 1;
    ctx.roleChannels[0] = 5;
    ctx.settingWords[kWordFormat] = int32_t(0x228530u | kAdvancedFlag);
    ctx.settingWords[kWordRange] = 0x32;
    CECDlg d(&ctx);
    EXPECT_EQ(cecChild<QSpinBox>(&d, "channel")->value(), 5);
    EXPECT_TRUE(cecChild<QRadioButton>(&d, "formatAdvanced")->isChecked());
    EXPECT_EQ(cecChild<QComboBox>(&d, "rangeFrom")->currentIndex(), 2);
    EXPECT_EQ(cecChild<QComboBox>(&d, "rangeTo")->currentIndex(), 3);
    cecChild<QComboBox>(&d, "colourStart")->setCurrentIndex(9);
    cecChild<QRadioButton>(&d, "formatDefault")->setChecked(true);
    cecChild<QSpinBox>(&d, "channel")->setValue(7);
    d.accept();
    EXPECT_EQ(uint32_t(ctx.settingWords[kWordFormat]), 0x228539u);
    EXPECT_EQ(ctx.settingWords[kWordRange], 0x32);
    EXPECT_EQ(ctx.roleChannels[0], 7);
    EXPECT_EQ(ctx.settingsFlags, 1);
    EXPECT_EQ(ctx.dialogResult, VQ_DIALOG_ACCEPTED);
    // Default puts the default choices back, stored only by OK.
    d.onDefault();
    d.accept();
    EXPECT_EQ(uint32_t(ctx.settingWords[kWordFormat]), kDefaultFormat);
    EXPECT_EQ(ctx.settingWords[kWordRange], 0);
    EXPECT_EQ(ctx.roleChannels[0], 0);
}

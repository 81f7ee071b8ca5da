// "Wiegand Settings" through its object: the defaults shown for a record
// without valid settings, a stored record shown, Default then Cancel leaving
// the record alone, OK writing every word, one channel for both lines.
#include "WiegandKit.h"
#include "plugins/wiegand/VkWiegand.h"
#include "plugins/wiegand/WiegandDlg.h"

#include <QComboBox>
#include <QLocale>
#include <QPushButton>
#include <gtest/gtest.h>

#include <cstring>

using namespace wiegand;

namespace {

template <class T> T* wiegandChild(QWidget* d, const char* name) {
    T* w = d->findChild<T*>(QLatin1String(name));
    EXPECT_TRUE(w) << name;
    return w;
}

int wiegandIndex(QWidget* d, const char* name) {
    QComboBox* box = wiegandChild<QComboBox>(d, name);
    return box ? box->currentIndex() : -1;
}

} // namespace

TEST(WiegandDialog, DefaultsStoredCancelAndOk) {
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    ctx.channelCount = 16;
    ctx.settingsFlags = 0;
    ctx.roleChannels[0] = 7;
    ctx.roleChannels[1] = 9;
    ctx.settingWords[kWordColours] = 0x45;
    {
        WiegandDlg d(&ctx);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Wiegand Settings"));
        EXPECT_EQ(wiegandChild<QComboBox>(&d, "data0Channel")->count(), 16);
        EXPECT_EQ(wiegandChild<QComboBox>(&d, "data0Channel")->itemText(3), QStringLiteral(" CH 3"));
        EXPECT_EQ(wiegandIndex(&d, "data0Channel"), 0);
        EXPECT_EQ(wiegandIndex(&d, "data1Channel"), 1);
        EXPECT_EQ(wiegandIndex(&d, "colourData"), 0);
        EXPECT_EQ(wiegandIndex(&d, "colourParity"), 1);
        EXPECT_EQ(wiegandIndex(&d, "rangeFrom"), 0);
        EXPECT_EQ(wiegandIndex(&d, "rangeTo"), 0);
    }

    ctx.settingsFlags = 1;
    ctx.settingWords[kWordRange] = 0x32;
    ctx.settingWords[kWordSpare] = 9;
    ctx.roleCount = 5;
    DecodeDataSetting before = ctx;
    {
        WiegandDlg d(&ctx);
        EXPECT_EQ(wiegandIndex(&d, "data0Channel"), 7);
        EXPECT_EQ(wiegandIndex(&d, "data1Channel"), 9);
        EXPECT_EQ(wiegandIndex(&d, "colourData"), 5);
        EXPECT_EQ(wiegandIndex(&d, "colourParity"), 4);
        EXPECT_EQ(wiegandIndex(&d, "rangeFrom"), 2);
        EXPECT_EQ(wiegandIndex(&d, "rangeTo"), 3);
        // Default changes the controls only; Cancel stores nothing.
        wiegandChild<QPushButton>(&d, "defaultButton")->click();
        EXPECT_EQ(wiegandIndex(&d, "data0Channel"), 0);
        EXPECT_EQ(wiegandIndex(&d, "colourParity"), 1);
        EXPECT_EQ(wiegandIndex(&d, "rangeFrom"), 0);
        wiegandChild<QPushButton>(&d, "cancelButton")->click();
    }
    EXPECT_EQ(ctx.dialogResult, VQ_DIALOG_CANCELLED);
    before.dialogResult = VQ_DIALOG_CANCELLED;
    EXPECT_EQ(memcmp(&ctx, &before, sizeof ctx), 0);

    // OK stores every word; one channel may serve both lines.
    WiegandDlg d(&ctx);
    wiegandChild<QComboBox>(&d, "data0Channel")->setCurrentIndex(4);
    wiegandChild<QComboBox>(&d, "data1Channel")->setCurrentIndex(4);
    wiegandChild<QComboBox>(&d, "colourData")->setCurrentIndex(9);
    wiegandChild<QComboBox>(&d, "colourParity")->setCurrentIndex(2);
    wiegandChild<QComboBox>(&d, "rangeFrom")->setCurrentIndex(1);
    wiegandChild<QComboBox>(&d, "rangeTo")->setCurrentIndex(6);
    wiegandChild<QPushButton>(&d, "okButton")->click();
    EXPECT_EQ(ctx.settingsFlags, 1);
    EXPECT_EQ(ctx.roleCount, 2);
    EXPECT_EQ(ctx.roleChannels[0], 4);
    EXPECT_EQ(ctx.roleChannels[1], 4);
    EXPECT_EQ(ctx.settingWords[kWordColours], 0x29);
    EXPECT_EQ(ctx.settingWords[kWordRange], 0x61);
    EXPECT_EQ(ctx.settingWords[kWordSpare], 0);
    EXPECT_EQ(ctx.dialogResult, VQ_DIALOG_ACCEPTED);
}

// The system's language picks the dialog's Chinese texts.
TEST(WiegandDialog, ChineseTexts) {
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    writeDefaults(&ctx);
    const struct {
        const char* locale;
        const char* title;
        const char* from;
    } cases[] = {{"zh_CN", "Wiegand 设置", "记录起点"}, {"zh_TW", "Wiegand 設定", "記錄起點"}};
    for (const auto& c : cases) {
        QLocale::setDefault(QLocale(QLatin1String(c.locale)));
        WiegandDlg d(&ctx);
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8(c.title)) << c.locale;
        EXPECT_EQ(wiegandChild<QComboBox>(&d, "rangeFrom")->itemText(0), QString::fromUtf8(c.from))
            << c.locale;
    }
    QLocale::setDefault(QLocale::c());
    WiegandDlg d(&ctx);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Wiegand Settings"));
}

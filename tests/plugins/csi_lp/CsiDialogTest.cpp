// The MIPI CSI settings dialog through its object, offscreen: the DSI dialog
// (its Default and OK words tested there) under its own title, "Show DCS
// Command" hidden with its mode bit kept, Cancel, and the two Chinese
// translations.
#include "plugins/csi_lp/VkMipiCSI.h"
#include "plugins/csi_lp/cMipiCSIDlg.h"
#include "tests/engine/plugins/FakeHost.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QSpinBox>
#include <gtest/gtest.h>

#include <cstring>

namespace {

// Holds the settings record that the dialogs read and write through a pointer. The record and its
// abort word belong to the fixture, so they outlive each dialog built inside a test body.
class CsiDialog : public ::testing::Test {
protected:
    void SetUp() override {
        fakehost::initContext(&ctx, &abortWord);
        ctx.channelCount = 16;
    }
    // The default locale is process-wide, so a value set by ChineseTexts would carry over into
    // later tests, and DcsBoxHiddenItsBitKept expects the English title.
    void TearDown() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    // A wrong object name is reported with the name itself and null comes back; a function that
    // returns a value cannot hold a gtest ASSERT.
    template <class T> T* child(cMipiCSIDlg& d, const char* name) {
        T* w = d.findChild<T*>(QLatin1String(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
};

TEST_F(CsiDialog, DcsBoxHiddenItsBitKept) {
    ctx.settingsFlags = 0x197;
    for (uint32_t mode : {0x3u, 0x1u}) {
        SCOPED_TRACE(mode);
        ctx.settingWords[0] = int32_t(mode);
        cMipiCSIDlg d(&ctx);
        EXPECT_EQ(QStringLiteral("MIPI CSI Settings"), d.windowTitle());
        // The dialog is not shown here, so isVisible() would be false for both boxes; isHidden()
        // tells the one hidden on purpose from the other.
        EXPECT_TRUE(child<QCheckBox>(d, "showDcs")->isHidden());
        EXPECT_FALSE(child<QCheckBox>(d, "advancedDecode")->isHidden());
        // Mode 3 has bit 1 set and mode 1 has it clear, so the hidden box must carry both states
        // from the record through accept() and back.
        EXPECT_EQ(bool(mode & 2), child<QCheckBox>(d, "showDcs")->isChecked());
        d.accept();
        EXPECT_EQ(int32_t(mode), ctx.settingWords[0]);
    }
}

TEST_F(CsiDialog, CancelLeavesTheRecord) {
    ctx.settingsFlags = 0x197;
    ctx.settingWords[0] = 0x13;
    DecodeDataSetting before = ctx;
    cMipiCSIDlg d(&ctx);
    // Mode 0x13 has bit 1 set, so unchecking the box is a real edit that reject() has to drop.
    child<QCheckBox>(d, "showDcs")->setChecked(false);
    d.channel(2)->setValue(9);
    d.reject();
    EXPECT_EQ(2, ctx.dialogResult);
    // The result code is the one field that reject() may change; it is put back so that memcmp can
    // compare the rest of the record.
    ctx.dialogResult = before.dialogResult;
    EXPECT_EQ(0, std::memcmp(&before, &ctx, sizeof ctx));
}

TEST_F(CsiDialog, ChineseTexts) {
    struct Case {
        QLocale locale;
        const char *title, *advanced, *group, *direction, *from, *hint;
    } cases[] = {
        {QLocale(QLocale::Chinese, QLocale::Taiwan), "MIPI CSI 設定", "進階解碼", "LP 模式通道",
         "主機 -> 從機", "記錄起點", "HS 訊號來源:\n\tKelvarn D-PHY 探棒\n\t外部示波器"},
        {QLocale(QLocale::Chinese, QLocale::China), "MIPI CSI 设置", "高级解码", "LP 模式通道",
         "主机 -> 从机", "记录起点", "HS 信号来源:\n\tKelvarn D-PHY 探头\n\t外部示波器"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "MIPI CSI Settings", "Advanced Decode",
         "LP Mode Channel", "Master -> Slave", "Buffer Head",
         "HS Signal Source:\n\tKelvarn D-PHY Probe\n\tExternal DSO"},
    };
    ctx.settingsFlags = 0x197;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // The locale has to be in place before the dialog is built, because the texts are read
        // straight after construction.
        QLocale::setDefault(c.locale);
        cMipiCSIDlg d(&ctx);
        EXPECT_EQ(QString::fromUtf8(c.title), d.windowTitle());
        EXPECT_EQ(QString::fromUtf8(c.advanced), child<QCheckBox>(d, "advancedDecode")->text());
        EXPECT_EQ(QString::fromUtf8(c.direction), child<QComboBox>(d, "direction")->itemText(0));
        EXPECT_EQ(QString::fromUtf8(c.from), child<QComboBox>(d, "rangeFrom")->itemText(0));
        QStringList groups;
        for (QGroupBox* g : d.findChildren<QGroupBox*>())
            groups << g->title();
        EXPECT_TRUE(groups.contains(QString::fromUtf8(c.group))) << qPrintable(groups.join('|'));
        // The hint's three lines, tabs and all.
        bool hint = false;
        for (QLabel* l : d.findChildren<QLabel*>())
            hint = hint || l->text() == QString::fromUtf8(c.hint);
        EXPECT_TRUE(hint);
    }
}

} // namespace

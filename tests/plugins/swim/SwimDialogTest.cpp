// "SWIM Settings" driven through its object, offscreen.
#include "SwimPlugin.h"
#include "plugins/swim/VqSWIMDlg.h"
#include "widgets/plugins/CColorPicker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLocale>
#include <QPushButton>
#include <QWidget>

#include <cstring>

namespace {

// Palette indices of the eight pickers in order, so that one comparison covers them all and a
// failure prints the full row.
std::vector<int> swimPickers(const VqSWIMDlg& d) {
    std::vector<int> v;
    for (int i = 0; i < 8; ++i)
        v.push_back(d.colour(i)->currentIndex());
    return v;
}
const std::vector<int> kSwimDefaultColours = {0, 13, 12, 6, 2, 4, 14, 8};

} // namespace

// A record the dialog never stored (bits 28-31 of the range word not 1) opens
// on the defaults, and only OK writes them.
TEST_F(SwimPluginTest, DialogOpensOnTheDefaultsUntilItStored) {
    // Each value here differs from the default it stands for, so a dialog that read this record
    // would show it: the low nibbles hold 3 and 2 for the range, the next word would put all the
    // pickers on 1, and the channels would be 5 and 6 instead of 0 and 1.
    m_ctx.settingWords[0] = 0x00000023;
    m_ctx.settingWords[1] = 0x11111111;
    m_ctx.settingWords[2] = 0;
    m_ctx.roleChannels[0] = 5;
    m_ctx.roleChannels[1] = 6;
    DecodeDataSetting before = m_ctx;
    VqSWIMDlg d(&m_ctx);
    EXPECT_EQ(d.windowTitle(), "SWIM Settings");
    EXPECT_EQ(d.swimChannel()->count(), 16);
    EXPECT_EQ(d.swimChannel()->currentIndex(), 0);
    EXPECT_EQ(d.resetChannel()->currentIndex(), 1);
    EXPECT_TRUE(d.detailReport()->isChecked());
    EXPECT_EQ(d.from()->currentIndex(), 0);
    EXPECT_EQ(d.to()->currentIndex(), 0);
    EXPECT_EQ(swimPickers(d), kSwimDefaultColours);
    // Comparing the whole structure also catches a write to a field this test doesn't name.
    EXPECT_EQ(std::memcmp(&before, &m_ctx, sizeof m_ctx), 0);
    // The display format is kept but not shown.
    EXPECT_TRUE(d.displayFormat()->isHidden());
    ASSERT_EQ(d.displayFormat()->count(), 2);
    EXPECT_EQ(d.displayFormat()->itemText(1), " Bit");
}

TEST_F(SwimPluginTest, DialogShowsAStoredRecordAndOkWritesIt) {
    // From is the lowest nibble (3), To the one above it (5), and the 1 in the top nibble marks
    // the record as stored.
    m_ctx.settingWords[0] = int32_t(0x10000000u | 3u | 5u << 4);
    // The mask leaves 0x23456789. Picker 0 takes the highest nibble (2) and picker 7 the lowest
    // (9).
    m_ctx.settingWords[1] = int32_t(0x123456789u & 0xFFFFFFFFu);
    m_ctx.settingWords[2] = 1; // " Bit", no Detail Report
    m_ctx.roleChannels[0] = 4;
    m_ctx.roleChannels[1] = 9;
    // A bit outside the one OK sets; it has to survive, giving 0x41 in the end.
    m_ctx.settingsFlags = 0x40;
    {
        VqSWIMDlg d(&m_ctx);
        EXPECT_EQ(d.swimChannel()->currentIndex(), 4);
        EXPECT_EQ(d.resetChannel()->currentIndex(), 9);
        EXPECT_EQ(d.from()->currentIndex(), 3);
        EXPECT_EQ(d.to()->currentIndex(), 5);
        EXPECT_EQ(swimPickers(d), (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9}));
        EXPECT_EQ(d.displayFormat()->currentIndex(), 1);
        EXPECT_FALSE(d.detailReport()->isChecked());
        d.colour(7)->setCurrentIndex(15);
        d.detailReport()->setChecked(true);
        d.to()->setCurrentIndex(6);
        // Cleared so that the 2 checked below can only come from accept().
        m_ctx.roleCount = 0;
        d.accept();
    }
    EXPECT_EQ(m_ctx.roleCount, 2);
    EXPECT_EQ(m_ctx.roleChannels[0], 4);
    EXPECT_EQ(m_ctx.roleChannels[1], 9);
    // From stays 3 and To is now 6, so the word is 0x10000063.
    EXPECT_EQ(uint32_t(m_ctx.settingWords[0]), 0x10000000u + 3u + 16u * 6u);
    // Only the lowest nibble changes, from 9 to F, since only picker 7 was moved.
    EXPECT_EQ(uint32_t(m_ctx.settingWords[1]), 0x2345678Fu);
    // Bit 0 keeps the hidden display format and bit 1 is the Detail Report just ticked: 1 + 2 = 3.
    EXPECT_EQ(uint32_t(m_ctx.settingWords[2]), 3u);
    EXPECT_EQ(m_ctx.settingsFlags, 0x41);
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_ACCEPTED);
}

TEST_F(SwimPluginTest, DialogDefaultAndCancelLeaveTheRecord) {
    m_ctx.settingWords[0] = int32_t(0x10000000u | 2u);
    m_ctx.settingWords[1] = 0x11111111;
    m_ctx.settingWords[2] = 0;
    m_ctx.roleChannels[0] = 7;
    m_ctx.dialogResult = 0;
    const DecodeDataSetting before = m_ctx;
    VqSWIMDlg d(&m_ctx);
    // Index 2 proves the stored record was shown, so the 0 after the click is the button's work.
    EXPECT_EQ(d.from()->currentIndex(), 2);
    QPushButton* def = d.findChild<QPushButton*>(QStringLiteral("default"));
    ASSERT_TRUE(def);
    def->click();
    EXPECT_EQ(d.swimChannel()->currentIndex(), 0);
    EXPECT_EQ(d.from()->currentIndex(), 0);
    EXPECT_TRUE(d.detailReport()->isChecked());
    EXPECT_EQ(swimPickers(d), kSwimDefaultColours);
    EXPECT_EQ(std::memcmp(&before, &m_ctx, sizeof m_ctx), 0);
    d.reject();
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_CANCELLED);
    EXPECT_EQ(m_ctx.settingWords[1], 0x11111111);
}

// The same dialog in Traditional and Simplified Chinese.
TEST_F(SwimPluginTest, DialogTextsInThreeLanguages) {
    // The default locale belongs to the whole process, so it is kept here and put back after the
    // loop. The checks inside are EXPECTs, which let a failing language still reach that restore.
    const QLocale saved;
    struct Language {
        const char* locale;
        const char* title;
        const char* detail;
    } languages[] = {{"zh_TW", "SWIM 設定", "詳細報告"},
                     {"zh_CN", "SWIM 设置", "详细报告"},
                     {"en_US", "SWIM Settings", "Detail Report"}};
    for (const Language& l : languages) {
        SCOPED_TRACE(l.locale);
        QLocale::setDefault(QLocale(QString::fromLatin1(l.locale)));
        VqSWIMDlg d(&m_ctx);
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8(l.title));
        EXPECT_EQ(d.detailReport()->text(), QString::fromUtf8(l.detail));
        // Two channels, the display format, eight pickers and the two range ends. The hidden
        // format box counts too, as findChildren() ignores visibility.
        EXPECT_EQ(d.findChildren<QComboBox*>().size(), 2 + 1 + 8 + 2);
    }
    QLocale::setDefault(saved);
}

// The DALI settings dialog through its object, offscreen: what it opens on,
// Default, OK's settings words, Cancel, and its Chinese texts.
#include "engine/plugins/PluginInterface.h"
#include "plugins/dali/DALIDlg.h"
#include "tests/engine/plugins/FakeHost.h"
#include "widgets/plugins/CColorPicker.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLocale>
#include <QPushButton>
#include <cstring>
#include <vector>

namespace {

// Opens DALIDlg on a prepared context, works its controls from code and checks which context
// fields each button changes. The seven colour indexes returned here correspond to the 4-bit
// fields of settings word 1, lowest field first, so a test can compare the pickers with the word
// directly. No event loop is run: clicks act at once, and the results are read straight from the
// context.
std::vector<int> pickers(const DALIDlg& d) {
    std::vector<int> v;
    for (int i = 0; i < 7; ++i)
        v.push_back(d.colour(i)->currentIndex());
    return v;
}

class DaliDialog : public ::testing::Test {
protected:
    void SetUp() override {
        fakehost::initContext(&m_ctx, &m_abort);
        m_ctx.settingWords[0] = 0x2305; // data 5, Start Cursor B, End Cursor A
        // Seven colours from the lowest nibble up, 9 to 15, with bit 28 above them marking the
        // word as valid.
        m_ctx.settingWords[1] = 0x1FEDCBA9;
        m_ctx.roleChannels[0] = 5;
    }
    DecodeDataSetting m_ctx;
    int32_t m_abort = 0;
};

} // namespace

TEST_F(DaliDialog, OpensOnTheRecordOrOnTheDefaults) {
    {
        DALIDlg d(&m_ctx);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("DALI2 Settings"));
        EXPECT_EQ(d.data()->count(), 16);
        EXPECT_EQ(d.data()->currentIndex(), 5);
        EXPECT_EQ(d.start()->currentIndex(), 3);
        EXPECT_EQ(d.end()->currentIndex(), 2);
        EXPECT_EQ(d.start()->itemText(1), QStringLiteral("Cursor Trigger(T)"));
        EXPECT_EQ(d.end()->itemText(0), QStringLiteral("Buffer Tail"));
        EXPECT_EQ(pickers(d), (std::vector<int>{9, 10, 11, 12, 13, 14, 15}));
        EXPECT_FALSE(d.grab().isNull()); // the etched lines and icons paint
    }
    // Without the valid bit, or with stray upper bits: the default colours.
    for (uint32_t word : {0x0FEDCBA9u, 0x3FEDCBA9u}) {
        // The top nibble has to be exactly 1; 0 and 3 both fail. The whole record is then dropped,
        // so the channel also opens at 0 although word 0 still says 5.
        m_ctx.settingWords[1] = int32_t(word);
        DALIDlg d(&m_ctx);
        EXPECT_EQ(pickers(d), (std::vector<int>{8, 3, 5, 6, 13, 10, 8}));
        EXPECT_EQ(d.data()->currentIndex(), 0);
    }
}

TEST_F(DaliDialog, OkWritesTheWordsCancelNothing) {
    DecodeDataSetting before = m_ctx;
    {
        DALIDlg d(&m_ctx);
        // Buttons are found by object name; renaming one in the dialog makes findChild return null
        // here.
        d.findChild<QPushButton*>(QStringLiteral("default"))->click();
        EXPECT_EQ(pickers(d), (std::vector<int>{8, 3, 5, 6, 13, 10, 8}));
        EXPECT_EQ(memcmp(&before, &m_ctx, sizeof m_ctx), 0) << "Default stores nothing";
        d.findChild<QPushButton*>(QStringLiteral("cancel"))->click();
        EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_CANCELLED);
        // Cancel does write its result, so that field is put back before the rest is compared byte
        // for byte.
        m_ctx.dialogResult = before.dialogResult;
        EXPECT_EQ(memcmp(&before, &m_ctx, sizeof m_ctx), 0);
    }
    DALIDlg d(&m_ctx);
    d.data()->setCurrentIndex(7);
    d.start()->setCurrentIndex(3); // Cursor B
    d.end()->setCurrentIndex(2);   // Cursor A
    // The seventh colour occupies bits 24 to 27, so 0x1FEDCBA9 becomes 0x11EDCBA9.
    d.colour(6)->setCurrentIndex(1);
    d.findChild<QPushButton*>(QStringLiteral("ok"))->click();
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_ACCEPTED);
    EXPECT_EQ(m_ctx.settingsFlags, 0x2001);
    EXPECT_EQ(m_ctx.roleCount, 1);
    EXPECT_EQ(m_ctx.roleChannels[0], 7);
    // End 2, start 3 and channel 7 pack into 0x2307; the channel is also stored in roleChannels.
    EXPECT_EQ(uint32_t(m_ctx.settingWords[0]), 0x2307u);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[1]), 0x11EDCBA9u);
}

TEST_F(DaliDialog, ChineseTexts) {
    // A default-constructed QLocale holds the current default. That default is process-wide, so it
    // is restored at the end to keep later tests in English.
    const QLocale saved;
    QLocale::setDefault(QLocale(QStringLiteral("zh_CN")));
    {
        DALIDlg d(&m_ctx);
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8("DALI2 设置"));
        EXPECT_EQ(d.end()->itemText(0), QString::fromUtf8("缓冲区终点"));
    }
    QLocale::setDefault(QLocale(QStringLiteral("zh_TW")));
    {
        DALIDlg d(&m_ctx);
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8("DALI2 設定"));
    }
    QLocale::setDefault(saved);
}

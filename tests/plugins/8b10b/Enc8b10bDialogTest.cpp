// "8b10b Decode Settings" through its object: opening on a fresh and on a
// stored block, Default, the rate shown and stored (unit switch, clamp,
// truncation, a text that is no number), Auto and Manual, the sync check
// boxes and colour words, OK's words and display flag, Cancel and the close
// box leaving the record, the texts in three languages.
#include "engine/plugins/PluginInterface.h"
#include "plugins/8b10b/C8b10bDlg.h"
#include "plugins/8b10b/Vk8b10b.h"
#include "tests/engine/plugins/FakeHost.h"
#include "widgets/plugins/CColorPicker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <cstring>

using namespace enc8b10b;

namespace {

// The dialog works directly on m_ctx, so what OK or Cancel leaves behind is read straight from the
// fixture. A test may build several dialogs on the same record in turn; a field it checks after
// each one has to be reset in between.
class Enc8b10bDialog : public ::testing::Test {
protected:
    // The channel count is set after initContext so that the value given here stands. Sixteen
    // covers the highest channel a test selects, 11.
    void SetUp() override {
        fakehost::initContext(&m_ctx, &m_abort);
        m_ctx.channelCount = 16;
    }
    // The default locale belongs to the whole process. Restoring it here, not at the end of the
    // language test, also covers a test that a failed ASSERT leaves early.
    void TearDown() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    // A stored block counts only with settingsFlags at 1; with 0 the dialog shows the defaults
    // whatever the words hold. roleCount, displayFlags and dialogResult are not touched, so a test
    // that checks them sets them itself.
    void store(uint32_t w0, uint32_t w1, uint32_t w2, uint32_t rate, int channel) {
        m_ctx.settingsFlags = 1;
        m_ctx.settingWords[kWordOptions] = int32_t(w0);
        m_ctx.settingWords[kWordColours] = int32_t(w1);
        m_ctx.settingWords[kWordSync] = int32_t(w2);
        m_ctx.settingWords[kWordRate] = int32_t(rate);
        m_ctx.roleChannels[0] = channel;
    }
    // Box i stands for bit 1 + i, so all twelve boxes give 0x1FFE. Bit 0 has no box and can never
    // appear in the result.
    static uint32_t syncBoxes(const C8b10bDlg& d) {
        uint32_t s = 0;
        for (int i = 0; i < 12; ++i)
            s |= uint32_t(d.sync(i)->isChecked()) << (1 + i);
        return s;
    }
    // What the defaults show.
    static void expectDefaults(const C8b10bDlg& d) {
        EXPECT_EQ(d.channel()->value(), 0);
        EXPECT_EQ(d.channelText()->text(), QStringLiteral(" CH 0"));
        EXPECT_EQ(d.start()->currentIndex(), 0);
        EXPECT_EQ(d.end()->currentIndex(), 0);
        // The colours sit in the top two hex digits of their word: 0x24000000 gives K entry 2 and
        // D entry 4.
        EXPECT_EQ(d.kColour()->currentIndex(), 2);
        EXPECT_EQ(d.dColour()->currentIndex(), 4);
        EXPECT_FALSE(d.lsb()->isChecked());
        EXPECT_FALSE(d.invert()->isChecked());
        // The default word is 0x1FFF, but its bit 0 has no box to show it.
        EXPECT_EQ(syncBoxes(d), 0x1FFEu);
        EXPECT_TRUE(d.autoRate()->isChecked());
        EXPECT_FALSE(d.manualRate()->isChecked());
        EXPECT_FALSE(d.rate()->isEnabled());
        EXPECT_FALSE(d.unitButton()->isEnabled());
        EXPECT_EQ(d.rate()->text(), QStringLiteral("400"));
        EXPECT_EQ(d.unitButton()->text(), QStringLiteral("Mbps"));
    }

    DecodeDataSetting m_ctx;
    int32_t m_abort = 0;
};

TEST_F(Enc8b10bDialog, DefaultSettingsAndAFreshBlockOpenWithTheDefaults) {
    // The filler makes a word that loadDefaults failed to write differ from the values expected
    // below.
    memset(m_ctx.settingWords, 0x55, sizeof m_ctx.settingWords);
    m_ctx.roleChannels[0] = 9;
    m_ctx.dialogResult = 0;
    C8b10bDlg::loadDefaults(&m_ctx);
    EXPECT_EQ(m_ctx.roleCount, 1);
    EXPECT_EQ(m_ctx.roleChannels[0], 0);
    EXPECT_EQ(m_ctx.settingsFlags, 1);
    EXPECT_EQ(m_ctx.settingWords[kWordOptions], 0x400);
    EXPECT_EQ(m_ctx.settingWords[kWordColours], 0x24000000);
    EXPECT_EQ(m_ctx.settingWords[kWordSync], 0x1FFF);
    EXPECT_EQ(m_ctx.settingWords[kWordRate], 400000000);
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_ACCEPTED);

    // These values differ from the defaults in channel, colours, sync boxes and rate, so a dialog
    // that read the block in spite of the cleared flag would fail expectDefaults.
    store(0x3A7, 0x9A000000, 0x0002, 1000000, 5);
    m_ctx.settingsFlags = 0; // no valid settings: the defaults show
    C8b10bDlg d(&m_ctx);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("8b10b Decode Settings"));
    expectDefaults(d);
}

TEST_F(Enc8b10bDialog, AStoredBlockShowsAndDefaultPutsTheDefaultsBack) {
    // From 7, To 10, LSB, Invert, Manual; K 9, D 10; K.28.1 and K.30.7.
    store(0xA7 | kOptionLsb | kOptionInvert, 0x9A000000, 1u << 2 | 1u << 12, 125000000, 5);
    C8b10bDlg d(&m_ctx);
    EXPECT_EQ(d.channel()->value(), 5);
    EXPECT_EQ(d.channelText()->text(), QStringLiteral(" CH 5"));
    EXPECT_EQ(d.start()->currentIndex(), 0); // 7 is no item: the first
    EXPECT_EQ(d.end()->currentIndex(), 0);
    EXPECT_TRUE(d.lsb()->isChecked());
    EXPECT_TRUE(d.invert()->isChecked());
    EXPECT_TRUE(d.manualRate()->isChecked());
    EXPECT_TRUE(d.rate()->isEnabled());
    EXPECT_TRUE(d.unitButton()->isEnabled());
    EXPECT_EQ(d.kColour()->currentIndex(), 9);
    EXPECT_EQ(d.dColour()->currentIndex(), 10);
    // Bits 2 and 12 are boxes 1 and 11, the second and the last.
    EXPECT_EQ(syncBoxes(d), 1u << 2 | 1u << 12);
    EXPECT_EQ(d.rate()->text(), QStringLiteral("125"));
    EXPECT_EQ(d.unitButton()->text(), QStringLiteral("Mbps"));
    d.channel()->setValue(11);
    EXPECT_EQ(d.channelText()->text(), QStringLiteral(" CH 11"));
    // The widgets all hold other values by now, including channel 11 set just above, so this shows
    // that Default resets each of them and disables the rate again.
    d.onDefault();
    expectDefaults(d);
    // Manual enables the rate and its unit, Auto disables them.
    d.manualRate()->click();
    EXPECT_TRUE(d.rate()->isEnabled());
    EXPECT_TRUE(d.unitButton()->isEnabled());
    d.autoRate()->click();
    EXPECT_FALSE(d.rate()->isEnabled());
    EXPECT_FALSE(d.unitButton()->isEnabled());
}

// The rate shown for a stored one, and stored back by OK from a text and a
// unit: the whole part in the unit, kept in 10 000 .. 800 000 000.
TEST_F(Enc8b10bDialog, RatesShownAndStored) {
    // The unit follows the size of the stored rate, and the division drops the rest. 2,500,000
    // shows as 2 Mbps and OK then stores 2 * 1,000,000, so opening and accepting without an edit
    // can change the rate. 999,999 shows as 999 Kbps and comes back as 999,000.
    const struct {
        uint32_t stored;
        const char* shown;
        const char* unit;
        uint32_t back;
    } shows[] = {{125000000, "125", "Mbps", 125000000},
                 {2500000, "2", "Mbps", 2000000},
                 {999999, "999", "Kbps", 999000},
                 {10000, "10", "Kbps", 10000}};
    for (const auto& k : shows) {
        SCOPED_TRACE(k.stored);
        // Auto disables the rate field, yet OK still converts its text and stores it.
        store(kOptionAuto, 0x24000000, 0x1FFE, k.stored, 0);
        C8b10bDlg d(&m_ctx);
        EXPECT_EQ(d.rate()->text(), QLatin1String(k.shown));
        EXPECT_EQ(d.unitButton()->text(), QLatin1String(k.unit));
        d.accept();
        EXPECT_EQ(uint32_t(m_ctx.settingWords[kWordRate]), k.back);
    }
    // 5 Kbps is 5,000 and is raised to 10,000; 900 Mbps is lowered to 800,000,000. "1.5" counts as
    // 1, the sign of "-20" is dropped and blanks around a number are ignored. An empty text or
    // trailing letters, as in "12x", make it no number.
    const struct {
        const char* text;
        bool mbps;
        int64_t rate; // -1: no number
    } typed[] = {{"5", false, 10000},   {"900", true, 800000000}, {"1.5", true, 1000000},
                 {"-20", false, 20000}, {" 250 ", false, 250000}, {"abc", false, -1},
                 {"", true, -1},        {"12x", true, -1}};
    store(0, 0x24000000, 0x1FFE, 1000000, 0); // Manual, 1 Mbps
    C8b10bDlg d(&m_ctx);
    for (const auto& k : typed) {
        SCOPED_TRACE(k.text);
        // Unit 1 is Mbps and 0 is Kbps. One dialog serves all rows, so the unit left by the
        // previous row decides whether a click is needed.
        if ((d.unit() == 1) != k.mbps)
            d.unitButton()->click();
        EXPECT_EQ(d.unitButton()->text(), QLatin1String(k.mbps ? "Mbps" : "Kbps"));
        d.rate()->setText(QLatin1String(k.text));
        EXPECT_EQ(C8b10bDlg::rateOfText(QLatin1String(k.text), k.mbps ? 1 : 0), k.rate);
        EXPECT_EQ(d.okButton()->isEnabled(), k.rate >= 0);
        m_ctx.dialogResult = 0;
        // 1 lies below the smallest rate OK can store, so finding it afterwards proves that
        // nothing was written.
        m_ctx.settingWords[kWordRate] = 1;
        // Called directly, accept runs even while the OK button is disabled, so it has to refuse a
        // bad text itself and leave dialogResult alone.
        d.accept();
        EXPECT_EQ(m_ctx.settingWords[kWordRate], k.rate >= 0 ? int32_t(k.rate) : 1);
        EXPECT_EQ(m_ctx.dialogResult, k.rate >= 0 ? VQ_DIALOG_ACCEPTED : 0);
    }
    // The unit button switches the unit; the number stays.
    d.rate()->setText(QStringLiteral("3"));
    // The starting unit is whatever the last row left, so the check compares against it and not
    // against a fixed unit.
    const int unit = d.unit();
    d.unitButton()->click();
    EXPECT_EQ(d.unit(), 1 - unit);
    EXPECT_EQ(d.rate()->text(), QStringLiteral("3"));
}

TEST_F(Enc8b10bDialog, OkWritesEveryWord) {
    // The stored sync word has bit 0 set, so the clear bit expected below shows that OK builds the
    // word from the boxes alone.
    store(kOptionAuto, 0x24000000, 0x1FFF, 400000000, 0);
    // OK must clear 0x8000 and keep the other bit, 0x10.
    m_ctx.displayFlags = 0x8000 | 0x10;
    C8b10bDlg d(&m_ctx);
    d.channel()->setValue(6);
    // The From index goes into the low hex digit of the options and the To index into the next
    // one: 3 and 5 give 0x53.
    d.start()->setCurrentIndex(3);
    d.end()->setCurrentIndex(5);
    d.lsb()->setChecked(true);
    d.manualRate()->click();
    // Entries 11 and 1 become the hex digits B and 1 at the top of the colour word, 0xB1000000.
    d.kColour()->setCurrentIndex(11);
    d.dColour()->setCurrentIndex(1);
    for (int i = 0; i < 12; ++i)
        d.sync(i)->setChecked(i % 3 == 0);
    // The number typed next is meant in Kbps: 2500 * 1000 = 2,500,000.
    if (d.unit() == 1)
        d.unitButton()->click();
    d.rate()->setText(QStringLiteral("2500"));
    // Changed while the dialog is open, so only accept itself can bring the count back to 1.
    m_ctx.roleCount = 3;
    d.accept();
    EXPECT_EQ(m_ctx.roleChannels[0], 6);
    EXPECT_EQ(m_ctx.roleCount, 1);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[kWordOptions]), 0x53u | kOptionLsb);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[kWordColours]), 0xB1000000u);
    // Boxes 0, 3, 6, 9 in bits 1, 4, 7, 10; bit 0 stays clear.
    EXPECT_EQ(uint32_t(m_ctx.settingWords[kWordSync]), 1u << 1 | 1u << 4 | 1u << 7 | 1u << 10);
    EXPECT_EQ(m_ctx.settingWords[kWordRate], 2500000);
    EXPECT_EQ(m_ctx.settingsFlags, 1);
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_ACCEPTED);
    EXPECT_EQ(m_ctx.displayFlags, 0x10u);
}

TEST_F(Enc8b10bDialog, CancelAndTheCloseBoxLeaveTheRecord) {
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way ? "close box" : "Cancel");
        // Stored again for each way, so the second pass doesn't depend on what the first left. The
        // edits below all differ from these values, and any of them reaching the record would
        // show.
        store(kOptionLsb, 0x13000000, 0x0006, 3000000, 2);
        C8b10bDlg d(&m_ctx);
        d.channel()->setValue(8);
        d.autoRate()->click();
        d.kColour()->setCurrentIndex(7);
        d.sync(5)->setChecked(true);
        m_ctx.dialogResult = 0;
        if (way) {
            // QDialog turns a close into reject only while it is visible, so the dialog has to be
            // shown first.
            d.show();
            d.close();
        } else {
            d.reject();
        }
        EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_CANCELLED);
        EXPECT_EQ(m_ctx.roleChannels[0], 2);
        EXPECT_EQ(uint32_t(m_ctx.settingWords[kWordOptions]), kOptionLsb);
        EXPECT_EQ(m_ctx.settingWords[kWordColours], 0x13000000);
        EXPECT_EQ(m_ctx.settingWords[kWordSync], 0x0006);
        EXPECT_EQ(m_ctx.settingWords[kWordRate], 3000000);
    }
}

TEST_F(Enc8b10bDialog, SectionsAndTextsInThreeLanguages) {
    struct Case {
        QLocale locale;
        const char* title;
        const char* sections[3];
    } const cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates),
         "8b10b Decode Settings",
         {"Channel", "Color", "Range"}},
        {QLocale(QLocale::Chinese, QLocale::Taiwan), "8b10b 解碼設定", {"通道", "顏色", "範圍"}},
        {QLocale(QLocale::Chinese, QLocale::China), "8b10b 解码设置", {"通道", "颜色", "范围"}},
    };
    // The one Traditional Chinese file decides for both Chinese cases.
    const bool translated = QFile::exists(QStringLiteral(":/enc8b10b/lang/enc8b10b_zh_TW.qm"));
    for (const Case& k : cases) {
        if (!translated && k.locale.language() == QLocale::Chinese)
            continue; // built without lrelease: English only
        SCOPED_TRACE(k.title);
        // Set before the dialog is built, so that its texts are made in this language.
        QLocale::setDefault(k.locale);
        C8b10bDlg d(&m_ctx);
        // The dialog is never shown here, so it is sized by hand before the icon positions are
        // read.
        d.adjustSize();
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8(k.title));
        // The captions' object names carry these numbers in every language; only the texts change.
        const int ids[3] = {7004, 3057, 1463};
        // Starting at -1 lets the first icon sit at 0; each later one must lie strictly lower,
        // which fixes the order of the sections.
        int lastTop = -1;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(d.caption(i)->objectName(), QStringLiteral("caption%1").arg(ids[i]));
            EXPECT_EQ(d.caption(i)->text(), QString::fromUtf8(k.sections[i]));
            EXPECT_EQ(d.icon(i)->size(), QSize(32, 32));
            EXPECT_GT(d.icon(i)->geometry().top(), lastTop);
            lastTop = d.icon(i)->geometry().top();
        }
        // Symbol names are the same in all languages.
        EXPECT_EQ(d.sync(0)->text(), QStringLiteral("K.28.0"));
        EXPECT_EQ(d.start()->count(), 7);
    }
}

} // namespace

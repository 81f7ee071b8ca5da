// The UNI/O settings dialog compiled in and driven through its objects.
#include "plugins/unio/CCUnioDlg.h"
#include "plugins/unio/UnioSettings.h"
#include "tests/engine/plugins/FakeHost.h"

#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QRadioButton>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace {

// Object names in packing order: entry i below 5 is hex digit i of the colour word, and entry 5 +
// k is digit k of the word that also holds the tolerances. The expectations index by this order.
const char* const kUnioColourLists[10] = {"colourStartHeader", "colourMak",     "colourSak",  "colourUnknown",
                                          "colourDevice",      "colourCommand", "colourAddress", "colourData",
                                          "colourHold",        "colourStandby"};

// Each test gets a new fixture from googletest, so a changed record does not reach the next test.
// Dialogs are built on ctx and closed by calling accept or reject directly.
class UnioDialog : public ::testing::Test {
protected:
    void SetUp() override {
        fakehost::initContext(&ctx, &abortWord);
        ctx.channelCount = 32;
    }
    // Searches by object name and type at any depth, so a renamed control or one of another class
    // fails with its name in the message. EXPECT is used because googletest's ASSERT macros need a
    // function returning void.
    template <class T> T* child(CCUnioDlg& d, const char* name) {
        T* w = d.findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    int index(CCUnioDlg& d, const char* name) { return child<QComboBox>(d, name)->currentIndex(); }
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
};

// Fresh settings (no valid bit) show the defaults; OK stores them with the bit.
TEST_F(UnioDialog, FreshSettingsOpenOnTheDefaults) {
    ctx.settingsFlags = 0;
    // Channel 7 and the colour word below differ from the defaults, so the dialog would show them
    // if it read a record without the valid bit.
    ctx.roleChannels[0] = 7;
    ctx.settingWords[unio::kColourWord] = 0x11111;
    {
        CCUnioDlg d(&ctx);
        EXPECT_EQ(d.windowTitle(), "UNI/O Settings");
        EXPECT_EQ(child<QSpinBox>(d, "channel")->value(), 0);
        EXPECT_EQ(child<QLabel>(d, "channelLabel")->text().trimmed(), "CH 0");
        EXPECT_TRUE(child<QRadioButton>(d, "eightBits")->isChecked());
        EXPECT_FALSE(child<QRadioButton>(d, "twelveBits")->isChecked());
        QComboBox* in = child<QComboBox>(d, "inputTolerance");
        QComboBox* out = child<QComboBox>(d, "outputTolerance");
        // Entry n is n + 3 percent, which puts 10% at index 7; the output list starts at 20%, so
        // 25% is index 5.
        ASSERT_EQ(in->count(), 13);
        EXPECT_EQ(in->itemText(0), "3%");
        EXPECT_EQ(in->itemText(12), "15%");
        EXPECT_EQ(in->currentText(), "10%");
        ASSERT_EQ(out->count(), 11);
        EXPECT_EQ(out->itemText(0), "20%");
        EXPECT_EQ(out->itemText(10), "30%");
        EXPECT_EQ(out->currentText(), "25%");
        EXPECT_EQ(child<QComboBox>(d, "reportColumns")->currentText(), "8 Columns");
        // Packed in list order, the first five give the colour word 0xA835C, with the start
        // header's 12 as the lowest digit.
        const int colours[10] = {12, 5, 3, 8, 10, 11, 9, 6, 13, 0};
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(index(d, kUnioColourLists[i]), colours[i]) << kUnioColourLists[i];
        EXPECT_EQ(child<QComboBox>(d, "rangeFrom")->currentText(), "Buffer Head");
        EXPECT_EQ(child<QComboBox>(d, "rangeTo")->currentText(), "Buffer Tail");
        EXPECT_EQ(child<QComboBox>(d, "rangeTo")->count(), 7);
        d.resize(d.sizeHint());
        EXPECT_GE(d.width(), d.minimumSizeHint().width());
        EXPECT_GE(d.height(), d.minimumSizeHint().height());
        EXPECT_EQ(ctx.settingWords[unio::kColourWord], 0x11111) << "Default alone stores nothing";
        d.accept();
    }
    DecodeDataSetting want;
    fakehost::initContext(&want, &abortWord);
    unio::writeDefaults(&want);
    EXPECT_EQ(ctx.settingsFlags, 2);
    EXPECT_EQ(ctx.roleChannels[0], 0);
    for (int w = 0; w < 3; ++w)
        EXPECT_EQ(ctx.settingWords[w], want.settingWords[w]) << w;
    EXPECT_EQ(ctx.dialogResult, 1);
}

// Stored words show in every control; OK writes every choice back.
TEST_F(UnioDialog, OkWritesEveryControl) {
    unio::writeDefaults(&ctx);
    ctx.roleCount = 1;
    // Bit 1 marks the settings valid and bit 0 selects twelve bits.
    ctx.settingsFlags = 3;
    ctx.roleChannels[0] = 5;
    // From the lowest digit up: From 2, To 3, report columns 1.
    ctx.settingWords[unio::kRangeWord] = 0x132;
    ctx.settingWords[unio::kColourWord] = 0x43210;
    // The low five digits 8, 9, A, B, C are colours 5 to 9, the next is input tolerance 12 and the
    // top one output tolerance 10.
    ctx.settingWords[unio::kColourToleranceWord] = 0xACCBA98;
    {
        CCUnioDlg d(&ctx);
        EXPECT_EQ(child<QSpinBox>(d, "channel")->value(), 5);
        EXPECT_TRUE(child<QRadioButton>(d, "twelveBits")->isChecked());
        EXPECT_EQ(index(d, "rangeFrom"), 2);
        EXPECT_EQ(index(d, "rangeTo"), 3);
        EXPECT_EQ(index(d, "reportColumns"), 1);
        EXPECT_EQ(index(d, "inputTolerance"), 12);
        EXPECT_EQ(index(d, "outputTolerance"), 10);
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(index(d, kUnioColourLists[i]), i < 5 ? i : 8 + (i - 5)) << kUnioColourLists[i];
        // The spin runs over the capture's 32 channels.
        QSpinBox* spin = child<QSpinBox>(d, "channel");
        EXPECT_EQ(spin->minimum(), 0);
        EXPECT_EQ(spin->maximum(), 31);
        spin->setValue(31);
        spin->stepBy(1);
        EXPECT_EQ(spin->value(), 31);
        EXPECT_EQ(child<QLabel>(d, "channelLabel")->text().trimmed(), "CH 31");
        child<QRadioButton>(d, "eightBits")->setChecked(true);
        child<QComboBox>(d, "inputTolerance")->setCurrentIndex(0);
        child<QComboBox>(d, "colourHold")->setCurrentIndex(1);
        d.accept();
    }
    EXPECT_EQ(ctx.settingsFlags, 2);
    EXPECT_EQ(ctx.roleChannels[0], 31);
    EXPECT_EQ(ctx.roleCount, 1);
    EXPECT_EQ(ctx.settingWords[unio::kRangeWord], 0x132);
    EXPECT_EQ(ctx.settingWords[unio::kColourWord], 0x43210);
    // Input tolerance 0 replaces digit 5 and the hold colour, entry 8 of the list, puts 1 in digit
    // 3, so 0xACCBA98 becomes 0xA0C1A98; the other digits must survive.
    EXPECT_EQ(uint32_t(ctx.settingWords[unio::kColourToleranceWord]), 0xA0C1A98u);

    {
        // Opens on the record just stored, where bit 0 is clear, to check that OK can also set it.
        CCUnioDlg d(&ctx);
        child<QRadioButton>(d, "twelveBits")->setChecked(true);
        d.accept();
    }
    EXPECT_EQ(ctx.settingsFlags, 3) << "12 bits";
}

// Cancel after changes leaves the record as it was, but the result word.
TEST_F(UnioDialog, CancelStoresNothing) {
    unio::writeDefaults(&ctx);
    ctx.roleChannels[0] = 4;
    const DecodeDataSetting before = ctx;
    {
        CCUnioDlg d(&ctx);
        child<QSpinBox>(d, "channel")->setValue(9);
        child<QRadioButton>(d, "twelveBits")->setChecked(true);
        child<QComboBox>(d, "reportColumns")->setCurrentIndex(1);
        child<QComboBox>(d, "colourData")->setCurrentIndex(2);
        // Flags and words already hold the defaults here, so channel 4, unlike the edited 9 and
        // the default 0, is what would give a stored default away.
        d.onDefault();
        d.reject();
    }
    EXPECT_EQ(ctx.dialogResult, 2);
    EXPECT_EQ(ctx.settingsFlags, before.settingsFlags);
    EXPECT_EQ(ctx.roleChannels[0], 4);
    for (int w = 0; w < 3; ++w)
        EXPECT_EQ(ctx.settingWords[w], before.settingWords[w]) << w;
}

TEST_F(UnioDialog, ChineseTexts) {
    unio::writeDefaults(&ctx);
    for (const auto& c : {std::make_pair("zh_CN", "UNI/O 设置"), std::make_pair("zh_TW", "UNI/O 設定")}) {
        QLocale::setDefault(QLocale(QLatin1String(c.first)));
        CCUnioDlg d(&ctx);
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8(c.second)) << c.first;
        // Index 3 of the locale name is C for zh_CN and T for zh_TW.
        EXPECT_EQ(child<QRadioButton>(d, "twelveBits")->text(),
                  QString::fromUtf8(c.first[3] == 'C' ? "12 位" : "12 位元"));
        EXPECT_EQ(child<QComboBox>(d, "reportColumns")->itemText(1),
                  QString::fromUtf8(c.first[3] == 'C' ? "16 列" : "16 欄"));
    }
    // The default locale belongs to the whole process, so leaving it Chinese would carry over into
    // later tests.
    QLocale::setDefault(QLocale::c());
}

} // namespace

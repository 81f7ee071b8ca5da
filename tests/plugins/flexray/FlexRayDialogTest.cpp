// The FlexRay settings dialog through its object: the rate texts OK stores,
// the fresh defaults, the oscilloscope mode with its blinking note and what
// OK leaves for the next opening, the RxEN coupling, Default's channel
// ranges, OK's settings words, Cancel after DefaultSettings and the texts in
// Chinese.
#include "plugins/flexray/cFlexRayDecoder.h"
#include "plugins/flexray/cVqDlgFlexRaySet.h"
#include "engine/plugins/PluginInterface.h"
#include "widgets/plugins/CColorPicker.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <cstring>

using namespace flexray;

namespace {

// Each test opens the settings dialog over a context the fixture owns, drives its child widgets by
// object name, ends it with accept, reject or close, and reads the outcome back from that same
// context. The context is thus the one path for settings into and out of the dialog, and a second
// dialog on it sees what the first one stored. All tests but the language test fill it with
// loadDefaults before construction, since the dialog takes its initial state from there.
class FlexRayDialog : public ::testing::Test {
protected:
    void SetUp() override {
        // The context is a member reused by loops within a test, but each test starts from zeroes,
        // so dialogResult is 0 until loadDefaults or the dialog writes it.
        memset(&m_ctx, 0, sizeof m_ctx);
        m_ctx.size = VQ_DECODE_DATA_SETTING_SIZE;
        m_ctx.channelCount = 16;
    }
    // The default locale is process-wide and the language test changes it. Without this reset,
    // tests that run later and compare English texts such as "The Data source from DSO" could meet
    // Chinese ones.
    void TearDown() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    // Looks a child up by type and object name, so renaming a widget in the dialog breaks the
    // tests at run time, not at compile time. EXPECT is used because ASSERT needs a function
    // returning void; a missing widget is reported by name and null is still returned.
    template <class T> static T* get(cVqDlgFlexRaySet& d, const char* name) {
        T* w = d.findChild<T*>(QLatin1String(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    static QPushButton* ok(cVqDlgFlexRaySet& d) { return get<QPushButton>(d, "okButton"); }
    DecodeDataSetting m_ctx;
};

// The stored rate is the text times 100, held within 100 to 2000: "2.3" gives 230, "0.5" would
// give 50 and becomes 100, "25" would give 2500 and becomes 2000. Out-of-range numbers, negative
// ones included, are therefore valid input; text that is no finite number disables OK.
TEST_F(FlexRayDialog, RateTexts) {
    struct Case {
        const char* text;
        bool valid;
        uint32_t stored;
    } const cases[] = {
        {"2.5", true, 250}, {"10", true, 1000},  {"2.3", true, 230},   {"0.5", true, 100},
        {"25", true, 2000}, {"700", true, 2000}, {"1e30", true, 2000}, {"-3", true, 100},
        {"abc", false, 0},  {"", false, 0},      {"inf", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        cVqDlgFlexRaySet::loadDefaults(&m_ctx);
        cVqDlgFlexRaySet d(&m_ctx);
        // The defaults have automatic detection on, which disables the rate box, so it is switched
        // off before a text is entered.
        get<QCheckBox>(d, "autoRate")->setChecked(false);
        get<QComboBox>(d, "rate")->setEditText(QString::fromUtf8(c.text));
        EXPECT_EQ(ok(d)->isEnabled(), c.valid);
        // loadDefaults leaves the result as accepted, so it is cleared here to show whether accept
        // itself writes it.
        m_ctx.dialogResult = 0;
        // Called directly, past the disabled button: for invalid text accept must itself refuse
        // and leave the result at 0.
        d.accept();
        if (c.valid) {
            EXPECT_EQ(configuredRate(&m_ctx), c.stored);
            EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_ACCEPTED);
        } else {
            EXPECT_EQ(m_ctx.dialogResult, 0);
        }
    }
}

TEST_F(FlexRayDialog, FreshDefaults) {
    cVqDlgFlexRaySet::loadDefaults(&m_ctx);
    cVqDlgFlexRaySet d(&m_ctx);
    EXPECT_EQ(get<QComboBox>(d, "source")->currentIndex(), 1); // RxD
    EXPECT_FALSE(get<QCheckBox>(d, "useEnable")->isChecked());
    // The dialog is never shown here, so isVisible would be false for every child; isHidden tells
    // whether the box was hidden explicitly.
    EXPECT_FALSE(get<QCheckBox>(d, "useEnable")->isHidden());
    EXPECT_FALSE(get<QSpinBox>(d, "channel2")->isEnabled());
    EXPECT_FALSE(get<QLabel>(d, "role2")->isEnabled());
    EXPECT_EQ(get<QLabel>(d, "role1")->text(), QStringLiteral("RxD"));
    EXPECT_TRUE(get<QCheckBox>(d, "autoRate")->isChecked());
    EXPECT_FALSE(get<QComboBox>(d, "rate")->isEnabled());
    EXPECT_EQ(get<QComboBox>(d, "flexrayChannel")->currentIndex(), 0);
    for (int g = 0; g < 15; ++g)
        EXPECT_EQ(get<CColorPicker>(d, qPrintable(QStringLiteral("colour%1").arg(g)))->currentIndex(), g);
    EXPECT_EQ(get<QComboBox>(d, "rangeFrom")->currentIndex(), 0);
    EXPECT_EQ(get<QComboBox>(d, "rangeTo")->currentIndex(), 0);
    EXPECT_EQ(d.pictureNumber(), 10006);
    EXPECT_FALSE(get<QTimer>(d, "blinkTimer")->isActive());
    EXPECT_EQ(get<QLabel>(d, "channelText1")->text(), QStringLiteral(" CH 0"));
}

// Source value 3 opens the oscilloscope mode; its OK stores source 0 and the
// not-expandable flag, and the next opening shows TxD.
TEST_F(FlexRayDialog, OscilloscopeModeAndReopening) {
    cVqDlgFlexRaySet::loadDefaults(&m_ctx);
    // The source sits in bits 1 and 2 of the flags, above the valid flag, hence the shift by one.
    m_ctx.settingsFlags = uint16_t(kFlagValid | 3 << 1);
    m_ctx.roleChannels[0] = 2;
    m_ctx.roleChannels[1] = 3;
    {
        cVqDlgFlexRaySet d(&m_ctx);
        EXPECT_TRUE(d.oscilloscopeMode());
        EXPECT_EQ(get<QLabel>(d, "role1")->text(), QStringLiteral("BP"));
        EXPECT_EQ(get<QLabel>(d, "role2")->text(), QStringLiteral("BM"));
        EXPECT_TRUE(get<QSpinBox>(d, "channel2")->isEnabled());
        EXPECT_EQ(get<QSpinBox>(d, "channel1")->maximum(), 5);
        // Oscilloscope channels are labelled from 1, so stored channel 2 reads "DSO 3"; the
        // ordinary label starts from 0, as in " CH 0".
        EXPECT_EQ(get<QLabel>(d, "channelText1")->text(), QStringLiteral("DSO 3"));
        EXPECT_EQ(get<QLabel>(d, "dsoNote")->text(), QStringLiteral("The Data source from DSO"));
        EXPECT_FALSE(get<QCheckBox>(d, "showScale")->isEnabled());
        EXPECT_EQ(d.pictureNumber(), 10005);
        QTimer* timer = get<QTimer>(d, "blinkTimer");
        ASSERT_TRUE(timer->isActive());
        const bool first = d.noteHighlighted();
        QEventLoop loop;
        bool ticked = false;
        // Queued: the dialog's own handler of the tick runs first.
        QObject::connect(
            timer, &QTimer::timeout, &loop,
            [&] {
                ticked = true;
                loop.quit();
            },
            Qt::QueuedConnection);
        // Ends the wait after five seconds if the blink timer never fires; ticked then stays false
        // and the test fails instead of hanging.
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        loop.exec();
        ASSERT_TRUE(ticked);
        EXPECT_NE(d.noteHighlighted(), first);
        d.accept();
    }
    EXPECT_EQ(sourceOf(m_ctx.settingsFlags), kSourceScope);
    EXPECT_EQ((m_ctx.settingsFlags >> 1) & 3, 0);
    EXPECT_TRUE(m_ctx.displayFlags & VQ_DISPLAY_NOT_EXPANDABLE);
    EXPECT_EQ(m_ctx.roleCount, 2);
    cVqDlgFlexRaySet again(&m_ctx);
    EXPECT_FALSE(again.oscilloscopeMode());
    EXPECT_EQ(get<QComboBox>(again, "source")->currentIndex(), 0);
    EXPECT_EQ(again.pictureNumber(), 10006);
    EXPECT_FALSE(get<QTimer>(again, "blinkTimer")->isActive());
    again.accept();
    EXPECT_EQ(sourceOf(m_ctx.settingsFlags), kSourceTx);
    // An ordinary OK must clear the flag again, or one oscilloscope session would mark the later
    // settings too.
    EXPECT_FALSE(m_ctx.displayFlags & VQ_DISPLAY_NOT_EXPANDABLE);
}

TEST_F(FlexRayDialog, RxEnCoupling) {
    cVqDlgFlexRaySet::loadDefaults(&m_ctx);
    cVqDlgFlexRaySet d(&m_ctx);
    auto* useEnable = get<QCheckBox>(d, "useEnable");
    auto* second = get<QSpinBox>(d, "channel2");
    useEnable->setChecked(true);
    EXPECT_TRUE(second->isEnabled());
    EXPECT_TRUE(get<QLabel>(d, "channelText2")->isEnabled());
    useEnable->setChecked(false);
    EXPECT_FALSE(second->isEnabled());
    // RxD with the enable box off uses one line, so one role is stored; TxD below stores two
    // without asking.
    d.accept();
    EXPECT_EQ(m_ctx.roleCount, 1);
    EXPECT_FALSE(m_ctx.settingsFlags & kFlagRxEn);

    // Opens on what the first dialog just stored, with the enable flag clear, so the second
    // channel is enabled here by the TxD source and not by the box.
    cVqDlgFlexRaySet tx(&m_ctx);
    get<QComboBox>(tx, "source")->setCurrentIndex(0);
    EXPECT_TRUE(get<QCheckBox>(tx, "useEnable")->isHidden());
    EXPECT_TRUE(get<QSpinBox>(tx, "channel2")->isEnabled());
    EXPECT_EQ(get<QLabel>(tx, "role2")->text(), QStringLiteral("TxEN"));
    tx.accept();
    EXPECT_EQ(m_ctx.roleCount, 2);
}

// Default keeps both channel up-downs to 0..5, even for TxD, until the
// source changes; it leaves the RxEN box as it was.
TEST_F(FlexRayDialog, DefaultChannelRanges) {
    cVqDlgFlexRaySet::loadDefaults(&m_ctx);
    // The defaults leave this flag clear; setting it makes the later check on the box show that
    // Default did not touch it.
    m_ctx.settingsFlags |= kFlagRxEn;
    cVqDlgFlexRaySet d(&m_ctx);
    d.onDefault();
    // Default selects TxD, whereas loadDefaults selects RxD, so the two are not interchangeable.
    EXPECT_EQ(get<QComboBox>(d, "source")->currentIndex(), 0);
    EXPECT_EQ(get<QSpinBox>(d, "channel1")->maximum(), 5);
    EXPECT_EQ(get<QSpinBox>(d, "channel2")->maximum(), 5);
    EXPECT_EQ(get<QSpinBox>(d, "channel2")->value(), 1);
    EXPECT_TRUE(get<QCheckBox>(d, "useEnable")->isChecked());
    EXPECT_FALSE(get<QCheckBox>(d, "showScale")->isEnabled());
    EXPECT_EQ(get<QComboBox>(d, "rate")->currentText(), QStringLiteral("10"));
    // The index must really change, 0 to 1, because QComboBox signals only a changed index; the
    // range then widens to 15, the last of the 16 channels.
    get<QComboBox>(d, "source")->setCurrentIndex(1);
    EXPECT_EQ(get<QSpinBox>(d, "channel1")->maximum(), 15);
}

TEST_F(FlexRayDialog, OkWritesTheWords) {
    cVqDlgFlexRaySet::loadDefaults(&m_ctx);
    // Bit 30 stands for content the dialog must keep, while the low byte 0x55 is old range content
    // it must replace.
    m_ctx.settingWords[0] = int32_t(0x40000000u | 0x55u);
    m_ctx.settingsFlags |= 0x0100; // not the dialog's
    cVqDlgFlexRaySet d(&m_ctx);
    get<QComboBox>(d, "source")->setCurrentIndex(0);
    get<QSpinBox>(d, "channel1")->setValue(3);
    get<QSpinBox>(d, "channel2")->setValue(4);
    get<QComboBox>(d, "flexrayChannel")->setCurrentIndex(1);
    get<QCheckBox>(d, "autoRate")->setChecked(false);
    get<QComboBox>(d, "rate")->setEditText(QStringLiteral("5"));
    get<QCheckBox>(d, "showScale")->setChecked(true);
    get<CColorPicker>(d, "colour12")->setCurrentIndex(3);
    get<QComboBox>(d, "rangeFrom")->setCurrentIndex(2);
    get<QComboBox>(d, "rangeTo")->setCurrentIndex(6);
    d.accept();
    // Index 0 of the source box is stored as 1, in bits 1 and 2; the foreign bit 0x0100 survives.
    EXPECT_EQ(m_ctx.settingsFlags, 0x0100 | kFlagValid | 1 << 1 | kFlagChannelB | kFlagShowScale);
    EXPECT_EQ(m_ctx.roleChannels[0], 3);
    EXPECT_EQ(m_ctx.roleChannels[1], 4);
    // The rate 5 is stored as 500 from bit 16 up, and the low byte holds the range end 6 in its
    // high nibble and the start 2 in its low one, giving 0x41F40062 with the kept bit.
    EXPECT_EQ(uint32_t(m_ctx.settingWords[0]), 0x40000000u | 500u << 16 | 0x62u);
    EXPECT_EQ(colourIndex(&m_ctx, 12), 3);
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_ACCEPTED);
}

// DefaultSettings stands as accepted; Cancel and closing then write the
// cancelled result and leave the settings.
TEST_F(FlexRayDialog, CancelAfterDefaultSettings) {
    for (bool close : {false, true}) {
        cVqDlgFlexRaySet::loadDefaults(&m_ctx);
        ASSERT_EQ(m_ctx.dialogResult, VQ_DIALOG_ACCEPTED);
        const DecodeDataSetting before = m_ctx;
        cVqDlgFlexRaySet d(&m_ctx);
        // An edit that differs from the stored settings, so that unchanged flags afterwards prove
        // nothing was written.
        get<QComboBox>(d, "source")->setCurrentIndex(0);
        if (close) {
            // QDialog turns a close into reject only while it is visible, so without show the
            // cancelled result would not be written.
            d.show(); // the system menu's Close of the open dialog
            d.close();
        } else {
            d.reject();
        }
        EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_CANCELLED);
        EXPECT_EQ(m_ctx.settingsFlags, before.settingsFlags);
        EXPECT_EQ(m_ctx.settingWords[0], before.settingWords[0]);
    }
}

TEST_F(FlexRayDialog, TextsInThreeLanguages) {
    // The translations are compiled in as resources; without them the Chinese cases could not
    // pass, so the test is skipped.
    if (!QFile::exists(QStringLiteral(":/flexray/lang/flexray_zh_TW.qm")))
        GTEST_SKIP() << "built without lrelease: English only";
    struct Case {
        QLocale locale;
        const char* title;
        const char* autoRate;
        const char* channelB;
    } const cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), "FlexRay Settings", "Auto detect Data Rate",
         "Channel B"},
        {QLocale(QLocale::Chinese, QLocale::Taiwan), "FlexRay 設定", "自動偵測傳輸速率", "通道 B"},
        {QLocale(QLocale::Chinese, QLocale::China), "FlexRay 设置", "自动检测传输速率", "通道 B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // Set before the dialog is constructed, which is when it must pick its language.
        QLocale::setDefault(c.locale);
        cVqDlgFlexRaySet d(&m_ctx);
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(get<QCheckBox>(d, "autoRate")->text(), QString::fromUtf8(c.autoRate));
        EXPECT_EQ(get<QComboBox>(d, "flexrayChannel")->itemText(1), QString::fromUtf8(c.channelB));
    }
}

} // namespace

// "HTSensor Settings" through its object and through the plug-in's
// ConfigDialog: opening on a fresh block, model changes filling and locking
// the window boxes, Custom freeing them, OK's words, Default then Cancel,
// the entries that keep OK disabled, stored custom windows, the texts in
// three languages.
#include "engine/plugins/PluginInterface.h"
#include "plugins/htsensor/HTSensorDlg.h"
#include "plugins/htsensor/VkHTSensor.h"
#include "tests/common/TestSupport.h"
#include "tests/engine/plugins/FakeHost.h"
#include "tests/plugins/PluginLibraryTest.h"
#include "widgets/plugins/CColorPicker.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace htsensor;

namespace {

// (minimum, maximum) in the order of the settings words.
struct HtWindows {
    // One row per phase, the minimum in column 0 and the maximum in column 1. The row number is
    // also the offset from kWordCustom.
    int v[kPhases][2];
};
const HtWindows kHtAm2120 = {
    {{1000, 20000}, {10, 200}, {75, 85}, {75, 85}, {48, 55}, {22, 30}, {68, 75}, {45, 55}}};
const HtWindows kHtDht11 = {
    {{18000, 30000}, {10, 20}, {81, 85}, {85, 88}, {52, 56}, {23, 27}, {68, 74}, {52, 56}}};

// Gives each test a context from the fake host with eight channels. The tests drive the dialog
// through its widgets and then check the settings words it leaves in m_ctx.
class HTSensorDialog : public ::testing::Test {
protected:
    void SetUp() override {
        fakehost::initContext(&m_ctx, &m_abort);
        m_ctx.channelCount = 8;
    }
    // TextsInThreeLanguages changes the process-wide default locale; setting it back here keeps
    // the texts expected by other tests in English.
    void TearDown() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    // Checks all sixteen boxes against the table, as text and as up-down value, together with the
    // lock.
    static void expectWindows(const HTSensorDlg& d, const HtWindows& w, bool locked) {
        EXPECT_EQ(d.locked(), locked);
        for (int i = 0; i < kPhases; ++i)
            for (int m = 0; m < 2; ++m) {
                SCOPED_TRACE(i * 2 + m);
                EXPECT_EQ(d.edit(i, m)->text(), QString::number(w.v[i][m]));
                EXPECT_EQ(d.edit(i, m)->isReadOnly(), locked);
                EXPECT_EQ(d.upDown(i, m)->value(), w.v[i][m]);
                // A locked up-down has its range shrunk to the value shown, so stepping has
                // nowhere to go; a free one runs from 0 to 65535.
                EXPECT_EQ(d.upDown(i, m)->minimum(), locked ? w.v[i][m] : 0);
                EXPECT_EQ(d.upDown(i, m)->maximum(), locked ? w.v[i][m] : 65535);
            }
    }
    // The minimum is in the low half of a word and the maximum in the high half, the layout
    // buildWindows() reads.
    void expectWords(const HtWindows& w) {
        for (int i = 0; i < kPhases; ++i)
            EXPECT_EQ(uint32_t(m_ctx.settingWords[kWordCustom + i]), uint32_t(w.v[i][0] | w.v[i][1] << 16))
                << i;
    }
    // Fills the block as if settings had been stored earlier. The valid bit is added here, so
    // callers pass just the option fields.
    void storeValid(uint32_t colours, uint32_t options, int channel) {
        m_ctx.settingWords[kWordColours] = int32_t(colours);
        m_ctx.settingWords[kWordOptions] = int32_t(options | kSettingsValid);
        m_ctx.roleChannels[0] = channel;
    }

    DecodeDataSetting m_ctx;
    int32_t m_abort = 0;
};

TEST_F(HTSensorDialog, AFreshBlockOpensOnTheDefaults) {
    HTSensorDlg d(&m_ctx);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("HTSensor Settings"));
    // The colours word is written at once; nothing else is.
    EXPECT_EQ(uint32_t(m_ctx.settingWords[kWordColours]), kDefaultColours);
    EXPECT_EQ(m_ctx.settingWords[kWordOptions], 0);
    // The default entry of each of the six colour lists; the Default button has to lead back to
    // the same six.
    const int colours[6] = {5, 1, 11, 0, 9, 13};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(d.colour(i)->currentIndex(), colours[i]) << i;
    EXPECT_EQ(d.from()->currentText(), QStringLiteral("Buffer Head"));
    EXPECT_EQ(d.to()->currentText(), QStringLiteral("Buffer Tail"));
    EXPECT_EQ(d.model()->currentText(), QStringLiteral("AM2120"));
    expectWindows(d, kHtAm2120, true);
    EXPECT_EQ(d.unit()->currentText(), QStringLiteral("Celsius(\u00B0C)"));
    EXPECT_EQ(d.calculation()->currentText(), QStringLiteral("(High  Low) / 10"));
    EXPECT_EQ(d.tolerance()->currentText(), QStringLiteral("0"));
    // The list has 21 entries and its index is stored as the percentage, so the stored 12
    // elsewhere selects index 12.
    EXPECT_EQ(d.tolerance()->count(), 21);
    // The number of entries follows channelCount, which SetUp() sets to 8.
    EXPECT_EQ(d.channel()->count(), 8);
    EXPECT_EQ(d.channel()->currentText(), QStringLiteral(" CH 0"));
    EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("label2135"))->text(), QStringLiteral("%"));
    EXPECT_TRUE(d.okButton()->isEnabled());
    // Locked, neither typing nor the arrows change a box.
    d.upDown(0, 0)->stepUp();
    EXPECT_EQ(d.edit(0, 0)->text(), QStringLiteral("1000"));
}

TEST_F(HTSensorDialog, ModelsFillAndLockTheBoxesAndCustomFreesThem) {
    HTSensorDlg d(&m_ctx);
    // Choosing a model changes the calculation type as well as the windows: DHT11 selects "High .
    // Low" and the AM models used here go back to entry 0.
    d.model()->setCurrentIndex(3);
    EXPECT_EQ(d.calculation()->currentText(), QStringLiteral("High . Low"));
    expectWindows(d, kHtDht11, true);
    d.model()->setCurrentIndex(1); // AM2320: type 0 again
    EXPECT_EQ(d.calculation()->currentIndex(), 0);
    EXPECT_EQ(d.edit(kStartLow, false)->text(), QStringLiteral("800"));
    EXPECT_EQ(d.edit(kStartHigh, false)->text(), QStringLiteral("20"));
    d.model()->setCurrentIndex(3);
    // Custom keeps what DHT11 showed, its calculation type too, and frees the boxes.
    d.model()->setCurrentIndex(4);
    EXPECT_EQ(d.calculation()->currentText(), QStringLiteral("High . Low"));
    expectWindows(d, kHtDht11, false);
    // Box and up-down keep in step.
    d.edit(kEchoLow, true)->setText(QStringLiteral("90"));
    EXPECT_EQ(d.upDown(kEchoLow, true)->value(), 90);
    d.upDown(kEchoLow, true)->stepUp();
    EXPECT_EQ(d.edit(kEchoLow, true)->text(), QStringLiteral("91"));
    EXPECT_EQ(d.upDown(kEchoLow, true)->maximum(), 65535);
    // 1 and 65535 lie at the far ends of a usable 16-bit window, so a mix-up of the two halves of
    // the word would show.
    d.edit(kEndLow, false)->setText(QStringLiteral("1"));
    d.edit(kEndLow, true)->setText(QStringLiteral("65535"));
    ASSERT_TRUE(d.okButton()->isEnabled());
    d.okButton()->click();
    // The expected words are the DHT11 windows Custom took over, with the three edited limits put
    // in.
    HtWindows stored = kHtDht11;
    stored.v[kEchoLow][1] = 91;
    stored.v[kEndLow][0] = 1;
    stored.v[kEndLow][1] = 65535;
    expectWords(stored);
    // Custom is model 4 in bits 4 and up, and the calculation type 1 sits at bit 2. Unit, channel
    // and tolerance are 0 and add nothing.
    EXPECT_EQ(uint32_t(m_ctx.settingWords[kWordOptions]), kSettingsValid | 4u << 4 | 1u << 2);

    // Reopened, the custom windows show as stored, free; the decoder reads
    // the same words.
    HTSensorDlg again(&m_ctx);
    EXPECT_EQ(again.model()->currentText(), QStringLiteral("Custom"));
    expectWindows(again, stored, false);
    Window w[kPhases];
    m_ctx.settingWords[kWordOptions] &= ~0xFF0000;                   // tolerance 0
    // With both factors at 1 and a rate of 1 MHz the windows equal the stored microseconds, so the
    // decoder's result can be compared with the boxes directly.
    ASSERT_TRUE(VkHTSensor::buildWindows(&m_ctx, 1, 1, 1000000, w)); // 1 us a sample
    EXPECT_EQ(w[kEchoLow].max, 91);
    EXPECT_EQ(w[kEndLow].max, 65535);
    EXPECT_EQ(w[kEndLow].min, 1);
}

TEST_F(HTSensorDialog, OkWritesEveryWord) {
    // Flags and a role count the dialog would not write itself, so the checks after OK show that
    // both are replaced and not merged.
    m_ctx.settingsFlags = 0x8010;
    m_ctx.roleCount = 3;
    HTSensorDlg d(&m_ctx);
    d.channel()->setCurrentIndex(5);
    d.tolerance()->setCurrentIndex(7);
    const int colours[6] = {1, 2, 3, 4, 5, 15};
    for (int i = 0; i < 6; ++i)
        d.colour(i)->setCurrentIndex(colours[i]);
    d.from()->setCurrentIndex(3);
    d.to()->setCurrentIndex(6);
    d.okButton()->click();
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_ACCEPTED);
    EXPECT_EQ(m_ctx.settingsFlags, 0x2001);
    EXPECT_EQ(m_ctx.roleCount, 1);
    EXPECT_EQ(m_ctx.roleChannels[0], 5);
    // The six colours fill the word from the lowest digit up, 1 to F, which gives F54321. The
    // digit above holds the range start, 3, and the top one the range end, 6.
    EXPECT_EQ(uint32_t(m_ctx.settingWords[kWordColours]), 0x63F54321u);
    // The channel is stored twice, at bit 8 of this word and in roleChannels[0]. Channel 5 and
    // tolerance 7 with the valid bit make 0x01070500.
    EXPECT_EQ(uint32_t(m_ctx.settingWords[kWordOptions]), 0x1000000u + (5u << 8) + (7u << 16));
    expectWords(kHtAm2120);

    // Every list's choice lands in its bits.
    HTSensorDlg e(&m_ctx);
    EXPECT_EQ(e.channel()->currentIndex(), 5);
    EXPECT_EQ(e.tolerance()->currentIndex(), 7);
    EXPECT_EQ(e.from()->currentIndex(), 3);
    EXPECT_EQ(e.to()->currentIndex(), 6);
    e.unit()->setCurrentIndex(2);
    e.model()->setCurrentIndex(2);
    // Set after the model, because choosing a model also sets the calculation type and would undo
    // this choice.
    e.calculation()->setCurrentIndex(1);
    e.accept();
    // Unit 2 in the lowest bits, calculation 1 at bit 2, model 2 at bit 4, channel 5 at bit 8 and
    // tolerance 7 at bit 16 add up to 0x01070526 with the valid bit.
    EXPECT_EQ(uint32_t(m_ctx.settingWords[kWordOptions]),
              kSettingsValid | 2u | 1u << 2 | 2u << 4 | 5u << 8 | 7u << 16);
}

TEST_F(HTSensorDialog, DefaultThenCancelChangesNothing) {
    // Nearly every field differs from its default, so a list that Default fails to reset stands
    // out: unit 2, calculation 1, model DHT11, channel 4, tolerance 12, range 5 to 2.
    storeValid(0x25123456, 2u | 1u << 2 | 3u << 4 | 4u << 8 | 12u << 16, 4);
    // A copy of the whole context, so that the comparison at the end covers fields the dialog has
    // no business with too.
    const DecodeDataSetting before = m_ctx;
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way ? "close box" : "Cancel");
        HTSensorDlg d(&m_ctx);
        EXPECT_EQ(d.model()->currentText(), QStringLiteral("DHT11"));
        EXPECT_EQ(d.tolerance()->currentIndex(), 12);
        EXPECT_EQ(d.unit()->currentIndex(), 2);
        EXPECT_EQ(d.channel()->currentIndex(), 4);
        // Default changes the widgets and not the context; leaving the dialog without OK therefore
        // has nothing to undo.
        d.findChild<QPushButton*>(QStringLiteral("button18020"))->click();
        const int colours[6] = {5, 1, 11, 0, 9, 13};
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(d.colour(i)->currentIndex(), colours[i]) << i;
        EXPECT_EQ(d.model()->currentIndex(), 0);
        EXPECT_EQ(d.unit()->currentIndex(), 0);
        EXPECT_EQ(d.calculation()->currentIndex(), 0);
        EXPECT_EQ(d.channel()->currentIndex(), 0);
        EXPECT_EQ(d.from()->currentIndex(), 0);
        EXPECT_EQ(d.to()->currentIndex(), 0);
        EXPECT_EQ(d.tolerance()->currentIndex(), 12); // Default keeps the tolerance
        expectWindows(d, kHtAm2120, true);
        // Cleared so that the cancelled result checked below must come from this dialog.
        m_ctx.dialogResult = 0;
        if (way) {
            // QDialog turns a close into a reject while it is visible, so the dialog is shown
            // before it is closed.
            d.show();
            d.close();
        } else {
            d.findChild<QPushButton*>(QStringLiteral("cancel"))->click();
        }
        EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_CANCELLED);
        // The result is the one field that leaving the dialog may change; it is put back so that
        // the rest can be compared byte by byte.
        m_ctx.dialogResult = before.dialogResult;
        EXPECT_EQ(memcmp(&m_ctx, &before, sizeof m_ctx), 0);
    }
}

TEST_F(HTSensorDialog, EachInvalidEntryKeepsOkDisabled) {
    storeValid(kDefaultColours, 4u << 4, 0); // custom
    // The same window, 10 to 20, in all the rows, so the limits in the cases are easy to follow: a
    // minimum of 21 is above the maximum and 20 just equals it.
    for (int i = 0; i < kPhases; ++i)
        m_ctx.settingWords[kWordCustom + i] = int32_t(10u | 20u << 16);
    struct Case {
        const char* name;
        int row;
        bool max;
        const char* text;
        bool ok;
    } const cases[] = {
        {"empty minimum", kStartLow, false, "", false},
        {"empty maximum", kEndLow, true, "", false},
        {"above 16 bits", kEchoHigh, true, "65536", false},
        {"five nines", kOneHigh, true, "99999", false},
        {"minimum above maximum", kBitLow, false, "21", false},
        {"minimum equal to maximum", kBitLow, false, "20", true},
        {"largest", kZeroHigh, true, "65535", true},
        {"leading zeros", kStartHigh, false, "00010", true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        HTSensorDlg d(&m_ctx);
        ASSERT_TRUE(d.okButton()->isEnabled());
        d.edit(k.row, k.max)->setText(QLatin1String(k.text));
        EXPECT_EQ(d.okButton()->isEnabled(), k.ok);
        m_ctx.dialogResult = 0;
        // Calls accept() directly, past the disabled button, to show that it checks the entries
        // itself: after an invalid one the result stays 0 and the word keeps its value.
        d.accept();
        EXPECT_EQ(m_ctx.dialogResult, k.ok ? VQ_DIALOG_ACCEPTED : 0);
        if (!k.ok) {
            EXPECT_EQ(m_ctx.settingWords[kWordCustom + k.row], int32_t(10u | 20u << 16));
            // Mended, OK comes back.
            d.edit(k.row, k.max)->setText(QString::number(k.max ? 20 : 10));
            EXPECT_TRUE(d.okButton()->isEnabled());
        }
        // A valid case has stored its new limit, so the word is reset for the next dialog.
        m_ctx.settingWords[kWordCustom + k.row] = int32_t(10u | 20u << 16);
    }
    // The boxes take five digits and nothing else.
    HTSensorDlg d(&m_ctx);
    d.edit(0, false)->clear();
    // insert() goes through the input checks like typing does, while setText() bypasses a
    // validator. The sixth digit is dropped and the minus sign is refused.
    d.edit(0, false)->insert(QStringLiteral("123456"));
    EXPECT_EQ(d.edit(0, false)->text(), QStringLiteral("12345"));
    d.edit(0, false)->clear();
    d.edit(0, false)->insert(QStringLiteral("-1"));
    EXPECT_EQ(d.edit(0, false)->text(), QString());

    // A stored value that is no item leaves its list without a selection.
    storeValid(kDefaultColours, 3u, 0); // unit 3
    HTSensorDlg unit(&m_ctx);
    EXPECT_EQ(unit.unit()->currentIndex(), -1);
    EXPECT_FALSE(unit.okButton()->isEnabled());
    unit.unit()->setCurrentIndex(1);
    EXPECT_TRUE(unit.okButton()->isEnabled());
    // The custom words still hold 10 and 20, but they are not shown for an unknown model. Choosing
    // a real model fills and locks the boxes and enables OK.
    storeValid(kDefaultColours, 9u << 4, 0); // no such model: empty free boxes
    HTSensorDlg model(&m_ctx);
    EXPECT_EQ(model.model()->currentIndex(), -1);
    EXPECT_FALSE(model.locked());
    EXPECT_EQ(model.edit(kStartLow, false)->text(), QString());
    EXPECT_FALSE(model.okButton()->isEnabled());
    model.model()->setCurrentIndex(0);
    expectWindows(model, kHtAm2120, true);
    EXPECT_TRUE(model.okButton()->isEnabled());
}

TEST_F(HTSensorDialog, CustomWithoutValidSettingsShowsTheAm2120Windows) {
    m_ctx.settingWords[kWordOptions] = int32_t(4u << 4); // valid bit clear
    // Windows of 1 to 2 that must not show up: without the valid bit the custom words are ignored,
    // though the model is still taken from the options.
    for (int i = 0; i < kPhases; ++i)
        m_ctx.settingWords[kWordCustom + i] = int32_t(1u | 2u << 16);
    HTSensorDlg d(&m_ctx);
    EXPECT_EQ(d.model()->currentText(), QStringLiteral("Custom"));
    expectWindows(d, kHtAm2120, false);
}

TEST_F(HTSensorDialog, ThroughConfigDialogOnAFreshBlock) {
    PluginLibrary lib("VqHTSensor64.so");
    ASSERT_TRUE(lib.load()) << lib.error();
    auto configDialog = lib.fn<PFN_ConfigDialog>("ConfigDialog");
    ASSERT_TRUE(configDialog);
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way ? "OK" : "Cancel");
        // Set up again for each way, so that the OK pass does not start from the colours word the
        // Cancel pass left behind.
        fakehost::initContext(&m_ctx, &m_abort);
        m_ctx.channelCount = 4;
        bool shown = false;
        // ConfigDialog blocks in the dialog's own event loop, so the clicks are queued beforehand
        // and run once that loop is going. `shown` proves that they did.
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!d)
                return;
            shown = true;
            EXPECT_EQ(d->windowTitle(), QStringLiteral("HTSensor Settings"));
            auto* box = d->findChild<QLineEdit*>(QStringLiteral("edit2109"));
            ASSERT_TRUE(box);
            EXPECT_EQ(box->text(), QStringLiteral("1000"));
            EXPECT_TRUE(box->isReadOnly());
            // DHT11, whose Start Low minimum of 18000 differs from the 1000 shown first, so the
            // box reveals that the change took effect.
            d->findChild<QComboBox*>(QStringLiteral("list2108"))->setCurrentIndex(3);
            EXPECT_EQ(d->findChild<QLineEdit*>(QStringLiteral("edit2109"))->text(), QStringLiteral("18000"));
            // Ends the modal dialog, which lets configDialog() return to the checks below.
            d->findChild<QPushButton*>(way ? "ok" : "cancel")->click();
        });
        configDialog(&m_ctx);
        ASSERT_TRUE(shown);
        // Holds for Cancel as well, because the colours word is written when the dialog opens on a
        // fresh block.
        EXPECT_EQ(uint32_t(m_ctx.settingWords[kWordColours]), kDefaultColours);
        if (way) {
            EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_ACCEPTED);
            EXPECT_EQ(uint32_t(m_ctx.settingWords[kWordOptions]), kSettingsValid | 3u << 4 | 1u << 2);
            expectWords(kHtDht11);
        } else {
            EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_CANCELLED);
            // Without OK the options word stays 0, so the block still counts as not filled in.
            EXPECT_EQ(m_ctx.settingWords[kWordOptions], 0);
        }
    }
}

TEST_F(HTSensorDialog, TextsInThreeLanguages) {
    struct Case {
        QLocale locale;
        const char* title;
        const char* sections[3];
        const char* fahrenheit;
    } const cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates),
         "HTSensor Settings",
         {"Channel", "Color", "Range"},
         "Fahrenheit(°F)"},
        {QLocale(QLocale::Chinese, QLocale::Taiwan), "HTSensor 設定", {"通道", "顏色", "範圍"}, "華氏(°F)"},
        {QLocale(QLocale::Chinese, QLocale::China), "HTSensor 设置", {"通道", "颜色", "范围"}, "华氏(°F)"},
    };
    const bool translated = QFile::exists(QStringLiteral(":/htsensor/lang/htsensor_zh_TW.qm"));
    for (const Case& k : cases) {
        if (!translated && k.locale.language() == QLocale::Chinese)
            continue; // built without lrelease: English only
        SCOPED_TRACE(k.title);
        // Has to come before the dialog is built, since the texts are checked straight after
        // construction.
        QLocale::setDefault(k.locale);
        HTSensorDlg d(&m_ctx);
        d.adjustSize();
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8(k.title));
        const int ids[3] = {4017, 4018, 4019};
        for (int i = 0; i < 3; ++i) {
            auto* caption = d.findChild<QLabel*>(QStringLiteral("caption%1").arg(ids[i]));
            ASSERT_TRUE(caption);
            EXPECT_EQ(caption->text(), QString::fromUtf8(k.sections[i]));
        }
        EXPECT_EQ(d.unit()->itemText(1), QString::fromUtf8(k.fahrenheit));
        // Model names stay the same in all three languages.
        EXPECT_EQ(d.model()->itemText(3), QStringLiteral("DHT11"));
        d.grab(); // the section icons paint without a fault
    }
}

} // namespace

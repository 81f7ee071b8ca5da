// "AccMeter Settings" through its object: the full-scale list per model and
// the range index both ways (unused entries skipped), opening on a block
// without valid settings, the enabling rules, OK's words and the curve's
// display flag, Default beside DefaultSettings, the N entries that do not
// fit, Cancel and the close box, the refresh flag after ConfigDialog, the
// texts in three languages.
#include "engine/plugins/PluginInterface.h"
#include "plugins/accmeter/AccChipTable.h"
#include "plugins/accmeter/CGSensorDecoder.h"
#include "plugins/accmeter/CGsensorDlg.h"
#include "tests/engine/plugins/FakeHost.h"
#include "widgets/plugins/CColorPicker.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <gtest/gtest.h>

using namespace accmeter;

namespace {

// Each test gets a new fixture and so a fresh record. Dialogs opened in a test share m_ctx by
// pointer, which is how one dialog's OK is seen by the next.
class AccDialog : public ::testing::Test {
protected:
    void SetUp() override {
        fakehost::initContext(&m_ctx, &m_abort);
        m_ctx.channelCount = 16;
    }
    // The default locale belongs to the whole process. It is put back here, after an ASSERT that
    // ended the test early too, so that the texts expected elsewhere stay English.
    void TearDown() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    // Overwrites the whole settings block. `flags` replaces the old flags, so leaving out
    // kFlagSettingsValid makes the block one without valid settings.
    void store(uint32_t range, uint32_t mode, uint32_t colours, uint16_t flags) {
        m_ctx.settingWords[kWordRange] = int32_t(range);
        m_ctx.settingWords[kWordMode] = int32_t(mode);
        m_ctx.settingWords[kWordColours] = int32_t(colours);
        m_ctx.settingsFlags = flags;
        // Channels 4-7 differ from the dialog's own defaults 0-3, so it shows whether the stored
        // channels or the defaults were taken.
        for (int i = 0; i < 4; ++i)
            m_ctx.roleChannels[i] = 4 + i;
    }
    static QStringList items(const QComboBox* box) {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    }
    // What the dialog's Default shows.
    static void expectDialogDefaults(const CGsensorDlg& d) {
        // Needs displayFlags to be 0: the "CH n" labels take other forms under some display flags.
        // Colours 1-4 are what OK stores as 0x4321.
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(d.colour(i)->currentIndex(), i + 1);
            EXPECT_EQ(d.spin(i)->value(), i);
            EXPECT_EQ(d.channelLabel(i)->text(), QStringLiteral("CH %1").arg(i));
        }
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(d.axis(i)->isChecked());
            EXPECT_FALSE(d.axis(i)->isEnabled()); // Plot is cleared
        }
        EXPECT_FALSE(d.plot()->isChecked());
        // Average follows Advanced: it can be used here because Advanced is checked, though it is
        // itself unchecked.
        EXPECT_TRUE(d.advanced()->isChecked());
        EXPECT_TRUE(d.average()->isEnabled());
        EXPECT_FALSE(d.average()->isChecked());
        EXPECT_EQ(d.model()->currentIndex(), 0);
        EXPECT_EQ(items(d.fullScale()), (QStringList{"2", "6"}));
        EXPECT_EQ(d.fullScale()->currentIndex(), 0);
        EXPECT_EQ(d.csLevel()->currentText(), QStringLiteral("Active Low"));
        EXPECT_EQ(d.sdiEdge()->currentText(), QStringLiteral("Rising"));
        EXPECT_EQ(d.sdoEdge()->currentText(), QStringLiteral("Rising"));
        EXPECT_EQ(d.from()->currentText(), QStringLiteral("Buffer Head"));
        EXPECT_EQ(d.to()->currentText(), QStringLiteral("Buffer Tail"));
        EXPECT_EQ(d.nMinus()->text(), QStringLiteral("1"));
        EXPECT_EQ(d.nPlus()->text(), QStringLiteral("1"));
        EXPECT_TRUE(d.okButton()->isEnabled());
    }

    // Handed to the dialogs as a pointer, so it has to outlive every dialog a test opens.
    DecodeDataSetting m_ctx;
    int32_t m_abort = 0;
};

TEST_F(AccDialog, TheFullScaleListOfEveryModelAndTheRangeIndexBothWays) {
    store(0, 0, 0x4321, kFlagSettingsValid);
    CGsensorDlg d(&m_ctx);
    ASSERT_EQ(d.model()->count(), kChipCount);
    for (int chip = 0; chip < kChipCount; ++chip) {
        SCOPED_TRACE(kChipModels[chip].name);
        EXPECT_EQ(d.model()->itemText(chip), QLatin1String(kChipModels[chip].name));
        // Choosing a model refills the full-scale list, which is read back below.
        d.model()->setCurrentIndex(chip);
        QStringList expected;
        for (int i = 0; i < kChipModels[chip].fullScaleCount; ++i)
            if (kChipModels[chip].fullScaleList[i])
                expected << QString::number(kChipModels[chip].fullScaleList[i]);
        EXPECT_EQ(items(d.fullScale()), expected);
        EXPECT_EQ(d.fullScale()->currentIndex(), 0); // a new model starts at its first entry
    }

    // Each entry of a list with an unused value: the index stored and the
    // entry selected again on reopening.
    struct Case {
        int chip;
        const char* entry;
        // The index in the chip's table, unused entries counted. This is what the mode word
        // stores, not the line in the box.
        int rangeIndex;
    } const cases[] = {
        {1, "2", 0}, {1, "4", 1}, {1, "8", 3}, {2, "400", 3}, {14, "24", 3}, {3, "16", 3}, {0, "6", 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.entry);
        {
            // The inner block destroys this dialog before the next one opens, so what `again`
            // shows can come from nowhere but the record.
            CGsensorDlg e(&m_ctx);
            e.model()->setCurrentIndex(k.chip);
            e.fullScale()->setCurrentText(QLatin1String(k.entry));
            e.accept();
        }
        const uint32_t mode = uint32_t(m_ctx.settingWords[kWordMode]);
        EXPECT_EQ(rangeOf(mode), k.rangeIndex);
        EXPECT_EQ(chipOf(mode), k.chip);
        CGsensorDlg again(&m_ctx);
        EXPECT_EQ(again.model()->currentIndex(), k.chip);
        EXPECT_EQ(again.fullScale()->currentText(), QLatin1String(k.entry));
    }
    // An index on an unused value selects the entry after it; one past the
    // list the first.
    store(0, 1u << 12 | 2u << 8, 0, kFlagSettingsValid);
    EXPECT_EQ(CGsensorDlg(&m_ctx).fullScale()->currentText(), QStringLiteral("8"));
    // 9 lies past the four entries of chip 1.
    store(0, 1u << 12 | 9u << 8, 0, kFlagSettingsValid);
    EXPECT_EQ(CGsensorDlg(&m_ctx).fullScale()->currentText(), QStringLiteral("2"));
}

TEST_F(AccDialog, AStoredBlockShowsAndABlockWithoutValidSettingsOpensWithDefault) {
    // From 2, To 5, N- 7, N+ 9; CS high, SDI falling; Y, Plot; LIS2DH at 8 g.
    store(0x2 | 0x5u << 4 | 7u << 8 | 9u << 16,
          kModeCsHigh | kModeSdiFalling | kModeCurveY | kModePlot | 2u << 8 | 3u << 12, 0xA5C3,
          kFlagSettingsValid | kFlagAverage);
    // These bits select the label form for the channel: 4 reads "B4" and 40 reads "C8", 40 being
    // 32 + 8.
    m_ctx.displayFlags = 1u << 12 | 1u << 11;
    // Channel 40 needs more than the fixture's 16 channels, so the count is raised too before the
    // dialog is made.
    m_ctx.roleChannels[3] = 40;
    m_ctx.channelCount = 64;
    {
        CGsensorDlg d(&m_ctx);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("AccMeter Settings"));
        // Four bits for each role, lowest first: 0xA5C3 gives 3, 0xC, 5, 0xA.
        const int colours[4] = {3, 0xC, 5, 0xA};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(d.colour(i)->currentIndex(), colours[i]);
        EXPECT_EQ(d.spin(0)->value(), 4);
        // The highest channel is channelCount - 1.
        EXPECT_EQ(d.spin(0)->maximum(), 63);
        EXPECT_EQ(d.channelLabel(0)->text(), QStringLiteral("B4")); // no leading blank
        EXPECT_EQ(d.channelLabel(3)->text(), QStringLiteral("C8"));
        EXPECT_EQ(d.csLevel()->currentText(), QStringLiteral("Active High"));
        EXPECT_EQ(d.sdiEdge()->currentText(), QStringLiteral("Falling"));
        EXPECT_EQ(d.sdoEdge()->currentText(), QStringLiteral("Rising"));
        // The lowest four bits of the range word hold From and the next four To; N- and N+ are the
        // bytes above, from bits 8 and 16.
        EXPECT_EQ(d.from()->currentText(), QStringLiteral("Cursor A"));
        EXPECT_EQ(d.to()->currentText(), QStringLiteral("Cursor D"));
        EXPECT_EQ(d.nMinus()->text(), QStringLiteral("7"));
        EXPECT_EQ(d.nPlus()->text(), QStringLiteral("9"));
        EXPECT_FALSE(d.axis(0)->isChecked());
        EXPECT_TRUE(d.axis(1)->isChecked());
        EXPECT_TRUE(d.axis(1)->isEnabled());
        EXPECT_TRUE(d.plot()->isChecked());
        EXPECT_FALSE(d.advanced()->isChecked());
        // Average is shown checked from its flag even though it is disabled while Advanced is off.
        EXPECT_TRUE(d.average()->isChecked());
        EXPECT_FALSE(d.average()->isEnabled());
        EXPECT_FALSE(d.nMinus()->isEnabled());
        EXPECT_EQ(d.model()->currentText(), QStringLiteral("LIS2DH"));
        EXPECT_EQ(d.fullScale()->currentText(), QStringLiteral("8"));
        // The spin names the channel it moves to.
        d.spin(1)->setValue(33);
        EXPECT_EQ(d.channelLabel(1)->text(), QStringLiteral("C1"));
        // The record is read again when the label is rebuilt, so a flag changed under an open
        // dialog counts from the next spin change. The new value must differ from the old one, as
        // Qt signals no change otherwise.
        m_ctx.displayFlags = 1u << 8;
        d.spin(1)->setValue(2);
        EXPECT_EQ(d.channelLabel(1)->text(), QStringLiteral("DSO 3"));
        m_ctx.displayFlags = 0;
        // Everything set up above is non-default, so this shows that Default resets each of those
        // controls.
        d.onDefault();
        expectDialogDefaults(d);
    }
    // The words from the first store are still in the record, as is the Average flag. With the
    // valid bit clear none of them may show, and channel 40, beyond the 16 channels now set, must
    // not either.
    m_ctx.settingsFlags = kFlagAverage; // valid bit clear
    m_ctx.channelCount = 16;
    CGsensorDlg d(&m_ctx);
    expectDialogDefaults(d);
}

TEST_F(AccDialog, EnablingRules) {
    // Starts with Advanced on and Plot off, so one group is enabled and the other isn't.
    store(0, kModeAdvanced, 0, kFlagSettingsValid);
    CGsensorDlg d(&m_ctx);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(d.axis(i)->isEnabled());
    // click() goes through the button as a user would, and does nothing on a disabled one.
    d.plot()->click();
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(d.axis(i)->isEnabled());
    d.plot()->click();
    EXPECT_FALSE(d.axis(2)->isEnabled());
    EXPECT_TRUE(d.average()->isEnabled());
    EXPECT_TRUE(d.nPlus()->isEnabled());
    // Checked before Advanced goes off, since a click on the disabled box would no longer reach
    // it.
    d.average()->click();
    d.advanced()->click();
    for (QWidget* w : {static_cast<QWidget*>(d.average()), static_cast<QWidget*>(d.nMinus()),
                       static_cast<QWidget*>(d.nPlus())})
        EXPECT_FALSE(w->isEnabled());
    // The labels are looked up by object name, so a rename in the dialog has to be repeated here.
    for (const char* name : {"label4019", "label4020", "label4021"})
        EXPECT_FALSE(d.findChild<QLabel*>(QLatin1String(name))->isEnabled()) << name;
    // Disabled, the average stays checked and is stored.
    EXPECT_TRUE(d.average()->isChecked());
    d.accept();
    EXPECT_EQ(m_ctx.settingsFlags & kFlagAverage, kFlagAverage);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[kWordMode]) & kModeAdvanced, 0u);
}

TEST_F(AccDialog, OkWritesEveryWordAndTheCurveFlag) {
    struct Case {
        const char* name;
        bool plot, x, y, z;
        // The curve flag is to be set when Plot and at least one axis are checked, and cleared
        // otherwise. The bits 0x1 and 0x100 belong to others and must come through unchanged.
        uint32_t displayBefore, displayAfter;
    } const cases[] = {
        {"plot with an axis", true, false, false, true, 0x1, 0x1 | kDisplayCurve},
        {"plot without an axis", true, false, false, false, kDisplayCurve, 0},
        {"axes without plot", false, true, true, true, kDisplayCurve | 0x100, 0x100},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The extra 0x1 in the flags shows that OK adds Average without dropping bits it doesn't
        // own.
        store(0, 0, 0, kFlagSettingsValid | 0x1);
        m_ctx.displayFlags = k.displayBefore;
        m_ctx.dialogResult = 0;
        CGsensorDlg d(&m_ctx);
        // Stored four bits each from the lowest: 7, 8, 9 and 15 make 0xF987.
        d.colour(0)->setCurrentIndex(7);  // R/W
        d.colour(1)->setCurrentIndex(8);  // M/S
        d.colour(2)->setCurrentIndex(9);  // Address
        d.colour(3)->setCurrentIndex(15); // Data
        for (int i = 0; i < 4; ++i)
            d.spin(i)->setValue(12 - i);
        d.csLevel()->setCurrentIndex(1);
        d.sdoEdge()->setCurrentIndex(1);
        d.model()->setCurrentIndex(12); // LIS331DLH: 2, 4, 8
        d.fullScale()->setCurrentIndex(1);
        // setChecked works on disabled boxes too, so the row "axes without plot" can have its axes
        // checked.
        d.plot()->setChecked(k.plot);
        d.axis(0)->setChecked(k.x);
        d.axis(1)->setChecked(k.y);
        d.axis(2)->setChecked(k.z);
        d.advanced()->setChecked(true);
        d.average()->setChecked(true);
        d.from()->setCurrentIndex(6);
        d.to()->setCurrentIndex(1);
        // 255 is the largest value that fits its byte. An emptied field counts as 0.
        d.nMinus()->setText(QStringLiteral("255"));
        d.nPlus()->setText(QString());
        ASSERT_TRUE(d.okButton()->isEnabled());
        // A click on a disabled button is ignored, hence the ASSERT before it.
        d.okButton()->click();
        EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_ACCEPTED);
        EXPECT_EQ(uint32_t(m_ctx.settingWords[kWordColours]), 0xF987u);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(m_ctx.roleChannels[i], 12 - i);
        // Comes to 0xFF16: From 6, To 1, N- 255, N+ 0.
        EXPECT_EQ(uint32_t(m_ctx.settingWords[kWordRange]), 0x6u | 1u << 4 | 255u << 8 | 0u << 16);
        // The axis bits are stored as checked even with Plot off; just the display flag depends on
        // both. SDI's edge was left on its first entry, so its bit stays clear.
        const uint32_t mode = kModeCsHigh | kModeSdoFalling | (k.x ? kModeCurveX : 0u) |
                              (k.y ? kModeCurveY : 0u) | (k.z ? kModeCurveZ : 0u) |
                              (k.plot ? kModePlot : 0u) | kModeAdvanced | 1u << 8 | 12u << 12;
        EXPECT_EQ(uint32_t(m_ctx.settingWords[kWordMode]), mode);
        EXPECT_EQ(m_ctx.displayFlags, k.displayAfter);
        EXPECT_EQ(m_ctx.settingsFlags, kFlagSettingsValid | kFlagAverage | 0x1);
    }
}

TEST_F(AccDialog, DefaultDiffersFromDefaultSettings) {
    // DefaultSettings writes the plug-in's defaults straight into the record...
    store(0x123456, 0xFFFFF, 0xABCD0000, 0);
    // The words start out full of old values with the valid bit clear. Mode and range become 0,
    // while the colour word keeps its upper half, 0xABCD, and gets 0x5432 below.
    writeDefaults(&m_ctx);
    EXPECT_EQ(m_ctx.settingWords[kWordMode], 0);
    EXPECT_EQ(m_ctx.settingWords[kWordRange], 0);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[kWordColours]), 0xABCD5432u);
    // ...which the dialog shows as they are, not its own Default.
    CGsensorDlg d(&m_ctx);
    // 0x5432 read from the lowest four bits up. That these show at all means writeDefaults has
    // marked the block valid, since the flags were 0 before.
    const int colours[4] = {2, 3, 4, 5};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(d.colour(i)->currentIndex(), colours[i]);
    EXPECT_FALSE(d.advanced()->isChecked());
    EXPECT_FALSE(d.axis(0)->isChecked());
    EXPECT_EQ(d.nMinus()->text(), QStringLiteral("0"));
    d.onDefault();
    expectDialogDefaults(d);
    d.accept();
    // Here the upper half is gone: OK writes the whole colour word, unlike writeDefaults.
    EXPECT_EQ(uint32_t(m_ctx.settingWords[kWordColours]), 0x4321u);
    // From and To are both 0: Buffer Head is the first entry of its list and Buffer Tail the first
    // of the other. The two N values of 1 remain.
    EXPECT_EQ(uint32_t(m_ctx.settingWords[kWordRange]), 1u << 8 | 1u << 16);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[kWordMode]),
              kModeCurveX | kModeCurveY | kModeCurveZ | kModeAdvanced);
}

TEST_F(AccDialog, NumbersThatDoNotFitTheirByteKeepOkDisabled) {
    store(0, kModeAdvanced, 0, kFlagSettingsValid);
    CGsensorDlg d(&m_ctx);
    // What counts is the value, not the number of digits: "0255" is 255 and fits. A number too
    // long to convert is refused like 256, an empty field passes as 0, and one bad field is enough
    // to disable OK.
    struct Case {
        const char* minus;
        const char* plus;
        bool ok;
    } const cases[] = {
        {"255", "0", true}, {"256", "1", false}, {"1", "300", false},
        {"", "", true},     {"0255", "7", true}, {"99999999999999999999", "1", false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.minus) + " / " + k.plus);
        d.nMinus()->setText(QLatin1String(k.minus));
        d.nPlus()->setText(QLatin1String(k.plus));
        // Checked after both edits are set, since between the two calls the new N- stands beside
        // the previous row's N+.
        EXPECT_EQ(d.okButton()->isEnabled(), k.ok);
    }
    // The edits take digits only.
    d.nMinus()->clear();
    // insert() is validated by QLineEdit and so behaves like typing, whereas setText() skips the
    // validator. That is why the 256 below can be put in.
    d.nMinus()->insert(QStringLiteral("-3"));
    EXPECT_EQ(d.nMinus()->text(), QString());
    d.nMinus()->setText(QStringLiteral("256"));
    m_ctx.dialogResult = 0;
    d.accept(); // refused while OK is disabled
    EXPECT_EQ(m_ctx.dialogResult, 0);
    // The refused accept must leave the record as it was, not store a cut-off value.
    EXPECT_EQ(m_ctx.settingWords[kWordRange], 0);
}

TEST_F(AccDialog, CancelAndTheCloseBoxLeaveTheRecord) {
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way ? "close box" : "Cancel");
        store(0x31, kModePlot | 5u << 12, 0x1234, kFlagSettingsValid);
        m_ctx.dialogResult = 0;
        CGsensorDlg d(&m_ctx);
        d.model()->setCurrentIndex(2);
        d.colour(0)->setCurrentIndex(9);
        d.spin(0)->setValue(9);
        // Default acts on the controls alone; the stored words below must survive it as well as
        // the single edits.
        d.onDefault();
        if (way) {
            // QDialog turns close() into a rejection only while it is visible, so it has to be
            // shown first.
            d.show();
            d.close();
        } else {
            d.findChild<QPushButton*>(QStringLiteral("cancel"))->click();
        }
        EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_CANCELLED);
        EXPECT_EQ(m_ctx.settingWords[kWordRange], 0x31);
        EXPECT_EQ(uint32_t(m_ctx.settingWords[kWordMode]), kModePlot | 5u << 12);
        EXPECT_EQ(m_ctx.settingWords[kWordColours], 0x1234);
        EXPECT_EQ(m_ctx.roleChannels[0], 4);
    }
}

TEST_F(AccDialog, ConfigDialogSetsTheRefreshFlagWhateverTheAnswer) {
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way ? "OK" : "Cancel");
        store(0, 0, 0, kFlagSettingsValid);
        // This flag is shared by the process and has to be lowered before each round, or the value
        // left by the last one would pass.
        curveRefresh() = false;
        bool shown = false;
        // configDialog blocks in the dialog's own event loop. The timer fires inside that loop and
        // answers the dialog, so the locals captured by reference are still alive.
        QTimer::singleShot(0, [&] {
            auto* d = dynamic_cast<CGsensorDlg*>(QApplication::activeModalWidget());
            if (!d)
                return;
            shown = true;
            EXPECT_FALSE(curveRefresh()); // set after the dialog, not before
            if (way)
                d->okButton()->click();
            else
                d->reject();
        });
        CGsensorDlg::configDialog(&m_ctx);
        // The checks inside the lambda count only if it found the dialog; this makes sure it did.
        EXPECT_TRUE(shown);
        EXPECT_TRUE(curveRefresh());
        EXPECT_EQ(m_ctx.dialogResult, way ? VQ_DIALOG_ACCEPTED : VQ_DIALOG_CANCELLED);
    }
    curveRefresh() = false;
    // No timer is waiting to answer a dialog here, so the call has to return by itself with a null
    // record, and still raise the flag.
    CGsensorDlg::configDialog(nullptr);
    EXPECT_TRUE(curveRefresh());
}

TEST_F(AccDialog, SectionsAndTextsInThreeLanguages) {
    struct Case {
        QLocale locale;
        const char* title;
        const char* sections[3];
    } const cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates),
         "AccMeter Settings",
         {"Parameter Settings", "Color", "Range"}},
        {QLocale(QLocale::Chinese, QLocale::Taiwan), "AccMeter 設定", {"參數設定", "顏色", "範圍"}},
        {QLocale(QLocale::Chinese, QLocale::China), "AccMeter 设置", {"参数设置", "颜色", "范围"}},
    };
    // Looks for one of the compiled translations in the resources. Without it the Chinese rows are
    // skipped and the English one still runs.
    const bool translated = QFile::exists(QStringLiteral(":/accmeter/lang/accmeter_zh_TW.qm"));
    for (const Case& k : cases) {
        if (!translated && k.locale.language() == QLocale::Chinese)
            continue; // built without lrelease: English only
        SCOPED_TRACE(k.title);
        // Has to come before the dialog is made, which picks its texts by the default locale.
        QLocale::setDefault(k.locale);
        CGsensorDlg d(&m_ctx);
        d.adjustSize();
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8(k.title));
        const int ids[3] = {401, 403, 405};
        for (int i = 0; i < 3; ++i) {
            auto* caption = d.findChild<QLabel*>(QStringLiteral("caption%1").arg(ids[i]));
            // An ASSERT, because the next line would go through a null pointer if the caption were
            // missing.
            ASSERT_TRUE(caption);
            EXPECT_EQ(caption->text(), QString::fromUtf8(k.sections[i]));
        }
        // The models and numbers are no words to translate.
        EXPECT_EQ(d.model()->itemText(1), QStringLiteral("AIS328DQ"));
        EXPECT_EQ(d.from()->count(), 7);
        // grab() renders the dialog into a pixmap, so its paint code runs without a window being
        // shown.
        d.grab(); // the section frame paints without a fault
    }
}

} // namespace

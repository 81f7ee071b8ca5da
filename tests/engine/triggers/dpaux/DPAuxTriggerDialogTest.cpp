// The DisplayPort AUX trigger dialog offscreen: a block that was never
// applied opens at the dialog's defaults, data-rate texts stored and shown
// again in the C locale (OK held back for one that is no positive number),
// the port choice and its channel box, and Cancel.
#include "engine/triggers/dpaux/DP_AUX_ClauseStruct.h"
#include "widgets/triggers/dpaux/DP_AUX_TrigObjWidget.h"
#include "widgets/triggers/dpaux/DP_AUX_Trigger.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QtEndian>
#include <cstring>
#include <memory>

namespace {

// Byte offsets into the trigger block: +128 holds the little-endian 32-bit half-bit rate, +328 is
// 0 for an LA channel and 1 for the dedicated port, +329 starts a 32-bit channel number at an odd
// address, and +339 holds the simple trigger flags.
constexpr int kHalfBitRateAt = 128;
constexpr int kPortAt = 328;
constexpr int kChannelAt = 329;
constexpr int kSimpleAt = 339;

// The default block of the model, never applied (bit 0 of +4 clear): it
// has SOF(Source) set.
TRIG defaultBlock(quint64 rate) {
    TRIG t;
    initTriggerBlock(&t);
    // The rate goes in before writeDefaults, which derives the timing counts from it.
    t.sampleRate = rate;
    DP_AUX_ClauseStruct::writeDefaults(&t, false);
    return t;
}

QList<QCheckBox*> simpleBoxes(const DP_AUX_Trigger& d) {
    return {d.cbTrigMaStart, d.cbTrigMaEnd, d.cbTrigSlStart, d.cbTrigSlEnd, d.cbChkTimeout};
}

TEST(DPAuxTriggerDialog, ANeverAppliedBlockOpensAtTheDefaultsAndOkStoresTheForm) {
    TRIG t = defaultBlock(100000000);
    // The block has a flag set that the dialog must not show, so the clear boxes below prove that
    // the dialog's own defaults replace a never applied block.
    ASSERT_TRUE(t.bytes()[kSimpleAt] & DP_AUX_ClauseStruct::SofSource);
    DP_AUX_Trigger dlg(&t, 0, 16, nullptr);
    EXPECT_EQ(dlg.objectName(), QStringLiteral("DP_AUX_Trigger"));
    EXPECT_FALSE(dlg.windowFlags() & Qt::WindowContextHelpButtonHint);
    EXPECT_TRUE(dlg.raLaPort->isChecked());
    EXPECT_EQ(dlg.spAuxCh->value(), 0);
    EXPECT_EQ(dlg.spAuxCh->maximum(), 15);
    EXPECT_EQ(dlg.leDatRate->text(), QStringLiteral("1000"));
    for (QCheckBox* c : simpleBoxes(dlg))
        EXPECT_FALSE(c->isChecked()) << c->objectName().toStdString();
    // 1000 kbit/s is 1000000 bits per second, and two half bits per bit make 2000000.
    EXPECT_EQ(dlg.model()->halfBitRate, 2000000u);
    EXPECT_EQ(dlg.model()->simpleTriggers & DP_AUX_ClauseStruct::kSimpleTriggerBits, 0);
    EXPECT_EQ(dlg.buttonsInUse(), 1);
    ASSERT_NE(dlg.conditionEditor(7), nullptr);
    EXPECT_TRUE(dlg.bnOK->isEnabled());

    dlg.spAuxCh->setValue(5);
    dlg.cbTrigSlEnd->setChecked(true);
    dlg.cbChkTimeout->setChecked(true);
    dlg.bnOK->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    const quint8* b = t.bytes();
    EXPECT_EQ(qFromLittleEndian<quint16>(b + 2), 100);
    EXPECT_EQ(b[kPortAt], 0);
    EXPECT_EQ(qFromLittleEndian<quint32>(b + kChannelAt), 5u);
    // The two boxes ticked above account for the two bits of 0x09.
    EXPECT_EQ(b[kSimpleAt] & DP_AUX_ClauseStruct::kSimpleTriggerBits, 0x09);
    EXPECT_EQ(qFromLittleEndian<quint32>(b + kHalfBitRateAt), 2000000u);
    // The channel list is still empty after OK and is filled by buildCommand, so the command has
    // to be built before the channels are asked for. The returned array belongs to the caller.
    EXPECT_EQ(dlg.channelList(), QList<int>{});
    std::unique_ptr<quint8[]> cmd(dlg.buildCommand());
    EXPECT_EQ(dlg.commandSize(), 456);
    EXPECT_EQ(dlg.channelList(), QList<int>{5});
    EXPECT_FALSE(dlg.mappingEnabled());

    // Reopened as applied: what OK stored comes back.
    DP_AUX_Trigger again(&t, 0, 16, nullptr);
    EXPECT_EQ(again.spAuxCh->value(), 5);
    EXPECT_TRUE(again.cbTrigSlEnd->isChecked());
    EXPECT_TRUE(again.cbChkTimeout->isChecked());
    EXPECT_FALSE(again.cbTrigMaStart->isChecked());
}

TEST(DPAuxTriggerDialog, DataRateTextsAreReadAndShownInTheCLocale) {
    const QLocale before;
    // German writes 1234.5 with a comma, so a conversion through the default locale would fail the
    // cases below.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The text is in kbit/s and the stored value is the text times 2000: 1234.5 gives 2469000, and
    // 0.0005 gives 1, the smallest rate that can be stored.
    const struct {
        const char* text;
        quint32 stored; // 0: refused, OK held back
        const char* shown;
    } cases[] = {
        {"2500", 5000000, "2500"},
        {"1234.5", 2469000, "1234.5"},
        {" 1 ", 2000, "1"},
        {"0.0005", 1, "0.0005"},
        {"0", 0, ""},
        {"-5", 0, ""},
        {"", 0, ""},
        {"abc", 0, ""},
        {"1234,5", 0, ""},
        {"3000000", 0, ""}, // 6e9 does not fit the 32-bit half-bit rate
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TRIG t = defaultBlock(100000000);
        const TRIG opened = t;
        DP_AUX_Trigger dlg(&t, 0, 16, nullptr);
        dlg.leDatRate->setText(QString::fromLatin1(c.text));
        EXPECT_EQ(dlg.bnOK->isEnabled(), c.stored != 0);
        // click() does nothing on a disabled button, so a refused text leaves the dialog
        // unaccepted and the block equal to its copy.
        dlg.bnOK->click();
        if (!c.stored) {
            EXPECT_NE(dlg.result(), QDialog::Accepted);
            EXPECT_EQ(std::memcmp(&t, &opened, sizeof t), 0);
            continue;
        }
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(qFromLittleEndian<quint32>(t.bytes() + kHalfBitRateAt), c.stored);
        DP_AUX_Trigger back(&t, 0, 16, nullptr);
        EXPECT_EQ(back.leDatRate->text(), QString::fromLatin1(c.shown));
    }
    // The default locale is process-wide and would leak into later tests. The loop uses EXPECT,
    // which does not return early, so a failed case still gets here.
    QLocale::setDefault(before);
    // A stored rate of 0 (from a file) shows 1000.
    EXPECT_EQ(DP_AUX_Trigger::rateText(0), QStringLiteral("1000"));
}

TEST(DPAuxTriggerDialog, PortButtonsDriveTheChannelBoxAndDefaultLeavesIt) {
    TRIG t = defaultBlock(100000000);
    DP_AUX_Trigger dlg(&t, 0, 8, nullptr);
    EXPECT_EQ(dlg.spAuxCh->maximum(), 7);
    dlg.raAuxPort->click();
    EXPECT_FALSE(dlg.spAuxCh->isEnabled());
    EXPECT_FALSE(dlg.lbCH->isEnabled());
    dlg.bnDefault->click();
    EXPECT_TRUE(dlg.raLaPort->isChecked());
    // Default checks the LA button but the box stays disabled, and the next click on that already
    // checked button enables it. The box follows clicks on the port buttons, not their checked
    // state.
    EXPECT_FALSE(dlg.spAuxCh->isEnabled());
    dlg.raLaPort->click();
    EXPECT_TRUE(dlg.spAuxCh->isEnabled());
    EXPECT_TRUE(dlg.lbCH->isEnabled());

    dlg.raAuxPort->click();
    dlg.bnOK->click();
    EXPECT_EQ(t.bytes()[kPortAt], 1);
    EXPECT_TRUE(dlg.mappingEnabled());
    EXPECT_EQ(dlg.portNames(), QStringList{QStringLiteral("DP Aux")});
    EXPECT_EQ(dlg.mappingBegin(), 15);
    std::unique_ptr<quint8[]> cmd(dlg.buildCommand());
    // The dedicated port takes bit 15 of the 16-bit channel mask, 1 << 15 = 0x8000, in line with
    // the mapping begin of 15.
    EXPECT_EQ(qFromLittleEndian<quint16>(cmd.get()) & 0x8000, 0x8000);
    EXPECT_EQ(dlg.channelList(), QList<int>{15});

    // Reopened on the port: the box is disabled, the label left as it is.
    DP_AUX_Trigger again(&t, 0, 8, nullptr);
    EXPECT_TRUE(again.raAuxPort->isChecked());
    EXPECT_FALSE(again.spAuxCh->isEnabled());
}

TEST(DPAuxTriggerDialog, CancelKeepsTheBlockAndAConditionSurvivesOk) {
    TRIG t = defaultBlock(100000000);
    const TRIG before = t;
    {
        DP_AUX_Trigger dlg(&t, 0, 16, nullptr);
        dlg.cbTrigMaStart->setChecked(true);
        dlg.leDatRate->setText(QStringLiteral("500"));
        dlg.conditionEditor(0)->cbCmd->setCurrentIndex(DP_AUX_TrigObjWidget::NativeRead);
        dlg.bnCancel->click();
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
        // Edits to a flag, the rate and a condition stay inside the dialog until OK, so the whole
        // block is compared.
        EXPECT_EQ(std::memcmp(&t, &before, sizeof t), 0);
    }
    DP_AUX_Trigger dlg(&t, 0, 16, nullptr);
    DP_AUX_TrigObjWidget* e = dlg.conditionEditor(0);
    e->cbCmd->setCurrentIndex(DP_AUX_TrigObjWidget::NativeRead);
    e->cbLen->setCurrentIndex(2);
    dlg.bnOK->click();
    ASSERT_EQ(dlg.result(), QDialog::Accepted);
    // Condition 0's record: count 6 (header and two bytes), value 90 00 00 01.
    const quint8* r = t.bytes() + 344;
    // The low five bits hold the count; the upper three are flags and are masked off. The last
    // value byte is the length less one, so 01 stands for two bytes.
    EXPECT_EQ(r[1] & 0x1F, 6);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(r + 2), 4).toHex(), QByteArray("90000001"));
    DP_AUX_Trigger again(&t, 0, 16, nullptr);
    EXPECT_EQ(again.conditionEditor(0)->cbCmd->currentText(), QStringLiteral("Native Read"));
    EXPECT_EQ(again.conditionEditor(0)->cbLen->currentIndex(), 2);
}

} // namespace

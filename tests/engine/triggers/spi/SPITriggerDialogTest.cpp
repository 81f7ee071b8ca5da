// The SPI trigger dialog offscreen: Default on a fresh block and on a block
// with the defaults mark, chip select off, the delay slider, the frame guard
// time in its units, word-size changes reaching the condition editors, OK
// held back by invalid entries, Cancel; and the command the simulated
// instrument gets from a silent rebuild.
#include "engine/la/capture/LaCapture.h"
#include "tests/engine/la/capture/CaptureTestKit.h"
#include "engine/triggers/TriggerEditor.h"
#include "engine/triggers/spi/SPI_ClauseStruct.h"
#include "engine/triggers/spi/SPI_TrigObj.h"
#include "widgets/triggers/spi/SPI_TrigObjWidget.h"
#include "widgets/triggers/spi/SPI_Trigger.h"
#include "widgets/triggers/cClauseObjBtn.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QtEndian>
#include <cstring>
#include <memory>

namespace {

TRIG freshBlock() {
    TRIG t;
    initTriggerBlock(&t);
    t.sampleRate = 200000000;
    return t;
}

quint32 u32(const TRIG& t, int at) {
    return qFromLittleEndian<quint32>(t.bytes() + at);
}

quint32 guardNs(const TRIG& t) {
    return quint32(t.bytes()[348]) << 16 | qFromLittleEndian<quint16>(t.bytes() + 346);
}

void setGuardNs(TRIG& t, quint32 ns) {
    qToLittleEndian<quint16>(quint16(ns), t.bytes() + 346);
    t.bytes()[348] = quint8(ns >> 16);
}

// The options Default sets whatever the block holds.
void expectDefaultOptions(const SPI_Trigger& dlg) {
    EXPECT_EQ(dlg.cbClockMode->currentText(), QStringLiteral("Rising Edge"));
    EXPECT_EQ(dlg.cbCSMode->currentText(), QStringLiteral("Active Low"));
    EXPECT_EQ(dlg.cbWordSize->currentText(), QStringLiteral("8"));
    EXPECT_EQ(dlg.bnFrameTime->text(), QStringLiteral("us"));
    EXPECT_DOUBLE_EQ(dlg.spFrameTime->value(), 10.0);
    EXPECT_EQ(dlg.buttonsInUse(), 1);
    for (int i = 0; i < kSPICondCount; ++i) {
        ASSERT_NE(dlg.conditionEditor(i), nullptr);
        EXPECT_EQ(dlg.conditionEditor(i)->wordSize(), 8);
    }
}

TEST(SPITriggerDialog, DefaultsOnAFreshBlock) {
    TRIG t = freshBlock();
    SPI_Trigger dlg(&t, 0, 16, nullptr);
    expectDefaultOptions(dlg);
    EXPECT_TRUE(dlg.ckUseCS->isChecked());
    EXPECT_TRUE(dlg.spCS->isEnabled());
    EXPECT_FALSE(dlg.gbFrameTime->isEnabled());
    EXPECT_EQ(dlg.spCS->value(), 0);
    EXPECT_EQ(dlg.spClock->value(), 1);
    EXPECT_EQ(dlg.spData0->value(), 2);
    EXPECT_EQ(dlg.spData1->value(), 3);
    EXPECT_EQ(dlg.spData1->maximum(), 15);
    EXPECT_EQ(dlg.slODLY->value(), 0);
    EXPECT_EQ(dlg.lbODLY->text(), QStringLiteral("0 ns"));
    EXPECT_TRUE(dlg.andRadio()->isHidden());
    EXPECT_TRUE(dlg.bnOK->isEnabled());
    dlg.on_BtnTouch(dlg.graphButton(0));
    EXPECT_TRUE(dlg.conditionEditor(0)->isVisibleTo(&dlg));

    dlg.bnOK->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_TRUE(t.flags & kTrigFlagProtocol);
    EXPECT_EQ(qFromLittleEndian<quint16>(t.bytes() + 2), 100);
    EXPECT_EQ(u32(t, 328), 1u);
    EXPECT_EQ(u32(t, 332), 0u);
    EXPECT_EQ(u32(t, 336), 2u);
    EXPECT_EQ(u32(t, 340), 3u);
    EXPECT_EQ(t.bytes()[344], 0x00);
    EXPECT_EQ(t.bytes()[345], 0x00);
    EXPECT_EQ(guardNs(t), 10000u);
    EXPECT_EQ(t.bytes()[349], 8);
    EXPECT_EQ(t.bytes()[350], 0x00);
    EXPECT_EQ(dlg.commandSize(), 396);
    std::unique_ptr<quint8[]> c(dlg.buildCommand());
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(c.get()), 8).toHex(), QByteArray("0200010004000800"));
}

TEST(SPITriggerDialog, DefaultsMarkKeepsChannelsChipSelectAndDelay) {
    TRIG t = freshBlock();
    const quint16 channels[4] = {5, 6, 7, 4}; // chip select, MOSI, MISO, clock
    SPI_ClauseStruct::writeProtocolDefaults(&t, channels, 0, 0, nullptr, 0);
    t.sampleRate = 200000000;
    t.flags |= kTrigFlagProtocol;
    t.bytes()[344] |= 0x20; // no chip select
    t.bytes()[345] = 7;
    t.bytes()[349] = 16;
    {
        SPI_Trigger dlg(&t, 0, 16, nullptr);
        expectDefaultOptions(dlg);
        EXPECT_EQ(dlg.spCS->value(), 5);
        EXPECT_EQ(dlg.spData0->value(), 6);
        EXPECT_EQ(dlg.spData1->value(), 7);
        EXPECT_EQ(dlg.spClock->value(), 4);
        EXPECT_FALSE(dlg.ckUseCS->isChecked());
        EXPECT_EQ(dlg.slODLY->value(), 7);
        EXPECT_FALSE(dlg.model()->fDefaultsMark);
        // Default pressed again now sets every option.
        dlg.bnDefault->click();
        EXPECT_TRUE(dlg.ckUseCS->isChecked());
        EXPECT_EQ(dlg.spClock->value(), 1);
        dlg.spClock->setValue(9);
        dlg.cbWordSize->setCurrentIndex(11);
        dlg.bnOK->click();
    }
    // OK clears the collected area, the mark with it: the block now opens
    // as stored.
    EXPECT_EQ(t.bytes()[350], 0x00);
    EXPECT_EQ(t.bytes()[349], 12);
    SPI_Trigger dlg(&t, 0, 16, nullptr);
    EXPECT_EQ(dlg.cbWordSize->currentText(), QStringLiteral("12"));
    EXPECT_EQ(dlg.spClock->value(), 9);
    EXPECT_EQ(dlg.conditionEditor(0)->wordSize(), 12);
}

TEST(SPITriggerDialog, SilentRebuildKeepsTheMark) {
    // The capture controller applies a block without showing the dialog:
    // the mark stays, and the next opening applies Default again.
    TRIG t = freshBlock();
    SPI_ClauseStruct::writeDefaults(&t, false);
    t.sampleRate = 200000000;
    t.bytes()[345] = 3;
    {
        SPI_Trigger dlg(&t, 0, 16, nullptr);
        dlg.cbWordSize->setCurrentIndex(15);
        dlg.transferBlock(true);
    }
    EXPECT_EQ(t.bytes()[350], 0x08);
    EXPECT_EQ(t.bytes()[349], 16);
    SPI_Trigger dlg(&t, 0, 16, nullptr);
    expectDefaultOptions(dlg);
    EXPECT_EQ(dlg.slODLY->value(), 3);
}

TEST(SPITriggerDialog, ChipSelectOffAndTheDelaySlider) {
    TRIG t = freshBlock();
    {
        SPI_Trigger dlg(&t, 0, 16, nullptr);
        dlg.ckUseCS->click();
        EXPECT_TRUE(dlg.gbFrameTime->isEnabled());
        EXPECT_FALSE(dlg.spCS->isEnabled());
        dlg.slODLY->setValue(7);
        EXPECT_EQ(dlg.lbODLY->text(), QStringLiteral("35 ns"));
        dlg.cbClockMode->setCurrentIndex(1);
        dlg.cbCSMode->setCurrentIndex(1);
        dlg.bnOK->click();
    }
    EXPECT_EQ(t.bytes()[344], 0xE0);
    EXPECT_EQ(t.bytes()[345] & 0x0F, 7);
    SPI_Trigger dlg(&t, 0, 16, nullptr);
    EXPECT_FALSE(dlg.ckUseCS->isChecked());
    EXPECT_EQ(dlg.slODLY->value(), 7);
    EXPECT_EQ(dlg.lbODLY->text(), QStringLiteral("35 ns"));
    EXPECT_EQ(dlg.cbClockMode->currentIndex(), 1);
    EXPECT_EQ(dlg.cbCSMode->currentIndex(), 1);
}

TEST(SPITriggerDialog, FrameGuardTimeInItsUnits) {
    struct Case {
        quint32 stored;   // ns in the block
        const char* unit; // shown
        double shown;
        double entered; // then entered in that unit
        quint32 saved;  // ns after OK
    };
    const Case cases[] = {
        {50, "ns", 50.0, 12.75, 12},                   // whole ns, truncated
        {999, "ns", 999.0, 999.0, 999},                // shown as stored
        {1234, "us", 1.234, 1.234, 1234},              //
        {1500, "us", 1.5, 0.29, 290},                  // not 289
        {10000, "us", 10.0, 10.0, 10000},              //
        {150000, "us", 150.0, 999.999, 0x3FFFF},       // past 18 bits: saturates
        {262143, "us", 262.143, 0.0, 0},               //
        {1000000, "ms", 1.0, 1.0, 0x3FFFF},            // from a file; saturates
        {0xFF0000 | 0xFFFF, "ms", 16.777, 0.01, 10000} // the whole byte +348
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        TRIG t = freshBlock();
        t.flags |= kTrigFlagProtocol;
        t.bytes()[349] = 8;
        setGuardNs(t, c.stored);
        SPI_Trigger dlg(&t, 0, 16, nullptr);
        EXPECT_EQ(dlg.bnFrameTime->text(), QString::fromLatin1(c.unit));
        EXPECT_NEAR(dlg.spFrameTime->value(), c.shown, 0.001);
        dlg.spFrameTime->setValue(c.entered);
        dlg.bnOK->click();
        EXPECT_EQ(guardNs(t), c.saved);
    }
}

TEST(SPITriggerDialog, WordSizeReachesTheEditorsAndInvalidEntriesHoldOkBack) {
    TRIG t = freshBlock();
    SPI_Trigger dlg(&t, 0, 16, nullptr);
    SPI_TrigObjWidget* e = dlg.conditionEditor(0);
    e->edData_Value[0]->setText(QStringLiteral("1FFh"));
    EXPECT_FALSE(dlg.bnOK->isEnabled());
    dlg.cbWordSize->setCurrentIndex(15); // 16 bits
    for (int i = 0; i < kSPICondCount; ++i) {
        EXPECT_EQ(dlg.conditionEditor(i)->wordSize(), 16);
        for (QLineEdit* w : dlg.conditionEditor(i)->edData_Value)
            EXPECT_TRUE(w->isEnabled());
    }
    EXPECT_TRUE(dlg.bnOK->isEnabled());
    dlg.cbWordSize->setCurrentIndex(31);
    EXPECT_TRUE(e->edData_Value[3]->isEnabled());
    EXPECT_FALSE(e->edData_Value[4]->isEnabled());

    // A fixed offset past the record's 12 bits holds OK back too.
    dlg.cbWordSize->setCurrentIndex(7);
    e->edData_Value[0]->setText(QStringLiteral("41h"));
    EXPECT_TRUE(dlg.bnOK->isEnabled());
    e->raFixOfs->click();
    e->spOffset->setValue(512);
    EXPECT_FALSE(dlg.bnOK->isEnabled());
    dlg.cbWordSize->setCurrentIndex(6); // 7 bits: (512 + 1) x 7 - 1 fits
    EXPECT_TRUE(dlg.bnOK->isEnabled());
    dlg.cbWordSize->setCurrentIndex(7);
    EXPECT_FALSE(dlg.bnOK->isEnabled());
    e->raAnyOfs->click();
    EXPECT_TRUE(dlg.bnOK->isEnabled());
}

TEST(SPITriggerDialog, StoredConditionReopensAndCancelWritesNothing) {
    TRIG t = freshBlock();
    {
        SPI_Trigger dlg(&t, 0, 16, nullptr);
        dlg.cbWordSize->setCurrentIndex(11); // 12 bits
        SPI_TrigObjWidget* e = dlg.conditionEditor(0);
        e->cbDataDir->setCurrentIndex(3);
        e->raFixOfs->click();
        e->spOffset->setValue(2);
        e->edData_Value[0]->setText(QStringLiteral("ABCh"));
        e->edData_Value[1]->setText(QStringLiteral("X5Xh"));
        dlg.bnOK->click();
    }
    EXPECT_EQ(t.bytes()[112], 3);
    EXPECT_EQ(t.bytes()[120], 2);
    EXPECT_EQ(t.bytes()[231] & 1, 1);
    const quint8* r = t.bytes() + 351;
    EXPECT_EQ(r[0], 0x38);
    EXPECT_EQ(qFromLittleEndian<quint16>(r + 1), (2 + 2) * 12 - 1);
    const TRIG stored = t;

    SPI_Trigger dlg(&t, 0, 16, nullptr);
    EXPECT_EQ(dlg.cbWordSize->currentIndex(), 11);
    SPI_TrigObjWidget* e = dlg.conditionEditor(0);
    EXPECT_EQ(e->cbDataDir->currentIndex(), 3);
    EXPECT_TRUE(e->raFixOfs->isChecked());
    EXPECT_EQ(e->spOffset->value(), 2);
    EXPECT_EQ(e->edData_Value[0]->text(), QStringLiteral("ABCh"));
    EXPECT_EQ(e->edData_Value[1]->text(), QStringLiteral("X5Xh"));
    EXPECT_EQ(e->edData_Value[2]->text(), QStringLiteral("XXXh"));
    e->edData_Value[0]->setText(QStringLiteral("123h"));
    dlg.ckUseCS->click();
    dlg.cbWordSize->setCurrentIndex(3);
    dlg.bnCancel->click();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(std::memcmp(&t, &stored, sizeof t), 0);
}

TEST(SPITriggerDialog, StoredWordSizeOutsideOneTo32ShowsEight) {
    for (quint8 stored : {quint8(0), quint8(33), quint8(63)}) {
        SCOPED_TRACE(int(stored));
        TRIG t = freshBlock();
        t.flags |= kTrigFlagProtocol;
        t.bytes()[349] = stored;
        SPI_Trigger dlg(&t, 0, 16, nullptr);
        EXPECT_EQ(dlg.cbWordSize->currentText(), QStringLiteral("8"));
        EXPECT_EQ(dlg.conditionEditor(0)->wordSize(), 8);
        dlg.bnOK->click();
        EXPECT_EQ(t.bytes()[349] & 0x3F, 8);
    }
}

TEST(SPITriggerCapture, TheInstrumentGetsTheDialogsCommand) {
    ctk::SimDevice sim;
    ASSERT_TRUE(sim.connect());
    ctk::Owner owner;
    LaCapture capture(&owner);
    capture.setVMIndex(sim.slot);
    capture.setSampleRate(100000000);
    SPI_Trigger::install();

    sim.clear();
    capture.on_TriggerSetting(14);
    const QByteArray sent = sim.lastCommand(1);
    ASSERT_EQ(sent.size(), 396);
    EXPECT_TRUE(ctk::inOrder(sim.log(), {"paSendCmd 1,396"})) << sim.log();
    // Clock 1, chip select 0, MOSI 2, MISO 3; 8-bit words, 10 us guard.
    EXPECT_EQ(sent.left(8).toHex(), QByteArray("0200010004000800"));
    EXPECT_EQ(QByteArray(sent.constData() + 109, 7).toHex(), QByteArray("00001027000800"));

    // The stored block rebuilt without a dialog shown gives the same bytes.
    SPI_Trigger dlg(capture.triggerBlockPointer(), 0, 16, nullptr);
    std::unique_ptr<quint8[]> c(dlg.buildCommand());
    EXPECT_EQ(sent, QByteArray(reinterpret_cast<const char*>(c.get()), 396));
    EXPECT_EQ(capture.triggerBlock().triggerType, 14);
    registerClauseTriggerEditor(14, nullptr);
}

TEST(SPITriggerDialog, TheCaptureControllerFindsIt) {
    SPI_Trigger::install();
    TRIG t = freshBlock();
    std::unique_ptr<ClauseTriggerEditor> e(createClauseTriggerEditor(14, &t, 16, false, nullptr));
    ASSERT_NE(e, nullptr);
    EXPECT_NE(dynamic_cast<SPI_Trigger*>(e.get()), nullptr);
    EXPECT_EQ(e->commandSize(), 396);
    EXPECT_FALSE(e->mappingFlag());
    EXPECT_EQ(e->channelMapBegin(), -1);
    EXPECT_TRUE(e->portNames().isEmpty());
    // The protocol analyzer lists chip select, MOSI, MISO, clock.
    const qint16 list[] = {8, 9, 10, 11, -1};
    e->writeDefaultsFromParameters(&t, list, 0, false, nullptr, 0);
    EXPECT_EQ(u32(t, 328), 11u);
    EXPECT_EQ(u32(t, 332), 8u);
    EXPECT_EQ(t.bytes()[350], 0x08);
    registerClauseTriggerEditor(14, nullptr);
}

} // namespace

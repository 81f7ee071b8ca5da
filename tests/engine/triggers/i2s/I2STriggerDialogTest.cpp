// The I2S trigger dialog offscreen: defaults for a fresh block, the controls
// shown per method, unit and comparison, a stored block reopening, OK and
// Cancel on the caller's block, the Custom timing check, and the dialog
// through the LA capture controller to the simulated instrument.
#include "engine/foundation/TriggerTypes.h"
#include "engine/la/capture/LaCapture.h"
#include "engine/triggers/i2s/I2S_TrigBlock.h"
#include "tests/engine/la/capture/CaptureTestKit.h"
#include "widgets/triggers/cEditValueChecker.h"
#include "widgets/triggers/i2s/I2S_Trigger.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QtEndian>
#include <cstring>
#include <memory>

namespace {

// Looks a control up by object name and by type, at any depth, so a control that changed either is
// reported by name. The object names of the form are therefore part of what these tests rely on.
template <class W> W* child(const QWidget& dlg, const char* name) {
    W* w = dlg.findChild<W*>(QString::fromLatin1(name));
    EXPECT_TRUE(w) << name;
    return w;
}

QString text(const QWidget& dlg, const char* name) {
    return child<QLineEdit>(dlg, name)->text();
}

// No test here shows the dialog, so isVisible() would be false for every control. isHidden() tells
// whether the control itself is hidden, and it does not follow a hidden parent: a control in a
// hidden group can still count as shown.
bool shown(const QWidget& dlg, const char* name) {
    return !child<QWidget>(dlg, name)->isHidden();
}

// Takes ownership of the array from buildCommand() and copies it into a QByteArray before it is
// freed, so commands can be kept and compared after the dialog's block has changed.
QByteArray commandOf(I2S_Trigger& dlg) {
    std::unique_ptr<quint8[]> c(dlg.buildCommand());
    return QByteArray(reinterpret_cast<const char*>(c.get()), dlg.commandSize());
}

// An initialised block with only the trigger type set, which is the state before any I2S settings
// have been stored.
TRIG freshBlock() {
    TRIG t;
    initTriggerBlock(&t);
    t.triggerType = kI2STriggerType;
    return t;
}

// The order is that of the six timing bytes at +152 to +157. The stored-block test pairs them by
// index, so reordering this list would check the wrong edits.
const char* const kTimingEdits[6] = {"edPeriodMin", "edPeriodMax", "edDutyMax",
                                     "edDutyMin",   "edSetupTime", "edHoldTime"};

// Opening the dialog must fill the form with defaults without writing to the caller's block, so
// the block is compared with a copy taken beforehand.
TEST(I2STriggerDialog, AFreshBlockOpensWithTheDefaults) {
    TRIG block = freshBlock();
    const TRIG before = block;
    I2S_Trigger dlg(&block, 0, 16, nullptr);
    EXPECT_EQ(dlg.objectName(), QStringLiteral("I2S_Trigger"));
    EXPECT_EQ(child<QComboBox>(dlg, "cbMethod")->currentText(), QStringLiteral("Data Match"));
    EXPECT_EQ(child<QComboBox>(dlg, "cbDataBit")->currentText(), QStringLiteral("8"));
    EXPECT_EQ(text(dlg, "edPatternA"), QStringLiteral("00h"));
    EXPECT_EQ(text(dlg, "edDuration"), QStringLiteral("1"));
    EXPECT_EQ(text(dlg, "edFSVoltage"), QStringLiteral("2000"));
    EXPECT_EQ(child<QSpinBox>(dlg, "spSCK")->value(), 0);
    EXPECT_EQ(child<QSpinBox>(dlg, "spWS")->value(), 1);
    EXPECT_EQ(child<QSpinBox>(dlg, "spSD")->value(), 2);
    // The third constructor argument is the number of channels, 16 here, so the highest channel
    // that can be chosen is 15.
    EXPECT_EQ(child<QSpinBox>(dlg, "spSD")->maximum(), 15);
    EXPECT_TRUE(child<QRadioButton>(dlg, "raMaster")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(dlg, "raChBoth")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(dlg, "raPUValue")->isChecked());
    EXPECT_EQ(text(dlg, "edPeriodMin"), QStringLiteral("360"));
    EXPECT_EQ(text(dlg, "edHoldTime"), QStringLiteral("100"));
    EXPECT_TRUE(child<QWidget>(dlg, "spPassCount")->isHidden());
    EXPECT_EQ(std::memcmp(&block, &before, sizeof block), 0);
    // The silent path sends the block as it is: the defaults touch the form only.
    const QByteArray cmd = commandOf(dlg);
    // The payload starts at byte 20 of the command, after three two-byte masks and 14 zero bytes,
    // and is the 30 bytes from +252 of the block.
    EXPECT_EQ(cmd.mid(20), QByteArray(reinterpret_cast<const char*>(block.bytes()) + 252, 30));
    // The form shows channels 0, 1 and 2, but the list is read from the block, where all three
    // words are still zero until OK.
    EXPECT_EQ(dlg.channelList(), (QList<int>{0, 0, 0}));
}

// Each row sets method, unit, comparison and preset, then gives the state expected of every
// control that depends on them. An empty text in a row also means that its label is hidden.
TEST(I2STriggerDialog, ControlsFollowMethodUnitAndComparison) {
    enum Unit { V, U, D };
    const struct {
        const char* name;
        int method, compare;
        Unit unit;
        bool custom;
        const char* title;
        const char* unitText;
        bool patternB, compareBox, duration, dbEnabled, dataGroup, fullScale, timingEnabled;
        const char *labelA, *labelB;
    } cases[] = {
        {"match =", 0, 0, V, false, "Pattern", "", false, true, true, false, true, false, false, "", ""},
        {"match in range mV", 0, 4, U, false, "Pattern", "mV", true, true, true, false, true, true, false, "",
         " < Value < "},
        {"match not in range", 0, 5, V, false, "Pattern", "", true, true, true, false, true, false, false,
         " Value > ", " OR Value < "},
        {"match with dB kept", 0, 4, D, false, "Pattern", "", true, true, true, false, true, false, false, "",
         " < Value < "},
        {"rising dB", 1, 4, D, false, "Delta Threshold", "dB", false, false, false, true, true, false, false,
         "", ""},
        {"glitch mV", 3, 0, U, false, "Delta Threshold", "mV", false, false, false, true, true, true, false,
         "", ""},
        {"mute", 4, 0, U, false, "Noise Floor", "mV", false, false, true, true, true, true, false, "", ""},
        {"clip dB", 5, 0, D, false, "Clip Level", "dB", false, false, true, true, true, false, false, "", ""},
        {"timing master", 6, 0, V, false, "Pattern", "", false, false, false, false, false, false, false, "",
         ""},
        {"timing custom", 6, 0, V, true, "Pattern", "", false, false, false, false, false, false, true, "",
         ""},
        {"custom off timing", 0, 0, V, true, "Pattern", "", false, true, true, false, true, false, false, "",
         ""},
    };
    // A new block and dialog for each row, so nothing chosen in one case carries over into the
    // next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TRIG block = freshBlock();
        I2S_Trigger dlg(&block, 0, 16, nullptr);
        // dB is enabled only for methods 1 to 5: choose it there first.
        child<QComboBox>(dlg, "cbMethod")->setCurrentIndex(1);
        child<QRadioButton>(dlg, c.unit == V ? "raPUValue" : c.unit == U ? "raPUVoltage" : "raPUdB")->click();
        if (c.custom)
            child<QRadioButton>(dlg, "raCustom")->click();
        child<QComboBox>(dlg, "cbMethod")->setCurrentIndex(c.method);
        // The comparison is set even for methods that hide its box. The "rising dB" row does so
        // with an in-range index and still expects no second pattern, because the range applies to
        // Data Match only.
        child<QComboBox>(dlg, "cbCompare")->setCurrentIndex(c.compare);
        EXPECT_EQ(child<QLabel>(dlg, "lbValueTitle")->text(), QString::fromLatin1(c.title));
        EXPECT_EQ(child<QLabel>(dlg, "lbPtnAUnit")->text(), QString::fromLatin1(c.unitText));
        EXPECT_EQ(shown(dlg, "lbPtnAUnit"), *c.unitText != 0);
        // The second unit label needs both a unit text and a visible pattern B, so a single
        // pattern in mV shows one label only.
        EXPECT_EQ(shown(dlg, "lbPtnBUnit"), *c.unitText != 0 && c.patternB);
        EXPECT_EQ(shown(dlg, "edPatternB"), c.patternB);
        EXPECT_EQ(shown(dlg, "cbCompare"), c.compareBox);
        EXPECT_EQ(child<QWidget>(dlg, "cbCompare")->isEnabled(), c.compareBox);
        EXPECT_EQ(shown(dlg, "lbPtnEqual"), !c.compareBox);
        EXPECT_EQ(child<QLabel>(dlg, "lbPatternA")->text(), QString::fromLatin1(c.labelA));
        EXPECT_EQ(child<QLabel>(dlg, "lbPatternB")->text(), QString::fromLatin1(c.labelB));
        EXPECT_EQ(shown(dlg, "lbPatternA"), *c.labelA != 0);
        EXPECT_EQ(shown(dlg, "lbPatternB"), *c.labelB != 0);
        EXPECT_EQ(shown(dlg, "edDuration"), c.duration);
        EXPECT_EQ(shown(dlg, "lbDuration"), c.duration);
        EXPECT_EQ(child<QWidget>(dlg, "raPUdB")->isEnabled(), c.dbEnabled);
        // The unit stays checked when the method changes. In "match with dB kept" dB is disabled
        // but still chosen, and the unit label is empty.
        EXPECT_EQ(child<QRadioButton>(dlg, "raPUdB")->isChecked(), c.unit == D);
        EXPECT_EQ(shown(dlg, "gbDataTrigger"), c.dataGroup);
        EXPECT_EQ(shown(dlg, "gbTimeViolation"), !c.dataGroup);
        EXPECT_EQ(shown(dlg, "edFSVoltage"), c.fullScale);
        EXPECT_EQ(shown(dlg, "lbFSVoltage"), c.fullScale);
        // The timing edits need both the timing method and the Custom preset. The two rows before
        // the last and the last one cover each condition without the other.
        for (const char* e : kTimingEdits)
            EXPECT_EQ(child<QWidget>(dlg, e)->isEnabled(), c.timingEnabled) << e;
    }
}

// Bytes 0 to 111 stay the caller's in both cases. OK writes the rest, Cancel writes nothing.
TEST(I2STriggerDialog, OkWritesTheI2SPartAndCancelNothing) {
    TRIG block = freshBlock();
    // Values that differ from a fresh block in the caller's part, so that a dialog which reset
    // these fields would be caught by the comparison after OK.
    block.passCount = 77;
    block.flags = 0x1234;
    block.triggerPosition = 40;
    block.sampleRate = 50000000;
    block.headerWord = 101;
    const TRIG before = block;
    {
        I2S_Trigger dlg(&block, 0, 16, nullptr);
        child<QLineEdit>(dlg, "edPatternA")->setText(QStringLiteral("5Ah"));
        child<QPushButton>(dlg, "pbCancel")->click();
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
    }
    // The comparison comes after the dialog's scope has ended, so a write made while it is
    // destroyed would be found too.
    EXPECT_EQ(std::memcmp(&block, &before, sizeof block), 0);

    I2S_Trigger dlg(&block, 0, 16, nullptr);
    child<QComboBox>(dlg, "cbDataBit")->setCurrentIndex(1);
    child<QSpinBox>(dlg, "spSCK")->setValue(15);
    child<QLineEdit>(dlg, "edPatternA")->setText(QStringLiteral("1234h"));
    child<QPushButton>(dlg, "pbOK")->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(std::memcmp(&block, &before, 112), 0); // header, flags, pass count, type, rate, position
    EXPECT_EQ(block.bytes()[158], 1);
    // 1234h at 16 bits is stored at the top of the word: 0x1234 << 16.
    EXPECT_EQ(qFromLittleEndian<quint32>(block.bytes() + 266), 0x12340000u);
    const QByteArray cmd = commandOf(dlg);
    // One bit for each channel, low byte first: SCK 15 is 0x8000, sent as 00 80, WS 1 is 0x0002
    // and SD 2 is 0x0004.
    EXPECT_EQ(cmd.left(6).toHex(), QByteArray("008002000400"));
    EXPECT_EQ(cmd.mid(20), QByteArray(reinterpret_cast<const char*>(block.bytes()) + 252, 30));
    EXPECT_EQ(dlg.channelList(), (QList<int>{15, 1, 2}));

    // writeTrig is the same copy, onto whatever block it is given.
    TRIG other;
    std::memset(&other, 0x5A, sizeof other);
    EXPECT_TRUE(dlg.writeTrig(&other));
    // Byte 111 is the last one before the copied part and keeps its fill value, while everything
    // from 112 to 1263 equals the accepted block.
    EXPECT_EQ(other.bytes()[111], 0x5A);
    EXPECT_EQ(std::memcmp(other.bytes() + 112, block.bytes() + 112, 1264 - 112), 0);
}

// Settings stored by rebuildI2SBlock must come back into the form, and accepting them unchanged
// must not alter the command.
TEST(I2STriggerDialog, AStoredBlockReopens) {
    I2SFormValues v;
    v.dataBits = 16;
    v.method = kI2STiming;
    v.preset = kI2SMaster;
    v.patternA = QStringLiteral("X2h");
    v.patternB = QStringLiteral("0.5");
    TRIG block = freshBlock();
    rebuildI2SBlock(&block, v);
    {
        I2S_Trigger dlg(&block, 0, 16, nullptr);
        // For a preset the block holds codes, and the edits show them as they are: 71 stands for
        // (71 + 1) * 5 = 360 ns and 255 for 0 ns. Clicking a preset button puts the nanoseconds
        // back.
        const char* codes[6] = {"71", "87", "31", "31", "255", "19"};
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(text(dlg, kTimingEdits[i]), QString::fromLatin1(codes[i])) << kTimingEdits[i];
            EXPECT_FALSE(child<QWidget>(dlg, kTimingEdits[i])->isEnabled());
        }
        EXPECT_EQ(child<QComboBox>(dlg, "cbDataBit")->currentText(), QStringLiteral("16"));
        // The text is rebuilt from the stored value and care bits and not from what was typed:
        // value 0x0002 with care bits 0xFF0F gives four digits, of which the one without care bits
        // is X.
        EXPECT_EQ(text(dlg, "edPatternA"), QStringLiteral("00X2h"));
        // OK again reads back the same words.
        const QByteArray first = commandOf(dlg);
        child<QPushButton>(dlg, "pbOK")->click();
        // The edits hold codes at this point, yet the command is the same, because a preset's
        // timing does not come from the edits.
        EXPECT_EQ(commandOf(dlg), first);
        // Master is already the stored preset, so this click changes no button state. The refill
        // has to react to the click itself.
        child<QRadioButton>(dlg, "raMaster")->click();
        EXPECT_EQ(text(dlg, "edPeriodMin"), QStringLiteral("360"));
        EXPECT_EQ(text(dlg, "edHoldTime"), QStringLiteral("100"));
        child<QRadioButton>(dlg, "raSlave")->click();
        EXPECT_EQ(text(dlg, "edSetupTime"), QStringLiteral("60"));
        EXPECT_EQ(text(dlg, "edHoldTime"), QStringLiteral("0"));
    }
    v.unit = kI2SUnitVoltage;
    v.patternA = QStringLiteral("1000");
    rebuildI2SBlock(&block, v);
    {
        I2S_Trigger dlg(&block, 0, 16, nullptr);
        EXPECT_TRUE(child<QRadioButton>(dlg, "raPUVoltage")->isChecked());
        // In Voltage the text comes from the number stored for the pattern, so it reopens as 1000
        // and not as hex digits.
        EXPECT_EQ(text(dlg, "edPatternA"), QStringLiteral("1000"));
        EXPECT_EQ(text(dlg, "edPatternB"), QStringLiteral("0.5"));
    }
    // Method, comparison and preset beyond their lists open as the first
    // items, so no -1 goes back into the block.
    block.bytes()[kI2SMethodAt] = 9;
    block.bytes()[kI2SCompareAt] = 200;
    block.bytes()[kI2SPresetAt] = 3;
    I2S_Trigger dlg(&block, 0, 16, nullptr);
    EXPECT_EQ(child<QComboBox>(dlg, "cbMethod")->currentIndex(), 0);
    EXPECT_EQ(child<QComboBox>(dlg, "cbCompare")->currentIndex(), 0);
    EXPECT_TRUE(child<QRadioButton>(dlg, "raMaster")->isChecked());
    child<QPushButton>(dlg, "pbOK")->click();
    EXPECT_EQ(block.bytes()[kI2SMethodAt], 0);
    EXPECT_EQ(block.bytes()[kI2SCompareAt], 0);
    EXPECT_EQ(block.bytes()[kI2SPresetAt], 0);
}

// Custom entries are stored in one byte each, so OK is disabled while an entry is not a whole
// number from 0 to 255, and the entry at fault takes the error colour.
TEST(I2STriggerDialog, CustomTimingBeyondAByteIsRefused) {
    TRIG block = freshBlock();
    I2S_Trigger dlg(&block, 0, 16, nullptr);
    child<QComboBox>(dlg, "cbMethod")->setCurrentIndex(kI2STiming);
    child<QRadioButton>(dlg, "raCustom")->click();
    auto* ok = child<QPushButton>(dlg, "pbOK");
    auto* periodMin = child<QLineEdit>(dlg, "edPeriodMin");
    auto* periodMax = child<QLineEdit>(dlg, "edPeriodMax");
    auto* setup = child<QLineEdit>(dlg, "edSetupTime");
    // The Master periods (360 and 440 ns) do not fit the Custom byte.
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_EQ(periodMin->palette().color(QPalette::Text), cEditValueChecker::errorColour());
    periodMin->setText(QStringLiteral("200"));
    periodMax->setText(QStringLiteral("250"));
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_EQ(periodMin->palette().color(QPalette::Text), cEditValueChecker::normalColour());
    // The check covers the whole text: "5ns" is refused here, although a voltage or dB pattern
    // would be read by its leading number.
    for (const char* bad : {"300", "256", "", "5ns", "-1"}) {
        setup->setText(QString::fromLatin1(bad));
        EXPECT_FALSE(ok->isEnabled()) << bad;
        EXPECT_EQ(setup->palette().color(QPalette::Text), cEditValueChecker::errorColour()) << bad;
    }
    setup->setText(QStringLiteral("255"));
    EXPECT_TRUE(ok->isEnabled());
    // A preset replaces the entries and lifts the refusal.
    setup->setText(QStringLiteral("999"));
    child<QRadioButton>(dlg, "raSlave")->click();
    EXPECT_TRUE(ok->isEnabled());
    // Going back to Custom keeps the nanoseconds that Slave filled in: 160, 160, 60 and 0 are
    // valid, but its periods of 360 and 440 are not, so only these two are typed again.
    child<QRadioButton>(dlg, "raCustom")->click();
    periodMin->setText(QStringLiteral("200"));
    periodMax->setText(QStringLiteral("250"));
    ok->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    const char* b = reinterpret_cast<const char*>(block.bytes());
    // Timing bytes in ns (200, 250, 160, 160, 60, 0), then their codes.
    EXPECT_EQ(QByteArray(b + 152, 6).toHex(), QByteArray("c8faa0a03c00"));
    // Command order is hold, setup, maximum period, minimum period, then the duty pair. 250 ns is
    // 250 / 5 - 1 = 49 = 0x31, 200 ns is 39 = 0x27, 160 ns is 31 = 0x1f, and 0 ns is 0xff.
    EXPECT_EQ(QByteArray(b + 256, 6).toHex(), QByteArray("ff0b31271f1f"));
}

// Follows the settings from the dialog into the controller's own block and on to the instrument,
// when the I2S trigger is selected again.
TEST(I2STriggerCapture, MenuCode10SendsTheDialogsCommand) {
    ctk::SimCapture s;
    ASSERT_TRUE(s.connect());
    I2S_Trigger::install();
    s.capture.on_TriggerSetting(kI2STriggerType);
    {
        // The user's settings, as an accepted dialog leaves them.
        I2S_Trigger dlg(s.capture.triggerBlockPointer(), 0, 16, nullptr);
        child<QSpinBox>(dlg, "spSD")->setValue(9);
        child<QComboBox>(dlg, "cbMethod")->setCurrentIndex(kI2SMute);
        child<QPushButton>(dlg, "pbOK")->click();
    }
    // Empties the simulator's record, so that the checks below see only what the second selection
    // sends.
    s.sim.clear();
    s.capture.on_TriggerSetting(kI2STriggerType);
    const QByteArray sent = s.sim.lastCommand(1);
    ASSERT_EQ(sent.size(), kI2SCommandSize);
    EXPECT_TRUE(ctk::inOrder(s.sim.log(), {"paSetPassCnt 0", "paSendCmd 1,50"})) << s.sim.log();
    // SCK and WS are still 0 and 1, giving 0x0001 and 0x0002. SD 9 is bit 9, 0x0200, sent as 00
    // 02. The 28 zero digits are the 14 zero bytes.
    EXPECT_EQ(sent.left(20).toHex(), QByteArray("010002000002") + QByteArray(28, '0'));
    EXPECT_EQ(sent.mid(20, 1).toHex(), QByteArray("80"));
    // Byte 33 of the command is byte 13 of the payload, block offset 265, which holds the
    // comparison code.
    EXPECT_EQ(sent.mid(33, 1).toHex(), QByteArray("04")); // mute: inside the range
    EXPECT_EQ(s.capture.triggerBlock().triggerType, kI2STriggerType);
    EXPECT_EQ(s.capture.triggerChannels(), (QList<int>{0, 1, 9}));
    // The editor registered by install() is held outside the test, so the entry is set back to
    // null for the tests that run later.
    registerSimpleTriggerEditor(kI2STriggerType, nullptr);
}

// A block built from a channel list alone, without the dialog, must carry the I2S defaults: the
// three channel words, the 0x40 bit at +252 and the 1 at +158.
TEST(I2STriggerCapture, TheDefaultBlockOfProtocol113) {
    I2S_Trigger::install();
    TRIG block;
    const qint16 channels[] = {4, 5, 6, -1};
    LaCapture::buildProtocolTriggerBlock(&block, 113, 0, 0, channels, false, nullptr, 0);
    const quint8* b = block.bytes();
    EXPECT_EQ(block.triggerType, kI2STriggerType);
    EXPECT_EQ(block.sampleRate, 200000000u);
    EXPECT_TRUE(block.flags & kTrigFlagProtocol);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(b) + 240, 12).toHex(),
              QByteArray("040000000500000006000000"));
    EXPECT_EQ(b[252] & 0x40, 0x40);
    EXPECT_EQ(b[158], 1);
    I2S_Trigger dlg(&block, 0, 16, nullptr);
    // The dialog takes WS from the block, channel 5, and not the default channel 1 that a fresh
    // block opens with.
    EXPECT_EQ(child<QSpinBox>(dlg, "spWS")->value(), 5);
    registerSimpleTriggerEditor(kI2STriggerType, nullptr);
}

} // namespace

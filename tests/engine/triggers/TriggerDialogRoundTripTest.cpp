// Every protocol trigger dialog keeps what the user set: a table of settings
// per dialog is entered through the controls (found by name, offscreen) on a
// graph of two states and a counter, OK writes the block, a dialog opened on
// that block shows every setting again, and its OK writes the same bytes.
// A field the dialog loses, or a bit it changes, fails its row.
#include "engine/triggerblock/TriggerBlock.h"
#include "engine/triggers/TriggerEditor.h"
#include "engine/triggers/cClauseTrig_Virtual.h"
#include "engine/triggers/cTrigObj.h"
#include "tests/engine/triggers/TriggerDialogKit.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QVariant>
#include <QtEndian>
#include <algorithm>
#include <memory>
#include <ostream>
#include <vector>

namespace {

// One control: on the dialog (cond -1) or on the editor of condition cond.
// A combo box takes an int as its index and a text as its text. shown is
// what a reopened dialog shows when it differs from the value entered
// (a unit the dialog picks), invalid when it is the value itself.
struct Edit {
    // The rows use -1, 0 and 1: the dialog itself and the conditions of the two states that the
    // tests put on the graph.
    int cond;
    // A Qt object name, matched exactly by findChild(), so it has to follow the spelling in the
    // dialog, case included.
    const char* name;
    QVariant value;
    QVariant shown = QVariant();
};

// One row of the table. The type number selects the dialog and may occur in several rows; the
// edits are entered from first to last.
struct Case {
    const char* name;
    int type;
    std::vector<Edit> edits;
    // The enable byte +231 after OK, -1 where the protocol keeps other data
    // there.
    int enableBits = 0x03;
};

// GoogleTest finds this overload through the namespace of Case and prints the row's name in a
// failure instead of the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// Two condition editors can hold controls of the same name, such as edAddr_Value in the I2C row,
// so the search root decides which condition an edit reaches. Null stands for a missing model,
// condition, editor or name alike; the caller decides whether that is a failure.
QObject* control(VirtualClauseTrig_UI& dlg, const Edit& e) {
    QObject* root = &dlg;
    if (e.cond >= 0) {
        cTrigObj* o = dlg.clauseModel() ? dlg.clauseModel()->trigObj(e.cond) : nullptr;
        // The cast gives null when the editor is null or is no QObject, and the check below passes
        // that on.
        root = o ? dynamic_cast<QObject*>(o->editor()) : nullptr;
    }
    if (!root)
        return nullptr;
    return root->findChild<QObject*>(QString::fromLatin1(e.name));
}

// The first cast that succeeds decides how the value is converted. A null pointer or a class not
// listed here fails every cast and nothing is entered, without any message. A class added here
// needs its branch in shown() too, or its setting cannot be read back.
void enter(QObject* c, const QVariant& v) {
    if (auto* g = qobject_cast<QGroupBox*>(c)) {
        g->setChecked(v.toBool());
    } else if (auto* b = qobject_cast<QAbstractButton*>(c)) {
        // A click toggles, so clicking a box that already has the wanted state would undo it.
        // Unlike setChecked(), click() also emits clicked(), so handlers on that signal run as
        // they do for a user.
        if (b->isChecked() != v.toBool())
            b->click();
    } else if (auto* cb = qobject_cast<QComboBox*>(c)) {
        // An editable box accepts a text that matches no item. In a fixed list findText() returns
        // -1 for such a text, and index -1 leaves nothing selected, so the reopened dialog cannot
        // show the wanted text.
        if (v.type() == QVariant::String) {
            if (cb->isEditable())
                cb->setCurrentText(v.toString());
            else
                cb->setCurrentIndex(cb->findText(v.toString()));
        } else {
            cb->setCurrentIndex(v.toInt());
        }
    } else if (auto* s = qobject_cast<QSpinBox*>(c)) {
        // A spin box clamps to its range: a row value beyond the limit is entered as the limit and
        // then fails the comparison after reopening.
        s->setValue(v.toInt());
    } else if (auto* d = qobject_cast<QDoubleSpinBox*>(c)) {
        // The box rounds to its number of decimals, so 1.234 survives only where it has at least
        // three.
        d->setValue(v.toDouble());
    } else if (auto* l = qobject_cast<QLineEdit*>(c)) {
        // setText() emits textChanged but not textEdited; a handler connected to textEdited alone
        // does not see this edit.
        l->setText(v.toString());
    } else if (auto* sl = qobject_cast<QSlider*>(c)) {
        sl->setValue(v.toInt());
    }
}

// The counterpart of enter(), testing the same classes in the same order. The second argument is
// the expected value and matters for combo boxes alone: an expected "250K" reads the current text,
// an expected 3 the current index.
QVariant shown(QObject* c, const QVariant& like) {
    if (auto* g = qobject_cast<QGroupBox*>(c))
        return g->isChecked();
    if (auto* b = qobject_cast<QAbstractButton*>(c))
        return b->isChecked();
    if (auto* cb = qobject_cast<QComboBox*>(c))
        return like.type() == QVariant::String ? QVariant(cb->currentText()) : QVariant(cb->currentIndex());
    if (auto* s = qobject_cast<QSpinBox*>(c))
        return s->value();
    if (auto* d = qobject_cast<QDoubleSpinBox*>(c))
        return d->value();
    if (auto* l = qobject_cast<QLineEdit*>(c))
        return l->text();
    if (auto* sl = qobject_cast<QSlider*>(c))
        return sl->value();
    return QVariant();
}

// Text is tested first and ignores case, so "5Ah" equals "5AH"; "123h" still differs from
// "00000123h", which is why that CAN row states its shown text. Doubles may differ by less than
// 1e-9, which absorbs binary rounding.
bool same(const QVariant& a, const QVariant& b) {
    if (a.type() == QVariant::String || b.type() == QVariant::String)
        return a.toString().compare(b.toString(), Qt::CaseInsensitive) == 0;
    if (a.type() == QVariant::Double || b.type() == QVariant::Double)
        return qAbs(a.toDouble() - b.toDouble()) < 1e-9;
    return a == b;
}

// QByteArray copies the bytes here, so a snapshot keeps its content when a later OK writes into
// the same block.
QByteArray bytesOf(const TRIG& t) {
    return QByteArray(reinterpret_cast<const char*>(t.bytes()), int(sizeof t));
}

// The offset of the first byte that differs, -1 for none.
int firstDifference(const QByteArray& a, const QByteArray& b) {
    for (int i = 0; i < qMin(a.size(), b.size()); ++i)
        if (a[i] != b[i])
            return i;
    // Where one array is the start of the other, the first difference is the length of the
    // shorter: 3 for lengths 3 and 5. Two snapshots of a TRIG have equal lengths and give -1.
    return a.size() == b.size() ? -1 : qMin(a.size(), b.size());
}

// The ASSERT macros return from this function only, so callers wrap the call in
// ASSERT_NO_FATAL_FAILURE to stop their own test as well.
void clickOk(VirtualClauseTrig_UI& dlg) {
    auto* ok = dlg.findChild<QPushButton*>(QStringLiteral("bnOK"));
    ASSERT_NE(ok, nullptr);
    // click() does nothing on a disabled button; this check tells that case apart from an OK that
    // was refused.
    ASSERT_TRUE(ok->isEnabled());
    ok->click();
    ASSERT_EQ(dlg.result(), QDialog::Accepted);
}

// The order of rows matters where a type occurs twice: TriggerDialogUneditedOk takes the first row
// of each type and skips the rest. A row that leaves out the last member expects 0x03 in the
// enable byte, bits 0 and 1 for conditions 0 and 1.
const Case kCases[] = {
    {"I2C",
     9,
     {{-1, "ckStart", true},
      {-1, "ckNACK", true},
      {-1, "spSCK", 6},
      {-1, "spSDA", 21},
      {0, "cbAddressMode", 0},
      {0, "edAddr_Value", "5Ah"},
      {0, "cbAddr_RW", 1},
      {0, "cbAddr_ACK", 1},
      {0, "edData_Value1", "12h"},
      {0, "cbData_ACK1", 2},
      {0, "raFixOfs", true},
      {0, "spOffset", 3},
      {1, "cbAddressMode", 2},
      {1, "edAddr_Value", "2C5h"},
      {1, "edData_Value3", "X1h"}}},
    {"I2C on its port, 8-bit address",
     9,
     {{-1, "raI2CPort", true},
      {-1, "ckRStart", true},
      {-1, "ckClkStretching", true},
      {0, "cbAddressMode", 1},
      {0, "edAddr_Value", "A4h"},
      {0, "edData_Value2", "F0h"},
      {0, "cbData_ACK2", 1},
      {0, "raAnyPos", true},
      {1, "cbAddr_ACK", 2}}},
    {"HID over I2C",
     29,
     {{-1, "ckRStart", true},
      {-1, "ckStop", true},
      {-1, "spSCK", 3},
      {-1, "spSDA", 4},
      {0, "edAddr_Value", "2Ch"},
      {0, "cbDescriptor", 5},
      {1, "cbDescriptor", 12}}},
    {"I3C",
     32,
     {{-1, "ckStart", true},
      {-1, "ckCRCErr", true},
      {-1, "ckParityErr", true},
      {-1, "spSCK", 7},
      {0, "edAddr_Value", "3Ah"},
      {0, "cbAddr_RW", 1},
      {0, "cbAddr_ACK", 1},
      {0, "edData_Value1", "34h"},
      {0, "raFixOfs", true},
      {0, "spOffset", 2},
      {1, "edAddr_Value", "7Eh"}}},
    {"SMBus",
     27,
     {{-1, "ckStart", true},
      {-1, "ckACK", true},
      {-1, "ckPEC", true},
      {-1, "spSCK", 2},
      {-1, "spSDA", 9},
      {0, "leAddr", "16h"},
      {0, "cbAddrAck", 1},
      {0, "edData_Value1", "A5h"},
      {0, "raFixOfs", true},
      {0, "spOffset", 200},
      {1, "leAddr", "0Bh"}}},
    {"PMBus, Group Command",
     28,
     {{-1, "ckStop", true},
      {-1, "gbPEC", true},
      {-1, "rdGroupCmd", true},
      {-1, "spSDA", 5},
      {0, "leAddr", "40h"},
      {0, "ckExtended", true},
      {0, "leExtCmd", "21h"},
      {1, "leAddr", "41h"}}},
    {"SPI, guard time of 250 ns",
     14,
     {{-1, "ckUseCS", false},
      {-1, "spClock", 4},
      {-1, "spData0", 5},
      {-1, "spData1", 6},
      {-1, "cbClockMode", 1},
      {-1, "cbCSMode", 1},
      {-1, "slODLY", 5},
      {-1, "cbWordSize", 15},
      {-1, "spFrameTime", 0.25, 250.0},
      {0, "cbDataDir", 1},
      {0, "edData_Value1", "A5A5h"},
      {0, "raFixOfs", true},
      {0, "spOffset", 2}}},
    {"SPI, guard time of 1234 ns",
     14,
     {{-1, "ckUseCS", false}, {-1, "spFrameTime", 1.234}, {0, "edData_Value1", "3Ch"}}},
    {"CAN",
     8,
     {{-1, "spCH", 11},
      {-1, "ckStartFrame", true},
      {-1, "ckErrorFrame", true},
      {-1, "ckCRCErrorFrame", true},
      {-1, "m_sdSamplePoint", 70},
      {0, "cbTrigMode", 1},
      {0, "edID_Value", "123h", "00000123h"},
      {0, "edData_Value1", "55h"},
      {0, "spDataOfs", 1},
      {1, "edID_Value", "7FFh"}}},
    {"CAN FD",
     8,
     {{-1, "spCH", 2},
      {-1, "cbDataRate", "250000", "250K"},
      {-1, "m_cbCANFD", true},
      {-1, "cbFDDataRate", "2000000", "2M"},
      {-1, "raNonIsoCRC", true},
      {-1, "ckEndFrame", true},
      {-1, "ckRemoteFrame", true},
      {0, "edData_Value2", "A5h"}}},
    {"UART on LA channels at 19200",
     15,
     {{-1, "spTx", 7},
      {-1, "spRx", 8},
      {-1, "cbDataRate", "19200"},
      {-1, "ckEndFrame", true},
      {-1, "ckBreakFrame", true},
      {-1, "ckStopBitError", true}}},
    {"UART",
     15,
     {{-1, "cbDataBit", 3},
      {-1, "cbStopBit", 1},
      {-1, "cbParity", 2},
      {-1, "ckStartFrame", true},
      {-1, "ckParityError", true},
      {0, "raTx", true},
      {0, "raHex", true},
      {0, "cbDataSize", 1},
      {1, "raRx", true}}},
    {"LIN",
     11,
     {{-1, "spCH", 12},
      {-1, "cbLinVersion", 1},
      {-1, "ckSyncFrame", true},
      {-1, "ckChkSumError", true},
      {-1, "raEnhanced", true},
      {0, "edID_Value", "2Ah"},
      {0, "spDataSize", 2},
      {0, "edData_Value1", "11h"},
      {1, "edID_Value", "05h"}}},
    {"LIN at 9600",
     11,
     {{-1, "cbDataRate", "9600"},
      {-1, "ckStartFrame", true},
      {-1, "ckParityError", true},
      {-1, "raClassic", true}}},
    {"DALI, data rate 2400",
     31,
     {{-1, "spCCCH", 13},
      {-1, "leDatRate", "2400"},
      {-1, "cbTrigStart", true},
      {-1, "cbTrigEnd", true},
      {0, "cbDALIType", 1},
      {0, "cbDataNot", true},
      {1, "cbArc", true}}},
    {"SENT",
     44,
     {{-1, "ckAUX", true},
      {-1, "cbTick", 7},
      {-1, "cbNumOfNubbles", 3},
      {-1, "cbVerSENT", 1},
      {-1, "cbPause", 1},
      {-1, "ckTrigFastStart", true},
      {-1, "ckTrigSyncErr", true},
      {-1, "ckTrigShortCrcErr", true}},
     -1},
    {"ProfiBus",
     13,
     {{-1, "spCH", 10},
      {-1, "ckStartFrame", true},
      {-1, "ckSDErr", true},
      {-1, "ckParityErr", true},
      {0, "cbSDSel", 1},
      {0, "spOffset", 5}}},
    {"SENT, short serial messages",
     44,
     {{-1, "cbMsgFormat", 1},
      {-1, "cbVerCRC", 0},
      {-1, "cbTick", 20},
      {-1, "ckTrigEnhancedStart", true},
      {-1, "ckTrigPauseErr", true}},
     -1},
    {"ProfiBus with parity",
     13,
     {{-1, "cbDataRate", "45450"},
      {-1, "cbParitySel", 1},
      {-1, "ckEndFrame", true},
      {-1, "ckDASAErr", true}}},
    {"Modbus on LA channels",
     33,
     {{-1, "spTx", 9},
      {-1, "spRx", 10},
      {-1, "cbDataRate", "38400"},
      {-1, "ckEndFrame", true},
      {-1, "ckParityError", true}},
     -1},
    {"Modbus",
     33,
     {{-1, "cbDataBits", 1},
      {-1, "cbParity", 1},
      {-1, "cbMode", 1},
      {-1, "ckStartFrame", true},
      {-1, "ckBreakFrame", true}},
     -1},
};

class TriggerDialogRoundTrip : public ::testing::TestWithParam<Case> {};

TEST_P(TriggerDialogRoundTrip, OkThenReopenKeepsEveryField) {
    installTriggerDialogs();
    const Case& c = GetParam();
    TRIG t;
    initTriggerBlock(&t);
    // 200 MHz, one sample every 5 ns. The rate stays the same for both dialogs, because a changed
    // rate makes OK rewrite bytes and the comparison at the end would fail.
    t.sampleRate = 200000000;
    {
        // The inner scope destroys this dialog before the next one opens, so the block is the only
        // way a setting can reach the second dialog.
        auto dlg = openClauseDialog(c.type, &t);
        ASSERT_TRUE(dlg) << c.name;
        // Condition 1 in a second state, and a counter.
        dlg->OnBnClickedBnAddstate();
        dlg->OnBnClickedBnAddcnter();
        for (const Edit& e : c.edits) {
            QObject* ctl = control(*dlg, e);
            // Without this check a misspelt name would go unnoticed here, as enter() ignores a
            // null pointer.
            ASSERT_NE(ctl, nullptr) << e.name;
            enter(ctl, e.value);
        }
        ASSERT_NO_FATAL_FAILURE(clickOk(*dlg));
    }
    const QByteArray first = bytesOf(t);
    if (c.enableBits >= 0)
        EXPECT_EQ(t.bytes()[231], c.enableBits) << "only the conditions on the graph are in use";

    auto again = openClauseDialog(c.type, &t);
    ASSERT_TRUE(again);
    // One state is there from the start, one state and one counter were added: 1 + 1 + 1 = 3.
    EXPECT_EQ(again->buttonsInUse(), 3);
    for (const Edit& e : c.edits) {
        QObject* ctl = control(*again, e);
        ASSERT_NE(ctl, nullptr) << e.name;
        // The SPI row enters 0.25 and expects 250.0 after reopening; a row without a shown value
        // expects what it entered.
        const QVariant want = e.shown.isValid() ? e.shown : e.value;
        const QVariant got = shown(ctl, want);
        EXPECT_TRUE(same(got, want)) << e.cond << " " << e.name << ": " << got.toString().toStdString()
                                     << " shown, " << want.toString().toStdString() << " set";
    }
    ASSERT_NO_FATAL_FAILURE(clickOk(*again));
    const QByteArray second = bytesOf(t);
    const int at = firstDifference(first, second);
    // The message is evaluated only on failure, so the arrays are not indexed with -1. The casts
    // print a byte such as F0h as 240, not as a character or a negative number.
    EXPECT_EQ(at, -1) << "byte " << at << ": " << quint32(quint8(first[at])) << " first, "
                      << quint32(quint8(second[at])) << " after reopening";
}

// Bits no control sets that the SENT and DALI blocks carry: OK clears the
// block from byte 48 before encoding, and they come back as they were.
TEST(TriggerDialogCarriedBits, OkKeepsThem) {
    installTriggerDialogs();
    const struct {
        const char* name;
        int type;
        // Offsets of the form base + stride * index reach the same byte of a later record: 340 +
        // 18 * 7 is byte 466. The first and a later record are both tested, so a loop that
        // restores only the first one fails.
        std::vector<std::pair<int, quint8>> bits; // offset, mask
    } rows[] = {
        {"SENT",
         44,
         {{338, 0x03},
          {339, 0x07},
          {340, 0x3F},
          {348, 0x78},
          {353, 0x78},
          {340 + 18 * 7, 0x15},
          {348 + 18 * 7, 0x40}}},
        {"DALI", 31, {{339, 0x10}, {340, 0x34}, {340 + 7 * 5, 0x04}}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        TRIG t;
        initTriggerBlock(&t);
        t.sampleRate = 200000000;
        {
            // The first OK brings the block into the form the dialog writes. After it, the bits
            // added below are the only content the dialog did not encode itself.
            auto dlg = openClauseDialog(r.type, &t);
            ASSERT_TRUE(dlg);
            ASSERT_NO_FATAL_FAILURE(clickOk(*dlg));
        }
        // The bits are ORed in, which leaves the values the dialog encoded in the same bytes as
        // they are.
        for (const auto& b : r.bits)
            t.bytes()[b.first] |= b.second;
        const QByteArray before = bytesOf(t);
        auto dlg = openClauseDialog(r.type, &t);
        ASSERT_NO_FATAL_FAILURE(clickOk(*dlg));
        const QByteArray after = bytesOf(t);
        const int at = firstDifference(before, after);
        EXPECT_EQ(at, -1) << "byte " << at << ": " << quint32(quint8(before[at])) << " before, "
                          << quint32(quint8(after[at])) << " after OK";
    }
}

// The types that the table names I2C, HID over I2C, I3C, SMBus and PMBus, in this order.
bool i2cFamily(int type) {
    return type == 9 || type == 29 || type == 32 || type == 27 || type == 28;
}

// A block that came from a file or a remote command: a dialog's own block
// with settings entered, then counters and timers as no dialog leaves them.
// OK with no edit leaves every byte.
TEST(TriggerDialogUneditedOk, KeepsEveryByte) {
    installTriggerDialogs();
    // One block per trigger type is enough here, so a type already handled is skipped.
    std::vector<int> seen;
    for (const Case& c : kCases) {
        if (std::find(seen.begin(), seen.end(), c.type) != seen.end())
            continue;
        seen.push_back(c.type);
        SCOPED_TRACE(c.name);
        TRIG t;
        initTriggerBlock(&t);
        t.sampleRate = 200000000;
        {
            auto dlg = openClauseDialog(c.type, &t);
            ASSERT_TRUE(dlg);
            dlg->OnBnClickedBnAddstate();
            dlg->OnBnClickedBnAddcnter();
            // A control that is not found is passed over, since the round-trip test already fails
            // for it.
            for (const Edit& e : c.edits)
                if (QObject* ctl = control(*dlg, e))
                    enter(ctl, e.value);
            ASSERT_NO_FATAL_FAILURE(clickOk(*dlg));
        }
        // What a file may hold: counters and timers not marked as set, with
        // counts and times of their own.
        t.clause.timerSetFlags = 0;
        // The block holds these numbers in little-endian order on every host: 0x1234 is stored as
        // 34h 12h 00h 00h.
        t.stateMachine.loopCount[0] = qToLittleEndian<quint32>(0x1234);
        t.stateMachine.loopCount[1] = qToLittleEndian<quint32>(0x0321);
        t.stateMachine.timerTicks[0] = qToLittleEndian<quint64>(0x123456);
        t.stateMachine.timerTicks[1] = qToLittleEndian<quint64>(77);
        // The I2C family's events byte: bits 0 and 7 are set by no control.
        if (i2cFamily(c.type))
            t.bytes()[344] |= 0x81;
        // I2C: the timing byte's low bits, the clock-stretch word's spare bits.
        if (c.type == 9) {
            t.bytes()[345] |= 0x15;
            t.bytes()[340] |= 0x05;
        }
        // Every per-condition byte patterned, in range for no control or all.
        for (int i = 112; i < 230; ++i)
            t.bytes()[i] = quint8(i * 37 + 11);
        // The snapshot is taken after all changes to the block. The pattern covers bytes 112 to
        // 229 and stops short of the enable byte 231; byte 112, for example, holds 112 * 37 + 11 =
        // 4155, of which 3Bh remains.
        const QByteArray before = bytesOf(t);
        auto dlg = openClauseDialog(c.type, &t);
        ASSERT_TRUE(dlg);
        ASSERT_NO_FATAL_FAILURE(clickOk(*dlg));
        const QByteArray after = bytesOf(t);
        // Every differing byte is listed, as decimal offset and two hex values: " 112:3b>00" means
        // that byte 112 went from 3Bh to 00h.
        QString diffs;
        for (int i = 0; i < before.size(); ++i)
            if (before[i] != after[i])
                diffs += QStringLiteral(" %1:%2>%3")
                             .arg(i)
                             .arg(quint8(before[i]), 2, 16, QLatin1Char('0'))
                             .arg(quint8(after[i]), 2, 16, QLatin1Char('0'));
        EXPECT_TRUE(diffs.isEmpty()) << diffs.toStdString();
        // A rate changed since the block was written is written over.
        t.sampleRate = 400000000;
        {
            auto again = openClauseDialog(c.type, &t);
            ASSERT_TRUE(again);
            ASSERT_NO_FATAL_FAILURE(clickOk(*again));
        }
        // Until this OK the copy still held the 200 MHz at which the block was written.
        EXPECT_EQ(t.clause.sampleRateCopy, 400000000u);
        // 118 bytes from 112 are exactly the patterned range. One changed byte satisfies this
        // check; it shows that the bytes are not carried over once the rate differs.
        EXPECT_NE(bytesOf(t).mid(112, 118), before.mid(112, 118));
    }
}

INSTANTIATE_TEST_SUITE_P(Dialogs, TriggerDialogRoundTrip, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& i) {
                             QString n = QString::fromLatin1(i.param.name);
                             // GoogleTest accepts only letters, digits and underscores in a test
                             // name, and names must be unique. "LIN at 9600" becomes
                             // "LIN_at_9600"; two rows that differ in punctuation alone would
                             // collide.
                             for (QChar& ch : n)
                                 if (!ch.isLetterOrNumber())
                                     ch = QLatin1Char('_');
                             return n.toStdString();
                         });

} // namespace

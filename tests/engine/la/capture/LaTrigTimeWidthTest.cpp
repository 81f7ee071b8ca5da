// The timeout and width trigger dialogs driven offscreen: the programs they
// build byte for byte, their saved state in the trigger block, Default, bad
// time input, the rebuild before a capture and the controller driving them.
#include "CaptureTestKit.h"
#include "engine/la/capture/LaCapture.h"
#include "widgets/la/capture/LaTrigTimeout.h"
#include "widgets/la/capture/LaTrigWidth.h"
#include "widgets/waveform/WaveformArea.h"
#include "tests/engine/foundation/EnvFixture.h"
#include "tests/common/ViewKit.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QApplication>
#include <QtEndian>
#include <cstring>
#include <memory>

namespace {

// Finds a widget by type and object name together. When either differs the result is null, so T
// must be the widget's class or a base of it.
template <class T> T* child(QWidget* dlg, const char* name) {
    return dlg->findChild<T*>(QLatin1String(name));
}

QByteArray hex(const void* p, int n) {
    return QByteArray(static_cast<const char*>(p), n).toHex();
}

// Hand-made expected programs.
LA_TRIG_SETTING emptyProgram() {
    LA_TRIG_SETTING s;
    std::memset(&s, 0, sizeof s);
    // Byte offsets and word indexes reach the same 256 bytes. Bytes 4-11 are one little-endian
    // 64-bit value with b[11] on top, so code 4 in its upper three bits is 0x80. Bytes 52-115 are
    // words 26 to 57.
    uchar* b = reinterpret_cast<uchar*>(s.words);
    b[11] = 0x80; // width code 4 in bits 61-63 of word 1
    std::memset(b + 52, 0xFF, 64);
    return s;
}

// Builds the pattern for stage 0 and then one more stage for each duration, all with the same
// value and mask. {2000} fills words 11, 65 and 81, puts 2000 in bytes 56-59 and sets word 61 to
// 2. An empty list leaves just stage 0.
LA_TRIG_SETTING timeoutProgram(quint16 value, quint16 mask, std::vector<quint32> durations) {
    LA_TRIG_SETTING s = emptyProgram();
    uchar* b = reinterpret_cast<uchar*>(s.words);
    s.words[59] = 1;
    s.words[60] = 1;
    s.words[62] = 1;
    s.words[10] = 1;
    s.words[64] = value;
    s.words[80] = mask;
    int k = 0;
    for (quint32 d : durations) {
        // Counting from 1 keeps the first 32-bit slot, bytes 52-55, at all ones: stage 0 has no
        // duration.
        ++k;
        s.words[10 + k] = quint16(1u << k);
        s.words[64 + k] = value;
        s.words[80 + k] = mask;
        qToLittleEndian<quint32>(d, b + 52 + 4 * k);
    }
    // The bit of the last stage: one duration gives 2, two give 4. With none, qMax still gives 2.
    s.words[61] = quint16(1u << qMax(k, 1));
    return s;
}

// Only stage 0 carries the pattern here. t1 and t2 are ticks, not ns, and t1 must stay below 2^61
// because the code shares its 64-bit value and replaces the 4 from emptyProgram().
LA_TRIG_SETTING widthProgram(quint16 value, quint16 mask, quint64 code, quint64 t1, quint64 t2) {
    LA_TRIG_SETTING s = emptyProgram();
    uchar* b = reinterpret_cast<uchar*>(s.words);
    s.words[59] = 1;
    s.words[10] = 1;
    s.words[64] = value;
    s.words[80] = mask;
    qToLittleEndian<quint64>((code << 61) | t1, b + 4);
    qToLittleEndian<quint64>(t2, b + 12);
    return s;
}

class LaTrigTimeWidthTest : public EnvFixture {
protected:
    // Three labels cover three cases: one channel (3, bit 0x8), a bus that fits the program (0-3,
    // mask 0xF) and a bus of which only 14 and 15 fit (mask 0xC000).
    void SetUp() override {
        EnvFixture::SetUp();
        initTriggerBlock(&block);
        LaLabelTable& table = view.labelTable();
        while (table.count() > 0)
            table.removeAt(table.count() - 1);
        CHINFO r;
        zeroChInfo(r);
        initChannelLabel(r, 3, 20);
        setLabelName(r, QStringLiteral("clk"));
        ASSERT_TRUE(table.append(r));
        freeChInfo(r);
        zeroChInfo(r);
        initBusLabel(r, 0, 4, 20);
        setLabelName(r, QStringLiteral("bus"));
        ASSERT_TRUE(table.append(r));
        freeChInfo(r);
        // Channels 16 and 17 have no bit in the program.
        zeroChInfo(r);
        initBusLabel(r, 14, 4, 20);
        setLabelName(r, QStringLiteral("wide"));
        ASSERT_TRUE(table.append(r));
        freeChInfo(r);
    }

    // The controller's interactive order up to the modal run.
    template <class D> std::unique_ptr<D> open(quint64 rate, const LA_TRIG_SETTING* previous = nullptr) {
        // The dialog is neither shown nor run, and it works on the shared block, so a second
        // open() sees what the first one's OK stored.
        auto d = std::make_unique<D>(&block, nullptr);
        d->setWaveformArea(&view);
        d->setSampleRate(qint64(rate));
        d->passCount = block.passCount;
        if (previous)
            d->setTriggerSetting(previous);
        d->setDialogState(block.parameters);
        return d;
    }

    TRIG block;
    sxatest::SessionView view{false, 16, 1, nullptr};
};

} // namespace

TEST_F(LaTrigTimeWidthTest, TimeoutProgramsByteForByte) {
    struct Row {
        const char* name;
        quint64 rate;
        const char* label;
        const char* value; // "0"/"1" for one channel, else hex text
        const char* time;
        int unitClicks; // from "us"
        bool match;
        LA_TRIG_SETTING want;
    };
    // Durations are whole clock ticks, rounded down. At 200 MHz a tick is 5 ns, so 10 us is 2000.
    // A 250 MHz clock has 4 ns ticks and gives 2500, and 10000 ns at 3 ns gives 3333. 1 ns at 200
    // MHz is no full tick, so no duration stage is built.
    const std::vector<Row> rows = {
        {"200 MHz, 10 us", 200000000, "clk", "1", "10", 0, true, timeoutProgram(0x8, 0x8, {2000})},
        {"1 GHz clock 250 MHz", 1000000000, "clk", "1", "10", 0, true, timeoutProgram(0x8, 0x8, {2500})},
        {"400 MHz clock 333 MHz", 400000000, "clk", "0", "10", 0, true, timeoutProgram(0, 0x8, {3333})},
        {"bus Ah", 200000000, "bus", "Ah", "10", 0, true, timeoutProgram(0xA, 0xF, {2000})},
        {"channels past 15 dropped", 200000000, "wide", "Fh", "10", 0, true,
         timeoutProgram(0xC000, 0xC000, {2000})},
        // 20 s is held at 10 s: 3333333333 ticks of 3 ns take two stages.
        {"20 s at the limit", 400000000, "bus", "1h", "20", 2, true,
         timeoutProgram(0x1, 0xF, {0x80000000u, 3333333333u - 0x80000000u})},
        {"shorter than a tick", 200000000, "clk", "1", "1", 3, true, timeoutProgram(0x8, 0x8, {})},
        {"Match off sets no level", 200000000, "bus", "Ah", "10", 0, false, timeoutProgram(0, 0, {2000})},
    };
    for (const Row& r : rows) {
        // OK leaves the row's label, time and unit in the block. Without this reset the next
        // dialog would open with them instead of the default "us" from which the clicks are
        // counted.
        initTriggerBlock(&block);
        auto d = open<LaTrigTimeout>(r.rate);
        // The label comes first because it decides which value widget counts: the combo box for
        // one channel, the text field for a bus.
        child<QComboBox>(d.get(), "cbChLabelSel")->setCurrentText(r.label);
        if (QLatin1String(r.label) == QLatin1String("clk"))
            child<QComboBox>(d.get(), "cbChValue")->setCurrentIndex(QString(r.value).toInt());
        else
            child<QLineEdit>(d.get(), "edChValue")->setText(r.value);
        child<QLineEdit>(d.get(), "edTimeValue")->setText(r.time);
        // The units go us, ms, s, ns. A click keeps the number and reads it in the new unit, so
        // "20" with two clicks is 20 s.
        for (int i = 0; i < r.unitClicks; ++i)
            child<QPushButton>(d.get(), "pbTimeUnit")->click();
        if (!r.match)
            child<QCheckBox>(d.get(), "ckMatch")->click();
        child<QSpinBox>(d.get(), "spPassCount")->setValue(9);
        child<QPushButton>(d.get(), "bnOK")->click();
        EXPECT_EQ(d->result(), QDialog::Accepted) << r.name;
        LA_TRIG_SETTING got;
        d->triggerSetting(&got);
        EXPECT_EQ(hex(&got, 256), hex(&r.want, 256)) << r.name;
        EXPECT_EQ(block.passCount, 9u) << r.name;
        EXPECT_TRUE(d->channelList().isEmpty());
    }
}

TEST_F(LaTrigTimeWidthTest, TimeoutTimeEntry) {
    auto d = open<LaTrigTimeout>(200000000);
    auto* ed = child<QLineEdit>(d.get(), "edTimeValue");
    auto* unit = child<QPushButton>(d.get(), "pbTimeUnit");
    auto* ok = child<QPushButton>(d.get(), "bnOK");
    // A fresh block shows the defaults.
    EXPECT_EQ(ed->text(), "10.000");
    EXPECT_EQ(unit->text(), "us");
    EXPECT_TRUE(child<QCheckBox>(d.get(), "ckMatch")->isChecked());
    EXPECT_EQ(child<QSpinBox>(d.get(), "spPassCount")->value(), 0);

    // Four clicks come back to the unit; the number stays.
    const QStringList names = {"ms", "s", "ns", "us"};
    for (const QString& n : names) {
        unit->click();
        EXPECT_EQ(unit->text(), n);
    }
    EXPECT_EQ(ed->text(), "10.000");
    EXPECT_EQ(d->timeNs(), 10000u);

    struct Case {
        const char* text;
        quint64 held;
        bool red;
        bool okEnabled;
    };
    // The order matters, as one dialog takes the texts in turn: "abc" holds 2500 because "2.5"
    // came before it. A time over the limit is red but leaves OK enabled, since 10 s is held in
    // its place; text that is no number is red and disables OK.
    const Case cases[] = {
        {"20000000", 10000000000ull, true, true}, // 20 s in us: over the limit
        {"1e30", 10000000000ull, true, true},     // not a 64-bit count
        {"-5", 10000000000ull, true, true},       // negative counts as over
        {"2.5", 2500, false, true},
        {"abc", 2500, true, false}, // the last good time stays
    };
    for (const Case& c : cases) {
        ed->setText(c.text);
        EXPECT_EQ(d->timeNs(), c.held) << c.text;
        EXPECT_EQ(ed->styleSheet() == "color:red", c.red) << c.text;
        EXPECT_EQ(ok->isEnabled(), c.okEnabled) << c.text;
    }
    // click() does nothing on a disabled button, so the dialog is not accepted and the block's 56
    // state bytes stay zero.
    ok->click();
    EXPECT_NE(d->result(), QDialog::Accepted);
    EXPECT_EQ(hex(block.parameters, 56), QByteArray(56, 0).toHex());
}

TEST_F(LaTrigTimeWidthTest, TimeoutStateRoundTripDefaultAndMissingLabel) {
    block.passCount = 5;
    {
        // The inner scope destroys the dialog, so the next one can know these settings only from
        // the block.
        auto d = open<LaTrigTimeout>(200000000);
        child<QComboBox>(d.get(), "cbChLabelSel")->setCurrentText("bus");
        child<QLineEdit>(d.get(), "edChValue")->setText("5h");
        child<QPushButton>(d.get(), "pbTimeUnit")->click(); // ms
        child<QLineEdit>(d.get(), "edTimeValue")->setText("1.5");
        child<QCheckBox>(d.get(), "ckMatch")->click();
        child<QSpinBox>(d.get(), "spPassCount")->setValue(3);
        child<QPushButton>(d.get(), "bnOK")->click();
    }
    // The saved state has the value at 0, the time in ns at 8, the unit at 16 (1 ns, 2 us, 3 ms, 4
    // s), the name in 32 bytes at 20 and a flag at 52 that is 1 when "Match" is off. 1.5 ms is
    // stored as 1500000.
    QByteArray want(56, 0);
    qToLittleEndian<qint64>(5, want.data());
    qToLittleEndian<quint64>(1500000, want.data() + 8);
    qToLittleEndian<qint32>(3, want.data() + 16);
    std::memcpy(want.data() + 20, "bus", 3);
    want[52] = 1;
    EXPECT_EQ(hex(block.parameters, 56), want.toHex());
    EXPECT_EQ(block.passCount, 3u);

    auto d = open<LaTrigTimeout>(200000000);
    EXPECT_EQ(child<QComboBox>(d.get(), "cbChLabelSel")->currentText(), "bus");
    EXPECT_EQ(child<QLineEdit>(d.get(), "edChValue")->text(), "5h");
    EXPECT_EQ(child<QLineEdit>(d.get(), "edTimeValue")->text(), "1.500");
    EXPECT_EQ(child<QPushButton>(d.get(), "pbTimeUnit")->text(), "ms");
    EXPECT_FALSE(child<QCheckBox>(d.get(), "ckMatch")->isChecked());
    EXPECT_FALSE(child<QLineEdit>(d.get(), "edChValue")->isEnabled());
    EXPECT_EQ(child<QSpinBox>(d.get(), "spPassCount")->value(), 3);

    // Default keeps label and "Match" and returns to the opening pass count.
    child<QSpinBox>(d.get(), "spPassCount")->setValue(11);
    child<QPushButton>(d.get(), "bnDefault")->click();
    EXPECT_EQ(child<QComboBox>(d.get(), "cbChLabelSel")->currentText(), "bus");
    EXPECT_FALSE(child<QCheckBox>(d.get(), "ckMatch")->isChecked());
    EXPECT_EQ(child<QLineEdit>(d.get(), "edChValue")->text(), "0h");
    EXPECT_EQ(child<QLineEdit>(d.get(), "edTimeValue")->text(), "10.000");
    EXPECT_EQ(child<QPushButton>(d.get(), "pbTimeUnit")->text(), "us");
    EXPECT_EQ(child<QSpinBox>(d.get(), "spPassCount")->value(), 3);

    // A label that no longer exists, a name without NUL and a bad unit.
    std::memset(block.parameters + 20, 'x', 32);
    qToLittleEndian<qint32>(9, block.parameters + 16);
    // The name fills all 32 bytes, so reading must stop at the end of the field. No label matches
    // it, and then the rest of the saved state is dropped too: the time is 10 us and "Match" is
    // on, although 1.5 ms and off were saved.
    auto gone = open<LaTrigTimeout>(200000000);
    EXPECT_EQ(gone->labelName(), "");
    EXPECT_EQ(child<QLineEdit>(gone.get(), "edTimeValue")->text(), "10.000");
    EXPECT_TRUE(child<QCheckBox>(gone.get(), "ckMatch")->isChecked());
    EXPECT_EQ(child<QSpinBox>(gone.get(), "spPassCount")->value(), 0);
    // A unit outside 1..4 with a label that exists reads as ns.
    std::memcpy(block.parameters + 20, "clk\0", 4);
    // Only the first four bytes of the name changed; the NUL after "clk" ends it and the x's
    // behind do not count. As the label exists, the saved 1500000 ns is kept and shown in ns.
    auto ns = open<LaTrigTimeout>(200000000);
    EXPECT_EQ(ns->timeUnit(), 1);
    EXPECT_EQ(child<QPushButton>(ns.get(), "pbTimeUnit")->text(), "ns");
    EXPECT_EQ(child<QLineEdit>(ns.get(), "edTimeValue")->text(), "1500000.000");
}

TEST_F(LaTrigTimeWidthTest, WidthProgramsByteForByte) {
    struct Row {
        const char* name;
        quint64 rate;
        int condition;
        const char* t1; // ns unit after three clicks when ns is set
        const char* t2;
        bool inNs;
        bool accepted; // false: the program stays the one given
        LA_TRIG_SETTING want;
    };
    // Conditions 0 to 3 write T1 to both tick fields and ignore T2; 4 and 5 use both times. "=" is
    // thus range code 2 with equal ends. A tick count must be below 2^36: 343597383675 ns / 5 is
    // 2^36 - 1 and passes, while 5 ns more is refused.
    const std::vector<Row> rows = {
        {"=", 200000000, 0, "10", "20", false, true, widthProgram(0x8, 0x8, 2, 2000, 2000)},
        {"!=", 200000000, 1, "10", "20", false, true, widthProgram(0x8, 0x8, 3, 2000, 2000)},
        {">", 200000000, 2, "10", "20", false, true, widthProgram(0x8, 0x8, 1, 2000, 2000)},
        {"<=", 200000000, 3, "10", "20", false, true, widthProgram(0x8, 0x8, 0, 2000, 2000)},
        {"T1 < T <= T2", 200000000, 4, "10", "20", false, true, widthProgram(0x8, 0x8, 2, 2000, 4000)},
        {"outside", 200000000, 5, "10", "20", false, true, widthProgram(0x8, 0x8, 3, 2000, 4000)},
        {"2^36-1 ticks", 200000000, 4, "343597383675", "5", true, true,
         widthProgram(0x8, 0x8, 2, 0xFFFFFFFFFull, 1)},
        {"2^36 ticks refused", 200000000, 4, "5", "343597383680", true, false, emptyProgram()},
        {"1000 s refused", 200000000, 2, "1000000000", "20", false, false, emptyProgram()},
        {"past 64 bits refused", 200000000, 2, "1e30", "20", false, false, emptyProgram()},
        {"above 1 GHz refused", 2000000000, 0, "10", "20", false, false, emptyProgram()},
    };
    for (const Row& r : rows) {
        initTriggerBlock(&block);
        auto d = open<LaTrigWidth>(r.rate);
        child<QComboBox>(d.get(), "cbChLabelSel")->setCurrentText("clk");
        child<QComboBox>(d.get(), "cbChValue")->setCurrentIndex(1);
        child<QComboBox>(d.get(), "cbCondition")->setCurrentIndex(r.condition);
        if (r.inNs)
            for (int i = 0; i < 3; ++i) {
                child<QPushButton>(d.get(), "pbTimeUnit")->click();
                child<QPushButton>(d.get(), "pbTimeUnit_2")->click();
            }
        child<QLineEdit>(d.get(), "edTimeValue")->setText(r.t1);
        child<QLineEdit>(d.get(), "edTimeValue_2")->setText(r.t2);
        if (r.rate > 1000000000) {
            EXPECT_EQ(child<QLineEdit>(d.get(), "edTimeValue")->styleSheet(), "color:red");
        }
        child<QPushButton>(d.get(), "bnOK")->click();
        // OK accepts and saves the state even when no program can be built from it.
        // triggerSetting() then hands back the program the dialog already had, here the empty
        // default.
        EXPECT_EQ(d->result(), QDialog::Accepted) << r.name;
        LA_TRIG_SETTING got;
        d->triggerSetting(&got);
        EXPECT_EQ(hex(&got, 256), hex(&r.want, 256)) << r.name;
        EXPECT_EQ(qFromLittleEndian<qint32>(block.parameters + 32), r.condition) << r.name;
    }
}

TEST_F(LaTrigTimeWidthTest, WidthStateDefaultRangeAndBadInput) {
    auto d = open<LaTrigWidth>(200000000);
    auto* cond = child<QComboBox>(d.get(), "cbCondition");
    auto* ed2 = child<QLineEdit>(d.get(), "edTimeValue_2");
    auto* ok = child<QPushButton>(d.get(), "bnOK");
    EXPECT_EQ(cond->currentIndex(), 0);
    // isHidden() reports an explicit hide even on a dialog that was never shown, where isVisible()
    // would be false in both cases.
    EXPECT_TRUE(ed2->isHidden());
    cond->setCurrentIndex(4);
    EXPECT_FALSE(ed2->isHidden());
    child<QComboBox>(d.get(), "cbChLabelSel")->setCurrentText("bus");
    child<QLineEdit>(d.get(), "edChValue")->setText("3h");
    ed2->setText("30");
    EXPECT_EQ(d->t2Ns(), 30000u);

    // A shown T2 that is not a number blocks OK; hidden it does not.
    ed2->setText("x");
    EXPECT_EQ(ed2->styleSheet(), "color:red");
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_EQ(d->t2Ns(), 30000u);
    ed2->setText("30");
    EXPECT_TRUE(ok->isEnabled());
    cond->setCurrentIndex(0);
    EXPECT_TRUE(ed2->isHidden());
    EXPECT_EQ(d->t2Ns(), 30000u); // the hidden T2 stays
    cond->setCurrentIndex(4);
    child<QSpinBox>(d.get(), "spPassCount")->setValue(6);
    ok->click();
    ASSERT_EQ(d->result(), QDialog::Accepted);

    // The saved state has the value at 0, T1 and T2 in ns at 8 and 16, their units at 24 and 28 (2
    // is us), the condition at 32 and the 32-byte name at 36.
    QByteArray want(68, 0);
    qToLittleEndian<qint64>(3, want.data());
    qToLittleEndian<quint64>(10000, want.data() + 8);
    qToLittleEndian<quint64>(30000, want.data() + 16);
    qToLittleEndian<qint32>(2, want.data() + 24);
    qToLittleEndian<qint32>(2, want.data() + 28);
    qToLittleEndian<qint32>(4, want.data() + 32);
    std::memcpy(want.data() + 36, "bus", 3);
    EXPECT_EQ(hex(block.parameters, 68), want.toHex());

    auto again = open<LaTrigWidth>(200000000);
    EXPECT_EQ(child<QComboBox>(again.get(), "cbChLabelSel")->currentText(), "bus");
    EXPECT_EQ(child<QLineEdit>(again.get(), "edChValue")->text(), "3h");
    EXPECT_EQ(child<QLineEdit>(again.get(), "edTimeValue_2")->text(), "30.000");
    EXPECT_EQ(child<QComboBox>(again.get(), "cbCondition")->currentIndex(), 4);
    EXPECT_EQ(child<QSpinBox>(again.get(), "spPassCount")->value(), 6);
    child<QSpinBox>(again.get(), "spPassCount")->setValue(1);
    child<QPushButton>(again.get(), "bnDefault")->click();
    EXPECT_EQ(child<QComboBox>(again.get(), "cbChLabelSel")->currentText(), "bus");
    EXPECT_EQ(child<QComboBox>(again.get(), "cbCondition")->currentIndex(), 4);
    EXPECT_EQ(child<QLineEdit>(again.get(), "edTimeValue_2")->text(), "20.000");
    EXPECT_EQ(child<QSpinBox>(again.get(), "spPassCount")->value(), 6);

    // A label gone resets all but the condition; a condition outside the
    // table builds code 0 with T1 and T2.
    std::memcpy(block.parameters + 36, "gone", 5);
    qToLittleEndian<qint32>(5, block.parameters + 32);
    // "gone" matches no label, so the saved 30 us for T2 gives way to the default 20 us, but
    // condition 5 survives.
    auto gone = open<LaTrigWidth>(200000000);
    EXPECT_EQ(gone->condition(), 5);
    EXPECT_EQ(gone->t2Ns(), 20000u);
    // conditionCode() is static and needs no dialog. Here b receives T2, which is 2; conditions 0
    // to 3 would put T1 there.
    quint64 a = 0, b = 0;
    EXPECT_EQ(LaTrigWidth::conditionCode(9, 1, 2, &a, &b), 0u);
    EXPECT_EQ(b, 2u);
}

TEST_F(LaTrigTimeWidthTest, WidthRebuildKeepsThePatternAtANewRate) {
    block.sampleRate = 200000000;
    auto d = open<LaTrigWidth>(200000000);
    child<QComboBox>(d.get(), "cbChLabelSel")->setCurrentText("bus");
    child<QLineEdit>(d.get(), "edChValue")->setText("6h");
    child<QComboBox>(d.get(), "cbCondition")->setCurrentIndex(4);
    child<QPushButton>(d.get(), "bnOK")->click();
    LA_TRIG_SETTING first;
    d->triggerSetting(&first);
    // At 5 ns a tick, 10 us and 20 us are 2000 and 4000 ticks.
    const LA_TRIG_SETTING atFirstRate = widthProgram(0x6, 0xF, 2, 2000, 4000);
    EXPECT_EQ(hex(&first, 256), hex(&atFirstRate, 256));

    // The label table is not needed: the pattern comes from the program.
    block.sampleRate = 100000000;
    LaTrigWidth silent(&block, nullptr);
    // Without a view there are no labels to turn into bits. Value 0x6 and mask 0xF have to come
    // from the program handed over below, and the times from the ns values that OK saved in the
    // block.
    silent.setWaveformArea(nullptr);
    silent.setSampleRate(100000000);
    silent.setTriggerSetting(&first);
    silent.setDialogState(block.parameters);
    // Runs last because it needs the program, the rate and the state. At 10 ns a tick the same
    // times become 1000 and 2000.
    silent.rebuildSetting();
    LA_TRIG_SETTING got;
    silent.triggerSetting(&got);
    const LA_TRIG_SETTING want = widthProgram(0x6, 0xF, 2, 1000, 2000);
    EXPECT_EQ(hex(&got, 256), hex(&want, 256));

    // Without a dialog state nothing is rebuilt.
    LaTrigWidth none(&block, nullptr);
    none.setTriggerSetting(&first);
    none.rebuildSetting();
    none.triggerSetting(&got);
    EXPECT_EQ(hex(&got, 256), hex(&first, 256));
}

TEST_F(LaTrigTimeWidthTest, TheControllerCreatesBothDialogs) {
    ctk::Owner owner;
    LaCapture capture(&owner);
    LaTrigWidth::install();
    LaTrigTimeout::install();
    std::unique_ptr<BasicTriggerEditor> w(
        createBasicTriggerEditor(5, capture.triggerBlockPointer(), 16, nullptr));
    std::unique_ptr<BasicTriggerEditor> t(
        createBasicTriggerEditor(6, capture.triggerBlockPointer(), 16, nullptr));
    auto* width = dynamic_cast<LaTrigWidth*>(w.get());
    auto* timeout = dynamic_cast<LaTrigTimeout*>(t.get());
    ASSERT_TRUE(width && timeout);
    EXPECT_EQ(width->windowTitle(), "Width Trigger Settings");
    EXPECT_EQ(timeout->windowTitle(), "Timeout Trigger Settings");
    // The registrations would outlast this test, so both are taken back.
    registerBasicTriggerEditor(5, nullptr);
    registerBasicTriggerEditor(6, nullptr);
}

// Through the controller: the menu's dialog runs modally, T1 typed, OK; the
// instrument receives the program the dialog built, byte for byte.
TEST_F(LaTrigTimeWidthTest, TheInstrumentReceivesTheWidthProgram) {
    ctk::Owner owner;
    LaCapture capture(&owner);
    ctk::SimDevice sim;
    ASSERT_TRUE(sim.connect());
    capture.setVMIndex(sim.slot);
    capture.setSampleRate(100000000);
    LaTrigWidth::install();
    QByteArray built;
    // setValue(5) below blocks while the modal dialog runs, so the test body cannot reach the
    // dialog. This timer fires inside the dialog's event loop and works it from there, trying
    // again until it is up.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, &built] {
        auto* dlg = qobject_cast<LaTrigWidth*>(QApplication::activeModalWidget());
        if (!dlg)
            return;
        // Stopped first so that the steps below run once. deleteLater() is used because the timer
        // is still sending its own signal.
        poll->stop();
        poll->deleteLater();
        auto* t1 = child<QLineEdit>(dlg, "edTimeValue");
        t1->setText("50");
        // setText() does not send textEdited, which Qt keeps for edits by the user, so it is sent
        // by hand to act like typing.
        emit t1->textEdited(t1->text());
        child<QPushButton>(dlg, "bnOK")->click();
        // Read while the dialog still exists: exec() has not returned, and the controller goes on
        // only after this lambda ends.
        LA_TRIG_SETTING got;
        dlg->triggerSetting(&got);
        built = QByteArray(reinterpret_cast<const char*>(&got), 256);
    });
    poll->start(5);
    // A pick from a menu (a sender) runs the dialog; a plain call is silent.
    QSpinBox menu;
    // The box starts at 0, so setting 5 is a change and sends valueChanged.
    menu.setRange(0, 52);
    QObject::connect(&menu, qOverload<int>(&QSpinBox::valueChanged), &capture, &LaCapture::on_TriggerSetting);
    // Drops what was sent before, so that lastCommand() can only come from this pick.
    sim.clear();
    menu.setValue(5);
    registerBasicTriggerEditor(5, nullptr);
    ASSERT_EQ(built.size(), 256);
    EXPECT_EQ(capture.triggerBlock().triggerType, 5);
    EXPECT_EQ(sim.lastCommand().toHex(), built.toHex());
    // 50 us at 10 ns a tick; no waveform view, so no label pattern.
    LA_TRIG_SETTING want = widthProgram(0, 0, 2, 5000, 5000);
    // The condition stayed at 0, "=", so the program has code 2 with T1 in both fields: 50000 ns /
    // 10 ns = 5000.
    EXPECT_EQ(built.toHex(), hex(&want, 256));
}

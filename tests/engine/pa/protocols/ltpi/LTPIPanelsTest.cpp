// The LTPI settings page and filter panel through their objects: the
// controls a blob shows and what OK writes back, the lane swap, the latch
// mode's phase controls, Default, the vendor-file buttons, and the panel's
// Apply, Clear and Update on the frame and tunnel reports.
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/protocols/ltpi/LTPIVendor.h"
#include "engine/pa/protocols/ltpi/cLTPIFilter.h"
#include "engine/pa/protocols/ltpi/cLTPIParam.h"
#include "widgets/pa/framework/cThresWidget.h"
#include "widgets/pa/protocols/ltpi/LTPIFilterWidget.h"
#include "widgets/pa/protocols/ltpi/LTPISetDlg.h"
#include "widgets/pa/protocols/ltpi/LTPIWidgetsRow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrl>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

// The comma expression makes the call the initialiser of a bool, so the widgets are registered
// during static initialisation, before a test body asks an instance for a dialog or panel.
[[maybe_unused]] const bool kLTPIPanelsRegistered = (registerLTPIWidgets(), true);

// A protocol instance with its settings page. Tests assert that page is non-null before they use
// the accessors, since these go through the page without a check.
struct Page {
    PAProtocolInstance instance;
    LTPISetDlg* page = nullptr;

    explicit Page(void (*edit)(LTPISettingsBlob&) = nullptr) {
        // EXPECT and not ASSERT, because a fatal gtest assertion returns from its function and
        // cannot be used in a constructor.
        EXPECT_EQ(2, instance.selectProtocol(kLTPIProtocolCode));
        if (edit)
            edit(blob());
        // The edit has already run on the instance's blob, so the page loads the edited values;
        // null here means that no page of this type was made.
        page = qobject_cast<LTPISetDlg*>(instance.createSettingDlg(0));
    }
    // The destructor body runs before the members are destroyed, so the page goes while the
    // instance and its param still exist.
    ~Page() { delete page; }
    // Returns the live blob and not a copy: a reference taken from it sees what the page writes
    // later.
    LTPISettingsBlob& blob() { return static_cast<cLTPIParam*>(instance.param)->blob(); }
    // Looks the control up by type and object name; findChild gives null when no child matches
    // both.
    template <class W> W* get(const QString& name) const { return page->findChild<W*>(name); }
    QComboBox* combo(const QString& name) const { return get<QComboBox>(name); }
    QSpinBox* spin(const QString& name) const { return get<QSpinBox>(name); }
    QCheckBox* check(const char* name) const { return get<QCheckBox>(QLatin1String(name)); }
    QComboBox* signal(int r) const { return combo(QStringLiteral("cbSignal%1").arg(r)); }
    QToolButton* polarity(int r) const { return get<QToolButton>(QStringLiteral("btnPolarity%1").arg(r)); }
    QLineEdit* pattern() const { return get<QLineEdit>(QStringLiteral("edTrigPattern")); }
    // The page is never shown, so isVisible() would be false for all its children.
    // isVisibleTo(page) tells whether the widget would appear if the page were shown.
    bool manualShown() const { return get<QWidget>(QStringLiteral("wManualPhase"))->isVisibleTo(page); }
};

// Triggers shown: C CRC, S symbol, D disparity, d data condition; '-' unchecked.
QString triggersShown(const Page& p) {
    // The letters have fixed places, so a failed comparison names the box: CRC and data checked
    // together read "C--d".
    QString t;
    t += p.check("ckTrigCrc")->isChecked() ? 'C' : '-';
    t += p.check("ckTrigSymbol")->isChecked() ? 'S' : '-';
    t += p.check("ckTrigDisparity")->isChecked() ? 'D' : '-';
    t += p.check("ckTrigData")->isChecked() ? 'd' : '-';
    return t;
}

// Lays the pattern out as the page reads it: count byte at 3, up to sixteen data bytes from 4,
// their masks from 20. For 0x21 and {0xDC}, byte 3 is 0x21, byte 4 is 0xDC and byte 20 is 0xFF. A
// seventeenth data byte would land on the first mask.
void setPattern(LTPISettingsBlob& s, quint8 countByte, std::initializer_list<quint8> bytes) {
    std::memset(s.triggerPattern, 0, sizeof s.triggerPattern);
    // Taken as given and not computed from the list, so that a case can pass 0x00 along with
    // sixteen bytes.
    s.triggerPattern[3] = countByte;
    int i = 0;
    for (quint8 b : bytes) {
        s.triggerPattern[4 + i] = b;
        s.triggerPattern[20 + i] = 0xFF;
        ++i;
    }
}

// What a page shows of the default blob; a case changes what its blob changes.
struct Shown {
    // Indexed by probe row, each value being a signal. Stored::lanes goes the other way, from
    // signal to input number, where input 32 is row 0.
    int rows[4] = {0, 1, 2, 3};
    const char* inverted = "++++"; // per row: '-' checked
    int latch = 2, glitch = 0, baud = 0;
    // One value per slot: -1 comes from that slot's bit in waveDutyDec, 0 to 3 from its two bits
    // in waveDutyInc.
    int duty[4] = {0, 0, 0, 0};
    // True because the default latch mode is 2, the one mode that shows the manual phase controls.
    bool manual = true;
    const char* triggers = "----";
    // Direction 1 is Rx and 0 is Tx, which sets 0x20 in the count byte. The byte0 entries 0, 1 and
    // 2 stand for the commas 0xBC, 0xDC and 0xFC.
    int direction = 1, byte0 = 0;
    const char* text = "";
};

// What OK stores from those controls.
struct Stored {
    // Indexed by signal: lanes[0] = 34 means that signal 0 is taken from input 34, which is row 2.
    qint32 lanes[4] = {32, 33, 34, 35};
    qint32 invert = 0, latch = 2, glitch = 0, baud = 9600;
    // Zero unless the latch mode is Auto. There the case with a shift of 0x1F expects 15 back.
    qint32 shiftTx = 0, shiftRx = 0, dutyDec = 0, dutyInc = 0;
    qint32 trigEnable = 0, dataEnable = 0;
    // The low four bits of the count byte hold the number of pattern bytes, comma included, with
    // sixteen held as 0. The comma is stored even when the data condition is off, hence 0x01 and
    // 0xBC by default.
    quint8 flags = 0, countByte = 0x01, comma = 0xBC;
    const char* reshown = ""; // the pattern text a new page shows
};

// A braced list cannot be assigned to an array after its declaration, so the cases copy through
// this. The target has room for four values.
void setLanes(qint32* lanes, std::initializer_list<qint32> v) {
    std::copy(v.begin(), v.end(), lanes);
}

// Each case goes through one round trip: edit the blob, open the page, compare the controls, press
// OK, compare the blob, then open a second page on the result. A case states only its differences
// from the defaults in Shown and Stored.
TEST(LTPISettingsPage, LoadAndOkOverBlobs) {
    using Blob = LTPISettingsBlob;
    struct Case {
        const char* name;
        // Plain function pointers are enough because the lambdas capture nothing; null leaves the
        // blob as the protocol set it up.
        void (*edit)(Blob&);
        const char* typed; // typed into the pattern edit before OK (null: left)
        // Null here or in stored means that the defaults of Shown or Stored are expected
        // unchanged.
        void (*shown)(Shown&);
        void (*stored)(Stored&);
    } cases[] = {
        {"defaults", nullptr, nullptr, nullptr, nullptr},
        {"clocks exchanged, Tx CLK inverted",
         [](Blob& s) {
             // Bit 0 of laneInvert belongs to signal 0. That signal now sits on input 34, so the
             // minus appears in row 2 and not in row 0.
             setLanes(s.laneChannel, {34, 33, 32, 35}), s.laneInvert = 1;
         },
         nullptr, [](Shown& v) { v.rows[0] = 2, v.rows[2] = 0, v.inverted = "++-+"; },
         [](Stored& v) {
             // OK maps the rows back to signals, so the inversion returns to bit 0 although row 2
             // showed it.
             setLanes(v.lanes, {34, 33, 32, 35}), v.invert = 1;
         }},
        {"an input outside the probe shows and saves the identity",
         [](Blob& s) {
             // Input 40 is outside 32 to 35, and one bad entry discards the whole assignment, the
             // valid ones included. Of 0x12, bit 1 still inverts row 1, while bit 4 has no lane
             // and is dropped on OK, which leaves 2.
             setLanes(s.laneChannel, {33, 40, 34, 35}), s.laneInvert = 0x12;
         },
         nullptr, [](Shown& v) { v.inverted = "+-++"; }, [](Stored& v) { v.invert = 2; }},
        {"a shared input shows and saves the identity", [](Blob& s) { s.laneChannel[3] = 34; }, nullptr,
         nullptr, nullptr},
        {"latch and glitch above their lists, a top baud rate",
         [](Blob& s) { s.latchMode = 9, s.glitchFilter = 4, s.uartBaud = 921600; }, nullptr,
         [](Shown& v) { v.glitch = 3, v.baud = 7; }, [](Stored& v) { v.glitch = 3, v.baud = 921600; }},
        {"latch below its list clears the manual phase, an unlisted baud rate",
         [](Blob& s) {
             // Latch and glitch below their lists show entry 0, and the unlisted baud rate shows
             // entry 0 and is saved as 9600. Duty slot 0 still loads its 3 into the hidden
             // control, but OK in a mode other than Auto stores zero for shifts and duty.
             s.latchMode = -1, s.glitchFilter = -2, s.uartBaud = 12345, s.waveShiftTx = 5, s.waveDutyInc = 3;
         },
         nullptr, [](Shown& v) { v.latch = 0, v.duty[0] = 3, v.manual = false; },
         [](Stored& v) { v.latch = 0; }},
        {"Auto keeps shifts and duty on both sides of zero",
         [](Blob& s) { s.waveShiftTx = 0x1F, s.waveShiftRx = 3, s.waveDutyDec = 1, s.waveDutyInc = 0x8C; },
         nullptr, [](Shown& v) { v.duty[0] = -1, v.duty[1] = 3, v.duty[3] = 2; },
         [](Stored& v) { v.shiftTx = 15, v.shiftRx = 3, v.dutyDec = 1, v.dutyInc = 0x8C; }},
        {"DDR clears the manual phase",
         [](Blob& s) {
             // The decrease mask 8 is bit 3, so slot 3 shows -1. The increase value 0x05 is 01 in
             // the lowest two bit pairs, so slots 0 and 1 show 1. All of it is stored as zero
             // because mode 1 adjusts the phase by itself.
             s.latchMode = 1, s.waveShiftTx = 4, s.waveShiftRx = 2, s.waveDutyDec = 8, s.waveDutyInc = 0x05;
         },
         nullptr, [](Shown& v) { v.latch = 1, v.duty[0] = v.duty[1] = 1, v.duty[3] = -1, v.manual = false; },
         [](Stored& v) { v.latch = 1; }},
        {"CRC error", [](Blob& s) { s.triggerEnable = 1, s.triggerErrorFlags = 0x80; }, nullptr,
         [](Shown& v) { v.triggers = "C---"; }, [](Stored& v) { v.trigEnable = 1, v.flags = 0x80; }},
        {"symbol error", [](Blob& s) { s.triggerEnable = 1, s.triggerErrorFlags = 0x40; }, nullptr,
         [](Shown& v) { v.triggers = "-S--"; }, [](Stored& v) { v.trigEnable = 1, v.flags = 0x40; }},
        {"only disparity: the pattern still holds the comma",
         [](Blob& s) { s.triggerEnable = 1, s.triggerErrorFlags = 0x3F; }, nullptr,
         [](Shown& v) { v.triggers = "--D-"; }, [](Stored& v) { v.trigEnable = 1, v.flags = 0x20; }},
        {"conditions without the enable show none and are dropped",
         [](Blob& s) { s.triggerErrorFlags = 0xE0, s.triggerDataEnable = 1; }, nullptr, nullptr, nullptr},
        {"a one-byte pattern on Tx",
         [](Blob& s) { s.triggerEnable = 1, s.triggerDataEnable = 1, setPattern(s, 0x21, {0xDC}); }, nullptr,
         [](Shown& v) { v.triggers = "---d", v.direction = 0, v.byte0 = 1; },
         [](Stored& v) { v.trigEnable = v.dataEnable = 1, v.countByte = 0x21, v.comma = 0xDC; }},
        {"sixteen bytes stored as count 0",
         [](Blob& s) {
             // Both switches are needed for the data condition to show; another case sets
             // triggerDataEnable alone and no box is checked.
             s.triggerEnable = 1, s.triggerDataEnable = 1;
             // The low four bits are 0 here and mean sixteen, not none. With 0x20 clear the
             // direction is Rx.
             setPattern(s, 0x00, {0xFC, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 0xEF});
         },
         nullptr,
         [](Shown& v) {
             // 0xFC is the third comma entry, index 2. It is chosen in its own list, so the text
             // holds just the fifteen bytes after it.
             v.triggers = "---d", v.byte0 = 2, v.text = "01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E EF";
         },
         [](Stored& v) {
             // The count byte comes back as 0x00, because sixteen does not fit in its four bits.
             v.trigEnable = v.dataEnable = 1, v.countByte = 0x00, v.comma = 0xFC;
             v.reshown = "01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E EF";
         }},
        {"an unknown comma shows K28.5",
         [](Blob& s) {
             // 0x3C is not in the comma list, so entry 0 shows and OK replaces the byte with 0xBC.
             // The tail 7A and the Tx direction survive although the trigger itself is off.
             setPattern(s, 0x22, {0x3C, 0x7A});
         },
         nullptr, [](Shown& v) { v.direction = 0, v.text = "7A"; },
         [](Stored& v) { v.countByte = 0x22, v.reshown = "7A"; }},
        {"typed past the limit with unreadable parts",
         [](Blob& s) { s.triggerEnable = 1, s.triggerDataEnable = 1; },
         "zz 0x1, 2 3 4 5 6 7 8 9 A B C D E F 10 11", [](Shown& v) { v.triggers = "---d"; },
         [](Stored& v) {
             // The part "zz" is skipped and the next fifteen, 1 to F, fill the space behind the
             // comma. 10 and 11 no longer fit, so sixteen bytes are stored with count bits 0.
             v.trigEnable = v.dataEnable = 1, v.countByte = 0x00;
             v.reshown = "01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, so one case's changes cannot leak into the next one's
        // expectations.
        Shown shown;
        if (c.shown)
            c.shown(shown);
        Stored stored;
        if (c.stored)
            c.stored(stored);
        Page p(c.edit);
        // A fatal failure leaves the whole test, so the cases after this one would not run.
        ASSERT_TRUE(p.page);
        for (int r = 0; r < 4; ++r) {
            EXPECT_EQ(shown.rows[r], p.signal(r)->currentIndex()) << "row " << r;
            const bool inverted = shown.inverted[r] == '-';
            EXPECT_EQ(inverted, p.polarity(r)->isChecked()) << "row " << r;
            EXPECT_EQ(QString(inverted ? "-\n+" : "+\n-"), p.polarity(r)->text()) << "row " << r;
        }
        EXPECT_EQ(shown.latch, p.combo("cbLatchMode")->currentIndex());
        EXPECT_EQ(shown.glitch, p.combo("cbGlitchFilter")->currentIndex());
        EXPECT_EQ(shown.baud, p.combo("cbBaud")->currentIndex());
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(shown.duty[k], p.spin(QStringLiteral("sbDuty%1").arg(k))->value()) << "duty " << k;
        EXPECT_EQ(shown.manual, p.manualShown());
        EXPECT_EQ(QString(shown.triggers), triggersShown(p));
        EXPECT_EQ(shown.direction, p.combo("cbTrigDirection")->currentIndex());
        EXPECT_EQ(shown.byte0, p.combo("cbTrigByte0")->currentIndex());
        EXPECT_EQ(QString(shown.text), p.pattern()->text());
        // Checked before SettingOK: this byte does not wait for OK, unlike the fields compared
        // further down.
        EXPECT_EQ(224, p.blob().setupByte1);

        // The text is typed after the load checks, so Shown describes the loaded blob and Stored
        // the result of typing.
        if (c.typed)
            p.pattern()->setText(QString::fromLatin1(c.typed));
        p.page->SettingOK();
        const Blob& s = p.blob();
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(stored.lanes[i], s.laneChannel[i]) << "lane " << i;
        EXPECT_EQ(stored.invert, s.laneInvert);
        // The mask covers the four lanes in every case, whichever input each signal takes.
        EXPECT_EQ(0x000F, s.header.channelMask);
        EXPECT_EQ(stored.latch, s.latchMode);
        EXPECT_EQ(stored.glitch, s.glitchFilter);
        EXPECT_EQ(stored.baud, s.uartBaud);
        EXPECT_EQ(stored.shiftTx, s.waveShiftTx);
        EXPECT_EQ(stored.shiftRx, s.waveShiftRx);
        EXPECT_EQ(stored.dutyDec, s.waveDutyDec);
        EXPECT_EQ(stored.dutyInc, s.waveDutyInc);
        EXPECT_EQ(stored.trigEnable, s.triggerEnable);
        EXPECT_EQ(stored.dataEnable, s.triggerDataEnable);
        EXPECT_EQ(stored.flags, s.triggerErrorFlags);
        EXPECT_EQ(stored.countByte, s.triggerPattern[3]);
        EXPECT_EQ(stored.comma, s.triggerPattern[4]);
        // The comma's mask byte is full in every case, as the comma is a pattern byte even with
        // the data condition off.
        EXPECT_EQ(0xFF, s.triggerPattern[20]);
        // A second page on the same param reads the saved pattern back, which shows that what OK
        // wrote can be loaded again. It is destroyed before p and so before the param.
        LTPISetDlg again(static_cast<cLTPIParam*>(p.instance.param));
        EXPECT_EQ(QString(stored.reshown), again.findChild<QLineEdit*>("edTrigPattern")->text());
    }
}

// Sorts the blob's fields by what OK does to them: some get fixed values whatever they held, some
// come from the controls, and the rest must keep what the edit put there.
TEST(LTPISettingsPage, OkWritesTheFixedFieldsAndKeepsThoseOffThePage) {
    Page p([](LTPISettingsBlob& s) {
        // The start values differ from what OK writes or from the usual ones, so that a field
        // overwritten and a field left alone can be told apart. For example, extPort 0 must become
        // 2 while decodeMode 1 must stay 1.
        s.header.extPort = 0, s.partFormat = 1, s.setupByte0 = 3, s.setupByte1 = 5, s.frameRecordsEnable = 0;
        s.decodeMode = 1, s.header.laMode = 0, s.laDecodeFlagA = 7, s.setupByte10 = 9, s.setupByte11 = 10;
        s.uartDataBits = 12, s.uartParity = -3, s.uartStopBits = 2, s.uartIdlePolarity = 0;
        s.tunnelDisplayMode = 2, s.oemParseEnable = 1, s.header.laThreshold = 2500, s.reserved241[0] = 0x55;
    });
    ASSERT_TRUE(p.page);
    // Values outside a list show its nearest entry, so OK stores one it holds.
    EXPECT_EQ(4, p.combo("cbDataBits")->currentIndex());
    // -3 lies below the parity list, so its first entry shows and OK stores 0; 12 data bits show
    // the last entry and are stored as 9.
    EXPECT_EQ(0, p.combo("cbParity")->currentIndex());
    // The stored value is not the list index: mode 2 shows as entry 1 and is written back as 2.
    EXPECT_EQ(1, p.combo("cbDisplayMode")->currentIndex());
    EXPECT_TRUE(p.check("ckOemEnable")->isChecked());
    EXPECT_FALSE(p.check("ckOemAdvanced")->isChecked());
    // Changed after loading, so the 1 expected in oemAdvanced can come only from the control.
    p.check("ckOemAdvanced")->setChecked(true);
    // The threshold widget is hidden on this page, but OK still takes its value: 1800 replaces the
    // 2500 of the blob.
    p.page->m_thresWidget->setThreshold(1800);
    p.page->SettingOK();
    const LTPISettingsBlob& s = p.blob();
    EXPECT_EQ(2, s.header.extPort);
    EXPECT_EQ(3, s.partFormat);
    EXPECT_EQ(16, s.setupByte0);
    EXPECT_EQ(224, s.setupByte1);
    EXPECT_EQ(9, s.uartDataBits);
    EXPECT_EQ(0, s.uartParity);
    EXPECT_EQ(2, s.uartStopBits);
    EXPECT_EQ(0, s.uartIdlePolarity);
    EXPECT_EQ(2, s.tunnelDisplayMode);
    EXPECT_EQ(1, s.oemParseEnable);
    EXPECT_EQ(1, s.oemAdvanced);
    EXPECT_EQ(1800, s.header.laThreshold);
    // Reserved bytes are not kept: the 0x55 placed here before loading is cleared by OK.
    EXPECT_EQ(0, s.reserved241[0]);
    // This field and the LA and set-up byte fields below are off the page, so the edited values
    // must come through OK untouched.
    EXPECT_EQ(0, s.frameRecordsEnable);
    EXPECT_EQ(1, s.decodeMode);
    EXPECT_EQ(0, s.header.laMode);
    EXPECT_EQ(7, s.laDecodeFlagA);
    EXPECT_EQ(1, s.laDecodeFlagB);
    EXPECT_EQ(9, s.setupByte10);
    EXPECT_EQ(10, s.setupByte11);
    EXPECT_EQ(kLTPISampleRate, s.header.sampleRate);
}

// Choosing a signal already used in another row makes the two rows trade signals, so each signal
// stays on exactly one input.
TEST(LTPISettingsPage, SignalRowsStayAPermutation) {
    Page p;
    ASSERT_TRUE(p.page);
    p.signal(0)->setCurrentIndex(2);
    // Row 2 held signal 2, which row 0 has just taken, so it receives signal 0, the one row 0 gave
    // up. Rows 1 and 3 are not involved.
    EXPECT_EQ(0, p.signal(2)->currentIndex());
    EXPECT_EQ(1, p.signal(1)->currentIndex());
    EXPECT_EQ(3, p.signal(3)->currentIndex());
    p.polarity(1)->setChecked(true);
    EXPECT_EQ(QString("-\n+"), p.polarity(1)->text());
    p.page->SettingOK();
    // Indexed by signal: signal 0 is now in row 2, hence 32 + 2 = 34, and signal 2 is in row 0,
    // hence 32.
    const qint32 lanes[4] = {34, 33, 32, 35};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(lanes[i], p.blob().laneChannel[i]) << "lane " << i;
    // Row 1 still carries signal 1, so its inversion is bit 1, value 2.
    EXPECT_EQ(2, p.blob().laneInvert);
    // The polarity follows its row, not its signal.
    p.signal(1)->setCurrentIndex(3);
    EXPECT_EQ(1, p.signal(3)->currentIndex());
    p.page->SettingOK();
    // Row 1 stays inverted but now carries signal 3, so OK moves the inversion from bit 1 to bit
    // 3, value 8.
    EXPECT_EQ(8, p.blob().laneInvert);
    // The flag is set after OK, whereas the filter panel's flag is false after Apply.
    EXPECT_TRUE(p.page->m_changed);
}

TEST(LTPISettingsPage, LatchModeSetsHintAndManualPhase) {
    const char* const hints[3] = {"SDR latch mode: phase is adjusted automatically.",
                                  "DDR latch mode: phase is adjusted automatically.",
                                  "Auto latch mode: manual phase correction is available."};
    Page p;
    ASSERT_TRUE(p.page);
    // Every step differs from the mode before it, starting from the default 2, because a combo box
    // emits no change signal when its current index is set again. The repeats cover hiding the
    // phase controls and showing them once more.
    for (int mode : {0, 1, 2, 0, 2}) {
        SCOPED_TRACE(mode);
        p.combo("cbLatchMode")->setCurrentIndex(mode);
        EXPECT_EQ(QString(hints[mode]), p.get<QLabel>("lblPhaseHint")->text());
        EXPECT_EQ(mode == 2, p.manualShown());
    }
    // The probe group and the threshold widget exist but stay hidden; OK and Default use the
    // threshold widget all the same.
    EXPECT_FALSE(p.get<QGroupBox>("gbProbe")->isVisibleTo(p.page));
    EXPECT_EQ(QString("LTPI Settings"), p.page->windowTitle());
    EXPECT_FALSE(p.page->m_thresWidget->isVisibleTo(p.page));
}

TEST(LTPISettingsPage, DefaultResetsControlsNotTheBlob) {
    Page p([](LTPISettingsBlob& s) {
        // The fields start away from what Default shows, so a control that Default forgot would
        // still show the loaded value.
        s.laneChannel[0] = 35, s.laneChannel[3] = 32, s.laneInvert = 9, s.latchMode = 0, s.glitchFilter = 2;
        s.uartBaud = 57600, s.uartDataBits = 7, s.uartParity = 2, s.uartStopBits = 2, s.uartIdlePolarity = 0;
        s.tunnelDisplayMode = 2, s.oemParseEnable = 1, s.oemAdvanced = 1, s.triggerEnable = 1;
        s.triggerErrorFlags = 0xE0, s.triggerDataEnable = 1, s.waveShiftTx = 3, s.waveDutyDec = 2;
        s.header.laThreshold = 3300;
        setPattern(s, 0x23, {0xFC, 1, 2});
    });
    ASSERT_TRUE(p.page);
    // Set after the page has loaded, so that a later 224 can only be the work of SettingDefault.
    p.blob().setupByte1 = 7;
    // A copy and not a reference; a reference would follow the page's writes and the comparison at
    // the end would prove nothing.
    const LTPISettingsBlob before = p.blob();
    p.page->SettingDefault();
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(r, p.signal(r)->currentIndex());
        EXPECT_FALSE(p.polarity(r)->isChecked());
        EXPECT_EQ(QString("+\n-"), p.polarity(r)->text());
    }
    // These are the page's own defaults and not those of a new blob: the trigger direction becomes
    // entry 0 here, while a page on the default blob shows entry 1.
    const std::pair<const char*, int> combos[] = {
        {"cbBaud", 0},          {"cbDataBits", 3},    {"cbParity", 0},    {"cbStopBits", 0},
        {"cbIdlePolarity", 1},  {"cbDisplayMode", 0}, {"cbLatchMode", 2}, {"cbGlitchFilter", 0},
        {"cbTrigDirection", 0}, {"cbTrigByte0", 0},
    };
    for (const auto& c : combos)
        EXPECT_EQ(c.second, p.combo(c.first)->currentIndex()) << c.first;
    EXPECT_EQ(QString("----"), triggersShown(p));
    EXPECT_FALSE(p.check("ckOemEnable")->isChecked());
    EXPECT_FALSE(p.check("ckOemAdvanced")->isChecked());
    EXPECT_EQ(0, p.spin("sbShiftTx")->value());
    EXPECT_EQ(0, p.spin("sbDuty1")->value());
    // The blob started with latch mode 0, which hides these controls; going back to entry 2 brings
    // them up again.
    EXPECT_TRUE(p.manualShown());
    EXPECT_EQ(QString(), p.pattern()->text());
    EXPECT_EQ(1600, p.page->m_thresWidget->threshold());
    // Only set-up byte 1 is written at once.
    LTPISettingsBlob expected = before;
    expected.setupByte1 = 224;
    // Comparing the whole blob as bytes also catches a write to a field that no check above names.
    EXPECT_EQ(0, std::memcmp(&expected, &p.blob(), sizeof expected));
}

// Open creates the file when it is absent, loads it and hands its URL to the desktop; Reload only
// reads it again.
TEST(LTPISettingsPage, VendorButtonsLoadAndOpenTheFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("VqLTPI_Vendor.csv");
    cLTPIParam param;
    // The path is given explicitly, so the test works in its temporary directory. The param is
    // declared first and therefore outlives the page.
    LTPISetDlg page(&param, nullptr, path);
    QList<QUrl> opened;
    // Replaces the call to the desktop, so no program starts; the URLs are recorded through a
    // reference to the local list.
    page.openUrl = [&](const QUrl& url) {
        opened << url;
        return false; // the desktop cannot open it: nothing is reported
    };
    auto* open = page.findChild<QPushButton*>("btnVendorOpen");
    auto* reload = page.findChild<QPushButton*>("btnVendorReload");
    ASSERT_TRUE(open && reload);
    EXPECT_EQ(QString("File: %1").arg(path), open->toolTip());
    EXPECT_EQ(open->toolTip(), reload->toolTip());

    open->click();
    ASSERT_EQ(1, opened.size());
    EXPECT_EQ(QUrl::fromLocalFile(path), opened[0]);
    // The directory was new and empty, so the file can only come from the click.
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_TRUE(ltpiVendorTableLoaded());
    EXPECT_FALSE(ltpiVendorFields().isEmpty());

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("IO_OEM,11,-1,-1,Only Field,hex,\n");
    // Closing flushes QFile's buffer; without it the reload could read the file before the new row
    // is in it.
    file.close();
    reload->click();
    // Still one URL: Reload did not open the file.
    EXPECT_EQ(1, opened.size());
    // The single row replaces the earlier table and is not added to it.
    ASSERT_EQ(1, ltpiVendorFields().size());
    EXPECT_EQ(QString("Only Field"), ltpiVendorFields()[0].name);
    ltpiLoadVendorFileAt(dir.filePath("absent/none.csv")); // leave no table of this test behind
}

// A filter panel with the filter it edits: which is 0 for the frame report and 1 for the tunnel
// report. As with Page, the panel is deleted before the instance that holds its filter.
struct Panel {
    PAProtocolInstance instance;
    LTPIFilterWidget* panel = nullptr;
    cLTPIFilter* filter = nullptr;

    explicit Panel(int which) {
        EXPECT_EQ(2, instance.selectProtocol(kLTPIProtocolCode));
        // Must pick the filter the panel for the same which works on, or the tests would inspect a
        // blob that Apply does not write.
        filter = static_cast<cLTPIFilter*>(which == 1 ? instance.filter2 : instance.filter);
        panel = qobject_cast<LTPIFilterWidget*>(instance.createFilterWidget(0, which));
    }
    ~Panel() { delete panel; }
    QCheckBox* box(int i) const { return panel->findChild<QCheckBox*>(QStringLiteral("ckItem%1").arg(i)); }
    // The loops use this count as the range of ckItem numbers, so each checkbox in the panel has
    // to follow that naming without gaps.
    int boxCount() const { return panel->findChildren<QCheckBox*>().size(); }
    // Null on the tunnel panel, which has no direction list, so callers test it first.
    QComboBox* direction() const { return panel->findChild<QComboBox*>("cbDirection"); }
    QRadioButton* radio(const char* name) const { return panel->findChild<QRadioButton*>(name); }
    // Box i checked for each set bit, the rest unchecked.
    void checkOnly(quint32 mask) const {
        for (int i = 0; i < boxCount(); ++i)
            box(i)->setChecked((mask >> i) & 1);
    }
    void expectAsCreated() const {
        for (int i = 0; i < boxCount(); ++i)
            EXPECT_TRUE(box(i)->isChecked()) << "box " << i;
        if (direction()) {
            EXPECT_EQ(0, direction()->currentIndex());
        }
        EXPECT_TRUE(radio("rbShowChecked")->isChecked());
        EXPECT_FALSE(radio("rbHideChecked")->isChecked());
    }
};

TEST(LTPIFilterPanel, BothReportsStartWithEverythingShown) {
    for (int which : {0, 1}) {
        SCOPED_TRACE(which);
        Panel p(which);
        ASSERT_TRUE(p.panel);
        EXPECT_EQ(which == 1, p.panel->isSecondary());
        EXPECT_EQ(which == 1 ? 9 : 8, p.boxCount());
        EXPECT_EQ(which == 1, p.direction() == nullptr);
        // Box numbers are bit numbers in the masks, so the text of the last box guards the order
        // as well as the count.
        EXPECT_EQ(QString(which == 1 ? "UART1" : "Unknown/OEM"), p.box(p.boxCount() - 1)->text());
        EXPECT_EQ(QString(which == 1 ? "Tunneled Channels" : "Frame Types"),
                  p.panel->findChild<QGroupBox*>("gbItems")->title());
        p.expectAsCreated();
        EXPECT_FALSE(p.panel->m_changed);
    }
}

// The filter is off only when nothing would be left out: each box checked, both directions, and
// "show checked". Hiding with all boxes checked leaves out everything, so it enables the filter.
TEST(LTPIFilterPanel, ApplyEnablesOnlyWhenSomethingIsFiltered) {
    struct Case {
        const char* name;
        int which;
        // Bit i stands for box i: 0xDF leaves box 5 unchecked, and 0x1BF leaves box 6 unchecked.
        quint32 checked;
        int direction;
        bool hide;
        quint8 enable;
        quint32 mask;
    } cases[] = {
        {"all frame kinds, both, show", 0, 0xFF, 0, false, 0, 0xFF},
        {"all frame kinds, hide checked", 0, 0xFF, 0, true, 1, 0xFF},
        {"Tx only", 0, 0xFF, 1, false, 1, 0xFF},
        {"Rx only", 0, 0xFF, 2, false, 1, 0xFF},
        {"Default I/O unchecked", 0, 0xDF, 0, false, 1, 0xDF},
        {"all channels, show", 1, 0x1FF, 0, false, 0, 0x1FF},
        {"GPIO unchecked, hide checked", 1, 0x1BF, 0, true, 1, 0x1BF},
        {"no channel at all", 1, 0, 0, false, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Panel p(c.which);
        ASSERT_TRUE(p.panel);
        LTPIFilterBlob& f = p.filter->blob();
        // With these higher bits set beforehand, Apply must give 0x301 when it enables and 0x300
        // when it does not.
        f.header.enable = 0x300; // the panel owns the low byte only
        p.checkOnly(c.checked);
        if (p.direction())
            p.direction()->setCurrentIndex(c.direction);
        // Radio buttons with one parent exclude each other, so checking one is enough to uncheck
        // the other.
        p.radio(c.hide ? "rbHideChecked" : "rbShowChecked")->setChecked(true);
        // Set by hand because the first case changes no control; otherwise the check that Apply
        // clears the flag could pass without Apply doing anything.
        p.panel->m_changed = true;
        p.panel->FilterApply();
        EXPECT_EQ(0x300 | c.enable, f.header.enable);
        EXPECT_EQ(c.enable, f.active);
        EXPECT_EQ(c.hide ? 0 : 1, f.showChecked);
        EXPECT_EQ(c.mask, c.which == 1 ? f.channels : f.frameTypes);
        EXPECT_EQ(0xFFFFFFFFu, c.which == 1 ? f.frameTypes : f.channels); // the other report's field
        EXPECT_EQ(c.which == 1 ? 0 : c.direction, f.direction);
        EXPECT_FALSE(p.panel->m_changed);
    }
}

TEST(LTPIFilterPanel, ClearAndUpdateOnBothReports) {
    for (int which : {0, 1}) {
        SCOPED_TRACE(which);
        Panel p(which);
        ASSERT_TRUE(p.panel);
        LTPIFilterBlob& f = p.filter->blob();
        // 0x05 checks boxes 0 and 2, a mask that no default matches.
        p.checkOnly(0x05);
        if (p.direction())
            p.direction()->setCurrentIndex(2);
        p.radio("rbHideChecked")->setChecked(true);
        p.panel->FilterApply();
        ASSERT_TRUE(p.filter->isEnabled());

        // Update on the enabled filter shows the blob, whatever the controls say.
        p.checkOnly(0xFF);
        p.radio("rbShowChecked")->setChecked(true);
        // The controls were moved away from the blob just before, so boxes 0 and 2, Rx and "hide"
        // can return only from the blob.
        p.panel->FilterUpdate2UI();
        for (int i = 0; i < p.boxCount(); ++i)
            EXPECT_EQ(i == 0 || i == 2, p.box(i)->isChecked()) << "box " << i;
        if (p.direction()) {
            EXPECT_EQ(2, p.direction()->currentIndex());
        }
        EXPECT_TRUE(p.radio("rbHideChecked")->isChecked());
        EXPECT_FALSE(p.panel->m_changed);

        // A new panel on the enabled filter shows it too.
        LTPIFilterWidget shown(p.filter);
        EXPECT_TRUE(shown.findChild<QRadioButton*>("rbHideChecked")->isChecked());
        EXPECT_FALSE(shown.findChild<QCheckBox*>("ckItem1")->isChecked());

        // Clear switches the filter off and resets the controls, but does not write them to the
        // blob, so the controls and the stored masks differ from here on.
        p.panel->FilterClear();
        EXPECT_FALSE(p.filter->isEnabled());
        EXPECT_EQ(0, f.active);
        p.expectAsCreated();
        EXPECT_FALSE(p.panel->m_changed);
        // The masks stay, unused while the filter is off.
        EXPECT_EQ(0x05u, which == 1 ? f.channels : f.frameTypes);
        // Still 0 from the earlier "hide checked", although the panel now shows "show checked".
        EXPECT_EQ(0, f.showChecked);

        // Update on the disabled filter leaves the controls as they are.
        p.box(1)->setChecked(false);
        p.panel->FilterUpdate2UI();
        EXPECT_FALSE(p.box(1)->isChecked());
        // A new panel on the disabled filter starts from its defaults and ignores the 0x05 still
        // in the blob.
        LTPIFilterWidget reopened(p.filter);
        for (int i = 0; i < p.boxCount(); ++i)
            EXPECT_TRUE(reopened.findChild<QCheckBox*>(QStringLiteral("ckItem%1").arg(i))->isChecked());
        EXPECT_TRUE(reopened.findChild<QRadioButton*>("rbShowChecked")->isChecked());
    }
}

TEST(LTPIFilterPanel, UnknownStoredDirectionShowsBoth) {
    Panel p(0);
    ASSERT_TRUE(p.panel);
    LTPIFilterBlob& f = p.filter->blob();
    // Needed because FilterUpdate2UI leaves the controls alone while the filter is off, and the
    // stored 5 would not be read.
    f.header.enable = 1;
    f.direction = 5;
    p.panel->FilterUpdate2UI();
    EXPECT_EQ(0, p.direction()->currentIndex());
}

} // namespace

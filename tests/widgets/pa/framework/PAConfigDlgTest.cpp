// The PA "Configuration" dialog on hand-made settings blobs: what it loads
// into its controls, the bytes OK writes (and those it leaves), Default,
// Cancel and the memory text.
#include "widgets/pa/framework/PAConfigDlg.h"

#include "engine/pa/framework/PAConfigFields.h"

#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QtEndian>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A 128-byte blob whose every byte outside the fields is 0xEE, so a stray
// write shows; the fields as given.
struct Blob {
    std::vector<quint8> bytes = std::vector<quint8>(128, 0xEE);
    // Writes one byte only, so the three bytes up to the next field keep their 0xEE. Both setters
    // return the blob, which lets the fields of a record be chained in one statement.
    Blob& u8(int at, quint8 v) {
        bytes[size_t(at)] = v;
        return *this;
    }
    // Stores the value in little-endian order whatever the host's own, through a byte pointer, so
    // the offset needs no alignment. The offset is not checked: at + 3 has to stay below 128.
    Blob& i32(int at, qint32 v) {
        qToLittleEndian<qint32>(v, bytes.data() + at);
        return *this;
    }
    void* data() { return bytes.data(); }
    int size() const { return int(bytes.size()); }
};

// The layout is four pairs of a one-byte switch and a 32-bit value four bytes after it, at 76, 84,
// 92 and 104, with the custom line count following at 112. A bool lands in its byte as 1 or 0.
Blob makeBlob(bool repeat, int count, bool pcOn, int pcPercent, bool linesOn, int mode, int custom) {
    Blob b;
    b.u8(76, repeat).i32(80, count).u8(84, pcOn).i32(88, pcPercent);
    b.u8(92, 1).i32(96, 77); // device memory: stored, never shown
    b.u8(104, linesOn).i32(108, mode).i32(112, custom);
    return b;
}

TEST(PAConfigDlg, LoadsEachLineLimitModeAndTheRepeatAndMemoryFields) {
    struct Case {
        const char* name;
        bool linesOn;
        int mode;
        const char* checked; // the radio button checked
        bool customEditable;
    } cases[] = {
        {"maximum", true, 1, "m_cbLineNum_Max", false},
        {"minimum", true, 2, "m_cbLineNum_Min", false},
        {"custom", true, 0, "m_cbLineNum_Cust", true},
        {"custom, limit off", false, 0, "m_cbLineNum_Cust", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Blob b = makeBlob(true, 25, true, 40, c.linesOn, c.mode, 123456);
        PAConfigDlg dlg(b.data(), b.size(), 4000000);
        EXPECT_EQ(dlg.windowTitle(), "Configuration");
        EXPECT_TRUE(dlg.m_cbRepeat->isChecked());
        EXPECT_EQ(dlg.m_sbRepeat_TimesEd->value(), 25);
        EXPECT_TRUE(dlg.m_sbRepeat_TimesEd->isEnabled());
        EXPECT_TRUE(dlg.m_cbPCRAM->isChecked());
        EXPECT_EQ(dlg.m_PCRAM_Slider->value(), 40);
        EXPECT_EQ(dlg.m_PCRAM_progressBar->value(), 40);
        // 4000000 * 40 / 100 = 1600000, and 1600000 / 1024 = 1562.5, shown without the fraction.
        // The third constructor argument is therefore a budget of which 1024 units make one MB.
        EXPECT_EQ(dlg.m_PCRAM_AvaiableMem->text(), "1562 MB");
        EXPECT_EQ(dlg.m_cbLineNum->isChecked(), c.linesOn);
        EXPECT_EQ(dlg.m_cbLineNum_Max->isEnabled(), c.linesOn);
        // findChild() looks the button up by its object name and returns null when none matches,
        // so the object names in the dialog have to equal the member names used in the table.
        EXPECT_TRUE(dlg.findChild<QRadioButton*>(c.checked)->isChecked());
        EXPECT_EQ(dlg.m_cbLineNum_CustEd->value(), 123456);
        // The entry needs both the limit switched on and the custom mode. The last case has the
        // mode without the limit: its radio button is checked, yet the entry stays disabled.
        EXPECT_EQ(dlg.m_cbLineNum_CustEd->isEnabled(), c.customEditable);
        // The device-memory option is not offered.
        EXPECT_TRUE(dlg.m_cbDeviceRAM->isHidden());
        // isHidden() is true for a child only when it was hidden explicitly. The dialog is not
        // shown here, so isVisible() would be false for the offered controls as well and would
        // prove nothing.
        EXPECT_TRUE(dlg.m_DeviceRAM_Slider->isHidden());
        EXPECT_TRUE(dlg.m_DeviceRAM_progressBar->isHidden());
        EXPECT_TRUE(dlg.line_3->isHidden());
        // The blob holds a 1 at offset 92, so an unchecked box means the stored device switch is
        // not loaded into the hidden control.
        EXPECT_FALSE(dlg.m_cbDeviceRAM->isChecked());
        EXPECT_EQ(dlg.size(), QSize(502, 543 - 110));
    }
    // Switches off: their controls follow.
    Blob off = makeBlob(false, 0, false, 50, false, 1, 10000);
    PAConfigDlg dlg(off.data(), off.size(), 4000000);
    EXPECT_FALSE(dlg.m_sbRepeat_TimesEd->isEnabled());
    EXPECT_FALSE(dlg.m_PCRAM_Slider->isEnabled());
    EXPECT_FALSE(dlg.m_cbLineNum_CustEd->isEnabled());
    // The switch turned on by hand enables them.
    dlg.m_cbRepeat->click();
    EXPECT_TRUE(dlg.m_sbRepeat_TimesEd->isEnabled());
}

TEST(PAConfigDlg, MemoryTextIsThePercentageOfTheBudget) {
    Blob b = makeBlob(false, 0, true, 50, false, 0, 10000);
    PAConfigDlg dlg(b.data(), b.size(), 4000000);
    EXPECT_EQ(dlg.m_PCRAM_AvaiableMem->text(), "1953 MB");
    // No event loop runs between these lines, so the slider's change has to reach the bar and the
    // text directly: 4000000 / 1024 = 3906.25.
    dlg.m_PCRAM_Slider->setValue(100);
    EXPECT_EQ(dlg.m_PCRAM_progressBar->value(), 100);
    EXPECT_EQ(dlg.m_PCRAM_AvaiableMem->text(), "3906 MB");

    // A stored 0 shows the slider's minimum and reckons with 1 %.
    Blob zero = makeBlob(false, 0, true, 0, false, 0, 10000);
    PAConfigDlg low(zero.data(), zero.size(), 4000000);
    EXPECT_EQ(low.m_PCRAM_Slider->value(), 1);
    EXPECT_EQ(low.m_PCRAM_progressBar->value(), 1);
    // 1 % of 4000000 is 40000, and 40000 / 1024 = 39.06. Reckoning with the stored 0 would give 0
    // MB.
    EXPECT_EQ(low.m_PCRAM_AvaiableMem->text(), "39 MB");
}

TEST(PAConfigDlg, OkWritesOnlyItsFieldsAndKeepsTheCustomCountOutsideTheCustomMode) {
    struct Case {
        const char* name;
        const char* choose; // radio button to check before OK
        int mode;
        int customStored; // expected at offset 112
    } cases[] = {
        {"maximum keeps the count", "m_cbLineNum_Max", 1, 654321},
        {"minimum keeps the count", "m_cbLineNum_Min", 2, 654321},
        {"custom writes the entry", "m_cbLineNum_Cust", 0, 20000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Blob b = makeBlob(false, 3, false, 30, false, 0, 654321);
        PAConfigDlg dlg(b.data(), b.size(), 1024000);
        dlg.m_cbRepeat->click();
        dlg.m_sbRepeat_TimesEd->setValue(99);
        dlg.m_cbPCRAM->click();
        dlg.m_PCRAM_Slider->setValue(70);
        // The limit has to go on before a mode is chosen: m_cbLineNum_Max is disabled while it is
        // off, and click() does nothing on a disabled button.
        dlg.m_cbLineNum->click();
        dlg.findChild<QRadioButton*>(c.choose)->click();
        // setValue() also works on a disabled spin box, so the entry holds 20000 in each case.
        // Only the mode decides whether OK writes it or leaves the 654321 already in the blob.
        dlg.m_cbLineNum_CustEd->setValue(20000);
        dlg.bnOK->click();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);

        // Starts from 0xEE throughout, so comparing whole vectors also catches a write outside the
        // fields. The device fields change too, from the 1 and 77 of makeBlob() to 0 and 0.
        Blob want;
        // Device memory as the hidden controls hold it: off, slider 0.
        want.u8(76, 1).i32(80, 99).u8(84, 1).i32(88, 70).u8(92, 0).i32(96, 0);
        want.u8(104, 1).i32(108, c.mode).i32(112, c.customStored);
        // Bytes between the fields are the blob's own; the u8 fields' padding stays.
        for (int at : {76, 84, 92, 104})
            for (int k = 1; k < 4; ++k)
                want.bytes[size_t(at + k)] = 0xEE;
        EXPECT_EQ(b.bytes, want.bytes);
    }
}

TEST(PAConfigDlg, DefaultSetsTheControlsOnlyAndCancelWritesNothing) {
    Blob b = makeBlob(true, 8, true, 90, true, 2, 30000);
    const std::vector<quint8> before = b.bytes;
    {
        PAConfigDlg dlg(b.data(), b.size(), 4000000);
        dlg.bnDefault->click();
        EXPECT_FALSE(dlg.m_cbRepeat->isChecked());
        EXPECT_FALSE(dlg.m_sbRepeat_TimesEd->isEnabled());
        EXPECT_EQ(dlg.m_sbRepeat_TimesEd->value(), 0);
        EXPECT_FALSE(dlg.m_cbPCRAM->isChecked());
        EXPECT_EQ(dlg.m_PCRAM_Slider->value(), 50);
        EXPECT_EQ(dlg.m_PCRAM_progressBar->value(), 50);
        EXPECT_EQ(dlg.m_PCRAM_AvaiableMem->text(), "1953 MB");
        EXPECT_FALSE(dlg.m_cbLineNum->isChecked());
        EXPECT_TRUE(dlg.m_cbLineNum_Cust->isChecked());
        EXPECT_EQ(dlg.m_cbLineNum_CustEd->value(), 1000000);
        // Default touches the controls alone; the blob changes only through OK.
        EXPECT_EQ(b.bytes, before);
        dlg.bnCancel->click();
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
        EXPECT_EQ(b.bytes, before);
    }
    // Default then OK: the defaults, the hidden device slider at 50.
    PAConfigDlg dlg(b.data(), b.size(), 4000000);
    // The blob still holds the original values after Cancel, so this dialog loads 8 repeats and 90
    // % first, and the defaults read back below can only come from the button.
    dlg.bnDefault->click();
    dlg.bnOK->click();
    PAConfigFields f;
    ASSERT_TRUE(f.read(b.data(), b.size()));
    EXPECT_FALSE(f.repeatEnabled || f.pcMemLimitEnabled || f.deviceMemLimitEnabled || f.lineLimitEnabled);
    EXPECT_EQ(f.repeatCount, 0);
    EXPECT_EQ(f.pcMemPercent, 50);
    EXPECT_EQ(f.deviceMemPercent, 50);
    EXPECT_EQ(f.lineLimitMode, 0);
    EXPECT_EQ(f.customLineCount, 1000000);
}

TEST(PAConfigDlg, ABlobTooSmallForTheFieldsIsNeverWritten) {
    for (int size : {0, PAConfigFields::kMinBlobSize - 1}) {
        SCOPED_TRACE(size);
        Blob b = makeBlob(true, 8, true, 90, true, 0, 30000);
        const std::vector<quint8> before = b.bytes;
        // The blob really has 128 bytes and only the size passed is short. A wrong write would
        // therefore land in the test's own storage and show in the comparison.
        PAConfigDlg dlg(b.data(), size, 4000000);
        EXPECT_FALSE(dlg.bnOK->isEnabled());
        EXPECT_FALSE(dlg.m_cbRepeat->isChecked()); // shown with the defaults
        // Called directly because click() on the disabled button would not reach the slot; the
        // slot needs a size check of its own.
        dlg.on_bnOK_clicked();
        EXPECT_EQ(b.bytes, before);
    }
    // Here the size would do and only the pointer is null, so the slot has to test both before it
    // writes.
    PAConfigDlg none(nullptr, 128, 4000000);
    none.on_bnOK_clicked();
    EXPECT_FALSE(none.bnOK->isEnabled());
}

} // namespace

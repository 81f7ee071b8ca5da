// The I3C single-trigger dialog offscreen: a record and its extras opened
// and confirmed, Default, an invalid pattern keeping OK disabled, and
// Cancel leaving what the caller holds untouched.
#include "engine/triggers/i3c/I3C_TrigObj.h"
#include "widgets/triggers/i3c/I3C_SingleTrigDlg.h"
#include "widgets/triggers/i3c/I3C_TrigObjWidget.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace {

using Record = std::array<quint8, 18>;
using Extras = std::array<quint8, 128>;

// The cast gives null when the condition's editor is some other type, so both tests assert the
// pointer before touching a control.
I3C_TrigObjWidget* editorOf(I3C_SingleTrigDlg& dlg) {
    return dynamic_cast<I3C_TrigObjWidget*>(dlg.condition()->editor());
}

QByteArray hex(const quint8* p, int n) {
    return QByteArray(reinterpret_cast<const char*>(p), n).toHex(' ');
}

TEST(I3CSingleTrigDlg, OpenAndOkRoundTrips) {
    struct Case {
        const char* name;
        Record record;
        // Goes into extras[119]. With 0 there the record's content is ignored on opening: `direct`
        // then shows as any command and is rewritten as kAny.
        quint8 enable;
        bool pressDefault;
        const char* cccShown; // null: entry 0, any command
        bool hdrGroup;
        const char* recordAfterOk;
    };
    Record hdr{};
    // Byte 2 is the command value and byte 5 its mask. 20h under FFh names one command, while 80h
    // under 80h below compares the top bit alone and so covers 80h to FFh.
    hdr[0] = 2;
    hdr[2] = 0x20;
    hdr[5] = 0xFF;
    Record direct{};
    direct[0] = 2;
    direct[2] = 0x80;
    direct[5] = 0x80;
    // Byte 0 is 01 here even for a record that went in all zero, so OK writes a normalized record
    // and not a copy of the input.
    const char* kAny = "01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00";
    const Case cases[] = {
        {"all zero, not enabled", Record{}, 0, false, nullptr, false, kAny},
        {"all zero, enabled", Record{}, 1, false, nullptr, false, kAny},
        {"HDR CCC", hdr, 1, false, "20h ENTHDR0(Broadcast)", true,
         "02 00 20 00 00 ff 00 00 00 00 00 00 00 00 00 00 00 00"},
        {"CCC class mask", direct, 1, false, "All Direct CCC", false,
         "02 00 80 00 00 80 00 00 00 00 00 00 00 00 00 00 00 00"},
        {"CCC class mask, not enabled: any", direct, 0, false, nullptr, false, kAny},
        {"Default then OK keeps the enable bit", hdr, 1, true, nullptr, false, kAny},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Extras extras{};
        extras[119] = c.enable;
        // Nonzero on purpose, so that the loop after OK can tell a position written as 0 from one
        // carried over.
        extras[5] = 0x77; // positions the dialog does not read
        extras[60] = 0x12;
        I3C_SingleTrigDlg dlg(c.record.data(), extras.data(), nullptr);
        I3C_TrigObjWidget* e = editorOf(dlg);
        ASSERT_NE(e, nullptr);
        if (c.pressDefault)
            dlg.bnDefault->click();
        if (c.cccShown) {
            EXPECT_EQ(e->cbCCC->currentText(), QString::fromLatin1(c.cccShown));
        } else {
            EXPECT_EQ(e->cbCCC->currentIndex(), 0); // any command
        }
        EXPECT_EQ(e->gbHDRData->isHidden(), !c.hdrGroup);
        EXPECT_EQ(e->gbData->isHidden(), c.hdrGroup);
        ASSERT_TRUE(dlg.bnOK->isEnabled());
        dlg.bnOK->click();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(hex(dlg.record(), 18), QByteArray(c.recordAfterOk));
        EXPECT_EQ(dlg.extras()[119], c.enable);
        for (int p = 0; p < 128; ++p) {
            // Positions 17 and 18 are left out of the comparison, so this test accepts whatever OK
            // stores there.
            if (p != 119 && p != 17 && p != 18) {
                EXPECT_EQ(dlg.extras()[p], 0) << p;
            }
        }
    }
}

TEST(I3CSingleTrigDlg, InvalidPatternDisablesOkAndCancelKeepsTheCallersBytes) {
    Record record{};
    record[0] = 1;
    record[1] = 0x2A;
    record[4] = 0xFE;
    Extras extras{};
    extras[119] = 1;
    extras[5] = 0x77; // a position the dialog does not read
    I3C_SingleTrigDlg dlg(record.data(), extras.data(), nullptr);
    I3C_TrigObjWidget* e = editorOf(dlg);
    ASSERT_NE(e, nullptr);
    // The address sits one bit up in the record: 0x2A >> 1 = 0x15. Mask 0xFE leaves bit 0, the R/W
    // bit, out of the comparison.
    EXPECT_EQ(e->edAddr_Value->text(), "15h");
    e->edAddr_Value->setText("1FFh"); // no 7-bit address
    EXPECT_FALSE(dlg.bnOK->isEnabled());
    // A click on a disabled button does nothing, so the slot is called directly to show that it
    // refuses the bad pattern by itself.
    dlg.on_bnOK_clicked();
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    e->edAddr_Value->setText("16h");
    EXPECT_TRUE(dlg.bnOK->isEnabled());
    dlg.bnCancel->click();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(std::memcmp(dlg.record(), record.data(), 18), 0);
    // The 0x77 at position 5 must still be there. OK would have stored 0 in its place, as the test
    // above shows.
    EXPECT_EQ(std::memcmp(dlg.extras(), extras.data(), 128), 0);
}

} // namespace

// The LA side's own reading of a capture-file header (taking the settings of
// another file) and the save-as dialog's choices.
#include "la/files/LaSettingsHeaderReader.h"
#include "la/files/widgets/SaveAsSettingDlg.h"
#include "shell/core/SaveAsOption.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

QString fx(const char* name) {
    return sxatest::fixturePath(QStringLiteral("capturefile/") + name);
}

TEST(LaSettingsHeader, ReadsLaFilesOnlyWithAnExactSize) {
    // The same record is handed to read after read, so a field check holds only right after the
    // successful read it belongs to.
    LaSettingsHeader h;
    ASSERT_TRUE(readLaSettingsRecord(fx("v10_three_devices.SXW"), &h));
    EXPECT_EQ(h.recordType, 0);
    EXPECT_EQ(h.deviceCount, 3);
    EXPECT_EQ(h.serial[2], "C3");
    EXPECT_EQ(h.protocolCode, 0x110041A);
    ASSERT_TRUE(readLaSettingsRecord(fx("v06.SXW"), &h));
    // 255 is the answer for a record type that can't be told. The mapping below gives it for
    // content code 21 too.
    EXPECT_EQ(h.recordType, 255) << "no content code below version 8";

    // Only the return value is compared here. bad_content.SXW succeeds because an odd content code
    // is mapped to a type and doesn't make the read fail.
    const struct {
        const char* file;
        bool ok;
    } cases[] = {
        {"v12.SXW", true},
        {"ok_size_zero.SXW", true},
        {"ok_size_smaller.SXW", false}, // the loader takes it, this reader does not
        {"v11.SXW", false},             // a PA file
        {"bad_content.SXW", true},
        {"bad_title.SXW", false},
        {"empty.SXW", false},
        {"missing.SXW", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readLaSettingsRecord(fx(c.file), &h), c.ok) << c.file;
    // Read again, since the loop went on to other files with the same record.
    ASSERT_TRUE(readLaSettingsRecord(fx("bad_content.SXW"), &h));
    EXPECT_EQ(h.recordType, 4) << "content code 19";
    // The mapping follows no arithmetic order: 16 gives 3, 17 gives 1, 19 gives 4 and 20 gives 10.
    EXPECT_EQ(laRecordTypeOfContentCode(16), 3);
    EXPECT_EQ(laRecordTypeOfContentCode(17), 1);
    EXPECT_EQ(laRecordTypeOfContentCode(20), 10);
    EXPECT_EQ(laRecordTypeOfContentCode(21), 255);
}

TEST(SaveAsSettingDlg, OffersTheTypesAndSwapsAReversedRange) {
    // With three cursors the range positions run from 0 to 4, and the dialog starts out with the
    // whole span.
    SaveAsSettingDlg la(SaveAsSettingDlg::LaCursors{3}, "/x/a.SXW", nullptr);
    EXPECT_EQ(SaveAsSettingDlg::laFileTypes().size(), 11);
    EXPECT_EQ(la.fileName(), "/x/a.SXW");
    EXPECT_EQ(la.rangeStart(), 0);
    EXPECT_EQ(la.rangeEnd(), 4) << "buffer end after three cursors";
    la.setRange(3, 1);
    EXPECT_EQ(la.rangeStart(), 1);
    EXPECT_EQ(la.rangeEnd(), 3);
    la.setOptionBits(SAVE_AS_OPTION::SettingsOnly | SAVE_AS_OPTION::IncludeHeader);
    // Pins the combined value of both flags, so renumbering either one shows up here.
    EXPECT_EQ(la.optionBits(), 0x11);
    // 10 is the last index of the eleven types counted above.
    la.setFileType(10);
    EXPECT_EQ(la.fileType(), 10);

    // A plain number in place of LaCursors makes the PA variant, whose range counts from 1 up to
    // that number.
    SaveAsSettingDlg pa(250, "p.SXW", nullptr);
    EXPECT_TRUE(pa.isPaVariant());
    EXPECT_EQ(pa.rangeStart(), 1);
    EXPECT_EQ(pa.rangeEnd(), 250);
    pa.setFileType(3);
    EXPECT_EQ(pa.fileType(), 0) << "the PA dialog offers the capture file only";
    // No name, no OK.
    pa.setFileName("  ");
    // The name set above is two blanks, which must count as no name.
    auto* ok = pa.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    EXPECT_FALSE(ok->isEnabled());
}

} // namespace

// The LA side's own reading of a capture-file header (taking the settings of
// another file).
#include "engine/capturefiles/LaSettingsHeaderReader.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

QString captureFixture(const char* name) {
    return sxatest::fixturePath(QStringLiteral("capturefile/") + name);
}

TEST(LaSettingsHeader, ReadsLaFilesOnlyWithAnExactSize) {
    LaSettingsHeader h;
    ASSERT_TRUE(readLaSettingsRecord(captureFixture("v10_three_devices.SXW"), &h));
    EXPECT_EQ(h.recordType, 0);
    EXPECT_EQ(h.deviceCount, 3);
    EXPECT_EQ(h.serial[2], "C3");
    EXPECT_EQ(h.protocolCode, 0x110041A);
    ASSERT_TRUE(readLaSettingsRecord(captureFixture("v06.SXW"), &h));
    // The previous read left 0 in the same structure, so 255 shows that the reader sets the field
    // even when the file has no code.
    EXPECT_EQ(h.recordType, 255) << "no content code below version 8";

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
    // These calls share one structure and only the result is checked, since a refused file gives
    // no promise about the fields.
    for (const auto& c : cases)
        EXPECT_EQ(readLaSettingsRecord(captureFixture(c.file), &h), c.ok) << c.file;
    // Read again because the loop ended with files that are refused, so its last contents cannot
    // be relied on.
    ASSERT_TRUE(readLaSettingsRecord(captureFixture("bad_content.SXW"), &h));
    EXPECT_EQ(h.recordType, 4) << "content code 19";
    // The mapping is a table and not an offset: 16 gives 3 but 17 gives 1. A code past the table
    // gives 255, the same value as a file that has no code.
    EXPECT_EQ(laRecordTypeOfContentCode(16), 3);
    EXPECT_EQ(laRecordTypeOfContentCode(17), 1);
    EXPECT_EQ(laRecordTypeOfContentCode(20), 10);
    EXPECT_EQ(laRecordTypeOfContentCode(21), 255);
}

} // namespace

// HID report-type names through each reader's spelling, against the tables
// the plug-in and the PA module held before the names stood once.
#include "engine/protocols/hid_over_i2c/HIDDescriptor.h"

#include <gtest/gtest.h>

#include <string>

TEST(HidReportTypeNames, EachReaderAsBefore) {
    const char* const oldPlugin[4] = {"Reserved", "Input", "Output", "Feature"};
    const char* const oldModule[4] = {"RESERVED", "INPUT", "OUTPUT", "FEATURE"};
    // Both read the type through a two-bit mask; a larger value wraps.
    for (unsigned type = 0; type < 8; ++type) {
        SCOPED_TRACE(type);
        EXPECT_EQ(std::string(hidReportTypeName(type, HIDSpelling::Plugin)), oldPlugin[type & 3]);
        EXPECT_EQ(std::string(hidReportTypeName(type, HIDSpelling::Module)), oldModule[type & 3]);
    }
}

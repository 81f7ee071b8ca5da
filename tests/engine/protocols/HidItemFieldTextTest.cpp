// The Field text of report-descriptor items, written once for the plug-in
// and the PA module: the same items read side by side.
#include "engine/protocols/hid_over_i2c/HIDReportItems.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace {

// Feeds a fresh reader until it reports a finished item and returns that item's text; later bytes
// are not read. The size given must not exceed the 128 bytes of the local buffer.
std::string fieldText(std::initializer_list<uint8_t> bytes, HIDSpelling spelling, int size = 128) {
    HIDItemReader reader;
    reader.reset();
    char out[128] = {};
    for (uint8_t b : bytes)
        if (reader.feed(b))
            return std::string(out, size_t(hidItemFieldText(reader.item(), spelling, out, size)));
    // Reached when the bytes run out before an item is complete, so a case that is too short fails
    // with a readable text.
    return "(unfinished)";
}

} // namespace

TEST(HidItemFieldText, OneItemTwoReadings) {
    struct Case {
        const char* name;
        std::initializer_list<uint8_t> bytes;
        const char* plugin;
        const char* module;
    } const cases[] = {
        {"no data", {0xC0}, "(C0)  END_COLLECTION", "(C0)  END_COLLECTION"},
        {"named value",
         {0x05, 0x01},
         "(05 01)  USAGE_PAGE(Generic Desktop)",
         "(05 01)  USAGE_PAGE(Generic Desktop)"},
        {"two bytes, leading zeros",
         {0x26, 0xFF, 0x00},
         "(26 00FF)  LOGICAL_MAXIMUM(00FF)",
         "(26 FF)  LOGICAL_MAXIMUM(FF)"},
        {"unknown tag", {0xF3, 0x7E, 0x00, 0x00, 0x00}, "(F3 0000007E) ----", "(F3 7E) ----"},
        {"unknown tag without data", {0xF0}, "(F0) ----", "(F0) ----"},
        {"long item", {0xFE, 0x02, 0xF0, 0x11, 0x22}, "(FE 02 F0) ----", "(FE 02 F0) ----"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Data bytes arrive low byte first: 26 FF 00 is the value 00FF. The plug-in keeps the
        // item's full width, while the module drops the leading zero byte and writes FF.
        EXPECT_EQ(fieldText(c.bytes, HIDSpelling::Plugin), c.plugin);
        EXPECT_EQ(fieldText(c.bytes, HIDSpelling::Module), c.module);
    }
}

TEST(HidItemFieldText, CutToTheBuffer) {
    // One place goes to the terminator, so size 8 leaves exactly the seven characters of "(05 01)"
    // and size 1 leaves none.
    EXPECT_EQ(fieldText({0x05, 0x01}, HIDSpelling::Module, 8), "(05 01)");
    EXPECT_EQ(fieldText({0x05, 0x01}, HIDSpelling::Module, 1), "");
}

#include "engine/pa/framework/PACellText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

TEST(PACellText, FormatsAsPrintfDoes) {
    // The forms the decoders' field tables use.
    const char* const formats[] = {
        "wHIDDescLength(%04X)",
        "%d bytes HID Descriptor",
        "Version 1.%02X",
        "Vendor ID 0x%04X",
        "RESERVED(%08X)",
        "%X",
        "%u%%",
        "no value",
        "",
    };
    const quint32 values[] = {0, 7, 0x1E, 0xABCD, 0x12345, 0x80000000u, 0xFFFFFFFFu};
    for (const char* f : formats) {
        for (quint32 v : values) {
            char out[96], want[96];
            std::snprintf(want, sizeof want, f, v);
            const int n = pacell::formatNumber(out, int(sizeof out), f, v);
            EXPECT_STREQ(out, want) << f << " " << v;
            EXPECT_EQ(n, int(std::strlen(want)));
        }
    }
}

TEST(PACellText, OtherConversionsStayAsWritten) {
    const struct {
        const char* format;
        const char* want;
    } cases[] = {{"%s here", "%s here"}, {"pad %5X", "pad %5X"}, {"end %", "end %"}, {"%12X", "%12X"}};
    for (const auto& c : cases) {
        char out[32];
        pacell::formatNumber(out, int(sizeof out), c.format, 0x2A);
        EXPECT_STREQ(out, c.want) << c.format;
    }
}

TEST(PACellText, CutsToTheBufferAndWritesDigits) {
    char out[8];
    EXPECT_EQ(pacell::formatNumber(out, int(sizeof out), "Value %08X", 1), 7);
    EXPECT_STREQ(out, "Value 0");
    EXPECT_EQ(pacell::formatNumber(out, 1, "abc", 0), 0);
    EXPECT_STREQ(out, "");
    char t[24];
    EXPECT_EQ(std::string(t, size_t(pacell::putHex(t, 0xA, 2) - t)), "0A");
    EXPECT_EQ(std::string(t, size_t(pacell::putHex(t, 0x1234, 2) - t)), "1234");
    EXPECT_EQ(std::string(t, size_t(pacell::putDec(t, -2147483648LL) - t)), "-2147483648");
    EXPECT_EQ(std::string(t, size_t(pacell::putDec(t, 0) - t)), "0");
}

} // namespace

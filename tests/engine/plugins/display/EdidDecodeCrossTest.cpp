// The base-block fields against Debian's edid-decode on the same 128 bytes,
// over blocks from a small generator; skipped where edid-decode is absent.
#include "EdidWalkKit.h"

#include <QStandardPaths>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

using Rows = std::vector<fakehost::ReportRow>;

// A linear congruential generator: the same seed gives the same blocks on every run, so a failing
// block number can be reproduced. The draws in fields() share one sequence, so adding, removing or
// reordering one changes all values after it.
struct EdidGenerator {
    uint32_t state;
    uint32_t next(uint32_t n) {
        state = state * 1664525u + 1013904223u;
        // The low bits of such a state repeat after short periods, so they are dropped. The 24
        // bits left bound the result at 0xFFFFFF, and n must not be 0.
        return (state >> 8) % n;
    }
    ddctest::BaseFields fields() {
        ddctest::BaseFields f;
        for (char& c : f.maker)
            c = char('A' + next(26));
        f.product = uint16_t(next(65536));
        f.serial = next(0x7FFFFFFF) + 1;
        // Weeks 1 to 53 stay clear of 0 and 255, for which the report uses other wordings than the
        // one the test expects.
        f.week = uint8_t(1 + next(53));
        f.year = uint8_t(next(40));
        // Neither size can be 0, which would turn the row into an aspect ratio or an unknown size.
        f.widthCm = uint8_t(10 + next(140));
        f.heightCm = uint8_t(10 + next(100));
        // At most 254, because 255 says that the gamma is stored elsewhere and leaves no number to
        // compare.
        f.gamma = uint8_t(next(255));
        for (uint16_t& c : f.chroma)
            c = uint16_t(next(1024));
        f.name.clear();
        const int n = 1 + int(next(12));
        for (int i = 0; i < n; ++i)
            f.name += char('A' + next(26));
        return f;
    }
};

// The number of a text of hex bytes such as "12 34h", the first byte highest.
unsigned long hexValue(std::string text) {
    for (size_t p; (p = text.find(' ')) != std::string::npos;)
        text.erase(p, 1);
    return std::strtoul(text.c_str(), nullptr, 16);
}

// "0.6396, 0.3300" against "0.6396484, 0.3300781", each within 1e-4.
bool samePair(const std::string& a, const std::string& b) {
    double a1 = 0, a2 = 0, b1 = 0, b2 = 0;
    if (std::sscanf(a.c_str(), "%lf, %lf", &a1, &a2) != 2 ||
        std::sscanf(b.c_str(), "%lf, %lf", &b1, &b2) != 2)
        return false;
    // One 10-bit step is 1/1024, about 0.00098, so neighbouring codes still differ here, while
    // rounding to four decimals costs at most 0.00005.
    return std::abs(a1 - b1) < 1e-4 && std::abs(a2 - b2) < 1e-4;
}

TEST_F(EdidWalkTest, BaseBlockFieldsAgreeWithEdidDecode) {
    if (QStandardPaths::findExecutable(QStringLiteral("edid-decode")).isEmpty())
        GTEST_SKIP() << "edid-decode is not installed";
    EdidGenerator g{276};
    for (int k = 0; k < 16; ++k) {
        const ddctest::BaseFields f = g.fields();
        std::vector<uint8_t> block = ddctest::baseBlock(f);
        // Blocks 3, 7, 11 and 15. Flipping one bit moves the sum by 64, so it cannot come out as 0
        // again; it has to follow baseBlock, which sets the checksum.
        if (k % 4 == 3)
            block[127] ^= 0x40; // a wrong checksum now and then
        SCOPED_TRACE("block " + std::to_string(k));
        const auto theirs = ddctest::edidDecodeFields(block);
        // Stops the test here when edid-decode gave nothing, as the at() calls below would throw
        // on an empty map.
        ASSERT_FALSE(theirs.empty());
        const Rows ours = walkBlock(block);

        EXPECT_EQ(valueOf(ours, "ID Manufacturer Name"), theirs.at("Manufacturer"));
        EXPECT_EQ(hexValue(valueOf(ours, "ID Product Code")), std::stoul(theirs.at("Model")));
        EXPECT_EQ(hexValue(valueOf(ours, "ID Serial Number")), std::stoul(theirs.at("Serial Number")));
        char made[64];
        // The two programs word the date differently, so each is held against a text made from the
        // generated fields instead of against the other.
        std::snprintf(made, sizeof made, "Manufacture Year = %d, Weeks %d", 1990 + f.year, f.week);
        EXPECT_EQ(valueOf(ours, "Week and Year of Manufacture or Model Year"), made);
        std::snprintf(made, sizeof made, "week %d of %d", f.week, 1990 + f.year);
        EXPECT_EQ(theirs.at("Made in"), made);
        char size[96];
        // Splits their size at " x " and puts both halves, units included, into the report's
        // wording: "52 cm x 29 cm" gives 52 cm and 29 cm.
        std::snprintf(
            size, sizeof size, "Horizontal Screen Size = %s , Vertical Screen Size = %s",
            theirs.at("Maximum image size").substr(0, theirs.at("Maximum image size").find(" x ")).c_str(),
            theirs.at("Maximum image size").substr(theirs.at("Maximum image size").find(" x ") + 3).c_str());
        EXPECT_EQ(valueOf(ours, "Horizontal and Vertical Screen Size or Aspect Ratio"), size);
        EXPECT_EQ(valueOf(ours, "Display Transfer Characteristics (GAMMA)"), "GAMMA = " + theirs.at("Gamma"));
        EXPECT_TRUE(samePair(theirs.at("Red"), valueOf(ours, "    Red_x, Red_y")));
        EXPECT_TRUE(samePair(theirs.at("Green"), valueOf(ours, "    Green_x, Green_y")));
        EXPECT_TRUE(samePair(theirs.at("Blue"), valueOf(ours, "    Blue_x,  Blue_y")));
        EXPECT_TRUE(samePair(theirs.at("White"), valueOf(ours, "    White_x, White_y")));
        // Their name is taken without its leading quote. Ours shows all 13 descriptor characters,
        // the line feed as "." and then the padding: a three-letter name is followed by "." and
        // nine blanks.
        EXPECT_EQ(valueOf(ours, "Product Name"), theirs.at("Display Product Name").substr(1, f.name.size()) +
                                                     "." + std::string(12 - f.name.size(), ' '));
        // edid-decode names a wrong sum by what it should be.
        const std::string sum = theirs.at("Checksum");
        const bool wrong = sum.find("should be") != std::string::npos;
        char ourSum[24];
        std::snprintf(ourSum, sizeof ourSum, wrong ? "%02Xh, Error!" : "%02Xh", block[127]);
        EXPECT_EQ(valueOf(ours, "CheckSum"), ourSum) << sum;
        // Ties the verdict to the blocks spoilt above; without it, both programs could miss a bad
        // sum and still agree.
        EXPECT_EQ(wrong, k % 4 == 3) << sum;
        EXPECT_EQ(std::strtoul(sum.c_str(), nullptr, 16), block[127]);
    }
}

} // namespace

// The header ECC and the payload checksum of the core against references
// written from the D-PHY definitions: the ECC from its six parity equations,
// the checksum as a bit-serial CRC-16-CCITT shift register.
#include "plugins/dsi_lp/VkMipiDSI.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// Checks the packet arithmetic and lookup tables of the core. Slow, direct forms of the ECC and
// the checksum serve as references, and fixed and random inputs must give the same result from
// both. The lookups are checked by single known entries.
uint8_t eccByParity(uint32_t h) {
    // List p names the header bits whose XOR is ECC bit p, the packet's first byte being bits 0 to
    // 7. For 05 29 00 the set bits are 0, 2, 8, 11 and 13; lists 2, 3 and 4 hold an odd number of
    // them, which gives 0x1C.
    static const std::vector<std::vector<int>> parity = {
        {0, 1, 2, 4, 5, 7, 10, 11, 13, 16, 20, 21, 22, 23},
        {0, 1, 3, 4, 6, 8, 10, 12, 14, 17, 20, 21, 22, 23},
        {0, 2, 3, 5, 6, 9, 11, 12, 15, 18, 20, 21, 22},
        {1, 2, 3, 7, 8, 9, 13, 14, 15, 19, 20, 21, 23},
        {4, 5, 6, 7, 8, 9, 16, 17, 18, 19, 20, 22, 23},
        {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 21, 22, 23}};
    uint8_t e = 0;
    for (size_t p = 0; p < parity.size(); ++p) {
        int v = 0;
        for (int i : parity[p])
            v ^= int(h >> i & 1);
        e |= uint8_t(v << p);
    }
    return e;
}

// x^16 + x^12 + x^5 + 1, bits in least significant first, register starting at all ones.
uint16_t crcBitSerial(const std::vector<uint8_t>& bytes) {
    uint32_t reg = 0xFFFF;
    for (uint8_t b : bytes)
        for (int i = 0; i < 8; ++i) {
            // The feedback needs the register's low bit, so it is taken before the shift drops it.
            const uint32_t in = (b >> i & 1) ^ (reg & 1);
            reg >>= 1;
            if (in)
                reg ^= 0x8408;
        }
    return uint16_t(reg);
}

TEST(DsiPacketMath, EccMatchesTheParityEquations) {
    // A fixed seed keeps a failing header reproducible.
    std::mt19937 rng(151);
    for (uint32_t h : {0u, 1u, 0x800000u, 0xFFFFFFu, 0x002905u, 0x000021u})
        EXPECT_EQ(eccByParity(h), dsi::headerEcc(h)) << std::hex << h;
    for (int i = 0; i < 5000; ++i) {
        const uint32_t h = rng() & 0xFFFFFF;
        ASSERT_EQ(eccByParity(h), dsi::headerEcc(h)) << std::hex << h;
    }
    // Six parity bits leave the top two bits of the byte at zero.
    EXPECT_EQ(0, dsi::headerEcc(0xFFFFFF) & 0xC0);
}

TEST(DsiPacketMath, ChecksumMatchesTheShiftRegister) {
    // An empty payload leaves the register at its starting value, and the null pointer is never to
    // be read.
    EXPECT_EQ(0xFFFF, dsi::packetChecksum(nullptr, 0));
    std::mt19937 rng(152);
    for (int n : {1, 2, 3, 7, 8, 9, 17, 256, 4099}) {
        std::vector<uint8_t> bytes(static_cast<size_t>(n));
        for (uint8_t& b : bytes)
            b = uint8_t(rng());
        EXPECT_EQ(crcBitSerial(bytes), dsi::packetChecksum(bytes.data(), n)) << n;
    }
}

TEST(DsiPacketMath, TablesNameTypesByDirection) {
    // The first argument is the direction: 0x02 means different things each way, and 0x39 exists
    // only in direction 0.
    ASSERT_TRUE(dsi::findDataType(0, 0x02));
    EXPECT_STREQ("Color Mode (CM) Off Command", dsi::findDataType(0, 0x02)->name);
    ASSERT_TRUE(dsi::findDataType(1, 0x02));
    EXPECT_STREQ("Acknowledge and Error Report", dsi::findDataType(1, 0x02)->name);
    EXPECT_FALSE(dsi::findDataType(1, 0x39));
    EXPECT_TRUE(dsi::findDataType(0, 0x39)->isLong && dsi::findDataType(0, 0x39)->dcs);
    EXPECT_EQ(dsi::kEscapeUnknown, dsi::escapeCode(0x00));
    EXPECT_EQ(dsi::kLpdt, dsi::escapeCode(0xE1));
    // 11100001 read backwards is 10000111.
    EXPECT_EQ(0x87, dsi::reverseBits(0xE1));
}

} // namespace

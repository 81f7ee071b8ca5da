// The field walk of LTPI frames: layouts by comma, subtype, capability type
// and command, bit items dropped by their range, and the CRC item.
#include "engine/pa/protocols/ltpi/LTPIFields.h"

#include <gtest/gtest.h>

namespace {

// Builds a zeroed 16-byte frame from offset and value pairs, so a case names just the bytes that
// matter. Offsets must stay within 0 to 15, as nothing checks them. crcOk is passed straight on,
// so byte 15 need not hold a matching CRC.
QList<LtpiFieldItem> walk(std::initializer_list<std::pair<int, int>> bytes, bool crcOk = true) {
    quint8 frame[16] = {};
    for (auto b : bytes)
        frame[b.first] = quint8(b.second);
    QList<LtpiFieldItem> items;
    ltpiFrameFields(frame, crcOk, items);
    return items;
}
// Keeps the walk's order and its repeats, so comparing the result also checks that a byte's own
// item comes before its bit items.
QStringList namesAt(const QList<LtpiFieldItem>& items, int byte) {
    QStringList names;
    for (const LtpiFieldItem& it : items)
        if (it.byte == byte)
            names << it.name;
    return names;
}

struct WalkCase {
    const char* what;
    // The table below is filled by aggregate initialization, which keeps the array behind this
    // list alive as long as the table. A constructor copying the list into the member would leave
    // it dangling.
    std::initializer_list<std::pair<int, int>> bytes;
    bool crcOk;
    int byte;
    QStringList names;
    int lastState; // state of the item at that byte's last entry
};

TEST(LtpiFrameFields, FollowsTheLayoutOfEachFrameKind) {
    const QString res = QStringLiteral("Reserved");
    // Byte 0 picks the comma and byte 1 the subtype. The capability type is then read from byte 4
    // when advertising but from byte 2 when configuring or accepting, and the tunnel command from
    // byte 5. Bytes a case leaves out are 0.
    const WalkCase cases[] = {
        {"link detect version",
         {{0, 0xBC}, {1, 0}},
         true,
         2,
         {"LTPI Version", "LTPI Version Major", "LTPI Version Minor"},
         7},
        {"link speed select",
         {{0, 0xBC}, {1, 1}, {3, 0x01}},
         true,
         3,
         {"Speed Select_0", "Speed Select_0"},
         8},
        {"bc unknown subtype", {{0, 0xBC}, {1, 5}}, true, 2, {res}, 6},
        {"advertise default caps (0x80)",
         {{0, 0xDC}, {1, 0}, {4, 0x80}},
         true,
         5,
         {"Supported Channels", res, "OEM Channel", "Data Channels", "UART Channels", "I2C/SMBus Channels",
          "GPIO Channels"},
         10},
        {"advertise oem caps (0x81)",
         {{0, 0xDC}, {1, 0}, {4, 0x81}},
         true,
         12,
         {"LTPI Capabilities(OEM)"},
         11},
        {"configure default caps",
         {{0, 0xDC}, {1, 1}, {2, 0}},
         true,
         6,
         {"I2C Channel Capabilities_0", res, "Echo Support", "I2C/SMBus5 Enable", "I2C/SMBus4 Enable",
          "I2C/SMBus3 Enable", "I2C/SMBus2 Enable", "I2C/SMBus1 Enable", "I2C/SMBus0 Enable"},
         13},
        {"configure oem caps",
         {{0, 0xDC}, {1, 1}, {2, 0x90}},
         true,
         3,
         {"Request LTPI Capabilities(OEM)"},
         14},
        {"accept default caps",
         {{0, 0xDC}, {1, 2}, {2, 0}},
         true,
         7,
         {"I2C Channel Capabilities", res, "I2C/SMBus5 Speed", "I2C/SMBus4 Speed", "I2C/SMBus3 Speed",
          "I2C/SMBus2 Speed", "I2C/SMBus1 Speed", "I2C/SMBus0 Speed"},
         16},
        {"accept oem caps", {{0, 0xDC}, {1, 2}, {2, 0xFF}}, true, 10, {"Accept LTPI Capabilities(OEM)"}, 17},
        {"dc unknown subtype", {{0, 0xDC}, {1, 3}}, true, 14, {res}, 6},
        {"default i/o", {{0, 0xFC}, {1, 0}}, true, 8, {"I2C 0/1", "I2C 1", "I2C 0"}, 18},
        {"fc oem subtype", {{0, 0xFC}, {1, 0x10}}, true, 1, {"Frame Subtype"}, 6},
        {"memory read", {{0, 0xFC}, {1, 1}, {5, 0}}, true, 11, {res}, 20},
        {"memory write", {{0, 0xFC}, {1, 1}, {5, 1}}, true, 11, {"Data Byte 3"}, 21},
        {"read completion",
         {{0, 0xFC}, {1, 1}, {5, 2}},
         true,
         10,
         {"Read Operation Status", "Read Operation Status", "Byte 3", "Byte 2", "Byte 1", "Byte 0"},
         22},
        {"write completion",
         {{0, 0xFC}, {1, 1}, {5, 3}},
         true,
         10,
         {"Write Operation Status", "Write Operation Status", res},
         23},
        {"crc error command", {{0, 0xFC}, {1, 1}, {5, 4}}, true, 6, {res}, 6},
        {"crc ok", {{0, 0xFC}, {1, 0}}, true, 15, {"CRC8"}, 1},
        {"crc failed", {{0, 0xBC}, {1, 0}}, false, 15, {"CRC8 (Error)"}, 2},
    };
    for (const WalkCase& c : cases) {
        SCOPED_TRACE(c.what);
        const QList<LtpiFieldItem> items = walk(c.bytes, c.crcOk);
        EXPECT_EQ(namesAt(items, c.byte), c.names);
        // Stops the test before last() is called on an empty list, which is not allowed.
        ASSERT_FALSE(items.isEmpty());
        // Holds for unknown subtypes too: with a known comma the walk still ends at the CRC byte.
        EXPECT_EQ(items.last().byte, 15);
        // Each match overwrites the state, so the last item of the byte wins. A byte without items
        // leaves -1, which no case expects.
        int state = -1;
        for (const LtpiFieldItem& it : items)
            if (it.byte == c.byte)
                state = it.state;
        EXPECT_EQ(state, c.lastState);
    }
}

// Without a known comma the walk stops after byte 0, so not even the CRC item follows.
TEST(LtpiFrameFields, UnknownCommaGivesOnlyTheComma) {
    const QList<LtpiFieldItem> items = walk({{0, 0x3C}});
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].name, QStringLiteral("Comma Symbol"));
    EXPECT_EQ(items[0].value, 0x3C);
}

TEST(LtpiFrameFields, UnknownSubtypeHasNoValueNamesAndReservedBytes) {
    const QList<LtpiFieldItem> items = walk({{0, 0xBC}, {1, 5}});
    // One item per byte and no bit items, which is why the indexes 1 and 15 below are also byte
    // numbers.
    ASSERT_EQ(items.size(), 16);
    EXPECT_EQ(items[1].name, QStringLiteral("Frame Subtype"));
    EXPECT_EQ(items[1].state, 6);
    EXPECT_EQ(items[1].valueNames, nullptr);
    EXPECT_EQ(items[15].name, QStringLiteral("CRC8"));
}

TEST(LtpiFrameFields, SpeedBitsAreListedOnlyWhenSet) {
    const QList<LtpiFieldItem> items = walk({{0, 0xBC}, {1, 0}, {3, 0x05}, {4, 0x80}});
    QList<int> bits3, bits4;
    for (const LtpiFieldItem& it : items) {
        if (it.byte == 3)
            bits3 << it.lsb;
        if (it.byte == 4) {
            bits4 << it.lsb;
            if (it.lsb == 7) {
                // The value is the bit shifted down to 1, not the mask 0x80, and the name lookup
                // takes it in that form.
                EXPECT_EQ(it.value, 1);
                EXPECT_STREQ(ltpiLookupName(it.valueNames, quint8(it.value)), "DDR");
            }
        }
    }
    // The item for the whole byte comes first with lsb -1, then the set bits from high to low:
    // 0x05 gives 2 and 0.
    EXPECT_EQ(bits3, (QList<int>{-1, 2, 0}));
    EXPECT_EQ(bits4, (QList<int>{-1, 7}));
    // This loop would pass if bit 2 had no item; the check of bits3 above is what proves there is
    // one.
    for (const LtpiFieldItem& it : items)
        if (it.byte == 3 && it.lsb == 2)
            EXPECT_STREQ(ltpiLookupName(it.valueNames, 1), "Base Freq. x3 75MHz");
}

TEST(LtpiSpeedText, BothForms) {
    // Here the low bit comes first, unlike in the field walk: 0x05 has bits 0 and 2 set, giving
    // 25MHz and then 75MHz.
    EXPECT_EQ(ltpiSpeedText(0x05, false), QStringLiteral("25MHz/75MHz"));
    EXPECT_EQ(ltpiSpeedText(0x81, true), QStringLiteral("400MHz/DDR"));
    EXPECT_EQ(ltpiSpeedText(0x00, false), QStringLiteral("none"));
    // With the flag set, bit 7 chooses between DDR and SDR, so a zero byte still gives a text
    // instead of "none".
    EXPECT_EQ(ltpiSpeedText(0x00, true), QStringLiteral("SDR"));
    EXPECT_EQ(ltpiSpeedText(0xFF, false),
              QStringLiteral("25MHz/50MHz/75MHz/100MHz/150MHz/200MHz/250MHz/300MHz"));
}

} // namespace

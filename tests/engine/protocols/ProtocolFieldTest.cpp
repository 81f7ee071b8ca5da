// A declared field: its bits cut from a byte or word in either bit order,
// its value names by range, its number in each base and its text written
// into a bounded buffer.
#include "engine/protocols/ProtocolField.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

const protocols::ValueName kFieldTestNames[] = {{0, 0, "off"}, {1, 9, "low"}, {10, 10, "\xE2\x80\x93"}};

} // namespace

TEST(ProtocolField, BitsInEitherOrder) {
    using protocols::BitOrder;
    using protocols::fieldOf;
    using protocols::Unit;
    struct Case {
        protocols::Field field;
        uint32_t unit;
        BitOrder order;
        uint32_t value;
    } const cases[] = {
        {fieldOf(nullptr, 0, 7), 0x1A5, BitOrder::LsbFirst, 0xA5},
        {fieldOf(nullptr, 7, 7), 0x80, BitOrder::LsbFirst, 1},
        {fieldOf(nullptr, 7, 7), 0x80, BitOrder::MsbFirst, 0},
        {fieldOf(nullptr, 0, 0), 0x80, BitOrder::MsbFirst, 1},
        {fieldOf(nullptr, 0, 3), 0x53, BitOrder::MsbFirst, 5},
        {fieldOf(nullptr, 0, 3), 0x53, BitOrder::LsbFirst, 3},
        {fieldOf(nullptr, 4, 11, 0, 255, Unit::Word), 0xABCD, BitOrder::LsbFirst, 0xBC},
        {fieldOf(nullptr, 0, 3, 0, 255, Unit::Word), 0xABCD, BitOrder::MsbFirst, 0xA},
        {fieldOf(nullptr, 0, 31, 0, 0xFFFFFFFFu, Unit::Long), 0x89ABCDEF, BitOrder::MsbFirst, 0x89ABCDEF},
        // A range past the unit or backwards reads nothing.
        {fieldOf(nullptr, 4, 8), 0xFF, BitOrder::LsbFirst, 0},
        {fieldOf(nullptr, 5, 4), 0xFF, BitOrder::LsbFirst, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.field.first) + ".." + std::to_string(c.field.last));
        EXPECT_EQ(protocols::fieldValue(c.field, c.unit, c.order), c.value);
    }
}

TEST(ProtocolField, TextsByNameBaseAndBuffer) {
    using protocols::Base;
    using protocols::fieldOf;
    using protocols::Unit;
    const protocols::Field named =
        fieldOf("Mode = ", 0, 7, 0, 255, Unit::Byte, Base::Hex, kFieldTestNames, 3);
    struct Case {
        protocols::Field field;
        uint32_t unit;
        const char* text;
    } const cases[] = {
        {named, 0, "Mode = off"},
        {named, 9, "Mode = low"},
        {named, 10, "Mode = \xE2\x80\x93"},
        {named, 0x0B, "Mode = 0B"},
        {fieldOf(nullptr, 0, 7, 0, 255, Unit::Byte, Base::Bin), 0x0B, "00001011"},
        {fieldOf("n=", 0, 15, 0, 0xFFFF, Unit::Word, Base::Dec), 65535, "n=65535"},
        {fieldOf(nullptr, 0, 15, 0, 0xFFFF, Unit::Word, Base::Hex), 0xAB, "00AB"},
    };
    for (const Case& c : cases) {
        char text[32];
        memset(text, '#', sizeof text);
        EXPECT_EQ(protocols::formatField(c.field, c.unit, protocols::BitOrder::LsbFirst, text, sizeof text),
                  strlen(c.text));
        EXPECT_STREQ(text, c.text);
    }
    // A cut text keeps its zero and ends on a whole character.
    char small[9];
    EXPECT_EQ(protocols::formatField(named, 10, protocols::BitOrder::LsbFirst, small, sizeof small), 7u);
    EXPECT_STREQ(small, "Mode = ");
    EXPECT_EQ(protocols::formatField(named, 10, protocols::BitOrder::LsbFirst, nullptr, 4), 0u);
    EXPECT_TRUE(protocols::fieldDescribes(named, 255));
    EXPECT_FALSE(protocols::fieldDescribes(fieldOf(nullptr, 0, 7, 1, 127), 0));
}

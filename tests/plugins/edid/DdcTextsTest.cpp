// The DDC items' texts and colours as the host asks for them (a group of
// codes at one position, or a lone code), the channel names and the column list.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "plugins/edid/DdcEdidDecoder.h"
#include "tests/engine/plugins/FakeHost.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

struct DdcTextCase {
    std::vector<uint32_t> codes; // one code: asked lone
    uint32_t range;              // range word (8-bit addressing)
    uint32_t flags;              // extra display flags
    const char* text;
    int palette; // -1: no colours
    int32_t result;
};

const uint32_t kDdcShortText = VQ_DISPLAY_NO_ADDRESS_PREFIX;

// Under the defaults slot n is palette index n, slot 8 index 8.
const DdcTextCase kDdcTextCases[] = {
    {{ddc::kStart, 0, 0}, 0, 0, "S", 0, 1},
    {{ddc::kRepeatedStart, 0, 0}, 0, 0, "Sr", 0, 1},
    {{ddc::kStop, 0, 0}, 0, 0, "Stop", 1, 1},
    {{ddc::kAddress, 0, 0x50}, 0, 0, "Addr:50", 4, 1},
    {{ddc::kAddress, 0, 0xA1}, ddc::kRangeEightBit, 0, "Rd:A1", 4, 1},
    {{ddc::kAddress, 0, 0xA0}, ddc::kRangeEightBit, 0, "Wr:A0", 4, 1},
    {{ddc::kSpecial, 0, ddc::kGeneralCall}, 0, 0, "General Call", 4, 1},
    {{ddc::kSpecial, 0, ddc::kStartByte}, 0, 0, "Start Byte", 4, 1},
    {{ddc::kSpecial, 0, ddc::kCbus}, 0, 0, "CBUS Address", 4, 1},
    {{ddc::kSpecial, 0, ddc::kHsMode}, 0, 0, "HS Mode", 4, 1},
    {{ddc::kSpecial, 0, ddc::kTenBit}, 0, 0, "Address 10Bits", 4, 1},
    {{ddc::kSpecialByte, ddc::kGeneralCall, 0x06}, 0, 0,
     "Reset and write programmable part of slave address by hardware.", 4, 1},
    {{ddc::kSpecialByte, ddc::kGeneralCall, 0x04}, 0, 0, "Write programmable part of slave address by hardware.",
     4, 1},
    {{ddc::kSpecialByte, ddc::kGeneralCall, 0x23}, 0, 0, "Hardware general call: Addr = 11", 4, 1},
    {{ddc::kSpecialByte, ddc::kGeneralCall, 0x02}, 0, 0, "Reserved", 4, 1},
    {{ddc::kSpecialByte, ddc::kStartByte, 0x22}, 0, 0, "Start Byte", 4, 1},
    {{ddc::kSpecialByte, ddc::kCbus, 0x22}, 0, 0, "CBus Address", 4, 1},
    {{ddc::kSpecialByte, ddc::kHsMode, 0x44}, 0, 0, "HS Mode", 4, 1},
    {{ddc::kSpecialByte, ddc::kTenBit, 0x55}, 0, 0, "Address 055", 4, 1},
    {{ddc::kSpecialByte, ddc::kTenBit, 0x355}, 0, 0, "Address 355", 4, 1},
    {{ddc::kSpecialByte, ddc::kTenBit, 0x355}, 0, kDdcShortText, "55", 4, 1}, // the byte alone
    {{ddc::kSpecialByte, 77, 0x55}, 0, 0, "First Byte Format Error!", 4, 1},
    // Short texts: the byte alone, whatever its kind.
    {{ddc::kSpecialByte, ddc::kGeneralCall, 0x06}, 0, kDdcShortText, "06", 4, 1},
    {{ddc::kReadWrite, 0, 0}, 0, 0, "Wr", 6, 1},
    {{ddc::kReadWrite, 0, 1}, 0, 0, "Rd", 6, 1},
    {{ddc::kAck, 0, 0}, 0, 0, "A", 2, 1},
    {{ddc::kAck, 0, 1}, 0, 0, "NA", 2, 1},
    {{ddc::kData, 0, 0x0C}, 0, 0, "0C", 5, 1},
    {{ddc::kData, 0, 0x0C}, 0, kDdcShortText, "0C", 5, 1},
    {{9, 0, 0}, 0, 0, "CBUS Data Bits", 4, 1},
    {{ddc::kIdle, 0, 0}, 0, 0, "Idle", 15, 0},
    {{11, 0, 0}, 0, 0, "Unknown", 15, 1},
    // Lone codes: neither text nor colours, the closing idle among them.
    {{ddc::kIdle}, 0, 0, "", -1, 1},
    {{ddc::kData}, 0, 0, "", -1, 1},
    // Other group sizes: a stop sharing its acknowledge's position, idles.
    {{ddc::kAck, 0, 0, ddc::kStop, 0, 0}, 0, 0, "", 2, 1},
    {{ddc::kIdle, 0, 0, ddc::kStart, 0, 0}, 0, 0, "Idle", 15, 0},
    {{ddc::kIdle, 0}, 0, 0, "Idle", 15, 0},
};

class DdcTexts : public ::testing::Test {
protected:
    void SetUp() override {
        fakehost::initContext(&m_ctx, &m_abort);
        ddc::writeDefaults(&m_ctx);
    }
    // DataConv as the host calls it; the text and the result.
    int32_t convert(const std::vector<uint32_t>& codes, char* text, int32_t size) {
        DataConvCodeList list{};
        uint64_t argument = codes[0];
        m_ctx.displayFlags &= ~uint32_t(VQ_DISPLAY_CODE_LIST);
        if (codes.size() > 1) {
            list.count = int32_t(codes.size());
            std::copy(codes.begin(), codes.end(), list.codes);
            argument = uint64_t(uintptr_t(&list));
            m_ctx.displayFlags |= VQ_DISPLAY_CODE_LIST;
        }
        return ddc::dataConv(&m_ctx, argument, text, size);
    }
    DecodeDataSetting m_ctx;
    int32_t m_abort = 0;
};

TEST_F(DdcTexts, EveryItemTypeAndGroup) {
    for (const DdcTextCase& c : kDdcTextCases) {
        SCOPED_TRACE(c.text);
        m_ctx.settingWords[ddc::kWordRange] = int32_t(c.range);
        m_ctx.displayFlags = c.flags;
        m_ctx.colourValid = 99;
        char text[128];
        std::memset(text, 'x', sizeof text);
        EXPECT_EQ(convert(c.codes, text, sizeof text), c.result);
        EXPECT_STREQ(text, c.text);
        if (c.palette < 0) {
            EXPECT_EQ(m_ctx.colourValid, 0u);
        } else {
            EXPECT_EQ(m_ctx.colourValid, 24u);
            EXPECT_EQ(m_ctx.textColour, vqplugin::textColour(c.palette));
            EXPECT_EQ(m_ctx.backColour, vqplugin::backgroundColour(c.palette));
        }
    }
}

// The colour word's nibbles choose the palette; slot 8 is not an item's.
TEST_F(DdcTexts, ColoursFollowTheColourWord) {
    m_ctx.settingWords[ddc::kWordColour] = int32_t(0x9ABCDEF1u); // slot 0 -> 1, slot 5 -> 0xB
    char text[16];
    convert({ddc::kStart, 0, 0}, text, sizeof text);
    EXPECT_EQ(m_ctx.textColour, vqplugin::textColour(1));
    convert({ddc::kData, 0, 0x12}, text, sizeof text);
    EXPECT_EQ(m_ctx.backColour, vqplugin::backgroundColour(0xB));
}

// A text longer than the buffer is cut, NUL included.
TEST_F(DdcTexts, TextsStayInTheirBuffer) {
    char text[12];
    std::memset(text, 'x', sizeof text);
    convert({ddc::kSpecialByte, ddc::kGeneralCall, 0x06}, text, 8);
    EXPECT_STREQ(text, "Reset a");
    EXPECT_EQ(text[8], 'x');
}

TEST_F(DdcTexts, ChannelNamesAndColumns) {
    m_ctx.roleChannels[0] = 3;
    m_ctx.roleChannels[1] = 33;
    char text[64];
    struct {
        uint32_t flags;
        int role;
        const char* text;
    } const names[] = {{0, 0, " CH 3 SCL"},
                       {0, 1, " CH 33 SDA"},
                       {VQ_DISPLAY_DSO_CHANNELS, 0, " DSO 4 SCL"},
                       {VQ_DISPLAY_GROUP_LETTERS, 1, " B1 SDA"}};
    for (const auto& n : names) {
        m_ctx.displayFlags = n.flags;
        EXPECT_EQ(ddc::channelName(&m_ctx, n.role, text, sizeof text), 1);
        EXPECT_STREQ(text, n.text);
    }
    char columns[128];
    EXPECT_EQ(ddc::reportColumnText(&m_ctx, columns, sizeof columns), 1);
    EXPECT_STREQ(columns, "clock,Address(h),Offset(h),EDID Register Name,EDID Data");
    std::memset(columns, 'x', sizeof columns);
    EXPECT_EQ(ddc::reportColumnText(&m_ctx, columns, 20), 1);
    EXPECT_STREQ(columns, "clock,Address(h)");
    EXPECT_EQ(columns[20], 'x');
}

} // namespace

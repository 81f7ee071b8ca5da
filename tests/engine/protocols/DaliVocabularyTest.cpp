// The DALI rules read by the plug-in and by the PA module side by side: one
// declaration, two readings, each giving the texts its own tests pin.
#include "engine/protocols/dali/DaliVocabulary.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string vocabularyAnswer(uint32_t row, int32_t answer, const dali::AnswerReading& reading) {
    char text[256];
    dali::TextOut out(text, sizeof text);
    dali::describeAnswer(row, answer, reading, out);
    return text;
}

} // namespace

TEST(DaliVocabulary, OneRuleTwoReadings) {
    struct Case {
        uint32_t row;
        int32_t answer;
        const char* plugin;
        const char* module;
    } const cases[] = {
        {145, 255, "Yes(0xFFh)", "YES\n(0xFFh)"},
        {153, 6, "device for light-emitting diodes (LED) (0x06h)",
         "device for light-emitting diodes (LED) \n(0x06h)"},
        {153, 7, "(0x07h)", "Res = 7(0x07h)"},
        // Group bits as the standard numbers them, for both: bit 7 is the
        // eighth group of the row (0x80), whatever order the reader counts in.
        {192, 0x80, "not belonging to group, belonging to group1(0x80h)",
         "not belonging to group, belonging to group1\n(0x80h)"},
        {192, 0x01, "not belonging to group, belonging to group0(0x01h)",
         "not belonging to group, belonging to group0\n(0x01h)"},
        {193, 0x80, "not belonging to group, belonging to group1(0x80h)",
         "not belonging to group, belonging to group1\n(0x80h)"},
        {269, 0x0B, "0AAAAAA1 = 11(0x0Bh)", "0AAAAAA1 = 00001011\n(0x0Bh)"},
        {269, 0xFF, "MASK255(0xFFh)", "MASK11111111\n(0xFFh)"},
        // Rows the module leaves undescribed, and fields without labels.
        {152, 0x21, "DTR = 33(0x21h)", "Res = 33(0x21h)"},
        {165, 0x53, "Fade time = 5Fade rate = 3(0x53h)", "Res = 83(0x53h)"},
        {144, 0x80, "1(0x80h)", "Res = 128(0x80h)"},
        {272, 0x06, "6(0x06h)", "Res = 6(0x06h)"},
        {0, 0x12, "(0x12h)", "Res = 18(0x12h)"},
        {300, 0x12, "(0x12h)", "Res = 18(0x12h)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(vocabularyAnswer(c.row, c.answer, dali::kPluginAnswers), c.plugin);
        EXPECT_EQ(vocabularyAnswer(c.row, c.answer, dali::kModuleAnswers), c.module);
    }
}

TEST(DaliVocabulary, SpellingsOfTheNoReplyName) {
    EXPECT_STREQ(dali::enableDeviceName(33),
                 "WRITE MEMORY LOCATION \xE2\x80\x93 NO REPLY (DTR1, DTR0, data)");
    EXPECT_STREQ(dali::enableDeviceName(33, dali::Spelling::Module),
                 "WRITE MEMORY LOCATION \xEF\xBF\xBDV NO REPLY (DTR1, DTR0, data)");
    EXPECT_STREQ(dali::enableDeviceName(33, dali::Spelling::Trigger),
                 "WRITE MEMORY LOCATION - NO REPLY (DTR1, DTR0, data)");
    EXPECT_STREQ(dali::enableDeviceName(32, dali::Spelling::Trigger),
                 "WRITE MEMORY LOCATION (DTR1, DTR0, data)");
    EXPECT_EQ(dali::enableDeviceName(11, dali::Spelling::Module), nullptr);
    EXPECT_STREQ(dali::instanceCommandName(146), "QUERY EVENT FILTER 16-23");
    EXPECT_STREQ(dali::instanceCommandName(147), "");
}

// The PROFIBUS baud rates and telegram kinds against the lists each reader
// kept before they stood once: the PA settings page's rates (with 9 Mbit/s
// and its end entry), the plug-in's choices and the trigger dialog's rates,
// both without 9 Mbit/s; the start delimiters of the trigger's conditions,
// the PA filter's kinds, the PA statistics' captions and the plug-in's bytes
// and names.
#include "engine/plugins/VocabularyChoices.h"
#include "engine/protocols/profibus/ProfiBusVocabulary.h"

#include <cstdio>
#include <iterator>
#include <string>
#include <vector>
#include <gtest/gtest.h>

namespace {

const struct {
    const char* text;
    int value;
} kOldProfiBusPageRates[] = {
    {"9600", 9600},       {"19200", 19200},     {"45450", 45450},       {"93750", 93750},
    {"187500", 187500},   {"500000", 500000},   {"1500000", 1500000},   {"3000000", 3000000},
    {"6000000", 6000000}, {"9000000", 9000000}, {"12000000", 12000000}, {"0", 0},
};
const char* const kOldProfiBusPluginRates[] = {"9600",   "19200",   "45450",   "93750",   "187500",
                                               "500000", "1500000", "3000000", "6000000", "12000000"};
const int kOldProfiBusTriggerRates[] = {9600,   19200,   45450,   93750,   187500,
                                        500000, 1500000, 3000000, 6000000, 12000000};

TEST(ProfiBusBaudRates, PageReadsEveryRate) {
    ASSERT_EQ(int(std::size(kOldProfiBusPageRates)), kProfiBusBaudRateCount + 1);
    for (int i = 0; i <= kProfiBusBaudRateCount; ++i) {
        EXPECT_STREQ(kOldProfiBusPageRates[i].text, profiBusBaudRates[i].text);
        EXPECT_EQ(kOldProfiBusPageRates[i].value, profiBusBaudRates[i].value);
    }
}

TEST(ProfiBusBaudRates, PluginAndTriggerLeaveOutThePagesOwn) {
    std::vector<std::string> listed;
    for (const ProfiBusBaudRate* r = profiBusBaudRates; r->value > 0; ++r)
        if (!r->pageOnly)
            listed.push_back(r->text);
    ASSERT_EQ(size_t(kProfiBusListedBaudRateCount), listed.size());
    ASSERT_EQ(std::size(kOldProfiBusPluginRates), listed.size());
    const auto choices = vqplugin::choicesOfRows<kProfiBusListedBaudRateCount>(
        profiBusBaudRates, [](const ProfiBusBaudRate& r) { return r.value > 0 && !r.pageOnly; });
    for (size_t i = 0; i < listed.size(); ++i) {
        EXPECT_EQ(kOldProfiBusPluginRates[i], listed[i]);
        EXPECT_STREQ(kOldProfiBusPluginRates[i], choices[i].text);
        EXPECT_EQ(std::to_string(kOldProfiBusTriggerRates[i]), listed[i]);
    }
}

const struct {
    const char* name;
    int byte;
} kOldProfiBusTriggerDelimiters[] = {{"SD1", 0x10}, {"SD2", 0x68}, {"SD3", 0xA2}, {"SD4", 0xDC}, {"SC", 0xE5}};
const char* const kOldProfiBusFilterKinds[] = {"SD1", "SD2", "SD3", "SD4", "SC"};
// The statistics' caption format of a first byte; null for a byte that is
// no start delimiter.
const char* oldProfiBusKindFormat(int b) {
    switch (b) {
    case 0x10:
        return "SD1 (%02X)";
    case 0x68:
        return "SD2 (%02X)";
    case 0xA2:
        return "SD3 (%02X)";
    case 0xDC:
        return "SD4 (%02X)";
    case 0xE5:
        return "SC (%02X)";
    default:
        return nullptr;
    }
}

TEST(ProfiBusStartDelimiters, EveryReadersKindsAndBytes) {
    ASSERT_EQ(int(std::size(kOldProfiBusTriggerDelimiters)), kProfiBusStartDelimiterCount);
    for (int k = 0; k < kProfiBusStartDelimiterCount; ++k) {
        EXPECT_STREQ(kOldProfiBusTriggerDelimiters[k].name, kProfiBusStartDelimiters[k].name);
        EXPECT_STREQ(kOldProfiBusFilterKinds[k], kProfiBusStartDelimiters[k].name);
        EXPECT_EQ(kOldProfiBusTriggerDelimiters[k].byte, kProfiBusStartDelimiters[k].byte);
    }
    // The plug-in's frame bytes.
    EXPECT_EQ(0x10, kProfiBusSD1Byte);
    EXPECT_EQ(0x68, kProfiBusSD2Byte);
    EXPECT_EQ(0xA2, kProfiBusSD3Byte);
    EXPECT_EQ(0xDC, kProfiBusSD4Byte);
    EXPECT_EQ(0xE5, kProfiBusSCByte);
    EXPECT_EQ(0x16, kProfiBusEndDelimiterByte);
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        const char* format = oldProfiBusKindFormat(b);
        const char* name = profiBusStartDelimiterName(b);
        if (!format) {
            EXPECT_EQ(nullptr, name);
            continue;
        }
        ASSERT_NE(nullptr, name);
        char oldCaption[32], newCaption[32];
        std::snprintf(oldCaption, sizeof oldCaption, format, b);
        std::snprintf(newCaption, sizeof newCaption, "%s (%02X)", name, b);
        EXPECT_STREQ(oldCaption, newCaption);
    }
}

} // namespace

// The PROFIBUS baud rates against the lists each reader kept before they
// stood once: the PA settings page's (with 9 Mbit/s and its end entry), the
// plug-in's choices and the trigger dialog's rates, both without 9 Mbit/s.
#include "engine/plugins/VocabularyChoices.h"
#include "engine/protocols/profibus/ProfiBusVocabulary.h"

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

} // namespace

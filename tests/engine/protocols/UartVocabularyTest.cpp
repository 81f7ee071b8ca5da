// The UART line's presets and parity names against the lists each reader
// kept before they stood once: the plug-in's baud and parity choices, the
// PA module's presets (text and rate), the Modbus presets and the trigger
// dialog's rates and parities.
#include "engine/plugins/VocabularyChoices.h"
#include "engine/protocols/uart/UartVocabulary.h"

#include <cstring>
#include <iterator>
#include <string>
#include <gtest/gtest.h>

namespace {

const char* const kOldUartPluginBauds[] = {"110",   "300",   "600",   "1200",   "2400",   "4800",   "9600",
                                           "19200", "38400", "57600", "115200", "230400", "460800", "921600"};
const struct {
    const char* text;
    int rate;
} kOldUartModulePresets[] = {
    {"110", 110},       {"300", 300},       {"600", 600},       {"1200", 1200},     {"2400", 2400},
    {"4800", 4800},     {"9600", 9600},     {"19200", 19200},   {"38400", 38400},   {"57600", 57600},
    {"115200", 115200}, {"230400", 230400}, {"460800", 460800}, {"921600", 921600}, {"", 0},
};
// The trigger dialog and the Modbus page wrote these rates as decimal texts.
const int kOldUartTriggerRates[] = {110,   300,   600,   1200,   2400,   4800,   9600,
                                    19200, 38400, 57600, 115200, 230400, 460800, 921600};
const char* const kOldUartParities[] = {"None", "Odd", "Even", "Mark", "Space"};

TEST(UartVocabulary, PresetsReadAsEachReaderListedThem) {
    ASSERT_EQ(int(std::size(kOldUartPluginBauds)), uart::kBaudPresetCount);
    ASSERT_EQ(std::size(kOldUartTriggerRates), std::size(kOldUartPluginBauds));
    const auto choices = vqplugin::choicesOfRows<uart::kBaudPresetCount>(uart::kBaudPresets);
    for (int i = 0; i <= uart::kBaudPresetCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_STREQ(kOldUartModulePresets[i].text, uart::kBaudPresets[i].text);
        EXPECT_EQ(kOldUartModulePresets[i].rate, uart::kBaudPresets[i].rate);
        if (i == uart::kBaudPresetCount)
            break;
        EXPECT_STREQ(kOldUartPluginBauds[i], choices[size_t(i)].text);
        EXPECT_EQ(nullptr, choices[size_t(i)].name);
        EXPECT_EQ(-1, choices[size_t(i)].value);
        EXPECT_EQ(std::to_string(kOldUartTriggerRates[i]), uart::kBaudPresets[i].text);
    }
}

TEST(UartVocabulary, ParityNames) {
    ASSERT_EQ(int(std::size(kOldUartParities)), uart::kParityCount);
    const auto choices = vqplugin::choicesOfTexts(uart::kParityNames);
    for (int i = 0; i < uart::kParityCount; ++i) {
        EXPECT_STREQ(kOldUartParities[i], uart::kParityNames[i]);
        EXPECT_STREQ(kOldUartParities[i], choices[size_t(i)].text);
    }
}

} // namespace

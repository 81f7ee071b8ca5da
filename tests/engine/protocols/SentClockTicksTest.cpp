// SENT's clock ticks against the lists each reader kept before they stood
// once: the plug-in's choice texts and tenths of a microsecond, and the
// trigger dialog's microseconds, numbered in its own list and written as
// "<n> us".
#include "engine/plugins/VocabularyChoices.h"
#include "engine/protocols/sent/SentVocabulary.h"

#include <cstdio>
#include <iterator>
#include <gtest/gtest.h>

namespace {

const char* const kOldSentPluginTexts[] = {"3 us",  "4 us",  "4.5 us", "5 us",  "6 us",  "7 us",  "8 us",
                                           "9 us",  "10 us", "12 us",  "15 us", "20 us", "24 us", "25 us",
                                           "30 us", "35 us", "40 us",  "45 us", "50 us", "55 us", "60 us",
                                           "65 us", "70 us", "75 us",  "80 us", "85 us", "90 us"};
const int kOldSentPluginTenths[] = {30,  40,  45,  50,  60,  70,  80,  90,  100, 120, 150, 200, 240, 250,
                                    300, 350, 400, 450, 500, 550, 600, 650, 700, 750, 800, 850, 900};
const double kOldSentTriggerUs[] = {3,  4,  4.5, 5,  6,  7,  8,  9,  10, 12, 15, 20, 24,
                                    25, 30, 45,  50, 55, 60, 65, 70, 75, 80, 85, 90};

TEST(SentClockTicks, PluginReadsEveryTick) {
    ASSERT_EQ(int(std::size(kOldSentPluginTexts)), sent::kClockTickCount);
    ASSERT_EQ(std::size(kOldSentPluginTenths), std::size(kOldSentPluginTexts));
    const auto choices = vqplugin::choicesOfRows<sent::kClockTickCount>(sent::kClockTicks);
    for (int i = 0; i < sent::kClockTickCount; ++i) {
        EXPECT_STREQ(kOldSentPluginTexts[i], choices[size_t(i)].text);
        EXPECT_EQ(kOldSentPluginTenths[i], sent::kClockTicks[i].tenths);
    }
}

TEST(SentClockTicks, TriggerNumbersItsOwnList) {
    ASSERT_EQ(int(std::size(kOldSentTriggerUs)), sent::kTriggerClockTickCount);
    for (int i = 0; i < sent::kTriggerClockTickCount; ++i) {
        SCOPED_TRACE(i);
        const sent::ClockTick& t = sent::triggerClockTick(i);
        EXPECT_DOUBLE_EQ(kOldSentTriggerUs[i], t.tenths / 10.0);
        char text[16];
        std::snprintf(text, sizeof text, "%g us", kOldSentTriggerUs[i]); // QString::number's shortest form
        EXPECT_STREQ(text, t.text);
    }
    // Outside the list: its first tick, as the dialog's Default.
    for (int i : {-1, sent::kTriggerClockTickCount, 200})
        EXPECT_EQ(&sent::kClockTicks[0], &sent::triggerClockTick(i));
}

} // namespace

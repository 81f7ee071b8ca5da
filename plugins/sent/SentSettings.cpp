/*
 * Describes the plug-in's settings as data: one table row ties a dialog control to its bits in the
 * setting words, its default and its choice texts. The bit positions come from the same kPlaces
 * table that field() reads, so dialog and decoder agree on where a value lies. What gets stored is
 * the index of the chosen text, which makes the order of each choice list part of the settings
 * format. kSettings hands the table to the shared settings code, and loadDefaults works from it
 * too.
 */
#include "plugins/sent/SentSettings.h"

#include "engine/plugins/VocabularyChoices.h"

#include <iterator>

namespace sent {

namespace {

using vqplugin::wordBits;

constexpr uint32_t kSentDefaultColours = 0x543210; // slot i: palette index i

// All these fields live in word 0; kTick, for example, gives shift 8 and width 8.
constexpr vqplugin::SettingBits sentModeBits(Field f) {
    return wordBits(0, kPlaces[f].shift, kPlaces[f].width);
}

// Built from the vocabulary's table, so the position of a text is the index tickIndex() looks up
// in kClockTicks. It stands before the rows because they keep a pointer to its data.
const auto kSentTickItems = vqplugin::choicesOfRows<kTickCount>(kClockTicks);
// Index n must read 5 * (n + 1) percent, as tolerancePercent() computes it: the default 3 is "20
// %". A text left out would still compile and leave an empty last entry.
const vqplugin::SettingChoice kSentToleranceItems[kToleranceCount] = {
    {"5 %", nullptr},  {"10 %", nullptr}, {"15 %", nullptr}, {"20 %", nullptr}, {"25 %", nullptr},
    {"30 %", nullptr}, {"35 %", nullptr}, {"40 %", nullptr}, {"45 %", nullptr}, {"50 %", nullptr}};
// The index is one less than the count, hence the default kDefaultNibbles - 1, which is 5 and
// shows "6".
const vqplugin::SettingChoice kSentNibbleItems[] = {{"1", nullptr}, {"2", nullptr}, {"3", nullptr},
                                                    {"4", nullptr}, {"5", nullptr}, {"6", nullptr},
                                                    {"7", nullptr}, {"8", nullptr}};
const vqplugin::SettingChoice kSentPolarityItems[] = {{"Idle Low", nullptr}, {"Idle High", nullptr}};
const vqplugin::SettingChoice kSentVersionItems[] = {{"2008", nullptr}, {"2010/2016", nullptr}};
const vqplugin::SettingChoice kSentPauseItems[] = {{"OFF", nullptr}, {"ON", nullptr}};
// In the order of the Message enum, as the polarity, version and CRC lists follow theirs;
// messageKind() reads the index back.
const vqplugin::SettingChoice kSentMessageItems[] = {
    {"Fast Channel", nullptr}, {"Short Serial", nullptr}, {"Enhanced Serial", nullptr}};
const vqplugin::SettingChoice kSentCrcItems[] = {{"Legacy", nullptr}, {"Recommended", nullptr}};

// The choice counts written as plain numbers must match their lists. The two range rows give their
// shifts, 0 and 4, directly, so they have to change together with kRangeStart and kRangeEnd in
// kPlaces.
const vqplugin::Setting kSentSettingRows[] = {
    vqplugin::channelSetting("channel", "SENT Channel", 0),
    vqplugin::colourSetting("colour0", "Sync Width", 1, kColourSync, kSentDefaultColours),
    vqplugin::colourSetting("colour1", "S / C", 1, kColourStatus, kSentDefaultColours),
    vqplugin::colourSetting("colour2", "ID", 1, kColourId, kSentDefaultColours),
    vqplugin::colourSetting("colour3", "CRC", 1, kColourCrc, kSentDefaultColours),
    vqplugin::colourSetting("colour4", "Data", 1, kColourData, kSentDefaultColours),
    vqplugin::colourSetting("colour5", "Pause", 1, kColourPause, kSentDefaultColours),
    // [Startup]
    vqplugin::choiceSetting("clockTick", "Clock Tick", sentModeBits(kTick), kDefaultTick,
                            kSentTickItems.data(), kTickCount),
    vqplugin::choiceSetting("tolerance", "Tolerance", sentModeBits(kTolerance), kDefaultTolerance,
                            kSentToleranceItems, kToleranceCount),
    vqplugin::choiceSetting("nibbles", "# of Nibbles", sentModeBits(kNibbles), kDefaultNibbles - 1,
                            kSentNibbleItems, 8),
    vqplugin::choiceSetting("polarity", "Polarity", sentModeBits(kPolarity), kIdleHigh, kSentPolarityItems,
                            2),
    vqplugin::choiceSetting("version", "SENT Version", sentModeBits(kVersion), kVersion2010,
                            kSentVersionItems, 2),
    vqplugin::choiceSetting("pause", "Pause", sentModeBits(kPause), 0, kSentPauseItems, 2),
    vqplugin::choiceSetting("message", "Message", sentModeBits(kMessage), kFastChannel, kSentMessageItems, 3),
    vqplugin::choiceSetting("crc", "CRC", sentModeBits(kCrcVariant), kCrcRecommended, kSentCrcItems, 2),
    vqplugin::rangeFromSetting(0, 0),
    vqplugin::rangeToSetting(0, 4),
    // The defaults clear the colour words' other slots, OK keeps them; OK
    // sets the whole flags word to "confirmed".
    vqplugin::fixedSetting(wordBits(1, 24, 8), 0, vqplugin::kWrittenByDefaults),
    vqplugin::fixedSetting(wordBits(2), 0, vqplugin::kWrittenByDefaults),
    vqplugin::fixedSetting(vqplugin::flagBits(0, 16), 1, vqplugin::kWrittenByDialog),
};

} // namespace

// The row count is taken from the array, so a new row needs no change here.
const vqplugin::SettingsDeclaration kSettings = {"SENT Ver. 2010/2016 Settings",
                                                 kSentSettingRows,
                                                 int(std::size(kSentSettingRows)),
                                                 0xFFFF,
                                                 0,
                                                 0,
                                                 vqplugin::flagBits(0),
                                                 1,
                                                 {0, 1, 2, 3},
                                                 "Channel"};

} // namespace sent

// The PWM settings, each once: DefaultSettings writes them and "PWM
// Settings" loads and stores them through this table.
#include "engine/plugins/SettingsDeclaration.h"
#include "plugins/pwm/VkPWM.h"

#include <climits>
#include <iterator>

using namespace pwm;
using vqplugin::wordBits;

namespace {

// Bit 19 is set, so the duty view is the default, and bit 15 is clear, so drawing starts off. The
// bits of the RPM and unit lists are 0, matching the index 0 given in their rows.
constexpr uint32_t kPwmModeDefaults = 0xBE080000u;
// Four bits a colour, lowest digit first: 0%~9% gets 4, 10%~19% gets 12 (C), and so on up to 1 for
// 70%~79%. Eight colours fill the word, so the last two are in the option word.
constexpr uint32_t kPwmDutyDefaults = 0x1A23D5C4u;
// The low digits are the two remaining duty colours, 0 for 80%~89% and 9 for 90%~100%. Bits 8 to
// 10 are clear, so the three curve checks start off. Bit 13 is written by a fixed row of its own.
constexpr uint32_t kPwmOptionDefaults = 0x00002090u;

// The position is the stored value, so "1" is 0. The order must match the list that CPWMDlg fills
// itself.
constexpr vqplugin::SettingChoice kPwmRpmItems[16] = {
    {"1", nullptr},  {"2", nullptr},  {"3", nullptr},  {"4", nullptr},  {"5", nullptr},  {"6", nullptr},
    {"7", nullptr},  {"8", nullptr},  {"9", nullptr},  {"10", nullptr}, {"11", nullptr}, {"12", nullptr},
    {"13", nullptr}, {"14", nullptr}, {"15", nullptr}, {"16", nullptr}};
// Three items in a two-bit field, which leaves the value 3 without an item.
constexpr vqplugin::SettingChoice kPwmUnitItems[3] = {{"s", nullptr}, {"ms", nullptr}, {"us", nullptr}};
constexpr vqplugin::SettingChoice kPwmEdgeItems[2] = {{"Low", nullptr}, {"High", nullptr}};
// The source trace styles, centre, trail and lead: pictures, no texts.
constexpr vqplugin::SettingChoice kPwmStyleItems[3] = {
    {"", "radio4019"}, {"", "radio4020"}, {"", "radio4021"}};

// A value the dialog keeps itself (a speed curve's channel, the words the
// sub-dialogs edit): no control of its own.
constexpr vqplugin::Setting pwmHeld(vqplugin::SettingBits bits, int32_t defaultValue) {
    // The null name means there is no control to bind. The range is the whole int32_t, because
    // some of these rows hold complete 32-bit words whose top bit would make them negative.
    return vqplugin::numberSetting(nullptr, nullptr, bits, defaultValue, INT_MIN, INT_MAX, nullptr,
                                   vqplugin::SettingSlot::None);
}
constexpr vqplugin::Setting pwmCheck(const char* name, const char* label, int word, int bit,
                                     uint32_t defaults) {
    // Takes the default from the word constant instead of a separate argument, so the two cannot
    // differ. With 0xBE080000, bit 19 gives 1 and bit 15 gives 0.
    return vqplugin::checkSetting(name, label, wordBits(word, bit, 1), (defaults >> bit) & 1u,
                                  vqplugin::SettingSlot::Own);
}
constexpr vqplugin::Setting pwmList(const char* name, const char* label, vqplugin::SettingBits bits,
                                    int32_t defaultIndex, const vqplugin::SettingChoice* items, int count) {
    // Unlike the checks, a list gets its default as an index, so changing a word constant does not
    // change it.
    return vqplugin::choiceSetting(name, label, bits, defaultIndex, items, count, vqplugin::SettingSlot::Own);
}

// The position of a row is its identity: the kRow constants, the source row 11 of the display flag
// copy and the loops in CPWMDlg all count from the top. A row inserted in the middle shifts those
// after it, so the constants have to follow. The six channels, the three views, the ten duty
// colours and the two sub-dialog words must each stay consecutive, because the dialog reaches them
// by adding to the first. The control names must match the object names set in CPWMDlg.
constexpr vqplugin::Setting kPwmSettingRows[] = {
    vqplugin::channelSetting("spin4002", "PWM Channel", 0, 0),
    pwmHeld(vqplugin::roleChannel(1), 1),
    pwmHeld(vqplugin::roleChannel(2), 2),
    pwmHeld(vqplugin::roleChannel(3), 3),
    pwmHeld(vqplugin::roleChannel(4), 4),
    pwmHeld(vqplugin::roleChannel(5), 5),
    vqplugin::rangeFromSetting(kWordMode, 0, "From", "combo1007"),
    vqplugin::rangeToSetting(kWordMode, 4, "To", nullptr, "combo1008"),
    pwmList("combo4070", "RPM Conversion(cycles/1 revolution )", wordBits(kWordMode, 8, 4), 0, kPwmRpmItems,
            16),
    pwmCheck("check4071", "Show 0%/100% Duty Cycle", kWordMode, 12, kPwmModeDefaults),
    pwmList("combo4072", "Unit of period frame", wordBits(kWordMode, 13, 2), 0, kPwmUnitItems, 3),
    pwmCheck("check4004", "Draw PWM curve", kWordMode, 15, kPwmModeDefaults),
    // "Default" leaves the source trace's check and style as they are.
    vqplugin::keptByDefault(pwmCheck("check4007", "Source", kWordMode, 16, kPwmModeDefaults)),
    vqplugin::keptByDefault(vqplugin::radioSetting("Source", wordBits(kWordMode, 17, 2), 0, kPwmStyleItems, 3,
                                                   vqplugin::SettingSlot::Own)),
    // The views are a bit each, kept one of three by the dialog.
    pwmCheck("radio4018", "Time(X) - Duty(Y)", kWordMode, 19, kPwmModeDefaults),
    pwmCheck("radio4029", "Time(X) - Freq.(Y)", kWordMode, 20, kPwmModeDefaults),
    pwmCheck("radio4030", "Time(X) - RPM(Y)", kWordMode, 21, kPwmModeDefaults),
    vqplugin::colourSetting("colour4025", "Color", kWordMode, 6, kPwmModeDefaults),
    vqplugin::colourSetting("colour4023", "Color", kWordMode, 7, kPwmModeDefaults),
    vqplugin::colourSetting("colour1017", "0%~9%", kWordDutyColours, 0, kPwmDutyDefaults),
    vqplugin::colourSetting("colour1016", "10%~19%", kWordDutyColours, 1, kPwmDutyDefaults),
    vqplugin::colourSetting("colour1015", "20%~29%", kWordDutyColours, 2, kPwmDutyDefaults),
    vqplugin::colourSetting("colour1014", "30%~39%", kWordDutyColours, 3, kPwmDutyDefaults),
    vqplugin::colourSetting("colour1012", "40%~49%", kWordDutyColours, 4, kPwmDutyDefaults),
    vqplugin::colourSetting("colour1013", "50%~59%", kWordDutyColours, 5, kPwmDutyDefaults),
    vqplugin::colourSetting("colour1011", "60%~69%", kWordDutyColours, 6, kPwmDutyDefaults),
    vqplugin::colourSetting("colour1010", "70%~79%", kWordDutyColours, 7, kPwmDutyDefaults),
    vqplugin::colourSetting("colour1009", "80%~89%", kWordOptions, 0, kPwmOptionDefaults),
    vqplugin::colourSetting("colour1019", "90%~100%", kWordOptions, 1, kPwmOptionDefaults),
    pwmCheck("check4037", "Draw 0 Hz", kWordOptions, 8, kPwmOptionDefaults),
    pwmCheck("check4038", "Speed Curve", kWordOptions, 9, kPwmOptionDefaults),
    pwmCheck("check4042", "Encoder", kWordOptions, 10, kPwmOptionDefaults),
    // DefaultSettings alone sets bit 13 of the option word.
    vqplugin::fixedSetting(wordBits(kWordOptions, 13, 1), 1, vqplugin::kWrittenByDefaults),
    pwmHeld(wordBits(kWordSpeed), 0x000C0B1A),
    pwmHeld(wordBits(kWordLines), 255),
    pwmList("combo4073", "Start Pulse:", wordBits(kWordEdge, 31, 1), 1, kPwmEdgeItems, 2),
    pwmList("combo4075", "Duty Calculation:", wordBits(kWordEdge, 30, 1), 1, kPwmEdgeItems, 2),
    // One role, or a pulse and direction channel a speed curve.
    pwmHeld(vqplugin::roleCountBits(), 1),
    // The host draws nothing of its own under the PWM curve.
    vqplugin::writtenBy(vqplugin::copySetting(11, vqplugin::displayFlagBits(15, 1)),
                        vqplugin::kWrittenByDialog),
    // The configured marker: 0 from DefaultSettings, 1 from OK.
    vqplugin::fixedSetting(vqplugin::flagBits(0), 1, vqplugin::kWrittenByDialog),
};

// Checks the first and last view, as load() and accept() add 0 to 2 to the first row.
static_assert(kPwmSettingRows[kRowDutyView].bits.shift == 19 &&
                  kPwmSettingRows[kRowDutyView + 2].bits.shift == 21,
              "the views' rows");
// The tenth colour is the second digit of the option word, hence shift 4. CPWMDlg::onDefault()
// reaches the last two colours as kRowDutyLow + 8 and + 9.
static_assert(kPwmSettingRows[kRowDutyLow].bits.index == kWordDutyColours &&
                  kPwmSettingRows[kRowDutyLow + 9].bits.shift == 4,
              "the duty colours' rows");
static_assert(kPwmSettingRows[kRowSpeedWord].bits.index == kWordSpeed &&
                  kPwmSettingRows[kRowSpeedWord + 1].bits.index == kWordLines,
              "the sub-dialogs' words");
// accept() writes its computed count to this row, so a shifted constant would put it into another
// setting.
static_assert(kPwmSettingRows[kRowRoleCount].bits.place == vqplugin::SettingPlace::RoleCount,
              "the role count");
// copySetting() keeps its source row in minimum. Both halves are needed: row 11 must still be the
// draw check, and the row after the role count must still copy it.
static_assert(kPwmSettingRows[11].bits.shift == 15 && kPwmSettingRows[kRowRoleCount + 1].minimum == 11,
              "the draw check's copy");

} // namespace

// The rows stay private to this file, and the dialog reaches them through this object. The row
// count follows the array, while the mask 0x3F has one bit for each of the six words. CPWMDlg
// passes the same four numbers 4, 12, 5, 13 to its base class.
const vqplugin::SettingsDeclaration pwm::kSettings = {"PWM Settings",
                                                      kPwmSettingRows,
                                                      int(std::size(kPwmSettingRows)),
                                                      0,
                                                      0,
                                                      0x3Fu, // words 0-5, written whole
                                                      vqplugin::flagBits(0, 16),
                                                      1,
                                                      {4, 12, 5, 13},
                                                      "Setting"};

// The exports every first-generation plug-in writes through one table: what
// they answer for the table's values, and that a plug-in function that throws
// comes back to the host as a failed call.
#include "engine/plugins/PluginExports.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>

namespace {

// The info export hands out this address itself and the test compares pointers, so the array needs
// static storage.
uint32_t g_widths[3] = {40, 60, 0};
uint32_t* widths() {
    return g_widths;
}
// [[noreturn]] lets the int32_t functions below end in this call without a return statement.
[[noreturn]] void throwNow() {
    throw std::runtime_error("plug-in fault");
}
int32_t throwingAnalysis(DecodeDataSetting*) {
    throwNow();
}
int32_t throwingName(DecodeDataSetting*, int32_t, char*, int32_t) {
    throwNow();
}
void throwingDefaults(DecodeDataSetting*) {
    throwNow();
}
int32_t throwingText(DecodeDataSetting*, uint64_t, char*, int32_t) {
    throwNow();
}
int32_t throwingColumns(DecodeDataSetting*, char*, int32_t) {
    throwNow();
}
// Its one visible effect is the dialog result, which is how the test sees that the table's
// function ran on the caller's record.
void noDefaults(DecodeDataSetting* context) {
    context->dialogResult = VQ_DIALOG_ACCEPTED;
}

const char* const kRoles[] = {"CLK", "DATA"};
// Role names come from the list of two, as the naming function is null. The analysis, text and
// column slots are null too, so those exports have nothing to call.
const vqplugin::PluginExports kNamed = {{0x400000DCu, 2, 2, "Test bus", widths},
                                        nullptr,
                                        {kRoles, 2, nullptr},
                                        {noDefaults, nullptr, nullptr},
                                        {2, 1600, 50000000}};
// Each function slot here throws. There is no name list, so exportChannelName can get its answer
// only from throwingName.
const vqplugin::PluginExports kThrowing = {{0x4000009Cu, 1, -1, "Thrower", nullptr},
                                           throwingAnalysis,
                                           {nullptr, 0, throwingName},
                                           {throwingDefaults, throwingText, throwingColumns},
                                           {0, 0, 0}};

// Roles past the first two keep channel 0 from the memset.
DecodeDataSetting context() {
    DecodeDataSetting c;
    memset(&c, 0, sizeof c);
    c.size = VQ_DECODE_DATA_SETTING_SIZE;
    c.roleChannels[0] = 5;
    c.roleChannels[1] = 7;
    return c;
}

} // namespace

TEST(PluginExports, InfoQuickSetAndNamesComeFromTheTable) {
    PluginInfo info;
    // Junk instead of zeros, so a field the export left unwritten can't pass as a correct value.
    memset(&info, 0xAB, sizeof info);
    ASSERT_EQ(vqplugin::exportPluginInfo(kNamed, &info), 1);
    EXPECT_EQ(info.size, VQ_PLUGIN_INFO_SIZE);
    EXPECT_EQ(info.version, VQ_PLUGIN_INTERFACE_VERSION);
    EXPECT_EQ(info.flags, 0x400000DCu);
    EXPECT_EQ(info.roleCount, 2u);
    EXPECT_EQ(info.channelCount2, 2);
    EXPECT_STREQ(info.name, "Test bus");
    EXPECT_EQ(info.columnWidths, g_widths);
    EXPECT_EQ(vqplugin::exportPluginInfo(kNamed, nullptr), 0);
    // info still holds g_widths from the first call, so the null below shows that the export
    // overwrites the pointer.
    EXPECT_EQ(vqplugin::exportPluginInfo(kThrowing, &info), 1);
    EXPECT_EQ(info.columnWidths, nullptr) << "no width table";

    QuickSetInfo quick = {};
    ASSERT_EQ(vqplugin::exportQuickSetInfo(kNamed, &quick), 1);
    EXPECT_EQ(quick.channelCount, 2u);
    EXPECT_EQ(quick.level, 1600u);
    EXPECT_EQ(quick.sampleRate, 50000000u);
    EXPECT_EQ(vqplugin::exportQuickSetInfo(kNamed, nullptr), 0);

    char name[32];
    EXPECT_EQ(vqplugin::exportDisplayName("CAN 2.0B/FD", name), 1);
    EXPECT_STREQ(name, "CAN 2.0B/FD");
    EXPECT_EQ(vqplugin::exportDisplayName("CAN", nullptr), 0);

    DecodeDataSetting c = context();
    struct Case {
        int32_t role;
        const char* text;
    };
    // Role 2 lies past the two names: its channel is the zeroed 0, and the name after the blank is
    // empty.
    const Case roles[] = {{0, "5 CLK"}, {1, "7 DATA"}, {2, "0 "}};
    for (const Case& r : roles) {
        char text[32] = "stale";
        EXPECT_EQ(vqplugin::exportChannelName(kNamed, &c, r.role, text, sizeof text), 1);
        EXPECT_STREQ(text, r.text);
    }
    EXPECT_EQ(vqplugin::exportDefaultSettings(kNamed, &c), 1);
    EXPECT_EQ(c.dialogResult, VQ_DIALOG_ACCEPTED);
    EXPECT_EQ(vqplugin::exportDefaultSettings(kNamed, nullptr), 0);
    // Exports the table has no function for answer as not done.
    char text[32];
    EXPECT_EQ(vqplugin::exportAnalysis(kNamed, &c), 0);
    EXPECT_EQ(vqplugin::exportDataConv(kNamed, &c, 1, text, sizeof text), 0);
    EXPECT_EQ(vqplugin::exportReportColumns(kNamed, &c, text, sizeof text), 0);
}

// An exception that left an export would fail the test, so the zeros also show that it was caught
// inside. The slots are filled, unlike kNamed's, so 0 doesn't mean a missing function here.
TEST(PluginExports, APlugInThatThrowsAnswersAsFailed) {
    DecodeDataSetting c = context();
    char text[64];
    EXPECT_EQ(vqplugin::exportAnalysis(kThrowing, &c), 0);
    EXPECT_EQ(vqplugin::exportChannelName(kThrowing, &c, 0, text, sizeof text), 0);
    EXPECT_EQ(vqplugin::exportDefaultSettings(kThrowing, &c), 0);
    EXPECT_EQ(vqplugin::exportDataConv(kThrowing, &c, 7, text, sizeof text), 0);
    EXPECT_EQ(vqplugin::exportReportColumns(kThrowing, &c, text, sizeof text), 0);
}

// Defaults that leave the flags: into any record (the result then accepted),
// or only into a record never saved, where a saved record stays whole and
// neither write touches the flags or the dialog result.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/SettingsDeclaration.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>

namespace {

// Word 0 is shared by the delay in bits 8 to 15 and the fixed bit 5. Word 1 gets 0x5CA in its top
// twelve bits from a row marked for the defaults, while the role count is marked for the dialog.
const vqplugin::Setting kUnlessStoredRows[] = {
    vqplugin::channelSetting("clock", "Clock", 0, 0),
    vqplugin::channelSetting("data", "Data", 1, 1),
    vqplugin::numberSetting("delay", "Delay", vqplugin::wordBits(0, 8, 8), 40, 0, 255, "ns"),
    vqplugin::fixedSetting(vqplugin::wordBits(0, 5, 1), 1),
    vqplugin::fixedSetting(vqplugin::wordBits(1, 20, 12), 0x5CA, vqplugin::kWrittenByDefaults),
    vqplugin::fixedSetting(vqplugin::roleCountBits(), 2, vqplugin::kWrittenByDialog),
};
// The stored mark is bit 5 of word 0, not a flag, and the fixed row sets that same bit, so filling
// a record also marks it as stored. Words 0 and 1 are owned.
const vqplugin::SettingsDeclaration kUnlessStored = {"Unless stored",
                                                     kUnlessStoredRows,
                                                     int(std::size(kUnlessStoredRows)),
                                                     0,
                                                     1,
                                                     0x3,
                                                     vqplugin::wordBits(0, 5, 1),
                                                     1,
                                                     {0, 1, 2, 3},
                                                     ""};

DecodeDataSetting unlessStoredRecord() {
    DecodeDataSetting c;
    // Whatever is not set below starts at 0, such as roleCount, which the first test expects to
    // find still 0.
    memset(&c, 0, sizeof c);
    c.settingsFlags = 0x8002;
    c.dialogResult = 7;
    c.roleChannels[0] = 9;
    c.roleChannels[1] = 9;
    // 0xC0 sets bits 6 and 7 but not bit 5, so the record counts as never saved; the other bits
    // are there to be cleared.
    c.settingWords[0] = int32_t(0xFF0000C0u);
    c.settingWords[1] = 0x1234;
    return c;
}

TEST(DeclaredDefaultsUnlessStored, FillsARecordNeverSaved) {
    DecodeDataSetting c = unlessStoredRecord();
    vqplugin::writeDefaultsUnlessStored(kUnlessStored, &c);
    EXPECT_EQ(c.roleChannels[0], 0);
    EXPECT_EQ(c.roleChannels[1], 1);
    // The delay 40 is 0x28 in bits 8 to 15, and bit 5 adds 0x20.
    EXPECT_EQ(uint32_t(c.settingWords[0]), 0x2820u); // owned: cleared, then its fields
    EXPECT_EQ(uint32_t(c.settingWords[1]), 0x5CA00000u);
    EXPECT_EQ(c.roleCount, 0); // the dialog's alone
    EXPECT_EQ(c.settingsFlags, 0x8002);
    EXPECT_EQ(c.dialogResult, 7);
}

TEST(DeclaredDefaultsUnlessStored, LeavesASavedRecordWhole) {
    DecodeDataSetting c = unlessStoredRecord();
    // This one bit makes the record a saved one; everything else stays as in the test above.
    c.settingWords[0] |= 1 << 5;
    const DecodeDataSetting before = c;
    vqplugin::writeDefaultsUnlessStored(kUnlessStored, &c);
    EXPECT_EQ(memcmp(&before, &c, sizeof c), 0);
    // A null record has to be tolerated: the call simply returns.
    vqplugin::writeDefaultsUnlessStored(kUnlessStored, nullptr);
}

// Unlike the calls above, this one does not ask for the stored mark: a saved record is overwritten
// too, and the return value is 1 even for a null record.
TEST(DeclaredDefaultsUnlessStored, KeepingFlagsStillAccepts) {
    DecodeDataSetting c = unlessStoredRecord();
    c.settingWords[0] |= 1 << 5;
    EXPECT_EQ(vqplugin::writeDeclaredDefaultsKeepingFlags(kUnlessStored, &c), 1);
    EXPECT_EQ(uint32_t(c.settingWords[0]), 0x2820u);
    EXPECT_EQ(c.settingsFlags, 0x8002);
    EXPECT_EQ(c.dialogResult, VQ_DIALOG_ACCEPTED);
    EXPECT_EQ(vqplugin::writeDeclaredDefaultsKeepingFlags(kUnlessStored, nullptr), 1);
}

} // namespace

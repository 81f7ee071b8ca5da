// A setting in the display flags: only its bits change, on the record and on
// the second-generation block alike.
#include "engine/plugins/DeclaredParams.h"
#include "engine/plugins/DecodeParams.h"
#include "engine/plugins/PluginInterface.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>

namespace {

// Both rows name the same bit, bit 2 (value 4): a store from the dialog sets it and the defaults
// clear it.
const vqplugin::Setting kDisplayRows[] = {
    vqplugin::fixedSetting(vqplugin::displayFlagBits(2, 1), 1, vqplugin::kWrittenByDialog),
    vqplugin::fixedSetting(vqplugin::displayFlagBits(2, 1), 0, vqplugin::kWrittenByDefaults),
};
const vqplugin::SettingsDeclaration kDisplayDeclaration = {
    "Display", kDisplayRows, int(std::size(kDisplayRows)), 0, 1, 0, vqplugin::flagBits(0), 1, {0, 1, 2, 3},
    ""};

TEST(DeclaredDisplayFlags, OnlyTheSettingsBitsChange) {
    DecodeDataSetting c;
    memset(&c, 0, sizeof c);
    // Bit 2 starts clear among mixed ones and zeros, so a stray write would show.
    c.displayFlags = 0xF0F0F0F0u;
    // One value per row, in row order. The 0 does not clear the bit again, because the second row
    // is written by the defaults and not by this store.
    const int32_t values[] = {1, 0};
    vqplugin::storeSettings(kDisplayDeclaration, values, true, &c);
    EXPECT_EQ(c.displayFlags, 0xF0F0F0F4u);
    EXPECT_EQ(vqplugin::readSetting(kDisplayRows[0], &c), 1);
    vqplugin::writeDeclaredDefaults(kDisplayDeclaration, &c);
    EXPECT_EQ(c.displayFlags, 0xF0F0F0F0u);

    vqplugin::DecodeParams b;
    memset(&b, 0, sizeof b);
    // The opposite start, with bit 2 set: the defaults give 0x0B and the store returns it to 0x0F.
    b.displayFlags = 0x0Fu;
    vqplugin::loadDeclaredDefaults(kDisplayDeclaration, &b);
    EXPECT_EQ(b.displayFlags, 0x0Bu);
    vqplugin::storeSettings(kDisplayDeclaration, values, true, &b);
    EXPECT_EQ(b.displayFlags, 0x0Fu);
}

} // namespace

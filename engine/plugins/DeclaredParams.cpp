/*
 * Lets a parameter block use the settings routines written for the record, by copying the block
 * into a temporary record and running them on that. A read stops there, while a store converts the
 * record back and copies only the settings fields into the block.
 */
#include "engine/plugins/DeclaredParams.h"

#include "engine/plugins/DecodeParams.h"
#include "engine/plugins/PluginInterface.h"

#include <cstring>

namespace vqplugin {

namespace {

// The block as a record, so the record's routines (and the settings'
// readers) serve it unchanged.
DecodeDataSetting asRecord(const DecodeParams* block) {
    DecodeDataSetting c;
    // Cleared first, so fields the conversion does not fill read as zero.
    memset(&c, 0, sizeof c);
    toContext(block, &c);
    return c;
}

} // namespace

int32_t readSetting(const Setting& s, const DecodeParams* block) {
    if (!block)
        return s.defaultValue;
    const DecodeDataSetting c = asRecord(block);
    // Passing a record picks the other overload, so this is no recursion.
    return readSetting(s, &c);
}

void storeSettings(const SettingsDeclaration& d, const int32_t* values, bool byDialog, DecodeParams* block) {
    if (!block)
        return;
    DecodeDataSetting c = asRecord(block);
    storeSettings(d, values, byDialog, &c);
    // Converted into a separate block, because only the fields copied below may change in the
    // caller's.
    DecodeParams stored;
    fromContext(&c, &stored);
    block->settingsFlags = stored.settingsFlags;
    block->roleCount = stored.roleCount;
    block->displayFlags = stored.displayFlags;
    memcpy(block->roles, stored.roles, sizeof block->roles);
    memcpy(block->settingWords, stored.settingWords, sizeof block->settingWords);
}

void loadDeclaredDefaults(const SettingsDeclaration& d, DecodeParams* block) {
    storeSettings(d, nullptr, false, block);
}

} // namespace vqplugin

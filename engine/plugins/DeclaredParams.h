#pragma once
// A settings declaration over a second-generation decoder's parameter block,
// which holds the record's settings fields (flags, roles, settings words,
// role count) at offsets of its own: the same reads and writes as on the
// record, so such a plug-in declares its settings the same way.
#include "engine/plugins/SettingsDeclaration.h"

namespace vqplugin {

struct DecodeParams;

// `s`, a number, chosen from a list of its values (the choices' texts are
// the numbers), stored as the chosen number; a dialog may refill the list.
constexpr Setting numberChoices(Setting s, const SettingChoice* values, int count) {
    s.choices = values;
    s.choiceCount = count;
    return s;
}

// The value of `s` in the block: its bits, or what its reader makes of them.
int32_t readSetting(const Setting& s, const DecodeParams* block);
// As storeSettings on the record; of the rest of the block nothing changes,
// the dialog flag included.
void storeSettings(const SettingsDeclaration& d, const int32_t* values, bool byDialog, DecodeParams* block);
// The defaults into the block (a plug-in's load of its defaults).
void loadDeclaredDefaults(const SettingsDeclaration& d, DecodeParams* block);

} // namespace vqplugin

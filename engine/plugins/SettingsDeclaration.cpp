/*
 * Moves setting values between a DecodeDataSetting record and the form a declaration describes,
 * with all state held in the record. Writes to fields go through putSettingBits, which changes
 * only the field's own bits, so settings can share a word. storeSettings is the full write: it
 * clears, fills the fields, then sets the fixed flags and the result. The writeDeclaredDefaults
 * functions run it without values, and some put back parts of the record afterwards. The
 * writeDefaultFields functions write defaults without touching the result.
 */
#include "engine/plugins/SettingsDeclaration.h"

#include "engine/plugins/PluginInterface.h"

namespace vqplugin {

namespace {

// Width 32 is a case of its own because shifting a 32-bit value by 32 is undefined. Width 4 at
// shift 8 gives 15 << 8, or 0xF00.
uint32_t settingMask(const SettingBits& b) {
    return b.width >= 32 ? 0xFFFFFFFFu : ((1u << b.width) - 1u) << b.shift;
}

// Returns the whole word holding the field, neither masked nor shifted; the callers do both.
uint32_t settingPlaceValue(const SettingBits& b, const DecodeDataSetting* c) {
    switch (b.place) {
    case SettingPlace::Flags:
        return c->settingsFlags;
    case SettingPlace::Role:
        return uint32_t(c->roleChannels[b.index]);
    case SettingPlace::Word:
        return uint32_t(c->settingWords[b.index]);
    case SettingPlace::RoleCount:
        return uint32_t(c->roleCount);
    case SettingPlace::DisplayFlags:
        return c->displayFlags;
    }
    return 0;
}

void putSettingBits(const SettingBits& b, int32_t value, DecodeDataSetting* c) {
    const uint32_t mask = settingMask(b);
    // Bits beyond the field's width are dropped rather than spilling into a neighbour: 19 in 4
    // bits at shift 8 becomes 0x1300 & 0xF00, so 3 is stored.
    const uint32_t v = (uint32_t(value) << (b.width >= 32 ? 0 : b.shift)) & mask;
    switch (b.place) {
    case SettingPlace::Flags:
        c->settingsFlags = uint16_t((c->settingsFlags & ~mask) | v);
        break;
    case SettingPlace::Role:
        c->roleChannels[b.index] = int32_t((uint32_t(c->roleChannels[b.index]) & ~mask) | v);
        break;
    case SettingPlace::Word:
        c->settingWords[b.index] = int32_t((uint32_t(c->settingWords[b.index]) & ~mask) | v);
        break;
    case SettingPlace::RoleCount:
        c->roleCount = int32_t((uint32_t(c->roleCount) & ~mask) | v);
        break;
    case SettingPlace::DisplayFlags:
        c->displayFlags = (c->displayFlags & ~mask) | v;
        break;
    }
}

int32_t choiceOfStored(const Setting& s, int32_t stored) {
    for (int k = 0; k < s.choiceCount; ++k)
        if (s.choiceValues[k] == stored)
            return k;
    return 0;
}

// What the record holds of value `value` of `s`.
int32_t storedValueOf(const Setting& s, int32_t value) {
    // The reverse of what readSetting does: with offset 1 a shown 1 is stored as 0 and read back
    // as 1. The offset plays no part when there are choiceValues.
    if (!s.choiceValues)
        return value - s.offset;
    return s.choiceValues[value >= 0 && value < s.choiceCount ? value : 0];
}

} // namespace

namespace {

// Values given in the choices make the setting's value the stored one, while choiceValues keeps
// the value an index and translates it at the record. Only the first choice is tested, so a list
// gives values for all its choices or for none.
bool hasChoiceValues(const Setting& s) {
    return s.kind == SettingKind::Choice && s.choices && s.choiceCount > 0 && s.choices[0].value >= 0;
}

} // namespace

// For choices with values 2, 4 and 8, value 4 gives index 1 and value 5 gives 0. Without such
// values the argument comes back unchanged, even outside the list.
int choiceIndexOf(const Setting& s, int32_t value) {
    if (!hasChoiceValues(s))
        return value;
    for (int k = 0; k < s.choiceCount; ++k)
        if (s.choices[k].value == value)
            return k;
    return 0;
}

int32_t choiceValueOf(const Setting& s, int index) {
    if (!hasChoiceValues(s))
        return index;
    // An index outside the list, such as -1 for no selection, gives the first choice's value.
    return s.choices[index >= 0 && index < s.choiceCount ? index : 0].value;
}

int32_t readSetting(const Setting& s, const DecodeDataSetting* context) {
    if (!context)
        return s.defaultValue;
    // A reader's result is final: neither the offset nor choiceValues is applied to it.
    if (s.read)
        return s.read(context);
    const uint32_t v = settingPlaceValue(s.bits, context);
    // Fields narrower than 32 bits are not sign-extended, so 0xF in 4 bits reads as 15, not -1.
    const int32_t stored = s.bits.width >= 32 ? int32_t(v) : int32_t((v & settingMask(s.bits)) >> s.bits.shift);
    return s.choiceValues ? choiceOfStored(s, stored) : stored + s.offset;
}

bool hasStoredSettings(const SettingsDeclaration& d, const DecodeDataSetting* context) {
    if (!context)
        return false;
    const uint32_t v = settingPlaceValue(d.validBits, context);
    return ((v & settingMask(d.validBits)) >> (d.validBits.width >= 32 ? 0 : d.validBits.shift)) ==
           d.validValue;
}

void storeSettings(const SettingsDeclaration& d, const int32_t* values, bool byDialog,
                   DecodeDataSetting* context) {
    if (!context)
        return;
    // Clearing has to come before the fields are written, or it would erase them. In a word
    // outside ownedWords, bits that no setting covers keep their old content.
    context->settingsFlags = uint16_t(context->settingsFlags & d.flagsKept);
    for (int w = 0; w < 32; ++w)
        if (d.ownedWords & (1u << w))
            context->settingWords[w] = 0;
    const uint8_t writer = byDialog ? kWrittenByDialog : kWrittenByDefaults;
    for (int i = 0; i < d.count; ++i) {
        const Setting& s = d.settings[i];
        if (s.kind == SettingKind::Fixed) {
            // A Fixed setting with writtenBy 0 is never written, while 0 on another kind means
            // both writers. When values is given, its entry for a Fixed setting is used too and
            // must be filled.
            if (s.writtenBy & writer)
                putSettingBits(s.bits, values ? values[i] : s.defaultValue, context);
        } else if (s.writtenBy && !(s.writtenBy & writer)) {
            // kWrittenByNeither shares no bit with either writer, so such a setting is skipped by
            // both.
            continue;
        } else if (s.kind == SettingKind::Copy) {
            // For a Copy, minimum is the index of the source setting; an index out of range falls
            // back to the Copy's own entry.
            const int from = s.minimum >= 0 && s.minimum < d.count ? s.minimum : i;
            putSettingBits(s.bits, values ? values[from] : d.settings[from].defaultValue, context);
        } else {
            putSettingBits(s.bits, storedValueOf(s, values ? values[i] : s.defaultValue), context);
        }
    }
    // Set last, so that no field written above can clear these bits.
    context->settingsFlags = uint16_t(context->settingsFlags | d.flagsSet);
    context->dialogResult = VQ_DIALOG_ACCEPTED;
}

namespace {
double decimalInRecordUnits(const Setting& s, double shown) {
    return double(float(shown)) * double(s.scale);
}
} // namespace

int32_t decimalStored(const Setting& s, double shown) {
    // Zero is tested apart because decimalValid accepts it without a range check. For the rest,
    // the check also keeps the conversion to int32_t in range.
    if (shown == 0 || !decimalValid(s, shown))
        return s.defaultValue;
    return int32_t(decimalInRecordUnits(s, shown));
}

bool decimalValid(const Setting& s, double shown) {
    if (shown == 0)
        return true;
    const double v = decimalInRecordUnits(s, shown);
    // The first test rejects NaN. The upper bound is maximum + 1, exclusive, because the fraction
    // is dropped on storing: with maximum 100, 100.9 is valid and stored as 100, while 101 is not.
    return v == v && v >= double(s.minimum) && v < double(s.maximum) + 1.0;
}

int32_t writeDeclaredDefaults(const SettingsDeclaration& d, DecodeDataSetting* context) {
    storeSettings(d, nullptr, false, context);
    return 1;
}

void writeDefaultFields(const SettingsDeclaration& d, DecodeDataSetting* context) {
    writeDefaultFieldsIn(d, ~0u, true, context);
}

void writeDefaultFieldsIn(const SettingsDeclaration& d, uint32_t words, bool roles, DecodeDataSetting* context) {
    if (!context)
        return;
    // Only the full selection reaches settings in the flags, role count and display flags; a
    // narrower one is limited to words and roles.
    const bool all = words == ~0u && roles;
    for (int w = 0; w < 32; ++w)
        if (d.ownedWords & words & (1u << w))
            context->settingWords[w] = 0;
    for (int i = 0; i < d.count; ++i) {
        const Setting& s = d.settings[i];
        if (s.kind == SettingKind::Fixed || (s.writtenBy && !(s.writtenBy & kWrittenByDefaults)))
            continue;
        // The place is tested first because index counts settings words only for
        // SettingPlace::Word.
        const bool inWords = s.bits.place == SettingPlace::Word && (words & (1u << s.bits.index));
        if (!all && !inWords && !(roles && s.bits.place == SettingPlace::Role))
            continue;
        const int from = s.kind == SettingKind::Copy && s.minimum >= 0 && s.minimum < d.count ? s.minimum : i;
        putSettingBits(s.bits, d.settings[from].defaultValue, context);
    }
}

// The value goes in as raw bits, without offset or choiceValues, so the caller passes it as the
// record holds it.
void storeSetting(const Setting& s, int32_t value, DecodeDataSetting* context) {
    if (context)
        putSettingBits(s.bits, value, context);
}

int32_t writeDeclaredDefaultsKeepingFlags(const SettingsDeclaration& d, DecodeDataSetting* context) {
    if (!context)
        return 1;
    // The whole flags word is put back, so a valid bit that storeSettings sets there does not
    // survive, and a record without stored settings still counts as such.
    const uint16_t flags = context->settingsFlags;
    storeSettings(d, nullptr, false, context);
    context->settingsFlags = flags;
    return 1;
}

void writeDefaultsUnlessStored(const SettingsDeclaration& d, DecodeDataSetting* context) {
    if (!context || hasStoredSettings(d, context))
        return;
    // Saved because storeSettings marks the dialog as accepted, though here no dialog has run.
    const auto result = context->dialogResult;
    writeDeclaredDefaultsKeepingFlags(d, context);
    context->dialogResult = result;
}

} // namespace vqplugin

#pragma once
// A plug-in's settings declared once, as data: each setting's place in the
// DecoderSettings bytes, its kind, its default and its texts. DefaultSettings
// writes the defaults through it and the settings dialog (widgets/plugins
// DeclaredSettingsDlg) builds, loads and stores its controls from it, so the
// record is written by one routine whoever writes it.
#include <cstdint>

struct DecodeDataSetting;

namespace vqplugin {

// Where a setting's value lies in the record.
enum class SettingPlace : uint8_t {
    Flags,     // bits of the flags word at 404
    Role,      // the channel of role `index` (408 + 4 * index), whole
    Word,      // bits of settings word `index` (1688 + 4 * index)
    RoleCount, // the role count at 160, whole
    DisplayFlags, // bits of the display-flags word at 156
};

struct SettingBits {
    SettingPlace place;
    uint8_t index;
    uint8_t shift;
    uint8_t width; // 32 for a whole word
};

constexpr SettingBits flagBits(int shift, int width = 1) {
    return {SettingPlace::Flags, 0, uint8_t(shift), uint8_t(width)};
}
constexpr SettingBits roleChannel(int role) {
    return {SettingPlace::Role, uint8_t(role), 0, 32};
}
constexpr SettingBits wordBits(int word, int shift = 0, int width = 32) {
    return {SettingPlace::Word, uint8_t(word), uint8_t(shift), uint8_t(width)};
}
constexpr SettingBits roleCountBits() {
    return {SettingPlace::RoleCount, 0, 0, 32};
}

constexpr SettingBits displayFlagBits(int shift = 0, int width = 32) {
    return {SettingPlace::DisplayFlags, 0, uint8_t(shift), uint8_t(width)};
}

// Nibble `n` of a word of colour indexes, for the defaults.
constexpr int32_t nibbleOf(uint32_t word, int n) {
    return int32_t((word >> (4 * n)) & 0xFu);
}

enum class SettingKind : uint8_t {
    Channel,   // the channel of a role: an up-down with its "CH n" text
    Choice,    // one of the choices: a drop-down list, or radio buttons (`radios`)
    Number,    // an up-down from `minimum` to `maximum` with its unit
    Check,     // a check box, 1 when checked
    Colour,    // a palette index (a nibble)
    RangeFrom, // the decode range's start: buffer head, trigger, cursors A to E
    RangeTo,   // its end: buffer tail, trigger, cursors A to E
    Fixed,     // no control: the default is written every time
    Copy,      // no control: another setting's value (`minimum` its index) in a second place
    Entry,     // a whole number typed in, from `minimum` to `maximum` (an editable list
               // where it has choices); OK waits for one
    Decimal,   // a number in a text box; the record holds it times `scale` (see decimalStored)
};

// Where the dialog puts a control (the plug-in's layout of its groups).
enum class SettingSlot : uint8_t {
    ChannelBox, // a row of the "Channel" group box
    Left,       // below it in the left column (radio buttons in their own group box)
    Colours,    // a row of the colour grid
    Range,      // the decode range group
    None,       // not shown
    RowCaption, // a check box over the caption of the "Channel" box's row before it
    Right,      // in the right column, where the declaration's order puts it
    Own,        // made by the dialog's own code, which hands it to the controls
    AboveBox,   // a row between the channel heading and the "Channel" box
    LeftRow,    // radio buttons: a captioned row of the left column's grid
};

// A choice's text (English; the dialog's translator gives the others) and the
// object name of its radio button.
struct SettingChoice {
    const char* text;
    const char* name;
    // The value stored for it (one bit of each, say), where it is not its
    // index; the setting's default and reader then give values too, and a
    // value of no choice shows the first. -1 in the first choice: indexes.
    int32_t value = -1;
};

struct Setting;
// The choice of `s` (a Choice) that `value` stands for, and the reverse.
int choiceIndexOf(const Setting& s, int32_t value);
int32_t choiceValueOf(const Setting& s, int index);

// How the two-column dialog shows a channel; a trimmed list's texts have no
// leading blank, and it is empty for a capture without channels.
// An entry is an edit naming the channel ("B3" in letter mode) with an
// up-down beside it, the up-down named by the setting's `textName`.
enum class ChannelControl : uint8_t { UpDown, List, TrimmedList, Entry };

// Which writes a Fixed setting takes part in.
enum : uint8_t { kWrittenByDefaults = 1, kWrittenByDialog = 2, kWrittenByBoth = 3 };
// A control no write stores as it is (a dialog's hook places its value).
enum : uint8_t { kWrittenByNeither = 4 };

struct Setting {
    SettingKind kind;
    const char* name;  // the control's object name
    const char* label; // its caption; of radio buttons, their group's title
    SettingBits bits;
    int32_t defaultValue;
    SettingSlot slot;
    const SettingChoice* choices =
        nullptr; // Choice; RangeTo: the first item's text, where it is not "Buffer Tail"
    int choiceCount = 0;
    bool radios = false;
    int32_t minimum = 0, maximum = 0; // Number
    const char* unit = nullptr;       // Number
    uint8_t writtenBy = 0;            // Fixed; of the others 0 is both
    // The value the control shows of a stored record, where the bits alone do
    // not give it (an older numbering kept readable); null: the bits.
    int32_t (*read)(const DecodeDataSetting* context) = nullptr;
    // Channel, in the two-column dialog: an up-down or a list of the
    // capture's channels (see asChannelList).
    ChannelControl channelControl = ChannelControl::UpDown;
    // Channel, as an up-down: the object name of its "CH n" text; null: the
    // control's name and "Label". Number: the name of a text before the
    // up-down that shows its value; null: none.
    const char* textName = nullptr;
    // Number: the up-down's text around the value, and its step (0: 1).
    const char* prefix = nullptr;
    const char* suffix = nullptr;
    int32_t step = 0;
    // The title of the group box the control stands in; settings one after
    // the other with the same title share the box (a list without a label
    // spans it). In the left column (Left slot, and lists in the Right slot)
    // of the two-column dialog; in the boxed layout (see
    // SettingsDeclaration::boxedColumns) in either column, where an empty
    // title makes a grid of their own without a box. Null: none.
    const char* group = nullptr;
    // Choice as radio buttons: side by side, not one over the other.
    bool radiosAcross = false;
    // Check, in the "Channel" box: at the end of the row before it, not on a
    // row of its own.
    bool besideRow = false;
    // Entry: any number of an unsigned 32-bit word (`minimum`, `maximum` unused).
    bool entryWholeWord = false;
    // Check in a left-column group box: the boxes side by side, this many a
    // row (0: each on a row of its own).
    uint8_t groupColumns = 0;
    // Decimal: the record's units a shown unit, and the digits after the
    // point a stored value is shown with (the defaults in their shortest form).
    int32_t scale = 1;
    uint8_t decimals = 0;
    // Choice: the value the record holds for each choice, where it is not
    // the choice's index (a bit each); a stored value not among them reads 0.
    const int32_t* choiceValues = nullptr;
    // The record holds the shown value less `offset` (a count from 1 kept from 0).
    int32_t offset = 0;
    // The dialog's Default leaves the control as it is.
    bool keptByDefault = false;
};

// The kinds, one constructor each, over the fields every kind has.
constexpr Setting settingOf(SettingKind kind, const char* name, const char* label, SettingBits bits,
                            int32_t defaultValue, SettingSlot slot) {
    Setting s{kind, name, label, bits, defaultValue, slot};
    return s;
}
constexpr Setting channelSetting(const char* name, const char* label, int role, int32_t defaultChannel = 0) {
    return settingOf(SettingKind::Channel, name, label, roleChannel(role), defaultChannel,
                     SettingSlot::ChannelBox);
}
constexpr Setting checkSetting(const char* name, const char* label, SettingBits bits, bool checked,
                               SettingSlot slot = SettingSlot::ChannelBox) {
    return settingOf(SettingKind::Check, name, label, bits, checked ? 1 : 0, slot);
}
constexpr Setting choiceSetting(const char* name, const char* label, SettingBits bits, int32_t defaultIndex,
                                const SettingChoice* choices, int count,
                                SettingSlot slot = SettingSlot::ChannelBox,
                                int32_t (*read)(const DecodeDataSetting*) = nullptr) {
    Setting s = settingOf(SettingKind::Choice, name, label, bits, defaultIndex, slot);
    s.choices = choices;
    s.choiceCount = count;
    s.read = read;
    return s;
}
constexpr Setting radioSetting(const char* title, SettingBits bits, int32_t defaultIndex,
                               const SettingChoice* choices, int count, SettingSlot slot = SettingSlot::Left,
                               int32_t (*read)(const DecodeDataSetting*) = nullptr) {
    Setting s = choiceSetting(nullptr, title, bits, defaultIndex, choices, count, slot, read);
    s.radios = true;
    return s;
}
constexpr Setting numberSetting(const char* name, const char* label, SettingBits bits, int32_t defaultValue,
                                int32_t minimum, int32_t maximum, const char* unit,
                                SettingSlot slot = SettingSlot::ChannelBox) {
    Setting s = settingOf(SettingKind::Number, name, label, bits, defaultValue, slot);
    s.minimum = minimum;
    s.maximum = maximum;
    s.unit = unit;
    return s;
}
// Nibble `nibble` of `word`, its default that of `defaultWord`.
constexpr Setting colourSetting(const char* name, const char* label, int word, int nibble,
                                uint32_t defaultWord) {
    return settingOf(SettingKind::Colour, name, label, wordBits(word, 4 * nibble, 4),
                     nibbleOf(defaultWord, nibble), SettingSlot::Colours);
}
constexpr Setting rangeFromSetting(int word, int shift, const char* caption = "From",
                                   const char* name = "rangeFrom") {
    return settingOf(SettingKind::RangeFrom, name, caption, wordBits(word, shift, 4), 0, SettingSlot::Range);
}
constexpr Setting rangeToSetting(int word, int shift, const char* caption = "To",
                                 const SettingChoice* firstItem = nullptr, const char* name = "rangeTo") {
    Setting s =
        settingOf(SettingKind::RangeTo, name, caption, wordBits(word, shift, 4), 0, SettingSlot::Range);
    s.choices = firstItem;
    s.choiceCount = firstItem ? 1 : 0;
    return s;
}
// No control: the value of setting `source` written again at `bits` (a
// channel the record keeps in two places).
constexpr Setting copySetting(int source, SettingBits bits) {
    Setting s = settingOf(SettingKind::Copy, nullptr, nullptr, bits, 0, SettingSlot::None);
    s.minimum = source;
    return s;
}
constexpr Setting fixedSetting(SettingBits bits, int32_t value, uint8_t writtenBy = kWrittenByBoth) {
    Setting s = settingOf(SettingKind::Fixed, nullptr, nullptr, bits, value, SettingSlot::None);
    s.writtenBy = writtenBy;
    return s;
}

// A number typed in a text box, from `minimum` to `maximum` in the record's
// units; an empty box or 0 stores the default.
constexpr Setting decimalSetting(const char* name, const char* label, SettingBits bits, int32_t defaultValue,
                                 int32_t scale, int decimals, int32_t minimum, int32_t maximum,
                                 SettingSlot slot = SettingSlot::ChannelBox) {
    Setting s = settingOf(SettingKind::Decimal, name, label, bits, defaultValue, slot);
    s.scale = scale;
    s.decimals = uint8_t(decimals);
    s.minimum = minimum;
    s.maximum = maximum;
    return s;
}

// `s` left as it is by the dialog's Default (see Setting::keptByDefault).
constexpr Setting keptByDefault(Setting s) {
    s.keptByDefault = true;
    return s;
}

// `s` kept in the record less `offset` (see Setting::offset).
constexpr Setting storedLess(Setting s, int32_t offset) {
    s.offset = offset;
    return s;
}

// `s`, a choice, stored as `values[choice]` (see Setting::choiceValues).
constexpr Setting storedAs(Setting s, const int32_t* values) {
    s.choiceValues = values;
    return s;
}

// `s` kept at other bits (a channel stored in a settings word).
constexpr Setting storedAt(Setting s, SettingBits bits) {
    s.bits = bits;
    return s;
}

// `s` written by `who` alone (kWrittenByDialog: the defaults leave it as it is).
constexpr Setting writtenBy(Setting s, uint8_t who) {
    s.writtenBy = who;
    return s;
}

// `s` shown through `read` (see Setting::read).
constexpr Setting readBy(Setting s, int32_t (*read)(const DecodeDataSetting*)) {
    s.read = read;
    return s;
}

// `s` in the group box titled `title` (see Setting::group; check boxes of
// the left column `columns` a row).
constexpr Setting inGroup(Setting s, const char* title, int columns = 0) {
    s.group = title;
    s.groupColumns = uint8_t(columns);
    return s;
}

// `s`, a channel up-down, its "CH n" text named `name`.
constexpr Setting withTextName(Setting s, const char* name) {
    s.textName = name;
    return s;
}

// A whole number typed in an edit (see SettingKind::Entry).
constexpr Setting entrySetting(const char* name, const char* label, SettingBits bits, int32_t defaultValue,
                               int32_t minimum, int32_t maximum, const char* unit = nullptr,
                               SettingSlot slot = SettingSlot::Left) {
    Setting s = numberSetting(name, label, bits, defaultValue, minimum, maximum, unit, slot);
    s.kind = SettingKind::Entry;
    return s;
}

// `s`, an entry, taking any unsigned 32-bit number and offering `choices`.
constexpr Setting wholeWordEntry(Setting s, const SettingChoice* choices = nullptr, int count = 0) {
    s.entryWholeWord = true;
    s.choices = choices;
    s.choiceCount = count;
    return s;
}

// `s`, a check box, at the end of the row before it.
constexpr Setting besideRow(Setting s) {
    s.besideRow = true;
    return s;
}

// `s`, radio buttons, side by side.
constexpr Setting radiosAcross(Setting s) {
    s.radiosAcross = true;
    return s;
}

// `s`, a channel, chosen from a list.
constexpr Setting asChannelList(Setting s, bool trimmed = false) {
    s.channelControl = trimmed ? ChannelControl::TrimmedList : ChannelControl::List;
    return s;
}

// `s`, a channel typed in an edit with an up-down named `upDownName` beside it.
constexpr Setting asChannelEntry(Setting s, const char* upDownName) {
    s.channelControl = ChannelControl::Entry;
    s.textName = upDownName;
    return s;
}

// `s`, a number, shown as `prefix` value `suffix` and stepped by `step`.
constexpr Setting withSpinText(Setting s, const char* prefix, const char* suffix, int32_t step = 1) {
    s.prefix = prefix;
    s.suffix = suffix;
    s.step = step;
    return s;
}

// `s`, a list, with its unit after it.
constexpr Setting withUnit(Setting s, const char* unit) {
    s.unit = unit;
    return s;
}

struct SettingsDeclaration {
    const char* title;
    const Setting* settings;
    int count;
    // The flag bits kept as they are when the settings are written (the rest
    // are cleared first), and those set every time (the valid bit among them).
    uint16_t flagsKept;
    uint16_t flagsSet;
    // The settings words written whole: cleared before their fields go in.
    uint32_t ownedWords;
    // The stored settings are shown when these bits hold `validValue`; else
    // the dialog opens on the defaults.
    SettingBits validBits;
    uint32_t validValue;
    // The palette indexes of the colour heading's icon, and the heading over
    // the "Channel" box.
    int iconColours[4];
    const char* channelHeading;
    // A caption over the colour rows, in the two-column dialog; none when null.
    const char* colourCaption = nullptr;
    // The title of the box round the channel rows, where it is not "Channel".
    const char* channelBox = nullptr;
    // The colour grid in the left column, under the rest of it.
    bool coloursLeft = false;
    // Numbers, channels and boxed settings in the columns each take a grid
    // of their own (Setting::group), the right column's settings too.
    bool boxedColumns = false;
    // The two-column dialog's texts where they are not the usual ones: a
    // group box round the colour rows (none) and the range's heading ("Range").
    const char* colourBox = nullptr;
    const char* rangeHeading = nullptr;
    // The range under the left column's controls, not on the right.
    bool rangeLeft = false;
};

// `d` in the boxed layout (see SettingsDeclaration::boxedColumns).
constexpr SettingsDeclaration withBoxedColumns(SettingsDeclaration d) {
    d.boxedColumns = true;
    return d;
}

// The value of `s` in the record: its bits, or what its reader makes of them.
int32_t readSetting(const Setting& s, const DecodeDataSetting* context);
// Whether the record holds stored settings the dialog shows.
bool hasStoredSettings(const SettingsDeclaration& d, const DecodeDataSetting* context);
// Writes the record from one value a setting (`values[i]` for settings[i];
// Fixed settings take their default): the flags and owned words first, then
// every field, then the accepted result. `byDialog` tells which Fixed
// settings take part.
void storeSettings(const SettingsDeclaration& d, const int32_t* values, bool byDialog,
                   DecodeDataSetting* context);
// A Decimal setting's shown number as the record holds it (its single
// precision value times the scale, the fraction dropped), and whether it can
// be held: within the setting's range. A box left empty or at 0 stores the
// default and is always valid.
int32_t decimalStored(const Setting& s, double shown);
bool decimalValid(const Setting& s, double shown);
// The DefaultSettings export's body: the defaults stored, 1.
int32_t writeDeclaredDefaults(const SettingsDeclaration& d, DecodeDataSetting* context);
// The settings' defaults alone into their places, the owned words cleared
// first: the flags, the Fixed settings and the dialog result stay as they
// are (a dialog that puts the defaults into the record while it is open).
void writeDefaultFields(const SettingsDeclaration& d, DecodeDataSetting* context);
// The same for the settings in the words of `words` (cleared first) and,
// with `roles`, the role channels; nothing else.
void writeDefaultFieldsIn(const SettingsDeclaration& d, uint32_t words, bool roles, DecodeDataSetting* context);
// `value` into the bits of `s` alone (its reader aside).
void storeSetting(const Setting& s, int32_t value, DecodeDataSetting* context);
// writeDeclaredDefaults with the flags left as they are (a plug-in whose
// defaults never set the stored bit that OK sets).
int32_t writeDeclaredDefaultsKeepingFlags(const SettingsDeclaration& d, DecodeDataSetting* context);
// The defaults as writeDeclaredDefaults writes them, into a record without
// stored settings only (a record the dialog saved is left whole); the flags
// and the dialog result stay as they are either way.
void writeDefaultsUnlessStored(const SettingsDeclaration& d, DecodeDataSetting* context);

} // namespace vqplugin

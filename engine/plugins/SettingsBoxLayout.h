#pragma once
// The layout of a settings dialog whose controls sit in titled group boxes
// (widgets/plugins/DeclaredBoxesDlg), given beside the plug-in's settings
// declaration as plain data: the boxes, and where each setting goes.
#include "engine/plugins/SettingsDeclaration.h"

namespace vqplugin {

// A setting that neither the defaults nor the declared store write: the
// dialog's own hook stores it (a channel packed behind the others).
constexpr uint8_t kWrittenByHook = 4;

// A channel that starts a run of `lines` channels (a data bus): its up-down
// stops `lines - 1` short of the capture's last channel, and the dialog's
// OK stays disabled while the run has no place.
constexpr Setting channelRunSetting(const char* name, const char* label, int role, int32_t defaultChannel,
                                    int lines) {
    Setting s = channelSetting(name, label, role, defaultChannel);
    s.maximum = lines - 1;
    return s;
}

// `s` kept and stored, never shown.
constexpr Setting hiddenSetting(Setting s) {
    s.slot = SettingSlot::None;
    return s;
}

// A number typed into an editable list of `choices` (suggested values),
// from `minimum` to `maximum`; OK stays disabled while it is no such number.
constexpr Setting typedNumberSetting(const char* name, const char* label, SettingBits bits,
                                     int32_t defaultValue, int32_t minimum, int32_t maximum,
                                     const SettingChoice* choices, int count) {
    Setting s = numberSetting(name, label, bits, defaultValue, minimum, maximum, nullptr);
    s.choices = choices;
    s.choiceCount = count;
    return s;
}

// A decode range end with its own items (the first "Buffer Head" or
// "Buffer Tail", then the markers), where they differ from the usual ones.
constexpr Setting rangeItems(Setting s, const SettingChoice* items, int count) {
    s.choices = items;
    s.choiceCount = count;
    return s;
}

// One group box: its title, the object name of its icon's 32x32 place at
// the top left (none when null), its column (0 left, 1 right) and a line of text over its
// rows (none when null).
// A box with a `captionId` is a section instead: its icon ("icon<4014 + n>"
// for the n-th section) and caption ("caption<id>") in a row over its rows,
// which sit in a group box titled `innerBox` where one is given. Column 2
// is the whole width under the two columns.
struct SettingBox {
    const char* title;
    const char* picture;
    int column;
    const char* heading;
    int captionId = 0;
    const char* innerBox = nullptr;
    // A group box inside box `inBox` (an earlier one) at this row and cell,
    // `span` cells wide, instead of in a column.
    int inBox = -1;
    int row = 0;
    int cell = 0;
    int span = 1;
};

// How a setting's control behaves in the boxes.
enum : uint16_t {
    // A check box that stands as the caption of the channel row after it,
    // and enables it.
    kBoxCaptionOfNext = 1,
    kBoxKeepOnDefault = 2,        // "Default" leaves the control as it is
    kBoxRowFree = 4,              // a row left free after it for the dialog's own text
    kBoxDefaultStores = 8,        // "Default" writes its default into the record at once
    kBoxStoredWhileDisabled = 16, // a typed number stored whenever it reads, enabled or not
    kBoxInverted = 32,            // a check box checked while its bit is clear
    kBoxSimpleChannelText = 64,   // the "CH n" text without the oscilloscope form
    kBoxCaptionAbove = 128,       // the caption over its control, not left of it
    kBoxTrimmedChannelText = 256, // the "CH n" text without its leading blank
};

// Where setting i goes: its box (-1: its column, under the boxes), the
// object names of its caption and of a channel's "CH n" text, and flags.
// A box's rows follow one another unless `row` and `cell` place the caption
// (the control in the cells after it; a setting without a caption takes
// both). `enabledBy`: 1 + the index of the check box that enables the
// control while checked, minus that while clear. A number with `parse` is a
// text entry shown through `format`; OK stays disabled while an enabled one
// does not read. A typed number written by kWrittenByHook is stored only
// while enabled (see kBoxStoredWhileDisabled) and when it reads.
struct SettingBoxPlace {
    int8_t box;
    int8_t column;
    const char* captionName;
    const char* channelTextName;
    uint16_t flags;
    int8_t row = -1;
    int8_t cell = -1;
    int8_t enabledBy = 0;
    bool (*parse)(const char* text, int32_t* value) = nullptr;
    void (*format)(int32_t value, char* text, int size) = nullptr;
    // Written with its default when the dialog opens on a record without
    // stored settings (a Fixed setting the stores leave: kWrittenByHook).
    bool storedAtOpen = false;
};

struct SettingBoxLayout {
    const SettingBox* boxes;
    int boxCount;
    const SettingBoxPlace* places; // by setting index
    // "Default" stores the defaults at once, and a record without stored
    // settings gets them when the dialog opens (else the controls only).
    bool defaultStores;
    // The buttons' names' suffix and the space above them.
    const char* buttonSuffix;
    int buttonSpacing;
    // The boxes one under another, each box's picture above it with a rule
    // beside it and the colour icon of the first four colours (else in two
    // columns, the pictures inside the boxes).
    bool stacked = false;
    // OK and Cancel at the right, no "Default".
    bool noDefaultButton = false;
    // A stored choice outside its list selects none, and OK stays disabled
    // while a list has no selection.
    bool blankUnknownChoices = false;
    // The controls show what the record holds even without stored settings.
    bool showUnstored = false; // Rules after the sections' captions and above the buttons.
    bool sectionRules = false;
};

} // namespace vqplugin

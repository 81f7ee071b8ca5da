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

// One group box: its title, the object name of its icon's 32x32 place at
// the top left, its column (0 left, 1 right) and a line of text over its
// rows (none when null).
struct SettingBox {
    const char* title;
    const char* picture;
    int column;
    const char* heading;
};

enum : uint8_t {
    kBoxCaptionOfNext =
        1, // a check box that stands as the caption of the channel row after it, and enables it
    kBoxKeepOnDefault = 2, // "Default" leaves the control as it is
    kBoxRowFree = 4,       // a row left free after it for the dialog's own text
};

// Where setting i goes: its box (-1: its column, under the boxes), the
// object names of its caption and of a channel's "CH n" text, and flags.
struct SettingBoxPlace {
    int8_t box;
    int8_t column;
    const char* captionName;
    const char* channelTextName;
    uint8_t flags;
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
};

} // namespace vqplugin

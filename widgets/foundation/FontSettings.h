#pragma once
// The user's fonts of three text positions of the waveform display, kept in
// "EnvSettings.vqr" under the position's name and cached process-wide.
// GUI thread only.
#include <QFont>

enum : int {
    FONT_PERIOD_AND_VALUE = 0, // "Period and value display in waveform area"
    FONT_CHANNEL_LABEL = 1,    // "Channel label"
    FONT_USER_NOTE = 2,        // "User Note"
};
constexpr int kFontSettingCount = 3;

// Settings-file key of position n (0..2); null otherwise.
const char* fontSettingName(int n);
// The font of position n; Arial 9 for another n, a missing entry or an
// unusable file.
QFont getFontSetting(int n);
// Empties the cache and fills it again from the file.
void reloadFontSettings();
// Arial 9: the font of every position that has none of its own.
QFont defaultSettingFont();
// A stored text as a font; Arial 9 when it is empty or no font description.
QFont fontFromStoredText(const QString& text);
// The cached fonts (empty when the file could not be read).
int cachedFontCount();

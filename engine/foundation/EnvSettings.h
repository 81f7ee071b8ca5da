#pragma once
// The environment settings: 27 numbered preferences, kept in "EnvSettings.vqr"
// of the document folder and cached process-wide. Readers on any thread get a
// copy of the cached value.
#include <QString>
#include <QVariant>

enum EnvSettingKind : qint32 {
    EnvCheckBox = 0,
    EnvSpinBox = 1,
    EnvChoiceList = 2,
    EnvFont = 3,
    EnvSlider = 4,
    EnvFolder = 5,
};

struct EnvSettingRow {
    const char* name; // shown translated; the key in "EnvSettings.vqr" as is
    EnvSettingKind kind;
    qint32 defaultValue;
    qint32 minimum; // minimum == maximum: no range
    qint32 maximum;
    const char* const* choices; // null-ended, choice lists only
};

constexpr int kEnvSettingCount = 27;
// Setting numbers callers name often.
enum : int {
    ENV_WORKING_DIRECTORY = 1,
    ENV_LOAD_LAST_ENVIRONMENT = 4,
    ENV_STOP_CONVERSION_WHEN_FULL = 25,
};

const EnvSettingRow& envSettingRow(int n); // n in 0..26
// Whether a whole number is a value the row accepts: inside its range, or an
// index of its choices when it has no range.
bool isValidEnvValue(int n, int value);

// Setting n: a whole number (kinds 0, 1, 2, 4) or a text (3, 5); false for n
// outside 0..26, an invalid value when the settings file is unusable.
QVariant getEnvSetting(int n);
// Stores a whole number for a whole-number setting; false (nothing changed)
// for another n, a value the row refuses or a file that cannot be written.
bool setEnvSetting(int n, int value);
void reloadEnvSettings();

// Full path of "EnvSettings.vqr"; empty when there is no document folder.
QString envSettingsFilePath();
// The document folder followed by "/Velqor/SXA/".
QString defaultWorkingDirectory();
// Setting 1 with "/" separators and a trailing "/"; created when missing.
// Empty when it cannot be had.
QString getWorkingDirectory();

// Reads one row from an open settings file as the cache holds it: stored
// values that are missing, not a whole number or refused by the row give the
// default; a folder that does not exist gives the default working directory.
QVariant readEnvSettingFromFile(const QString& path, int n);
// Folder text as stored: "\" read as "/", a lower-case drive letter upper-cased.
QString normalizeStoredFolder(const QString& folder);

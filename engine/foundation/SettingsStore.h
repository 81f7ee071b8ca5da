#pragma once
// The ".vqr" settings files: "[key]\r\nvalue;\r\n" entries, read and rewritten
// whole on every call. Every call names the file by its full path.
//
// Readers return 0 when the key was found and 1 when not (missing or unreadable
// file, missing key, an entry without a value); a missing key stores the
// default, an unreadable file leaves *value as it was. Writers return whether
// the file now holds the entry; they refuse keys with "]" or line breaks and
// string values that could not be read back (";", or a line starting with "[").
#include <QString>

// Stores filePath into *path. 0 when the file can be read; otherwise creates
// its folder and, unless checkOnly, an empty file (0 on success, else 1).
int prepareSettingsFile(QString* path, const QString& filePath, bool checkOnly);
bool removeSettingsFile(const QString& path);

int readSettingInt(const QString& path, const QString& key, int* value, int defaultValue);
int readSettingInt64(const QString& path, const QString& key, qint64* value, qint64 defaultValue);
int readSettingString(const QString& path, const QString& key, QString* value, const QString& defaultValue);
// Fills size bytes (zero beyond the stored ones) of a byte block written by
// writePluginCacheEntry.
int readPluginCacheEntry(const QString& path, const QString& key, void* out, int size);

bool writeSettingInt(const QString& path, const QString& key, const int* value);
bool writeSettingUInt(const QString& path, const QString& key, const unsigned int* value);
bool writeSettingInt64(const QString& path, const QString& key, const qint64* value);
bool writeSettingString(const QString& path, const QString& key, const QString& value);
bool writePluginCacheEntry(const QString& path, const QString& key, const unsigned char* data, int count);

// The document folder: "DocumentFolder" of "EnvConfig.vqr", else the user's
// documents folder. "/" separators, no trailing one; empty when none is usable.
QString getDocumentFolder();
// "SystemLogFile" of "EnvConfig.vqr", emptied once; empty when none.
QString getSystemLogPath();

// Folder in which "EnvConfig.vqr" is looked up: the program's folder unless
// set (tests point it at their own folder; an empty text restores the default).
void setEnvConfigFolder(const QString& folder);
QString envConfigPath();

// Larger files are taken as damaged: they read as "not found" and are not rewritten.
constexpr qint64 kMaxSettingsFileSize = 16 * 1024 * 1024;

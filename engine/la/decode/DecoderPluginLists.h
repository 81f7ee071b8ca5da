#pragma once
// The program-wide catalogue of the decoder plug-ins found in the plug-in
// folder, with its cache "DecodeEnv.vqr" in the working directory so that an
// unchanged plug-in file is not loaded again. Entry i of every list describes
// the same plug-in; label records index them with iDecoderIdx. GUI thread only.
#include <QString>
#include <QStringList>
#include <QVector>

struct QuickSetInfo;

struct DecoderPluginLists {
    QStringList displayNames; // GetDisplayName, or the short name without one
    QStringList decoderNames; // short protocol name of the plug-in's PluginInfo
    QStringList fileNames;    // full paths of the plug-in files
    // Input roles per entry where a caller filled them in (a test's own set);
    // a scan leaves it empty: ask pluginRoleCount(file).
    QVector<int> channelCounts;

    int count() const { return decoderNames.size(); }
    bool isEmpty() const { return decoderNames.isEmpty(); }
};

// The folder scanned for plug-ins: "plugin/x64/" in the program's folder,
// never the current directory. setDecoderPluginFolder gives another one
// (tests); an empty text restores the default.
QString decoderPluginFolder();
void setDecoderPluginFolder(const QString& folder);

// The 80-byte record kept per plug-in file in the cache.
struct PluginCacheRecord {
    quint64 fileSize;
    char shortName[32];
    char displayName[32];
    qint64 modifiedMs;
};
static_assert(sizeof(PluginCacheRecord) == 80, "PluginCacheRecord size");

// Lists the plug-ins of folder (sorted by display name, case-insensitively).
// With a cache file (a settings-store path; empty for none) unchanged files
// are taken from it, changed and new ones are asked, and the cache is
// rewritten with exactly the listed plug-ins. Files that do not open, do not
// load, throw or give no short name are left out.
DecoderPluginLists scanDecoderPluginFolder(const QString& folder, const QString& cacheFile = QString());

// Rebuilds the lists from decoderPluginFolder() with the given cache file.
void scanPlugins(const QString& cacheFile);
// scanPlugins with "DecodeEnv.vqr" of the working directory (no cache when
// there is no working directory). Every new waveform view calls it.
void buildCatalogue();

// The lists; the catalogue is built first while they have never been built.
const DecoderPluginLists& decoderPluginLists();
// Replaces the lists (a test's own set); buildCatalogue keeps a non-empty
// one until an empty set or scanPlugins replaces it.
void setDecoderPluginLists(const DecoderPluginLists& lists);

// Index of the first short name equal to name ignoring case, else of the
// first such display name, else -1. Builds the catalogue while it is empty.
int findDecoderIndex(const QString& name);
// The display name at findDecoderIndex(name); empty when there is none.
QString decoderDisplayName(const QString& name);
QString decoderDisplayNameOf(const QString& name);
// The file of the plug-in whose short name, or else display name, equals
// name exactly; empty when there is none.
QString decoderFilePath(const QString& name);

// Ask one plug-in file directly (loaded for the call, then unloaded).
QString pluginShortName(const QString& file);
QString pluginDisplayName(const QString& file);
int pluginRoleCount(const QString& file);

// The capture set-up the decoder named proposes; false when it has none or
// its file does not load.
bool getPluginQuickSetInfo(const QString& name, QuickSetInfo* info);

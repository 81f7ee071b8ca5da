#pragma once
// The program-wide lists of the decoder plug-ins found in the plug-in folder.
// Entry i of every list describes the same plug-in; label records index them
// with iDecoderIdx. GUI thread only.
#include <QString>
#include <QStringList>
#include <QVector>

struct DecoderPluginLists {
    QStringList displayNames;   // GetDisplayName, or the protocol name without one
    QStringList decoderNames;   // protocol name of the plug-in's PluginInfo
    QStringList fileNames;      // full paths of the plug-in files
    QVector<int> channelCounts; // input roles in the plug-in's PluginInfo

    int count() const { return decoderNames.size(); }
    bool isEmpty() const { return decoderNames.isEmpty(); }
};

// "plugin/x64/" in the program's folder.
QString decoderPluginFolder();
// Asks every plug-in file of folder for its names and counts; files that do
// not load or give no protocol name are left out. Sorted by display name,
// case-insensitively.
DecoderPluginLists scanDecoderPluginFolder(const QString& folder);

// The lists; the plug-in folder is scanned first while they are empty.
const DecoderPluginLists& decoderPluginLists();
// Replaces the lists (a new scan, or a test's own set).
void setDecoderPluginLists(const DecoderPluginLists& lists);

// Index of the first protocol name equal to name ignoring case, else of the
// first such display name, else -1.
int findDecoderIndex(const QString& name);
// The display name at findDecoderIndex(name); empty when there is none.
QString decoderDisplayNameOf(const QString& name);

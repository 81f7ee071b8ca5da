/*
 * Loads the plug-in files of a folder one after another, asks each for its names and channel
 * count, and keeps the answers in parallel lists shared by the whole program. The first lookup
 * triggers the scan unless lists were set before it. Lookups by name return an index that is valid
 * in every list until the lists are replaced.
 */
#include "la/decode/DecoderPluginLists.h"

#include "plugins/framework/PluginInterface.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include <algorithm>
#include <cstring>

namespace {

DecoderPluginLists g_lists;
bool g_scanned = false;

struct Entry {
    QString display;
    QString decoder;
    QString file;
    int channels = 0;
};

// A field filled to its last byte has no terminator, so the search stops at the field size. The
// returned string is a copy and outlives the library it came from.
QString fieldText(const char* p, size_t size) {
    const void* nul = std::memchr(p, 0, size);
    const int n = nul ? int(static_cast<const char*>(nul) - p) : int(size);
    return QString::fromUtf8(p, n);
}

// A plug-in is foreign code: anything it throws stays here.
bool askPlugin(const QString& path, Entry* e) {
    QLibrary lib(path);
    if (!lib.load())
        return false;
    bool ok = false;
    try {
        auto info = reinterpret_cast<PFN_GetPluginInfo>(lib.resolve("GetPluginInfo"));
        if (info) {
            PluginInfo pi;
            // Zeroed first, so a field the plug-in leaves alone reads as empty text or 0 roles.
            std::memset(&pi, 0, sizeof pi);
            if (info(&pi)) {
                e->decoder = fieldText(pi.name, sizeof pi.name);
                e->channels = int(pi.roleCount);
            }
        }
        auto display = reinterpret_cast<PFN_GetDisplayName>(lib.resolve("GetDisplayName"));
        if (display) {
            // Larger than the 32 bytes a plug-in may write, in case it writes more.
            char buf[80];
            std::memset(buf, 0, sizeof buf);
            if (display(buf))
                e->display = fieldText(buf, sizeof buf - 1);
        }
        ok = !e->decoder.isEmpty();
    } catch (...) {
        ok = false;
    }
    lib.unload();
    if (ok && e->display.isEmpty())
        e->display = e->decoder;
    // Comes after the display name fallback, so a plug-in without a display name of its own still
    // shows the spelling it reported.
    if (e->decoder == QLatin1String("Nand Flash"))
        e->decoder = QStringLiteral("NAND Flash");
    return ok;
}

} // namespace

QString decoderPluginFolder() {
    return QCoreApplication::applicationDirPath() + QLatin1String("/plugin/x64/");
}

DecoderPluginLists scanDecoderPluginFolder(const QString& folder) {
    QVector<Entry> entries;
    const QFileInfoList files =
        QDir(folder).entryInfoList(QStringList{QStringLiteral("*.so")}, QDir::Files | QDir::NoSymLinks);
    for (const QFileInfo& fi : files) {
        Entry e;
        e.file = fi.absoluteFilePath();
        if (askPlugin(e.file, &e))
            entries.append(e);
    }
    // Sorting whole entries before they are split keeps the lists in step; equal display names
    // stay in folder order.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.display.compare(b.display, Qt::CaseInsensitive) < 0;
    });
    DecoderPluginLists lists;
    for (const Entry& e : entries) {
        lists.displayNames.append(e.display);
        lists.decoderNames.append(e.decoder);
        lists.fileNames.append(e.file);
        lists.channelCounts.append(e.channels);
    }
    return lists;
}

const DecoderPluginLists& decoderPluginLists() {
    if (g_lists.isEmpty() && !g_scanned) {
        // Remembers the attempt as well as the result: a folder without usable plug-ins is scanned
        // once, not on every call.
        g_scanned = true;
        g_lists = scanDecoderPluginFolder(decoderPluginFolder());
    }
    return g_lists;
}

void setDecoderPluginLists(const DecoderPluginLists& lists) {
    g_lists = lists;
    g_scanned = true;
}

int findDecoderIndex(const QString& name) {
    const DecoderPluginLists& l = decoderPluginLists();
    for (int i = 0; i < l.decoderNames.size(); ++i)
        if (l.decoderNames.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    // Display names count only after all protocol names have failed, so a protocol match at index
    // 5 wins over a display match at index 2.
    for (int i = 0; i < l.displayNames.size(); ++i)
        if (l.displayNames.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString decoderDisplayNameOf(const QString& name) {
    const int i = findDecoderIndex(name);
    return i < 0 ? QString() : decoderPluginLists().displayNames.at(i);
}

/*
 * Finds the decoder plug-ins of a folder and keeps their names and paths in three parallel lists
 * shared by the functions here. A scan takes a plug-in's names from the cache file while its size
 * and time are unchanged, else loads the library briefly and asks it; then it sorts the lists and
 * rewrites the cache. The lists are built at first use or handed in by a caller, and lookups turn
 * a name into an index, a display name or a path. Other queries load one library for the length of
 * a call.
 */
#include "engine/la/decode/DecoderPluginLists.h"

#include "engine/foundation/EnvSettings.h"
#include "engine/foundation/SettingsStore.h"
#include "engine/foundation/TextFields.h"
#include "engine/la/decode/PluginCall.h"
#include "engine/plugins/PluginInterface.h"
#include "platform/sys/SysFiles.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLibrary>

#include <algorithm>
#include <cstring>

namespace {

DecoderPluginLists g_lists;
bool g_built = false;
bool g_given = false; // a caller's own set, kept by buildCatalogue
QString g_folder;

struct Entry {
    QString display;
    QString decoder;
    QString file;
};

// Holds the bare file name whatever folder is scanned, so it is the size and time in the record
// that tell two files of one name apart.
QString cacheKey(const QString& fileName) {
    return QLatin1String("/plugin/x64/") + fileName;
}

// Files that did not load, by path, with the size and time they had then:
// every new waveform view scans the folder, and an unchanged file that failed
// (or would have faulted the loader) is not tried again.
struct Refusal {
    qint64 size;
    qint64 modifiedMs;
};
QHash<QString, Refusal> g_refused;

Refusal refusalOf(const QFileInfo& fi) {
    return {fi.size(), fi.lastModified().toMSecsSinceEpoch()};
}

// A changed size or time lets the file be tried again, and a new failure then replaces the old
// entry.
bool refusedBefore(const QString& file) {
    const auto it = g_refused.constFind(file);
    if (it == g_refused.constEnd())
        return false;
    const Refusal now = refusalOf(QFileInfo(file));
    return now.size == it->size && now.modifiedMs == it->modifiedMs;
}

void refuse(const QString& file, const QString& why) {
    qWarning("Decoder plug-in %s does not load: %s", qUtf8Printable(file), qUtf8Printable(why));
    g_refused.insert(file, refusalOf(QFileInfo(file)));
}

// Loads file, runs f with the library, unloads. False when it does not load
// or f throws.
template <typename F> bool withLibrary(const QString& file, F&& f) {
    if (refusedBefore(file))
        return false;
    // The loader maps a cut-short file as if whole and faults at its first
    // touch past the end: such a file is refused before it is loaded.
    QString why;
    if (!vqsys::isWholeElfLibrary(file, &why)) {
        refuse(file, why);
        return false;
    }
    QLibrary lib(file);
    // Binds all symbols at load, so a library with an undefined one fails in load() and is
    // refused, instead of failing later inside a call.
    lib.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    if (!lib.load()) {
        refuse(file, lib.errorString());
        return false;
    }
    QString error;
    // A throw is not recorded as a refusal, so the file is tried again next time. Function
    // pointers resolved in f must not be kept past the unload below.
    const bool ok = vqdecode::guardedCall([&] { f(lib); }, &error);
    if (!ok)
        qWarning("Decoder plug-in %s: %s", qUtf8Printable(file), qUtf8Printable(error));
    lib.unload();
    return ok;
}

QString shortNameOf(QLibrary& lib) {
    auto info = reinterpret_cast<PFN_GetPluginInfo>(lib.resolve("GetPluginInfo"));
    if (!info)
        return QString();
    PluginInfo pi;
    std::memset(&pi, 0, sizeof pi);
    return info(&pi) ? utf8Field(pi.name, int(sizeof pi.name)) : QString();
}

QString displayNameOf(QLibrary& lib) {
    auto display = reinterpret_cast<PFN_GetDisplayName>(lib.resolve("GetDisplayName"));
    if (!display)
        return QString();
    // Larger than the 32 bytes a plug-in may write, in case it writes more.
    char buf[80];
    std::memset(buf, 0, sizeof buf);
    return display(buf) ? utf8Field(buf, int(sizeof buf) - 1) : QString();
}

// Asks the file for both names with one load.
bool askPlugin(const QString& file, QString* shortName, QString* displayName) {
    return withLibrary(file, [&](QLibrary& lib) {
        *shortName = shortNameOf(lib);
        if (!shortName->isEmpty())
            *displayName = displayNameOf(lib);
    });
}

} // namespace

QString decoderPluginFolder() {
    if (!g_folder.isEmpty())
        return g_folder;
    return QCoreApplication::applicationDirPath() + QLatin1String("/plugin/x64/");
}

// An empty folder brings back the default. Lists already built stay as they are until the next
// scan.
void setDecoderPluginFolder(const QString& folder) {
    g_folder = folder.isEmpty() || folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

DecoderPluginLists scanDecoderPluginFolder(const QString& folder, const QString& cacheFile) {
    QVector<Entry> entries;
    QVector<QPair<QString, PluginCacheRecord>> records;
    const QFileInfoList files = QDir(folder).entryInfoList(QStringList{QStringLiteral("*.so")},
                                                           QDir::Files | QDir::NoSymLinks, QDir::Unsorted);
    for (const QFileInfo& fi : files) {
        QFile f(fi.absoluteFilePath());
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const quint64 size = quint64(f.size());
        f.close();
        const qint64 modified = fi.lastModified().toMSecsSinceEpoch();
        const QString key = cacheKey(fi.fileName());

        PluginCacheRecord rec;
        std::memset(&rec, 0, sizeof rec);
        // A record with the right size but another time, or with an empty name, is set aside and
        // the plug-in is loaded.
        const bool cached =
            !cacheFile.isEmpty() && readPluginCacheEntry(cacheFile, key, &rec, int(sizeof rec)) == 0 &&
            rec.fileSize == size && rec.modifiedMs == modified && rec.shortName[0] && rec.displayName[0];
        Entry e;
        e.file = fi.absoluteFilePath();
        if (cached) {
            e.decoder = utf8Field(rec.shortName, int(sizeof rec.shortName));
            e.display = utf8Field(rec.displayName, int(sizeof rec.displayName));
        } else {
            // Files that fail or give no short name get neither a list row nor a cache record.
            if (!askPlugin(e.file, &e.decoder, &e.display) || e.decoder.isEmpty())
                continue;
            if (e.display.isEmpty())
                e.display = e.decoder;
            // Clears what a stale cache record left behind, since the whole record is written out
            // as bytes, name tails included.
            std::memset(&rec, 0, sizeof rec);
            rec.fileSize = size;
            rec.modifiedMs = modified;
            setUtf8Field(rec.shortName, int(sizeof rec.shortName), e.decoder);
            setUtf8Field(rec.displayName, int(sizeof rec.displayName), e.display);
            // The lists show what the cache will say next time.
            e.decoder = utf8Field(rec.shortName, int(sizeof rec.shortName));
            e.display = utf8Field(rec.displayName, int(sizeof rec.displayName));
        }
        // Done after the record is filled, so the cache keeps the plug-in's own spelling and a
        // cached name passes through here too.
        if (e.decoder == QLatin1String("Nand Flash"))
            e.decoder = QStringLiteral("NAND Flash");
        entries.append(e);
        records.append(qMakePair(key, rec));
    }

    // Sorting a copy leaves entries in scan order, which decides below which of two equal names
    // comes first.
    QVector<Entry> sorted = entries;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Entry& a, const Entry& b) {
        return a.display.compare(b.display, Qt::CaseInsensitive) < 0;
    });
    DecoderPluginLists lists;
    // If a.so and b.so both show UART and a.so was scanned first, both rows carry a.so's decoder
    // name and path. The match is exact, so UART and uart stay separate although they sort as
    // equal.
    for (const Entry& s : sorted) {
        // Two plug-ins of one display name both point at the first of them.
        const auto first = std::find_if(entries.cbegin(), entries.cend(),
                                        [&](const Entry& e) { return e.display == s.display; });
        lists.displayNames.append(s.display);
        lists.decoderNames.append(first->decoder);
        lists.fileNames.append(first->file);
    }

    // Emptying the file drops the records of plug-ins that are gone, and must wait until the loop
    // above has read them. If the file cannot be opened, the lists are still returned.
    if (!cacheFile.isEmpty()) {
        QFile cache;
        if (vqsys::openRegularFile(cache, cacheFile, QIODevice::WriteOnly | QIODevice::Truncate)) {
            cache.close();
            for (const auto& r : records)
                writePluginCacheEntry(cacheFile, r.first, reinterpret_cast<const unsigned char*>(&r.second),
                                      int(sizeof r.second));
        }
    }
    return lists;
}

void scanPlugins(const QString& cacheFile) {
    g_given = false;
    g_lists = scanDecoderPluginFolder(decoderPluginFolder(), cacheFile);
    g_built = true;
}

void buildCatalogue() {
    if (g_given)
        return;
    QString cache;
    const QString work = getWorkingDirectory();
    // Without a working directory or a usable file the path stays empty, and the scan then asks
    // the plug-ins themselves and writes no cache.
    if (!work.isEmpty() && prepareSettingsFile(&cache, work + QLatin1String("DecodeEnv.vqr"), false) != 0)
        cache.clear();
    scanPlugins(cache);
}

const DecoderPluginLists& decoderPluginLists() {
    if (!g_built)
        buildCatalogue();
    // This refers to the shared lists, so a later scan or setDecoderPluginLists changes what the
    // holder sees.
    return g_lists;
}

void setDecoderPluginLists(const DecoderPluginLists& lists) {
    g_lists = lists;
    // An empty set is not kept as given: decoderPluginLists returns it, but the next
    // findDecoderIndex finds no names and scans the folder.
    g_given = !lists.isEmpty();
    g_built = true;
}

int findDecoderIndex(const QString& name) {
    if (g_lists.decoderNames.isEmpty())
        buildCatalogue();
    const DecoderPluginLists& l = g_lists;
    // All decoder names are tried before the display names: a decoder name matching at 5 wins over
    // a display name matching at 2.
    for (int i = 0; i < l.decoderNames.size(); ++i)
        if (l.decoderNames.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    for (int i = 0; i < l.displayNames.size(); ++i)
        if (l.displayNames.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString decoderDisplayName(const QString& name) {
    const int i = findDecoderIndex(name);
    return i < 0 || i >= g_lists.displayNames.size() ? QString() : g_lists.displayNames.at(i);
}

QString decoderDisplayNameOf(const QString& name) {
    return decoderDisplayName(name);
}

QString decoderFilePath(const QString& name) {
    const DecoderPluginLists& l = g_lists;
    // Unlike findDecoderIndex, this compares case exactly and does not build the lists, so the
    // path is empty until something else has built them.
    int i = l.decoderNames.indexOf(name);
    if (i < 0)
        i = l.displayNames.indexOf(name);
    return i < 0 || i >= l.fileNames.size() ? QString() : l.fileNames.at(i);
}

QString pluginShortName(const QString& file) {
    QString name;
    withLibrary(file, [&](QLibrary& lib) { name = shortNameOf(lib); });
    return name;
}

QString pluginDisplayName(const QString& file) {
    QString name;
    withLibrary(file, [&](QLibrary& lib) { name = displayNameOf(lib); });
    return name;
}

int pluginRoleCount(const QString& file) {
    int count = 0;
    withLibrary(file, [&](QLibrary& lib) {
        auto info = reinterpret_cast<PFN_GetPluginInfo>(lib.resolve("GetPluginInfo"));
        if (!info)
            return;
        PluginInfo pi;
        std::memset(&pi, 0, sizeof pi);
        // The result is not looked at: the zeroed record gives 0 roles if the plug-in writes
        // nothing.
        info(&pi);
        count = int(pi.roleCount);
    });
    return count;
}

bool getPluginQuickSetInfo(const QString& name, QuickSetInfo* info) {
    if (!info)
        return false;
    // Answered with fixed values before the lists are consulted, so no plug-in is needed for this
    // name.
    if (name.compare(QLatin1String("SDIO"), Qt::CaseInsensitive) == 0) {
        info->channelCount = 6;
        info->level = 800;
        info->sampleRate = 0;
        return true;
    }
    const QString file = decoderFilePath(name);
    if (file.isEmpty())
        return false;
    bool answered = false;
    withLibrary(file, [&](QLibrary& lib) {
        if (auto quick = reinterpret_cast<PFN_GetQuickSetInfo>(lib.resolve("GetQuickSetInfo"))) {
            // Work on a copy: what a plug-in writes reaches the caller only when the call returns.
            QuickSetInfo q = *info;
            q.channelCount = VQ_QUICKSET_PRESET;
            q.extCount = 0;
            quick(&q);
            *info = q;
            // Reached once the call has returned; after a throw the answer is false and the
            // caller's record is as it was.
            answered = true;
        } else if (auto pinfo = reinterpret_cast<PFN_GetPluginInfo>(lib.resolve("GetPluginInfo"))) {
            PluginInfo pi;
            std::memset(&pi, 0, sizeof pi);
            pinfo(&pi);
            info->channelCount = pi.roleCount;
            info->level = 1600;
            info->sampleRate = 0;
            answered = true;
        }
    });
    return answered;
}

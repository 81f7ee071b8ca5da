/*
 * Reads and writes two settings files under the document folder. Every access first goes through
 * preparedStore, which gives an empty path when the file cannot be used, and the callers then
 * answer false. The window state and the start page's recent files share "SystemEnv.vqr", so
 * cSysEnv::save has to carry the list across its rewrite. The named lists live in "RecentFile.vqr"
 * and use the same numbered-key layout through readList and writeList.
 */
#include "engine/core/SysEnv.h"

#include "engine/foundation/PathHelpers.h"
#include "engine/foundation/SettingsStore.h"

namespace {

QString storeIn(const QString& name) {
    const QString docs = getDocumentFolder();
    // Without this test the path would start at the root, as "/Velqor/SXA/...".
    if (docs.isEmpty())
        return QString();
    return docs + QStringLiteral("/Velqor/SXA/") + name;
}

// The file prepared (created when missing); empty when it cannot be used.
QString preparedStore(const QString& name) {
    const QString file = storeIn(name);
    QString path;
    if (file.isEmpty() || prepareSettingsFile(&path, file, false) != 0)
        return QString();
    return path;
}

// The blank at the end of the prefix is part of the stored key: entry 3 of the serials is "MDI_SN
// 3".
QString mdiKey(const char* key, int i) {
    return QLatin1String(key) + QString::number(i);
}

bool readList(const QString& path, const QString& prefix, const QString& countKey, QStringList* list) {
    int count = 0;
    readSettingInt(path, countKey, &count, 0);
    list->clear();
    // Entries beyond what a list holds are stale or planted.
    const int n = qBound(0, count, kRecentFileLimit);
    // Keys count from 1 while the list counts from 0, so "Recent Files#1" is the first entry.
    for (int i = 1; i <= n; ++i) {
        QString entry;
        readSettingString(path, prefix + QStringLiteral("#%1").arg(i), &entry, QString());
        *list << toBackslashPath(entry);
    }
    // Tells whether the stored count was nonzero, not whether entries were read: a stored -1 gives
    // true with an empty list.
    return count != 0;
}

bool writeList(const QString& path, const QString& prefix, const QString& countKey, const QStringList& list) {
    const int n = list.size();
    bool ok = writeSettingInt(path, countKey, &n);
    // The write stands before "&& ok", so one failed entry does not keep the later ones from being
    // written. Keys past n are not removed here; the smaller count hides them.
    for (int i = 0; i < n; ++i)
        ok = writeSettingString(path, prefix + QStringLiteral("#%1").arg(i + 1), list.at(i)) && ok;
    return ok;
}

} // namespace

QString systemEnvFilePath() {
    return storeIn(QStringLiteral("SystemEnv.vqr"));
}

bool cSysEnv::load() {
    const QString path = preparedStore(QStringLiteral("SystemEnv.vqr"));
    if (path.isEmpty())
        return false;
    sysEnvFile = path;
    readSettingInt(path, QStringLiteral("Memory Percent"), &memoryPercent, 50);
    readSettingInt(path, QStringLiteral("Language"), &language, -1);
    readSettingInt(path, QStringLiteral("U2TrSize"), &u2TrSize, 0);
    readSettingInt(path, QStringLiteral("U3TrSize"), &u3TrSize, 0);
    readSettingString(path, QStringLiteral("LA_LOG_DIR"), &laLogDir, QString());
    int count = 0;
    const bool found = readSettingInt(path, QStringLiteral("MDI Count"), &count, 0) == 0;
    // Entries at mdiCount and above keep what the object held before, so readers must stop at
    // mdiCount.
    mdiCount = 0;
    if (found && count > 0) {
        // The program never stores more than its 32 windows.
        mdiCount = qMin(count, kMdiEntries);
        for (int i = 0; i < mdiCount; ++i) {
            int act = 0;
            readSettingString(path, mdiKey("MDI_SN ", i), &mdiSerial[i], QString());
            readSettingInt(path, mdiKey("MDI_ID ", i), &mdiProtocolCode[i], 0);
            readSettingString(path, mdiKey("MDI_FILE ", i), &mdiFile[i], QString());
            readSettingInt(path, mdiKey("MDI_ACT ", i), &act, 0);
            mdiHoldsDevices[i] = act != 0;
        }
    }
    return true;
}

bool cSysEnv::save() {
    QString path = preparedStore(QStringLiteral("SystemEnv.vqr"));
    if (path.isEmpty())
        return false;
    sysEnvFile = path;
    // The list is read before the file is removed because both live in the same file; afterwards
    // it could not be recovered.
    QStringList recent;
    const bool hadRecent = loadRecentFilesFromSystemEnv(&recent);
    // Starting over drops the keys of entries past the present mdiCount.
    removeSettingsFile(path);
    if (prepareSettingsFile(&path, path, false) != 0)
        return false;
    writeSettingInt(path, QStringLiteral("Memory Percent"), &memoryPercent);
    writeSettingInt(path, QStringLiteral("Language"), &language);
    writeSettingInt(path, QStringLiteral("U2TrSize"), &u2TrSize);
    writeSettingInt(path, QStringLiteral("U3TrSize"), &u3TrSize);
    writeSettingString(path, QStringLiteral("LA_LOG_DIR"), laLogDir);
    // With no windows the count key is left out, which load takes as 0.
    if (mdiCount != 0) {
        // mdiCount is a public member, so it is bounded here to keep the loop inside the 32-entry
        // arrays; a negative value stores 0.
        const int n = qBound(0, mdiCount, kMdiEntries);
        writeSettingInt(path, QStringLiteral("MDI Count"), &n);
        for (int i = 0; i < n; ++i) {
            const int act = mdiHoldsDevices[i] ? 1 : 0;
            writeSettingString(path, mdiKey("MDI_SN ", i), mdiSerial[i]);
            writeSettingInt(path, mdiKey("MDI_ID ", i), &mdiProtocolCode[i]);
            writeSettingString(path, mdiKey("MDI_FILE ", i), mdiFile[i]);
            writeSettingInt(path, mdiKey("MDI_ACT ", i), &act);
        }
    }
    if (hadRecent)
        saveRecentFilesToSystemEnv(recent);
    return true;
}

bool loadRecentFilesFromSystemEnv(QStringList* list) {
    const QString path = preparedStore(QStringLiteral("SystemEnv.vqr"));
    if (path.isEmpty() || !list)
        return false;
    return readList(path, QStringLiteral("Recent Files"), QStringLiteral("Recent File Count"), list);
}

bool saveRecentFilesToSystemEnv(const QStringList& list) {
    const QString path = preparedStore(QStringLiteral("SystemEnv.vqr"));
    if (path.isEmpty())
        return false;
    return writeList(path, QStringLiteral("Recent Files"), QStringLiteral("Recent File Count"), list);
}

void addToRecentFiles(const QString& name) {
    QStringList list;
    loadRecentFilesFromSystemEnv(&list);
    // Removing an equal entry already makes room, so the list is cut only for a new name: 20
    // entries become 19, and prepending gives 20 again.
    const int at = list.indexOf(name);
    if (at >= 0)
        list.removeAt(at);
    else
        while (list.size() >= kRecentFileLimit)
            list.removeLast();
    list.prepend(name);
    saveRecentFilesToSystemEnv(list);
}

bool loadRecentFileList(const QString& listName, QStringList* list) {
    const QString path = preparedStore(QStringLiteral("RecentFile.vqr"));
    if (path.isEmpty() || !list)
        return false;
    return readList(path, listName, listName + QStringLiteral("Count"), list);
}

bool saveRecentFileList(const QString& listName, const QString& fileName) {
    if (getDocumentFolder().isEmpty())
        return false;
    QStringList list;
    loadRecentFileList(listName, &list);
    for (int i = 0; i < list.size(); ++i) {
        // Case is ignored, so opening "A.TXT" replaces "a.txt" and the newest spelling is kept.
        // One removal is enough for a list built here, as each save leaves a single match.
        if (list.at(i).compare(fileName, Qt::CaseInsensitive) == 0) {
            list.removeAt(i);
            break;
        }
    }
    list.prepend(fileName);
    // Cutting after the prepend drops the oldest entry, never the new one.
    while (list.size() > kRecentFileLimit)
        list.removeLast();
    const QString path = preparedStore(QStringLiteral("RecentFile.vqr"));
    if (path.isEmpty())
        return false;
    return writeList(path, listName, listName + QStringLiteral("Count"), list);
}

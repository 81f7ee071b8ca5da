#pragma once
// The state the main window carries from one run to the next: the system
// environment ("SystemEnv.vqr", with the recent-file list of the start page),
// the named file lists of the export dialogs ("RecentFile.vqr"), both in the
// document folder's "Velqor/SXA".
#include <QString>
#include <QStringList>

class cSysEnv {
public:
    static constexpr int kMdiEntries = 32;

    // Reads "SystemEnv.vqr"; false (members at their defaults) when the
    // document folder or the file cannot be used.
    bool load();
    // Rewrites it with the members and the recent-file list it held.
    bool save();

    QString sysEnvFile; // full path, set by load and save
    int memoryPercent = 50;
    int language = -1;
    int u2TrSize = 0;
    int u3TrSize = 0;
    QString laLogDir;
    int mdiCount = 0;
    QString mdiSerial[kMdiEntries];
    int mdiProtocolCode[kMdiEntries] = {};
    QString mdiFile[kMdiEntries];
    bool mdiHoldsDevices[kMdiEntries] = {};
};

constexpr int kRecentFileLimit = 20;

// Full path of "SystemEnv.vqr"; empty without a document folder.
QString systemEnvFilePath();

// The start page's list, newest first. Load answers whether the stored count
// is not 0; both are false when the file cannot be prepared.
bool loadRecentFilesFromSystemEnv(QStringList* list);
bool saveRecentFilesToSystemEnv(const QStringList& list);
// Puts the name at the head of the list (an equal entry, compared with letter
// case, moves; otherwise the oldest of 20 goes).
void addToRecentFiles(const QString& name);

// The named lists of "RecentFile.vqr" (compared ignoring letter case).
bool loadRecentFileList(const QString& listName, QStringList* list);
bool saveRecentFileList(const QString& listName, const QString& fileName);

#pragma once
// The PA window's file body part: writes and reads the window's body of
// capture files, settings files and the swap file. A load reads into objects
// of its own; the window takes them only when the whole body read well.
#include <QObject>
#include <QScopedPointer>
#include <QString>
#include <QtGlobal>

class PAProtocolSettings;
class PASubWindow;
class vQDataStream;

class PASubWindowFileBody : public QObject {
    Q_OBJECT
public:
    explicit PASubWindowFileBody(PASubWindow* window);
    ~PASubWindowFileBody() override;

    struct FileState;
    struct FileStateDeleter {
        static void cleanup(FileState* p);
    };
    // Why the last body read or write failed; empty after a success.
    QString bodyError() const;
    // Writes the full body (settingsOnly false, rows first..last 1-based, -1
    // for all) or the snapshot body (settingsOnly true); the settings body.
    bool writeBody(vQDataStream& stream, bool settingsOnly, bool releaseFlag, qint64 firstRow,
                   qint64 lastRow);
    bool writeSettingsBody(vQDataStream& stream);
    // Reads a full or snapshot body into new objects; the window takes them
    // only when the whole body read well.
    bool readBody(vQDataStream& stream, bool settingsOnly);
    // The row of each table that was current when the file was saved.
    int savedCurrentRow(int table) const;
    // What a loaded body leaves for the end of the load (dock sizes).
    void applyLoadedLayout();
    // The result lists shown as the loaded body had them.
    void applyLoadedViews();

private:
    struct LoadedBody;
    bool failBody(const QString& why);
    FileState* fileState() const;
    bool reselectProtocol(PAProtocolSettings* store, int* memoryPercent);
    bool readBodyBlocks(vQDataStream& s, bool settingsOnly, LoadedBody* b);
    void applyLoadedBody(LoadedBody* b);

    PASubWindow* w;
    QScopedPointer<FileState, FileStateDeleter> m_pFileState;
};

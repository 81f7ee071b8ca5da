#pragma once
// The saved label sets: "FileChInfo.bin" (the label records of each set) and
// "FileDecodeInfo.bin" (the decoder settings of each set's decode rows) in the
// working directory, shared by every window and kept from run to run. A store
// lives for one operation and holds the lock file of both for its lifetime;
// every change is written to the ".tmp" file beside its target and renamed
// over it, so a change cut short leaves the earlier file whole.
//
// Both files: byte 0 the valid mark, int32 N at 1, then N directory entries
// of 40 bytes (int32 offset, char[32] name, int32 count) and an end entry
// whose offset is where the next data block goes; the data blocks follow the
// directory's fixed room. All little-endian.
#include "engine/waveform/ChInfo.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

class QLockFile;

class cLabelSetStore {
public:
    static constexpr int kEntrySize = 40;
    static constexpr int kLabelDirCapacity = 11;                               // ten sets and the end entry
    static constexpr int kDecoderDirCapacity = 2750;                           // entries with the end entry
    static constexpr int kLabelDataStart = 5 + kEntrySize * kLabelDirCapacity; // 445
    static constexpr int kDecoderDataStart = 5 + kEntrySize * kDecoderDirCapacity; // 110005
    static constexpr int kFreshSize = 5 + kEntrySize;                              // 45
    static constexpr int kSettingSize = 1952;
    static constexpr int kMaxRecords = 250;
    static constexpr int kMaxSets = kLabelDirCapacity - 1;

    // Made on the working directory (environment setting 1) unless a folder
    // with its trailing separator is given. Takes the lock, then checks both
    // files: a missing or empty one, or one whose valid mark is 0, is written
    // fresh; one that exists but cannot be read is left alone (and refused).
    explicit cLabelSetStore(const QString& folder = QString());
    ~cLabelSetStore();
    cLabelSetStore(const cLabelSetStore&) = delete;
    cLabelSetStore& operator=(const cLabelSetStore&) = delete;

    // False when the lock could not be had: every operation then fails.
    bool isLocked() const { return m_locked; }

    // The set names of the label file's directory in order; empty for an
    // unusable file or directory.
    QStringList readSetNames();
    // Appends a set of count records (with their channel lists). False, the
    // file unchanged, for an empty name, a count outside 0..250, a full or
    // unusable directory, or a write that failed.
    bool saveLabelSet(const QString& name, const CHINFO* records, int count);
    // Appends the 1952 bytes of a decode row's setting under the set name.
    bool saveDecoderSetting(const QString& name, const QByteArray& setting, int row);
    // The first set of that name into records(): 1 read, 0 no such set, -1 a
    // set whose counts or offsets do not fit the file (nothing read).
    int readLabelSet(const QString& name);
    const CHINFO* records() const { return m_records; }
    int recordCount() const { return m_recordCount; }
    // The setting saved for the first entry of that name and row; false when
    // there is none or it does not fit the file.
    bool readDecoderSetting(const QString& name, int row, QByteArray* setting);
    // Every entry of that name dropped from both files; the others keep their
    // order. False when a file could not be rebuilt (it is then unchanged).
    bool deleteLabelSet(const QString& name);
    // Both files written fresh.
    bool clearAllSets();

    // Both files as they stand, so that a change of several steps (a set
    // replaced, a set with its decoder settings) is taken back whole when a
    // later step fails.
    struct Snapshot {
        QByteArray labels, decoders;
        bool taken = false;
    };
    Snapshot snapshot() const;
    // Each file that differs from the snapshot gets its bytes back.
    bool restore(const Snapshot& s);

    QString labelFilePath() const { return m_folder + QStringLiteral("FileChInfo.bin"); }
    QString decoderFilePath() const { return m_folder + QStringLiteral("FileDecodeInfo.bin"); }
    QString lockFilePath() const { return m_folder + QStringLiteral("FileChInfo.lock"); }

    // How long a store waits for the lock of another window (ms).
    static void setLockTimeout(int ms);

    // The stored form of a set name: UTF-8, at most 31 bytes of whole characters.
    static QByteArray storedName(const QString& name);

    struct Entry {
        qint32 offset = 0;
        QByteArray name; // up to the first NUL
        qint32 count = 0;
    };
    struct Directory {
        QVector<Entry> entries;
        qint32 end = 0;
    };

    struct FileKind; // which of the two files, with its directory room

private:
    bool checkFile(const FileKind& kind);
    bool readDirectory(const FileKind& kind, Directory* dir, qint64* size);
    bool append(const FileKind& kind, const QByteArray& name, qint32 count, const QByteArray& block);
    // The file without the entries of that name.
    bool rebuild(const FileKind& kind, const QByteArray& name);
    bool writeFresh(const FileKind& kind);
    bool writeWhole(const FileKind& kind, const QByteArray& bytes);
    void clearRecords();
    static int s_lockTimeoutMs;

    QString m_folder;
    std::unique_ptr<QLockFile> m_lock;
    bool m_locked = false;
    bool m_labelUsable = false;
    bool m_decoderUsable = false;
    CHINFO m_records[kMaxRecords];
    int m_recordCount = 0;
};

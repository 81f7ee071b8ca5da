/*
 * Stores named label sets and decoder settings in two binary files that share one directory
 * layout, with a FileKind telling the common code which file it is working on. Saving, reading and
 * deleting sets go through readDirectory, which checks counts and offsets before a data block is
 * touched. Changes build a complete new file with openTmp and end in commitTmp or discardTmp, so
 * the target keeps its old bytes until the rename. The constructor must get the lock and pass both
 * files before these operations work, and the two usable flags it sets are tested again on each
 * directory read.
 */
#include "engine/waveform/LabelSetStore.h"

#include "engine/foundation/EnvSettings.h"
#include "engine/foundation/TextFields.h"

#include <QFile>
#include <QLockFile>
#include <QtEndian>

#include <cstdio>
#include <cstring>
#include <limits>

// The labels flag selects more than a name: it decides which usable flag applies, whether an
// entry's count is a number of records or a row index, and whether blocks are packed on a rebuild.
struct cLabelSetStore::FileKind {
    const char* bin;
    const char* tmp;
    int capacity;  // directory entries with the end entry
    int dataStart; // D
    bool labels;
};

namespace {

const cLabelSetStore::FileKind& labelKind();
const cLabelSetStore::FileKind& decoderKind();

qint32 getI32(const char* p) {
    return qFromLittleEndian<qint32>(reinterpret_cast<const uchar*>(p));
}

void putI32(char* p, qint32 v) {
    qToLittleEndian<qint32>(v, reinterpret_cast<uchar*>(p));
}

// The array starts zeroed and the name copy is capped, so unused name bytes stay NUL and end the
// name when it is read back. An end entry is the same 40 bytes with an empty name and count 0.
QByteArray entryBytes(qint32 offset, const QByteArray& name, qint32 count) {
    QByteArray e(cLabelSetStore::kEntrySize, '\0');
    putI32(e.data(), offset);
    std::memcpy(e.data() + 4, name.constData(), size_t(qMin(name.size(), kMaxLabelNameBytes)));
    putI32(e.data() + 36, count);
    return e;
}

QByteArray i32Bytes(qint32 v) {
    QByteArray b(4, '\0');
    putI32(b.data(), v);
    return b;
}

// A position past the current end is allowed: QFile extends the file on the write. The first block
// of a fresh file relies on this.
bool writeAt(QFile& f, qint64 pos, const QByteArray& bytes) {
    return f.seek(pos) && f.write(bytes) == bytes.size();
}

// Opens the rebuild file empty; an old one (or whatever holds the name) goes first.
bool openTmp(QFile& f) {
    QFile::remove(f.fileName());
    return f.open(QIODevice::ReadWrite | QIODevice::Truncate);
}

// Puts the rebuilt file in place in one step: rename replaces the old file,
// so no reader ever finds the name missing.
bool commitTmp(QFile& tmp, const QString& target) {
    // The flush comes before the error test because a buffered write may fail first when it
    // reaches the disk.
    const bool ok = tmp.flush() && tmp.error() == QFileDevice::NoError;
    tmp.close();
    if (ok && std::rename(QFile::encodeName(tmp.fileName()).constData(),
                          QFile::encodeName(target).constData()) == 0)
        return true;
    // Reached when either the writes or the rename failed; the target has not been replaced.
    QFile::remove(tmp.fileName());
    return false;
}

// Returns false in every case so that a failing caller can clean up and report in one statement.
bool discardTmp(QFile& tmp) {
    tmp.close();
    tmp.remove();
    return false;
}

// The bytes of one label set's block starting at pos: its records and their
// channel lists, each within [pos, end). -1 when one does not fit.
qint64 labelBlockSize(QFile& f, qint64 pos, qint32 count, qint64 end) {
    // Walks the records by reading just the channel count of each, since a record's size depends
    // on it: one with 3 channels takes sizeof(CHINFO) + 12 bytes. This moves the file position, so
    // callers must seek again before reading the block.
    const qint64 start = pos;
    for (qint32 k = 0; k < count; ++k) {
        if (pos + qint64(sizeof(CHINFO)) > end || !f.seek(pos + offsetof(CHINFO, iChCount)))
            return -1;
        char n[4];
        if (f.read(n, 4) != 4)
            return -1;
        const qint32 chans = getI32(n);
        pos += qint64(sizeof(CHINFO));
        // The product is taken in 64 bits and compared with the room left, so a huge stored count
        // cannot wrap around and pass.
        if (chans < 0 || qint64(chans) * 4 > end - pos)
            return -1;
        pos += qint64(chans) * 4;
    }
    return pos - start;
}

const cLabelSetStore::FileKind& labelKind() {
    static const cLabelSetStore::FileKind k{"FileChInfo.bin", "FileChInfo.tmp",
                                            cLabelSetStore::kLabelDirCapacity,
                                            cLabelSetStore::kLabelDataStart, true};
    return k;
}

const cLabelSetStore::FileKind& decoderKind() {
    static const cLabelSetStore::FileKind k{"FileDecodeInfo.bin", "FileDecodeInfo.tmp",
                                            cLabelSetStore::kDecoderDirCapacity,
                                            cLabelSetStore::kDecoderDataStart, false};
    return k;
}

} // namespace

int cLabelSetStore::s_lockTimeoutMs = 3000;

void cLabelSetStore::setLockTimeout(int ms) {
    // Negative values become 0 because QLockFile::tryLock takes a negative timeout as waiting
    // forever, while 0 tries once.
    s_lockTimeoutMs = qMax(0, ms);
}

QByteArray cLabelSetStore::storedName(const QString& name) {
    // Saving, reading and deleting all cut names here, so a long name is found again under its
    // shortened form. Names that agree in the kept bytes are the same set.
    return utf8Prefix(name.toUtf8(), kMaxLabelNameBytes);
}

cLabelSetStore::cLabelSetStore(const QString& folder)
    : m_folder(folder.isEmpty() ? getWorkingDirectory() : folder) {
    for (CHINFO& r : m_records)
        zeroChInfo(r);
    if (m_folder.isEmpty())
        return;
    // The lock is taken before the files are checked because checkFile may itself replace a file.
    // After a failed lock both usable flags stay false.
    m_lock = std::make_unique<QLockFile>(lockFilePath());
    m_locked = m_lock->tryLock(s_lockTimeoutMs);
    if (!m_locked)
        return;
    m_labelUsable = checkFile(labelKind());
    m_decoderUsable = checkFile(decoderKind());
}

cLabelSetStore::~cLabelSetStore() {
    // Frees the channel arrays; the lock is released afterwards, when the m_lock member is
    // destroyed.
    clearRecords();
}

void cLabelSetStore::clearRecords() {
    // Rows at and above m_recordCount are not freed, so the count must cover each row that owns a
    // channel array.
    for (int i = 0; i < m_recordCount; ++i)
        freeChInfo(m_records[i]);
    m_recordCount = 0;
}

bool cLabelSetStore::writeFresh(const FileKind& kind) {
    QFile tmp(m_folder + QLatin1String(kind.tmp));
    if (!openTmp(tmp))
        return false;
    // Mark 1, N = 0 from the zero fill, then the end entry at byte 5 holding dataStart: 45 bytes
    // in all, although a label file's first block will go to 445.
    QByteArray fresh(kFreshSize, '\0');
    fresh[0] = 1;
    putI32(fresh.data() + 5, kind.dataStart);
    if (tmp.write(fresh) != fresh.size())
        return discardTmp(tmp);
    return commitTmp(tmp, m_folder + QLatin1String(kind.bin));
}

bool cLabelSetStore::checkFile(const FileKind& kind) {
    const QString path = m_folder + QLatin1String(kind.bin);
    QFile f(path);
    if (f.exists()) {
        // A file that is there but cannot be read may hold sets: keep it.
        if (!f.open(QIODevice::ReadOnly))
            return false;
        char mark = 0;
        // A non-zero mark is enough here; the directory itself is checked by readDirectory on each
        // operation. An empty file fails the read and falls through to be written fresh.
        if (f.read(&mark, 1) == 1 && mark != 0)
            return true;
    }
    return writeFresh(kind);
}

// On false, dir may hold the entries accepted so far, so it may be used only after true.
bool cLabelSetStore::readDirectory(const FileKind& kind, Directory* dir, qint64* size) {
    dir->entries.clear();
    dir->end = 0;
    if (!m_locked || !(kind.labels ? m_labelUsable : m_decoderUsable))
        return false;
    QFile f(m_folder + QLatin1String(kind.bin));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    *size = f.size();
    char head[5];
    if (f.read(head, 5) != 5 || head[0] == 0)
        return false;
    const qint32 n = getI32(head + 1);
    // One slot is kept for the end entry: a label directory of 11 holds at most 10 sets.
    if (n < 0 || n > kind.capacity - 1)
        return false;
    const QByteArray raw = f.read(qint64(kEntrySize) * (n + 1));
    if (raw.size() != kEntrySize * (n + 1))
        return false;
    const char* endEntry = raw.constData() + kEntrySize * n;
    dir->end = getI32(endEntry);
    // A fresh file ends at its directory: its end entry points at the room
    // of the first block, past the file.
    if (dir->end < kind.dataStart || (dir->end > *size && dir->end != kind.dataStart))
        return false;
    for (int k = 0; k < n; ++k) {
        const char* e = raw.constData() + kEntrySize * k;
        Entry entry;
        entry.offset = getI32(e);
        // The length is bounded by the name field, so a name without a NUL does not run on into
        // the count.
        entry.name = QByteArray(e + 4, int(qstrnlen(e + 4, kLabelNameSize)));
        entry.count = getI32(e + 36);
        // For labels count is a number of records, 0 to 250; for decoders it is a row index, 0 to
        // 249.
        if (entry.offset < kind.dataStart || entry.offset > dir->end || entry.count < 0 ||
            entry.count > (kind.labels ? kMaxRecords : kMaxRecords - 1))
            return false;
        // For labels this covers just the fixed part of the records. Their channel lists need the
        // file's contents and are checked by labelBlockSize.
        if (kind.labels ? qint64(entry.count) * qint64(sizeof(CHINFO)) > dir->end - entry.offset
                        : qint64(kSettingSize) > dir->end - entry.offset)
            return false;
        dir->entries.append(entry);
    }
    return true;
}

// Does not look for an entry of the same name: a second one is added behind it, and reads find the
// earlier one. To replace a set, delete it first.
bool cLabelSetStore::append(const FileKind& kind, const QByteArray& name, qint32 count,
                            const QByteArray& block) {
    Directory dir;
    qint64 size = 0;
    if (name.isEmpty() || !readDirectory(kind, &dir, &size))
        return false;
    const int n = dir.entries.size();
    // The new entry and the end entry after it must stay inside the directory.
    if (n + 1 > kind.capacity - 1)
        return false;
    const qint64 newEnd = qint64(dir.end) + block.size();
    if (newEnd > std::numeric_limits<qint32>::max())
        return false;
    QFile src(m_folder + QLatin1String(kind.bin));
    QFile tmp(m_folder + QLatin1String(kind.tmp));
    if (!src.open(QIODevice::ReadOnly) || !openTmp(tmp))
        return false;
    bool ok = true;
    // Copies up to the old end, or the whole file when it is fresh and shorter than that. An empty
    // chunk counts as a failure, which also ends the loop.
    for (qint64 left = qMin<qint64>(dir.end, size); ok && left > 0;) {
        const QByteArray chunk = src.read(qMin<qint64>(left, 1 << 16));
        ok = !chunk.isEmpty() && tmp.write(chunk) == chunk.size();
        left -= chunk.size();
    }
    // The block goes where the old end entry pointed, the new entry overwrites that end entry in
    // slot n, and a new end entry follows in slot n + 1.
    ok = ok && writeAt(tmp, dir.end, block) &&
         writeAt(tmp, 5 + qint64(kEntrySize) * n, entryBytes(dir.end, name, count)) &&
         writeAt(tmp, 1, i32Bytes(n + 1)) &&
         writeAt(tmp, 5 + qint64(kEntrySize) * (n + 1), entryBytes(qint32(newEnd), QByteArray(), 0));
    return ok ? commitTmp(tmp, m_folder + QLatin1String(kind.bin)) : discardTmp(tmp);
}

QStringList cLabelSetStore::readSetNames() {
    Directory dir;
    qint64 size = 0;
    QStringList names;
    if (readDirectory(labelKind(), &dir, &size))
        for (const Entry& e : dir.entries)
            names << QString::fromUtf8(e.name);
    return names;
}

bool cLabelSetStore::saveLabelSet(const QString& name, const CHINFO* records, int count) {
    if (count < 0 || count > kMaxRecords || (count > 0 && !records))
        return false;
    QByteArray block;
    for (int i = 0; i < count; ++i) {
        const CHINFO& r = records[i];
        // A negative channel count is saved as 0, because labelBlockSize refuses a negative one
        // and the set could not be read back.
        const int n = qMax(0, r.iChCount);
        CHINFO copy = r;
        copy.iChCount = n;
        block += storedChInfoBytes(copy);
        QByteArray ids(n * 4, '\0');
        // With a null list the ids stay 0 but still take n * 4 bytes, so the block matches the
        // count stored in its record.
        for (int k = 0; k < n && r.piChList; ++k)
            putI32(ids.data() + 4 * k, r.piChList[k]);
        block += ids;
    }
    return append(labelKind(), storedName(name), count, block);
}

bool cLabelSetStore::saveDecoderSetting(const QString& name, const QByteArray& setting, int row) {
    if (setting.size() != kSettingSize || row < 0 || row >= kMaxRecords)
        return false;
    // The row goes into the entry's count field, and readDecoderSetting matches on it together
    // with the name.
    return append(decoderKind(), storedName(name), row, setting);
}

int cLabelSetStore::readLabelSet(const QString& name) {
    // The records of the previous read are freed first, so pointers taken from records() do not
    // outlive the next call, even one that finds nothing.
    clearRecords();
    Directory dir;
    qint64 size = 0;
    if (!readDirectory(labelKind(), &dir, &size))
        return -1;
    const QByteArray key = storedName(name);
    for (const Entry& e : dir.entries) {
        if (e.name != key)
            continue;
        QFile f(labelFilePath());
        // The whole block is measured before any record is filled, then the seek returns to its
        // start.
        if (!f.open(QIODevice::ReadOnly) || labelBlockSize(f, e.offset, e.count, dir.end) < 0 ||
            !f.seek(e.offset))
            return -1;
        for (int k = 0; k < e.count; ++k) {
            const QByteArray rec = f.read(sizeof(CHINFO));
            CHINFO& r = m_records[k];
            if (!readStoredChInfo(r, rec.constData(), rec.size()))
                return clearRecords(), -1;
            const QByteArray ids = f.read(qint64(r.iChCount) * 4);
            if (ids.size() != r.iChCount * 4)
                return clearRecords(), -1;
            const int n = r.iChCount;
            setChannels(r, nullptr, n);
            for (int c = 0; c < n; ++c)
                r.piChList[c] = getI32(ids.constData() + 4 * c);
            // Raised after each finished record, so that a failure further on lets clearRecords
            // free the arrays made so far.
            m_recordCount = k + 1;
        }
        return 1;
    }
    return 0;
}

bool cLabelSetStore::readDecoderSetting(const QString& name, int row, QByteArray* setting) {
    Directory dir;
    qint64 size = 0;
    if (!setting || !readDirectory(decoderKind(), &dir, &size))
        return false;
    const QByteArray key = storedName(name);
    for (const Entry& e : dir.entries) {
        // One set name can have several entries here, one per decode row, so both name and row
        // must match.
        if (e.name != key || e.count != row)
            continue;
        QFile f(decoderFilePath());
        if (!f.open(QIODevice::ReadOnly) || !f.seek(e.offset))
            return false;
        *setting = f.read(kSettingSize);
        return setting->size() == kSettingSize;
    }
    return false;
}

bool cLabelSetStore::rebuild(const FileKind& kind, const QByteArray& name) {
    Directory dir;
    qint64 size = 0;
    if (!readDirectory(kind, &dir, &size))
        return false;
    const QString target = m_folder + QLatin1String(kind.bin);
    QFile src(target);
    QFile tmp(m_folder + QLatin1String(kind.tmp));
    if (!src.open(QIODevice::ReadOnly) || !openTmp(tmp))
        return false;
    // Label sets are packed from the first data offset in their order, so
    // the blocks after a deleted set take its room; decoder blocks stay at
    // their offsets. The end follows the last block kept.
    qint32 end = kind.dataStart;
    // Counts the entries kept, which are written to consecutive slots so the directory has no
    // gaps.
    int n = 0;
    bool ok = writeAt(tmp, 0, QByteArray(1, '\1'));
    for (const Entry& e : dir.entries) {
        if (!ok || e.name == name)
            continue;
        const qint64 bytes = kind.labels ? labelBlockSize(src, e.offset, e.count, dir.end) : kSettingSize;
        // Label sets at 445 (1000 bytes) and 1445 (500 bytes): deleting the first moves the second
        // to 445 and the end to 945. Decoder blocks at 110005, 111957 and 113909: deleting the
        // middle one leaves the third in place and the end at 115861, while deleting the third
        // sets the end to 113909.
        const qint32 to = kind.labels ? end : e.offset;
        ok = bytes >= 0 && src.seek(e.offset);
        const QByteArray block = ok ? src.read(bytes) : QByteArray();
        ok = ok && block.size() == bytes && writeAt(tmp, to, block) &&
             writeAt(tmp, 5 + qint64(kEntrySize) * n, entryBytes(to, e.name, e.count));
        end = qint32(to + bytes);
        ++n;
    }
    ok = ok && writeAt(tmp, 1, i32Bytes(n)) &&
         writeAt(tmp, 5 + qint64(kEntrySize) * n, entryBytes(end, QByteArray(), 0));
    return ok ? commitTmp(tmp, target) : discardTmp(tmp);
}

bool cLabelSetStore::deleteLabelSet(const QString& name) {
    const QByteArray key = storedName(name);
    if (!m_locked)
        return false;
    // Both rebuilds run even if the first fails, so one file may change without the other; a
    // snapshot taken beforehand lets the caller undo that.
    const bool labels = rebuild(labelKind(), key);
    const bool decoders = rebuild(decoderKind(), key);
    return labels && decoders;
}

bool cLabelSetStore::writeWhole(const FileKind& kind, const QByteArray& bytes) {
    QFile tmp(m_folder + QLatin1String(kind.tmp));
    if (!openTmp(tmp))
        return false;
    if (tmp.write(bytes) != bytes.size())
        return discardTmp(tmp);
    return commitTmp(tmp, m_folder + QLatin1String(kind.bin));
}

cLabelSetStore::Snapshot cLabelSetStore::snapshot() const {
    Snapshot s;
    if (!m_locked || !m_labelUsable || !m_decoderUsable)
        return s;
    QFile labels(labelFilePath()), decoders(decoderFilePath());
    if (!labels.open(QIODevice::ReadOnly) || !decoders.open(QIODevice::ReadOnly))
        return s;
    s.labels = labels.readAll();
    s.decoders = decoders.readAll();
    // Set last, and just when both files were read to their full length; restore refuses a
    // snapshot without it.
    s.taken = s.labels.size() == labels.size() && s.decoders.size() == decoders.size();
    return s;
}

bool cLabelSetStore::restore(const Snapshot& s) {
    if (!m_locked || !s.taken)
        return false;
    bool ok = true;
    const struct {
        const FileKind& kind;
        const QByteArray& bytes;
    } files[] = {{labelKind(), s.labels}, {decoderKind(), s.decoders}};
    for (const auto& f : files) {
        QFile now(m_folder + QLatin1String(f.kind.bin));
        // A file that already has the snapshot's bytes is not rewritten; one that cannot be opened
        // is treated as different.
        if (now.open(QIODevice::ReadOnly) && now.readAll() == f.bytes)
            continue;
        now.close();
        // writeWhole stands before ok so that the second file is still restored after the first
        // one failed.
        ok = writeWhole(f.kind, f.bytes) && ok;
    }
    return ok;
}

bool cLabelSetStore::clearAllSets() {
    if (!m_locked)
        return false;
    // Does not need usable files: one refused by the constructor becomes usable once its fresh
    // version is in place. If that write fails, the flag turns false and later operations of this
    // store refuse the file.
    m_labelUsable = writeFresh(labelKind());
    m_decoderUsable = writeFresh(decoderKind());
    return m_labelUsable && m_decoderUsable;
}

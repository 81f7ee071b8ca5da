#pragma once
// Temporary files in the working directory's "Temp" folder, and the buffered
// writer that owns one of them and maps it for reading.
#include <QString>
#include <QtGlobal>
#include <cstring>

class QFile;

// The working directory followed by "Temp/", created when missing; empty when
// there is no usable working directory.
QString getTempFolder();
// Result of emptying a temporary folder.
enum class TempCleanResult {
    Emptied,       // everything that could go is gone
    Failed,        // something could not be removed (the rest was)
    UsedElsewhere, // another running instance uses the folder: nothing removed
    NotOwn         // the folder was not made by this program: nothing removed
};
// A temporary folder of this program's own, made when missing; false when it
// is missing and cannot be made. Only a folder made here carries the mark
// (the lease file) that lets emptyTempFolder empty it.
bool ownTempFolder(const QString& folder);
bool isOwnTempFolder(const QString& folder);
// Empties a temporary folder of this program's own (the folder itself stays;
// one without the mark is left alone) without touching what a live process
// still needs: nothing at all while another running instance
// uses it, and never this process's own files (those named after its process
// id, and those it holds open or mapped: swap, list and filter files of its
// windows). A missing folder counts as emptied.
TempCleanResult emptyTempFolder(const QString& folder);
// Whether a file name carries this process's id after its leading letters, as
// the temporary and filter files of this process do.
bool isOwnTempFileName(const QString& fileName);

// A new, empty, exclusively created file "Vq<pid><counter>.tmp" in the
// temporary folder; a name that is taken is skipped for the next counter.
// Empty when no file could be created.
QString makeTempFileName();

class cTempFileBuffer {
public:
    // A write buffer of n bytes (plus a margin) on a new temporary file.
    explicit cTempFileBuffer(int n);
    ~cTempFileBuffer();
    cTempFileBuffer(const cTempFileBuffer&) = delete;
    cTempFileBuffer& operator=(const cTempFileBuffer&) = delete;

    // Buffers bytes, writing to the file whenever more than n are held.
    // append(nullptr, 0) ends the file: one zero byte, the last write, close.
    // False once a write has failed (disk full, file not creatable): the bytes
    // could not all be stored, and the file stays short until unmapAndRemove().
    bool append(const char* bytes, int n) {
        // Inline while the bytes fit below the limit, so small appends cost a copy.
        if (Q_LIKELY(bytes && n > 0 && !m_failed && n <= m_limit - m_length)) {
            std::memcpy(m_data + m_length, bytes, size_t(n));
            m_length += n;
            return true;
        }
        return appendSlow(bytes, n);
    }

    // Maps the first size/divisor bytes (all when divisor is 0) read-only;
    // null when the file cannot be opened or mapped.
    const uchar* map(int divisor);
    // Maps another file (one written by somebody else) under this object.
    const uchar* remapFile(int divisor, const QString& fileName);
    // Closes, unmaps and deletes the file; appending again recreates it.
    bool unmapAndRemove();
    // Frees the buffer and deletes the file; the destructor calls it.
    void release();

    const uchar* mappedData() const { return m_mapped; }
    quint64 mappedSize() const { return m_mappedSize; }
    QString fileName() const;
    bool hasError() const { return m_failed; }
    QString errorString() const { return m_error; }

private:
    bool appendSlow(const char* bytes, int n);
    bool flush();
    void unmap();
    void fail(const QString& why);

    char* m_data = nullptr;
    qint32 m_capacity = 0;
    qint32 m_limit = 0; // flush once more than this is held
    uchar* m_mapped = nullptr;
    qint32 m_length = 0;
    QFile* m_file = nullptr;
    quint64 m_mappedSize = 0;
    bool m_failed = false;
    QString m_error;
};

#pragma once
// The host's copy of one result array of a decoder plug-in: on the heap while
// it fits the memory budget, else in a memory-mapped file of the temporary
// folder. The plug-in's arrays are outside memory: the copy is made so that a
// bad pointer or a count beyond the array fails cleanly instead of crashing.
#include <QFile>
#include <QtGlobal>

#include <functional>

class cResultCopyFile {
public:
    enum Status { Copied, Unreadable, NoMemory };

    cResultCopyFile();
    ~cResultCopyFile();
    cResultCopyFile(const cResultCopyFile&) = delete;
    cResultCopyFile& operator=(const cResultCopyFile&) = delete;

    // Drops the copy; the file is emptied.
    void release();
    // Copies n bytes of data; the copy or null. status (optional) tells
    // Unreadable (data is not readable memory over n bytes) from NoMemory
    // (neither the heap nor the file could take it).
    const void* store(const void* data, quint64 n, Status* status = nullptr);

    const void* copy() const { return m_copy; }
    bool onHeap() const { return m_onHeap; }
    QString fileName() const { return m_file.fileName(); }

    // The memory budget in KiB that store() asks for; the memory manager's
    // by default (tests give their own; an empty function restores it).
    static void setBudgetSource(std::function<qint64()> budgetKiB);
    // The free bytes of the folder of the copy's file; the file system's by
    // default (tests give their own; an empty function restores it).
    static void setFreeSpaceSource(std::function<qint64(const QString& folder)> bytes);

private:
    QFile m_file;
    void* m_copy = nullptr;
    quint64 m_size = 0;
    bool m_onHeap = false;
};

// Copies n bytes from src to dst, or returns false without crashing when src
// is not readable over the whole range.
bool vqSafeCopy(void* dst, const void* src, quint64 n);
// Whether [p, p + n) lies in one readable mapping (the plug-in's array).
bool vqReadableRange(const void* p, quint64 n);

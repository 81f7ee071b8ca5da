#pragma once
// The file every save of the user's files goes through: capture files,
// reports and exports. It is written beside its final name and renamed over
// it only when every byte went out, so a save cut short (a full disk, a
// removed folder, a refusal) leaves the earlier file whole and fails.
//
// Use it as a QSaveFile, through this type: commit() here also fails after
// a write that failed on the way.
#include <QSaveFile>
#include <QString>

#include <functional>

class SafeSaveFile : public QSaveFile {
public:
    explicit SafeSaveFile(const QString& fileName);
    ~SafeSaveFile() override;

    // Refuses a name that holds something other than a regular file (a pipe,
    // a device, a socket): the rename would put a plain file in its place.
    bool open(OpenMode mode) override;

    // Puts the file in place; false, with the target left as it was, when a
    // write failed, the file was cancelled or cannot be put in place.
    bool commit();

    // For tests: asked before every write with the target's name, the bytes
    // already written and the length of this write; false makes the write
    // fail as a full disk would. Process-wide; an empty hook removes it.
    using WriteFailHook = std::function<bool(const QString& target, qint64 written, qint64 len)>;
    static void setWriteFailHook(WriteFailHook hook);

protected:
    qint64 writeData(const char* data, qint64 len) override;

private:
    qint64 m_written = 0;
    bool m_failed = false;
};

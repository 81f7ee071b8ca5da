#pragma once
// Unique temporary files and read-only file mappings.
#include <QFile>
#include <QSet>
#include <QString>
#include <functional>

namespace vqsys {

// Creates a new empty file under the first name from nextName() that does not
// exist yet (exclusive create, so a planted file or link is never reused).
// Returns the name, or an empty string when no name could be created in
// maxTries attempts or the folder is not writable.
QString createUniqueFile(const std::function<QString()>& nextName, int maxTries = 100000);

// Creates the file at path only when no file or link exists there.
bool createExclusiveFile(const QString& path);

// Opens file (named path, links followed) only when path is a regular file:
// a pipe, device or socket under the name is refused at once rather than
// holding the caller until someone opens its other end. Write modes create a
// missing file; truncation (QFile's rules) comes after the check. The file is
// opened on the descriptor and carries no name. On failure *why, when given,
// says why.
bool openRegularFile(QFile& file, const QString& path, QIODevice::OpenMode mode, QString* why = nullptr);

// Whether the file is a whole 64-bit ELF library of this machine: its header,
// program headers and every segment's bytes (offset + file size) lie inside
// the file. The loader maps segments without looking at the file's size, so a
// cut-short library would fault at its first touch past the end. On false
// *why, when given, says what is wrong.
bool isWholeElfLibrary(const QString& path, QString* why = nullptr);

// A running process marks each temporary folder it uses with a shared lock on
// this file inside it, held until it exits; a cleaner that cannot take the
// lock alone knows that another live process still uses the folder.
extern const char kFolderLeaseName[];
// Marks the folder as used by this process (once; kept for the process's
// life). False when the lock file cannot be made.
bool holdFolderLease(const QString& folder);
// Takes the folder's lock alone for a clean-up. False when another process
// holds it too, or it cannot be had; this process's mark stays either way.
bool takeFolderLeaseAlone(const QString& folder);
// Back to the shared mark after takeFolderLeaseAlone.
void shareFolderLease(const QString& folder);
// Canonical paths of the files this process holds open or mapped.
QSet<QString> filesInUseBySelf();

// A whole file mapped read-only. An empty file maps to size 0 and a null data.
class MappedFile {
public:
    MappedFile() = default;
    explicit MappedFile(const QString& path) { open(path); }
    ~MappedFile() { close(); }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    MappedFile(MappedFile&& o) noexcept { *this = std::move(o); }
    MappedFile& operator=(MappedFile&& o) noexcept;

    bool open(const QString& path);
    void close();
    bool isOpen() const { return m_open; }
    const unsigned char* data() const { return m_data; }
    qint64 size() const { return m_size; }

private:
    const unsigned char* m_data = nullptr;
    qint64 m_size = 0;
    bool m_open = false;
};

} // namespace vqsys

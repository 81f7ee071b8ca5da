#pragma once
// Unique temporary files and read-only file mappings.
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

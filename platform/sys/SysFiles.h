#pragma once
// Unique temporary files and read-only file mappings.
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

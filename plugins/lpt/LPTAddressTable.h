#pragma once
// The printer port's address names, read from the user's "VqLPTAddrTbl.txt":
// the entries of the file's first section, in file order. Plain C++; the
// plug-in only reads the file.
#include <cstdint>
#include <string>
#include <vector>

namespace lpt {

constexpr const char* kAddressTableFileName = "VqLPTAddrTbl.txt";

class LPTAddressTable {
public:
    struct Entry {
        uint32_t address;
        std::string name;
    };

    // With a non-null host pointer: the path in the working directory the
    // host sent, then loadSections; else no sections and 0.
    int open(const void* hostPointer);
    // The section names of the file at `path` in file order; their number
    // (0 when the file cannot be read).
    int loadSections(const std::string& path);
    // The entries of the sections named `section`; their number.
    int loadEntries(const std::string& section);
    int sectionCount() const { return int(m_sections.size()); }
    const std::string& sectionName(int k) const;
    const std::vector<Entry>& entries() const { return m_entries; }
    // The name of the first entry of `address`; "" when none.
    const std::string& lookup(uint32_t address) const;

private:
    std::string m_path;
    std::vector<std::string> m_sections;
    std::vector<Entry> m_entries;
};

} // namespace lpt

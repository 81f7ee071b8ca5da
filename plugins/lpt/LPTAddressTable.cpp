/*
 * Reads a text file of bracketed sections and finds the name that belongs to a port address.
 * Loading goes in two steps: the first stores the path and the section names, the second reads the
 * same file again for the entries of one section. The path must therefore be set before entries
 * are loaded, and a lookup sees just the entries of the latest load. A file that cannot be read
 * counts as empty.
 */
#include "plugins/lpt/LPTAddressTable.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"

#include <cstdio>
#include <string_view>

namespace lpt {

namespace {

// Returned by reference when nothing matches, so it needs static lifetime; a local string would
// dangle.
const std::string kNoLptName;

std::string_view lptTrim(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Every line of the file (any length, LF or CR LF), or false when it cannot be read.
bool lptReadLines(const std::string& path, std::vector<std::string>* lines) {
    FILE* f = nullptr;
    if (path.empty() || vqplugin::openFileUtf8(&f, path.c_str(), "rb") != 0 || !f)
        return false;
    std::string line;
    // An int, not a char, so that the byte 0xFF stays distinct from EOF.
    int c;
    while ((c = fgetc(f)) != EOF) {
        if (c == '\n') {
            lines->push_back(line);
            line.clear();
        } else {
            line.push_back(char(c));
        }
    }
    // Keeps a last line that has no line feed. CR bytes remain in the lines, since the file is
    // opened in binary; lptTrim removes them from names later.
    if (!line.empty())
        lines->push_back(line);
    fclose(f);
    return true;
}

// A header in the first column: its trimmed name.
bool lptHeader(std::string_view line, std::string_view* name) {
    if (line.empty() || line[0] != '[')
        return false;
    const size_t close = line.find(']', 1);
    if (close == std::string_view::npos)
        return false;
    *name = lptTrim(line.substr(1, close - 1));
    return true;
}

} // namespace

int LPTAddressTable::open(const void* hostPointer) {
    // Cleared first so that after a null host pointer loadEntries finds no file instead of reading
    // the earlier one.
    m_path.clear();
    if (!hostPointer) {
        m_sections.clear();
        return 0;
    }
    char wd[264] = {};
    if (!vqplugin::getMsgInfo(VQ_MSG_WORKING_DIRECTORY, wd))
        wd[0] = 0;
    wd[sizeof wd - 1] = 0;
    // Joined without a separator, so the directory must already end in one.
    return loadSections(std::string(wd) + kAddressTableFileName);
}

int LPTAddressTable::loadSections(const std::string& path) {
    m_path = path;
    m_sections.clear();
    std::vector<std::string> lines;
    if (!lptReadLines(path, &lines))
        return 0;
    for (const std::string& l : lines) {
        // The first section's name may stand anywhere in its line; the
        // other headers begin in the first column.
        std::string_view name;
        if (m_sections.empty()) {
            const size_t open = l.find('[');
            const size_t close = open == std::string::npos ? open : l.find(']', open + 1);
            if (close != std::string::npos)
                m_sections.emplace_back(lptTrim(std::string_view(l).substr(open + 1, close - open - 1)));
        } else if (lptHeader(l, &name)) {
            m_sections.emplace_back(name);
        }
    }
    return int(m_sections.size());
}

int LPTAddressTable::loadEntries(const std::string& section) {
    m_entries.clear();
    std::vector<std::string> lines;
    if (!lptReadLines(m_path, &lines))
        return 0;
    bool inSection = false;
    for (const std::string& l : lines) {
        std::string_view line(l), name;
        if (lptHeader(line, &name)) {
            // The match is exact and case-sensitive. Sections that share a name all contribute
            // their entries.
            inSection = name == section;
            continue;
        }
        if (!inSection)
            continue;
        // For "Addr1=378, Data" the equals sign is sought after "Addr", the part before the comma
        // gives address 0x378 and the rest gives "Data". Lines lacking either mark are skipped.
        const size_t addr = line.find("Addr");
        const size_t eq = addr == std::string_view::npos ? addr : line.find('=', addr + 4);
        if (eq == std::string_view::npos)
            continue;
        const std::string_view rest = line.substr(eq + 1);
        const size_t comma = rest.find(',');
        Entry e{0, std::string()};
        if (comma == std::string_view::npos) {
            e.name = std::string(lptTrim(rest));
        } else {
            const std::string_view a = lptTrim(rest.substr(0, comma));
            // Reads hexadecimal up to the first other character; beyond eight digits only the low
            // 32 bits remain.
            for (char c : a) {
                const int d = c >= '0' && c <= '9'   ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
                if (d < 0)
                    break;
                e.address = e.address << 4 | uint32_t(d);
            }
            e.name = std::string(lptTrim(rest.substr(comma + 1)));
        }
        m_entries.push_back(std::move(e));
    }
    return int(m_entries.size());
}

const std::string& LPTAddressTable::sectionName(int k) const {
    return k >= 0 && k < int(m_sections.size()) ? m_sections[size_t(k)] : kNoLptName;
}

const std::string& LPTAddressTable::lookup(uint32_t address) const {
    // Searched in file order, so the first of several entries with one address wins.
    for (const Entry& e : m_entries)
        if (e.address == address)
            return e.name;
    return kNoLptName;
}

} // namespace lpt

/*
 * Answers memory questions from the text files Linux keeps under /proc, plus one call that asks
 * the C library's allocator to give pages back. queryMemoryStatus only fetches the text and leaves
 * the arithmetic to parseMemInfo, which picks out its lines through readKb. readableBytesAt walks
 * the process's own mapping list, one parseMapping call per line, and joins neighbouring pieces of
 * one file. No state is kept between calls, so each answer is a snapshot that later allocations or
 * mappings can outdate.
 */
#include "SysMemory.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <string>
#include <unistd.h>

namespace vqsys {

namespace {
// The key must start a line and be followed at once by ':', so "Cached" does not match
// "SwapCached:". On failure kb keeps the caller's value; parseMemInfo relies on that when a
// missing "Cached" counts as 0.
bool readKb(const char* text, const char* key, uint64_t& kb) {
    const size_t keyLen = std::strlen(key);
    for (const char* line = text; line && *line;) {
        if (std::strncmp(line, key, keyLen) == 0 && line[keyLen] == ':') {
            char* end = nullptr;
            unsigned long long v = std::strtoull(line + keyLen + 1, &end, 10);
            if (end == line + keyLen + 1)
                return false;
            kb = v;
            return true;
        }
        line = std::strchr(line, '\n');
        if (line)
            ++line;
    }
    return false;
}
} // namespace

bool parseMemInfo(const char* text, MemoryStatus& out) {
    out = MemoryStatus{};
    uint64_t totalKb = 0, availKb = 0;
    if (!text || !readKb(text, "MemTotal", totalKb) || totalKb == 0)
        return false;
    if (!readKb(text, "MemAvailable", availKb)) {
        // Kernels before 3.14 lack MemAvailable: free plus page cache is close.
        uint64_t freeKb = 0, cachedKb = 0;
        if (!readKb(text, "MemFree", freeKb))
            return false;
        readKb(text, "Cached", cachedKb);
        availKb = freeKb + cachedKb;
    }
    // Keeps the unsigned subtraction below from wrapping, and so the load within 0 to 100.
    if (availKb > totalKb)
        availKb = totalKb;
    out.totalPhys = totalKb * 1024;
    out.availPhys = availKb * 1024;
    // The division rounds down, so the load rounds up: 4100 of 16000 kB available gives 100 - 25 =
    // 75, where the exact figure is about 74.4.
    out.memoryLoad = static_cast<uint32_t>(100 - (availKb * 100) / totalKb);
    return true;
}

bool queryMemoryStatus(MemoryStatus& out) {
    out = MemoryStatus{};
    FILE* f = std::fopen("/proc/meminfo", "r");
    if (!f)
        return false;
    char buf[8192];
    // One byte is held back for the terminator that the string functions in readKb need.
    size_t n = std::fread(buf, 1, sizeof(buf) - 1, f);
    std::fclose(f);
    buf[n] = 0;
    return parseMemInfo(buf, out);
}

uint64_t processWorkingSet() {
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f)
        return 0;
    unsigned long long size = 0, resident = 0;
    int got = std::fscanf(f, "%llu %llu", &size, &resident);
    std::fclose(f);
    if (got != 2)
        return 0;
    // statm counts in pages: 2500 resident pages of 4096 bytes give 10240000.
    return resident * static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
}

void trimWorkingSet() {
    malloc_trim(0);
}

namespace {

struct Mapping {
    uint64_t begin = 0, end = 0, offset = 0, inode = 0;
    bool readable = false;
    std::string device;
};

// "begin-end perms offset dev inode path"
bool parseMapping(const std::string& line, Mapping& m) {
    // Each strtoull leaves end on the first character it did not take, and that separator is
    // checked before the next field is read. The path is not parsed.
    char* end = nullptr;
    const char* s = line.c_str();
    m.begin = std::strtoull(s, &end, 16);
    if (*end != '-')
        return false;
    m.end = std::strtoull(end + 1, &end, 16);
    if (*end != ' ' || m.end <= m.begin)
        return false;
    m.readable = end[1] == 'r';
    const char* p = std::strchr(end + 1, ' ');
    if (!p)
        return false;
    m.offset = std::strtoull(p + 1, &end, 16);
    if (*end != ' ')
        return false;
    const char* dev = end + 1;
    const char* devEnd = std::strchr(dev, ' ');
    if (!devEnd)
        return false;
    m.device.assign(dev, size_t(devEnd - dev));
    m.inode = std::strtoull(devEnd + 1, &end, 10);
    return end != devEnd + 1;
}

} // namespace

uint64_t readableBytesAt(const void* p) {
    const uint64_t at = uint64_t(reinterpret_cast<uintptr_t>(p));
    FILE* f = std::fopen("/proc/self/maps", "r");
    if (!f || at == 0) {
        if (f)
            std::fclose(f);
        return 0;
    }
    std::string text;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        text.append(buf, n);
    std::fclose(f);
    uint64_t end = 0;
    Mapping last;
    for (size_t from = 0; from < text.size();) {
        size_t eol = text.find('\n', from);
        if (eol == std::string::npos)
            eol = text.size();
        Mapping m;
        const bool ok = parseMapping(text.substr(from, eol - from), m);
        from = eol + 1;
        if (!ok)
            continue;
        // end doubles as the search state: 0 means the mapping holding p has not been met, and
        // since at is above 0 a found end can never be 0.
        if (end == 0) {
            if (at < m.begin || at >= m.end)
                continue;
            if (!m.readable)
                return 0;
            end = m.end;
            // Later lines are compared with this piece. With 0x1000-0x3000 at offset 0 and
            // 0x3000-0x4000 at offset 0x2000 of the same file, p = 0x1800 yields 0x4000 - 0x1800 =
            // 0x2800. Anonymous memory has inode 0 and is never joined.
            last = m;
            continue;
        }
        // The next piece of the same file mapping, readable too.
        if (m.begin != end || !m.readable || last.inode == 0 || m.inode != last.inode ||
            m.device != last.device || m.offset != last.offset + (last.end - last.begin))
            break;
        end = m.end;
        last = m;
    }
    return end > at ? end - at : 0;
}

} // namespace vqsys

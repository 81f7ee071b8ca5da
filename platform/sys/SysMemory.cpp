#include "SysMemory.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <unistd.h>

namespace vqsys {

namespace {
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
    if (availKb > totalKb)
        availKb = totalKb;
    out.totalPhys = totalKb * 1024;
    out.availPhys = availKb * 1024;
    out.memoryLoad = static_cast<uint32_t>(100 - (availKb * 100) / totalKb);
    return true;
}

bool queryMemoryStatus(MemoryStatus& out) {
    out = MemoryStatus{};
    FILE* f = std::fopen("/proc/meminfo", "r");
    if (!f)
        return false;
    char buf[8192];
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
    return resident * static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
}

void trimWorkingSet() { malloc_trim(0); }

} // namespace vqsys

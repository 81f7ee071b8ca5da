#pragma once
// Memory status of the machine and of this process.
#include <cstdint>

namespace vqsys {

struct MemoryStatus {
    uint64_t totalPhys = 0;  // bytes of physical memory
    uint64_t availPhys = 0;  // bytes that can be had without swapping
    uint32_t memoryLoad = 0; // percent of physical memory in use
};

// Reads /proc/meminfo; false (and zeros) when it cannot be read.
bool queryMemoryStatus(MemoryStatus& out);

// Parses the text of /proc/meminfo; exposed for tests.
bool parseMemInfo(const char* text, MemoryStatus& out);

// Resident bytes of this process (the working set); 0 when unknown.
uint64_t processWorkingSet();

// Hands freed heap pages back to the system.
void trimWorkingSet();

// Bytes that can be read from p on to the end of the readable mapping that
// holds it (a file mapping split into pieces counts whole); 0 when p lies in
// no readable mapping.
uint64_t readableBytesAt(const void* p);

} // namespace vqsys

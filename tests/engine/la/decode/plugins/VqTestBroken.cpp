// Decoder plug-ins that misbehave on purpose, for the host's tests. One
// source, four modules:
// - VqTestBrokenDecoder64: a working plug-in whose Analysis does what
//   settingWords[0] asks (kMode*), good or bad;
// - VqTestBrokenNoColumns64: the same without report column names, so that
//   the customised report learns them from a trial decode;
// - VqTestBrokenInfoThrows64: GetPluginInfo throws;
// - VqTestBrokenNoExports64: a library without any export.
#include "engine/plugins/PluginInterface.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <sys/mman.h>
#include <thread>
#include <unistd.h>
#include <vector>

#if defined(VQ_BROKEN_NO_EXPORTS)

int vqTestBrokenNothing() {
    return 0;
}

#elif defined(VQ_BROKEN_INFO_THROWS)

extern "C" VQ_PLUGIN_EXPORT int32_t GetPluginInfo(PluginInfo*) {
    throw std::runtime_error("no info");
}

#else

namespace {

enum Mode {
    kModeEcho = 0,          // one item per stored change: code = channel byte 0, at its position
    kModeThrowStd = 1,      // throws std::runtime_error("bad frame")
    kModeThrowOther = 2,    // throws an int
    kModeNegative = 3,      // returns -5
    kModeAbsurd = 4,        // 10 items at the end of the readable memory, returns 0x7fffffff
    kModeBadPointers = 5,   // 100 items at an unmapped address
    kModeNullCodes = 6,     // 1000 items, codes null
    kModeGroups = 7,        // settingWords[1] items at position 5, then an idle item at 9
    kModeWaitAbort = 8,     // waits until the abort word is set (at most 10 s)
    kModeMany = 9,          // settingWords[1] items: code i, position i
    kModeSlow = 10,         // sleeps settingWords[1] ms, then as kModeEcho
    kModeHoldMessages = 11, // waits for TestRelease (at most 10 s), noting whether what it was told changed
};

constexpr uint32_t kIdleCode = 0xFFFF;
constexpr uint32_t kIdleText = 0xEEEE;

std::vector<uint32_t> g_codes;
std::vector<int64_t> g_positions;
const ChannelLabelTable* g_labels = nullptr; // as told: the table's address
// What kModeHoldMessages saw change while it waited: 1 the label table, 2 the
// trigger time; -1 it has not run.
int g_messagesChanged = -1;
std::atomic<int> g_release{0};
CaptureTimeInfo g_time;
char g_workDir[260];
uint64_t g_fourValues[4];
int32_t g_scopeLength = -1; // the scope table's record length in the last Analysis, -1 none
int g_deleteNotify = 0;
std::atomic<int> g_analysisCount{0};
// Read by the test while the decode waits.
std::atomic<int> g_waiting{0};
// Decodes of this module that ran at the same time (the host must never).
std::atomic<int> g_inside{0};
std::atomic<int> g_overlaps{0};

struct InsideAnalysis {
    InsideAnalysis() {
        if (g_inside.fetch_add(1) != 0)
            g_overlaps.fetch_add(1);
    }
    ~InsideAnalysis() { g_inside.fetch_sub(1); }
};

void publish(DecodeDataSetting* c) {
    c->resultCodes = g_codes.empty() ? nullptr : g_codes.data();
    c->resultPositions = g_positions.empty() ? nullptr : g_positions.data();
}

void writeSection(const DecodeDataSetting* c, const std::string& text) {
    if (!c->reportName[0])
        return;
    const std::string name = std::string("/") + c->reportName;
    shm_unlink(name.c_str());
    const int fd = shm_open(name.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
    if (fd < 0)
        return;
    if (ftruncate(fd, off_t(text.size() + 1)) == 0) {
        void* p = mmap(nullptr, text.size() + 1, PROT_WRITE, MAP_SHARED, fd, 0);
        if (p != MAP_FAILED) {
            std::memcpy(p, text.c_str(), text.size() + 1);
            munmap(p, text.size() + 1);
        }
    }
    close(fd);
}

} // namespace

extern "C" {

VQ_PLUGIN_EXPORT int32_t GetPluginInfo(PluginInfo* info) {
    if (!info)
        return 0;
    std::memset(info, 0, sizeof *info);
    info->size = VQ_PLUGIN_INFO_SIZE;
    info->version = VQ_PLUGIN_INTERFACE_VERSION;
    info->flags = VQ_PLUGIN_FLAGS_COMMON;
    info->roleCount = 1;
    info->channelCount2 = 1;
#if defined(VQ_BROKEN_NO_COLUMNS)
    std::strcpy(info->name, "BRKNOCOL");
#else
    std::strcpy(info->name, "BRKDEC");
#endif
    return 1;
}

// Fails: the catalogue lists the plug-in under its short name.
VQ_PLUGIN_EXPORT int32_t GetDisplayName(char*) {
    return 0;
}

VQ_PLUGIN_EXPORT void SetMsgInfo(uint32_t type, const void* payload) {
    if (type == VQ_MSG_CHANNEL_LABEL_TABLE)
        std::memcpy(&g_labels, payload, sizeof g_labels);
    else if (type == VQ_MSG_CAPTURE_TIME && payload)
        std::memcpy(&g_time, payload, sizeof g_time);
    else if (type == VQ_MSG_FOUR_VALUES && payload)
        std::memcpy(g_fourValues, payload, sizeof g_fourValues);
    else if (type == VQ_MSG_WORKING_DIRECTORY && payload)
        std::snprintf(g_workDir, sizeof g_workDir, "%s", static_cast<const char*>(payload));
}

VQ_PLUGIN_EXPORT int32_t DefaultSettings(DecodeDataSetting* c) {
    c->roleCount = 1;
    c->roleChannels[0] = 0;
    c->settingWords[0] = kModeEcho;
    c->settingsFlags |= 1;
    c->dialogResult = VQ_DIALOG_ACCEPTED;
    return 1;
}

VQ_PLUGIN_EXPORT void ConfigDialog(DecodeDataSetting* c) {
    c->dialogResult = VQ_DIALOG_ACCEPTED;
}

VQ_PLUGIN_EXPORT int32_t Analysis(DecodeDataSetting* c) {
    const InsideAnalysis inside;
    ++g_analysisCount;
    const StackDsoTable* scope = reinterpret_cast<const StackDsoTable*>(uintptr_t(c->scopeTable));
    g_scopeLength = scope ? scope->recordLength(scope->object, 1) : -1;
    g_codes.clear();
    g_positions.clear();
    c->resultCodes = nullptr;
    c->resultPositions = nullptr;
    const int n = c->settingWords[1];
    switch (c->settingWords[0]) {
    case kModeThrowStd:
        throw std::runtime_error("bad frame");
    case kModeThrowOther:
        throw 42;
    case kModeNegative:
        return -5;
    case kModeAbsurd: {
        // The ten items end a page that a page no one may read follows: a
        // sanitizer's heap keeps gigabytes mapped behind a small block, so
        // the claim must run into unreadable memory whatever the allocator.
        static char* page = nullptr;
        const size_t size = size_t(sysconf(_SC_PAGESIZE));
        if (!page) {
            void* m = mmap(nullptr, 2 * size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (m == MAP_FAILED)
                return 0;
            page = static_cast<char*>(m);
            mprotect(page + size, size, PROT_NONE);
        }
        auto* positions = reinterpret_cast<int64_t*>(page + size - 10 * sizeof(int64_t));
        auto* codes = reinterpret_cast<uint32_t*>(page + size - 10 * sizeof(int64_t) - 10 * sizeof(uint32_t));
        for (int i = 0; i < 10; ++i) {
            codes[i] = 1;
            positions[i] = 1;
        }
        c->resultCodes = codes;
        c->resultPositions = positions;
        return 0x7fffffff;
    }
    case kModeBadPointers:
        c->resultCodes = reinterpret_cast<uint32_t*>(uintptr_t(0x1000));
        c->resultPositions = reinterpret_cast<int64_t*>(uintptr_t(0x1000));
        return 100;
    case kModeNullCodes:
        g_positions.assign(1000, 1);
        c->resultPositions = g_positions.data();
        return 1000;
    case kModeGroups:
        g_codes.assign(size_t(n), 1);
        g_positions.assign(size_t(n), 5);
        g_codes.push_back(kIdleCode);
        g_positions.push_back(9);
        publish(c);
        return n + 1;
    case kModeWaitAbort:
        g_waiting = 1;
        for (int i = 0; i < 10000 && !__atomic_load_n(c->abortFlag, __ATOMIC_RELAXED); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        g_waiting = 0;
        return 0;
    case kModeHoldMessages: {
        const ChannelLabelTable* table = g_labels;
        ChannelLabelTable before;
        if (table)
            std::memcpy(&before, table, sizeof before);
        const uint64_t trigger = g_time.triggerTimePs;
        g_waiting = 1;
        for (int i = 0; i < 10000 && !g_release.load(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        g_release = 0;
        g_waiting = 0;
        g_messagesChanged = 0;
        if (g_labels != table || (table && std::memcmp(&before, table, sizeof before) != 0))
            g_messagesChanged |= 1;
        if (g_time.triggerTimePs != trigger)
            g_messagesChanged |= 2;
        return 0;
    }
    case kModeMany:
        for (int i = 0; i < n; ++i) {
            g_codes.push_back(uint32_t(i));
            g_positions.push_back(i);
        }
        publish(c);
        return n;
    case kModeSlow:
        std::this_thread::sleep_for(std::chrono::milliseconds(n));
        break;
    default:
        break;
    }
    if (c->stopCheckCallback(nullptr, c, 1) & 1)
        return 0;
    uint8_t state[16];
    int64_t pos = c->captureStart;
    while (pos >= 0 && !__atomic_load_n(c->abortFlag, __ATOMIC_RELAXED)) {
        const int64_t next = c->sampleStateCallback(pos, state);
        g_codes.push_back(state[0]);
        g_positions.push_back(pos);
        __atomic_store_n(&c->progress, 500, __ATOMIC_RELAXED);
        pos = next;
    }
    publish(c);
    writeSection(c, "REPORT " + std::to_string(g_codes.size()));
    return int32_t(g_codes.size());
}

VQ_PLUGIN_EXPORT int32_t DataConv(DecodeDataSetting* c, uint64_t code, char* text, int32_t size) {
    if (c->displayFlags & VQ_DISPLAY_CODE_LIST) {
        const auto* list = reinterpret_cast<const DataConvCodeList*>(uintptr_t(code));
        std::snprintf(text, size_t(size), "group of %d", list->count);
        return 1;
    }
    if (uint32_t(code) == kIdleCode) {
        std::snprintf(text, size_t(size), "gap");
        return 0;
    }
    if (uint32_t(code) == kIdleText) {
        std::snprintf(text, size_t(size), "idle frame");
        return 1;
    }
    std::snprintf(text, size_t(size), "%u", unsigned(code));
    return 1;
}

VQ_PLUGIN_EXPORT int32_t ChannelName(DecodeDataSetting* c, int32_t role, char* text, int32_t size) {
    std::snprintf(text, size_t(size), "%d DATA", c->roleChannels[role & 0xFF]);
    return 1;
}

#if !defined(VQ_BROKEN_NO_COLUMNS)
VQ_PLUGIN_EXPORT int32_t GetReportColumnStr(DecodeDataSetting*, char* text, int32_t size) {
    std::snprintf(text, size_t(size), "Clock,Value");
    return 1;
}
#endif

VQ_PLUGIN_EXPORT int32_t DeleteNotify(DecodeDataSetting*) {
    ++g_deleteNotify;
    return 1;
}

// Test aids.
VQ_PLUGIN_EXPORT const ChannelLabelTable* TestLabelTable(void) {
    return g_labels;
}
VQ_PLUGIN_EXPORT const uint64_t* TestFourValues(void) {
    return g_fourValues;
}
VQ_PLUGIN_EXPORT int32_t TestScopeLength(void) {
    return g_scopeLength;
}
VQ_PLUGIN_EXPORT const CaptureTimeInfo* TestTimeInfo(void) {
    return &g_time;
}
VQ_PLUGIN_EXPORT const char* TestWorkDir(void) {
    return g_workDir;
}
VQ_PLUGIN_EXPORT int TestDeleteNotifyCount(void) {
    return g_deleteNotify;
}
VQ_PLUGIN_EXPORT int TestAnalysisCount(void) {
    return g_analysisCount.load();
}
VQ_PLUGIN_EXPORT int TestWaiting(void) {
    return g_waiting.load();
}
VQ_PLUGIN_EXPORT int TestOverlaps(void) {
    return g_overlaps.load();
}
VQ_PLUGIN_EXPORT void TestRelease(void) {
    g_release = 1;
}
VQ_PLUGIN_EXPORT int TestMessagesChanged(void) {
    return g_messagesChanged;
}
VQ_PLUGIN_EXPORT int TestInside(void) {
    return g_inside.load();
}

} // extern "C"

#endif

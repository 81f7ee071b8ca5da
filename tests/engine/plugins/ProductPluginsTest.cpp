// The decoder plug-ins the program ships, each loaded from plugin/x64 as the
// host loads it: what the interface asks of every one of them alike.
#include "FakeHost.h"
#include "engine/plugins/PluginInterface.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLibrary>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <random>
#include <set>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// What a plug-in's own description lets it do beyond the common contract.
enum ProductPluginTrait : unsigned {
    kPlainContract = 0,
    // Analysis publishes its samples per bit in the scale word at 252, which the
    // host reads for the bit ticks of an expanded row.
    kWritesScaleWord = 1u << 0,
    // Its defaults are a block of the older settings layout, which the first
    // decode rewrites to the current one (settings flag bit 5).
    kConvertsOlderLayout = 1u << 2,
    // Writes its report after every decode with items, named by the host or not.
    kReportsEveryDecode = 1u << 3,
    // Analysis writes the number of roles its bus settings use into roleCount
    // at 160 (1 + data lines + CS), which the host reads for the row's channels.
    kWritesRoleCount = 1u << 4,
    // Analysis marks its block as decoded (settings flag bit 2 at 404).
    kMarksBlockDecoded = 1u << 6,
    // Marks its settings block valid and in the current layout at every
    // decode (the flags word and the options words after it).
    kMarksSettingsCurrent = 1u << 7,
    // Until its dialog's OK marks the settings valid, every decode writes its
    // defaults into settings words 0 to 9 (1688 to 1728).
    kWritesDefaultWords = 1u << 8,
    // Its defaults are an older version of its settings words, which the first
    // decode rewrites (settings words 0 to 2 and the channel of role 0).
    kMigratesSettingWords = 1u << 9,
};

struct ProductPlugin {
    const char* name;
    unsigned traits;
};

// The decoders with the whole export list.
// One line a plug-in (kept so, for whoever adds the next one).
// clang-format off
const ProductPlugin kProductPlugins[] = {
    {"Vq1_wire64", kPlainContract},
    {"Vq3Wire64", kPlainContract},
    {"Vq7Segment64", kPlainContract},
    {"Vq8b10b64", kPlainContract},
    {"VqADC64", kPlainContract},
    {"VqAccMeter64", kPlainContract},
    {"VqAPML64", kPlainContract},
    {"VqCan64", kWritesScaleWord | kConvertsOlderLayout},
    {"VqCEC64", kPlainContract},
    {"VqCBUS64", kPlainContract},
    {"VqCODEC_SSI64", kPlainContract},
    {"VqCvtTxtTab64", kPlainContract},
    {"VqCXPI64", kPlainContract},
    {"VqDALI64", kPlainContract},
    {"VqDecode64", kPlainContract},
    {"VqDigitalLED64", kPlainContract},
    {"VqDMX51264", kPlainContract},
    {"VqDPAuxCh64", kPlainContract},
    {"VqEDID64", kPlainContract},
    {"VqEncode64", kPlainContract},
    {"VqFlexRay64", kWritesScaleWord},
    {"VqHDLC64", kMigratesSettingWords},
    {"VqHDQ64", kPlainContract},
    {"VqHTSensor64", kWritesDefaultWords},
    {"VqHIDoverI2C64", kPlainContract},
    {"VqI2C64", kPlainContract},
    {"VqI2CEEPROM64", kPlainContract},
    {"VqI2S64", kWritesDefaultWords},
    {"VqI8064", kPlainContract},
    {"VqIOLink64", kPlainContract},
    {"VqIrDA64", kPlainContract},
    {"VqIST64", kPlainContract},
    {"VqITU65664", kPlainContract},
    {"VqJ185064", kPlainContract},
    {"VqLCD160264", kPlainContract},
    {"VqLED_Ctrl64", kPlainContract},
    {"VqLPT64", kPlainContract},
    {"VqMC_SWI64", kPlainContract},
    {"VqMath64", kPlainContract},
    {"VqMBus64", kWritesScaleWord},
    {"VqM_PESTI64", kPlainContract},
    {"VqMCTPoverI2C64", kPlainContract},
    {"VqMDIO64", kPlainContract},
    {"VqMicrowire64", kPlainContract},
    {"VqMiniLED64", kPlainContract},
    {"VqMipiCSILP64", kPlainContract},
    {"VqMipiDsiLP64", kPlainContract},
    {"VqNEC_IR64", kPlainContract},
    {"VqPCM64", kPlainContract},
    {"VqPDM64", kWritesDefaultWords},
    {"VqPECI64", kPlainContract},
    {"VqPMBus64", kPlainContract},
    {"VqProfiBus64", kWritesScaleWord | kReportsEveryDecode},
    {"VqPS264", kMarksSettingsCurrent},
    {"VqPWM64", kPlainContract},
    {"VqPSI564", kPlainContract},
    {"VqQEI64", kPlainContract},
    {"VqQSPI64", kWritesRoleCount},
    {"VqQi64", kPlainContract},
    {"VqRT_SWI64", kPlainContract},
    {"VqRC664", kPlainContract},
    {"VqRC564", kPlainContract},
    {"VqSDQ64", kWritesRoleCount},
    {"VqSENT64", kPlainContract},
    {"VqSGPIO64", kPlainContract},
    {"VqSmartCard64", kPlainContract},
    {"VqSMI64", kPlainContract},
    {"VqSoundWire64", kPlainContract},
    {"VqSSI64", kPlainContract},
    {"VqST766964", kPlainContract},
    {"VqSWIM64", kPlainContract},
    {"VqSWP64", kPlainContract},
    {"VqSWD64", kPlainContract},
    {"VqTDM64", kPlainContract},
    {"VqUart64", kWritesScaleWord | kReportsEveryDecode},
    {"VqUFCS64", kPlainContract},
    {"VqUnio64", kPlainContract},
    {"VqUSB64", kPlainContract},
    {"VqUSB_PD64", kMarksBlockDecoded},
    {"VqWiegand64", kPlainContract},
};
// clang-format on

QString productPluginPath(const char* name) {
    return sxatest::binDir() + "/plugin/x64/" + name + ".so";
}

} // namespace

// The host sets the dialog result to 0 before it asks for the defaults, and
// keeps settings only under a result of 1.
TEST(ProductPlugins, DefaultSettingsAcceptTheDefaults) {
    for (const ProductPlugin& plugin : kProductPlugins) {
        SCOPED_TRACE(plugin.name);
        QLibrary lib(productPluginPath(plugin.name));
        ASSERT_TRUE(lib.load()) << qPrintable(lib.errorString());
        auto defaults = reinterpret_cast<PFN_DefaultSettings>(lib.resolve("DefaultSettings"));
        EXPECT_NE(defaults, nullptr);
        if (defaults) {
            DecodeDataSetting ctx;
            int32_t abortWord = 0;
            fakehost::initContext(&ctx, &abortWord);
            ctx.roleCount = 0;
            ctx.dialogResult = 0;
            EXPECT_EQ(defaults(&ctx), 1);
            EXPECT_EQ(ctx.dialogResult, VQ_DIALOG_ACCEPTED);
        }
        lib.unload();
    }
}

// The host's unload ends a plug-in's life: its destructors delete its spill
// files. A GNU-unique symbol would keep the library in the process instead.
TEST(ProductPlugins, UnloadTakesTheLibraryOutOfTheProcess) {
    for (const ProductPlugin& plugin : kProductPlugins) {
        SCOPED_TRACE(plugin.name);
        const QString path = productPluginPath(plugin.name);
        QLibrary lib(path);
        ASSERT_TRUE(lib.load()) << qPrintable(lib.errorString());
        ASSERT_TRUE(lib.unload());
        void* still = dlopen(path.toUtf8().constData(), RTLD_NOW | RTLD_NOLOAD);
        EXPECT_EQ(still, nullptr);
        if (still)
            dlclose(still);
    }
}

namespace {

// A hostile capture: the levels of 64 lines as a list of changes.
struct HostileCapture {
    const char* name;
    void (*build)(fakehost::Capture& c);
};

void hostileNoise(fakehost::Capture& c) {
    std::mt19937_64 random(267);
    int64_t at = 0;
    for (int i = 0; i < 20000; ++i) {
        c.changes.push_back({at, random()});
        at += 1 + int64_t(random() % 16);
    }
    c.tail = at;
}

void hostileToggling(fakehost::Capture& c) {
    for (int64_t i = 0; i < 20000; ++i)
        c.changes.push_back({i, (i & 1) ? ~uint64_t(0) : 0});
    c.tail = 20000;
}

// Flat lines, with the record the store keeps at the last sample.
void hostileFlatLow(fakehost::Capture& c) {
    c.changes.push_back({0, 0});
    c.changes.push_back({10000000, 0});
    c.tail = 10000000;
}

void hostileFlatHigh(fakehost::Capture& c) {
    c.changes.push_back({0, ~uint64_t(0)});
    c.changes.push_back({10000000, ~uint64_t(0)});
    c.tail = 10000000;
}

// Dense random activity in bursts between long idle-high gaps.
void hostileBursts(fakehost::Capture& c) {
    std::mt19937_64 random(2671);
    int64_t at = 0;
    for (int burst = 0; burst < 40; ++burst) {
        c.changes.push_back({at, ~uint64_t(0)});
        at += 50000;
        for (int i = 0; i < 300; ++i) {
            c.changes.push_back({at, random()});
            at += 1 + int64_t(random() % 3);
        }
    }
    c.changes.push_back({at, ~uint64_t(0)});
    c.tail = at + 50000;
}

// Idle-high lines with one-sample glitches low on a few of them.
void hostileGlitches(fakehost::Capture& c) {
    std::mt19937_64 random(2672);
    int64_t at = 997;
    for (int i = 0; i < 5000; ++i) {
        c.changes.push_back({at, ~(random() & random())});
        c.changes.push_back({at + 1, ~uint64_t(0)});
        at += 997;
    }
    c.changes.insert(c.changes.begin(), {0, ~uint64_t(0)});
    c.changes.push_back({10000000, ~uint64_t(0)}); // a long quiet end
    c.tail = 10000000;
}

// Every line flips together after gaps of random length.
void hostileRandomGaps(fakehost::Capture& c) {
    std::mt19937_64 random(2673);
    int64_t at = 0;
    for (int64_t i = 0; i < 20000; ++i) {
        c.changes.push_back({at, (i & 1) ? ~uint64_t(0) : 0});
        at += 1 + int64_t(random() % 64);
    }
    c.tail = at;
}

// Pulses of every width from one sample to a millisecond at 1 GHz, spread
// evenly over the powers of two (a slow bus's frame among them), then the
// lines idle high for four seconds at 1 GHz, past 32 bits of samples, and
// fall at the last sample.
void hostileIdleAfterFrame(fakehost::Capture& c) {
    std::mt19937_64 random(2674);
    int64_t at = 0;
    for (int64_t i = 0; i < 4000; ++i) {
        c.changes.push_back({at, (i & 1) ? ~uint64_t(0) : 0});
        const int shift = int(random() % 20);
        at += 1 + int64_t(random() % (uint64_t(1) << shift));
    }
    c.changes.push_back({at, ~uint64_t(0)});
    c.tail = at + 4000000000;
    c.changes.push_back({c.tail, 0});
}

// Random levels after gaps of up to a few microseconds at 100 MHz: runs a
// slow line's cells and bits are made of.
void hostileSlowNoise(fakehost::Capture& c) {
    std::mt19937_64 random(2675);
    int64_t at = 0;
    for (int i = 0; i < 20000; ++i) {
        c.changes.push_back({at, random()});
        at += 1 + int64_t(random() % 400);
    }
    c.tail = at;
}

const HostileCapture kHostileCaptures[] = {
    {"noise", hostileNoise},
    {"every line toggling", hostileToggling},
    {"flat low", hostileFlatLow},
    {"flat high", hostileFlatHigh},
    {"bursts", hostileBursts},
    {"glitches", hostileGlitches},
    {"random gaps", hostileRandomGaps},
    {"a long idle after a frame", hostileIdleAfterFrame},
    {"slow noise", hostileSlowNoise},
};

const int64_t kHostileRates[] = {100000000, 1000000000};

// What the sample callback sees of a running Analysis. The decoder's own
// thread writes it; the test reads it once the decode has ended.
struct ContractWatch {
    DecodeDataSetting* context = nullptr;
    int32_t* abortWord = nullptr;
    int64_t calls = 0;
    int64_t abortAtCall = -1;   // sets the abort word at this call
    int64_t abortPosition = -1; // the position read then
    int64_t furthestAfterAbort = -1;
    int32_t lastProgress = 0;
    std::string progressFault;
};

ContractWatch& contractWatch() {
    static ContractWatch w;
    return w;
}

int64_t contractSampleState(int64_t position, uint8_t state[16]) {
    ContractWatch& w = contractWatch();
    if (w.context) {
        const int32_t p = w.context->progress;
        if (w.progressFault.empty() && (p < 0 || p > VQ_PROGRESS_MAX || p < w.lastProgress))
            w.progressFault = std::to_string(w.lastProgress) + " then " + std::to_string(p);
        w.lastProgress = p;
    }
    if (w.abortPosition >= 0)
        w.furthestAfterAbort = std::max(w.furthestAfterAbort, position);
    if (w.calls++ == w.abortAtCall) {
        *w.abortWord = 1;
        w.abortPosition = w.furthestAfterAbort = position;
    }
    return fakehost::sampleState(position, state);
}

int64_t contractSampleChange(int64_t position, const uint8_t mask[16], uint8_t state[16], int64_t* passed) {
    return fakehost::changeByStates(contractSampleState, position, mask, state, passed);
}

// Bytes [from, to) of the record that a call may change.
struct RecordSpan {
    size_t from, to;
};

// The first byte outside `allowed` that differs, or -1.
long changedRecordByte(const DecodeDataSetting& before, const DecodeDataSetting& after,
                       std::initializer_list<RecordSpan> allowed) {
    const auto* a = reinterpret_cast<const uint8_t*>(&before);
    const auto* b = reinterpret_cast<const uint8_t*>(&after);
    for (size_t i = 0; i < sizeof before; ++i) {
        if (a[i] == b[i])
            continue;
        bool mayWrite = false;
        for (const RecordSpan& s : allowed)
            mayWrite = mayWrite || (i >= s.from && i < s.to);
        if (!mayWrite)
            return long(i);
    }
    return -1;
}

// Well formed: empty, or a colour header naming the clock column, then rows,
// every line ending CR LF.
std::string reportFault(const std::vector<std::string>& lines) {
    if (lines.empty())
        return std::string(); // no rows: nothing to show
    const std::string& header = lines[0];
    const size_t clock = header.find("||Clock");
    if (header.rfind("||000000FFFFFF", 0) != 0 || clock == std::string::npos || (clock - 14) % 12 != 0 ||
        header.find_first_not_of("0123456789ABCDEF", 14) != clock)
        return "header " + header.substr(0, 80);
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.size() < 2 || line.compare(line.size() - 2, 2, "\r\n") != 0 ||
            line.find('\n') != line.size() - 1)
            return "line " + std::to_string(i) + " not one CR LF line: " + line.substr(0, 80);
        if (i > 0 && line.rfind("|@", 0) != 0)
            return "row " + std::to_string(i) + ": " + line.substr(0, 80);
    }
    return std::string();
}

std::vector<std::string> splitReportLines(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end + 1;
        lines.push_back(text.substr(at, end - at));
        at = end;
    }
    return lines;
}

// The report section named `name`, taken as the host takes it; "<none>" when absent.
std::string takeReportSection(const std::string& name) {
    const int fd = shm_open(("/" + name).c_str(), O_RDONLY, 0);
    if (fd < 0)
        return "<none>";
    struct stat st;
    std::string text = "<unreadable>";
    if (fstat(fd, &st) == 0 && st.st_size > 0) {
        void* p = mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_SHARED, fd, 0);
        if (p != MAP_FAILED) {
            const char* bytes = static_cast<const char*>(p);
            const size_t n = strnlen(bytes, size_t(st.st_size));
            text = n < size_t(st.st_size) ? std::string(bytes, n) : "<no NUL>";
            munmap(p, size_t(st.st_size));
        }
    }
    close(fd);
    shm_unlink(("/" + name).c_str());
    return text;
}

// One product plug-in loaded as the host loads it, run over the hostile captures.
class ProductPluginContract : public ::testing::TestWithParam<ProductPlugin> {
protected:
    void SetUp() override {
        m_lib.setFileName(productPluginPath(GetParam().name));
        ASSERT_TRUE(m_lib.load()) << qPrintable(m_lib.errorString());
        ASSERT_TRUE(m_dir.isValid());
        m_wd = QDir(m_dir.path()).absolutePath().toStdString() + "/";
        m_report = ("TMP" + std::to_string(getpid()) + "_" + GetParam().name + ".so").substr(0, 31);
        getPluginInfo = reinterpret_cast<PFN_GetPluginInfo>(m_lib.resolve("GetPluginInfo"));
        setMsgInfo = reinterpret_cast<PFN_SetMsgInfo>(m_lib.resolve("SetMsgInfo"));
        defaultSettings = reinterpret_cast<PFN_DefaultSettings>(m_lib.resolve("DefaultSettings"));
        analysis = reinterpret_cast<PFN_Analysis>(m_lib.resolve("Analysis"));
        dataConv = reinterpret_cast<PFN_DataConv>(m_lib.resolve("DataConv"));
        channelName = reinterpret_cast<PFN_ChannelName>(m_lib.resolve("ChannelName"));
        columns = reinterpret_cast<PFN_GetReportColumnStr>(m_lib.resolve("GetReportColumnStr"));
        deleteNotify = reinterpret_cast<PFN_DeleteNotify>(m_lib.resolve("DeleteNotify"));
        ASSERT_TRUE(getPluginInfo && setMsgInfo && defaultSettings && analysis && dataConv && channelName &&
                    columns && deleteNotify);
        PluginInfo info{};
        ASSERT_NE(getPluginInfo(&info), 0);
        m_flags = info.flags;
    }
    void TearDown() override {
        contractWatch() = ContractWatch();
        if (m_lib.isLoaded())
            m_lib.unload();
        shm_unlink(("/" + m_report).c_str());
    }

    // The host's message sequence, sent before every decode.
    void sendMessages() {
        setMsgInfo(VQ_MSG_WORKING_DIRECTORY, m_wd.c_str());
        setMsgInfo(VQ_MSG_CHANNEL_LABEL_TABLE, &m_labelsPointer);
        CaptureTimeInfo time{};
        time.size = VQ_CAPTURE_TIME_INFO_SIZE;
        time.sampleRate = uint64_t(m_ctx.sampleRate);
        time.psPerSample = std::max<uint64_t>(1, 1000000000000ull / time.sampleRate);
        time.lastTimePs = uint64_t(fakehost::capture().tail) * time.psPerSample;
        time.lastPosition = uint64_t(fakehost::capture().tail);
        setMsgInfo(VQ_MSG_CAPTURE_TIME, &time);
        const int32_t list[] = {-1};
        setMsgInfo(VQ_MSG_VALUE_LIST, list);
    }

    // A fresh record with the plug-in's defaults, as a new label gets it.
    void freshContext(int64_t rate) {
        fakehost::initContext(&m_ctx, &m_abort);
        m_abort = 0;
        m_ctx.sampleRate = rate;
        m_ctx.reserved204 = 4;
        m_ctx.roleCount = 0;
        sendMessages();
        defaultSettings(&m_ctx);
        if (m_flags & VQ_PLUGIN_FLAG_REPORT_CALLBACK)
            m_ctx.reportTextCallback = fakehost::reportText;
        m_ctx.sampleStateCallback = contractSampleState;
    }
    // The record the label keeps, over the capture just loaded.
    void captureChanged() {
        const fakehost::Capture& c = fakehost::capture();
        m_ctx.sampleCount = int64_t(c.changes.size());
        m_ctx.PositionTable[VQ_POS_BUFFER_TAIL] = uint64_t(c.tail);
        m_ctx.captureEnd = c.tail;
    }

    // Analysis on a worker thread while this thread reads the progress word, as
    // the host's decode thread and progress timer do.
    int32_t runAnalysis() {
        deleteNotify(&m_ctx);
        sendMessages();
        m_ctx.progress = 0;
        m_ctx.reserved252 = 0;
        m_ctx.reserved400 = 0;
        ContractWatch& w = contractWatch();
        const int64_t abortAt = w.abortAtCall;
        w = ContractWatch();
        w.context = &m_ctx;
        w.abortWord = &m_abort;
        w.abortAtCall = abortAt;
        fakehost::reportPieces().clear();
        std::atomic<bool> done{false};
        int32_t count = 0;
        std::thread worker([&] {
            count = analysis(&m_ctx);
            done.store(true);
        });
        int32_t seen = 0;
        while (!done.load()) {
            const int32_t p = __atomic_load_n(&m_ctx.progress, __ATOMIC_RELAXED);
            if (m_timerFault.empty() && (p < seen || p > VQ_PROGRESS_MAX))
                m_timerFault = std::to_string(seen) + " then " + std::to_string(p);
            seen = std::max(seen, p);
            std::this_thread::yield();
        }
        worker.join();
        w.context = nullptr;
        return count;
    }

    void checkRun(const char* what, int64_t rate, bool reportAsked);
    void checkTexts(int32_t count);

    QLibrary m_lib;
    QTemporaryDir m_dir;
    std::string m_wd, m_report, m_timerFault;
    DecodeDataSetting m_ctx;
    int32_t m_abort = 0;
    uint32_t m_flags = 0;
    ChannelLabelTable m_labels{};
    ChannelLabelTable* m_labelsPointer = &m_labels;
    PFN_GetPluginInfo getPluginInfo = nullptr;
    PFN_SetMsgInfo setMsgInfo = nullptr;
    PFN_DefaultSettings defaultSettings = nullptr;
    PFN_Analysis analysis = nullptr;
    PFN_DataConv dataConv = nullptr;
    PFN_ChannelName channelName = nullptr;
    PFN_GetReportColumnStr columns = nullptr;
    PFN_DeleteNotify deleteNotify = nullptr;
};

void ProductPluginContract::checkRun(const char* what, int64_t rate, bool reportAsked) {
    SCOPED_TRACE(std::string(what) + (reportAsked ? ", report asked" : ", no report") + " at " +
                 std::to_string(rate) + " Hz");
    memset(m_ctx.reportName, 0, sizeof m_ctx.reportName);
    if (reportAsked)
        strcpy(m_ctx.reportName, m_report.c_str());
    m_ctx.progress = 0;
    m_ctx.reserved252 = 0;
    m_ctx.reserved400 = 0;
    const DecodeDataSetting before = m_ctx;
    m_timerFault.clear();
    const int32_t count = runAnalysis();
    ContractWatch& w = contractWatch();
    EXPECT_GE(count, 0);

    const unsigned traits = GetParam().traits;
    const bool scale = (traits & kWritesScaleWord) != 0;
    const bool converts = (traits & kConvertsOlderLayout) && !(before.settingsFlags & (1u << 5));
    const bool roles = (traits & kWritesRoleCount) != 0;
    const bool marksBlock = (traits & kMarksBlockDecoded) != 0;
    const bool marks = (traits & kMarksSettingsCurrent) != 0;
    const bool defaultWords = (traits & kWritesDefaultWords) != 0;
    const bool migrates = (traits & kMigratesSettingWords) != 0;
    const long changed = changedRecordByte(before, m_ctx,
                                           {{156, 160},
                                            {296, 312},
                                            {1848, 1852},
                                            {scale ? 252u : 0u, scale ? 256u : 0u},
                                            {converts ? 404u : 0u, converts ? 1816u : 0u},
                                            {roles ? 160u : 0u, roles ? 164u : 0u},
                                            {marksBlock ? 404u : 0u, marksBlock ? 405u : 0u},
                                            {marks ? 404u : 0u, marks ? 406u : 0u},
                                            {marks ? 1688u : 0u, marks ? 1700u : 0u},
                                            {defaultWords ? 1688u : 0u, defaultWords ? 1728u : 0u},
                                            {migrates ? 408u : 0u, migrates ? 412u : 0u},
                                            {migrates ? 1688u : 0u, migrates ? 1700u : 0u}});
    EXPECT_EQ(changed, -1) << "Analysis wrote byte " << changed;
    if (traits & kConvertsOlderLayout) {
        EXPECT_TRUE(m_ctx.settingsFlags & (1u << 5)) << "the older layout stays for the next decode";
    }

    EXPECT_EQ(w.progressFault, "") << "progress seen by the decode";
    EXPECT_EQ(m_timerFault, "") << "progress seen by the timer";
    EXPECT_GE(m_ctx.progress, w.lastProgress);
    EXPECT_EQ(m_ctx.progress, VQ_PROGRESS_MAX) << "a decode that ended normally";

    if (count > 0) {
        ASSERT_NE(m_ctx.resultPositions, nullptr);
        ASSERT_NE(m_ctx.resultCodes, nullptr);
        const int64_t end = fakehost::capture().tail;
        int64_t last = INT64_MIN;
        for (int32_t i = 0; i < count; ++i) {
            const int64_t p = m_ctx.resultPositions[i];
            const bool back = p < last;
            if (back || p < 0 || p > end) {
                ADD_FAILURE() << "item " << i << " of " << count << " at " << p << " after " << last
                              << " (range 0.." << end << ")";
                break;
            }
            last = p;
        }
    }

    const std::vector<std::string>& pieces = fakehost::reportPieces();
    if (!reportAsked && (traits & kReportsEveryDecode)) {
        if (!pieces.empty()) {
            EXPECT_EQ(reportFault(std::vector<std::string>(pieces.begin(), pieces.end() - 1)), "");
        }
        takeReportSection(m_report);
    } else if (!reportAsked) {
        EXPECT_TRUE(pieces.empty()) << pieces.size() << " report pieces, the first "
                                    << pieces[0].substr(0, 80);
        EXPECT_EQ(takeReportSection(m_report), "<none>");
    } else if (m_ctx.reportTextCallback && !pieces.empty()) {
        EXPECT_EQ(pieces.back(), "<end>");
        EXPECT_EQ(std::count(pieces.begin(), pieces.end(), "<end>"), 1);
        const std::vector<std::string> lines(pieces.begin(), pieces.end() - 1);
        EXPECT_EQ(reportFault(lines), "");
    } else if (!m_ctx.reportTextCallback) {
        EXPECT_TRUE(pieces.empty());
        const std::string text = takeReportSection(m_report);
        if (text != "<none>") {
            EXPECT_EQ(reportFault(splitReportLines(text)), "");
        }
    }
    if (count > 0 && !reportAsked)
        checkTexts(count);
}

// DataConv for every code the decode returned, ChannelName for every role and
// the column text: each within its buffer, NUL-terminated, and the record
// changed only where the call may write.
void ProductPluginContract::checkTexts(int32_t count) {
    constexpr int kTextSize = 128, kGuard = 64;
    std::set<uint32_t> codes(m_ctx.resultCodes, m_ctx.resultCodes + count);
    char text[1024 + kGuard];
    int asked = 0;
    for (uint32_t code : codes) {
        if (++asked > 4096)
            break;
        for (uint32_t shortText : {0u, uint32_t(VQ_DISPLAY_NO_ADDRESS_PREFIX)}) {
            m_ctx.displayFlags = (m_ctx.displayFlags & ~uint32_t(VQ_DISPLAY_NO_ADDRESS_PREFIX)) | shortText;
            m_ctx.textColour = 0xFFFFFF;
            m_ctx.backColour = 0;
            const DecodeDataSetting before = m_ctx;
            // Zeros as the host hands its buffer (an idle code may leave it so).
            memset(text, 0x5A, sizeof text);
            memset(text, 0, kTextSize);
            dataConv(&m_ctx, code, text, kTextSize);
            const long changed = changedRecordByte(before, m_ctx, {{324, 336}});
            const bool ended = memchr(text, 0, kTextSize) != nullptr;
            const bool within =
                std::all_of(text + kTextSize, text + kTextSize + kGuard, [](char b) { return b == 0x5A; });
            if (!ended || !within || changed != -1) {
                ADD_FAILURE() << "DataConv of code 0x" << std::hex << code << std::dec
                              << (ended ? "" : ": no NUL") << (within ? "" : ": past its buffer")
                              << ", record byte " << changed << ", text "
                              << std::string(text, ended ? strlen(text) : 40);
                return;
            }
        }
    }
    m_ctx.displayFlags &= ~uint32_t(VQ_DISPLAY_NO_ADDRESS_PREFIX);
    const DecodeDataSetting before = m_ctx;
    for (int32_t role = 0; role < std::min(m_ctx.roleCount, 256); ++role) {
        memset(text, 0x5A, sizeof text);
        channelName(&m_ctx, role, text, kTextSize);
        EXPECT_TRUE(memchr(text, 0, kTextSize) && text[kTextSize] == 0x5A) << "ChannelName of role " << role;
    }
    memset(text, 0x5A, sizeof text);
    if (columns(&m_ctx, text, 1024)) { // "clock" where a plug-in's own texts have it so
        EXPECT_EQ(QByteArray(text, 5).toLower(), "clock");
    }
    EXPECT_TRUE(memchr(text, 0, 1024) && text[1024] == 0x5A) << "GetReportColumnStr";
    const long changed = changedRecordByte(before, m_ctx, {});
    EXPECT_EQ(changed, -1) << "ChannelName or GetReportColumnStr wrote byte " << changed;
}

// The host binds these by name and every plug-in has them; DrawItQ and
// SearchPattern, which it binds too, are optional.
TEST_P(ProductPluginContract, ExportsTheHostBindsArePresent) {
    for (const char* name : {"GetPluginInfo", "SetMsgInfo", "DefaultSettings", "ConfigDialog", "Analysis",
                             "DataConv", "ChannelName", "GetReportColumnStr", "DrawIt", "DeleteNotify"}) {
        EXPECT_NE(m_lib.resolve(name), nullptr) << name;
    }
}

// One label's record at each rate, kept from capture to capture as the host keeps it.
TEST_P(ProductPluginContract, HostileCapturesKeepTheContract) {
    for (int64_t rate : kHostileRates) {
        fakehost::capture() = fakehost::Capture();
        freshContext(rate);
        for (const HostileCapture& hostile : kHostileCaptures) {
            fakehost::Capture& c = fakehost::capture();
            c = fakehost::Capture();
            hostile.build(c);
            captureChanged();
            checkRun(hostile.name, rate, false);
            checkRun(hostile.name, rate, true);
        }
    }
}

// A host that names the next change of the watched lines itself gets the
// same items as one that answers every change.
TEST_P(ProductPluginContract, DecodesTheSameWhereTheHostSkipsUnwatchedChanges) {
    for (int64_t rate : kHostileRates) {
        fakehost::capture() = fakehost::Capture();
        freshContext(rate);
        for (const HostileCapture& hostile : kHostileCaptures) {
            SCOPED_TRACE(std::string(hostile.name) + " at " + std::to_string(rate) + " Hz");
            fakehost::Capture& c = fakehost::capture();
            c = fakehost::Capture();
            hostile.build(c);
            captureChanged();
            memset(m_ctx.reportName, 0, sizeof m_ctx.reportName);
            std::vector<std::pair<uint32_t, int64_t>> items[2];
            for (int skipping = 0; skipping < 2; ++skipping) {
                m_ctx.sampleChangeCallback = skipping ? contractSampleChange : nullptr;
                const int32_t count = runAnalysis();
                for (int32_t i = 0; i < count && m_ctx.resultCodes && m_ctx.resultPositions; ++i)
                    items[skipping].push_back({m_ctx.resultCodes[i], m_ctx.resultPositions[i]});
            }
            m_ctx.sampleChangeCallback = nullptr;
            EXPECT_EQ(items[0].size(), items[1].size());
            EXPECT_TRUE(items[0] == items[1]) << "the items differ";
        }
    }
}

// Changes of the capture after `from` up to `to`.
int64_t changesBetween(const fakehost::Capture& c, int64_t from, int64_t to) {
    const auto at = [&](int64_t p) {
        return std::upper_bound(c.changes.begin(), c.changes.end(), p,
                                [](int64_t v, const fakehost::Change& ch) { return v < ch.position; });
    };
    return to > from ? int64_t(at(to) - at(from)) : 0;
}

// The host sets the abort word while the decode runs: on captures whose every
// change moves every line, the decode reads at most one batch further (the
// largest batch a decoder takes is 4096 changes).
TEST_P(ProductPluginContract, AbortIsHonouredWithinOneBatch) {
    for (const HostileCapture& hostile : kHostileCaptures) {
        fakehost::Capture& c = fakehost::capture();
        c = fakehost::Capture();
        hostile.build(c);
        const bool everyLineMoves =
            c.changes.size() >= 10000 &&
            std::all_of(c.changes.begin() + 1, c.changes.end(),
                        [&](const fakehost::Change& ch) { return ch.levels == ~(&ch - 1)->levels; });
        if (!everyLineMoves)
            continue;
        for (int64_t rate : kHostileRates) {
            SCOPED_TRACE(std::string(hostile.name) + " at " + std::to_string(rate) + " Hz");
            freshContext(rate);
            captureChanged();
            contractWatch().abortAtCall = 3000;
            runAnalysis();
            const ContractWatch& w = contractWatch();
            if (w.abortPosition >= 0) {
                EXPECT_LE(changesBetween(c, w.abortPosition, w.furthestAfterAbort), 4096 + 256)
                    << "read from " << w.abortPosition << " to " << w.furthestAfterAbort
                    << " after the abort";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Each, ProductPluginContract, ::testing::ValuesIn(kProductPlugins),
                         [](const ::testing::TestParamInfo<ProductPlugin>& info) {
                             return std::string(info.param.name);
                         });

} // namespace

// The device runtime is driven through its exports only, loaded with dlopen as
// the program loads it.
#include "platform/devrt/VqLARun.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

// Exercises the device runtime library through function pointers resolved by name from the loaded
// shared object. One list of names produces both the pointer table and the code that fills it. A
// typical test resets the simulator, connects a slot, sets protocol, rate and channel mask, starts
// a capture into its own buffer, polls until it ends and decodes the records. Other tests read
// protocol words from a queue instead. Environment variables choose the simulated scene, word file
// and devices, and the library's state is shared by all tests in the process, hence the reset
// around each one.
#define DEVRT_FUNCS(X)                                                                                       \
    X(paViewerMode)                                                                                          \
    X(paDevQueryCnt)                                                                                         \
    X(paDevGetModelInfo)                                                                                     \
    X(paQueryDemoModel)                                                                                      \
    X(paIsDevUsed)                                                                                           \
    X(paConnectDev)                                                                                          \
    X(paSetDemoModel) X(paDisConnectDev) X(paIsConnectDev) X(paGetInfo) X(CheckID) X(paSelectProtocol)       \
        X(paSelectProtocolOC) X(paSetSampleRate) X(paSetChMask) X(paSendCmd) X(paWrite) X(paSetWatchDog)     \
            X(paReadThread) X(paReadThreadStatus) X(paReadThreadInfo) X(laStop) X(paStop) X(laGetChActivity) \
                X(paInitReadQueue) X(paReadQueueData) X(paPauseReadQueue) X(paCloseReadQueue)                \
                    X(simSetDeviceChangeCallback) X(simTestCallLog) X(simTestSetSlotLost) X(simTestReset)    \
                        X(simTestLastCommand)

// Holds one pointer per listed function. Its type comes from the header's own declaration through
// decltype, so a changed signature shows up as a compile error in the calls. Pointers stay null
// until they are resolved.
struct Api {
#define DECLARE(n) decltype(&::n) n = nullptr;
    DEVRT_FUNCS(DECLARE)
#undef DECLARE
    void* handle = nullptr;
};

// Loads the library once, at first use, and keeps it loaded for the rest of the process. If
// loading fails, the handle and all function pointers stay null, so the handle has to be checked
// before any call.
Api& api() {
    static Api a = [] {
        Api r;
        // The library is taken by its full path in the build's binary directory, so the system's
        // search path has no part in the choice.
        const std::string path = sxatest::binDir().toStdString() + "/libVqLARunW64.so";
        r.handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (r.handle) {
// A name that is not exported gives a null pointer here and no error by itself.
#define RESOLVE(n) r.n = reinterpret_cast<decltype(&::n)>(dlsym(r.handle, #n));
            DEVRT_FUNCS(RESOLVE)
#undef RESOLVE
        }
        return r;
    }();
    return a;
}

// Sets an environment variable for one scope.
class ScopedEnv {
public:
    // A null value means that the variable is to be absent during the scope.
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        // The old text is copied before setenv runs, because the pointer from getenv may no longer
        // be valid afterwards.
        if (const char* old = std::getenv(name))
            m_old = old, m_had = true;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        // Puts back the earlier value, or removes the variable if it did not exist before.
        if (m_had)
            setenv(m_name.c_str(), m_old.c_str(), 1);
        else
            unsetenv(m_name.c_str());
    }

private:
    std::string m_name, m_old;
    // Tells a variable that was set to an empty text from one that was not set at all.
    bool m_had = false;
};

// One decoded value change: sample index and channel values.
struct Change {
    // Counted from the start of the capture, not from the previous change.
    uint64_t sample;
    uint16_t value;
    bool operator==(const Change& o) const { return sample == o.sample && value == o.value; }
};

// Reader of the device record format (32-bit rows or the 16-bit row).
std::vector<Change> decodeRecords(const uint8_t* data, uint64_t bytes, int recordBytes) {
    // The type sits in the top 3 bits of a record. A 32-bit row has 16 value bits, 12 delta bits
    // above them and 29 bits in a time record; a 16-bit row has 4, 8 and 13.
    const int m = recordBytes * 8;
    const int v = recordBytes == 4 ? 16 : 4, n = recordBytes == 4 ? 12 : 8, t = m - 3;
    std::vector<Change> out;
    uint64_t sample = 0;
    // Stops before a partial record at the end of the data.
    for (uint64_t off = 0; off + uint64_t(recordBytes) <= bytes; off += uint64_t(recordBytes)) {
        uint32_t r = 0;
        // Records are little-endian, so the bytes are joined from the last to the first. Bytes 01
        // 00 0a 80 become 0x800A0001: type 4, delta 10, value 1.
        for (int i = recordBytes - 1; i >= 0; --i)
            r = (r << 8) | data[off + uint64_t(i)];
        const int type = int(r >> (m - 3)) & 7;
        if (type == 6 || type == 7) {
            // A time record moves the position without a value. It bridges gaps that are too long
            // for the delta field of a value record.
            sample += r & ((1u << t) - 1);
        } else if (type == 4 || type == 5) {
            // The delta is added before the value is stored, so the value holds from the new
            // position on.
            sample += (r >> v) & ((1u << n) - 1);
            const uint16_t value = uint16_t(r & ((1u << v) - 1));
            // A record that repeats the last value adds time but no change. The first value is
            // always kept, as there is nothing to compare it with.
            if (out.empty() || out.back().value != value)
                out.push_back({sample, value});
        }
    }
    return out;
}

// Channel level at every sample up to `samples`.
std::vector<int> levels(const std::vector<Change>& changes, int channel, uint64_t samples) {
    // Spreads the list of changes over one entry per sample, so that the bus decoders below can
    // look for edges between neighbours. Samples before the first change read as 0.
    std::vector<int> l(samples, 0);
    size_t k = 0;
    int cur = 0;
    for (uint64_t s = 0; s < samples; ++s) {
        // Takes every change up to this sample, so the last one wins if several share a position.
        // The changes must be in ascending order, as decodeRecords delivers them.
        while (k < changes.size() && changes[k].sample <= s)
            cur = (changes[k++].value >> channel) & 1;
        l[s] = cur;
    }
    return l;
}

// What a finished or timed-out capture reported: status and byte count from the last poll, the
// three positions from paReadThreadInfo.
struct CaptureResult {
    int status = 0;
    uint64_t bytes = 0, start = 0, end = 0, trigger = 0;
    std::vector<int> statuses; // distinct statuses in order
};

// Polls every 2 ms until the status reaches VQLA_READ_DONE or the time limit has passed. A timeout
// is not reported separately: the result then carries the last status seen, and the caller's check
// of the status fails.
CaptureResult waitCapture(int slot, std::chrono::milliseconds limit = std::chrono::milliseconds(20000)) {
    CaptureResult r;
    const auto until = std::chrono::steady_clock::now() + limit;
    for (;;) {
        uint64_t bytes = 0;
        // The byte pointer is always given here, because a poll without it asks a running capture
        // to stop.
        r.status = api().paReadThreadStatus(slot, &bytes);
        r.bytes = bytes;
        // Records a status when it differs from the one before. A phase that is shorter than the
        // polling interval can be missing from the list.
        if (r.statuses.empty() || r.statuses.back() != r.status)
            r.statuses.push_back(r.status);
        if (r.status >= VQLA_READ_DONE || std::chrono::steady_clock::now() > until)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Read after the loop, so the positions belong to the capture's final state.
    api().paReadThreadInfo(slot, &r.start, &r.end, &r.trigger);
    return r;
}

class DevRuntime : public ::testing::Test {
protected:
    void SetUp() override {
        // Without the library every function pointer is null. A fatal failure here keeps
        // GoogleTest from running the test body, which would call through them.
        ASSERT_NE(api().handle, nullptr) << dlerror();
        // Connections, logs and modes live in the library and outlast a test, so they are cleared
        // before and after.
        api().simTestReset();
    }
    void TearDown() override { api().simTestReset(); }

    // Connects a demo device on `slot` and sets the LA mode and rate.
    void connectDemo(int slot, uint32_t mode, uint32_t rate) {
        // Device index -1 asks for a demo device. Connecting comes first, since the set-up calls
        // fail on a slot that is not connected. A failed ASSERT leaves this helper only, not the
        // test that called it.
        ASSERT_TRUE(api().paConnectDev(slot, -1, 0));
        ASSERT_TRUE(api().paSelectProtocolOC(slot, mode, rate, 0, 0));
        ASSERT_TRUE(api().paSetSampleRate(slot, rate));
        ASSERT_TRUE(api().paSetChMask(slot, 0xFFFF));
    }
};

TEST_F(DevRuntime, ExportsTheWholeDeviceApi) {
    // Covers more names than the pointer table above: functions that no test calls must still
    // resolve.
    static const char* const names[] = {"paViewerMode",
                                        "paInit",
                                        "paInitExt",
                                        "paClose",
                                        "paDevQueryCnt",
                                        "paDevQueryCntReChk",
                                        "paDevQueryID",
                                        "paDevGetModelInfo",
                                        "paIsDevUsed",
                                        "paConnectDev",
                                        "paConnectDevLA",
                                        "paDisConnectDev",
                                        "paIsConnectDev",
                                        "paGetInfo",
                                        "paSetInfo",
                                        "paSelectProtocol",
                                        "paSelectProtocolEx",
                                        "paSelectProtocolOC",
                                        "paEnableDL_FW",
                                        "paRun",
                                        "paStop",
                                        "paRead",
                                        "paSendCmd",
                                        "paQueryDemoModel",
                                        "paSetDemoModel",
                                        "paSetSampleRate",
                                        "paSetDSOSampleRate",
                                        "paSetTrigIn",
                                        "paSetAutoRef",
                                        "paEnableLAMode",
                                        "paEnablePureLAMode",
                                        "paEnableNoPAMode",
                                        "paEnableCompress",
                                        "paSetTimeOutValue",
                                        "paSetBlockSize",
                                        "laGetStatus",
                                        "laRead",
                                        "laReadSRAM",
                                        "laReadFWInfo",
                                        "laSetTrigPos",
                                        "laSetTrigPosEx",
                                        "laRun",
                                        "laStop",
                                        "laStopEx",
                                        "laSetTrigState",
                                        "laEnableForceTrig",
                                        "laReadEEPAnalogCabInfo",
                                        "laReadEEPMS3KCabInfo",
                                        "laGetChActivity",
                                        "paInitReadQueue",
                                        "paCloseReadQueue",
                                        "paPauseReadQueue",
                                        "paReadQueueData",
                                        "paReadQueueDataCnt",
                                        "paReadQueueClear",
                                        "paSetLAThreshold",
                                        "paSetLAThresholdEx",
                                        "paSetI2CThreshold",
                                        "paEnableExtPin",
                                        "paSelectExtPin",
                                        "paSetChMask",
                                        "paSetChMaskLo",
                                        "paSetChMaskHi",
                                        "paSetPassCnt",
                                        "paSetStateMode",
                                        "paSetStateModeEx",
                                        "paSetChWidth",
                                        "paSetDDRParam",
                                        "paSetGTXParam",
                                        "paReadThread",
                                        "paReadThreadStatus",
                                        "paReadThreadInfo",
                                        "paSetReadDatUnit",
                                        "SetLang",
                                        "paSetWatchDog",
                                        "paTuningParam",
                                        "paSetVoltDetect",
                                        "paSetFreqOut",
                                        "paSetTrigOutBehavior",
                                        "paSetGlitchFilter",
                                        "paSetSchmittEnable",
                                        "paSetTrigDelay",
                                        "paSetChannelDeskew",
                                        "paSystemInfo",
                                        "paSetUSBSuspend",
                                        "paWrite",
                                        "paSetSelI2CPort",
                                        "paSetMSOWorkMode",
                                        "laLogInit",
                                        "laLogClose",
                                        "laLogStart",
                                        "laLogStop",
                                        "laLogCancel",
                                        "laLogGetDiskInfo",
                                        "laLogGetInfo",
                                        "laLogReadFile",
                                        "laLogReadHeader",
                                        "laLogReadUserParam",
                                        "laLogReadData",
                                        "laLogSplitFile",
                                        "laLogSplitFileInfo",
                                        "laLogSplitFileRead",
                                        "laLogSetSplitBaseSize",
                                        "laLogIsCorrupted",
                                        "laLogRepair",
                                        "laLogRepairErrMsg",
                                        "CheckID",
                                        "Init",
                                        "Close"};
    // EXPECT rather than ASSERT, so that one run lists every missing name.
    for (const char* n : names)
        EXPECT_NE(dlsym(api().handle, n), nullptr) << n;
    // Internals stay hidden.
    EXPECT_EQ(dlsym(api().handle, "_ZN5vqsim12defaultSceneEv"), nullptr);
}

TEST_F(DevRuntime, DemoModelsCoverEveryModelFamily) {
    std::set<int> families;
    int i = 0;
    // Models are numbered from 0 without gaps, and code 0 marks the end of the list.
    for (int code; (code = api().paQueryDemoModel(i, nullptr, 0)) != 0; ++i) {
        char text[16] = {};
        // The text pointer is optional. With or without it, the same index must give the same
        // code.
        EXPECT_EQ(api().paQueryDemoModel(i, text, 0), code);
        EXPECT_GT(std::strlen(text), 0u);
        // Sorts the codes into five ranges: 400 and up, 300 to 399, 270 to 299, 200 to 269, and
        // below 200. Model 402 falls into family 4, model 131 into family 0.
        families.insert(code >= 400 ? 4 : code >= 300 ? 3 : code >= 270 ? 2 : code >= 200 ? 1 : 0);
    }
    EXPECT_EQ(families, (std::set<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(api().paQueryDemoModel(-1, nullptr, 0), 0);

    // A demo slot takes any model it is given, and reports it.
    ASSERT_TRUE(api().paConnectDev(0, -1, 0));
    EXPECT_TRUE(api().paSetDemoModel(0, 402, 4));
    int32_t model = 0;
    EXPECT_TRUE(api().paGetInfo(0, VQLA_INFO_MODEL_CODE, &model));
    EXPECT_EQ(model, 402);
    char text[16] = {};
    EXPECT_TRUE(api().paGetInfo(0, VQLA_INFO_MODEL_TEXT, text));
    EXPECT_STREQ(text, "YVS549B");
    // A refused model is reported through the return value.
    EXPECT_FALSE(api().paSetDemoModel(0, 99, 0));
}

TEST_F(DevRuntime, SimulatedRealDevicesFillTheirModelInfo) {
    // The count changes from 0 to 3 within one process, so the library reads the variable when it
    // is asked and not once at loading. The first check needs the variable to be unset outside the
    // test.
    EXPECT_EQ(api().paDevQueryCnt(), 0);
    ScopedEnv env("VQ_SIM_REAL_DEVICES", "3");
    ASSERT_EQ(api().paDevQueryCnt(), 3);

    // The caller puts the structure together, one call and one info id for each field.
    DEVICE_INFO info = {};
    ASSERT_TRUE(api().paDevGetModelInfo(0, VQLA_INFO_MODEL_TEXT, info.modelText, 0));
    ASSERT_TRUE(api().paDevGetModelInfo(0, VQLA_INFO_SERIAL_TEXT, info.serialText, 0));
    ASSERT_TRUE(api().paDevGetModelInfo(0, VQLA_INFO_BUS_SPEED, &info.busSpeed, 0));
    ASSERT_TRUE(api().paDevGetModelInfo(0, VQLA_INFO_DEVICE_KIND, &info.deviceKind, 0));
    ASSERT_TRUE(api().paDevGetModelInfo(0, VQLA_INFO_MODEL_CODE, &info.modelCode, 0));
    ASSERT_TRUE(api().paDevGetModelInfo(0, VQLA_INFO_STACKABLE, &info.stackable, 0));
    EXPECT_STREQ(info.modelText, "SX475B");
    EXPECT_STREQ(info.serialText, "VQSIM0001");
    EXPECT_EQ(info.modelCode, 131);
    EXPECT_EQ(info.busSpeed, 3);
    EXPECT_NE(info.stackable, 0);

    char serial[32] = {};
    // Starts at 1 so that the 0 expected below can only come from the call.
    int32_t stackable = 1;
    EXPECT_TRUE(api().paDevGetModelInfo(2, VQLA_INFO_SERIAL_TEXT, serial, 0));
    EXPECT_STREQ(serial, "VQSIM0003");
    EXPECT_TRUE(api().paDevGetModelInfo(2, VQLA_INFO_STACKABLE, &stackable, 0));
    EXPECT_EQ(stackable, 0);
    // With three devices the indexes run from 0 to 2, so 3 is the first one past the end.
    EXPECT_FALSE(api().paDevGetModelInfo(3, VQLA_INFO_MODEL_TEXT, info.modelText, 0));

    // A real device is in use once connected. Several slots may hold it (one
    // per page); it stays in use until the last of them lets it go.
    EXPECT_FALSE(api().paIsDevUsed(1));
    // Slot and device index are separate numbers: slots 4 and 5 both take device 1, whose serial
    // text ends in 0002 because the texts count from 1.
    ASSERT_TRUE(api().paConnectDev(4, 1, 0));
    EXPECT_TRUE(api().paIsDevUsed(1));
    ASSERT_TRUE(api().paConnectDev(5, 1, 0));
    EXPECT_FALSE(api().paConnectDev(5, 2, 0)); // a slot holds one device
    ASSERT_TRUE(api().paGetInfo(4, VQLA_INFO_SERIAL_TEXT, serial));
    EXPECT_STREQ(serial, "VQSIM0002");
    ASSERT_TRUE(api().paGetInfo(5, VQLA_INFO_SERIAL_TEXT, serial));
    EXPECT_STREQ(serial, "VQSIM0002");
    EXPECT_TRUE(api().paDisConnectDev(4, 0));
    // Slot 5 still holds the device, so letting go of slot 4 does not free it.
    EXPECT_TRUE(api().paIsDevUsed(1));
    EXPECT_TRUE(api().paDisConnectDev(5, 0));
    EXPECT_FALSE(api().paIsDevUsed(1));

    // The viewer (second instance) sees no instrument.
    api().paViewerMode(true);
    // The variable still asks for three devices; viewer mode alone brings the count to 0.
    EXPECT_EQ(api().paDevQueryCnt(), 0);
    // Switched back so that the mode does not outlast this check.
    api().paViewerMode(false);
}

TEST_F(DevRuntime, ProtocolListsAndCodes) {
    ASSERT_TRUE(api().paConnectDev(0, -1, 0));
    // Each of these ids gives the length of a protocol list, and the id after it gives one entry
    // of that list: 1 and 2, 16 and 17, 20 and 21.
    for (int countId : {1, 16, 20}) {
        int32_t count = 0;
        ASSERT_TRUE(api().paGetInfo(0, countId, &count));
        ASSERT_GT(count, 0);
        std::set<int32_t> codes;
        for (int32_t i = 0; i < count; ++i) {
            DEVICE_PROTOCOL_ENTRY e = {};
            // The index is an input: it tells paGetInfo which entry to fill and must come back
            // unchanged.
            e.index = i;
            ASSERT_TRUE(api().paGetInfo(0, countId + 1, &e));
            EXPECT_EQ(e.index, i);
            // A length below the array size shows that the name is terminated within its field.
            EXPECT_LT(std::strlen(e.name), sizeof e.name);
            // A code that is offered in a list must also pass the library's own check.
            EXPECT_TRUE(api().CheckID(uint32_t(e.code)));
            codes.insert(e.code);
        }
        EXPECT_TRUE(codes.count(100)) << countId; // I2C
        DEVICE_PROTOCOL_ENTRY past = {};
        // Valid indexes end at count - 1, so count itself has to be refused.
        past.index = count;
        EXPECT_FALSE(api().paGetInfo(0, countId + 1, &past));
    }
    DEVICE_PROTOCOL_ENTRY first = {};
    ASSERT_TRUE(api().paGetInfo(0, 2, &first));
    EXPECT_STREQ(first.name, "I2C");
    EXPECT_EQ(first.code, 100);
    EXPECT_TRUE(api().CheckID(0x110041A));
    EXPECT_FALSE(api().CheckID(999));
    EXPECT_TRUE(api().paSelectProtocol(0, 0x110041A));
    // Selecting follows the same rule as CheckID: the code refused there is refused here as well.
    EXPECT_FALSE(api().paSelectProtocol(0, 999));
}

TEST_F(DevRuntime, ThirtyThirdConnectionFails) {
    // Slots are numbered 0 to 31, so this loop takes all of them, and 32 is out of range as well
    // as one too many.
    for (int slot = 0; slot < 32; ++slot)
        ASSERT_TRUE(api().paConnectDev(slot, -1, 0)) << slot;
    EXPECT_FALSE(api().paConnectDev(32, -1, 0));
    EXPECT_FALSE(api().paConnectDev(0, -1, 0)); // taken
    for (int slot = 0; slot < 32; ++slot)
        EXPECT_EQ(api().paIsConnectDev(slot), 1);
    // Letting go of a slot makes it available again, even after all 32 were taken.
    EXPECT_TRUE(api().paDisConnectDev(7, 1));
    EXPECT_LT(api().paIsConnectDev(7), 0);
    EXPECT_TRUE(api().paConnectDev(7, -1, 0));
}

TEST_F(DevRuntime, SlotLostAndBackRaisesDeviceChanges) {
    // The callback is a lambda without captures, since it has to convert to a plain function
    // pointer. It can therefore reach the list only if the list is static, and the list is cleared
    // in case the test runs more than once.
    static std::vector<unsigned> events;
    events.clear();
    api().simSetDeviceChangeCallback([](unsigned e, unsigned type, void*) { events.push_back(e); }, nullptr);
    ASSERT_TRUE(api().paConnectDev(3, -1, 0));
    // The code given here is the one that paIsConnectDev returns until the slot is set back to 0.
    api().simTestSetSlotLost(3, -4);
    EXPECT_EQ(api().paIsConnectDev(3), -4);
    EXPECT_FALSE(api().paSetSampleRate(3, 1000000)); // a lost device takes no set-up
    api().simTestSetSlotLost(3, 0);
    EXPECT_EQ(api().paIsConnectDev(3), 1);
    // Unregistered before the check, so that no later event is added to the list.
    api().simSetDeviceChangeCallback(nullptr, nullptr);
    // Two events in this order, the first for the loss and the second for the return. The
    // connection made after registering adds none.
    EXPECT_EQ(events, (std::vector<unsigned>{0x8004, 0x8000}));
}

TEST_F(DevRuntime, BadSlotsAndNullPointersAreHarmless) {
    ASSERT_TRUE(api().paConnectDev(0, -1, 0));
    uint64_t a = 0, b = 0, c = 0;
    const uint32_t* data = nullptr;
    int length = 0;
    uint8_t buffer[64];
    // One slot below the range, one just past it, one far outside, and one inside the range
    // without a device.
    for (int slot : {-1, 32, 1000, 5 /* not connected */}) {
        SCOPED_TRACE(slot);
        EXPECT_LT(api().paIsConnectDev(slot), 0);
        EXPECT_FALSE(api().paSetSampleRate(slot, 1000000));
        EXPECT_FALSE(api().paSelectProtocolOC(slot, 0x110041A, 1000000, 0, 0));
        EXPECT_FALSE(api().paGetInfo(slot, 1, &a));
        EXPECT_FALSE(api().paReadThread(slot, buffer, sizeof buffer, true, 0));
        EXPECT_LT(api().paReadThreadStatus(slot, &a), 0);
        EXPECT_FALSE(api().paReadThreadInfo(slot, &a, &b, &c));
        EXPECT_FALSE(api().laStop(slot));
        EXPECT_FALSE(api().paStop(slot));
        EXPECT_FALSE(api().paDisConnectDev(slot, 0));
        EXPECT_FALSE(api().laGetChActivity(slot, buffer, 128));
        EXPECT_EQ(api().paInitReadQueue(slot, 8, 32000), 0);
        EXPECT_LT(api().paReadQueueData(slot, &data, &length), 0);
        // A failed read must not leave a pointer that the caller could follow.
        EXPECT_EQ(data, nullptr);
        EXPECT_EQ(api().paCloseReadQueue(slot), 0);
        EXPECT_FALSE(api().paSendCmd(slot, 1, buffer, 16));
        EXPECT_FALSE(api().paSetDemoModel(slot, 131, 0));
        api().simTestSetSlotLost(slot, -1);
    }
    // Null pointers on a connected slot.
    EXPECT_FALSE(api().paGetInfo(0, VQLA_INFO_MODEL_CODE, nullptr));
    EXPECT_FALSE(api().paDevGetModelInfo(0, VQLA_INFO_MODEL_TEXT, nullptr, 0));
    EXPECT_FALSE(api().paReadThread(0, nullptr, 4096, true, 0));
    EXPECT_FALSE(api().paSendCmd(0, 1, nullptr, 16));
    EXPECT_FALSE(api().paWrite(0, nullptr, 16));
    EXPECT_FALSE(api().laGetChActivity(0, nullptr, 128));
    // The byte count is optional. Nothing has been started on this slot, so the answer is the idle
    // status and not an error.
    EXPECT_EQ(api().paReadThreadStatus(0, nullptr), VQLA_READ_IDLE);
    EXPECT_FALSE(api().paReadThreadInfo(0, nullptr, nullptr, nullptr));
    // The queue is opened first, so the failures below come from the null pointers and not from a
    // closed queue.
    ASSERT_EQ(api().paInitReadQueue(0, 8, 32000), 1);
    EXPECT_LT(api().paReadQueueData(0, nullptr, nullptr), 0);
    EXPECT_LT(api().paReadQueueData(0, &data, nullptr), 0);
    EXPECT_EQ(data, nullptr);
    EXPECT_LT(api().simTestCallLog(-1, nullptr, 0), 0);
    EXPECT_LT(api().simTestLastCommand(40, 1, nullptr, 0), 0);
}

TEST_F(DevRuntime, SetUpCallsAreLoggedPerSlot) {
    ASSERT_TRUE(api().paConnectDev(2, -1, 0));
    api().paSetWatchDog(2, 0);
    api().paSetSampleRate(2, 50000000);
    const uint8_t block[3] = {1, 2, 3};
    api().paSendCmd(2, 1, block, 3);
    // A call that fails because its slot is not connected must not turn up in the log of slot 2.
    api().paSetSampleRate(3, 1); // not connected: not logged anywhere
    char log[512] = {};
    // The return value is the length of the log without its terminator. The log holds one line per
    // call, with the arguments after the slot number.
    const int n = api().simTestCallLog(2, log, sizeof log);
    EXPECT_EQ(n, int(std::strlen(log)));
    EXPECT_STREQ(log, "paConnectDev -1,0\npaSetWatchDog 0\npaSetSampleRate 50000000\npaSendCmd 1,3\n");
    uint8_t back[8] = {};
    // Returns the length of the last block sent with this command, 3 bytes, although the buffer
    // has room for 8.
    EXPECT_EQ(api().simTestLastCommand(2, 1, back, sizeof back), 3);
    EXPECT_EQ(std::memcmp(back, block, 3), 0);
    // Seven characters and the terminator fit. The return value is still the full length, from
    // which a caller can tell that the text was cut.
    char small[8];
    EXPECT_EQ(api().simTestCallLog(2, small, sizeof small), n);
    EXPECT_STREQ(small, "paConne");
}

TEST_F(DevRuntime, DefaultSceneDecodesIntoItsBuses) {
    // 10 MS/s: one sample per 100 ns; 2 MiB of records hold the whole scene.
    constexpr uint32_t rate = 10000000;
    connectDemo(0, 0x110041A, rate);
    // Room for 524288 four-byte records. With the trigger at 50 percent, its position is the
    // middle of the buffer in bytes.
    std::vector<uint8_t> raw(2 << 20);
    ASSERT_TRUE(api().paReadThread(0, raw.data(), raw.size(), false, 50));
    const CaptureResult r = waitCapture(0);
    ASSERT_EQ(r.status, VQLA_READ_DONE);
    EXPECT_EQ(r.bytes, raw.size());
    EXPECT_EQ(r.start, 0u);
    EXPECT_EQ(r.end, raw.size());
    EXPECT_EQ(r.trigger, raw.size() / 2);
    // Statuses only move forward, ending in 4.
    for (size_t i = 1; i < r.statuses.size(); ++i)
        EXPECT_LT(r.statuses[i - 1], r.statuses[i]);

    const std::vector<Change> ch = decodeRecords(raw.data(), r.end, 4);
    ASSERT_GT(ch.size(), 4000u);
    EXPECT_EQ(ch.front().sample, 0u);
    // At 100 ns per sample, 2 ms are 20000 samples. The capture goes on past them, but the buses
    // are decoded over this first period alone.
    const uint64_t samples = 2000 * 10; // one 2 ms scene period

    // Counter on channels 8..15: +1 every microsecond (10 samples).
    for (const Change& c : ch) {
        if (c.sample >= samples)
            break;
        // The counter is the upper byte of the value and wraps after 256 steps: at sample 2560 it
        // is back at 0.
        EXPECT_EQ(c.value >> 8, (c.sample / 10) & 0xFF) << c.sample;
    }

    // UART on channel 2: 115200 baud 8N1.
    const std::vector<int> uart = levels(ch, 2, samples);
    std::string text;
    // About 86.8 samples. It stays a fraction, because rounding it would shift the sampling points
    // more with every bit.
    const double bit = double(rate) / 115200.0;
    for (uint64_t s = 1; s < samples; ++s) {
        // A falling edge while the line is idle is the start bit.
        if (uart[s - 1] == 1 && uart[s] == 0) {
            int byte = 0;
            // Samples the middle of each data bit, lowest bit first. Bit 0 lies 1.5 bit times,
            // about 130 samples, after the edge.
            for (int i = 0; i < 8; ++i)
                byte |= uart[uint64_t(double(s) + bit * (1.5 + i))] << i;
            text += char(byte);
            // Moves on to the middle of the stop bit, so that edges within this byte are not taken
            // for a new start bit while the next start edge is still ahead.
            s += uint64_t(bit * 9.5);
        }
    }
    EXPECT_EQ(text, "Hello, Strandix\r\n");

    // I2C on 0 (SCL) and 1 (SDA): bytes sampled on SCL rising edges after START.
    const std::vector<int> scl = levels(ch, 0, samples), sda = levels(ch, 1, samples);
    std::vector<int> bytes;
    // Stays at -1 until the first START, so clock edges before it are not counted.
    int bits = -1, value = 0;
    for (uint64_t s = 1; s < samples; ++s) {
        // SDA falling while SCL is high. It also restarts the count in the middle of a transfer,
        // which covers a repeated START.
        if (scl[s] && sda[s - 1] && !sda[s])
            bits = 0, value = 0; // START
        else if (bits >= 0 && !scl[s - 1] && scl[s]) {
            if (bits < 8)
                value = (value << 1) | sda[s];
            // The ninth clock is the acknowledge bit. It completes the byte, but its level is not
            // shifted in.
            if (++bits == 9)
                bytes.push_back(value), bits = 0, value = 0;
        }
    }
    // A write to 7-bit address 0x50 (0xA0) with three bytes, then a read from it (0xA1) with two.
    EXPECT_EQ(bytes, (std::vector<int>{0xA0, 0x00, 0x12, 0x34, 0xA1, 0x12, 0x34}));

    // SPI mode 0 on 3 (SCLK), 4 (MOSI), 6 (CS).
    const std::vector<int> sck = levels(ch, 3, samples), mosi = levels(ch, 4, samples),
                           cs = levels(ch, 6, samples);
    std::vector<int> spi;
    int n = 0, v = 0;
    // Data is taken on rising clock edges while chip select is low, highest bit first.
    for (uint64_t s = 1; s < samples; ++s)
        if (!cs[s] && !sck[s - 1] && sck[s]) {
            v = (v << 1) | mosi[s];
            if (++n == 8)
                spi.push_back(v), n = 0, v = 0;
        }
    EXPECT_EQ(spi, (std::vector<int>{0x9F, 0x00, 0x00, 0x00}));
}

TEST_F(DevRuntime, SixteenBitRowCarriesTheLowFourChannels) {
    // The same scene in the 32-bit row and in the 16-bit row of mode 201.
    std::vector<Change> wide, narrow;
    for (uint32_t mode : {0x110041Au, 201u}) {
        // Both passes use slot 0, and a slot that is still connected refuses a second connection.
        api().simTestReset();
        connectDemo(0, mode, 1000000);
        std::vector<uint8_t> raw(1 << 16);
        ASSERT_TRUE(api().paReadThread(0, raw.data(), raw.size(), true, 0));
        const CaptureResult r = waitCapture(0);
        ASSERT_EQ(r.status, VQLA_READ_DONE);
        EXPECT_EQ(r.trigger, 0u);
        // Mode 201 writes 2-byte records, the other mode 4-byte records.
        const int rb = mode == 201 ? 2 : 4;
        EXPECT_EQ(r.end % uint64_t(rb), 0u);
        std::vector<Change> c = decodeRecords(raw.data(), r.end, rb);
        if (mode == 201) {
            narrow = c;
        } else {
            // Clearing the upper channels leaves neighbours with equal values, for instance where
            // just the counter moved. The next loop merges them, as the narrow row never had them.
            for (Change& x : c)
                x.value &= 0xF;
            for (const Change& x : c)
                if (wide.empty() || wide.back().value != x.value)
                    wide.push_back(x);
        }
    }
    // The narrow capture holds fewer samples per byte; compare the span both cover.
    ASSERT_GT(narrow.size(), 50u);
    // Ends the comparison at the earlier of the two last changes, since beyond it one list has
    // nothing to compare.
    const uint64_t span = std::min(narrow.back().sample, wide.back().sample);
    std::vector<Change> a, b;
    for (const Change& x : wide)
        if (x.sample <= span)
            a.push_back(x);
    for (const Change& x : narrow)
        if (x.sample <= span)
            b.push_back(x);
    EXPECT_EQ(a, b);
}

TEST_F(DevRuntime, TriggerLandsOnARecordBoundaryAtThePercentage) {
    struct Case {
        bool freeRun;
        int percent;
        // The trigger is rounded to a record and kept within the data: 33 percent gives record
        // 330, byte 1320. Values from 100 up give the last record, 999, and negative ones record
        // 0.
        uint64_t expectedRecord; // of 1000 records
    } cases[] = {{true, 0, 0},     {false, 0, 0},     {false, 25, 250},  {false, 33, 330},
                 {false, 99, 990}, {false, 100, 999}, {false, 150, 999}, {false, -5, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        api().simTestReset();
        connectDemo(0, 0x110041A, 100000000);
        // Of the 4003 bytes, 1000 whole records use 4000, which is where the end must lie.
        std::vector<uint8_t> raw(4000 + 3); // a partial record at the end stays unused
        ASSERT_TRUE(api().paReadThread(0, raw.data(), raw.size(), c.freeRun, c.percent));
        const CaptureResult r = waitCapture(0);
        ASSERT_EQ(r.status, VQLA_READ_DONE);
        EXPECT_EQ(r.end, 4000u);
        EXPECT_EQ(r.trigger, c.expectedRecord * 4);
    }
}

// Value changes of scene.vcd sampled at `rate` up to sample `last`: sample k
// reads the scene at k / rate seconds, the scene repeating every 1000 ns.
std::vector<Change> expectedVcdChanges(uint64_t rate, uint64_t last) {
    // Works the scene out independently of the library, so that the resampled records can be
    // checked against it.
    std::vector<Change> e;
    for (uint64_t k = 0; k <= last; ++k) {
        // Stays in integers by scaling nanoseconds with the rate, so no rounding enters. At 100
        // MHz sample 25 gives 250 x rate, which selects 0xB. At 1.5 MHz sample 2 has already
        // wrapped and lies a third into the second period.
        const uint64_t pos = (k * 1000000000ull) % (1000 * rate); // in ns x rate
        const uint16_t v = pos >= 300 * rate ? 0xA : pos >= 250 * rate ? 0xB : pos >= 100 * rate ? 0x1 : 0x0;
        if (e.empty() || e.back().value != v)
            e.push_back({k, v});
    }
    return e;
}

TEST_F(DevRuntime, VcdSceneIsResampledAndRepeated) {
    // setenv copies the text, so the temporary byte array may go at the end of this statement.
    ScopedEnv env("VQ_SIM_SCENE", sxatest::fixturePath("devrt/scene.vcd").toUtf8().constData());
    // Whole samples per scene period, and not (1.5 and 1.234567 samples).
    for (uint32_t rate : {100000000u, 30000000u, 7000000u, 1500000u, 1234567u}) {
        SCOPED_TRACE(rate);
        api().simTestReset();
        connectDemo(0, 0x110041A, rate);
        std::vector<uint8_t> raw(4 * 400);
        ASSERT_TRUE(api().paReadThread(0, raw.data(), raw.size(), false, 10));
        const CaptureResult r = waitCapture(0);
        ASSERT_EQ(r.status, VQLA_READ_DONE);
        std::vector<Change> got = decodeRecords(raw.data(), r.end, 4);
        ASSERT_GT(got.size(), 100u);
        // The expected list ends at the last decoded change, because the number of samples that
        // 400 records cover depends on the rate.
        EXPECT_EQ(got, expectedVcdChanges(rate, got.back().sample));
    }
}

// Byte-exact records of small hand-made scenes.
TEST_F(DevRuntime, RecordBytesOfHandMadeScenes) {
    struct Case {
        const char* scene;
        uint32_t mode;
        uint32_t rate;
        int bytes;
        // Bytes in memory order. In the 16-bit row, ffdf is 0xDFFF, a time record of 8191 samples,
        // and 11c7 is 0xC711, one of 1809. Together they make the gap of 10000 that the 32-bit row
        // writes as a single record, 102700c0.
        const char* hex;
    } cases[] = {
        // value records: type 4 at bit 29, 12-bit delta at bit 16, values below
        {"devrt/scene.vcd", 0x110041A, 100000000, 20, "00000080 01000a80 0b000f80 0a000580 00004680"},
        // gaps over 4095 samples: a time record (type 6), then a value record with delta 0
        {"devrt/gap.vcd", 0x110041A, 1000000000, 20, "00000080 102700c0 01000080 102700c0 00000080"},
        // the 16-bit row: type at bit 13, 8-bit delta at bit 4, 13-bit time records
        {"devrt/gap.vcd", 201, 1000000000, 12, "0080 ffdf 11c7 0180 ffdf 11c7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hex);
        ScopedEnv env("VQ_SIM_SCENE", sxatest::fixturePath(c.scene).toUtf8().constData());
        api().simTestReset();
        connectDemo(0, c.mode, c.rate);
        // Exactly as large as the expected text, so the capture fills the buffer and no byte goes
        // unchecked.
        std::vector<uint8_t> raw(size_t(c.bytes));
        ASSERT_TRUE(api().paReadThread(0, raw.data(), raw.size(), true, 0));
        ASSERT_EQ(waitCapture(0).status, VQLA_READ_DONE);
        // Compares the raw bytes and not decoded changes, so a mistake shared by writer and
        // decoder cannot hide.
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(raw.data()), c.bytes).toHex(),
                  sxatest::hexBytes(c.hex).toHex());
    }
}

TEST_F(DevRuntime, ChannelMaskClearsChannels) {
    ScopedEnv env("VQ_SIM_SCENE", sxatest::fixturePath("devrt/scene.vcd").toUtf8().constData());
    connectDemo(0, 0x110041A, 100000000);
    // Keeps channel 1 alone. The scene's values 0, 1, B, A then read as 0, 0, 2, 2, so the changes
    // at samples 10 and 30 disappear, and those at 25 and 100 remain.
    ASSERT_TRUE(api().paSetChMask(0, 0x2)); // data only
    std::vector<uint8_t> raw(4 * 8);
    ASSERT_TRUE(api().paReadThread(0, raw.data(), raw.size(), true, 0));
    const CaptureResult r = waitCapture(0);
    ASSERT_EQ(r.status, VQLA_READ_DONE);
    const std::vector<Change> got = decodeRecords(raw.data(), r.end, 4);
    ASSERT_GE(got.size(), 3u);
    EXPECT_EQ(got[0], (Change{0, 0}));
    EXPECT_EQ(got[1], (Change{25, 2}));
    EXPECT_EQ(got[2], (Change{100, 0}));
}

TEST_F(DevRuntime, MalformedVcdFailsTheCaptureCleanly) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        const char* name;
        const char* text;
    } cases[] = {
        {"no definitions end", "$var wire 1 ! a $end\n#0\n1!\n"},
        {"unknown signal", "$var wire 1 ! a $end $enddefinitions $end\n#0\n1?\n"},
        {"time backwards", "$var wire 1 ! a $end $enddefinitions $end\n#10\n1!\n#5\n0!\n"},
        {"bad time", "$var wire 1 ! a $end $enddefinitions $end\n#1x\n1!\n"},
        {"bad timescale", "$timescale 3 ns $end $var wire 1 ! a $end $enddefinitions $end\n#0\n1!\n"},
        {"truncated var", "$var wire 1 ! a"},
        {"no signals", "$enddefinitions $end\n#0\n"},
        {"garbage", "\x01\x02\xff binary"},
        {"empty", ""},
    };
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.filePath(QString::number(k++) + ".vcd").toStdString();
        // The temporary stream closes the file at the end of this statement, so the text is on
        // disk before the capture opens it.
        std::ofstream(path) << c.text;
        ScopedEnv env("VQ_SIM_SCENE", path.c_str());
        api().simTestReset();
        connectDemo(0, 0x110041A, 1000000);
        // The 64 bytes past the announced 4096 and the fill pattern show any write, inside the
        // buffer or behind it.
        std::vector<uint8_t> raw(4096 + 64, 0xCD);
        // Starting succeeds even with a broken scene. The failure shows later, in the status.
        ASSERT_TRUE(api().paReadThread(0, raw.data(), 4096, false, 50));
        const CaptureResult r = waitCapture(0);
        EXPECT_EQ(r.status, VQLA_READ_STOPPED);
        EXPECT_EQ(r.bytes, 0u);
        EXPECT_EQ(r.start, r.end); // an empty ring: nothing to convert
        EXPECT_NE(r.start, 0u);
        // The pattern must survive in the whole buffer: a failed capture delivers no data at all.
        EXPECT_EQ(std::count(raw.begin(), raw.end(), 0xCD), long(raw.size()));
    }
    // A file that does not exist ends the same way as a malformed one: the start succeeds and the
    // status becomes stopped.
    ScopedEnv missing("VQ_SIM_SCENE", dir.filePath("missing.vcd").toUtf8().constData());
    api().simTestReset();
    connectDemo(0, 0x110041A, 1000000);
    std::vector<uint8_t> raw(4096);
    ASSERT_TRUE(api().paReadThread(0, raw.data(), raw.size(), true, 0));
    EXPECT_EQ(waitCapture(0).status, VQLA_READ_STOPPED);
}

TEST_F(DevRuntime, PacedCaptureShowsProgressAndStopsEarly) {
    // With the variable absent the capture runs at a limited pace, which leaves time to observe it
    // and to stop it.
    ScopedEnv slow("VQ_SIM_FAST", nullptr);
    struct Case {
        const char* how;
    } cases[] = {{"laStop"}, {"paStop"}, {"status poll without output"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        api().simTestReset();
        connectDemo(0, 0x110041A, 200000000);
        // 32 MiB with the trigger at half, so the phase before the trigger lasts for 16 MiB of
        // records.
        std::vector<uint8_t> raw(32 << 20);
        ASSERT_TRUE(api().paReadThread(0, raw.data(), raw.size(), false, 50));
        // The first records show; the paced capture is then still before its
        // trigger, far from done.
        uint64_t bytes = 0;
        int status = VQLA_READ_PRE_TRIGGER;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Waits for the first bytes. The loop also ends if the status leaves the phase before the
        // trigger, and the deadline keeps a stuck capture from hanging the test.
        while (bytes == 0 && status == VQLA_READ_PRE_TRIGGER && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            status = api().paReadThreadStatus(0, &bytes);
        }
        EXPECT_EQ(status, VQLA_READ_PRE_TRIGGER);
        EXPECT_GT(bytes, 0u);
        EXPECT_LT(bytes, raw.size() / 2);
        // The third way is a status poll with a null byte pointer. That poll still returns the
        // running status; the stop shows in the polls that follow.
        if (std::string(c.how) == "laStop")
            EXPECT_TRUE(api().laStop(0));
        else if (std::string(c.how) == "paStop")
            EXPECT_TRUE(api().paStop(0));
        else
            EXPECT_EQ(api().paReadThreadStatus(0, nullptr), VQLA_READ_PRE_TRIGGER);
        const CaptureResult r = waitCapture(0, std::chrono::milliseconds(2000));
        EXPECT_EQ(r.status, VQLA_READ_STOPPED);
        EXPECT_LT(r.end, raw.size() / 2);
        // A stop falls on a record boundary, so no half-written record is left for the reader.
        EXPECT_EQ(r.end % 4, 0u);
        EXPECT_EQ(r.bytes, r.end);
        EXPECT_EQ(r.trigger, raw.size() / 2); // never reached: the reader finds no trigger
        // A stop after the end changes nothing.
        EXPECT_TRUE(api().paStop(0));
        uint64_t end2 = 0;
        // Null skips a value, so this asks for the end position alone.
        api().paReadThreadInfo(0, nullptr, &end2, nullptr);
        EXPECT_EQ(end2, r.end);
    }
}

TEST_F(DevRuntime, ReadQueueHandsOutTheWordFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath("words.bin").toStdString();
    // 5000 words are 20000 bytes. In chunks of up to 8192 bytes they need at least three reads, so
    // joining the chunks is tested too.
    std::vector<uint32_t> words(5000);
    for (size_t i = 0; i < words.size(); ++i)
        words[i] = 0x80000000u | uint32_t(i * 7);
    {
        std::ofstream f(path, std::ios::binary);
        for (uint32_t w : words) {
            // Written byte by byte, lowest first, so the file is the same on any host.
            const char b[4] = {char(w), char(w >> 8), char(w >> 16), char(w >> 24)};
            f.write(b, 4);
        }
        f.write("\x01\x02\x03", 3); // a partial word at the end is dropped
    }
    ScopedEnv env("VQ_SIM_WORDS", path.c_str());
    ASSERT_TRUE(api().paConnectDev(0, -1, 0));
    ASSERT_TRUE(api().paSelectProtocol(0, 100));
    ASSERT_EQ(api().paInitReadQueue(0, 8, 32000), 1);

    std::vector<uint32_t> got;
    int length = 8192;
    for (;;) {
        const uint32_t* data = nullptr;
        const int n = api().paReadQueueData(0, &data, &length);
        // A null pointer marks the end of the stream, with length and return value both 0.
        if (!data) {
            EXPECT_EQ(n, 0);
            EXPECT_EQ(length, 0);
            break;
        }
        EXPECT_EQ(n, length);
        EXPECT_LE(length, 8192);
        EXPECT_EQ(length % 4, 0);
        // Lengths are in bytes, the pointer counts words. The words are copied out before the next
        // read.
        got.insert(got.end(), data, data + length / 4);
    }
    EXPECT_EQ(got, words);
    EXPECT_EQ(api().paCloseReadQueue(0), 1);

    // Pause holds the stream; paStop ends it after the chunk in flight.
    ASSERT_EQ(api().paInitReadQueue(0, 8, 32000), 1);
    const uint32_t* data = nullptr;
    EXPECT_EQ(api().paPauseReadQueue(0, 1), 1);
    api().paReadQueueData(0, &data, &length);
    // The data is not lost while paused: after the pause is lifted, the stream begins with the
    // first word.
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(api().paPauseReadQueue(0, 0), 1);
    api().paReadQueueData(0, &data, &length);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data[0], words[0]);
    EXPECT_TRUE(api().paStop(0));
    EXPECT_TRUE(api().paStop(0)); // a second stop gives no further chunk
    api().paReadQueueData(0, &data, &length);
    ASSERT_NE(data, nullptr);
    // The first chunk held 8192 bytes, which is 2048 words, so the chunk in flight starts at word
    // 2048.
    EXPECT_EQ(data[0], words[2048]);
    api().paReadQueueData(0, &data, &length);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(api().paCloseReadQueue(0), 1);
    // The queue is already closed, so the second call reports that there was nothing to close.
    EXPECT_EQ(api().paCloseReadQueue(0), 0);
}

TEST_F(DevRuntime, ReadQueueWithoutSourceStaysEmpty) {
    ScopedEnv env("VQ_SIM_WORDS", nullptr);
    // No protocol selected: no generator feeds the queue.
    ASSERT_TRUE(api().paConnectDev(0, -1, 0));
    ASSERT_EQ(api().paInitReadQueue(0, 8, 32000), 1);
    // Points at something other than null, so the null expected below must have been written by
    // the call.
    const uint32_t* data = reinterpret_cast<const uint32_t*>(&env);
    int length = 8192;
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(api().paReadQueueData(0, &data, &length), 0);
    const auto waited = std::chrono::steady_clock::now() - t0;
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(length, 0);
    // The short wait inside the call keeps a reader that polls an empty queue from spinning.
    EXPECT_GE(waited, std::chrono::milliseconds(2)); // a real queue waits a little
}

TEST_F(DevRuntime, DetectionSetUpGivesSceneWordsAt200MHz) {
    ScopedEnv env("VQ_SIM_WORDS", nullptr);
    ASSERT_TRUE(api().paConnectDev(0, -1, 0));
    ASSERT_TRUE(api().paSetChMask(0, 1u << 2)); // the UART line
    // The panel's block, laid out by hand.
    uint8_t block[256] = {};
    block[11] = 0x80;
    block[20] = 1;
    std::memset(block + 52, 0xFF, 64);
    block[118] = block[122] = 1;
    // The same channel bit as in the mask set above.
    block[192] = 1u << 2;
    ASSERT_TRUE(api().paSendCmd(0, 1, block, sizeof block));
    ASSERT_EQ(api().paInitReadQueue(0, 2, 16), 1);
    const uint32_t* data = nullptr;
    int length = 0;
    // The length starts at 0 and is filled in by the call; it is not a limit set by the caller.
    ASSERT_GT(api().paReadQueueData(0, &data, &length), 1024);
    ASSERT_NE(data, nullptr);
    // Edges of channel 2 within a line lie on whole 115200-baud bits (1736.1
    // samples at 5 ns); the scene's repeat comes between lines.
    uint64_t t = 0, lastEdge = 0;
    int level = -1, edges = 0;
    for (int i = 0; i < length / 4; ++i) {
        const uint32_t w = data[i];
        ASSERT_EQ(w >> 28, 0x8u) << i; // protocol-word kind, flag clear
        // Channels outside the mask must read as 0 in each word.
        ASSERT_EQ(w & ~(1u << 2) & 0xFFFF, 0u);
        // Each word carries the distance from the previous one in 12 bits, so the sum is the
        // position in samples of 5 ns.
        t += (w >> 16) & 0xFFF;
        const int l = (w >> 2) & 1;
        // The level is -1 before the first word, which sets the starting level without counting as
        // an edge.
        if (level >= 0 && l != level) {
            // The first edge has no predecessor to measure from, so checking starts with the
            // second.
            if (edges++ > 0) {
                const double bits = double(t - lastEdge) / (200e6 / 115200.0);
                if (bits < 20) { // within a line
                    // The tolerance of 0.01 bit is about 17 samples, which leaves room for
                    // rounding to whole samples.
                    EXPECT_NEAR(bits, std::round(bits), 0.01) << t;
                }
            }
            lastEdge = t;
        }
        level = l;
    }
    // Makes sure that the loop really measured edges and did not pass on a line that never moved.
    EXPECT_GT(edges, 20);
    api().paStop(0);
    EXPECT_EQ(api().paCloseReadQueue(0), 1);
}

TEST_F(DevRuntime, ChannelActivityOfTheScene) {
    ASSERT_TRUE(api().paConnectDev(0, -1, 0));
    uint8_t act[32];
    // The fill pattern has no pair equal to 0, so the zeros expected for the upper channels must
    // come from the call.
    std::memset(act, 0xEE, sizeof act);
    ASSERT_TRUE(api().laGetChActivity(0, act, 128));
    // Two bits per channel, four channels per byte, lowest channel first: channel 15 is in bits 6
    // and 7 of byte 3. The 128 channels fill the 32 bytes exactly.
    auto pair = [&](int ch) { return (act[ch / 4] >> ((ch % 4) * 2)) & 3; };
    for (int ch : {0, 1, 2, 3, 4, 5, 6, 7, 8, 15})
        EXPECT_EQ(pair(ch), 3) << ch; // toggles: activity at zero and at one
    // The scene drives channels 0 to 15, so the rest must show no activity.
    for (int ch = 16; ch < 128; ++ch)
        EXPECT_EQ(pair(ch), 0) << ch;
}

} // namespace

// The simulated instrument behind the device runtime exports: device table,
// connection slots, LA read threads and PA read queues.
#include "VqLARun.h"

#include "InstrumentModels.h"

#include "PaWordGenerators.h"
#include "SceneTrigger.h"
#include "SimScene.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace vqsim;

namespace {

// ---- models and protocol lists ----

// Offered as demo models: at least one of every model family.
const int kDemoModels[] = {131, 111, 201, 221, 271, 281, 302, 312, 402, 404};
constexpr int kDefaultDemoModel = 131;
constexpr int kRealModel = 131;

const InstrumentModel* findModel(int code) {
    return findInstrumentModel(code);
}

int familyOf(int code) {
    if (code >= 400)
        return 4;
    if (code >= 300)
        return 3;
    if (code >= 270)
        return 2;
    if (code >= 200)
        return 1;
    return 0;
}

struct Protocol {
    uint32_t code;
    const char* name;
};

const Protocol kProtocols[] = {
    {100, "I2C"},  {101, "SPI"},     {102, "UART"},     {103, "MDIO"},   {104, "CAN"},
    {110, "LIN"},  {111, "USB 1.1"}, {112, "PROFIBUS"}, {113, "I2S"},    {115, "BiSS-C"},
    {116, "PWM"},  {117, "Modbus"},  {118, "SMBus"},    {119, "PMBus"},  {121, "HID over I2C"},
    {122, "DALI"}, {124, "USB PD"},  {125, "I3C"},      {126, "DP AUX"}, {0x1100514, "10BASE-T1S"},
};

const Protocol kTriggerCodes[] = {
    {100, "I2C"},        {101, "SPI"},
    {102, "UART"},       {103, "MDIO"},
    {104, "CAN"},        {110, "LIN"},
    {111, "USB 1.1"},    {112, "PROFIBUS"},
    {113, "I2S"},        {115, "BiSS-C"},
    {117, "Modbus"},     {118, "SMBus"},
    {119, "PMBus"},      {121, "HID over I2C"},
    {122, "DALI"},       {124, "USB PD"},
    {125, "I3C"},        {126, "DP AUX"},
    {0x11003E8, "SENT"}, {0x1100514, "10BASE-T1S"},
    {0x1100578, "MCTP"}, {0x11005AA, "MCTP I3C"},
};

// Modes the instrument knows besides its protocol lists: plain LA, the record
// rows 200/201, LTPI, the MCTP variants and the two MPHY modes.
bool knownCode(uint32_t code) {
    for (const Protocol& p : kProtocols)
        if (p.code == code)
            return true;
    for (const Protocol& p : kTriggerCodes)
        if (p.code == code)
            return true;
    switch (code) {
    case 0x110041A:
    case 200:
    case 201:
    case 0x110060E:
    case 2000:
    case 0x210044C:
        return true;
    default:
        return false;
    }
}

// Family-3 instruments receive codes 100..1299 raised by 1000.
uint32_t canonicalCode(int model, uint32_t code) {
    if (familyOf(model) == 3 && code >= 1100 && code <= 2299 && code != 2000)
        return code - 1000;
    return code;
}

bool envFlag(const char* name) {
    const char* v = std::getenv(name);
    return v && *v && std::strcmp(v, "0") != 0;
}

std::string envText(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// ---- device table ----

struct Capture {
    std::thread thread;
    std::atomic<int> status{VQLA_READ_PRE_TRIGGER};
    std::atomic<uint64_t> bytes{0};
    std::atomic<uint64_t> start{0}, end{0}, trigger{0};
    std::atomic<bool> stop{false};
    ~Capture() {
        stop = true;
        if (thread.joinable())
            thread.join();
    }
};

struct Queue {
    std::mutex mutex;
    PaGenContext context;
    const PaWordGenerator* generator = nullptr;
    void* state = nullptr;
    std::vector<uint32_t> words; // from VQ_SIM_WORDS
    size_t pos = 0;
    bool fromFile = false;
    std::unique_ptr<RecordWriter> detection; // data-rate detection words
    std::vector<uint32_t> chunk;
    bool paused = false, stopped = false, ended = false;
    // After paStop a word-file queue still hands out the chunk already in
    // flight, as the instrument's queue drains after a stop.
    int tailChunks = 0;
    ~Queue() {
        if (generator && state)
            generator->destroy(state);
    }
};

struct Slot {
    bool connected = false;
    int index = 0; // real enumeration index, or -1 for a demo device
    int model = 0;
    int lostCode = 0;
    uint32_t protocol = 0x110041A;
    uint32_t laMode = 0x110041A;
    uint32_t rate = 200000000;
    uint32_t channelMask = 0xFFFFFFFFu;
    uint32_t passCount = 0;
    bool externalTrigger = false;
    bool dedicatedPort = false; // the protocol port, which no scene drives
    bool paLAMode = false;      // PA words carry the channel levels
    std::vector<std::string> log;
    std::map<int, std::vector<uint8_t>> lastCommand; // kind -> bytes; -1 paWrite
    std::unique_ptr<Capture> capture;
    std::shared_ptr<Queue> queue;
};

struct Runtime {
    std::mutex mutex;
    Slot slots[VQLA_SLOT_COUNT];
    bool viewerMode = false;
    // Test aids: model codes of real instruments (index -> code), the demo
    // list in place of the built-in one, instruments another program holds.
    std::map<int, int> realModels;
    std::vector<int> demoModels;
    std::vector<int> usedElsewhere;
    VqDeviceChangeCallback callback = nullptr;
    void* callbackContext = nullptr;
    ~Runtime() {
        for (Slot& s : slots)
            endCapture(s);
    }
    static void endCapture(Slot& s) {
        if (s.capture) {
            s.capture->stop = true;
            if (s.capture->thread.joinable())
                s.capture->thread.join();
        }
    }
};

Runtime& rt() {
    static Runtime r;
    return r;
}

int realDeviceCount() {
    const char* v = std::getenv("VQ_SIM_REAL_DEVICES");
    if (!v)
        return 0;
    const int n = std::atoi(v);
    return std::max(0, std::min(n, 64));
}

// What an instrument tells about itself.
struct DeviceDesc {
    int model;
    bool demo;
    int index;
};

int realModelOf(int index) {
    const auto it = rt().realModels.find(index);
    return it == rt().realModels.end() ? kRealModel : it->second;
}

// The demo model at list position i; 0 past the end.
int demoModelAt(int i) {
    const std::vector<int>& own = rt().demoModels;
    if (!own.empty())
        return i >= 0 && size_t(i) < own.size() ? own[size_t(i)] : 0;
    const int n = int(sizeof kDemoModels / sizeof *kDemoModels);
    return i >= 0 && i < n ? kDemoModels[i] : 0;
}

bool realIndexValid(int index) {
    return index >= 0 && index < realDeviceCount() && !rt().viewerMode;
}

void serialOf(int index, char* out, size_t size) {
    std::snprintf(out, size, "VQSIM%04d", index + 1);
}

void copyText(void* out, size_t size, const char* text) {
    char* o = static_cast<char*>(out);
    std::strncpy(o, text, size - 1);
    o[size - 1] = 0;
}

bool fillList(const Protocol* list, size_t count, int id, void* out) {
    int32_t* p = static_cast<int32_t*>(out);
    if (id == 1 || id == 16 || id == 20) {
        *p = int32_t(count);
        return true;
    }
    const int32_t i = p[0];
    if (i < 0 || size_t(i) >= count)
        return false;
    DEVICE_PROTOCOL_ENTRY* e = static_cast<DEVICE_PROTOCOL_ENTRY*>(out);
    std::memset(e->name, 0, sizeof e->name);
    copyText(e->name, sizeof e->name, list[i].name);
    e->code = int32_t(list[i].code);
    return true;
}

bool deviceInfo(const DeviceDesc& d, int id, void* out) {
    if (!out)
        return false;
    const InstrumentModel* m = findModel(d.model);
    const int family = familyOf(d.model);
    int32_t* v = static_cast<int32_t*>(out);
    static const int kMemoryMiB[] = {2048, 4000, 4000, 1024, 4000};
    static const int kMaxRate100MHz[] = {10, 20, 20, 10, 50};
    switch (id) {
    case 1:
    case 2:
    case 16:
    case 17:
        return fillList(kProtocols, sizeof kProtocols / sizeof *kProtocols, id, out);
    case 20:
    case 21:
        return fillList(kTriggerCodes, sizeof kTriggerCodes / sizeof *kTriggerCodes, id, out);
    case 3:
        copyText(out, 16, m ? m->name : "Unknown");
        return true;
    case 4:
        if (d.demo)
            copyText(out, 32, "");
        else
            serialOf(d.index, static_cast<char*>(out), 32);
        return true;
    case 5:
        *v = d.demo ? 0 : 3;
        return true;
    case 6:
        *v = 1;
        return true;
    case 7:
        *v = 16;
        return true;
    case 8:
        *v = kMemoryMiB[family];
        return true;
    case 9:
        *v = kMaxRate100MHz[family];
        return true;
    case 10: {
        const int mhz = *v;
        *v = mhz <= 1000 ? 16 : mhz <= 2000 ? 8 : 4;
        return true;
    }
    case 13:
        *v = 7;
        return true;
    case 18:
        *v = d.model;
        return true;
    case 25:
        *v = 0;
        return true;
    case 26:
        // Every third simulated instrument cannot be stacked.
        *v = (!d.demo && d.index % 3 != 2) ? 1 : 0;
        return true;
    default:
        return false;
    }
}

Slot* liveSlot(int slot) {
    if (slot < 0 || slot >= VQLA_SLOT_COUNT)
        return nullptr;
    Slot& s = rt().slots[slot];
    return (s.connected && s.lostCode == 0) ? &s : nullptr;
}

void logCall(Slot& s, const char* name, std::initializer_list<long long> args) {
    std::string line = name;
    const char* sep = " ";
    for (long long a : args) {
        line += sep + std::to_string(a);
        sep = ",";
    }
    if (s.log.size() < 100000)
        s.log.push_back(line);
}

// A set-up call: checks and logs under the lock, then applies.
template <class F>
bool setupCall(int slot, const char* name, std::initializer_list<long long> args, F apply) {
    std::lock_guard<std::mutex> lock(rt().mutex);
    Slot* s = liveSlot(slot);
    if (!s)
        return false;
    logCall(*s, name, args);
    return apply(*s);
}

bool plainSetup(int slot, const char* name, std::initializer_list<long long> args) {
    return setupCall(slot, name, args, [](Slot&) { return true; });
}

void raiseDeviceChange(unsigned event) {
    VqDeviceChangeCallback cb;
    void* ctx;
    {
        std::lock_guard<std::mutex> lock(rt().mutex);
        cb = rt().callback;
        ctx = rt().callbackContext;
    }
    if (cb)
        cb(event, 5u, ctx);
}

void stopStream(Slot& s) {
    if (auto q = s.queue) {
        std::lock_guard<std::mutex> lock(q->mutex);
        if (!q->stopped && q->fromFile)
            q->tailChunks = 1;
        q->stopped = true;
    }
}

// ---- LA read thread ----

struct CaptureParams {
    uint8_t* buffer;
    uint64_t size;
    bool freeRun;
    int percent;
    RecordFormat format;
    uint64_t rate;
    uint16_t mask;
    bool fast;
    std::string scenePath;
    std::shared_ptr<SceneTrigger> trigger; // null: trigger at the asked position
};

// Sleeps until `until`, waking early on a stop request.
void pace(Capture* c, std::chrono::steady_clock::time_point until) {
    while (!c->stop && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

// A capture whose trigger the trigger unit finds: the records are written
// one by one, each change shown to the unit before it is written, so that a
// trigger inside a stretch of unchanged channels gets a record of its own.
// The unit counts conditions once the pre-trigger memory is full; one that
// never holds leaves the capture waiting until it is stopped.
void runTriggerUnit(Capture* c, const CaptureParams& p, RecordWriter& writer, uint64_t total,
                    uint64_t trigRecord, double fillSeconds, double waitSeconds,
                    std::chrono::steady_clock::time_point t0) {
    const uint64_t rb = uint64_t(p.format.recordBytes);
    auto at = [&](double s) { return t0 + std::chrono::microseconds(int64_t(s * 1e6)); };
    SceneTrigger& unit = *p.trigger;
    uint64_t written = 0;
    bool armed = false, triggered = false, fed = false, atChange = false, atCut = false;
    if (trigRecord == 0) {
        armed = true;
        unit.arm();
    }
    // The channels as the capture starts: the first record carries them.
    uint64_t first = 0;
    const bool atStart = unit.feed(0, writer.value(), &first);
    while (written < total && !c->stop) {
        if (!triggered && !atStart) {
            if (!armed && written >= trigRecord) {
                c->status = VQLA_READ_WAIT_TRIGGER;
                if (!p.fast)
                    pace(c, at(fillSeconds * double(written) / double(total) + waitSeconds));
                if (c->stop)
                    break;
                armed = true;
                unit.arm();
            }
            if (!fed) {
                const uint64_t next = writer.nextChangeSample();
                uint64_t hit = 0;
                if (next != UINT64_MAX) {
                    fed = true;
                    if (unit.feed(next, writer.nextChangeValue(), &hit)) {
                        atCut = hit < next;
                        atChange = !atCut;
                        if (atCut)
                            writer.cutAt(hit);
                    }
                }
            }
        }
        const size_t n = triggered ? writer.fill(p.buffer + written * rb,
                                                 size_t(std::min<uint64_t>(total - written, 1 << 16)))
                                   : writer.fill(p.buffer + written * rb, 1);
        if (n == 0)
            break;
        if (!triggered) {
            if ((atCut && writer.cutWritten()) || (atStart && written == 0) ||
                (atChange && !writer.changePending())) {
                c->trigger = written * rb;
                triggered = true;
                c->status = VQLA_READ_POST_TRIGGER;
            } else if (atCut && !writer.changePending()) {
                // The cut fell on no record of its own: the change carries it.
                c->trigger = written * rb;
                triggered = true;
                c->status = VQLA_READ_POST_TRIGGER;
            }
            if (!writer.changePending())
                fed = false;
        }
        written += n;
        c->end = written * rb;
        c->bytes = written * rb;
        if (!p.fast && (triggered || (written & 0xFFFF) == 0))
            pace(c, at(fillSeconds * double(written) / double(total) + (triggered ? waitSeconds : 0.0)));
    }
    c->end = written * rb;
    c->bytes = written * rb;
    if (!triggered) {
        // Like the instrument: it waits for its trigger until it is stopped,
        // and then has none (an offset past the records written).
        c->trigger = c->end.load();
        while (!c->stop)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        c->status = VQLA_READ_STOPPED;
        return;
    }
    c->status = written < total ? VQLA_READ_STOPPED : VQLA_READ_DONE;
}

void runCapture(Capture* c, CaptureParams p) {
    using clock = std::chrono::steady_clock;
    const uint64_t rb = uint64_t(p.format.recordBytes);
    Scene vcd;
    const Scene* scene = &defaultScene();
    if (!p.scenePath.empty()) {
        std::string error;
        if (!loadVcdScene(p.scenePath, &vcd, &error)) {
            std::fprintf(stderr, "VQ_SIM_SCENE %s: %s\n", p.scenePath.c_str(), error.c_str());
            // Nothing written; start = end marks an empty ring for the reader.
            c->start = rb;
            c->end = rb;
            c->trigger = rb;
            c->status = VQLA_READ_STOPPED;
            return;
        }
        scene = &vcd;
    }
    const uint64_t total = p.size / rb;
    uint64_t trigRecord = p.freeRun ? 0 : total * uint64_t(std::clamp(p.percent, 0, 100)) / 100;
    if (total > 0 && trigRecord >= total)
        trigRecord = total - 1;
    c->trigger = trigRecord * rb;
    // The trigger unit reads channels 16..31 too, which no record carries.
    RecordWriter writer(*scene, p.format, p.rate, p.mask, 64 * total + 1000000, false,
                        p.trigger ? 0xFFFF0000u : 0u);

    const double seconds = p.fast ? 0.0 : std::clamp(double(p.size) / 40e6, 0.3, 3.0);
    const double waitSeconds = (p.fast || p.freeRun) ? 0.0 : 0.15 * seconds;
    const double fillSeconds = seconds - waitSeconds;
    const auto t0 = clock::now();
    auto at = [&](double s) { return t0 + std::chrono::microseconds(int64_t(s * 1e6)); };

    c->status = trigRecord > 0 ? VQLA_READ_PRE_TRIGGER : VQLA_READ_WAIT_TRIGGER;
    if (p.trigger && !p.freeRun)
        return runTriggerUnit(c, p, writer, total, trigRecord, fillSeconds, waitSeconds, t0);
    uint64_t written = 0;
    bool triggered = false;
    while (written < total && !c->stop) {
        if (!triggered && written == trigRecord) {
            if (!p.freeRun) {
                c->status = VQLA_READ_WAIT_TRIGGER;
                pace(c, at(fillSeconds * double(written) / double(total) + waitSeconds));
                if (c->stop)
                    break;
            }
            triggered = true;
            c->status = VQLA_READ_POST_TRIGGER;
        }
        uint64_t chunk = std::min<uint64_t>(total - written, 1 << 16);
        if (!triggered)
            chunk = std::min(chunk, trigRecord - written);
        written += writer.fill(p.buffer + written * rb, size_t(chunk));
        c->end = written * rb;
        c->bytes = written * rb;
        if (!p.fast)
            pace(c, at(fillSeconds * double(written) / double(total) + (triggered ? waitSeconds : 0.0)));
    }
    c->end = written * rb;
    c->bytes = written * rb;
    c->status = written < total ? VQLA_READ_STOPPED : VQLA_READ_DONE;
}

} // namespace

extern "C" {

// ---- session ----

void paViewerMode(bool demo) {
    std::lock_guard<std::mutex> lock(rt().mutex);
    rt().viewerMode = demo;
}
bool paInit(void) {
    return true;
}
bool paInitExt(void* mainWindow) {
    return true;
}
void paClose(void) {
    std::lock_guard<std::mutex> lock(rt().mutex);
    for (Slot& s : rt().slots) {
        Runtime::endCapture(s);
        s.capture.reset();
        s.queue.reset();
        s.connected = false;
        s.lostCode = 0;
    }
}
int Init(int option) {
    return 1;
}
void Close(void) {
    paClose();
}
void paEnableDL_FW(bool on) {}
void SetLang(int language) {}

// ---- discovery ----

int paDevQueryCnt(void) {
    std::lock_guard<std::mutex> lock(rt().mutex);
    return rt().viewerMode ? 0 : realDeviceCount();
}
int paDevQueryCntReChk(void) {
    return 0;
}
int paDevQueryID(int index, void* out) {
    return 0;
}

bool paDevGetModelInfo(int index, int id, void* out, unsigned int family) {
    std::lock_guard<std::mutex> lock(rt().mutex);
    if (index >= 0) {
        if (!realIndexValid(index))
            return false;
        return deviceInfo({realModelOf(index), false, index}, id, out);
    }
    if (!findModel(-index))
        return false;
    return deviceInfo({-index, true, index}, id, out);
}

int paQueryDemoModel(int i, void* out, unsigned int family) {
    std::lock_guard<std::mutex> lock(rt().mutex);
    const int code = demoModelAt(i);
    if (code == 0)
        return 0;
    if (out) {
        const InstrumentModel* m = findModel(code);
        copyText(out, 16, m ? m->name : "Unknown");
    }
    return code;
}

bool paIsDevUsed(int index) {
    std::lock_guard<std::mutex> lock(rt().mutex);
    if (index < 0)
        return false;
    for (const Slot& s : rt().slots)
        if (s.connected && s.index == index)
            return true;
    const std::vector<int>& other = rt().usedElsewhere;
    return std::find(other.begin(), other.end(), index) != other.end();
}

// ---- connection ----

bool paConnectDev(int slot, int index, unsigned int family) {
    std::lock_guard<std::mutex> lock(rt().mutex);
    if (slot < 0 || slot >= VQLA_SLOT_COUNT)
        return false;
    Slot& s = rt().slots[slot];
    if (s.connected)
        return false;
    int model;
    if (index >= 0) {
        // One instrument may sit in several slots: every page of the program
        // keeps its own connection to the instrument it uses.
        if (!realIndexValid(index))
            return false;
        model = realModelOf(index);
    } else {
        model = findModel(-index) ? -index : kDefaultDemoModel;
        index = -1;
    }
    s.capture.reset();
    s.queue.reset();
    s.connected = true;
    s.index = index;
    s.model = model;
    s.lostCode = 0;
    s.protocol = s.laMode = 0x110041A;
    s.rate = 200000000;
    s.channelMask = 0xFFFFFFFFu;
    s.paLAMode = false;
    logCall(s, "paConnectDev", {index, (long long)family});
    return true;
}

bool paConnectDevLA(int slot, int index, unsigned int family) {
    return false;
}

bool paSetDemoModel(int slot, int model, unsigned int family) {
    return setupCall(slot, "paSetDemoModel", {model, (long long)family}, [&](Slot& s) {
        if (s.index >= 0 || model <= 0 || !findModel(model))
            return false;
        s.model = model;
        return true;
    });
}

bool paDisConnectDev(int slot, int flag) {
    std::lock_guard<std::mutex> lock(rt().mutex);
    if (slot < 0 || slot >= VQLA_SLOT_COUNT || !rt().slots[slot].connected)
        return false;
    Slot& s = rt().slots[slot];
    Runtime::endCapture(s);
    s.capture.reset();
    stopStream(s);
    s.queue.reset();
    s.connected = false;
    s.lostCode = 0;
    logCall(s, "paDisConnectDev", {flag});
    return true;
}

int paIsConnectDev(int slot) {
    std::lock_guard<std::mutex> lock(rt().mutex);
    if (slot < 0 || slot >= VQLA_SLOT_COUNT || !rt().slots[slot].connected)
        return -1;
    const Slot& s = rt().slots[slot];
    return s.lostCode ? s.lostCode : 1;
}

bool paSetWatchDog(int slot, int on) {
    return plainSetup(slot, "paSetWatchDog", {on});
}

// ---- information ----

bool paGetInfo(int slot, int id, void* out) {
    std::lock_guard<std::mutex> lock(rt().mutex);
    Slot* s = liveSlot(slot);
    if (!s)
        return false;
    return deviceInfo({s->model, s->index < 0, s->index}, id, out);
}

bool paSetInfo(int slot, int id, void* data) {
    return false;
}

bool CheckID(unsigned int code) {
    return knownCode(code) || (code >= 1100 && code <= 2299 && knownCode(code - 1000));
}

// ---- protocol ----

bool paSelectProtocol(int slot, unsigned int code) {
    return setupCall(slot, "paSelectProtocol", {code}, [&](Slot& s) {
        const uint32_t c = canonicalCode(s.model, code);
        if (!knownCode(c))
            return false;
        s.protocol = c;
        return true;
    });
}

bool paSelectProtocolEx(int slot, unsigned int code, int option) {
    return false;
}

bool paSelectProtocolOC(int slot, unsigned int code, unsigned int mode, int flag, int value) {
    return setupCall(slot, "paSelectProtocolOC", {code, mode, flag, value}, [&](Slot& s) {
        const uint32_t c = canonicalCode(s.model, code);
        if (!knownCode(c))
            return false;
        s.protocol = c;
        s.laMode = c;
        if (mode > 0)
            s.rate = mode;
        return true;
    });
}

bool paWrite(int slot, const void* data, int length) {
    return setupCall(slot, "paWrite", {length}, [&](Slot& s) {
        if (!data || length < 0)
            return false;
        const uint8_t* b = static_cast<const uint8_t*>(data);
        s.lastCommand[-1].assign(b, b + length);
        return true;
    });
}

bool paSendCmd(int slot, int kind, const void* data, int size) {
    return setupCall(slot, "paSendCmd", {kind, size}, [&](Slot& s) {
        if (size < 0 || (size > 0 && !data) || kind < 0)
            return false;
        const uint8_t* b = static_cast<const uint8_t*>(data);
        s.lastCommand[kind].assign(b, b + size);
        return true;
    });
}

// ---- set-up ----

bool paSetSampleRate(int slot, unsigned int hertz) {
    return setupCall(slot, "paSetSampleRate", {hertz}, [&](Slot& s) {
        if (hertz == 0)
            return false;
        s.rate = hertz;
        return true;
    });
}
bool paSetChMask(int slot, unsigned int mask) {
    return setupCall(slot, "paSetChMask", {mask}, [&](Slot& s) {
        s.channelMask = mask;
        return true;
    });
}
bool paSetTrigIn(int slot, int on) {
    return setupCall(slot, "paSetTrigIn", {on}, [&](Slot& s) {
        s.externalTrigger = on != 0;
        return true;
    });
}
bool paEnableLAMode(int slot, int on) {
    return setupCall(slot, "paEnableLAMode", {on}, [on](Slot& s) {
        s.paLAMode = on != 0;
        return true;
    });
}
bool paEnablePureLAMode(int slot, int on) {
    return plainSetup(slot, "paEnablePureLAMode", {on});
}
bool paSetTimeOutValue(int slot, int value) {
    return plainSetup(slot, "paSetTimeOutValue", {value});
}
bool paSetBlockSize(int slot, int value) {
    return plainSetup(slot, "paSetBlockSize", {value});
}
bool paSetLAThreshold(int slot, int mv) {
    return plainSetup(slot, "paSetLAThreshold", {mv});
}
bool paSetLAThresholdEx(int slot, int mv, int group) {
    return plainSetup(slot, "paSetLAThresholdEx", {mv, group});
}
bool paSetI2CThreshold(int slot, int mv) {
    return plainSetup(slot, "paSetI2CThreshold", {mv});
}
bool paEnableExtPin(int slot, int on) {
    return setupCall(slot, "paEnableExtPin", {on}, [&](Slot& s) {
        s.dedicatedPort = on != 0;
        return true;
    });
}
bool paSelectExtPin(int slot, int selection) {
    return plainSetup(slot, "paSelectExtPin", {selection});
}
bool paSetPassCnt(int slot, int count) {
    return setupCall(slot, "paSetPassCnt", {count}, [&](Slot& s) {
        s.passCount = count > 0 ? uint32_t(count) : 0;
        return true;
    });
}
bool paSetStateMode(int slot, int a, int b) {
    return plainSetup(slot, "paSetStateMode", {a, b});
}
bool paSetChWidth(int slot, int width) {
    return plainSetup(slot, "paSetChWidth", {width});
}
bool paSetSelI2CPort(int slot, int on) {
    return plainSetup(slot, "paSetSelI2CPort", {on});
}
bool paSetGlitchFilter(int slot, const void* data, int size, int width) {
    return setupCall(slot, "paSetGlitchFilter", {size, width}, [&](Slot& s) {
        if (size < 0 || (size > 0 && !data))
            return false;
        const uint8_t* b = static_cast<const uint8_t*>(data);
        s.lastCommand[-2].assign(b, b + size);
        return true;
    });
}

// ---- LA capture ----

bool paReadThread(int slot, void* buffer, uint64_t size, bool freeRun, int triggerPercent) {
    std::lock_guard<std::mutex> lock(rt().mutex);
    Slot* s = liveSlot(slot);
    if (!s || !buffer)
        return false;
    const RecordFormat format = recordFormatFor(s->laMode);
    if (size < uint64_t(format.recordBytes))
        return false;
    logCall(*s, "paReadThread", {(long long)size, freeRun, triggerPercent});
    Runtime::endCapture(*s);
    s->capture = std::make_unique<Capture>();
    CaptureParams p{static_cast<uint8_t*>(buffer),
                    size,
                    freeRun,
                    triggerPercent,
                    format,
                    s->rate,
                    uint16_t(s->channelMask),
                    envFlag("VQ_SIM_FAST"),
                    envText("VQ_SIM_SCENE"),
                    nullptr};
    // The external input decides alone; a trigger on the dedicated protocol
    // port, whose lines the scene does not hold, keeps the asked position;
    // otherwise the trigger unit takes the command it was sent.
    if (!freeRun && !s->externalTrigger && !s->dedicatedPort) {
        const auto cmd = s->lastCommand.find(1);
        if (cmd != s->lastCommand.end()) {
            TriggerSetup setup;
            setup.command = &cmd->second;
            setup.laMode = s->laMode;
            setup.rate = s->rate;
            setup.passCount = s->passCount;
            p.trigger = makeSceneTrigger(setup);
        }
    }
    Capture* c = s->capture.get();
    c->thread = std::thread(runCapture, c, p);
    return true;
}

int paReadThreadStatus(int slot, uint64_t* bytes) {
    std::lock_guard<std::mutex> lock(rt().mutex);
    if (slot < 0 || slot >= VQLA_SLOT_COUNT || !rt().slots[slot].connected)
        return -1;
    Slot& s = rt().slots[slot];
    if (!s.capture) {
        if (bytes)
            *bytes = 0;
        return VQLA_READ_IDLE;
    }
    const int status = s.capture->status;
    if (bytes)
        *bytes = s.capture->bytes;
    else if (status < VQLA_READ_DONE) {
        logCall(s, "paReadThreadStatus", {});
        s.capture->stop = true;
    }
    return status;
}

bool paReadThreadInfo(int slot, uint64_t* start, uint64_t* end, uint64_t* trigger) {
    std::lock_guard<std::mutex> lock(rt().mutex);
    if (slot < 0 || slot >= VQLA_SLOT_COUNT || !rt().slots[slot].connected || !rt().slots[slot].capture)
        return false;
    const Capture& c = *rt().slots[slot].capture;
    if (start)
        *start = c.start;
    if (end)
        *end = c.end;
    if (trigger)
        *trigger = c.trigger;
    return true;
}

static bool stopSlot(int slot, const char* name) {
    std::lock_guard<std::mutex> lock(rt().mutex);
    if (slot < 0 || slot >= VQLA_SLOT_COUNT || !rt().slots[slot].connected)
        return false;
    Slot& s = rt().slots[slot];
    logCall(s, name, {});
    if (s.capture) {
        // Ends the thread; a finished capture keeps its status and offsets.
        Runtime::endCapture(s);
    }
    stopStream(s);
    return true;
}

bool laStop(int slot) {
    return stopSlot(slot, "laStop");
}
bool paStop(int slot) {
    return stopSlot(slot, "paStop");
}

bool laGetChActivity(int slot, unsigned char* out, int channels) {
    std::lock_guard<std::mutex> lock(rt().mutex);
    if (!liveSlot(slot) || !out || channels <= 0 || channels > 128)
        return false;
    std::memset(out, 0, size_t((channels + 3) / 4));
    Scene vcd;
    const Scene* scene = &defaultScene();
    const std::string scenePath = envText("VQ_SIM_SCENE");
    if (!scenePath.empty()) {
        if (!loadVcdScene(scenePath, &vcd, nullptr))
            return true; // no readable scene: no activity
        scene = &vcd;
    }
    uint16_t ones = 0, zeros = 0;
    for (const SceneEvent& e : scene->events) {
        ones |= e.value;
        zeros |= uint16_t(~e.value);
    }
    for (int ch = 0; ch < std::min(channels, 16); ++ch) {
        const int bits = (((ones >> ch) & 1) << 1) | ((zeros >> ch) & 1);
        out[ch / 4] |= uint8_t(bits << ((ch % 4) * 2));
    }
    return true;
}

// ---- PA read queue ----

int paInitReadQueue(int slot, int blockSize, int queueSize) {
    std::lock_guard<std::mutex> lock(rt().mutex);
    Slot* s = liveSlot(slot);
    if (!s)
        return 0;
    logCall(*s, "paInitReadQueue", {blockSize, queueSize});
    auto q = std::make_shared<Queue>();
    q->context.protocolCode = s->protocol;
    q->context.sampleRate = s->rate;
    q->context.channelMask = s->channelMask;
    q->context.setupBlock = s->lastCommand[1];
    q->context.waveform = s->paLAMode;
    q->context.dedicatedPort = s->dedicatedPort;
    const std::vector<uint8_t>& setup = s->lastCommand[1];
    const std::string path = envText("VQ_SIM_WORDS");
    if (vqlaIsDetectBlock(setup.data(), setup.size())) {
        Scene vcd;
        const Scene* scene = &defaultScene();
        const std::string scenePath = envText("VQ_SIM_SCENE");
        std::string error;
        if (scenePath.empty() || loadVcdScene(scenePath, &vcd, &error)) {
            if (!scenePath.empty())
                scene = &vcd;
            q->detection = std::make_unique<RecordWriter>(*scene, recordFormatFor(0x110041A), 200000000,
                                                          uint16_t(s->channelMask), UINT64_MAX, true);
        } else {
            std::fprintf(stderr, "VQ_SIM_SCENE %s: %s\n", scenePath.c_str(), error.c_str());
        }
    } else if (!path.empty()) {
        q->fromFile = true;
        std::ifstream f(path, std::ios::binary);
        if (!f) {
            std::fprintf(stderr, "VQ_SIM_WORDS %s: cannot open the file\n", path.c_str());
        } else {
            std::vector<char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
            q->words.resize(bytes.size() / 4);
            for (size_t i = 0; i < q->words.size(); ++i) {
                const auto* b = reinterpret_cast<const uint8_t*>(bytes.data() + 4 * i);
                q->words[i] =
                    uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
            }
        }
    } else if ((q->generator = findPaWordGenerator(s->protocol))) {
        q->state = q->generator->create(q->context);
        if (!q->state)
            q->generator = nullptr;
    }
    s->queue = q;
    return 1;
}

int paCloseReadQueue(int slot) {
    std::lock_guard<std::mutex> lock(rt().mutex);
    if (slot < 0 || slot >= VQLA_SLOT_COUNT || !rt().slots[slot].connected || !rt().slots[slot].queue)
        return 0;
    logCall(rt().slots[slot], "paCloseReadQueue", {});
    rt().slots[slot].queue.reset();
    return 1;
}

int paPauseReadQueue(int slot, int pause) {
    std::shared_ptr<Queue> q;
    {
        std::lock_guard<std::mutex> lock(rt().mutex);
        Slot* s = liveSlot(slot);
        if (!s || !s->queue)
            return 0;
        logCall(*s, "paPauseReadQueue", {pause});
        q = s->queue;
    }
    std::lock_guard<std::mutex> lock(q->mutex);
    q->paused = pause != 0;
    return 1;
}

int paReadQueueData(int slot, const uint32_t** data, int* length) {
    if (data)
        *data = nullptr;
    if (length)
        *length = 0;
    std::shared_ptr<Queue> q;
    {
        std::lock_guard<std::mutex> lock(rt().mutex);
        if (slot < 0 || slot >= VQLA_SLOT_COUNT || !rt().slots[slot].connected)
            return -1;
        q = rt().slots[slot].queue;
    }
    if (!q || !data || !length)
        return -1;
    constexpr int kChunkWords = 2048; // 8 KiB, as the reader asks
    for (int attempt = 0; attempt < 2; ++attempt) {
        {
            std::lock_guard<std::mutex> lock(q->mutex);
            if (!q->paused && (!q->stopped || q->tailChunks > 0) && !q->ended) {
                int n = 0;
                if (q->fromFile) {
                    n = int(std::min<size_t>(kChunkWords, q->words.size() - q->pos));
                    q->chunk.assign(q->words.begin() + long(q->pos), q->words.begin() + long(q->pos) + n);
                    q->pos += size_t(n);
                } else if (q->detection) {
                    q->chunk.resize(kChunkWords);
                    n = int(q->detection->fill(reinterpret_cast<uint8_t*>(q->chunk.data()), kChunkWords));
                } else if (q->generator) {
                    q->chunk.resize(kChunkWords);
                    n = q->generator->generate(q->state, q->chunk.data(), kChunkWords);
                    if (n < 0)
                        q->ended = true;
                    n = std::clamp(n, 0, kChunkWords);
                }
                if (n > 0) {
                    if (q->stopped)
                        --q->tailChunks;
                    *data = q->chunk.data();
                    *length = n * 4;
                    return *length;
                }
            }
        }
        // As a real queue: wait a little for data before answering empty.
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
    return 0;
}

// ---- test aids and notices ----

void simSetDeviceChangeCallback(VqDeviceChangeCallback callback, void* context) {
    std::lock_guard<std::mutex> lock(rt().mutex);
    rt().callback = callback;
    rt().callbackContext = context;
}

int simTestCallLog(int slot, char* out, int size) {
    std::lock_guard<std::mutex> lock(rt().mutex);
    if (slot < 0 || slot >= VQLA_SLOT_COUNT)
        return -1;
    std::string text;
    for (const std::string& l : rt().slots[slot].log)
        text += l + "\n";
    if (out && size > 0) {
        const size_t n = std::min(text.size(), size_t(size - 1));
        std::memcpy(out, text.data(), n);
        out[n] = 0;
    }
    return int(text.size());
}

void simTestClearCallLog(int slot) {
    std::lock_guard<std::mutex> lock(rt().mutex);
    if (slot >= 0 && slot < VQLA_SLOT_COUNT)
        rt().slots[slot].log.clear();
}

int simTestLastCommand(int slot, int kind, void* out, int size) {
    std::lock_guard<std::mutex> lock(rt().mutex);
    if (slot < 0 || slot >= VQLA_SLOT_COUNT)
        return -1;
    const auto& m = rt().slots[slot].lastCommand;
    auto it = m.find(kind);
    if (it == m.end())
        return -1;
    if (out && size > 0)
        std::memcpy(out, it->second.data(), std::min(it->second.size(), size_t(size)));
    return int(it->second.size());
}

void simTestSetSlotLost(int slot, int code) {
    {
        std::lock_guard<std::mutex> lock(rt().mutex);
        if (slot < 0 || slot >= VQLA_SLOT_COUNT || !rt().slots[slot].connected || code > 0)
            return;
        Slot& s = rt().slots[slot];
        if (code < 0) {
            if (s.capture)
                s.capture->stop = true; // the thread ends on its own, status 5
            stopStream(s);
        }
        s.lostCode = code;
    }
    raiseDeviceChange(code < 0 ? 0x8004u : 0x8000u);
}

void simTestReset(void) {
    paClose();
    std::lock_guard<std::mutex> lock(rt().mutex);
    for (Slot& s : rt().slots) {
        s.log.clear();
        s.lastCommand.clear();
    }
    rt().viewerMode = false;
    rt().realModels.clear();
    rt().demoModels.clear();
    rt().usedElsewhere.clear();
}

void simTestSetRealModel(int index, int modelCode) {
    std::lock_guard<std::mutex> lock(rt().mutex);
    if (index < 0)
        return;
    if (modelCode > 0)
        rt().realModels[index] = modelCode;
    else
        rt().realModels.erase(index);
}

void simTestSetDemoModels(const int* codes, int count) {
    std::lock_guard<std::mutex> lock(rt().mutex);
    rt().demoModels.clear();
    for (int i = 0; codes && i < count && i < 64; ++i)
        if (codes[i] > 0)
            rt().demoModels.push_back(codes[i]);
}

void simTestSetDeviceUsed(int index, int used) {
    std::lock_guard<std::mutex> lock(rt().mutex);
    std::vector<int>& other = rt().usedElsewhere;
    other.erase(std::remove(other.begin(), other.end(), index), other.end());
    if (used && index >= 0)
        other.push_back(index);
}

// ---- bound, never called: answer failure or 0 ----

bool paRun(int slot) {
    return false;
}
int paRead(int slot, void* buffer, int size) {
    return 0;
}
bool paSetDSOSampleRate(int slot, unsigned int hertz) {
    return false;
}
bool paSetAutoRef(int slot, int on) {
    return false;
}
bool paEnableNoPAMode(int slot, int on) {
    return false;
}
bool paEnableCompress(int slot, int on) {
    return false;
}
int laGetStatus(int slot) {
    return 0;
}
int laRead(int slot, void* buffer, int size) {
    return 0;
}
int laReadSRAM(int slot, void* buffer, int size) {
    return 0;
}
int laReadFWInfo(int slot, void* out) {
    return 0;
}
bool laSetTrigPos(int slot, int percent) {
    return false;
}
bool laSetTrigPosEx(int slot, int percent, int option) {
    return false;
}
bool laRun(int slot) {
    return false;
}
bool laStopEx(int slot, int option) {
    return false;
}
bool laSetTrigState(int slot, int state) {
    return false;
}
bool laEnableForceTrig(int slot, int on) {
    return false;
}
bool laReadEEPAnalogCabInfo(int slot, void* out) {
    return false;
}
bool laReadEEPMS3KCabInfo(int slot, void* out) {
    return false;
}
int paReadQueueDataCnt(int slot) {
    return 0;
}
int paReadQueueClear(int slot) {
    return 0;
}
bool paSetChMaskLo(int slot, unsigned int mask) {
    return false;
}
bool paSetChMaskHi(int slot, unsigned int mask) {
    return false;
}
bool paSetStateModeEx(int slot, int a, int b, int c) {
    return false;
}
bool paSetDDRParam(int slot, const void* data, int size) {
    return false;
}
bool paSetGTXParam(int slot, const void* data, int size) {
    return false;
}
bool paSetReadDatUnit(int slot, int unit) {
    return false;
}
bool paTuningParam(int slot, int id, int value) {
    return false;
}
bool paSetVoltDetect(int slot, int on) {
    return false;
}
bool paSetFreqOut(int slot, int hertz) {
    return false;
}
bool paSetTrigOutBehavior(int slot, int behavior) {
    return false;
}
bool paSetSchmittEnable(int slot, int on) {
    return false;
}
bool paSetTrigDelay(int slot, int delay) {
    return false;
}
bool paSetChannelDeskew(int slot, int channel, int delay) {
    return false;
}
int paSystemInfo(int id, void* out) {
    return 0;
}
bool paSetUSBSuspend(int slot, int on) {
    return false;
}
bool paSetMSOWorkMode(int slot, int mode) {
    return false;
}
bool laLogInit(int slot) {
    return false;
}
void laLogClose(int slot) {}
bool laLogStart(int slot) {
    return false;
}
bool laLogStop(int slot) {
    return false;
}
bool laLogCancel(int slot) {
    return false;
}
bool laLogGetDiskInfo(int slot, void* out) {
    return false;
}
bool laLogGetInfo(int slot, void* out) {
    return false;
}
int laLogReadFile(int slot, const char* path, void* out, int size) {
    return 0;
}
int laLogReadHeader(int slot, void* out, int size) {
    return 0;
}
int laLogReadUserParam(int slot, void* out, int size) {
    return 0;
}
int laLogReadData(int slot, void* out, int size) {
    return 0;
}
bool laLogSplitFile(int slot, const char* path) {
    return false;
}
int laLogSplitFileInfo(int slot, void* out) {
    return 0;
}
int laLogSplitFileRead(int slot, int index, void* out, int size) {
    return 0;
}
bool laLogSetSplitBaseSize(int slot, int size) {
    return false;
}
bool laLogIsCorrupted(const char* path) {
    return false;
}
bool laLogRepair(const char* path) {
    return false;
}
int laLogRepairErrMsg(void* out, int size) {
    return 0;
}

} // extern "C"

/*
 * Loads the instrument runtime library, resolves its exports into a table and gives the program
 * guarded calls through it. One static Binding holds the library, the table, the slot marks, the
 * device counts and the model family, and the functions here work on it. The folder and host
 * callbacks are read during bindDeviceRuntime, so they have to be set before it. The count queries
 * must run before queryDeviceInfo, which uses the stored counts to tell real indexes from demo
 * ones. An index names a device in the lists, while a slot names an open connection.
 */
#include "engine/foundation/DeviceRuntime.h"

#include "engine/foundation/DeviceRuntimeTable.h"
#include "engine/foundation/SystemTraceLog.h"
#include "engine/foundation/UserNotice.h"
#include "platform/sys/SysNotifier.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QThread>

#include <cstring>
#include <memory>

namespace {

constexpr unsigned kTraceModule = 2;
// A runtime that never ends its demo list is not asked forever.
constexpr int kMaxDemoModels = 4096;
// The exact length the upload needs; uploadMphyTable sends nothing when the resource gives fewer
// bytes.
constexpr int kMphyTableSize = 4120;
constexpr int kInitThresholdMv = 3300;

const char kMissingText[] =
    "The Program can't start because VqLARunW64.dll is missing from your computer. Try "
    "reinstalling the program to fix this problem. ";

// A loader that is not null is the mark of being bound. slotTable holds 1 for each slot in use,
// and realCount and demoCount are the results of the last count query, not live figures.
struct Binding {
    std::unique_ptr<QLibrary> loader;
    DeviceRuntimeTable table;
    bool wl = false;
    int realCount = 0;
    int demoCount = 0;
    unsigned char slotTable[kDeviceSlotCount] = {};
    unsigned modelFamily = 0;
    QString folder;
    bool (*demoMode)() = nullptr;
    void* (*mainWindowHandle)() = nullptr;
    decltype(&::simSetDeviceChangeCallback) setDeviceChangeCallback = nullptr;
};

// Built on first use, so the folder and the host callbacks can be stored before a library is
// loaded.
Binding& b() {
    static Binding binding;
    return binding;
}

// An entry is null while nothing is bound or when the library lacks that export, so callers test
// it before the call.
const DeviceRuntimeTable& t() {
    return b().table;
}

// Without a host callback this is false, which means real instruments are looked for.
bool demoMode() {
    return b().demoMode && b().demoMode();
}

void checkpoint(unsigned n) {
    traceCheckpoint(kTraceModule, n);
}

// Runs on whatever thread the runtime noticed the change; the notifier hands
// it to the GUI thread.
void onDeviceChange(unsigned event, unsigned deviceType, void*) {
    vqsys::SysNotifier::instance()->raiseDeviceChange(event, deviceType);
}

// Candidates for one base name: the chosen folder, or the program's folder
// and then the system's search path.
QStringList candidates(const QString& base) {
    // A chosen folder is the only candidate; there is no fall back to the program's folder or the
    // search path.
    if (!b().folder.isEmpty())
        return {QDir(b().folder).filePath(base)};
    // applicationDirPath needs an application object, so that candidate is left out when there is
    // none.
    QStringList list;
    if (QCoreApplication::instance())
        list << QDir(QCoreApplication::applicationDirPath()).filePath(base);
    list << base;
    return list;
}

std::unique_ptr<QLibrary> loadLibrary(const QString& base) {
    for (const QString& name : candidates(base)) {
        auto lib = std::make_unique<QLibrary>(name);
        if (lib->load())
            return lib;
    }
    return nullptr;
}

void showMissingRuntime() {
    userNotice(NoticeLevel::Critical, QString(), QString::fromLatin1(kMissingText));
}

// Gives the lowest free slot and marks it at once; the caller has to call releaseSlot when its
// connection fails. *slot is unchanged when all are taken.
bool takeFreeSlot(int* slot) {
    for (int i = 0; i < kDeviceSlotCount; ++i) {
        if (!b().slotTable[i]) {
            b().slotTable[i] = 1;
            *slot = i;
            return true;
        }
    }
    return false;
}

void releaseSlot(int slot) {
    if (slot >= 0 && slot < kDeviceSlotCount)
        b().slotTable[slot] = 0;
}

// Ids come in pairs, the count id and, one above it, the entry id: both 16 and 17 give countId 16.
// getDeviceInfoList relies on the entry id being countId + 1.
bool isListId(int id, int* countId) {
    switch (id) {
    case 1:
    case 2:
        *countId = 1;
        return true;
    case 16:
    case 17:
        *countId = 16;
        return true;
    case 20:
    case 21:
        *countId = 20;
        return true;
    default:
        return false;
    }
}

// Real instruments at start-up: each is connected once, set to its family's
// default protocol and thresholds, and released. Answers how many took it.
int initialiseRealDevices(quint32 protocol) {
    int initialised = 0;
    for (int j = 0; j < b().realCount; ++j) {
        checkpoint(448);
        int slot = 0;
        if (!takeFreeSlot(&slot))
            continue;
        // A device that refuses the connection gives its slot back and is not counted, and the
        // loop goes on with the next one.
        if (!t().paConnectDev || !t().paConnectDev(slot, j, b().modelFamily)) {
            releaseSlot(slot);
            continue;
        }
        checkpoint(451);
        selectDeviceProtocol(slot, protocol);
        callPaSetLAThreshold(slot, kInitThresholdMv);
        callPaSetI2CThreshold(slot, kInitThresholdMv);
        checkpoint(464);
        // The slot is given back within the same round, so the next device can use the same number
        // and the list may be longer than the slot table.
        releaseSlot(slot);
        if (t().paDisConnectDev)
            t().paDisConnectDev(slot, 0);
        checkpoint(469);
        ++initialised;
    }
    return initialised;
}

} // namespace

// Outside any namespace, as Qt requires.
static void initRawDataResource() {
    // The initialiser of a function's static runs once, so later calls do not register the
    // resource again.
    static const bool once = [] {
        Q_INIT_RESOURCE(RawData);
        return true;
    }();
    (void)once;
}

const DeviceRuntimeTable& deviceRuntimeTable() {
    return b().table;
}

// Takes effect at the next bind; a library that is already loaded stays.
void setDeviceRuntimeFolder(const QString& folder) {
    b().folder = folder;
}

// Either pointer may be null: demo mode then counts as off, and paInitExt receives a null window
// handle.
void setDeviceRuntimeHost(bool (*demoModeFn)(), void* (*mainWindowHandleFn)()) {
    b().demoMode = demoModeFn;
    b().mainWindowHandle = mainWindowHandleFn;
}

bool isDeviceRuntimeBound() {
    return b().loader != nullptr;
}

bool isDeviceRuntimeWL() {
    return b().loader && b().wl;
}

QString deviceRuntimeFileName() {
    return b().loader ? b().loader->fileName() : QString();
}

// False only when neither library can be loaded. A library without instruments still binds and
// answers true, and a second call returns at once without initialising again.
bool bindDeviceRuntime() {
    Binding& s = b();
    checkpoint(198);
    if (s.loader)
        return true;
    bool wl = true;
    // VqLARunWL64 is tried first; VqLARunW64 is loaded only when that fails, and wl records which
    // of the two it was.
    std::unique_ptr<QLibrary> lib = loadLibrary(QStringLiteral("VqLARunWL64"));
    if (!lib) {
        wl = false;
        lib = loadLibrary(QStringLiteral("VqLARunW64"));
    }
    checkpoint(222);
    if (!lib) {
        showMissingRuntime();
        return false;
    }
    // Stored before the exports are resolved, because VQ_RESOLVE goes through s.loader.
    s.loader = std::move(lib);
    s.wl = wl;
    s.table = DeviceRuntimeTable();
// Fills the table member from the export of the same name. A missing export leaves a null pointer
// and does not fail the bind.
#define VQ_RESOLVE(name) s.table.name = reinterpret_cast<PFN_##name>(s.loader->resolve(#name));
    VQ_DEVICE_RUNTIME_EXPORTS(VQ_RESOLVE)
    if (wl) {
        // Init and Close are looked up only in the WL library, and Init runs before any pa call.
        VQ_RESOLVE(Init)
        VQ_RESOLVE(Close)
        if (s.table.Init)
            s.table.Init(0);
    }
#undef VQ_RESOLVE
    // Not part of the real runtime: the simulated one reports device changes
    // this way, which the program otherwise learns from the system.
    s.setDeviceChangeCallback = reinterpret_cast<decltype(&::simSetDeviceChangeCallback)>(
        s.loader->resolve("simSetDeviceChangeCallback"));
    if (s.setDeviceChangeCallback) {
        vqsys::SysNotifier::instance(); // created on this (the GUI) thread
        s.setDeviceChangeCallback(&onDeviceChange, nullptr);
    }
    checkpoint(407);

    // A rebind starts with every slot free, since unbindDeviceRuntime leaves the marks as they
    // were.
    std::memset(s.slotTable, 0, sizeof s.slotTable);
    // Here paInit only serves as a presence test: a library without it stays bound but is not set
    // up further.
    if (!t().paInit)
        return true;
    checkpoint(413);
    // The viewer mode is passed on before paInitExt runs.
    if (t().paViewerMode)
        t().paViewerMode(demoMode());
    checkpoint(416);
    if (t().paInitExt)
        t().paInitExt(s.mainWindowHandle ? s.mainWindowHandle() : nullptr);

    // In demo mode the runtime is not asked, so the count is 0 and the device setup below is
    // skipped.
    s.realCount = (!demoMode() && t().paDevQueryCnt) ? t().paDevQueryCnt() : 0;
    if (s.realCount > 0) {
        DEVICE_INFO info;
        if (findFirstDeviceInfo(s.realCount, &info) != -1) {
            checkpoint(427);
            quint32 protocol = kProtocolCodeLA;
            // The result can be ignored: for a model code below 100 the family keeps its value and
            // protocol is set to the LA code. The family of the first answering device is used for
            // all of them.
            lookupModelFamily(quint32(info.modelCode), &s.modelFamily, &protocol);
            checkpoint(444);
            // One working instrument is enough to keep realCount, which still includes those that
            // failed, so the indexes match the runtime's own.
            if (initialiseRealDevices(protocol) > 0)
                return true;
        }
    }
    // No instrument could be used, so the real count is dropped; the bind itself has still
    // succeeded.
    s.realCount = 0;
    return true;
}

// The order matters: the callback is taken back and the close functions run while the library is
// still loaded. Slot marks, counts, family and folder stay in the Binding; the next bind clears
// the slot marks. Does nothing when unbound.
void unbindDeviceRuntime() {
    Binding& s = b();
    if (!s.loader)
        return;
    if (s.setDeviceChangeCallback)
        s.setDeviceChangeCallback(nullptr, nullptr);
    if (t().paClose)
        t().paClose();
    if (s.wl && t().Close)
        t().Close();
    // Unloading is explicit because destroying a QLibrary does not unload it. After this the
    // table's pointers are invalid, hence the fresh table on the next line.
    s.loader->unload();
    s.table = DeviceRuntimeTable();
    s.setDeviceChangeCallback = nullptr;
    s.loader.reset();
    s.wl = false;
}

// ---- model family and counts ----

unsigned currentModelFamily() {
    return b().modelFamily;
}

void setCurrentModelFamily(unsigned family) {
    b().modelFamily = family;
}

// Picks the first row whose threshold is not above the model code, so the rows must stay in
// falling order: 285 passes 400 and 300 and stops at 270, family 2. Below 100 the result is false,
// *family is unchanged and *protocol is the LA code. Both pointers must be valid.
bool lookupModelFamily(quint32 modelCode, unsigned* family, quint32* protocol) {
    static const struct {
        quint32 threshold;
        unsigned family;
        quint32 protocol;
    } rows[] = {
        {400, 4, 0x64},
        {300, 3, 0x516},
        {270, 2, kProtocolCodeLA},
        {200, 1, kProtocolCodeLA},
        {100, 0, kProtocolCodeLA},
    };
    for (const auto& row : rows) {
        if (row.threshold <= modelCode) {
            *family = row.family;
            *protocol = row.protocol;
            return true;
        }
    }
    *protocol = kProtocolCodeLA;
    return false;
}

// Apply this once per code: 150 gives 1150, and a second pass would give 2150. Codes outside the
// ranges come back unchanged.
quint32 remapProtocolCodeFamily3(quint32 code) {
    if (code >= 100 && code <= 1299)
        return code + 1000;
    // The low 16 bits are kept, so 0x2100005 becomes 0x3100005, and a code already in the 0x310
    // range maps to itself.
    if ((code >= 0x2100000 && code <= 0x210FFFF) || (code >= 0x3100000 && code <= 0x310FFFF))
        return 0x3100000 + (code & 0xFFFF);
    if (code >= 6000 && code <= 6999)
        return code - 1000;
    return code;
}

// Counts demo models by asking for index 0, 1, 2 and so on until the runtime answers 0. Both
// counts are stored, because queryDeviceInfo splits its index range by them.
int queryDeviceCount() {
    int demo = 0;
    if (t().paQueryDemoModel) {
        DEVICE_INFO record;
        while (demo < kMaxDemoModels) {
            // Cleared for each query so that no field of the previous model is carried into the
            // next call.
            std::memset(&record, 0, sizeof record);
            if (t().paQueryDemoModel(demo, &record, b().modelFamily) == 0)
                break;
            ++demo;
        }
    }
    b().demoCount = demo;
    b().realCount = t().paDevQueryCnt ? t().paDevQueryCnt() : 0;
    return b().realCount + b().demoCount;
}

int queryRealDeviceCount() {
    b().realCount = (t().paDevQueryCnt && !demoMode()) ? t().paDevQueryCnt() : 0;
    return b().realCount;
}

int realDeviceCount() {
    return b().realCount;
}

int demoDeviceCount() {
    return b().demoCount;
}

// Indexes run over the real devices first and the demo models after them. With 2 real and 3 demo
// devices, index 3 is demo model 1, and index 5 gives false. The record may be partly written when
// the result is false.
bool queryDeviceInfo(int index, DEVICE_INFO* out, unsigned family) {
    if (!out || index < 0)
        return false;
    const int real = b().realCount;
    if (index < real) {
        if (!t().paDevQueryID || !t().paDevGetModelInfo)
            return false;
        out->runtimeIndex = index;
        // The model text decides whether the device answers. The results of the later queries are
        // not checked, so callers should clear the record first if they need defined values there.
        if (!t().paDevGetModelInfo(index, VQLA_INFO_MODEL_TEXT, out->modelText, family))
            return false;
        t().paDevGetModelInfo(index, VQLA_INFO_SERIAL_TEXT, out->serialText, family);
        t().paDevGetModelInfo(index, VQLA_INFO_BUS_SPEED, &out->busSpeed, family);
        t().paDevGetModelInfo(index, VQLA_INFO_DEVICE_KIND, &out->deviceKind, family);
        t().paDevGetModelInfo(index, VQLA_INFO_MODEL_CODE, &out->modelCode, family);
        t().paDevGetModelInfo(index, VQLA_INFO_STACKABLE, &out->stackable, family);
        // The texts are the runtime's; never read past their fields.
        out->modelText[sizeof out->modelText - 1] = 0;
        out->serialText[sizeof out->serialText - 1] = 0;
        return true;
    }
    if (index < real + b().demoCount) {
        if (!t().paQueryDemoModel)
            return false;
        // The demo query returns the model code, and its negated value becomes runtimeIndex.
        // connectDeviceToFreeSlot likewise takes an index below 0 as a demo connection.
        const int code = t().paQueryDemoModel(index - real, out, family);
        out->modelText[sizeof out->modelText - 1] = 0;
        out->modelCode = code;
        out->runtimeIndex = -code;
        std::memset(out->serialText, 0, sizeof out->serialText);
        out->busSpeed = 0;
        return true;
    }
    return false;
}

// Answers 0 for success, not the index found; that is in out->runtimeIndex for a real device. The
// record is cleared once before the search, and -1 is also the answer for a count of 0.
int findFirstDeviceInfo(int count, DEVICE_INFO* out) {
    if (!out)
        return -1;
    std::memset(out, 0, sizeof *out);
    for (int i = 0; i < count; ++i) {
        if (queryDeviceInfo(i, out, b().modelFamily))
            return 0;
    }
    return -1;
}

// List ids take the route through getDeviceInfoList so that LTPI shows up in them; other ids go
// straight to the runtime.
bool getDeviceInfo(int device, int id, void* out) {
    if (!t().paGetInfo)
        return false;
    int countId = 0;
    if (isListId(id, &countId))
        return getDeviceInfoList(device, id, out);
    return t().paGetInfo(device, id, out);
}

// Presents the runtime's protocol list with LTPI added at the end when the runtime does not list
// it. With 3 entries and no LTPI, the count id answers 4, indexes 0 to 2 come from the runtime and
// index 3 is made up here. When LTPI is listed, count and entries pass through.
bool getDeviceInfoList(int device, int id, void* out) {
    int countId = 0;
    if (!t().paGetInfo || !out || !isListId(id, &countId))
        return false;
    qint32 count = 0;
    if (!t().paGetInfo(device, countId, &count) || count < 0)
        return false;
    bool hasLtpi = false;
    // Every request scans the list again, up to the first LTPI entry, so the count and the entries
    // agree as long as the runtime's list does not change.
    for (qint32 i = 0; i < count && !hasLtpi; ++i) {
        DEVICE_PROTOCOL_ENTRY entry;
        std::memset(&entry, 0, sizeof entry);
        entry.index = i;
        if (t().paGetInfo(device, countId + 1, &entry) && quint32(entry.code) == kProtocolCodeLTPI)
            hasLtpi = true;
    }
    // The first qint32 of the caller's buffer has two roles: it receives the count for a count id
    // and supplies the wanted index for an entry id.
    qint32* first = static_cast<qint32*>(out);
    if (id == countId) {
        *first = hasLtpi ? count : count + 1;
        return true;
    }
    // Read before the record is cleared below, since the index lies in that same buffer.
    const qint32 index = *first;
    // When the runtime has its own LTPI entry, an index past the end also goes to it and the
    // answer is the runtime's.
    if (index < count || hasLtpi)
        return t().paGetInfo(device, id, out);
    if (index == count) {
        DEVICE_PROTOCOL_ENTRY* entry = static_cast<DEVICE_PROTOCOL_ENTRY*>(out);
        std::memset(entry, 0, sizeof *entry);
        entry->index = index;
        // Five bytes: the four letters and the terminating zero.
        std::memcpy(entry->name, "LTPI", 5);
        entry->code = qint32(kProtocolCodeLTPI);
        return true;
    }
    return false;
}

// Without the CheckID export every code is accepted.
bool checkProtocolId(quint32 code) {
    return t().CheckID ? t().CheckID(code) : true;
}

// ---- connections ----

bool connectDeviceToFreeSlot(int* slot, int index, int demoModel, unsigned family) {
    int s = 0;
    if (!slot || !takeFreeSlot(&s))
        return false;
    bool ok = t().paConnectDev && t().paConnectDev(s, index, family);
    // An index below 0 asks for a demo connection, which is complete only once its model is set as
    // well.
    if (ok && index < 0) {
        ok = t().paSetDemoModel && t().paSetDemoModel(s, demoModel, family);
        // Released here, the runtime would still hold the slot and refuse the
        // next connection to it.
        if (!ok && t().paDisConnectDev)
            t().paDisConnectDev(s, 0);
    }
    // On failure the slot is free again and the caller's *slot is untouched.
    if (!ok) {
        releaseSlot(s);
        return false;
    }
    *slot = s;
    return true;
}

// The mark is cleared whatever the runtime answers, so false does not mean that the slot is still
// taken. A slot outside the table never reaches the runtime.
bool disconnectDeviceSlot(int slot, int flag) {
    if (slot < 0 || slot >= kDeviceSlotCount)
        return false;
    releaseSlot(slot);
    return t().paDisConnectDev && t().paDisConnectDev(slot, flag);
}

bool isDeviceSlotTaken(int slot) {
    return slot >= 0 && slot < kDeviceSlotCount && b().slotTable[slot] != 0;
}

// Switches the watchdog off for the change and on again afterwards, also when the selection fails.
// Callers pass the code before remapping, because family 3 is remapped here and a second pass
// could shift it again.
bool selectDeviceProtocol(int slot, quint32 code) {
    if (!t().paSelectProtocol)
        return false;
    callPaSetWatchDog(slot, 0);
    if (b().modelFamily == 3)
        code = remapProtocolCodeFamily3(code);
    const bool ok = t().paSelectProtocol(slot, code);
    uploadMphyTable(slot, code);
    callPaSetWatchDog(slot, 1);
    return ok;
}

// Follows the same sequence as selectDeviceProtocol, with the extra arguments handed through
// unchanged.
bool selectDeviceProtocolOC(int slot, quint32 code, quint32 mode, int flag, int value) {
    if (!t().paSelectProtocolOC)
        return false;
    callPaSetWatchDog(slot, 0);
    if (b().modelFamily == 3)
        code = remapProtocolCodeFamily3(code);
    const bool ok = t().paSelectProtocolOC(slot, code, mode, flag, value);
    uploadMphyTable(slot, code);
    callPaSetWatchDog(slot, 1);
    return ok;
}

// Gives at most kMphyTableSize bytes, and an empty array when the resource cannot be opened.
QByteArray mphyTableResource() {
    initRawDataResource();
    QFile file(QStringLiteral("://RawData//res//RawData//MPHY_8b10b.bin"));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.read(kMphyTableSize);
}

// Does nothing for other codes, so both select functions can call it without a test of their own.
// It reports no result, and a missing table or export is passed over silently.
void uploadMphyTable(int slot, quint32 code) {
    if (code != 2000 && code != 0x210044C)
        return;
    const QByteArray table = mphyTableResource();
    // A short table would make the runtime read past our bytes.
    if (table.size() != kMphyTableSize || !t().paWrite)
        return;
    t().paWrite(slot, table.constData(), kMphyTableSize);
}

// ---- plain wrappers ----

#define VQ_CALL(name, fallback, ...) return t().name ? t().name(__VA_ARGS__) : fallback

void callPaEnableDL_FW(bool on) {
    if (t().paEnableDL_FW)
        t().paEnableDL_FW(on);
}
bool callPaStop(int slot) {
    // VQ_CALL returns the export's result, or its second argument when the export is absent. False
    // from these wrappers can therefore mean a refusal or a missing export.
    VQ_CALL(paStop, false, slot);
}
bool callPaSendCmd(int slot, int kind, const void* data, int size) {
    VQ_CALL(paSendCmd, false, slot, kind, data, size);
}
bool callPaSetSampleRate(int slot, unsigned hertz) {
    VQ_CALL(paSetSampleRate, false, slot, hertz);
}
bool callPaSetTrigIn(int slot, int on) {
    VQ_CALL(paSetTrigIn, false, slot, on);
}
bool callPaSetTimeOutValue(int slot, int value) {
    VQ_CALL(paSetTimeOutValue, false, slot, value);
}
bool callPaSetBlockSize(int slot, int n) {
    VQ_CALL(paSetBlockSize, false, slot, n);
}
bool callPaEnableLAMode(int slot, int on) {
    VQ_CALL(paEnableLAMode, false, slot, on);
}
bool callPaEnablePureLAMode(int slot, int on) {
    VQ_CALL(paEnablePureLAMode, false, slot, on);
}
bool callPaSetLAThreshold(int slot, int millivolts) {
    VQ_CALL(paSetLAThreshold, false, slot, millivolts);
}
bool callPaSetLAThresholdEx(int slot, int millivolts, int group) {
    VQ_CALL(paSetLAThresholdEx, false, slot, millivolts, group);
}
bool callPaSetI2CThreshold(int slot, int millivolts) {
    VQ_CALL(paSetI2CThreshold, false, slot, millivolts);
}
bool callPaEnableExtPin(int slot, int on) {
    VQ_CALL(paEnableExtPin, false, slot, on);
}
bool callPaSelectExtPin(int slot, int selection) {
    // Selections 1 and 2 pass through, 3 and 4 both become pin 3, and anything else becomes 0.
    int pin = 0;
    if (selection == 1 || selection == 2)
        pin = selection;
    else if (selection == 3 || selection == 4)
        pin = 3;
    VQ_CALL(paSelectExtPin, false, slot, pin);
}
bool callPaSetChMask(int slot, unsigned mask) {
    VQ_CALL(paSetChMask, false, slot, mask);
}
bool callPaSetPassCnt(int slot, int n) {
    VQ_CALL(paSetPassCnt, false, slot, n);
}
bool callPaSetStateMode(int slot, int a, int b) {
    VQ_CALL(paSetStateMode, false, slot, a, b);
}
bool callPaSetChWidth(int slot, int width) {
    VQ_CALL(paSetChWidth, false, slot, width);
}
bool callPaSetSelI2CPort(int slot, int on) {
    VQ_CALL(paSetSelI2CPort, false, slot, on);
}
bool callPaSetGlitchFilter(int slot, const void* data, int length, int flag) {
    VQ_CALL(paSetGlitchFilter, false, slot, data, length, flag);
}
bool callLaGetChActivity(int slot, unsigned char* out, int n) {
    VQ_CALL(laGetChActivity, false, slot, out, n);
}
int callPaIsConnectDev(int slot) {
    // The fallback is 0, the same answer as for a runtime that returns 0.
    VQ_CALL(paIsConnectDev, 0, slot);
}
bool callPaIsDevUsed(int index) {
    VQ_CALL(paIsDevUsed, false, index);
}
int callPaInitReadQueue(int slot, int a, int b) {
    VQ_CALL(paInitReadQueue, 0, slot, a, b);
}
int callPaCloseReadQueue(int slot) {
    VQ_CALL(paCloseReadQueue, 0, slot);
}
int callPaReadQueueData(int slot, const uint32_t** data, int* length) {
    // Without the export the outputs are cleared, so a caller that looks at them finds no data
    // instead of old values. Either pointer may be null on this path.
    if (!t().paReadQueueData) {
        if (data)
            *data = nullptr;
        if (length)
            *length = 0;
        return 0;
    }
    return t().paReadQueueData(slot, data, length);
}
bool callPaReadThread(int slot, void* buffer, uint64_t size, bool flag, int n) {
    VQ_CALL(paReadThread, false, slot, buffer, size, flag, n);
}
int callPaReadThreadStatus(int slot, uint64_t* out) {
    VQ_CALL(paReadThreadStatus, 0, slot, out);
}
bool callPaReadThreadInfo(int slot, uint64_t* out1, uint64_t* out2, uint64_t* out3) {
    VQ_CALL(paReadThreadInfo, false, slot, out1, out2, out3);
}
void callSetLang(int language) {
    // With no result to return, a missing export is simply skipped.
    if (t().SetLang)
        t().SetLang(language);
}
bool callPaSetWatchDog(int slot, int on) {
    VQ_CALL(paSetWatchDog, false, slot, on);
}
bool callLaStop(int slot) {
    VQ_CALL(laStop, false, slot);
}

#undef VQ_CALL

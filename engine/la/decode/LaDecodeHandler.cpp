/*
 * Runs a decoder plug-in over captured samples and turns what it leaves into results and a report
 * model. loadPlugin binds the entry points, the setters fill the setting block that the plug-in
 * works on, and then startDecode gives a copy of that block to a worker thread while decodeNow
 * decodes in the calling thread. A worker's result comes back through onThreadFinished to
 * finishRun, which stores the count and opens the report. All handlers share one abort word, and
 * the decode lock keeps messages to the plug-in apart from a running decode. Old results are
 * cleared before a new run, because the model points into mapped text.
 */
#include "engine/la/decode/LaDecodeHandler.h"
#include "engine/la/decode/LaDecodeScope.h"

#include "engine/foundation/EnvSettings.h"
#include "engine/foundation/SampleStore.h"
#include "engine/foundation/TempFileBuffer.h"
#include "engine/foundation/TextFields.h"
#include "engine/foundation/vQDataStream.h"
#include "engine/foundation/vQListRAM.h"
#include "engine/la/decode/LaDecodeItems.h"
#include "engine/la/decode/LaDecodeReport.h"
#include "engine/la/decode/LaDecodeThread.h"
#include "engine/la/decode/PluginCall.h"
#include "engine/la/decode/ResultCopyFile.h"
#include "engine/waveform/LaLabelTable.h"
#include "platform/sys/SysFiles.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMutex>

#include <cstring>
#include <limits>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Set by the GUI thread, read by the decode and the plug-in: read and written
// atomically only.
volatile qint32 g_abort = 0;
std::atomic<quint8> g_discardedActive{0}; // where discarded workers note their state

// Relaxed order is enough because the word is a bare flag: no other data is published through it.
bool abortSet() {
    return __atomic_load_n(&g_abort, __ATOMIC_RELAXED) != 0;
}

// Lets the label table ask a handler for its role channels through a plain function pointer. The
// count may come from the plug-in, so it is held to 0..256, the size of the role array; without a
// host it is 0.
const int* roleChannelsOf(LaDecodeHandler* host, int* count) {
    qint32 n = 0;
    const qint32* p = host ? host->channelRoles(&n) : nullptr;
    if (count)
        *count = p ? qBound(0, n, 256) : 0;
    return p;
}

} // namespace

volatile qint32* LaDecodeHandler::abortWord() {
    return &g_abort;
}

LaDecodeHandler::LaDecodeHandler(QObject* parent) : QObject(parent) {
    // A static initialiser runs once in the process, so the hook is installed by the first handler
    // and not again by later ones.
    static const bool hooked = [] {
        LaLabelTable::setRoleChannelsFn(&roleChannelsOf);
        return true;
    }();
    Q_UNUSED(hooked);
    // The block is zeroed before its size and callbacks are written, so the members not set here
    // start as 0. abortFlag stays null until prepareRun sets it, which abortDecode relies on to
    // tell whether there is a run to stop.
    std::memset(&setting, 0, sizeof setting);
    setting.size = VQ_DECODE_DATA_SETTING_SIZE;
    setting.sampleStateCallback = &LaDecodeThread::sampleStateCallback;
    setting.sampleChangeCallback = &LaDecodeThread::sampleChangeCallback;
    setting.stopCheckCallback = &LaDecodeThread::stopCheckCallback;
    setting.reserved204 = 4;
    std::memset(&timeInfo, 0, sizeof timeInfo);
    timeInfo.size = VQ_CAPTURE_TIME_INFO_SIZE;
    reportWriter = new cTempFileBuffer(40960);
    codeCopy = new cResultCopyFile;
    positionCopy = new cResultCopyFile;
    indexWriter = new cTempFileBuffer(4096);
    reportModel = new LaDecodeReport(this);
    m_visibleItems = new vQListRAM<LA_DECODE_DATA>;
    // Broken plug-ins fail their load instead of the process at a later call.
    library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
}

LaDecodeHandler::~LaDecodeHandler() {
    // The waiting worker goes first: otherwise the end of the running one would make
    // onThreadFinished start it while the handler is being destroyed.
    discardQueuedWorker();
    abortDecode();
    // A worker whose result was taken may still be inside the emit that
    // handed it over, reading this handler; it ends at once after it.
    if (LaDecodeThread* w = m_running.data())
        w->wait();
    closeReport();
    dropUnreadSection();
    delete reportWriter;
    delete codeCopy;
    delete positionCopy;
    delete indexWriter;
    delete m_visibleItems;
}

// ---- binding ----

template <typename F> bool LaDecodeHandler::call(F&& f) {
    // A failure that guardedCall reports is turned into sig_Exception here, so callers need only
    // test the result. Values the plug-in was to fill in may then be untouched, which is why
    // callers preset them.
    QString error;
    if (vqdecode::guardedCall(std::forward<F>(f), &error))
        return true;
    emit sig_Exception(error);
    return false;
}

// The pointers lead into the library's code and would dangle after an unload. Null also stands for
// an entry point the plug-in does not offer, and callers test for it.
void LaDecodeHandler::unbind() {
    pfnGetPluginInfo = nullptr;
    pfnConfigDialog = nullptr;
    pfnAnalysis = nullptr;
    pfnDataConv = nullptr;
    pfnChannelName = nullptr;
    pfnDrawItQ = nullptr;
    pfnDeleteNotify = nullptr;
    pfnSearchPattern = nullptr;
    pfnDefaultSettings = nullptr;
    pfnSetMsgInfo = nullptr;
    pfnGetReportColumnStr = nullptr;
}

bool LaDecodeHandler::loadPlugin(const QString& fileName) {
    const bool wasLoaded = library.isLoaded();
    // Asking for the file already loaded changes nothing: bindings, settings and their valid mark
    // stay as they are.
    if (wasLoaded && fileName == library.fileName())
        return true;
    if (wasLoaded) {
        // The plug-in has to be told while its code is still mapped, so this comes before the
        // unload.
        if (pfnDeleteNotify)
            call([&] { pfnDeleteNotify(&setting); });
        unbind();
        library.unload();
    }
    m_error.clear();
    // A cut-short file would fault inside the loader instead of failing.
    QString why;
    if (!vqsys::isWholeElfLibrary(fileName, &why)) {
        m_error = tr("The decoder plug-in %1 cannot be loaded: %2").arg(fileName, why);
        emit sig_Exception(m_error);
        return false;
    }
    library.setFileName(fileName);
    if (!library.load()) {
        m_error = tr("The decoder plug-in %1 cannot be loaded: %2").arg(fileName, library.errorString());
        emit sig_Exception(m_error);
        return false;
    }
    pfnGetPluginInfo = reinterpret_cast<PFN_GetPluginInfo>(library.resolve("GetPluginInfo"));
    pfnConfigDialog = reinterpret_cast<PFN_ConfigDialog>(library.resolve("ConfigDialog"));
    pfnAnalysis = reinterpret_cast<PFN_Analysis>(library.resolve("Analysis"));
    pfnDataConv = reinterpret_cast<PFN_DataConv>(library.resolve("DataConv"));
    pfnChannelName = reinterpret_cast<PFN_ChannelName>(library.resolve("ChannelName"));
    pfnDrawItQ = reinterpret_cast<PFN_DrawItQ>(library.resolve("DrawItQ"));
    pfnDeleteNotify = reinterpret_cast<PFN_DeleteNotify>(library.resolve("DeleteNotify"));
    pfnSearchPattern = reinterpret_cast<PFN_SearchPattern>(library.resolve("SearchPattern"));
    pfnDefaultSettings = reinterpret_cast<PFN_DefaultSettings>(library.resolve("DefaultSettings"));
    pfnGetReportColumnStr = reinterpret_cast<PFN_GetReportColumnStr>(library.resolve("GetReportColumnStr"));
    pfnSetMsgInfo = reinterpret_cast<PFN_SetMsgInfo>(library.resolve("SetMsgInfo"));
    if (pfnSetMsgInfo)
        sendHostMessages();
    // When one plug-in replaces another, the block still holds the old one's settings, so the new
    // one's defaults are fetched at once. After a first load this is left to startDecode.
    if (pfnDefaultSettings && wasLoaded)
        loadDefaultSettings();
    // copySettingsFrom, loadSettings and initFromForeignSettings set keepSettingsOnce, so the
    // valid mark they gave survives one load. Otherwise the mark is dropped and the next
    // startDecode goes through the configuration dialog.
    if (keepSettingsOnce)
        keepSettingsOnce = 0;
    else
        settingsValid = 0;
    // Both are reset before the query, or a plug-in without the flag would inherit its
    // predecessor's way of reporting. The flag later decides whether takeReport reads the writer's
    // text or looks for a shared section.
    reportViaCallback = 0;
    setting.reportTextCallback = nullptr;
    PluginInfo pi;
    if (queryPluginInfo(&pi) && (pi.flags & VQ_PLUGIN_FLAG_REPORT_CALLBACK)) {
        reportViaCallback = 1;
        setting.reportTextCallback = &LaDecodeThread::reportTextCallback;
    }
    return true;
}

// ---- host messages and capture geometry ----

namespace {

// Flattens the labels into one row per channel. A single label followed by a bus of three channels
// gives the kinds single, bus first, bus middle, bus last, end. The name is written to a label's
// first row, and a bus of one channel is marked as first. Other label kinds leave row where it is,
// so the next label reuses that row. The caller owns the table.
ChannelLabelTable* buildLabelRows(const CHINFO* labels, int count) {
    auto* t = new ChannelLabelTable;
    std::memset(t, 0, sizeof *t);
    constexpr int kLastFilled = VQ_CHANNEL_LABEL_ROWS - 2; // the end row always stays
    int row = 0;
    for (int i = 0; labels && i < count && row <= kLastFilled; ++i) {
        const CHINFO& r = labels[i];
        ChannelLabelRow& first = t->rows[row];
        std::memcpy(first.name, r.szLabelName, sizeof first.name);
        first.name[sizeof first.name - 1] = 0;
        const int n = r.piChList ? r.iChCount : 0;
        if (r.iLabelType == LABEL_CHANNEL) {
            first.channel = n > 0 ? r.piChList[0] : 0;
            first.kind = VQ_LABEL_SINGLE;
            ++row;
        } else if (r.iLabelType == LABEL_BUS) {
            for (int b = 0; b < n && row <= kLastFilled; ++b, ++row) {
                t->rows[row].channel = r.piChList[b];
                t->rows[row].kind =
                    b == 0 ? VQ_LABEL_BUS_FIRST : (b == n - 1 ? VQ_LABEL_BUS_LAST : VQ_LABEL_BUS_MIDDLE);
            }
        }
    }
    // Names of the kinds that add no row may lie in the end row; its kind stays 0.
    t->rows[row].kind = VQ_LABEL_END;
    return t;
}

} // namespace

void LaHostMessages::sendScopeTo(PFN_SetMsgInfo fn) const {
    if (hasScope)
        fn(VQ_MSG_FOUR_VALUES, scopeWords);
}

// The label table and the empty list are passed by the address of a local, which is valid for the
// length of the call. The table itself, the directory and the time lie in storage this set keeps
// alive.
void LaHostMessages::sendTo(PFN_SetMsgInfo fn) const {
    if (deviceFamily)
        fn(VQ_MSG_DEVICE_FAMILY, nullptr);
    const ChannelLabelTable* table = labels.get();
    const qint32 emptyList = -1;
    fn(VQ_MSG_WORKING_DIRECTORY, workingDirectory);
    fn(VQ_MSG_CHANNEL_LABEL_TABLE, &table);
    fn(VQ_MSG_CAPTURE_TIME, &time);
    fn(VQ_MSG_VALUE_LIST, &emptyList);
    sendScopeTo(fn);
}

void LaDecodeHandler::fillScopeWords(LaHostMessages& m) const {
    m.hasScope = m_scope != nullptr;
    std::memset(m.scopeWords, 0, sizeof m.scopeWords);
    if (!m_scope)
        return;
    // Time 0 of the record is the trigger: its capture position is the origin.
    const qint64 ps = qint64(psPerSample ? psPerSample : 1);
    // The encoding kind sits in the upper 32 bits: kind 2 becomes 0x200000000. The second word is
    // the trigger as a sample position: 1000000 ps at 5000 ps per sample gives 200.
    m.scopeWords[0] = quint64(quint32(m_scope->encodingKind())) << 32;
    m.scopeWords[1] = quint64(triggerTime / ps);
}

// Builds a fresh set instead of changing the current one, because a worker or the plug-in may
// still be reading that. It holds copies of the time block and label rows, so it must be made
// again after either changes.
void LaDecodeHandler::refreshMessages() {
    auto m = std::make_shared<LaHostMessages>();
    const QByteArray wd = utf8Prefix(getWorkingDirectory().toUtf8(), int(sizeof m->workingDirectory) - 1);
    std::memcpy(m->workingDirectory, wd.constData(), size_t(wd.size()));
    m->deviceFamily = deviceCode >= 200 && deviceCode <= 227;
    m->labels.reset(buildLabelRows(labelTable, labelCount));
    m->time = timeInfo;
    fillScopeWords(*m);
    labelRows = m->labels;
    m_messages = std::move(m);
}

// Callers hold the decode lock. m_sent is replaced after the call and not before, so the old set
// is still alive while the plug-in exchanges its pointers.
void LaDecodeHandler::deliverMessages(const std::shared_ptr<const LaHostMessages>& m, bool scopeOnly) {
    if (!pfnSetMsgInfo || !m)
        return;
    if (scopeOnly)
        call([&] { m->sendScopeTo(pfnSetMsgInfo); });
    else
        call([&] { m->sendTo(pfnSetMsgInfo); });
    // The plug-in now points into this set: it lives until another replaces it.
    m_sent = m;
}

// Waits for the decode lock, so the setters that end here can block while a decode holds it. The
// messages are rebuilt before the lock is taken, which keeps the locked part short.
void LaDecodeHandler::sendHostMessages() {
    if (!pfnSetMsgInfo)
        return;
    refreshMessages();
    // A decode of the plug-in may be reading what it was told.
    QMutexLocker decoding(&LaDecodeThread::decodeLock());
    deliverMessages(m_messages, false);
}

// The old records are swapped out as a whole, never edited in place. Null records, a count of 0 or
// a set that turns out empty leave no scope, and the setting block then carries 0 as its table
// address.
void LaDecodeHandler::setScopeRecords(const DsoChannelRecord* records, int count) {
    std::shared_ptr<const LaDecodeScope> next;
    if (records && count > 0) {
        auto made = std::make_shared<const LaDecodeScope>(records, count);
        if (!made->isEmpty())
            next = std::move(made);
    }
    m_scope = std::move(next);
    sendScopeMessage();
}

void LaDecodeHandler::lendScopeTable() {
    setting.scopeTable = m_scope ? quint64(reinterpret_cast<quintptr>(m_scope->table())) : 0;
}

void LaDecodeHandler::sendScopeMessage() {
    // The address in the setting block is updated first, since it is needed even when the plug-in
    // takes no messages or the scope has just been removed.
    lendScopeTable();
    if (!pfnSetMsgInfo || !m_scope)
        return;
    if (m_messages) {
        // The same label table as told before: the plug-in still points at it.
        auto m = std::make_shared<LaHostMessages>(*m_messages);
        fillScopeWords(*m);
        m_messages = std::move(m);
    } else {
        refreshMessages();
    }
    QMutexLocker decoding(&LaDecodeThread::decodeLock());
    deliverMessages(m_messages, true);
}

void LaDecodeHandler::setCaptureData(cSampleStore* store, void* aux, bool fileBacked, quint64 sampleRate,
                                     qint64 trigger, quint64 startMs) {
    sampleStore = store;
    auxStore = aux;
    fileBackedStore = fileBacked ? 1 : 0;
    triggerTime = trigger;
    setting.sampleRate = qint64(sampleRate);
    const double ps = sampleRate ? 1e12 / double(sampleRate) : 0.0;
    // The sample period is kept in whole picoseconds: 200 MHz gives 5000, 3 GHz gives 333. A rate
    // of 0 or one above 1 THz gives 1, so the divisions by it below are never by zero.
    psPerSample = ps >= 1.0 ? quint64(ps) : 1;

    std::memset(&timeInfo, 0, sizeof timeInfo);
    timeInfo.size = VQ_CAPTURE_TIME_INFO_SIZE;
    timeInfo.sampleRate = sampleRate;
    timeInfo.psPerSample = psPerSample;
    timeInfo.startMs = startMs;
    timeInfo.triggerTimePs = quint64(trigger);
    const quint64 n = store ? store->sampleCount() : 0;
    // An empty store has no first or last timestamp, and n - 1 would wrap; the positions are set
    // to 0 instead, so nothing of the previous capture remains.
    if (n > 0) {
        const quint64 first = *store->timestamps->constAt(0);
        const quint64 last = *store->timestamps->constAt(n - 1);
        timeInfo.firstTimePs = first;
        timeInfo.lastTimePs = last;
        // Timestamps are picoseconds, so dividing by 1000000 gives microseconds: a capture 5000000
        // ps long ends 5 us after its start. The trigger difference is taken signed, so a trigger
        // before the first sample lands before startUs. Without a start time these fields stay 0.
        if (startMs) {
            timeInfo.startUs = startMs * 1000;
            timeInfo.endUs = timeInfo.startUs + quint64(qint64(last - first) / 1000000);
            timeInfo.triggerUs = timeInfo.startUs + quint64((qint64(trigger) - qint64(first)) / 1000000);
        }
        // From here on times become sample positions: at 5000 ps per sample a last timestamp of
        // 10000000 gives position 2000.
        timeInfo.firstPosition = first / psPerSample;
        timeInfo.lastPosition = last / psPerSample;
        setting.captureStart = qint64(first / psPerSample);
        setting.captureEnd = qint64(last / psPerSample);
        setting.PositionTable[VQ_POS_BUFFER_TAIL] = last / psPerSample;
        setting.sampleCount = qint64(n);
    } else {
        setting.captureStart = 0;
        setting.captureEnd = 0;
        setting.PositionTable[VQ_POS_BUFFER_TAIL] = 0;
        setting.sampleCount = 0;
    }
    setting.sampleStateCallback = &LaDecodeThread::sampleStateCallback;
    setting.sampleChangeCallback = &LaDecodeThread::sampleChangeCallback;
    // This comes last because the messages take a copy of timeInfo.
    sendHostMessages();
}

// The trigger is held in three places: this handler, the setting block and the time block. They
// are changed together, and the messages are sent again because they carry their own copy of the
// time.
void LaDecodeHandler::setTriggerTime(qint64 t) {
    triggerTime = t;
    setting.triggerTime = t;
    timeInfo.triggerTimePs = quint64(t);
    if (timeInfo.startMs)
        timeInfo.triggerUs = timeInfo.startUs + quint64((t - qint64(timeInfo.firstTimePs)) / 1000000);
    sendHostMessages();
}

void LaDecodeHandler::setMarkerPositions(LPCURSOR_INFO info) {
    if (psPerSample == 0)
        psPerSample = 1;
    // The pointer is kept, not just its values: runConfigDialog reads the positions through it
    // again, so the cursor block must stay valid until another or null is set.
    cursorInfo = info;
    if (!info)
        return;
    setting.PositionTable[VQ_POS_TRIGGER] = quint64(info->i64Pos[kTriggerCursor]) / psPerSample;
    for (int k = 0; k < 5; ++k)
        setting.PositionTable[VQ_POS_CURSOR_A + k] = quint64(info->i64Pos[k]) / psPerSample;
}

// The table is kept by pointer and read again whenever the messages are rebuilt, so it must
// outlive its use here. An own index outside the table leaves radix and colour unchanged.
void LaDecodeHandler::setLabelTable(LPCHINFO table, qint32 count, qint32 own) {
    labelTable = table;
    labelCount = count;
    labelIndex = own;
    if (table && own >= 0 && own < count) {
        setting.displayRadix = quint32(table[own].iValueDisplayType);
        setting.colourIndex = table[own].iColorIdx;
    }
}

void LaDecodeHandler::setChannelCount(qint32 n) {
    setting.channelCount = n;
}

void LaDecodeHandler::setChannelOffsetMode(bool on, bool keepChannels) {
    // The shift is applied on a real change of mode, so setting the same mode twice does not move
    // channels twice. Turning it on makes 35 into 3, turning it off makes it 35 again;
    // keepChannels leaves the numbers alone.
    if (on != bool(channelOffsetMode) && !keepChannels)
        for (qint32& ch : setting.roleChannels)
            ch += on ? -32 : 32;
    channelOffsetMode = on ? 1 : 0;
    if (on)
        setting.channelCount = 32;
}

// ---- settings ----

void LaDecodeHandler::loadDefaultSettings() {
    if (pfnDefaultSettings) {
        setting.roleCount = 0;
        qint32 saved[256];
        // The plug-in's defaults may overwrite the role channels. If setRoleChannels was called
        // before, its choice is put back afterwards; the mark is then cleared, so it protects
        // against one load of defaults.
        const bool keep = keepRoleChannels;
        if (keep)
            std::memcpy(saved, setting.roleChannels, sizeof saved);
        call([&] { pfnDefaultSettings(&setting); });
        if (keep)
            std::memcpy(setting.roleChannels, saved, sizeof saved);
        keepRoleChannels = 0;
    }
    // The settings count as valid even if the plug-in offers no defaults, which keeps startDecode
    // and runConfigDialog from calling each other endlessly.
    settingsValid = 1;
}

bool LaDecodeHandler::runConfigDialog() {
    if (!pfnConfigDialog)
        return false;
    sendHostMessages();
    // Cleared so that the answer to an earlier dialog is not taken for this one's.
    setting.dialogResult = 0;
    if (!call([&] { pfnConfigDialog(&setting); }))
        return false;
    if (setting.dialogResult != VQ_DIALOG_ACCEPTED)
        return false;
    settingsValid = 1;
    // The dialog had the whole block to write to, so the marker positions are filled in again from
    // the cursors before the decode.
    setMarkerPositions(cursorInfo);
    return startDecode();
}

// The plug-in's defaults come first and the quick setting is laid over them, so what it does not
// name keeps its default.
void LaDecodeHandler::applyQuickSetting(const QuickSetting& q, bool noReportWanted) {
    if (pfnDefaultSettings)
        call([&] { pfnDefaultSettings(&setting); });
    if (q.hasSettingWords)
        std::memcpy(setting.settingWords, q.settingWords, sizeof setting.settingWords);
    // Mode 1 replaces the flags, mode 2 adds to them, other modes keep the defaults. With 0x01
    // held and 0x04 given, mode 1 yields 0x04 and mode 2 yields 0x05.
    if (q.flagsMode == 1)
        setting.settingsFlags = q.flags;
    else if (q.flagsMode == 2)
        setting.settingsFlags |= q.flags;
    // The quick setting covers the first 128 roles; the upper half of the array keeps what the
    // defaults left there.
    for (int i = 0; i < 128; ++i)
        setting.roleChannels[i] = q.roleChannels[i];
    setting.roleCount = q.roleCount;
    noReport = noReportWanted ? 1 : 0;
    settingsValid = 1;
}

void LaDecodeHandler::setRoleChannels(const qint32* channels, int count) {
    const int n = qBound(0, count, 256);
    if (channels && n > 0)
        std::memcpy(setting.roleChannels, channels, sizeof(qint32) * size_t(n));
    // Set even if nothing was copied: the next loadDefaultSettings then restores the roles held
    // now.
    keepRoleChannels = 1;
}

// Takes over the user's choices but not the callbacks, capture range or result pointers, which
// belong to the other handler.
quint32 LaDecodeHandler::copySettingsFrom(const DecodeDataSetting& o) {
    setting.settingsFlags = o.settingsFlags;
    setting.sampleRate = o.sampleRate;
    std::memcpy(setting.settingWords, o.settingWords, sizeof setting.settingWords);
    std::memcpy(setting.roleChannels, o.roleChannels, sizeof setting.roleChannels);
    setting.roleCount = o.roleCount;
    setting.displayFlags = o.displayFlags;
    settingsValid = keepSettingsOnce = 1;
    return setting.displayFlags;
}

void LaDecodeHandler::initFromForeignSettings(quint16 flags, quint64 rate, const qint32* words,
                                              const qint32* roles, qint32 roleCnt, quint32 displayFlags) {
    std::memset(&setting, 0, sizeof setting);
    setting.size = VQ_DECODE_DATA_SETTING_SIZE;
    setting.sampleStateCallback = &LaDecodeThread::sampleStateCallback;
    setting.sampleChangeCallback = &LaDecodeThread::sampleChangeCallback;
    setting.stopCheckCallback = &LaDecodeThread::stopCheckCallback;
    setting.reserved204 = 4;
    setting.settingsFlags = flags;
    setting.sampleRate = qint64(rate);
    if (words)
        std::memcpy(setting.settingWords, words, sizeof setting.settingWords);
    if (roles)
        std::memcpy(setting.roleChannels, roles, sizeof setting.roleChannels);
    setting.roleCount = roleCnt;
    setting.displayFlags = displayFlags;
    // Zeroing the block also wiped the scope table's address, so it is entered again.
    lendScopeTable();
    settingsValid = keepSettingsOnce = 1;
}

// Channels from fromChannel up are renumbered, lower ones stay. With fromChannel 32, toChannel 16
// and skipped 2, channel 40 is written as 22 and channel 5 as 5. Field order and version limits
// must match loadSettings: version 102 carries the role count but not yet the display flags.
void LaDecodeHandler::saveSettingsRemapped(vQDataStream& s, int fromChannel, int toChannel, int skipped,
                                           int version) const {
    s.writeInt16(qint16(setting.settingsFlags));
    s.writeInt64(setting.sampleRate);
    for (qint32 w : setting.settingWords)
        s.writeInt32(w);
    for (qint32 ch : setting.roleChannels)
        s.writeInt32(ch >= fromChannel ? ch - fromChannel - skipped + toChannel : ch);
    if (version > 101)
        s.writeInt64(setting.roleCount);
    if (version > 104)
        s.writeInt32(qint32(setting.displayFlags));
}

void LaDecodeHandler::saveSettings(vQDataStream& s, int version) const {
    // Every channel is below this: none moves.
    saveSettingsRemapped(s, std::numeric_limits<int>::max(), 0, 0, version);
}

bool LaDecodeHandler::loadSettings(vQDataStream& s, int version) {
    qint16 flags = 0;
    // The role count and display flags start from the held values, because older versions do not
    // store them. Everything is read into locals, so a block that breaks off half way has changed
    // nothing yet.
    qint64 rate = 0, roleCnt = setting.roleCount;
    qint32 words[32], roles[256], display = qint32(setting.displayFlags);
    s.readInt16(flags);
    s.readInt64(rate);
    for (qint32& w : words)
        s.readInt32(w);
    for (qint32& ch : roles)
        s.readInt32(ch);
    if (version > 101)
        s.readInt64(roleCnt);
    if (version > 104)
        s.readInt32(display);
    if (s.hasError())
        return false; // a short block: keep the settings held
    setting.settingsFlags = quint16(flags);
    setting.sampleRate = rate;
    std::memcpy(setting.settingWords, words, sizeof words);
    std::memcpy(setting.roleChannels, roles, sizeof roles);
    setting.roleCount = qint32(roleCnt);
    setting.displayFlags = quint32(display);
    settingsValid = keepSettingsOnce = 1;
    return true;
}

// ---- plug-in queries ----

const qint32* LaDecodeHandler::channelRoles(qint32* count) {
    // A role count of 0 means the settings do not say, so the plug-in's own number is used. The
    // count is not limited to the array's 256 entries here; roleChannelsOf does that for its
    // caller.
    qint32 n = setting.roleCount;
    PluginInfo pi;
    if (n == 0 && isLoaded() && queryPluginInfo(&pi))
        n = qint32(pi.roleCount);
    if (count)
        *count = n;
    return setting.roleChannels;
}

QString LaDecodeHandler::channelText(qint32 role) {
    if (!pfnChannelName)
        return QString();
    char buf[128];
    std::memset(buf, 0, sizeof buf);
    // Preset to 0, so a call that fails and a plug-in that declines both end in an empty text.
    qint32 ok = 0;
    if (!call([&] { ok = pfnChannelName(&setting, role, buf, qint32(sizeof buf)); }) || !ok)
        return QString();
    return utf8Field(buf, int(sizeof buf));
}

// Drops everything up to the first blank: "CH0 SDA" becomes "SDA". A text without a blank is
// returned whole.
QString LaDecodeHandler::channelName(qint32 role) {
    const QString text = channelText(role);
    const int blank = text.indexOf(QLatin1Char(' '));
    return blank < 0 ? text : text.mid(blank + 1);
}

QString LaDecodeHandler::reportColumnHeader() {
    if (!pfnGetReportColumnStr)
        return QString();
    char buf[1024];
    std::memset(buf, 0, sizeof buf);
    qint32 ok = 0;
    if (!call([&] { ok = pfnGetReportColumnStr(&setting, buf, qint32(sizeof buf)); }) || !ok)
        return QString();
    return utf8Field(buf, int(sizeof buf));
}

const quint32* LaDecodeHandler::columnWidthTable() {
    PluginInfo pi;
    return queryPluginInfo(&pi) ? pi.columnWidths : nullptr;
}

// The block is zeroed before anything else, so a caller that ignores the result, as finishRun
// does, reads zeros when the plug-in has no such entry point.
bool LaDecodeHandler::queryPluginInfo(PluginInfo* pi) {
    std::memset(pi, 0, sizeof *pi);
    return pfnGetPluginInfo && call([&] { pfnGetPluginInfo(pi); });
}

// ---- decode runs ----

QString LaDecodeHandler::reportSectionName(quintptr handler, quint32 process, const QString& file) {
    // Sections are named system-wide: two programs whose heaps lie alike (the
    // address checker places them so) would take each other's report.
    const quint32 id = quint32(handler) ^ (process * 0x9E3779B1u);
    return QLatin1String("TMP") + QStringLiteral("%1").arg(id, 8, 16, QLatin1Char('0')).toUpper() +
           QLatin1Char('_') + file;
}

// A worker counts as running until it has both ended its run and finished as a thread; between the
// two it may still be using what the handler lent it.
bool LaDecodeHandler::workerRunning() const {
    return m_running && !(m_running->runEnded() && m_running->isFinished());
}

// Clears what a run leaves behind. Without a report the section name stays empty, which makes
// mapReportSection and dropUnreadSection return at once.
void LaDecodeHandler::prepareRun(bool withReport) {
    setting.reserved252 = 0;
    std::memset(setting.reportName, 0, sizeof setting.reportName);
    if (withReport) {
        QString file = library.fileName();
        file = file.mid(qMax(file.lastIndexOf(QLatin1Char('/')), file.lastIndexOf(QLatin1Char('\\'))) + 1);
        setLatin1Field(setting.reportName, int(sizeof setting.reportName),
                       reportSectionName(reinterpret_cast<quintptr>(this), quint32(getpid()), file));
    }
    // Forty bytes, from offset 296 up to 335, are zeroed by position and not by name, so this
    // depends on the block's layout staying fixed.
    auto* bytes = reinterpret_cast<unsigned char*>(&setting);
    std::memset(bytes + 296, 0, 336 - 296);
    setting.reserved400 = 0;
    __atomic_store_n(&g_abort, 0, __ATOMIC_RELAXED);
    setting.abortFlag = &g_abort;
    __atomic_store_n(&setting.progress, 0, __ATOMIC_RELAXED);
}

// What a run leaves for the host: the words prepareRun clears for it, its
// result arrays and their copies. The settings stay the window's, which may
// have changed them while the run decoded.
void LaDecodeHandler::takeRunResults(const DecodeDataSetting& run) {
    // The copy's report name is not taken back: the handler keeps the one prepareRun wrote.
    setting.reserved252 = run.reserved252;
    setting.resultCodes = run.resultCodes;
    setting.resultPositions = run.resultPositions;
    std::memcpy(setting.reserved312, run.reserved312, sizeof setting.reserved312);
    setting.textColour = run.textColour;
    setting.backColour = run.backColour;
    setting.colourValid = run.colourValid;
    setting.reserved400 = run.reserved400;
    __atomic_store_n(&setting.progress, __atomic_load_n(&run.progress, __ATOMIC_RELAXED), __ATOMIC_RELAXED);
    setting.hostResultCodes = run.hostResultCodes;
    setting.hostResultPositions = run.hostResultPositions;
}

void LaDecodeHandler::fillWorker(LaDecodeThread* w, bool ownCopy) {
    // Two slots are enough, since at most one worker runs and one waits. The waiting one always
    // gets the slot m_runCopy does not point to; with no run recorded that is slot 0.
    if (ownCopy) {
        // Not the running worker's: that one may still be decoding on it.
        DecodeDataSetting* copy = m_runCopy == &m_runCopies[0] ? &m_runCopies[1] : &m_runCopies[0];
        *copy = setting;
        w->setting = copy;
    } else {
        w->setting = &setting;
    }
    w->analysis = pfnAnalysis;
    w->store = sampleStore;
    w->auxStore = auxStore;
    const quint64 n = sampleStore ? sampleStore->sampleCount() : 0;
    w->lastTime = n ? *sampleStore->timestamps->constAt(n - 1) : 0;
    w->psPerSample = psPerSample ? psPerSample : 1;
    w->activeFlag = &workerActive;
    w->reportWriter = reportWriter;
    w->codeCopy = codeCopy;
    w->positionCopy = positionCopy;
    w->scope = m_scope;
    w->messages = m_messages;
}

// True means the request is already dealt with: with no samples the run counts as decoded with 0
// results, and progress jumps to its end. The callers then return false, as no decode took place.
bool LaDecodeHandler::endWithoutSamples() {
    if (sampleStore && sampleStore->sampleCount() != 0)
        return false;
    resultCount = 0;
    decoded = 1;
    emit sig_DecodeProgress(VQ_PROGRESS_MAX, 6);
    busy = 0;
    return true;
}

bool LaDecodeHandler::startDecode() {
    clearResults();
    if (!isLoaded())
        return false;
    // After a first load the defaults are fetched and the dialog is shown; if it is accepted, it
    // calls startDecode again, this time with valid settings.
    if (!settingsValid) {
        loadDefaultSettings();
        return runConfigDialog();
    }
    if (endWithoutSamples())
        return false;
    prepareRun(!noReport);
    emit sig_DecodeProgress(0, 5);
    // The worker tells them under the lock, once a decode running now is done.
    if (pfnSetMsgInfo)
        refreshMessages();
    auto* w = new LaDecodeThread(this);
    fillWorker(w, true);
    // Only the newest request waits. Of three calls in quick succession the first runs, the second
    // is queued and then discarded, and the third takes its place until onThreadFinished starts
    // it.
    discardQueuedWorker();
    if (busy) {
        queuedWorker = w;
    } else {
        m_running = w;
        m_runCopy = w->setting;
        w->start();
    }
    busy = 1;
    // The protection of loaded settings ends with the first decode; a plug-in loaded later makes
    // them invalid again.
    keepSettingsOnce = 0;
    return true;
}

// Decodes in the calling thread, on the handler's own block and not on a copy. True means a count
// above 0 and no abort. Without notify nothing is stored: resultCount stays 0 and the report is
// left for openReport or for the next clearing.
bool LaDecodeHandler::decodeNow(bool notify) {
    clearResults();
    if (!isLoaded())
        return false;
    if (endWithoutSamples())
        return false;
    prepareRun(true);
    emit sig_DecodeProgress(0, 5);
    if (!pfnAnalysis)
        return false;
    // One decode at a time in the process, and the plug-in told this
    // handler's messages, whatever another handler told it since.
    QMutexLocker decoding(&LaDecodeThread::decodeLock());
    deliverMessages(m_messages, false);
    // Not started: only its members serve the callbacks, on this thread.
    auto* w = new LaDecodeThread(this);
    fillWorker(w, false);
    // The sample callbacks find their worker through this per-call entry; the earlier one is put
    // back so that whoever set it is not disturbed.
    LaDecodeThread* previous = LaDecodeThread::current();
    LaDecodeThread::setCurrent(w);
    QString error;
    qint32 count = w->callAnalysis(&error);
    LaDecodeThread::setCurrent(previous);
    delete w;
    // This path leaves no host copies, and clearResults may have skipped these pointers because of
    // a running worker. Cleared here, they cannot lend an older run's positions to finishRun.
    setting.hostResultCodes = nullptr;
    setting.hostResultPositions = nullptr;
    if (!error.isEmpty())
        emit sig_Exception(error);
    // A negative count is reported and then treated like 0, so the function returns false.
    if (count < 0) {
        emit sig_Exception(QStringLiteral("Decoder Exception(Invalid result count %1)").arg(count));
        count = 0;
    }
    if (!abortSet() && count != 0) {
        if (notify)
            finishRun(count);
        return true;
    }
    return false;
}

void LaDecodeHandler::abortDecode() {
    const bool wasBusy = busy != 0;
    if (wasBusy && setting.abortFlag == &g_abort) {
        __atomic_store_n(&g_abort, 1, __ATOMIC_RELAXED);
        // The worker's result is delivered as an event to this thread, so events must be processed
        // here; plain sleeping would never see busy fall. If a worker was queued, it is started by
        // that delivery and ends on the same abort word.
        while (busy) {
            if (!workerRunning()) {
                // Ended with its result still queued for a slot nobody connected.
                busy = 0;
                break;
            }
            QCoreApplication::processEvents();
            QThread::msleep(5);
        }
    }
    if (wasBusy)
        clearResults();
    // Catches a worker that is still waiting because the loop ended without onThreadFinished being
    // called.
    discardQueuedWorker();
}

// The worker is started rather than deleted, but with nothing to analyse. Its state flag is moved
// to a static one, so that it does not report itself as this handler's active worker or write to a
// handler that is gone.
void LaDecodeHandler::discardQueuedWorker() {
    if (!queuedWorker)
        return;
    LaDecodeThread* w = queuedWorker;
    queuedWorker = nullptr;
    w->analysis = nullptr;
    w->activeFlag = &g_discardedActive;
    w->start();
}

// May be called at any time and repeatedly, since each source is checked before it is released.
// The text of reportWriter is not freed here: that happens in clearResults, once no worker is
// using the writer.
void LaDecodeHandler::closeReport() {
    // The model points into the text that goes now.
    if (reportModel)
        reportModel->reset();
    if (m_sectionView)
        munmap(m_sectionView, size_t(m_sectionSize));
    m_sectionView = nullptr;
    m_sectionSize = 0;
    // The name is set only while the file is open, so an empty name means there is nothing to
    // close or delete.
    if (!m_fallbackFile.isEmpty()) {
        m_fallback.close();
        QFile::remove(m_fallbackFile);
        m_fallbackFile.clear();
    }
    m_report = nullptr;
    m_reportSize = 0;
    m_reportFromFile = false;
}

bool LaDecodeHandler::clearResults() {
    decoded = 0;
    cachedFrom = cachedTo = ~quint64(0);
    resultCount = 0;
    closeReport();
    // A worker of this handler still running owns the writers and copies; the
    // next one releases them before it stores.
    if (!workerRunning()) {
        setting.hostResultCodes = nullptr;
        setting.hostResultPositions = nullptr;
        reportWriter->unmapAndRemove();
        codeCopy->release();
        positionCopy->release();
        indexWriter->unmapAndRemove();
        dropUnreadSection();
        if (pfnDeleteNotify)
            call([&] { pfnDeleteNotify(&setting); });
    }
    return true;
}

// A run whose report nobody opened (a synchronous decode whose caller
// stopped, a count of zero) left its section in shared memory, which the
// name alone would otherwise hold until the machine restarts.
void LaDecodeHandler::dropUnreadSection() {
    if (!setting.reportName[0])
        return;
    // The field need not be terminated, so at most 31 characters are read from it.
    const QByteArray name = QByteArray(setting.reportName, int(qstrnlen(setting.reportName, 31)));
    // The plug-in can write to this field. A slash would lead out of the Temp directory, and a
    // shared memory name must be a single component.
    if (name.contains('/'))
        return;
    shm_unlink(("/" + name).constData());
    const QString work = getWorkingDirectory();
    // The same name may also exist as a file, the fallback takeReport uses, so both are removed.
    if (!work.isEmpty())
        QFile::remove(work + QLatin1String("Temp/") + QString::fromLatin1(name));
}

bool LaDecodeHandler::mapReportSection() {
    if (!setting.reportName[0])
        return false;
    const QByteArray name =
        QByteArray("/") + QByteArray(setting.reportName, int(qstrnlen(setting.reportName, 31)));
    if (name.indexOf('/', 1) >= 0)
        return false;
    const int fd = shm_open(name.constData(), O_RDONLY, 0);
    if (fd < 0)
        return false;
    struct stat st;
    void* view = MAP_FAILED;
    // mmap refuses a length of 0, so an empty section keeps MAP_FAILED and counts as no report.
    if (fstat(fd, &st) == 0 && st.st_size > 0)
        view = mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_SHARED, fd, 0);
    // The mapping holds its own reference to the section, so the descriptor is not needed any
    // longer.
    close(fd);
    // Read once: the name goes, the mapping stays until closeReport.
    shm_unlink(name.constData());
    if (view == MAP_FAILED)
        return false;
    m_sectionView = view;
    m_sectionSize = st.st_size;
    m_report = static_cast<const char*>(view);
    // The text ends at its first zero byte or at the end of the section, whichever comes first:
    // 100 characters in a 4096-byte section give a size of 100.
    m_reportSize = qint64(qstrnlen(m_report, uint(qMin<qint64>(st.st_size, 0x7fffffff))));
    m_reportFromFile = false;
    return true;
}

// Serves plug-ins that deliver their text through the callback. The text stays owned by the
// writer; closing the report just forgets the pointer.
bool LaDecodeHandler::takeWriterReport() {
    const uchar* p = reportWriter->map(0);
    if (!p)
        return false;
    m_report = reinterpret_cast<const char*>(p);
    m_reportSize = qint64(qstrnlen(m_report, uint(qMin<quint64>(reportWriter->mappedSize(), 0x7fffffff))));
    m_reportFromFile = true;
    return true;
}

// Looks in three places: the writer for plug-ins with the callback, then the shared section, then
// a file of the same name in the Temp directory. If none is there, m_report stays null and
// finishRun leaves the model empty.
void LaDecodeHandler::takeReport() {
    closeReport();
    if (reportViaCallback) {
        takeWriterReport();
        return;
    }
    if (mapReportSection())
        return;
    const QString work = getWorkingDirectory();
    const QString name = QString::fromLatin1(setting.reportName, int(qstrnlen(setting.reportName, 31)));
    if (work.isEmpty() || name.isEmpty() || name.contains(QLatin1Char('/')))
        return;
    // Stored before the open so that closeReport will delete the file later; if the open fails the
    // name is dropped, so closeReport does not touch it.
    m_fallbackFile = work + QLatin1String("Temp/") + name;
    if (!m_fallback.open(m_fallbackFile)) {
        m_fallbackFile.clear();
        return;
    }
    m_report = reinterpret_cast<const char*>(m_fallback.data());
    m_reportSize =
        m_report ? qint64(qstrnlen(m_report, uint(qMin<qint64>(m_fallback.size(), 0x7fffffff)))) : 0;
    m_reportFromFile = true;
}

void LaDecodeHandler::onThreadFinished(QObject*, int iAnalysisCount) {
    // A newer request is waiting, so the finished run is out of date: its count and results are
    // not taken, busy stays set, and the next worker starts at once.
    if (queuedWorker) {
        m_running = queuedWorker;
        queuedWorker = nullptr;
        m_runCopy = m_running->setting;
        m_running->start();
        return;
    }
    // finishRun reads the results from the handler's block, so they are brought over first.
    // Clearing the pointer also sends progress queries back to that block.
    if (m_runCopy) {
        takeRunResults(*m_runCopy);
        m_runCopy = nullptr;
    }
    finishRun(iAnalysisCount);
}

void LaDecodeHandler::finishRun(int iAnalysisCount) {
    // An aborted run may return a partial count; it is treated as having no results.
    resultCount = abortSet() || iAnalysisCount < 0 ? 0 : quint32(iAnalysisCount);
    resultReach = resultCount && setting.hostResultPositions
                      ? vqitems::disorderReach(setting.hostResultPositions, qint64(resultCount))
                      : 0;
    cachedFrom = cachedTo = ~quint64(0);
    // Without plug-in information there is no report to open: the run ends, but is not marked as
    // decoded.
    if (!pfnGetPluginInfo) {
        emit sig_DecodeProgress(VQ_PROGRESS_MAX, 6);
        busy = 0;
        return;
    }
    pluginDraws = (setting.displayFlags & VQ_DISPLAY_PLUGIN_DRAWS) ? 1 : 0;
    PluginInfo pi;
    queryPluginInfo(&pi);
    m_reportColours = (pi.flags & VQ_PLUGIN_FLAG_REPORT_COLOURS) != 0;
    if (!noReport)
        takeReport();
    else
        closeReport();
    // Opening or closing the report has already emptied the model, so without a text it simply
    // stays empty.
    if (m_report)
        reportModel->setData(m_report, m_reportColours, psPerSample, triggerTime, m_reportFromFile);
    // The results are marked ready before the signal, so that a slot can use them; busy falls
    // after it, so a slot called directly still sees the run as busy.
    decoded = 1;
    emit sig_DecodeProgress(VQ_PROGRESS_MAX, 6);
    busy = 0;
}

bool LaDecodeHandler::onDecodeProgressTimer() {
    if (workerActive && busy) {
        // A worker writes its progress to its own copy; the handler's block would stay at 0 until
        // the run ends.
        const DecodeDataSetting& run = m_runCopy ? *m_runCopy : setting;
        emit sig_DecodeProgress(__atomic_load_n(&run.progress, __ATOMIC_RELAXED), indexing ? 14 : 5);
        return true;
    }
    return false;
}

// Writes one byte per result, so that a result's group can be looked up by its index. The low five
// bits hold the number of results at the same position, bit 0x20 marks an idle group. Positions
// 10, 20, 20, 20, 30 give 1, 3, 3, 3, 1; if the middle group reads IDLE its bytes are 0x23. It
// works on the run's block, not on the handler's.
void LaDecodeHandler::buildIndexBytes(DecodeDataSetting& run, qint32 count) {
    indexWriter->unmapAndRemove();
    if (count <= 0 || !pfnDataConv || !run.hostResultPositions || !run.hostResultCodes)
        return;
    indexing = 1;
    __atomic_store_n(&run.progress, 0, __ATOMIC_RELAXED);
    const int64_t* pos = run.hostResultPositions;
    const quint32* codes = run.hostResultCodes;
    char buffer[4096];
    int fill = 0;
    qint32 nextProgress = 0;
    QString error;
    qint32 i = 0;
    while (i < count && !abortSet()) {
        // Progress is renewed about every 256 results: at index 300 the next update is due at 512.
        // The product is computed in 64 bits, because an index above 2147483 times 1000 would
        // overflow 32.
        if (i >= nextProgress) {
            __atomic_store_n(&run.progress, qint32(qint64(i) * 1000 / count), __ATOMIC_RELAXED);
            nextProgress = (i / 256 + 1) * 256;
        }
        // The group is capped at 31 so that its size fits in five bits; 40 results at one position
        // become groups of 31 and 9.
        int n = 1;
        while (i + n < count && n < 31 && pos[i + n] == pos[i])
            ++n;
        char text[128];
        std::memset(text, 0, sizeof text);
        run.textColour = 0xFFFFFF;
        run.backColour = 0;
        qint32 ok = 0;
        bool called;
        // A single code is passed as a value, a group as the address of a list on the stack. The
        // display flag tells the plug-in which of the two it gets, so it must be set right before
        // each call.
        if (n == 1) {
            run.displayFlags &= ~quint32(VQ_DISPLAY_CODE_LIST);
            called = vqdecode::guardedCall([&] { ok = pfnDataConv(&run, codes[i], text, 128); }, &error);
        } else {
            DataConvCodeList list;
            std::memset(&list, 0, sizeof list);
            list.count = n;
            std::memcpy(list.codes, codes + i, sizeof(quint32) * size_t(n));
            run.displayFlags |= VQ_DISPLAY_CODE_LIST;
            called = vqdecode::guardedCall(
                [&] { ok = pfnDataConv(&run, quint64(reinterpret_cast<quintptr>(&list)), text, 128); },
                &error);
        }
        // The plug-in may fill the whole buffer, so the end is forced before the text is compared.
        text[sizeof text - 1] = 0;
        // A failed call, a result of 0 and a text that starts with IDLE in either case are treated
        // alike.
        const bool idle = !called || !ok || qstrnicmp(text, "IDLE", 4) == 0;
        const char byte = char(n | (idle ? 0x20 : 0));
        for (int k = 0; k < n; ++k) {
            buffer[fill++] = byte;
            // A full buffer may be written out in the middle of a group; the bytes simply continue
            // in the next one.
            if (fill == int(sizeof buffer)) {
                indexWriter->append(buffer, fill);
                fill = 0;
            }
        }
        i += n;
    }
    // If the last group had several codes the flag is still set, and later conversions with this
    // block would take a plain code for an address.
    run.displayFlags &= ~quint32(VQ_DISPLAY_CODE_LIST);
    // The loop collects errors in one string and sends one signal at the end, instead of one for
    // each failing group.
    if (!error.isEmpty())
        emit sig_Exception(error);
    // An aborted index covers only part of the results, so it is removed instead of mapped.
    if (abortSet()) {
        indexWriter->append(nullptr, 0);
        indexWriter->unmapAndRemove();
    } else {
        if (fill)
            indexWriter->append(buffer, fill);
        indexWriter->append(nullptr, 0);
        indexWriter->map(0);
    }
    indexing = 0;
}

const quint8* LaDecodeHandler::indexBytes() const {
    return indexWriter->mappedData();
}

quint64 LaDecodeHandler::indexByteCount() const {
    // The file ends with the writer's closing zero byte.
    const quint64 n = indexWriter->mappedSize();
    // 1001 mapped bytes mean 1000 results; with nothing mapped the subtraction would wrap, so 0 is
    // returned.
    return n ? n - 1 : 0;
}

// Meant for a run whose report has not been taken, such as decodeNow without notify. Mapping a
// section removes its name, so a second call finds none and returns null, whereas a text in the
// writer can be opened again. The model is emptied either way.
const char* LaDecodeHandler::openReport(bool* viaCallback) {
    PluginInfo pi;
    if (!queryPluginInfo(&pi))
        return nullptr;
    if (noReport)
        return nullptr;
    closeReport();
    if (reportViaCallback) {
        if (viaCallback)
            *viaCallback = true;
        return takeWriterReport() ? m_report : nullptr;
    }
    if (viaCallback)
        *viaCallback = false;
    return mapReportSection() ? m_report : nullptr;
}

// The pointer stays valid until the report is closed, which the next run, an abort or openReport
// does.
const char* LaDecodeHandler::reportText(qint64* size, bool* fromFile) const {
    if (size)
        *size = m_report ? m_reportSize : 0;
    if (fromFile)
        *fromFile = m_reportFromFile;
    return m_report;
}

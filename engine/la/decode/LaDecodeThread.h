#pragma once
// One decode run of a LaDecodeHandler: the plug-in's Analysis under the
// process-wide decode lock, then the host copies of its result arrays and the
// index bytes. Deletes itself when finished. The host callbacks of the
// DecodeDataSetting find their worker from the record the plug-in passes
// where the callback carries it, else from the worker bound to the calling
// thread for the plug-in call: two hosts decoding at once on two threads
// each read their own capture.
#include "engine/plugins/PluginInterface.h"

#include <QThread>
#include <atomic>
#include <memory>

class LaDecodeHandler;
class LaDecodeScope;
struct LaHostMessages;
class QMutex;
class cResultCopyFile;
class cSampleStore;
class cTempFileBuffer;

class LaDecodeThread : public QThread {
    Q_OBJECT
public:
    explicit LaDecodeThread(LaDecodeHandler* owner);
    // Unbinds itself wherever it is still bound.
    ~LaDecodeThread() override;

    DecodeDataSetting* setting = nullptr;
    PFN_Analysis analysis = nullptr; // null: end at once (a discarded worker)
    qint64 hintIndex = 0;
    cSampleStore* store = nullptr;
    void* auxStore = nullptr;
    quint64 lastTime = 0;
    quint64 psPerSample = 1;
    std::atomic<quint8>* activeFlag = nullptr;
    LaDecodeHandler* handler = nullptr;
    cTempFileBuffer* reportWriter = nullptr;
    cResultCopyFile* codeCopy = nullptr;
    cResultCopyFile* positionCopy = nullptr;
    // The scope table its setting lends (+176), kept alive for the run.
    std::shared_ptr<const LaDecodeScope> scope;
    // What the plug-in is told before the run, under the lock (null: nothing).
    std::shared_ptr<const LaHostMessages> messages;

    // Set as run() returns: read with the thread's finish, it orders every
    // write of the run before what the caller does next, which QThread's own
    // finish does not show the thread checker.
    bool runEnded() const { return m_runEnded.load(std::memory_order_acquire); }

    // The one lock every plug-in decode of the process holds.
    static QMutex& decodeLock();
    // The worker bound to the calling thread (its plug-in call is running
    // there; the callbacks read it), and the binding itself.
    static LaDecodeThread* current();
    static void setCurrent(LaDecodeThread* w);
    // The bound worker whose setting is `context`, on any thread; null when
    // none is.
    static LaDecodeThread* boundTo(const DecodeDataSetting* context);

    // The host callbacks placed in every DecodeDataSetting.
    static int64_t sampleStateCallback(int64_t position, uint8_t state[16]);
    static int64_t sampleChangeCallback(int64_t position, const uint8_t mask[16], uint8_t state[16],
                                        int64_t* passed);
    static int32_t stopCheckCallback(void* decoder, DecodeDataSetting* context, int32_t pass);
    static int32_t reportTextCallback(const char* text, uint32_t length);

    // Analysis between the store's read hooks, exceptions caught; the count
    // (0 after an exception, whose text goes to *error).
    qint32 callAnalysis(QString* error);

protected:
    void run() override;
    std::atomic<bool> m_runEnded{false};

private:
    // The sample callback's answer, kept cheap for a plug-in that walks the
    // capture change by change: a call for the position the last answer
    // named (its change is hintIndex) whose change and the next lie in the
    // runs of both lists read last is answered from them, with no search, no
    // call into the store and no division; every other call searches.
    int64_t answer(quint64 k, uint8_t state[16]);
    int64_t findState(int64_t position, uint8_t state[16]);
    // findState with the arguments in the callback's order, so that the
    // callback reaches it by a jump and keeps no register of its own.
    static Q_NEVER_INLINE int64_t search(int64_t position, uint8_t state[16], LaDecodeThread* w);
    void prepareReader();
    bool mapTimes(quint64 i);
    bool mapValues(quint64 i);
    void openWindow();
    // t / psPerSample by a multiply with the rounded-up reciprocal, exact
    // for every t below 2^64 / psPerSample; the rest is divided.
    quint64 toPosition(quint64 t) const {
        if (Q_LIKELY(t < m_exactBelow))
            return quint64((unsigned __int128)t * m_reciprocal >> 64);
        return t / m_divisor;
    }

    // The walk: m_nextPosition is the position of change m_walkIndex (kept
    // apart from hintIndex, which is anyone's to set); changes k in
    // [m_fastFirst, m_fastFirst + m_fastCount) have their record at
    // m_valueBase + k * width and the next change's time at
    // m_timeBase + (k + 1) * 8, below the end and exactly divided.
    qint64 m_nextPosition = -1;
    quint64 m_walkIndex = 0;
    quint64 m_fastFirst = 0, m_fastCount = 0;
    quintptr m_valueBase = 0, m_timeBase = 0;
    quint64 m_valueMask = 0;
    quint64 m_reciprocal = 0;
    quint16 m_width = 0;

    quint64 m_count = 0;
    quint64 m_endPosition = 0; // first position whose sample begins at or after lastTime
    quint64 m_divisor = 1, m_exactBelow = 0;
    const unsigned long long* m_times = nullptr;
    quint64 m_timesFirst = 0, m_timesCount = 0;
    const unsigned char* m_values = nullptr;
    quint64 m_valuesFirst = 0, m_valuesCount = 0; // records whose 8 bytes lie in the run
};

#include "engine/la/decode/LaDecodeThread.h"

#include "engine/foundation/SampleStore.h"
#include "engine/foundation/TempFileBuffer.h"
#include "engine/la/decode/LaDecodeHandler.h"
#include "engine/la/decode/PluginCall.h"
#include "engine/la/decode/ResultCopyFile.h"

#include <QMutex>

#include <atomic>
#include <cstring>
#include <limits>

namespace {

std::atomic<LaDecodeThread*> g_current{nullptr};

quint64 timeOf(const cSampleStore* s, quint64 i) {
    const unsigned long long* t = s->timestamps->constAt(i);
    return t ? *t : 0;
}

void copyState(const cSampleStore* s, quint64 i, uint8_t state[16]) {
    std::memset(state, 0, 16);
    const quint64 width = s->recordWidth;
    const int n = int(qMin<quint64>(width, 16));
    quint64 run = 0;
    const unsigned char* p = s->values->constRun(i * width, &run);
    if (p && run >= quint64(n)) {
        std::memcpy(state, p, size_t(n));
        return;
    }
    for (int k = 0; k < n; ++k)
        if (const unsigned char* b = s->values->constAt(i * width + quint64(k)))
            state[k] = *b;
}

} // namespace

LaDecodeThread::LaDecodeThread(LaDecodeHandler* owner) : handler(owner) {
    connect(this, &QThread::finished, this, &QObject::deleteLater);
}

QMutex& LaDecodeThread::decodeLock() {
    static QMutex lock;
    return lock;
}

LaDecodeThread* LaDecodeThread::current() {
    return g_current.load();
}

void LaDecodeThread::setCurrent(LaDecodeThread* w) {
    g_current.store(w);
}

int64_t LaDecodeThread::sampleStateCallback(int64_t position, uint8_t state[16]) {
    LaDecodeThread* w = current();
    if (!w || !w->store || !state)
        return -1;
    const cSampleStore* s = w->store;
    const quint64 n = s->sampleCount();
    if (n == 0)
        return -1;
    const quint64 ps = w->psPerSample ? w->psPerSample : 1;
    if (position < 0 || quint64(position) > std::numeric_limits<quint64>::max() / ps - 1) {
        std::memset(state, 0, 8);
        return -1;
    }
    const quint64 t0 = quint64(position) * ps;
    const quint64 t1 = t0 + ps - 1;
    if (t0 >= w->lastTime) {
        std::memset(state, 0, 8);
        return -1;
    }
    quint64 k;
    const quint64 hint = quint64(w->hintIndex);
    if (hint < n && timeOf(s, hint) >= t0 && timeOf(s, hint) <= t1) {
        k = hint;
    } else if (hint > 0 && hint < n && timeOf(s, hint) > t1 && timeOf(s, hint - 1) <= t1) {
        k = hint - 1; // between two changes: still the change found last
    } else {
        // The last change at or before the end of the sample; the first when none.
        quint64 lo = 0, hi = n;
        while (lo < hi) {
            const quint64 mid = lo + (hi - lo) / 2;
            if (timeOf(s, mid) <= t1)
                lo = mid + 1;
            else
                hi = mid;
        }
        k = lo == 0 ? 0 : lo - 1;
    }
    copyState(s, k, state);
    if (k + 1 >= n) {
        w->hintIndex = 0;
        return -1;
    }
    w->hintIndex = qint64(k + 1);
    return int64_t(timeOf(s, k + 1) / ps);
}

int32_t LaDecodeThread::stopCheckCallback(void*, DecodeDataSetting*, int32_t) {
    LaDecodeThread* w = current();
    if (!w || !w->store || w->store->sampleCount() == 0)
        return 1;
    return 0;
}

int32_t LaDecodeThread::reportTextCallback(const char* text, uint32_t length) {
    LaDecodeThread* w = current();
    if (!w || !w->reportWriter)
        return 0;
    if (length > uint32_t(std::numeric_limits<int>::max()))
        return 0;
    return w->reportWriter->append(text, int(length)) ? 1 : 0;
}

qint32 LaDecodeThread::callAnalysis(QString* error) {
    hintIndex = 0;
    if (store) {
        store->timestamps->beginAccess();
        store->values->beginAccess();
    }
    qint32 count = 0;
    if (!vqdecode::guardedCall([&] { count = analysis(setting); }, error))
        count = 0;
    if (store) {
        store->timestamps->endAccess();
        store->values->endAccess();
    }
    return count;
}

void LaDecodeThread::run() {
    volatile qint32* abort = LaDecodeHandler::abortWord();
    *activeFlag = 0;
    decodeLock().lock();
    *activeFlag = 1;
    // A discarded worker, or an abort that came while this one waited.
    if (!analysis || __atomic_load_n(abort, __ATOMIC_RELAXED)) {
        const bool aborted = analysis != nullptr;
        decodeLock().unlock();
        if (aborted)
            handler->busy = 0;
        return;
    }
    setCurrent(this);
    QString error;
    qint32 count = callAnalysis(&error);
    if (!error.isEmpty())
        emit handler->sig_Exception(error);
    setting->hostResultCodes = nullptr;
    setting->hostResultPositions = nullptr;
    if (count < 0) {
        emit handler->sig_Exception(QStringLiteral("Decoder Exception(Invalid result count %1)").arg(count));
        count = 0;
    }
    if (count > 0 && setting->resultCodes && setting->resultPositions &&
        !__atomic_load_n(abort, __ATOMIC_RELAXED)) {
        cResultCopyFile::Status codesStatus = cResultCopyFile::Copied,
                                positionsStatus = cResultCopyFile::Copied;
        auto* codes = static_cast<const uint32_t*>(
            codeCopy->store(setting->resultCodes, quint64(count) * 4, &codesStatus));
        auto* positions = codes ? static_cast<const int64_t*>(positionCopy->store(
                                      setting->resultPositions, quint64(count) * 8, &positionsStatus))
                                : nullptr;
        if (!codes || !positions) {
            codeCopy->release();
            positionCopy->release();
            const bool unreadable =
                codesStatus == cResultCopyFile::Unreadable || positionsStatus == cResultCopyFile::Unreadable;
            emit handler->sig_Exception(
                unreadable
                    ? QStringLiteral("Decoder Exception(%1 results claimed, but the result arrays do not "
                                     "hold them)")
                          .arg(count)
                    : QStringLiteral("Memory not enough!"));
            count = 0;
        } else {
            setting->hostResultCodes = const_cast<uint32_t*>(codes);
            setting->hostResultPositions = const_cast<int64_t*>(positions);
        }
    }
    handler->buildIndexBytes(*setting, count);
    const bool aborted = __atomic_load_n(abort, __ATOMIC_RELAXED) != 0;
    setCurrent(nullptr);
    decodeLock().unlock();
    // The handler may go as soon as busy is clear: nothing touches it after.
    if (aborted)
        handler->busy = 0;
    else
        emit handler->sig_resultReady(handler, count);
}

#pragma once
// One decode run of a LaDecodeHandler: the plug-in's Analysis under the
// process-wide decode lock, then the host copies of its result arrays and the
// index bytes. Deletes itself when finished. The host callbacks of the
// DecodeDataSetting find their capture through the running worker.
#include "engine/plugins/PluginInterface.h"

#include <QThread>
#include <atomic>

class LaDecodeHandler;
class QMutex;
class cResultCopyFile;
class cSampleStore;
class cTempFileBuffer;

class LaDecodeThread : public QThread {
    Q_OBJECT
public:
    explicit LaDecodeThread(LaDecodeHandler* owner);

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

    // The one lock every plug-in decode of the process holds.
    static QMutex& decodeLock();
    // The worker whose plug-in is running (callbacks read it).
    static LaDecodeThread* current();
    static void setCurrent(LaDecodeThread* w);

    // The host callbacks placed in every DecodeDataSetting.
    static int64_t sampleStateCallback(int64_t position, uint8_t state[16]);
    static int32_t stopCheckCallback(void* decoder, DecodeDataSetting* context, int32_t pass);
    static int32_t reportTextCallback(const char* text, uint32_t length);

    // Analysis between the store's read hooks, exceptions caught; the count
    // (0 after an exception, whose text goes to *error).
    qint32 callAnalysis(QString* error);

protected:
    void run() override;
};

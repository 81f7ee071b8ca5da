/*
 * Runs one capture from set-up to finish inside process(), which occupies its thread until the
 * read queue has been drained after a stop. The protocol instance supplies both the settings that
 * program the device and the decoder that takes the words read back. Outputs have to be set before
 * process() starts, since it hands them to the decoder once; the stop flag is checked again on
 * each pass of the read loop. The overview is built after the queue closes, and the end signals
 * follow it.
 */
#include "engine/pa/framework/PACapture.h"

#include "engine/foundation/DeviceRuntime.h"
#include "engine/foundation/SampleStore.h"
#include "engine/pa/framework/PADeviceWord.h"
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/cProtocolParam.h"
#include "engine/pa/framework/PARecordSource.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QThread>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
constexpr int kChunkBytes = 8192;
constexpr int kQueueBlock = 8;
constexpr int kQueueSize = 32000;
} // namespace

PACapture::PACapture(int deviceSlot, PAProtocolInstance* instance)
    : m_slot(deviceSlot), m_instance(instance) {}

void PACapture::setOutputs(PARecordSource* mainModel, PARecordSource* secondaryModel,
                           cSampleStore* sampleStore, cSampleOverview* overviewTarget) {
    m_mainModel = mainModel;
    m_secondaryModel = secondaryModel;
    m_store = sampleStore;
    m_overview = overviewTarget;
    // Looks the lists up now and keeps the pointers, so a list replaced later reaches the decoder
    // only if this is called again before process() attaches it.
    m_mainList = mainModel ? mainModel->recordList() : nullptr;
    m_secondaryList = mainModel && secondaryModel ? secondaryModel->recordList() : nullptr;
}

void PACapture::process() {
    void* block = nullptr;
    // The sign of the result is dropped and its magnitude taken as the block length. The block is
    // this method's to free, as a char array, once the send and the pause are over.
    const int blockSize = std::abs(m_instance->buildDeviceConfig(&block));
    callPaSetWatchDog(m_slot, 0);

    std::vector<char> buffer(kPAMaxParamBlobSize, 0);
    m_instance->getParamBlob(buffer.data(), kPAMaxParamBlobSize);
    PAParamHeader h;
    std::memcpy(&h, buffer.data(), sizeof h);

    m_sampleRate = h.sampleRate;
    callPaSetSampleRate(m_slot, unsigned(h.sampleRate));
    if (h.extPort != 0)
        callPaSetI2CThreshold(m_slot, h.extThreshold);
    else
        callPaSetLAThreshold(m_slot, h.laThreshold);
    callPaEnableExtPin(m_slot, h.extPort != 0);
    callPaSetSelI2CPort(m_slot, h.protocolCode == 100);
    callPaEnableLAMode(m_slot, h.laMode != 0);
    callPaSetChMask(m_slot, h.channelMask);
    callPaSetStateMode(m_slot, 1, 3);
    callPaSetStateMode(m_slot, 0, 2);
    callPaSetBlockSize(m_slot, 8);
    callPaSetTimeOutValue(m_slot, 0);
    callPaSetPassCnt(m_slot, 0);
    // A module without a block sends an empty command rather than a stray pointer.
    callPaSendCmd(m_slot, 1, block, block ? blockSize : 0);
    QThread::msleep(50);
    delete[] static_cast<char*>(block);

    m_queueSize = kQueueSize;
    if (m_mainModel) {
        const QDateTime now = QDateTime::currentDateTime();
        m_mainModel->setCaptureStartTime(now);
        if (m_secondaryModel)
            m_secondaryModel->setCaptureStartTime(now);
    }
    callPaInitReadQueue(m_slot, kQueueBlock, kQueueSize);

    int length = kChunkBytes;
    if (m_store) {
        resetCapturedSamples(m_store);
        m_store->timestamps->clear();
        m_store->values->clear();
        m_instance->attachOutputs(m_mainList, m_store, nullptr, m_secondaryList);
    }

    m_dataLost = 0;
    emit SetRunning();

    // No sleep here: the read waits a little for data before answering empty.
    int phase = 3;
    // Phase is 3 for the first chunk, 2 for later ones, 1 while draining after a stop and 0 for
    // the closing call. With a stop after two chunks the decoder sees 3, 2, then 1 for whatever is
    // still queued, then a null chunk of length 0 with phase 0. A stop before the first chunk
    // leaves at once, without a closing call.
    do {
        if (m_stop.load()) {
            callPaStop(m_slot);
            if (phase == 3)
                break;
            if (phase == 2)
                phase = 1;
        }
        const uint32_t* chunk = nullptr;
        callPaReadQueueData(m_slot, &chunk, &length);
        if (!chunk) {
            if (phase != 1)
                continue;
            phase = 0;
            length = 0;
        }
        const int lost = m_instance->processData(chunk, chunk ? length : 0, phase);
        if (phase == 3)
            phase = 2;
        // The decoder's count is taken as a running total: results of 0, 5, 5, 7 signal 5 and 7
        // only.
        if (lost > m_dataLost) {
            m_dataLost = lost;
            emit sigDataLost(lost);
        }
    } while (phase != 0);

    callPaCloseReadQueue(m_slot);
    if (m_store)
        buildOverview();
    callPaSetWatchDog(m_slot, 1);

    emit sigUpdateSampleRate(m_sampleRate);
    emit ClearRunning();
    emit finished();
    // Never end the GUI thread's loop, should the worker be run there.
    QThread* self = QThread::currentThread();
    if (!QCoreApplication::instance() || self != QCoreApplication::instance()->thread())
        self->quit();
}

void PACapture::buildOverview() {
    m_store->finishAndMap();
    if (m_overview)
        m_overview->rebuild(*m_store);
}

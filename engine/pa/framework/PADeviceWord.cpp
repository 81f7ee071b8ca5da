#include "engine/pa/framework/PADeviceWord.h"

#include "engine/foundation/SampleStore.h"
#include "engine/foundation/TempFileBuffer.h"
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAReportColumns.h"
#include "engine/pa/framework/PAReportRecord.h"

#include <QFile>
#include <QMutexLocker>

#include <cstdlib>
#include <cstring>

namespace {

const char kDataLostText[] = "*** Data Lost";

// Appends under the lock when there is one.
bool appendLocked(QMutex* lock, vQListBase<PAReportRecord>* list, const PAReportRecord& record) {
    if (!list)
        return false;
    if (lock) {
        QMutexLocker locker(lock);
        list->append(&record);
    } else {
        list->append(&record);
    }
    return true;
}

quint64 countLocked(QMutex* lock, const vQListBase<PAReportRecord>* list) {
    if (!list)
        return 0;
    if (lock) {
        QMutexLocker locker(lock);
        return list->count();
    }
    return list->count();
}

} // namespace

void appendSample(cSampleStore* store, quint64 timestamp, const void* value, int n) {
    if (!store || !store->timestamps || !store->values)
        return;
    if (store->lastTimestamp != ~quint64(0) && store->lastTimestamp >= timestamp)
        return;
    const int width = store->recordWidth;
    unsigned char record[256] = {};
    const int copy = value ? qBound(0, n, qMin(width, int(sizeof record))) : 0;
    if (copy > 0)
        std::memcpy(record, value, size_t(copy));
    store->timestamps->append(reinterpret_cast<const unsigned long long*>(&timestamp));
    if (width <= int(sizeof record)) {
        store->values->appendMany(record, width);
    } else {
        store->values->appendMany(record, int(sizeof record));
        const unsigned char zero = 0;
        for (int k = int(sizeof record); k < width; ++k)
            store->values->append(&zero);
    }
    __atomic_store_n(&store->lastTimestamp, timestamp, __ATOMIC_RELEASE);
}

bool storeHasCapturedSample(const cSampleStore* store) {
    return store && __atomic_load_n(&store->lastTimestamp, __ATOMIC_ACQUIRE) != ~quint64(0);
}

void resetCapturedSamples(cSampleStore* store) {
    if (store)
        __atomic_store_n(&store->lastTimestamp, ~quint64(0), __ATOMIC_RELEASE);
}

cPAFWData::cPAFWData(PAProtocolInstance* owner) : m_owner(owner) {}

cPAFWData::~cPAFWData() {
    for (PAReportColumns* c : m_retiredColumns)
        delete c;
    delete[] m_fields;
    {
        QMutexLocker lock(&m_markedMutex);
        m_marked[0].clear();
        m_marked[1].clear();
    }
    std::free(m_staging);
    if (m_fileBuffer) {
        const QString name = m_fileBuffer->fileName();
        delete m_fileBuffer;
        if (!name.isEmpty() && QFile::exists(name))
            QFile::remove(name);
    }
}

cPAFWData::cPAFWData(PAProtocolInstance* owner, int columnCount)
    : m_owner(owner), m_columnCount(columnCount) {}

void cPAFWData::setWordFields(const PAWordField* list) {
    delete[] m_fields;
    m_fields = nullptr;
    m_fieldCount = 0;
    if (!list)
        return;
    int n = 0;
    while (list[n].dest)
        ++n;
    if (n == 0)
        return;
    m_fields = new PAWordField[size_t(n)];
    for (int k = 0; k < n; ++k) {
        PAWordField f = list[k];
        const quint32 top = quint32(1) << (quint32(f.high) & 31);
        f.mask = int(top | (top - 1)); // bits 0..high
        f.shift = f.high - f.width + 1;
        m_fields[k] = f;
    }
    m_fieldCount = n;
}

bool cPAFWData::setInput(const quint32* words, int bytes) {
    if (!words || bytes <= 0)
        return false;
    m_words = words;
    m_cursor = words;
    m_end = words + bytes / 4;
    return m_end != m_cursor;
}

void cPAFWData::extractFields() {
    const quint32 w = m_word;
    for (int k = 0; k < m_fieldCount; ++k) {
        const PAWordField& f = m_fields[k];
        *f.dest = int((w & quint32(f.mask)) >> (quint32(f.shift) & 31));
    }
}

void cPAFWData::resetWordState() {
    m_lastDelta = 0;
    m_dataLost = false;
    m_protocolFlag = false;
    m_protocolFlag2 = false;
}

void cPAFWData::addTime(quint32 ticks) {
    const quint64 delta = quint64(ticks) * m_timeUnit;
    m_runningTime += delta;
    m_lastDelta = delta;
}

void cPAFWData::recordDataLost() {
    if (!m_outMain)
        return; // neither recorded nor counted
    PAReportRecord record;
    record.timestamp = m_packetStart;
    record.kind = PAReportRecord::kKindInfo;
    // The last column of the main layout; a layout too small to have one
    // still gets the text in its first cell.
    const int cell = qBound(0, m_columnCount - 2, PAReportRecord::kCellCount - 1);
    record.cells[cell] = QString::fromLatin1(kDataLostText);
    appendMainRecord(record);
    m_dataLost = false;
    ++m_dataLostCount;
}

void cPAFWData::useMainColumns(const PAReportColumns& wanted) {
    if (!m_owner || !m_owner->mainColumns || *m_owner->mainColumns == wanted)
        return;
    m_retiredColumns.push_back(m_owner->mainColumns);
    m_owner->mainColumns = new PAReportColumns(wanted);
}

void cPAFWData::beginCapture(int bytes, bool feedWaveform) {
    beginCapture(bytes, feedWaveform, paInstanceSampleRate(m_owner));
}

void cPAFWData::beginCapture(int bytes, bool feedWaveform, quint64 sampleRate) {
    m_timeUnit = sampleRate ? quint64(1000000000000ull) / sampleRate : 0;
    m_runningTime = 0;
    m_packetStart = 0;

    std::free(m_staging);
    m_staging = nullptr;
    m_stagingCapacity = 0;
    const int entries = qMax(0, bytes) / 4;
    if (entries > 0) {
        // Zeroed and untouched until used: a large chunk costs address space only.
        m_staging = static_cast<PAStagingEntry*>(std::calloc(size_t(entries), sizeof(PAStagingEntry)));
        if (m_staging)
            m_stagingCapacity = entries;
    }

    m_captureCounter = 0;
    m_feedWaveform = feedWaveform;
    m_dataLostCount = 0;
    m_firstPacket = true;
    {
        QMutexLocker lock(&m_markedMutex);
        m_marked[0].clear();
        m_marked[1].clear();
    }
    m_firstMarked = -1;
    m_triggerPosition = 0;
    m_wordHook = feedWaveform ? &levelSampleHook : nullptr;
}

void levelSampleHook(cPAFWData* decoder) {
    if (!decoder || !decoder->sampleStore())
        return;
    const auto value = quint16(decoder->levels());
    const unsigned char bytes[2] = {uchar(value & 0xff), uchar(value >> 8)};
    appendSample(decoder->sampleStore(), decoder->runningTime(), bytes, 2);
}

void cPAFWData::attachOutputs(vQListBase<PAReportRecord>* mainList, cSampleStore* sampleStore, void* extra,
                              vQListBase<PAReportRecord>* secondaryList) {
    m_outMain = mainList;
    m_sampleStore = sampleStore;
    m_extra = extra;
    m_outSecondary = secondaryList;
}

void cPAFWData::setRecordLists(QMutex* mainLock, QMutex* secondaryLock, vQListBase<PAReportRecord>* mainList,
                               vQListBase<PAReportRecord>* secondaryList) {
    m_mainLock = mainLock;
    m_secondaryLock = secondaryLock;
    m_appendMain = mainList;
    m_appendSecondary = secondaryList;
}

// The trigger lies at the first record it marked; decoders mark a row just
// before they append it.
void cPAFWData::takeTriggerPosition(const PAReportRecord* records, int n) {
    const quint64 row = mainRecordCount();
    if (quint64(m_firstMarked) < row + quint64(n)) {
        if (quint64(m_firstMarked) >= row)
            m_triggerPosition = records[quint64(m_firstMarked) - row].timestamp;
        m_firstMarked = -2;
    }
}

bool cPAFWData::appendMainRecord(PAReportRecord& record) {
    record.report = 0;
    if (Q_UNLIKELY(m_firstMarked >= 0))
        takeTriggerPosition(&record, 1);
    return appendLocked(m_mainLock, m_appendMain ? m_appendMain : m_outMain, record);
}

bool cPAFWData::appendMainRecords(PAReportRecord* records, int n) {
    vQListBase<PAReportRecord>* list = m_appendMain ? m_appendMain : m_outMain;
    if (!list)
        return false;
    if (n <= 0)
        return true;
    for (int k = 0; k < n; ++k)
        records[k].report = 0;
    if (Q_UNLIKELY(m_firstMarked >= 0))
        takeTriggerPosition(records, n);
    if (m_mainLock) {
        QMutexLocker locker(m_mainLock);
        list->appendMany(records, n);
    } else {
        list->appendMany(records, n);
    }
    return true;
}

bool cPAFWData::appendSecondaryRecord(PAReportRecord& record) {
    record.report = 1;
    return appendLocked(m_secondaryLock, m_appendSecondary ? m_appendSecondary : m_outSecondary, record);
}

quint64 cPAFWData::mainRecordCount() const {
    return countLocked(m_mainLock, m_appendMain ? m_appendMain : m_outMain);
}

quint64 cPAFWData::secondaryRecordCount() const {
    return countLocked(m_secondaryLock, m_appendSecondary ? m_appendSecondary : m_outSecondary);
}

void cPAFWData::clearPending() {
    m_pending[0] = -1;
    m_pending[1] = -1;
    m_pendingCount = 0;
    m_resetCounter = 0;
    m_firstMarked = -1;
    m_triggerPosition = 0;
    QMutexLocker lock(&m_markedMutex);
    m_marked[0].clear();
    m_marked[1].clear();
}

void cPAFWData::addMarkedRecord(int recordIndex) {
    QMutexLocker lock(&m_markedMutex);
    m_marked[0].append(recordIndex);
    if (m_firstMarked == -1)
        m_firstMarked = recordIndex;
}

void cPAFWData::exchangeMarkedLists(bool toCaller, QPair<QList<int>, QList<int>>& lists) {
    QMutexLocker lock(&m_markedMutex);
    if (toCaller) {
        lists.first = m_marked[0];
        lists.second = m_marked[1];
    } else {
        m_marked[0] = lists.first;
        m_marked[1] = lists.second;
    }
}

QList<int> cPAFWData::markedRecords(int which) const {
    QMutexLocker lock(&m_markedMutex);
    return m_marked[which ? 1 : 0];
}

void cPAFWData::setAuxBuffer(void* buffer, int count, void* output) {
    m_auxBuffer = buffer;
    m_auxCount = count;
    m_auxOutput = output;
}

void cPAFWData::setFileBuffer(cTempFileBuffer* buffer) {
    if (buffer == m_fileBuffer)
        return;
    if (m_fileBuffer) {
        const QString name = m_fileBuffer->fileName();
        delete m_fileBuffer;
        if (!name.isEmpty() && QFile::exists(name))
            QFile::remove(name);
    }
    m_fileBuffer = buffer;
}

bool paCopyRecord(const cPAFWData* decoder, vQListBase<PAReportRecord>* list, int index,
                  PAReportRecord* out) {
    if (!list || index < 0)
        return false;
    QMutexLocker lock(decoder && decoder->recordList() == list ? decoder->recordLock() : nullptr);
    if (quint64(index) >= list->size())
        return false;
    *out = *list->at(quint64(index));
    return true;
}

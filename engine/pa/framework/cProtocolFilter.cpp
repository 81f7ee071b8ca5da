/*
 * Keeps a filter's settings in a blob whose own header states its size, and judges records by
 * them. Copies in and out go by that stored size. The list filter ties a filter to one decoder's
 * record list: match() looks a record up by index under the list's lock, while a caller that
 * already has the record asks canMatchListed() first and then matchListed().
 */
#include "engine/pa/framework/cProtocolFilter.h"

#include "engine/foundation/vQListBase.h"
#include "engine/pa/framework/PADeviceWord.h"
#include "engine/pa/framework/PAReportRecord.h"

#include <QMutexLocker>
#include <QtEndian>
#include <cstring>

cProtocolFilter::cProtocolFilter(PAProtocolInstance* instance, void* blob)
    : m_blob(blob), m_instance(instance) {}

int cProtocolFilter::blobSize() const {
    return m_blob ? static_cast<const PAFilterHeader*>(m_blob)->size : 0;
}

bool cProtocolFilter::setFilter(const void* blob, int) {
    if (!m_blob || !blob)
        return false;
    const int size = blobSize();
    // The first four bytes of the incoming blob must repeat the stored size; otherwise the current
    // settings stay untouched. A blob whose size was never set therefore refuses every
    // replacement.
    if (size < int(sizeof(PAFilterHeader)) || qFromLittleEndian<qint32>(blob) != size)
        return false;
    std::memcpy(m_blob, blob, size_t(size));
    return true;
}

bool cProtocolFilter::canMatchListed(const vQListBase<PAReportRecord>*, int) const {
    return false;
}

bool cProtocolFilter::matchListed(const PAReportRecord&, int) const {
    return true;
}

bool cProtocolFilter::matchListedRow(const PAReportRecord& record, quint64, int which) const {
    return matchListed(record, which);
}

int cProtocolFilter::getBlob(void* out, int len) const {
    const int size = blobSize();
    // All or nothing: a short buffer gets no bytes and a result of 0.
    if (!m_blob || !out || size <= 0 || len < size)
        return 0;
    std::memcpy(out, m_blob, size_t(size));
    return size;
}

void cProtocolFilter::resetBlob(int size) {
    if (!m_blob || size < int(sizeof(PAFilterHeader)))
        return;
    std::memset(m_blob, 0, size_t(size));
    // Set after the clearing, which wiped it; with a size of 0 setFilter() would refuse all later
    // blobs. The blob must have room for size bytes.
    static_cast<PAFilterHeader*>(m_blob)->size = size;
}

void cProtocolFilter::disable() {
    if (m_blob)
        reinterpret_cast<unsigned char*>(&static_cast<PAFilterHeader*>(m_blob)->enable)[0] = 0;
}

cDecoderListFilter::cDecoderListFilter(PAProtocolInstance* instance, void* blob, int blobSize,
                                       cPAFWData* decoder)
    : cProtocolFilter(instance, blob), m_listDecoder(decoder), m_resetSize(blobSize) {}

// Null, which the base refuses, means a return to the cleared state here.
bool cDecoderListFilter::setFilter(const void* blob, int which) {
    if (!blob) {
        resetBlob(m_resetSize);
        return true;
    }
    return cProtocolFilter::setFilter(blob, which);
}

vQListBase<PAReportRecord>* cDecoderListFilter::judgedList() const {
    return m_listDecoder ? m_listDecoder->recordList() : nullptr;
}

QMutex* cDecoderListFilter::judgedListLock() const {
    return m_listDecoder ? m_listDecoder->recordLock() : nullptr;
}

bool cDecoderListFilter::match(int recordIndex, int) {
    if (!isEnabled())
        return true;
    vQListBase<PAReportRecord>* list = judgedList();
    // With nothing to judge the record passes, so a missing list hides no rows. Negative indexes
    // must go before the unsigned cast below.
    if (!list || recordIndex < 0)
        return true;
    // The hiding worker reads records under the list's lock only: the
    // statistics mutex is the capture's, not the filter's.
    QMutexLocker locker(judgedListLock());
    // Size check, look-up and judgement share one lock, so the list cannot change between them for
    // anyone else who takes it.
    const PAReportRecord* record =
        quint64(recordIndex) < list->size() ? list->constAt(quint64(recordIndex)) : nullptr;
    return !record || matchRecordAt(*record, recordIndex);
}

bool cDecoderListFilter::canMatchListed(const vQListBase<PAReportRecord>* list, int) const {
    // match() reads its one list whatever the report.
    return list && list == judgedList();
}

// Takes no lock and has no index to pass on, so it judges by matchRecord() where match() uses
// matchRecordAt().
bool cDecoderListFilter::matchListed(const PAReportRecord& record, int) const {
    return !isEnabled() || matchRecord(record);
}

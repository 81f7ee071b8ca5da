#include "engine/pa/protocols/smbus/cSMBusStat.h"

#include "engine/pa/protocols/i2c/I2CVocabulary.h"

#include <QMutexLocker>
#include <cstdio>

namespace {
using namespace I2CDetail;

PTC_STAT rootItem(const char* caption, int bytes) {
    return statItem(1, 0, caption, 0, -1, bytes);
}

void refreshAckTotal(PTC_STAT* const* d, int transactions) {
    d[kAckTotal]->count = transactions;
    d[kAckTotal]->bytes = d[kAck]->bytes + d[kNack]->bytes;
}
} // namespace

cSMBusStat::cSMBusStat(PAProtocolInstance* instance) : cProtocolStat(instance) {
    m_ascii[0] = 0;
}

cSMBusStat::cSMBusStat(PAProtocolInstance* instance, const char* rootCaption, int rootBytes)
    : cProtocolStat(instance), m_rootCaption(rootCaption), m_rootBytes(rootBytes) {
    m_ascii[0] = 0;
}

cSMBusStat::~cSMBusStat() {
    rebuild();
}

void cSMBusStat::buildTree() {
    m_current.append(rootItem(m_rootCaption, m_rootBytes));
    m_currentItem = -1;
    m_pendingData[0] = m_pendingData[1] = 0;
    forgetItems();
    clearAscii();
    statRecordNumber = 0;
    m_addressCount = 0;
}

QList<PTC_STAT>* cSMBusStat::currentDetails() {
    if (m_currentItem < 0 || m_currentItem + 2 >= m_current.size())
        return nullptr;
    QList<PTC_STAT>* d = m_current.at(m_currentItem).children;
    return d && d->size() >= kDetailCount ? d : nullptr;
}

void cSMBusStat::lookUp(Items& e) {
    static_assert(kDetailItems == kDetailCount, "one pointer per detail item");
    e = Items();
    e.generation = m_generation;
    e.position = m_currentItem;
    if (QList<PTC_STAT>* d = currentDetails()) {
        e.address = &m_current[m_currentItem];
        e.readWrite[0] = &m_current[m_currentItem + 2];
        e.readWrite[1] = &m_current[m_currentItem + 1];
        const QList<PTC_STAT>::iterator first = d->begin();
        for (int k = 0; k < kDetailCount; ++k)
            e.details[k] = &first[k];
    }
}

void cSMBusStat::countAddressByte(quint8 byte, bool notAcknowledged, bool named) {
    flushCounts();
    m_currentIsRead = byte & 1;
    const int address = byte >> 1;
    Items& known = m_byAddress[address];
    if (known.generation == m_generation) {
        // Items are only ever added at the end: the address is where it was.
        m_currentItem = known.position;
        clearAscii();
    } else {
        // Where the address was last time, unless the tree changed under it.
        int position = known.position;
        if (position < 1 || (position - 1) % 3 != 0 || position >= m_current.size() ||
            m_current.at(position).key != address) {
            position = 1;
            while (position < m_current.size() && m_current.at(position).key != address)
                position += 3;
        }
        const bool found = position < m_current.size();
        m_currentItem = found ? position : m_current.size();
        clearAscii();
        if (!found) {
            if (m_current.isEmpty())
                m_current.append(rootItem(m_rootCaption, -1));
            m_currentItem = m_current.size();
            char caption[64] = {};
            if (named)
                std::snprintf(caption, sizeof caption, "%d bit Address: %02X", 7, address);
            PTC_STAT item = statItemFromTemplate(kI2CAddressItemTemplate[0], caption);
            item.key = address;
            item.children = newAddressDetailList();
            m_current.append(item);
            m_current.append(statItemFromTemplate(kI2CAddressItemTemplate[1]));
            m_current.append(statItemFromTemplate(kI2CAddressItemTemplate[2]));
            ++m_addressCount;
            m_current[0].subCount = qint16(m_addressCount);
        }
        lookUp(known);
    }
    m_items = &known;
    if (!known.address)
        return;
    if (statRecordNumber == 0)
        statRecordNumber = 1;
    const int record = statRecordNumber;
    PTC_STAT& a = *known.address;
    ++a.count;
    fileRecord(a, record);
    PTC_STAT& rw = *known.readWrite[m_currentIsRead ? 1 : 0];
    ++rw.count;
    fileRecord(rw, record);
    PTC_STAT* const* d = known.details;
    const int top = notAcknowledged ? kNack : kAck;
    ++d[top]->bytes;
    ++d[top + 1]->bytes;
    fileRecord(*d[top], record);
    fileRecord(*d[top + 1], record);
    refreshAckTotal(d, a.count);
    fileRecord(*d[kAckTotal], record);
}

void cSMBusStat::applyDataCounts() {
    const int ack = m_pendingData[0];
    const int nack = m_pendingData[1];
    m_pendingData[0] = m_pendingData[1] = 0;
    const Items& it = items();
    if (!it.address)
        return;
    it.address->bytes += ack + nack;
    it.readWrite[m_currentIsRead ? 1 : 0]->bytes += ack + nack;
    PTC_STAT* const* d = it.details;
    d[kAck]->bytes += ack;
    d[kAckData]->bytes += ack;
    d[kNack]->bytes += nack;
    d[kNackData]->bytes += nack;
    refreshAckTotal(d, it.address->count);
}

void cSMBusStat::countPacketEnd() {
    flushCounts();
    const int n = m_asciiLength;
    if (n <= 0)
        return;
    const Items& it = items();
    if (!it.address)
        return;
    PTC_STAT* const* d = it.details;
    const int record = statRecordNumber;
    if (hasRecords(*d[kAck]))
        fileRecord(*d[kAckData], record);
    if (hasRecords(*d[kNack]))
        fileRecord(*d[kNackData], record);
    ++d[kLength]->count;
    d[kLength]->bytes += n;
    fileRecord(*d[kLength], record);
    const int bucket = lengthBucket(n);
    ++d[bucket]->count;
    d[bucket]->bytes += n;
    fileRecord(*d[bucket], record);
}

QString cSMBusStat::asciiSlice(int start, int trim) const {
    const int end = qMax(0, m_asciiLength - (trim > 0 ? trim : 0));
    if (start < 0 || start > end)
        return QString();
    return QString::fromLatin1(m_ascii + start, end - start);
}

/*
 * Counts addresses, acknowledges and data bytes per I2C address for the statistics tree. m_current
 * is a flat list: the root at index 0, then three items for each address (the address, its Read,
 * its Write), with the detail figures in a separate list behind the address item's children
 * pointer. An address call selects the current item and direction; data counts wait in
 * m_pendingData until applyDataCounts books them there, and countTransferEnd files the transfer
 * under its length.
 */
#include "engine/pa/protocols/i2c/cI2CStat.h"

#include "engine/pa/protocols/i2c/I2CVocabulary.h"

#include <QMutexLocker>
#include <cstdio>

namespace {
using namespace I2CDetail;

PTC_STAT makeItem(const I2CStatTemplateItem& t, const char* caption = nullptr) {
    return statItemFromTemplate(t, caption);
}

// The shared detail list; here the total starts with a count.
QList<PTC_STAT>* newDetailList() {
    QList<PTC_STAT>* list = newAddressDetailList();
    (*list)[0].count = 0;
    return list;
}

void addRecord(PTC_STAT& item, int record) {
    item.records.append(record);
}

// The total shows transfers in count and acknowledged plus refused bytes in bytes, so it must be
// refreshed after the ACK and NACK lines change.
void refreshAckTotal(QList<PTC_STAT>& d, int transfers, int record, bool withRecord) {
    d[kAckTotal].count = transfers;
    d[kAckTotal].bytes = d[kAck].bytes + d[kNack].bytes;
    if (withRecord)
        addRecord(d[kAckTotal], record);
}
} // namespace

cI2CStat::cI2CStat(PAProtocolInstance* instance)
    : cProtocolStat(instance), m_ascii(new char[kAsciiCapacity]) {
    m_ascii[0] = 0;
}

cI2CStat::cI2CStat(PAProtocolInstance* instance, const char* rootCaption, bool bitCaptions)
    : cI2CStat(instance) {
    m_rootCaption = rootCaption;
    m_bitCaptions = bitCaptions;
}

cI2CStat::~cI2CStat() {
    rebuild();
    delete[] m_ascii;
}

// Appends the root without clearing, so m_current must be empty here: findAddress expects the root
// at index 0 and the addresses from 1.
void cI2CStat::buildTree() {
    m_current.append(statItem(1, 0, m_rootCaption, 0, -1, -1));
    m_addressCount = 0;
    m_currentIndex = 0;
    m_pendingData[0] = m_pendingData[1] = 0;
    statRecordNumber = 0;
    resetAscii();
}

// Steps over the Read and Write items, looking at indexes 1, 4, 7 and so on. An unknown address
// gives the list size, which callers test for.
int cI2CStat::findAddress(int address) const {
    int i = 1;
    for (; i < m_current.size(); i += 3)
        if (m_current.at(i).key == address)
            return i;
    return m_current.size();
}

// Steps shared by a new address and a restart address: the address item,
// its Read or Write item and the acknowledge figures.
void cI2CStat::countInto(int position, bool nack) {
    const int record = statRecordNumber;
    PTC_STAT& a = m_current[position];
    ++a.count;
    addRecord(a, record);
    PTC_STAT& rw = m_current[position + (m_currentRead ? 1 : 2)];
    ++rw.count;
    addRecord(rw, record);
    if (!a.children)
        return;
    QList<PTC_STAT>& d = *a.children;
    // The "Address" line directly follows its ACK or NACK line, so top + 1 reaches it in both
    // cases. These lines count bytes, and the address byte is one of them.
    const int top = nack ? kNack : kAck;
    ++d[top].bytes;
    ++d[top + 1].bytes;
    addRecord(d[top], record);
    addRecord(d[top + 1], record);
    refreshAckTotal(d, a.count, record, true);
}

void cI2CStat::countAddress(quint16 addressByte, bool nack, int width) {
    // Must come before the current item and direction change, or waiting data bytes would be
    // booked to the new address.
    flushCounts();
    m_currentRead = addressByte & 1;
    // With width 8 the direction bit stays in the key, so 0xA0 and 0xA1 are separate items;
    // otherwise both become 0x50.
    const int address = width == 8 ? addressByte : addressByte >> 1;
    int position = findAddress(address);
    m_currentIndex = position;
    resetAscii();
    if (position >= m_current.size()) {
        // Without a root the new address would land at index 0, where findAddress does not look.
        if (m_current.isEmpty())
            m_current.append(statItem(1, 0, m_rootCaption, 0, -1, -1));
        char caption[64];
        if (m_bitCaptions)
            std::snprintf(caption, sizeof caption,
                          width == 10 ? "%d bit Address: %03X" : "%d bit Address: %02X", width == 10 ? 10 : 7,
                          address);
        else
            std::snprintf(caption, sizeof caption, width == 10 ? "Address: %03X" : "Address: %02X", address);
        PTC_STAT item = makeItem(kI2CAddressItemTemplate[0], caption);
        item.key = address;
        item.children = newDetailList();
        position = m_current.size();
        m_currentIndex = position;
        m_current.append(item);
        m_current.append(makeItem(kI2CAddressItemTemplate[1]));
        m_current.append(makeItem(kI2CAddressItemTemplate[2]));
        ++m_addressCount;
        m_current[0].subCount = qint16(m_addressCount);
    }
    // Records are numbered from 1 here, so an address counted before a number is set goes under
    // record 1.
    if (statRecordNumber == 0)
        statRecordNumber = 1;
    countInto(position, nack);
}

void cI2CStat::countRestartAddress(quint16 addressTimesTwo, quint8 byte, bool nack) {
    flushCounts();
    m_currentRead = byte & 1;
    const int address = addressTimesTwo >> 1;
    const int position = findAddress(address);
    m_currentIndex = position;
    resetAscii();
    // A restart never adds an address. For an unknown one m_currentIndex stays at the list size,
    // so applyDataCounts drops the data that follows as well.
    if (position >= m_current.size() || m_current.at(position).key != address)
        return;
    countInto(position, nack);
}

void cI2CStat::applyDataCounts() {
    const int ack = m_pendingData[0];
    const int nack = m_pendingData[1];
    // Cleared before the checks below, so bytes without a valid address are dropped and not
    // carried over to the next one.
    m_pendingData[0] = m_pendingData[1] = 0;
    if (m_current.size() < 2 || m_currentIndex + 2 >= m_current.size())
        return;
    PTC_STAT& a = m_current[m_currentIndex];
    // Three acknowledged bytes and one refused in a read add 4 to the address and to Read, 3 to
    // ACK and 1 to NACK. The total line also includes the address byte, so it shows 5 for that
    // transfer.
    a.bytes += ack + nack;
    m_current[m_currentIndex + (m_currentRead ? 1 : 2)].bytes += ack + nack;
    if (!a.children)
        return;
    QList<PTC_STAT>& d = *a.children;
    d[kAck].bytes += ack;
    d[kAckData].bytes += ack;
    d[kNack].bytes += nack;
    d[kNackData].bytes += nack;
    refreshAckTotal(d, a.count, 0, false);
}

void cI2CStat::countTransferEnd() {
    flushCounts();
    const int n = m_asciiLength;
    // The length is the number of gathered ASCII characters; a transfer with none is left out of
    // the length figures.
    if (m_currentIndex >= m_current.size() || n == 0 || m_current.size() < 2)
        return;
    PTC_STAT& a = m_current[m_currentIndex];
    if (!a.children)
        return;
    QList<PTC_STAT>& d = *a.children;
    const int record = statRecordNumber;
    if (!d[kAck].records.isEmpty())
        addRecord(d[kAckData], record);
    if (!d[kNack].records.isEmpty())
        addRecord(d[kNackData], record);
    ++d[kLength].count;
    d[kLength].bytes += n;
    addRecord(d[kLength], record);
    // A transfer of 17 bytes goes to position 9, "<= 64"; it counts in that one bucket and in the
    // Length line above.
    const int bucket = lengthBucket(n);
    ++d[bucket].count;
    d[bucket].bytes += n;
    addRecord(d[bucket], record);
}

/*
 * Counts register frames, their data bytes and their lengths into a flat list that holds the root
 * and then three items per address. For a frame the decoder calls countAddress, then countDataByte
 * per data byte, then countLength, all before it appends the record, so that statRecordNumber is
 * still that record's row. m_currentGroup carries the frame's list position from call to call, and
 * m_groupAt finds a known address again.
 */
#include "engine/pa/protocols/bissc/cBissCStat.h"

#include <cstdio>
#include <cstring>

namespace {
enum Child { kData = 0, kLength = 1, kFirstBucket = 2 };
constexpr int kRead = 1, kWrite = 2; // after the address item

// The children of an address item: "Data", "Length", then the buckets.
QList<PTC_STAT>* lengthChildren() {
    auto* list = new QList<PTC_STAT>;
    list->append(statItem(5, 5, "Data", 0, 0, 0));
    list->append(statItem(5, 5, "Length", 0, 0, 0));
    list->append(statItem(6, 0, "<= 16", 0, 0, 0));
    list->append(statItem(7, 0, "<= 64", 0, 0, 0));
    list->append(statItem(8, 0, "<= 256", 0, 0, 0));
    list->append(statItem(9, 0, "<= 1024", 0, 0, 0));
    list->append(statItem(10, 0, "> 1024", 0, 0, 0));
    return list;
}

int bucketOf(int bytes) {
    return bytes <= 16 ? 0 : bytes <= 64 ? 1 : bytes <= 256 ? 2 : bytes <= 1024 ? 3 : 4;
}
} // namespace

cBissCStat::cBissCStat(PAProtocolInstance* instance) : cProtocolStat(instance) {
    clearIndex();
    rebuild();
}

void cBissCStat::rebuild() {
    QMutexLocker lock(mutex());
    restartTree();
    statRecordNumber = 0;
}

void cBissCStat::clearIndex() {
    std::memset(m_groupAt, 0, sizeof m_groupAt);
    m_groupCount = 0;
    m_currentGroup = -1;
    m_frameDataCount = 0;
    m_firstDataPending = false;
}

void cBissCStat::buildTree() {
    clearIndex();
    m_current.append(statItem(1, 0, "BiSS-C Bus", 0, -1, -1));
}

// Makes the address's group at its first frame and opens the frame's counts. It calls restartTree,
// not rebuild, because the caller already holds the mutex that rebuild would lock again.
void cBissCStat::countAddress(int address) {
    address &= 0x7F;
    // The window may have emptied the tree (a statistics reset).
    if (m_current.size() != 1 + 3 * m_groupCount)
        restartTree();
    // Index 0 is the root, so 0 can stand for no group yet; the first two addresses get 1 and 4.
    int at = m_groupAt[address];
    if (at == 0) {
        char caption[16];
        std::snprintf(caption, sizeof caption, "Address: %02X", unsigned(address));
        PTC_STAT item = statItem(2, 2, caption, address, 0, 0);
        item.children = lengthChildren();
        m_current.append(item);
        at = m_current.size() - 1;
        m_current.append(statItem(3, 0, "Read", 0, 0, 0));
        m_current.append(statItem(4, 0, "Write", 0, 0, 0));
        m_groupAt[address] = at;
        ++m_groupCount;
        m_current[0].subCount = qint16(m_groupCount);
    }
    m_currentGroup = at;
    m_frameDataCount = 0;
    // Taken after the appends, which may move the list's items.
    PTC_STAT& item = m_current[at];
    ++item.count;
    fileRecord(item, statRecordNumber);
    m_firstDataPending = true;
}

void cBissCStat::countDataByte(bool write) {
    const int at = m_currentGroup;
    if (at < 1 || at + kWrite >= m_current.size())
        return;
    PTC_STAT& group = m_current[at];
    PTC_STAT& target = m_current[at + (write ? kWrite : kRead)];
    PTC_STAT& read = m_current[at + kRead];
    PTC_STAT& written = m_current[at + kWrite];
    PTC_STAT* data = group.children && !group.children->isEmpty() ? &(*group.children)[kData] : nullptr;
    // Counts go up once per frame, bytes at each call: a read of 3 bytes adds 1 to the count of
    // "Read" and 3 to its bytes.
    if (m_firstDataPending) {
        ++target.count;
        fileRecord(target, statRecordNumber);
        if (data) {
            data->count = read.count + written.count;
            fileRecord(*data, statRecordNumber);
        }
        m_firstDataPending = false;
    }
    ++target.bytes;
    group.bytes = read.bytes + written.bytes;
    if (data)
        data->bytes = group.bytes;
    ++m_frameDataCount;
}

void cBissCStat::countLength() {
    const int at = m_currentGroup;
    if (at < 1 || at >= m_current.size() || m_frameDataCount == 0)
        return;
    QList<PTC_STAT>* children = m_current[at].children;
    if (!children || children->size() <= kFirstBucket + 4)
        return;
    // A frame of 20 bytes adds 1 to the count and 20 to the bytes of both "Length" and "<= 64".
    for (int k : {int(kLength), kFirstBucket + bucketOf(m_frameDataCount)}) {
        PTC_STAT& item = (*children)[k];
        ++item.count;
        item.bytes += m_frameDataCount;
        fileRecord(item, statRecordNumber);
    }
}

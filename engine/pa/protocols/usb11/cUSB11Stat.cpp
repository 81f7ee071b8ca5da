/*
 * Builds the statistics tree of a USB 1.1 capture: entry 0 is the root, and each PID not seen
 * before appends an item with seven children. beginPacket finds or creates the item of the PID,
 * the inline countByte adds the later bytes to it, and endPacket books the packet on the children
 * that this PID uses. All three work on m_currentItem, so they must run in that order for each
 * packet.
 */
#include "engine/pa/protocols/usb11/cUSB11Stat.h"

#include "engine/pa/protocols/usb11/cUSB11Param.h"

#include <QMutexLocker>
#include <cstdio>

namespace {
struct ItemTemplate {
    qint16 id;
    const char* caption;
};

const ItemTemplate usb11RootItem = {1, "USB1.1"};
const ItemTemplate usb11PidItemTemplate = {2, "PID"};
// The first entry is used twice: the first copy becomes "Frame".
const ItemTemplate usb11StatChildTemplate[] = {
    {13, "FrameNumber"}, {14, "Address"}, {15, "Endpoint"}, {16, "CRC5"},
    {17, "Data"},        {18, "CRC16"},   {-1, nullptr},
};

enum Child { kFrame = 0, kFrameNumber, kAddress, kEndpoint, kCrc5, kData, kCrc16 };

PTC_STAT makeItem(const ItemTemplate& t, int key, int counts) {
    return statItem(t.id, 0, t.caption, key, counts, counts);
}

void countChild(PTC_STAT& item, int k, int record) {
    PTC_STAT& c = (*item.children)[k];
    ++c.count;
    c.records.append(record);
}
} // namespace

cUSB11Stat::cUSB11Stat(PAProtocolInstance* instance) : cProtocolStat(instance) {
    rebuild();
}

void cUSB11Stat::buildTree() {
    m_current.append(makeItem(usb11RootItem, 0, -1));
    // m_pidAt keeps its old entries here; beginPacket checks an entry against the tree before
    // using it.
    m_pidItems = m_currentItem = m_packetBytes = 0;
    statRecordNumber = 0;
}

void cUSB11Stat::beginPacket(int pid) {
    // The item this PID had last; searched for again when the tree changed.
    int at = uint(pid) < 256u ? m_pidAt[pid] : 0;
    // A cached position counts only if it lies past the root and still holds this PID. The search
    // also starts at 1, because the root has key 0 and would match PID 0.
    if (at < 1 || at >= m_current.size() || m_current.at(at).key != pid) {
        at = 1;
        while (at < m_current.size() && m_current.at(at).key != pid)
            ++at;
    }
    if (at >= m_current.size()) {
        // The window may have emptied the tree (a statistics reset).
        if (m_current.isEmpty()) {
            m_current.append(makeItem(usb11RootItem, 0, -1));
            m_pidItems = 0;
        }
        PTC_STAT item = makeItem(usb11PidItemTemplate, pid, 0);
        const int type = usb11PidType(pid);
        if (type >= 0) {
            item.setCaption(usb11PidTypeName(type));
        } else {
            char caption[64];
            std::snprintf(caption, sizeof caption, "Invalid PID:%02X", unsigned(pid));
            item.setCaption(caption);
        }
        item.children = new QList<PTC_STAT>;
        item.children->append(makeItem({usb11StatChildTemplate[0].id, "Frame"}, 0, 0));
        for (int k = 0; usb11StatChildTemplate[k].id != -1; ++k)
            item.children->append(makeItem(usb11StatChildTemplate[k], 0, 0));
        m_current.append(item);
        at = m_current.size() - 1;
        ++m_pidItems;
        m_current[0].subCount = qint16(m_pidItems);
    }
    m_currentItem = at;
    if (uint(pid) < 256u)
        m_pidAt[pid] = qint16(at);
    PTC_STAT& item = m_current[at];
    ++item.count;
    // The first packet of a capture files its item under record 1.
    if (statRecordNumber == 0)
        statRecordNumber = 1;
    item.records.append(statRecordNumber);
    m_packetBytes = 0;
}

void cUSB11Stat::endPacket(int pid) {
    if (m_currentItem >= m_current.size())
        return;
    PTC_STAT& item = m_current[m_currentItem];
    // countChild indexes the children unchecked, so the list must reach kCrc16.
    if (!item.children || item.children->size() <= kCrc16)
        return;
    // The children are filed under the counter less one, while beginPacket files the item under
    // the counter itself.
    const int r = statRecordNumber - 1;
    QList<PTC_STAT>& c = *item.children;
    switch (pid) {
    case 0x1E: // STALL
    case 0x3C: // PRE
    case 0x5A: // NACK
    case 0xD2: // ACK
        countChild(item, kFrame, r);
        break;
    case 0x2D: // SETUP
    case 0x69: // IN
    case 0xE1: // OUT
        // Assigned, not added: item.bytes is already the running total of this PID.
        c[kFrame].bytes = item.bytes;
        countChild(item, kFrame, r);
        countChild(item, kAddress, r);
        countChild(item, kEndpoint, r);
        countChild(item, kCrc5, r);
        break;
    case 0xA5: // SOF
        c[kFrame].bytes = item.bytes;
        countChild(item, kFrame, r);
        countChild(item, kFrameNumber, r);
        countChild(item, kCrc5, r);
        break;
    case 0x4B: // DATA1
    case 0xC3: // DATA0
        c[kFrame].bytes = item.bytes;
        countChild(item, kFrame, r);
        countChild(item, kData, r);
        // m_packetBytes leaves out the PID but includes the two CRC bytes: 10 bytes after the PID
        // count as 8 data and 2 CRC.
        c[kData].bytes += m_packetBytes - 2;
        countChild(item, kCrc16, r);
        c[kCrc16].bytes += 2;
        break;
    // Other PIDs are counted on their item only; their children stay at zero.
    default:
        break;
    }
}

/*
 * Counts decoded messages and their payload in the flat list m_current, whose position 0 is the
 * root. countMessage finds or adds the item of a code and leaves its position in currentItem.
 * countPayload then books the bytes on that item's "Data" child, so it has to follow the
 * countMessage of the same message. Both file the record under statRecordNumber.
 */
#include "engine/pa/protocols/usb_pd/cUSB_PDStat.h"

#include "engine/pa/protocols/usb_pd/USB_PDNames.h"

#include <QMutexLocker>
#include <algorithm>
#include <cstring>

cUSB_PDStat::cUSB_PDStat(PAProtocolInstance* instance) : cProtocolStat(instance) {
    rebuild();
}

void cUSB_PDStat::rebuild() {
    QMutexLocker lock(&m_mutex);
    restartTree();
    statRecordNumber = 0;
}

void cUSB_PDStat::buildTree() {
    m_current.append(statItem(1, 0, "USB PD", 0, -1, -1));
    discardCounts();
}

void cUSB_PDStat::discardCounts() {
    messageTypeCount = 0;
    currentItem = 0;
    std::fill_n(m_itemAt, kUSBPDCodeCount, 0);
}

void cUSB_PDStat::countMessage(int code) {
    // Once per message: the name as the table holds it, no QString.
    const bool known = code >= 0 && code < kUSBPDCodeCount;
    const char* name = known ? usbPdNameText(code + 3) : "";
    // A code with a name also matches an item of the same caption, so codes that share a name
    // share one item. An unknown code has an empty name and matches by key alone.
    const auto matches = [code, name](const PTC_STAT& s) {
        return s.key == code || (*name && std::strcmp(name, s.caption) == 0);
    };
    int at = known ? m_itemAt[code] : 0;
    if (at <= 0 || at >= m_current.size() || !matches(m_current[at])) {
        for (at = 1; at < m_current.size(); ++at)
            if (matches(m_current[at]))
                break;
        if (known && at < m_current.size())
            m_itemAt[code] = at;
    }
    currentItem = at;
    if (at >= m_current.size()) {
        if (m_current.isEmpty())
            restartTree();
        // subCount counts the items nested under one (the window reads the
        // flat list so): the message types hang under the root, each alone.
        m_current[0].subCount = qint16(++messageTypeCount);
        PTC_STAT item = statItem(2, 0, name, code, 0, -1);
        item.children = new QList<PTC_STAT>{statItem(3, 0, "Data", 0, 0, 0)};
        m_current.append(item);
        currentItem = m_current.size() - 1;
        if (known)
            m_itemAt[code] = currentItem;
    }
    // Taken only after the append, which may move the list's elements.
    PTC_STAT& item = m_current[currentItem];
    ++item.count;
    // Row 0 is filed as 1.
    if (statRecordNumber == 0)
        statRecordNumber = 1;
    item.records.append(statRecordNumber);
}

void cUSB_PDStat::countPayload(int bytes, bool countItem) {
    if (currentItem <= 0 || currentItem >= m_current.size())
        return;
    QList<PTC_STAT>* children = m_current[currentItem].children;
    if (!children || children->isEmpty())
        return;
    PTC_STAT& data = children->first();
    if (countItem)
        ++data.count;
    // Three data objects of 4 bytes, with countItem set on the first, add 1 to count, 12 to bytes
    // and three entries to records.
    data.bytes += bytes;
    data.records.append(statRecordNumber);
}

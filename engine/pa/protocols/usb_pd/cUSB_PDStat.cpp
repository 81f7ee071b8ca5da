#include "engine/pa/protocols/usb_pd/cUSB_PDStat.h"

#include "engine/pa/protocols/usb_pd/USB_PDNames.h"

#include <QMutexLocker>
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
    messageTypeCount = 0;
    currentItem = 0;
}

void cUSB_PDStat::countMessage(int code) {
    // Once per message: the name as the table holds it, no QString.
    const char* name = code >= 0 && code < kUSBPDCodeCount ? usbPdNameText(code + 3) : "";
    int at = 1;
    for (; at < m_current.size(); ++at) {
        const PTC_STAT& s = m_current[at];
        if (s.key == code || (*name && std::strcmp(name, s.caption) == 0))
            break;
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
    }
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
    data.bytes += bytes;
    data.records.append(statRecordNumber);
}

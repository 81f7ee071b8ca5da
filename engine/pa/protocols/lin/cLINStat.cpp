/*
 * Counts LIN frames and their bytes per PID in the statistics tree. countPid finds or creates the
 * PID's item through m_itemAt, and data bytes gather in a pending count that flushDataBytes files
 * in one step. Positions in m_itemAt hold only for the present list, so freeing the list and
 * clearing the positions go together.
 */
#include "engine/pa/protocols/lin/cLINStat.h"

#include "engine/pa/protocols/lin/LINTables.h"

#include <QMutexLocker>
#include <cstdio>
#include <cstring>

cLINStat::cLINStat(PAProtocolInstance* instance) : cProtocolStat(instance) {
    clearPositions();
    rebuild();
}

void cLINStat::clearPositions() {
    std::memset(m_itemAt, 0, sizeof m_itemAt);
    m_mapped = 0;
}

void cLINStat::buildTree() {
    clearPositions();
    m_pendingBytes = 0; // counted into the tree just freed
    m_current.append(statItem(-1, 0, "ID", 0, -1, -1));
    m_pidItems = 1;
}

void cLINStat::countPid(int pid) {
    // Pending bytes belong to an earlier frame, and are filed before the list may be freed below.
    flushDataBytes();
    pid &= 0xFF;
    if (!m_current.isEmpty() && m_current.at(0).id == -1) {
        freeStatItemList(&m_current);
        clearPositions();
        m_pidItems = 0;
    }
    // The window may have emptied the tree (a statistics reset).
    if (m_current.size() != m_mapped) {
        freeStatItemList(&m_current);
        clearPositions();
        m_pidItems = 0;
    }
    // Positions are stored plus 1 so that a zeroed table means no item: the first PID seen stores
    // 1 and sits at index 0.
    int at = m_itemAt[pid] - 1;
    if (at < 0) {
        PTC_STAT item = linIdItemTemplate()[0];
        char caption[16];
        std::snprintf(caption, sizeof caption, "PID: %04X", unsigned(pid));
        item.setCaption(caption);
        item.key = pid;
        item.bytes = -1;
        item.children = new QList<PTC_STAT>;
        for (const PTC_STAT* f = linIdFieldItems(); f->id != -1; ++f) {
            PTC_STAT child = *f;
            child.bytes = -1;
            item.children->append(child);
        }
        m_current.append(item);
        at = m_current.size() - 1;
        m_itemAt[pid] = at + 1;
        ++m_mapped;
        ++m_pidItems;
    }
    PTC_STAT& item = m_current[at];
    ++item.count;
    fileRecord(item, statRecordNumber);
}

void cLINStat::flushDataBytes() {
    const int n = m_pendingBytes;
    if (n == 0)
        return;
    // Cleared before the look-up, so bytes whose item is gone are dropped and not counted later.
    m_pendingBytes = 0;
    const int at = m_itemAt[m_pendingPid & 0xFF] - 1;
    if (at < 0 || at >= m_current.size())
        return;
    QList<PTC_STAT>* children = m_current[at].children;
    if (!children || children->isEmpty())
        return;
    PTC_STAT& child = (*children)[0];
    child.count += n;
    fileRecords(child, m_pendingRecord, n);
}

/*
 * Keeps integer tallies per PHY beside the statistics tree and writes them into the tree's items
 * on request. countFrame finds or makes the PHY's group through groupOf, raises the tallies and
 * files the current record number; settleCounts later copies the tallies into the items. The
 * tallies hold indices into m_current, so they have to be cleared whenever that list starts again.
 */
#include "engine/pa/protocols/mdio/cMDIOStat.h"

#include <cstdio>

namespace {
// The operation item of a frame, as an offset in its PHY's group; 0: none.
int opOffset(int st, int op) {
    switch (op & 3) {
    case 0:
        return 3; // Address
    case 1:
        return 2; // Write
    // The one operation code that depends on st: 0 gives Read Inc., 1 gives Read, and st 2 or 3
    // gives no operation item.
    case 2:
        return st == 0 ? 4 : st == 1 ? 1 : 0; // Read Inc. / Read
    default:
        return 1; // Read
    }
}
PTC_STAT rootItem() {
    return statItem(1, 0, "MDIO Bus", 0, -1, -1);
}
} // namespace

cMDIOStat::cMDIOStat(PAProtocolInstance* instance) : cProtocolStat(instance) {
    rebuild();
}

void cMDIOStat::clearCounts() {
    m_phyCount = 0;
    for (PhyCounts& p : m_phy) {
        p = PhyCounts();
        // countFrame takes a group of 0 or more as already made, so an empty slot has to be -1;
        // the zero left by PhyCounts() would pass for a real group.
        for (auto& g : p.recordGroup)
            g[0] = g[1] = -1;
    }
}

void cMDIOStat::buildTree() {
    m_current.append(rootItem());
    statRecordNumber = 0;
    clearCounts();
}

void cMDIOStat::discardCounts() {
    clearCounts();
}

int cMDIOStat::groupOf(int phy) {
    PhyCounts& c = m_phy[phy];
    if (c.at)
        return c.at - 1;
    // The window may have emptied the tree (a statistics reset).
    if (m_current.isEmpty()) {
        // The root has to be item 0, because its subCount is written through m_current[0] below.
        m_current.append(rootItem());
        clearCounts();
    }
    char caption[24];
    std::snprintf(caption, sizeof caption, "PHYADDR: %02X", unsigned(phy));
    PTC_STAT p = statItem(2, 4, caption, phy, 0, 0);
    // settleCounts and countFrame reach these four children by position, so their order is fixed.
    p.children = new QList<PTC_STAT>;
    p.children->append(statItem(8, 2, "PHYADDR", -1, 0, 0));
    p.children->append(statItem(8, 2, "Data/Address", -1, 0, 0));
    p.children->append(statItem(10, 0, "Data", -1, 0, 0));
    p.children->append(statItem(9, 0, "Address", -1, 0, 0));
    const int at = m_current.size();
    m_current.append(p);
    // These four follow the PHY item in the order of opOffset's results, 1 to 4: the item for
    // offset k is m_current[g + k].
    m_current.append(statItem(3, 0, "Read", 0, 0, 0));
    m_current.append(statItem(4, 0, "Write", 0, 0, 0));
    m_current.append(statItem(5, 0, "Address", 0, 0, 0));
    m_current.append(statItem(6, 0, "Read Inc.", 0, 0, 0));
    // Stored plus one, so that 0 can mean no group: the first PHY's group sits at index 1 and
    // stores 2, the second at 6 and stores 7.
    m_phy[phy].at = at + 1;
    ++m_phyCount;
    m_current[0].subCount = qint16(m_phyCount);
    return at;
}

void cMDIOStat::countFrame(int st, int phy, int op) {
    // Keeps the index within the 32 entries of m_phy.
    phy &= 0x1F;
    const int g = groupOf(phy);
    PhyCounts& c = m_phy[phy];
    const int k = opOffset(st, op);
    const int addressFrame = (op & 3) == 0 ? 1 : 0;
    ++c.frames;
    ++c.op[k];
    ++(addressFrame ? c.address : c.data);
    // The PHY item, "PHYADDR", "Data/Address", the operation item and
    // "Data" or "Address" take every record of this kind of frame.
    int& group = c.recordGroup[k][addressFrame];
    if (group < 0) {
        QList<PTC_STAT>& children = *m_current[g].children;
        // Pointers into the list are taken only after groupOf, whose appends could move the items.
        PTC_STAT* items[5] = {&m_current[g], &children[0], &children[1], &children[addressFrame ? 3 : 2],
                              k ? &m_current[g + k] : nullptr};
        group = recordGroup(items, k ? 5 : 4);
    }
    fileInGroup(group, statRecordNumber);
}

void cMDIOStat::settleCounts() {
    for (const PhyCounts& c : m_phy) {
        const int g = c.at - 1;
        // A PHY without a group has g = -1 and is passed over, as is a group that the list no
        // longer holds in full.
        if (g < 0 || g + 4 >= m_current.size() || !m_current[g].children)
            continue;
        const auto set = [](PTC_STAT& item, int n) {
            item.count = n;
            item.bytes = 2 * n;
        };
        QList<PTC_STAT>& children = *m_current[g].children;
        set(m_current[g], c.frames);
        set(children[0], c.frames);
        set(children[1], c.frames);
        set(children[2], c.data);
        set(children[3], c.address);
        // op[0] is left out: it counts frames that have no operation item.
        for (int k = 1; k <= 4; ++k)
            set(m_current[g + k], c.op[k]);
    }
}

/*
 * Keeps a two-branch tree, one per channel, with a row for each distinct sample value. countSample
 * looks the value up in that channel's ValueIndex, adds a row if it is new, then counts the sample
 * there. The index stores positions in the children list, so tree and index must be reset
 * together.
 */
#include "engine/pa/protocols/i2s/cI2SStat.h"

#include <cstdio>

cI2SStat::cI2SStat(PAProtocolInstance* instance) : cProtocolStat(instance) {
    rebuild();
}

void cI2SStat::buildTree() {
    const char* const names[2] = {"Right", "Left"};
    for (int channel = 0; channel < 2; ++channel) {
        PTC_STAT item = statItem(1 + channel, 0, names[channel], 0, 0, 0);
        item.children = new QList<PTC_STAT>;
        item.children->append(statItem(3, 0, "Data", 0, 0, 0));
        m_current.append(item);
        m_childCount[channel] = 1;
        // Old positions would point into the list of the former tree. Position 0 is now the "Data"
        // row, so values start at 1.
        m_valueAt[channel].clear();
    }
}

void cI2SStat::countSample(quint32 value, int channel, int row, bool twoDigits) {
    channel &= 1;
    // The window may have emptied the tree (a statistics reset).
    if (m_current.size() != 2)
        restartTree();
    PTC_STAT& owner = m_current[channel];
    QList<PTC_STAT>* children = owner.children;
    if (!children)
        return;
    int at = m_valueAt[channel].find(value);
    if (at < 0) {
        char caption[24];
        std::snprintf(caption, sizeof caption, twoDigits ? "Data: %02X" : "Data: %04X", unsigned(value));
        children->append(statItem(3, 0, caption, qint32(value), 0, 0));
        at = children->size() - 1;
        m_valueAt[channel].insert(value, at);
        ++m_childCount[channel];
        // Counts distinct values, not samples; repeats raise only the value's own row.
        ++owner.count;
        fileRecord(owner, row);
    }
    PTC_STAT& item = (*children)[at];
    ++item.count;
    fileRecord(item, row);
}

int cI2SStat::ValueIndex::slotOf(quint32 value) const {
    const quint32 mask = quint32(m_slots.size() - 1);
    quint32 i = (value * 0x9E3779B1u) & mask;
    // Linear probing; the mask needs a power-of-two size, and the loop ends only because insert
    // keeps slots free.
    while (m_slots[i] && quint32(m_slots[i] >> 32) != value)
        i = (i + 1) & mask;
    return int(i);
}

int cI2SStat::ValueIndex::find(quint32 value) const {
    if (m_slots.empty())
        return -1;
    const quint64 s = m_slots[size_t(slotOf(value))];
    return s ? int(quint32(s)) - 1 : -1;
}

void cI2SStat::ValueIndex::insert(quint32 value, int at) {
    // At most half full.
    if (2 * (m_used + 1) > int(m_slots.size())) {
        // The 33rd value makes 66 > 64, so the table grows to 128 and the entries are placed again
        // under the new mask.
        std::vector<quint64> old(m_slots.size() ? 2 * m_slots.size() : 64, 0);
        old.swap(m_slots);
        for (quint64 s : old)
            if (s)
                m_slots[size_t(slotOf(quint32(s >> 32)))] = s;
    }
    // Position plus one keeps a used slot non-zero, even for value 0: value 0 at position 1 is
    // stored as 2.
    m_slots[size_t(slotOf(value))] = quint64(value) << 32 | quint32(at + 1);
    ++m_used;
}

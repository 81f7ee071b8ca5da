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
    auto found = m_valueAt[channel].constFind(value);
    int at;
    if (found == m_valueAt[channel].constEnd()) {
        char caption[24];
        std::snprintf(caption, sizeof caption, twoDigits ? "Data: %02X" : "Data: %04X", unsigned(value));
        children->append(statItem(3, 0, caption, qint32(value), 0, 0));
        at = children->size() - 1;
        m_valueAt[channel].insert(value, at);
        ++m_childCount[channel];
        ++owner.count;
        fileRecord(owner, row);
    } else {
        at = found.value();
    }
    PTC_STAT& item = (*children)[at];
    ++item.count;
    fileRecord(item, row);
}

#include "engine/pa/protocols/dp_aux/cDP_AUXStat.h"

#include "engine/pa/protocols/dp_aux/DPAUXNames.h"

#include <QMutexLocker>
#include <cstdio>

namespace {
struct StatTemplates {
    PTC_STAT items[kDPAUXStatItems];
    StatTemplates() {
        static const char* const captions[kDPAUXStatItems] = {
            "Native Aux Write",
            "Native Aux Read",
            "I2C Write",
            "I2C Read",
            "Write_Status_Update_Request",
            "MOT I2C Write",
            "MOT I2C Read",
            "MOT Write_Status_Update_Request",
            "Native Aux Reply",
            "I2C Reply",
            "Unknown",
        };
        for (int i = 0; i < kDPAUXStatItems; ++i)
            items[i] = statItem(i == kDPAUXStatUnknown ? 1 : 0, 0, captions[i], 0, 0, 0);
    }
};
} // namespace

const PTC_STAT* dpAuxStatTemplates() {
    static const StatTemplates templates;
    return templates.items;
}

cDP_AUXStat::cDP_AUXStat(PAProtocolInstance* instance) : cProtocolStat(instance) {
    QMutexLocker lock(&m_mutex);
    buildTree();
}

void cDP_AUXStat::rebuild() {
    QMutexLocker lock(&m_mutex);
    buildTree();
}

void cDP_AUXStat::buildTree() {
    freeStatItemList(&m_current);
    const PTC_STAT* t = dpAuxStatTemplates();
    for (int i = 0; i < kDPAUXStatItems; ++i)
        m_current.append(t[i]);
}

int cDP_AUXStat::findChild(int key, int item) const {
    if (item < 0 || item >= m_current.size() || !m_current[item].children)
        return 0;
    const QList<PTC_STAT>& children = *m_current[item].children;
    for (int i = 0; i < children.size(); ++i)
        if (children[i].key == key)
            return i;
    return children.size();
}

void cDP_AUXStat::count(int item, int key, const char* caption) {
    if (item < 0 || item >= kDPAUXStatItems)
        return;
    // The window may have emptied the tree (a statistics reset).
    if (Q_UNLIKELY(m_current.size() != kDPAUXStatItems))
        buildTree();
    PTC_STAT& parent = m_current[item];
    if (!parent.children)
        parent.children = new QList<PTC_STAT>;
    int at = findChild(key, item);
    if (at == parent.children->size()) {
        PTC_STAT child = dpAuxStatTemplates()[item];
        child.key = key;
        child.setCaption(caption);
        parent.children->append(child);
    }
    const int record = statRecordNumber;
    ++parent.count;
    parent.bytes = -1;
    parent.records.append(record);
    PTC_STAT& c = (*parent.children)[at];
    ++c.count;
    c.bytes = -1;
    c.records.append(record);
}

void cDP_AUXStat::countNativeRequest(int address, int kind) {
    char caption[16];
    std::snprintf(caption, sizeof caption, "%05Xh", unsigned(address));
    count(kind, address, kind == kDPAUXStatUnknown ? "Native Aux Unknown" : caption);
}

void cDP_AUXStat::countI2cRequest(int kind) {
    const char* caption =
        kind >= 0 && kind < kDpAuxRequestKindCount ? dpAuxRequestKinds[kind].name : "I2C Unknown";
    count(kind + kDPAUXStatI2cFirst, kind, caption);
}

void cDP_AUXStat::countReply(int code, bool i2c) {
    if (!i2c) {
        count(kDPAUXStatNativeReply, code, dpAuxReplyKinds[code & 3].name);
        return;
    }
    const int aux = (code >> 4) & 3;
    count(kDPAUXStatI2cReply, code,
          aux ? dpAuxReplyKinds[aux].name : dpAuxI2cReplyKinds[(code >> 6) & 3].name);
}

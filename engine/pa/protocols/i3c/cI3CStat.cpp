/*
 * Builds the error tree of a capture and counts into it under the mutex. buildTree() must have run
 * first, as countError() drops errors while the tree is empty.
 */
#include "engine/pa/protocols/i3c/cI3CStat.h"

#include <QMutexLocker>

namespace {
struct Template {
    qint16 id;
    qint16 children;
    const char* caption;
};
// countError() finds an item by position, code - 1, so the order is fixed: code 2 is "DDR CRC
// ERR", code 11 the last entry.
const Template kChildren[] = {
    {9, 10, "Error Type"},
    {11, 0, "DDR CRC ERR"},
    {12, 0, "DDR PREAMBLE ERR"},
    {13, 0, "DDR PARITY ERR"},
    {14, 0, "TE0"},
    {15, 0, "TE1"},
    {16, 0, "TE2"},
    {17, 0, "TE3"},
    {18, 0, "TE4"},
    {19, 0, "TE5"},
    {20, 0, "DDR Read Cmd NACK"},
};

PTC_STAT makeItem(qint16 id, qint16 children, const char* caption, int count) {
    return statItem(id, children, caption, 0, count, -1);
}
} // namespace

cI3CStat::cI3CStat(PAProtocolInstance* instance) : cProtocolStat(instance) {}

void cI3CStat::buildTree() {
    PTC_STAT root = makeItem(1, 0, "I3C Bus", -1);
    root.children = new QList<PTC_STAT>;
    for (const Template& t : kChildren)
        root.children->append(makeItem(t.id, t.children, t.caption, 0));
    m_current.append(root);
}

void cI3CStat::countError(int code, int recordIndex) {
    QMutexLocker lock(&m_mutex);
    if (m_current.isEmpty() || !m_current[0].children || m_current[0].children->isEmpty())
        return;
    QList<PTC_STAT>& items = *m_current[0].children;
    items[0].count += 1;
    items[0].records.append(recordIndex);
    // Code 8 raises the total and items[7], "TE3"; a code outside 2 to 11 raises the total alone.
    if (code >= 2 && code <= 11 && code - 1 < items.size()) {
        items[code - 1].count += 1;
        items[code - 1].records.append(recordIndex);
    }
}

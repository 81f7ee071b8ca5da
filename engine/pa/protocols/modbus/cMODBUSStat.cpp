/*
 * Keeps the counters of a Modbus capture in m_current as two runs of five items: side s sits at 5
 * * s, with its address, function, CRC error and timing error items in the next four places. Each
 * count also files statRecordNumber, so the caller must have set that to the coming record's
 * number beforehand. The public count methods return early while fewer than ten items exist.
 */
#include "engine/pa/protocols/modbus/cMODBUSStat.h"

#include "engine/pa/protocols/modbus/MODBUSTables.h"

#include <QMutexLocker>
#include <cstdio>
#include <cstring>

cMODBUSStat::cMODBUSStat(PAProtocolInstance* instance) : cProtocolStat(instance) {
    rebuild();
}

void cMODBUSStat::buildTree() {
    // The stored positions point into child lists made anew below; one left over would index a
    // list that has no such child yet.
    std::memset(m_childOf, 0, sizeof m_childOf);
    // Template rows: 0 "Request", 1 "Response", 2-5 the items below each,
    // 6-9 the value item template of items 2-5.
    const PTC_STAT* t = modbusStatTemplate();
    for (int side = 0; side < 2; ++side) {
        m_current.append(t[side]);
        for (int sub = 2; sub < 6; ++sub) {
            PTC_STAT item = t[sub];
            item.children = new QList<PTC_STAT>;
            item.children->append(t[sub + 4]);
            m_current.append(item);
        }
    }
}

void cMODBUSStat::count(PTC_STAT& item) {
    ++item.count;
    fileRecord(item, statRecordNumber);
}

void cMODBUSStat::countValue(int index, int which, int side, int key, const char* caption) {
    QList<PTC_STAT>* children = m_current[index].children;
    if (!children)
        return;
    // Child 0 is the template, so 0 can stand for "no child yet". If 0x11 is the first address of
    // a side, "Addr 11" is appended at 1 and later ones go straight there.
    int& at = m_childOf[side][which][key];
    if (at == 0) {
        PTC_STAT child = children->at(0);
        child.records.clear();
        child.children = nullptr;
        child.key = key;
        child.count = 0;
        char text[32];
        std::snprintf(text, sizeof text, "%s %x", caption, unsigned(key));
        child.setCaption(text);
        children->append(child);
        at = children->size() - 1;
    }
    count((*children)[at]);
}

void cMODBUSStat::countAddress(int value, int side) {
    const int r = 5 * (side & 1);
    if (m_current.size() < 10)
        return;
    count(m_current[r]);
    count(m_current[r + 1]);
    countValue(r + 1, 0, side & 1, value & 0xFF, "Addr");
}

void cMODBUSStat::countFunction(int value, int side) {
    const int r = 5 * (side & 1);
    if (m_current.size() < 10)
        return;
    count(m_current[r]);
    count(m_current[r + 2]);
    countValue(r + 2, 1, side & 1, value & 0xFF, "Function");
}

void cMODBUSStat::countDataBytes(int n, int side) {
    if (m_current.size() < 10 || n <= 0)
        return;
    PTC_STAT& item = m_current[5 * (side & 1)];
    item.bytes += n;
    // A number per byte, as the window's record list has always shown.
    fileRecords(item, statRecordNumber, n);
}

void cMODBUSStat::countCrcError(int side) {
    const int r = 5 * (side & 1);
    if (m_current.size() < 10)
        return;
    count(m_current[r]);
    count(m_current[r + 3]);
    // No values are told apart here, so child 0, the template row, is the counter itself.
    count((*m_current[r + 3].children)[0]);
}

void cMODBUSStat::countTimingError(int side) {
    const int r = 5 * (side & 1);
    if (m_current.size() < 10)
        return;
    count(m_current[r]);
    count(m_current[r + 4]);
    count((*m_current[r + 4].children)[0]);
}

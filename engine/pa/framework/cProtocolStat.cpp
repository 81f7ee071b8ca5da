/*
 * Keeps two statistics trees under one mutex: m_current, which the counting fills, and m_display,
 * a deep copy handed to readers. snapshot() settles pending counts into the first and refreshes
 * the second only when they differ. Each item owns its child list through a plain pointer, so
 * trees are copied and freed with the helpers here.
 */
#include "engine/pa/framework/cProtocolStat.h"

#include "engine/foundation/TextFields.h"
#include "engine/pa/framework/PAProtocolInstance.h"

#include <QMutexLocker>
#include <QVarLengthArray>
#include <cstring>

void PTC_STAT::reset() {
    id = -1;
    subCount = 0;
    std::memset(caption, 0, sizeof caption);
    key = -1;
    count = 0;
    bytes = -1;
    // The child list is dropped, not deleted, so it must be freed beforehand.
    children = nullptr;
    records.clear();
}

void PTC_STAT::setCaption(const char* text) {
    // One byte is held back for the terminator; null text gives an empty caption.
    const QByteArray cut = utf8Prefix(QByteArray(text ? text : ""), int(sizeof caption) - 1);
    std::memset(caption, 0, sizeof caption);
    std::memcpy(caption, cut.constData(), size_t(cut.size()));
}

PTC_STAT statItem(int id, int subCount, const char* caption, int key, int count, int bytes) {
    PTC_STAT s;
    // id and subCount are narrowed to 16 bits, so larger values do not survive.
    s.id = qint16(id);
    s.subCount = qint16(subCount);
    s.setCaption(caption);
    s.key = key;
    s.count = count;
    s.bytes = bytes;
    return s;
}

// Frees everything below the list but not the list itself, so members can be passed.
void freeStatItemList(QList<PTC_STAT>* list) {
    if (!list)
        return;
    for (PTC_STAT& item : *list) {
        if (item.children) {
            freeStatItemList(item.children);
            delete item.children;
            item.children = nullptr;
        }
    }
    list->clear();
}

void copyStatItemList(QList<PTC_STAT>* dst, const QList<PTC_STAT>* src) {
    if (!dst || !src)
        return;
    for (const PTC_STAT& item : *src) {
        // This copy still shares the source's children until a new list replaces the pointer;
        // otherwise both trees would free the same one.
        PTC_STAT copy = item;
        if (item.children) {
            copy.children = new QList<PTC_STAT>;
            copyStatItemList(copy.children, item.children);
        }
        dst->append(copy);
    }
}

// Items are compared by position, and a missing list differs from an empty one. Record lists are
// compared by length only.
bool statTreesDiffer(const QList<PTC_STAT>* a, const QList<PTC_STAT>* b) {
    if (!a && !b)
        return false;
    if (!a || !b || a->size() != b->size())
        return true;
    for (int i = 0; i < a->size(); ++i) {
        const PTC_STAT& x = a->at(i);
        const PTC_STAT& y = b->at(i);
        if (x.subCount != y.subCount || x.key != y.key || x.bytes != y.bytes || x.count != y.count ||
            x.records.size() != y.records.size() || statTreesDiffer(x.children, y.children))
            return true;
    }
    return false;
}

cProtocolStat::cProtocolStat(PAProtocolInstance* instance) : m_instance(instance) {}

cProtocolStat::~cProtocolStat() {
    m_destroyed = 1;
    QMutexLocker lock(&m_mutex);
    m_recordLog.discard();
    freeStatItemList(&m_display);
    freeStatItemList(&m_current);
}

void cProtocolStat::rebuild() {
    QMutexLocker lock(&m_mutex);
    restartTree();
}

int cProtocolStat::recordGroup(PTC_STAT* const* items, int n) {
    // A negative n gives an empty group.
    QVarLengthArray<PAStatRecords*, 16> lists(qMax(0, n));
    for (int i = 0; i < n; ++i)
        lists[i] = &items[i]->records;
    return m_recordLog.groupOf(lists.data(), n);
}

// Takes no lock itself; rebuild() holds the mutex around it. The log was handed addresses of lists
// inside the items, so it is discarded before they are freed.
void cProtocolStat::restartTree() {
    discardCounts();
    m_recordLog.discard();
    freeStatItemList(&m_current);
    buildTree();
}

QList<PTC_STAT>* cProtocolStat::snapshot(PAProtocolInstance* instance) {
    if (m_destroyed)
        return nullptr;
    QMutexLocker lock(&m_mutex);
    if (instance && instance->statResetFlag) {
        // Clearing the flag makes the reset happen once per request.
        instance->statResetFlag = 0;
        discardCounts();
        m_recordLog.discard();
        freeStatItemList(&m_display);
        freeStatItemList(&m_current);
        return &m_current;
    }
    // Loaded statistics are shown as they are, without settling counts.
    if (instance && instance->statLoaded)
        return &m_display;
    // The capture thread's counts reach the tree while the mutex is held.
    settle();
    // An empty current tree leaves the displayed one standing, and an unchanged one keeps its
    // items in place. The returned list stays owned by this object.
    if (!m_current.isEmpty() && statTreesDiffer(&m_display, &m_current)) {
        freeStatItemList(&m_display);
        copyStatItemList(&m_display, &m_current);
    }
    return &m_display;
}

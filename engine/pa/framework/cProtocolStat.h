#pragma once
// Statistics of a protocol: the tree that the stream decoder updates on the
// capture thread and the snapshot the window shows, both under one mutex.
#include "engine/pa/framework/PAStatRecords.h"

#include <QList>
#include <QMutex>

class PAProtocolInstance;

// One statistics item. Lists are pre-order flattenings of a tree: subCount
// direct sub-items follow an item in its list.
struct PTC_STAT {
    qint16 id = -1;
    qint16 subCount = 0;
    char caption[64] = {};
    qint32 key = -1;
    qint32 count = 0;
    qint32 bytes = -1;                   // -1 = no figure
    QList<PTC_STAT>* children = nullptr; // owned; freed by freeStatItemList
    PAStatRecords records;               // record numbers the item counted

    void reset();
    // Copies the caption, cut on a character boundary to fit with its zero.
    void setCaption(const char* text);
};

// An item with these figures, its caption cut to fit; no children, no records.
PTC_STAT statItem(int id, int subCount, const char* caption, int key, int count, int bytes);
// Frees every item's children, recursively, then empties the list.
void freeStatItemList(QList<PTC_STAT>* list);
// Appends a deep copy of every item of src to dst.
void copyStatItemList(QList<PTC_STAT>* dst, const QList<PTC_STAT>* src);
// Structure or figures differ (ids and captions are not compared).
bool statTreesDiffer(const QList<PTC_STAT>* a, const QList<PTC_STAT>* b);

class cProtocolStat {
public:
    explicit cProtocolStat(PAProtocolInstance* instance);
    virtual ~cProtocolStat();
    cProtocolStat(const cProtocolStat&) = delete;
    cProtocolStat& operator=(const cProtocolStat&) = delete;

    // Recreates the tree's fixed items: under mutex(), restartTree().
    virtual void rebuild();
    // Called at the end of a capture.
    virtual void finishCapture() = 0;

    // The display tree, refreshed from the current tree when that changed;
    // empty trees when the instance asked for a reset; null once destroyed.
    QList<PTC_STAT>* snapshot(PAProtocolInstance* instance);

    // Every count and record number filed so far is in it.
    QList<PTC_STAT>* currentTree() {
        settle();
        return &m_current;
    }
    QList<PTC_STAT>* displayTree() { return &m_display; }
    QMutex* mutex() { return &m_mutex; }
    PAProtocolInstance* instance() const { return m_instance; }
    // The shared end-of-capture body: the record number goes back to 0.
    void clearCounters() { statRecordNumber = 0; }

    // For the protocol's own use (the record number its counts are filed under).
    int statRecordNumber = 0;

    // A record number into an item's list of the current tree by way of the
    // statistics' record log (reading the list settles it); the caller holds
    // mutex().
    void fileRecord(PTC_STAT& item, int record) { m_recordLog.file(item.records, record); }
    void fileRecords(PTC_STAT& item, int record, int times) { m_recordLog.file(item.records, record, times); }
    // The item's slot in the log, kept by a protocol that files by slot
    // without touching the item; valid until the tree is freed.
    int recordSlot(PTC_STAT& item) { return m_recordLog.slotOf(item.records); }
    void fileInSlot(int slot, int record) { m_recordLog.fileInSlot(slot, record); }
    // Items counted together at every record, filed by one entry for all of
    // them; valid until the tree is freed.
    int recordGroup(PTC_STAT* const* items, int n);
    void fileInGroup(int group, int record) { m_recordLog.fileInGroup(group, record); }
    // The item's list holds a number or will, without settling the log.
    bool hasRecords(const PTC_STAT& item) const { return m_recordLog.filedInto(item.records); }

protected:
    // The current tree freed and its fixed items built again by buildTree();
    // the caller holds mutex().
    void restartTree();
    // The fixed items into the emptied current tree.
    virtual void buildTree() {}
    // Counts a protocol keeps beside the tree into its items; the caller
    // holds mutex().
    virtual void settleCounts() {}
    // The tree is about to be freed: counts kept beside it, and the slots
    // and groups kept for it, go with it; the caller holds mutex().
    virtual void discardCounts() {}
    void settle() {
        settleCounts();
        m_recordLog.settle();
    }

    QList<PTC_STAT> m_current;
    QList<PTC_STAT> m_display;
    PAStatRecordLog m_recordLog; // files into m_current's lists
    PAProtocolInstance* m_instance;
    QMutex m_mutex;
    int m_destroyed = 0;
};

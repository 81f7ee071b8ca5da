#pragma once
// The record numbers a statistics item counted. Decoders append one for
// nearly every value they count, so a large list lives in pages of its own
// that grow by remapping instead of being copied, and pages are touched only
// as numbers are written.
#include <QList>
#include <QVector>

#include <algorithm>
#include <initializer_list>
#include <vector>

class PAStatRecordLog;

class PAStatRecords {
public:
    PAStatRecords() = default;
    PAStatRecords(std::initializer_list<int> values);
    PAStatRecords(const PAStatRecords& other);
    PAStatRecords(PAStatRecords&& other) noexcept;
    PAStatRecords& operator=(const PAStatRecords& other);
    PAStatRecords& operator=(PAStatRecords&& other) noexcept;
    ~PAStatRecords();

    void append(int value) {
        settle();
        if (m_size == m_capacity)
            grow(m_size + 1);
        m_data[m_size++] = value;
    }
    int size() const {
        settle();
        return m_size;
    }
    int capacity() const { return m_capacity; }
    bool isEmpty() const { return size() == 0; }
    bool empty() const { return size() == 0; }
    void clear() {
        settle();
        m_size = 0;
    }
    void reserve(int n) {
        if (n > m_capacity)
            grow(n);
    }
    int at(int i) const {
        settle();
        return m_data[i];
    }
    int operator[](int i) const { return at(i); }
    int& operator[](int i) {
        settle();
        return m_data[i];
    }
    int last() const { return at(size() - 1); }
    const int* begin() const {
        settle();
        return m_data;
    }
    const int* end() const { return begin() + m_size; }
    int* begin() {
        settle();
        return m_data;
    }
    int* end() { return begin() + m_size; }
    QList<int> toList() const;
    QVector<int> toVector() const;

    friend bool operator==(const PAStatRecords& a, const PAStatRecords& b);
    friend bool operator!=(const PAStatRecords& a, const PAStatRecords& b) { return !(a == b); }
    friend bool operator==(const PAStatRecords& a, const QVector<int>& b);
    friend bool operator==(const QVector<int>& a, const PAStatRecords& b) { return b == a; }

private:
    friend class PAStatRecordLog;
    void grow(int atLeast);
    // Numbers still in the log reach the list before it is read or changed.
    inline void settle() const;
    void appendSettled(int value) {
        if (m_size == m_capacity)
            grow(m_size + 1);
        m_data[m_size++] = value;
    }

    int* m_data = nullptr;
    int m_size = 0;
    int m_capacity = 0;
    // The log that files into this list and the list's slot there; a copy
    // starts without, as it is not the list the log names.
    PAStatRecordLog* m_log = nullptr;
    int m_logSlot = -1;
};

// Record numbers filed under many lists, one record after another. Writing
// into every list's own pages per record touches as many far pages as lists
// counted; the log writes one page, and its numbers reach their lists when
// any list it files into is read, in the order they were filed.
class PAStatRecordLog {
public:
    PAStatRecordLog() = default;
    // The lists outliving the log get its numbers and read on their own.
    ~PAStatRecordLog();
    PAStatRecordLog(const PAStatRecordLog&) = delete;
    PAStatRecordLog& operator=(const PAStatRecordLog&) = delete;

    void file(PAStatRecords& list, int record) {
        if (Q_UNLIKELY(record < 0)) {
            list.append(record);
            return;
        }
        fileInSlot(slotOf(list), record);
    }
    // The list's slot, for a caller that keeps it beside its own tables and
    // so files without touching the list; valid until discard().
    int slotOf(PAStatRecords& list) {
        const int slot = list.m_logSlot;
        if (Q_UNLIKELY(list.m_log != this || size_t(slot) >= m_lists.size() ||
                       m_lists[size_t(slot)] != &list))
            return adopt(list);
        return slot;
    }
    // record (not negative) into the list of a slot slotOf() gave.
    void fileInSlot(int slot, int record) { fileEntry(slot, record); }
    // A group of lists that are filed into together, each record one entry
    // for all of them; valid until discard().
    int groupOf(PAStatRecords* const* lists, int n);
    // record (not negative) into every list of a group groupOf() gave.
    void fileInGroup(int group, int record) { fileEntry(kGroupBase + group, record); }
    // The same number `times` times in a row.
    void file(PAStatRecords& list, int record, int times) {
        if (times <= 0)
            return;
        file(list, record);
        if (record < 0) {
            for (int k = 1; k < times; ++k)
                list.append(record);
            return;
        }
        m_entries.reserve(m_entries.m_size + times - 1);
        std::fill_n(m_entries.m_data + m_entries.m_size, times - 1, list.m_logSlot);
        m_entries.m_size += times - 1;
    }
    // The list was filed into: it holds a number or will once settled.
    bool filedInto(const PAStatRecords& list) const {
        return list.m_size > 0 || (list.m_log == this && size_t(list.m_logSlot) < m_lists.size() &&
                                   m_lists[size_t(list.m_logSlot)] == &list);
    }
    bool pending() const { return m_entries.m_size > 0; }
    // Every filed number into its list.
    void settle();
    // Forgets the lists, still alive, and their pending numbers: they are
    // about to be freed.
    void discard();

private:
    // Entries from here on name a group; below, a slot.
    static constexpr int kGroupBase = 1 << 30;

    void fileEntry(int entry, int record) {
        if (record != m_record) {
            m_entries.appendSettled(~record);
            m_record = record;
        }
        m_entries.appendSettled(entry);
    }
    int adopt(PAStatRecords& list);
    void detach();

    PAStatRecords m_entries; // slots and groups, each run after the ~record they file
    int m_record = -1;
    std::vector<PAStatRecords*> m_lists; // by slot
    std::vector<int> m_groupSlots;       // every group's slots, one group after another
    std::vector<int> m_groupStart;       // by group, where its slots start; one more at the end
};

inline void PAStatRecords::settle() const {
    if (Q_UNLIKELY(m_log != nullptr) && m_log->pending())
        m_log->settle();
}
